#pragma once

#include <ostream>

namespace halvenrow {
class Window;
} // namespace halvenrow

namespace halvenrow::testing {

// A window's rectangle in twips as the window reports it, in the order the settings file keeps
// its keys.
struct Rectangle {
    float height;
    float left;
    float top;
    float width;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

void PrintTo(const Rectangle& r, std::ostream* out);

Rectangle rectangleOf(Window& window);

} // namespace halvenrow::testing
