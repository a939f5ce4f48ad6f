#include "scanning/scan_layout.h"

#include <cmath>

namespace halvenrow {

namespace {

constexpr int16_t kAutomaticScanning = 0;
constexpr int16_t kDirectedScanning = 1;

constexpr float kOverlap = 100;
constexpr float kRim = 100;
constexpr float kInnerInset = 100;
constexpr double kInnerAlongMargins = 200;

// The next button's frame has the same shape in both orientations.
constexpr TwipRect kNextFrameShape{0, 0, 900, 800};

// The layout works on an axis along the bar and one across it. The orientations differ in which
// of the rectangle's fields each axis is, and in how much frmIn gives up across the bar.
struct OrientationTable {
    float TwipRect::*alongPos;
    float TwipRect::*alongSize;
    float TwipRect::*acrossPos;
    float TwipRect::*acrossSize;
    std::array<double, 2> innerAcrossMargins; // by mode
};

constexpr OrientationTable kHorizontal{
    &TwipRect::left, &TwipRect::width, &TwipRect::top, &TwipRect::height, {200, 200}};
// In directed scanning the vertical bar's frmIn keeps 120 twips off its right edge.
constexpr OrientationTable kVertical{
    &TwipRect::top, &TwipRect::height, &TwipRect::left, &TwipRect::width, {200, 220}};

TwipRect buttonInside(const TwipRect& frame)
{
    return {frame.left + kRim, frame.top + kRim, frame.width - 2 * kRim, frame.height - 2 * kRim};
}

} // namespace

std::optional<ScanBarGeometry> ArrangeScanBar(Orientation o, float width, float height,
                                              int16_t buttonCount, int16_t mode)
{
    if (mode != kAutomaticScanning && mode != kDirectedScanning) {
        return std::nullopt;
    }
    const OrientationTable& table = o == Orientation::Horizontal ? kHorizontal : kVertical;
    const bool directed = mode == kDirectedScanning;

    ScanBarGeometry geometry;
    geometry.nextVisible = directed;
    geometry.frmAll = TwipRect{0, 0, width, height};
    const float along = geometry.frmAll.*table.alongSize;
    const float across = geometry.frmAll.*table.acrossSize;

    // Only the length along the bar is kept from going negative in a tiny window.
    geometry.frmIn.left = kInnerInset;
    geometry.frmIn.top = kInnerInset;
    geometry.frmIn.*table.alongSize =
        static_cast<float>(std::fabs(static_cast<double>(along) - kInnerAlongMargins));
    geometry.frmIn.*table.acrossSize = static_cast<float>(
        static_cast<double>(across) - table.innerAcrossMargins[static_cast<std::size_t>(mode)]);

    if (buttonCount == 0) {
        return geometry;
    }
    // In directed scanning the frames also overlap the next frame and leave its length to it.
    // The overlap total is a 16-bit product and wraps like one for absurd counts.
    const auto overlaps = static_cast<int16_t>(100 * (directed ? buttonCount : buttonCount - 1));
    const double reserved = directed ? kNextFrameShape.*table.alongSize : 0.0;
    const auto frameAlong = static_cast<float>(
        std::fabs(static_cast<double>(along) + overlaps) / buttonCount - reserved / buttonCount);
    const auto frameAcross = static_cast<float>(std::fabs(static_cast<double>(across)));

    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        TwipRect& frame = geometry.frames[k];
        frame.*table.acrossSize = frameAcross;
        frame.*table.alongSize = frameAlong;
        frame.*table.acrossPos = 0;
        // Steps are multiples of Frame1's size, not sums of the frames before.
        const auto steps = static_cast<double>(k);
        frame.*table.alongPos = static_cast<float>(
            steps * static_cast<double>(geometry.frames[0].*table.alongSize) - steps * kOverlap);
        geometry.buttons[k] = buttonInside(frame);
    }

    if (directed) {
        // The next frame starts where frame n + 1 would; in this mode the overlap total is
        // n x 100.
        geometry.frmNext = kNextFrameShape;
        geometry.frmNext.*table.alongPos =
            static_cast<float>(static_cast<double>(buttonCount) *
                                   static_cast<double>(geometry.frames[0].*table.alongSize) -
                               overlaps);
        geometry.frmNext.*table.acrossPos =
            static_cast<float>(static_cast<double>(across) / 2 -
                               static_cast<double>(kNextFrameShape.*table.acrossSize) / 2);
        geometry.cmdNext = buttonInside(geometry.frmNext);
    }
    return geometry;
}

} // namespace halvenrow
