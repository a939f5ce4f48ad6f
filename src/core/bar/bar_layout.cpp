#include "bar/bar_layout.h"

#include <cmath>

namespace halvenrow {

namespace {

constexpr float kOverlap = 100;
constexpr float kRim = 100;

// The layouts work on an axis along the bar and one across it; the orientations differ only in
// which of the rectangle's fields each axis is.
constexpr BarAxes kHorizontalAxes{&TwipRect::left, &TwipRect::width, &TwipRect::top,
                                  &TwipRect::height};
constexpr BarAxes kVerticalAxes{&TwipRect::top, &TwipRect::height, &TwipRect::left,
                                &TwipRect::width};

} // namespace

const BarAxes& barAxesOf(Orientation o)
{
    return o == Orientation::Horizontal ? kHorizontalAxes : kVerticalAxes;
}

TwipRect buttonInside(const TwipRect& frame)
{
    return {frame.left + kRim, frame.top + kRim, frame.width - 2 * kRim, frame.height - 2 * kRim};
}

void placeOverlappingFrames(const BarAxes& axes, float frameAlong, float frameAcross,
                            std::array<TwipRect, 10>& frames, std::array<TwipRect, 10>& buttons)
{
    for (std::size_t k = 0; k < frames.size(); ++k) {
        TwipRect& frame = frames[k];
        frame.*axes.acrossSize = frameAcross;
        frame.*axes.alongSize = frameAlong;
        frame.*axes.acrossPos = 0;
        // Steps are multiples of Frame1's size, not sums of the frames before.
        const auto steps = static_cast<double>(k);
        frame.*axes.alongPos = static_cast<float>(
            steps * static_cast<double>(frames[0].*axes.alongSize) - steps * kOverlap);
        buttons[k] = buttonInside(frame);
    }
}

BarGeometry layoutBar(Orientation o, float width, float height, int16_t buttonCount)
{
    BarGeometry geometry;
    if (buttonCount == 0) {
        return geometry;
    }
    const BarAxes& axes = barAxesOf(o);
    const float along = o == Orientation::Horizontal ? width : height;
    const float across = o == Orientation::Horizontal ? height : width;

    // The overlap total is a 16-bit product and wraps like one for absurd counts.
    const auto overlaps = static_cast<int16_t>((buttonCount - 1) * 100);
    const auto frameAlong =
        static_cast<float>(std::fabs(static_cast<double>(along) + overlaps) / buttonCount);
    const auto frameAcross = static_cast<float>(std::fabs(static_cast<double>(across)));

    placeOverlappingFrames(axes, frameAlong, frameAcross, geometry.frames, geometry.buttons);
    return geometry;
}

} // namespace halvenrow
