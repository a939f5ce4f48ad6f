#include "bar/bar_layout_apply.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"

namespace halvenrow {

namespace {

// Sets one property on every control before the next property is touched.
template <class Control>
void applyPass(const std::array<Control*, 10>& controls, const std::array<TwipRect, 10>& rects,
               void (Control::*setter)(float), float TwipRect::*field)
{
    for (std::size_t k = 0; k < controls.size(); ++k) {
        (controls[k]->*setter)(rects[k].*field);
    }
}

} // namespace

void applyBarGeometry(const BarGeometry& geometry, const std::array<FrameControl*, 10>& frames,
                      const std::array<itButton*, 10>& buttons)
{
    applyPass(frames, geometry.frames, &FrameControl::setHeight, &TwipRect::height);
    applyPass(frames, geometry.frames, &FrameControl::setWidth, &TwipRect::width);
    applyPass(frames, geometry.frames, &FrameControl::setTop, &TwipRect::top);
    applyPass(frames, geometry.frames, &FrameControl::setLeft, &TwipRect::left);
    applyPass(buttons, geometry.buttons, &itButton::setHeight, &TwipRect::height);
    applyPass(buttons, geometry.buttons, &itButton::setWidth, &TwipRect::width);
    applyPass(buttons, geometry.buttons, &itButton::setLeft, &TwipRect::left);
    applyPass(buttons, geometry.buttons, &itButton::setTop, &TwipRect::top);
}

} // namespace halvenrow
