/*
 * Reads a window's position and size into a comparable value and prints it with named fields.
 */
#include "support/window_rect.h"

#include "window/window.h"

namespace halvenrow::testing {

void PrintTo(const Rectangle& r, std::ostream* out)
{
    *out << "Height=" << r.height << " Left=" << r.left << " Top=" << r.top << " Width=" << r.width;
}

Rectangle rectangleOf(Window& window)
{
    // All four are floats, so a wrong order would still compile.
    return {window.Height(), window.Left(), window.Top(), window.Width()};
}

} // namespace halvenrow::testing
