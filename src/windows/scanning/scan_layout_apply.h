#pragma once

#include "scanning/scan_layout.h"

#include <array>

namespace halvenrow {

class FrameControl;
class itButton;

// The controls of a scanning window that its layout places; slot 0 is Frame1/itButton1.
struct ScanBarControls {
    FrameControl* frmAll;
    FrameControl* frmIn;
    std::array<FrameControl*, 10> frames;
    FrameControl* frmNext;
    std::array<itButton*, 10> buttons;
    itButton* cmdNext;
};

// Places the controls as the layout computed them: when the next button is used, frmNext and
// cmdNext are shown first and placed with the rest; otherwise they keep their place and are
// hidden last.
void applyScanBarGeometry(const ScanBarGeometry& geometry, const ScanBarControls& controls);

} // namespace halvenrow
