#pragma once

#include "resize/resize_layout.h"

#include <array>

namespace halvenrow {

class FrameControl;
class itButton;

// The controls of a resize window that its layout places; slot 0 is Frame1/itButton1.
struct ResizeBarControls {
    std::array<FrameControl*, 10> frames;
    FrameControl* frmNext;
    std::array<itButton*, 10> buttons;
    itButton* cmdNext;
};

// Places the controls as the layout computed them: cmdNext and then frmNext are shown or hidden
// first; the frames follow in the layout's order of properties, then the buttons height, width,
// left, top. frmNext and cmdNext take part only when shown; hidden, they keep their place.
void applyResizeBarGeometry(const ResizeBarGeometry& geometry, const ResizeBarControls& controls);

} // namespace halvenrow
