/*
 * Pairs the scanning bar's controls with their computed rectangles and places them in two rounds,
 * frames before buttons. Only the visibility of the next pair is touched here.
 */
#include "scanning/scan_layout_apply.h"

#include "bar/bar_layout_apply.h"
#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <vector>

namespace halvenrow {

void applyScanBarGeometry(const ScanBarGeometry& geometry, const ScanBarControls& controls)
{
    // The two enclosing frames head the list, so the numbered frames follow from the third entry
    // on and frmNext, when used, comes thirteenth.
    std::vector<TwipPlacement> frames{{controls.frmAll, geometry.frmAll},
                                      {controls.frmIn, geometry.frmIn}};
    std::vector<TwipPlacement> buttons;
    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        frames.push_back({controls.frames[k], geometry.frames[k]});
        buttons.push_back({controls.buttons[k], geometry.buttons[k]});
    }
    if (geometry.nextVisible) {
        controls.frmNext->show();
        controls.cmdNext->show();
        frames.push_back({controls.frmNext, geometry.frmNext});
        buttons.push_back({controls.cmdNext, geometry.cmdNext});
    }

    placeInPasses(frames, kFramePassOrder);
    placeInPasses(buttons, kButtonPassOrder);

    if (!geometry.nextVisible) {
        controls.frmNext->hide();
        controls.cmdNext->hide();
    }
}

} // namespace halvenrow
