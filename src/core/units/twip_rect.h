#pragma once

namespace halvenrow {

// A rectangle in twips as the layouts compute it: unrounded, and a size may be negative.
struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// One property of a control's rectangle, so a layout can say in which order they are assigned.
enum class RectField { Left, Top, Width, Height };

} // namespace halvenrow
