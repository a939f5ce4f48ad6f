#pragma once

#include <halvenrow/halvenrow_export.h>

#include <functional>

namespace halvenrow {

// For a host that makes the fonts ready on a thread of its own as it starts, such as fontconfig's
// configuration, which Qt asked for fonts meanwhile would load a second time on the asking thread:
// what waits until they are. The component calls it once, on the user-interface thread, just
// before it first lays out a text of its own (a button's label, an instruction), so that a bar is
// built while the fonts load. Give it before creating any public class; without one nothing is
// waited for.
HALVENROW_EXPORT void setFontWait(std::function<void()> wait);

} // namespace halvenrow
