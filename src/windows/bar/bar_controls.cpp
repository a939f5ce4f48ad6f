/*
 * Creates ten frames and ten buttons on the given window and returns the pointers, where index 0
 * holds Frame1 and itButton1.
 */
#include "bar/bar_controls.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"

namespace halvenrow {

BarControls BarControls::create(QWidget* window)
{
    BarControls controls;
    for (std::size_t i = 0; i < controls.frames.size(); ++i) {
        auto* frame = new FrameControl(window);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        controls.frames.at(i) = frame;
    }
    // Qt stacks later siblings above earlier ones, so this loop must stay after the frames.
    for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
        auto* button = new itButton(window);
        button->setObjectName(QStringLiteral("itButton%1").arg(i + 1));
        controls.buttons.at(i) = button;
    }
    return controls;
}

} // namespace halvenrow
