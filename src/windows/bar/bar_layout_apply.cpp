/*
 * Pairs each control with the rectangle of the same index and hands the pairs to placeInPasses,
 * the frames first and then the buttons, each group with its own property order.
 */
#include "bar/bar_layout_apply.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <vector>

namespace halvenrow {

namespace {

// A template because frames and buttons are unrelated pointer types here.
template <class Control>
std::vector<TwipPlacement> placements(const std::array<Control*, 10>& controls,
                                      const std::array<TwipRect, 10>& rects)
{
    std::vector<TwipPlacement> placed;
    for (std::size_t k = 0; k < controls.size(); ++k) {
        placed.push_back({controls[k], rects[k]});
    }
    return placed;
}

} // namespace

void applyBarGeometry(const BarGeometry& geometry, const std::array<FrameControl*, 10>& frames,
                      const std::array<itButton*, 10>& buttons)
{
    placeInPasses(placements(frames, geometry.frames), kFramePassOrder);
    placeInPasses(placements(buttons, geometry.buttons), kButtonPassOrder);
}

} // namespace halvenrow
