#pragma once

namespace halvenrow {

// The two kinds of bar; each layout and window table is keyed by it.
enum class Orientation { Horizontal, Vertical };

// The value of a horizontal and vertical twin's pair that belongs to the orientation.
template <class T>
constexpr const T& forOrientation(Orientation orientation, const T& horizontal, const T& vertical)
{
    return orientation == Orientation::Horizontal ? horizontal : vertical;
}

} // namespace halvenrow
