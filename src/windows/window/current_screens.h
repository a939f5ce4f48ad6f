#pragma once

#include "screens/screen_fit.h"

namespace halvenrow {

// The screens now. No screens and an empty primary when there are none.
ScreenLayout currentScreens();

} // namespace halvenrow
