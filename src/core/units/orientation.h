#pragma once

namespace halvenrow {

// The two kinds of bar; each layout and window table is keyed by it.
enum class Orientation { Horizontal, Vertical };

} // namespace halvenrow
