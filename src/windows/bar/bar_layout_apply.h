#pragma once

#include "bar/bar_layout.h"

#include <array>

namespace halvenrow {

class FrameControl;
class itButton;

// The order in which the bars' frames, then their buttons, take their properties: every control
// gets the first before any gets the second. A resize window's frames follow its layout instead.
inline constexpr std::array<RectField, 4> kFramePassOrder{RectField::Height, RectField::Width,
                                                          RectField::Top, RectField::Left};
inline constexpr std::array<RectField, 4> kButtonPassOrder{RectField::Height, RectField::Width,
                                                           RectField::Left, RectField::Top};

// Places Frame1 ... Frame10 and itButton1 ... itButton10 as the layout computed them.
void applyBarGeometry(const BarGeometry& geometry, const std::array<FrameControl*, 10>& frames,
                      const std::array<itButton*, 10>& buttons);

} // namespace halvenrow
