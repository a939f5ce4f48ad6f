#include "scanning/scan_layout_apply.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <vector>

namespace halvenrow {

namespace {

template <class Control> struct Placement {
    Control* control;
    const TwipRect* rect;
};

// Sets one property on every control before the next property is touched.
template <class Control>
void applyPass(const std::vector<Placement<Control>>& placements, void (Control::*setter)(float),
               float TwipRect::*field)
{
    for (const Placement<Control>& placement : placements) {
        (placement.control->*setter)(placement.rect->*field);
    }
}

} // namespace

void applyScanBarGeometry(const ScanBarGeometry& geometry, const ScanBarControls& controls)
{
    std::vector<Placement<FrameControl>> frames{{controls.frmAll, &geometry.frmAll},
                                                {controls.frmIn, &geometry.frmIn}};
    std::vector<Placement<itButton>> buttons;
    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        frames.push_back({controls.frames[k], &geometry.frames[k]});
        buttons.push_back({controls.buttons[k], &geometry.buttons[k]});
    }
    if (geometry.nextVisible) {
        controls.frmNext->show();
        controls.cmdNext->show();
        frames.push_back({controls.frmNext, &geometry.frmNext});
        buttons.push_back({controls.cmdNext, &geometry.cmdNext});
    }

    applyPass(frames, &FrameControl::setHeight, &TwipRect::height);
    applyPass(frames, &FrameControl::setWidth, &TwipRect::width);
    applyPass(frames, &FrameControl::setTop, &TwipRect::top);
    applyPass(frames, &FrameControl::setLeft, &TwipRect::left);
    applyPass(buttons, &itButton::setHeight, &TwipRect::height);
    applyPass(buttons, &itButton::setWidth, &TwipRect::width);
    applyPass(buttons, &itButton::setLeft, &TwipRect::left);
    applyPass(buttons, &itButton::setTop, &TwipRect::top);

    if (!geometry.nextVisible) {
        controls.frmNext->hide();
        controls.cmdNext->hide();
    }
}

} // namespace halvenrow
