#pragma once

#include "bar/bar_layout.h"

#include <array>

namespace halvenrow {

class FrameControl;
class itButton;

// Places Frame1 ... Frame10 and itButton1 ... itButton10 as the layout computed them.
void applyBarGeometry(const BarGeometry& geometry, const std::array<FrameControl*, 10>& frames,
                      const std::array<itButton*, 10>& buttons);

} // namespace halvenrow
