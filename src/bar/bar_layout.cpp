#include "bar/bar_layout.h"

#include <cmath>

namespace halvenrow {

namespace {

constexpr float kOverlap = 100;
constexpr float kRim = 100;

// The layout works on an axis along the bar and one across it; the orientations differ only in
// which of the rectangle's fields each axis is.
struct Axes {
    float TwipRect::*alongPos;
    float TwipRect::*alongSize;
    float TwipRect::*acrossPos;
    float TwipRect::*acrossSize;
};

constexpr Axes kHorizontalAxes{&TwipRect::left, &TwipRect::width, &TwipRect::top,
                               &TwipRect::height};
constexpr Axes kVerticalAxes{&TwipRect::top, &TwipRect::height, &TwipRect::left, &TwipRect::width};

} // namespace

BarGeometry layoutBar(Orientation o, float width, float height, int16_t buttonCount)
{
    BarGeometry geometry;
    if (buttonCount == 0) {
        return geometry;
    }
    const Axes& axes = o == Orientation::Horizontal ? kHorizontalAxes : kVerticalAxes;
    const float along = o == Orientation::Horizontal ? width : height;
    const float across = o == Orientation::Horizontal ? height : width;

    // The overlap total is a 16-bit product and wraps like one for absurd counts.
    const auto overlaps = static_cast<int16_t>((buttonCount - 1) * 100);
    const auto frameAlong =
        static_cast<float>(std::fabs(static_cast<double>(along) + overlaps) / buttonCount);
    const auto frameAcross = static_cast<float>(std::fabs(static_cast<double>(across)));

    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        TwipRect& frame = geometry.frames[k];
        frame.*axes.acrossSize = frameAcross;
        frame.*axes.alongSize = frameAlong;
        frame.*axes.acrossPos = 0;
        // Steps are multiples of Frame1's size, not sums of the frames before.
        const auto steps = static_cast<double>(k);
        frame.*axes.alongPos = static_cast<float>(
            steps * static_cast<double>(geometry.frames[0].*axes.alongSize) - steps * kOverlap);

        TwipRect& button = geometry.buttons[k];
        button.height = frame.height - 2 * kRim;
        button.width = frame.width - 2 * kRim;
        button.left = frame.left + kRim;
        button.top = frame.top + kRim;
    }
    return geometry;
}

} // namespace halvenrow
