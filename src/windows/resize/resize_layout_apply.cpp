/*
 * Pairs each control with its computed rectangle, frames in one list and buttons in another, and
 * has placeInPasses place the frames before the buttons.
 */
#include "resize/resize_layout_apply.h"

#include "bar/bar_layout_apply.h"
#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <vector>

namespace halvenrow {

void applyResizeBarGeometry(const ResizeBarGeometry& geometry, const ResizeBarControls& controls)
{
    controls.cmdNext->setVisible(geometry.nextVisible);
    controls.frmNext->setVisible(geometry.nextVisible);

    std::vector<TwipPlacement> frames;
    std::vector<TwipPlacement> buttons;
    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        frames.push_back({controls.frames[k], geometry.frames[k]});
        buttons.push_back({controls.buttons[k], geometry.buttons[k]});
    }
    // The next pair joins both lists last, behind the ten numbered entries; left out, it is not
    // moved at all.
    if (geometry.nextVisible) {
        frames.push_back({controls.frmNext, geometry.frmNext});
        buttons.push_back({controls.cmdNext, geometry.cmdNext});
    }

    placeInPasses(frames, geometry.frameOrder);
    placeInPasses(buttons, kButtonPassOrder);
}

} // namespace halvenrow
