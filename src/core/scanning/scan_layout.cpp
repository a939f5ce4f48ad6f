#include "scanning/scan_layout.h"

#include "bar/bar_layout.h"

#include <cmath>

namespace halvenrow {

namespace {

constexpr int16_t kAutomaticScanning = 0;
constexpr int16_t kDirectedScanning = 1;

constexpr float kInnerInset = 100;
constexpr double kInnerAlongMargins = 200;

// The next button's frame has the same shape in both orientations.
constexpr TwipRect kNextFrameShape{0, 0, 900, 800};

// The layout works on an axis along the bar and one across it. The orientations differ in which
// of the rectangle's fields each axis is, and in how much frmIn gives up across the bar.
struct OrientationTable {
    Orientation orientation;
    std::array<double, 2> innerAcrossMargins; // by mode
};

constexpr OrientationTable kHorizontal{Orientation::Horizontal, {200, 200}};
// In directed scanning the vertical bar's frmIn keeps 120 twips off its right edge.
constexpr OrientationTable kVertical{Orientation::Vertical, {200, 220}};

} // namespace

std::optional<ScanBarGeometry> ArrangeScanBar(Orientation o, float width, float height,
                                              int16_t buttonCount, int16_t mode)
{
    if (mode != kAutomaticScanning && mode != kDirectedScanning) {
        return std::nullopt;
    }
    const OrientationTable& table = o == Orientation::Horizontal ? kHorizontal : kVertical;
    const BarAxes& axes = barAxesOf(table.orientation);
    const bool directed = mode == kDirectedScanning;

    ScanBarGeometry geometry;
    geometry.nextVisible = directed;
    geometry.frmAll = TwipRect{0, 0, width, height};
    const float along = geometry.frmAll.*axes.alongSize;
    const float across = geometry.frmAll.*axes.acrossSize;

    // Only the length along the bar is kept from going negative in a tiny window.
    geometry.frmIn.left = kInnerInset;
    geometry.frmIn.top = kInnerInset;
    geometry.frmIn.*axes.alongSize =
        static_cast<float>(std::fabs(static_cast<double>(along) - kInnerAlongMargins));
    geometry.frmIn.*axes.acrossSize = static_cast<float>(
        static_cast<double>(across) - table.innerAcrossMargins[static_cast<std::size_t>(mode)]);

    if (buttonCount == 0) {
        return geometry;
    }
    // In directed scanning the frames also overlap the next frame and leave its length to it.
    // The overlap total is a 16-bit product and wraps like one for absurd counts.
    const auto overlaps = static_cast<int16_t>(100 * (directed ? buttonCount : buttonCount - 1));
    const double reserved = directed ? kNextFrameShape.*axes.alongSize : 0.0;
    const auto frameAlong = static_cast<float>(
        std::fabs(static_cast<double>(along) + overlaps) / buttonCount - reserved / buttonCount);
    const auto frameAcross = static_cast<float>(std::fabs(static_cast<double>(across)));

    placeOverlappingFrames(axes, frameAlong, frameAcross, geometry.frames, geometry.buttons);

    if (directed) {
        // The next frame starts where frame n + 1 would; in this mode the overlap total is
        // n x 100.
        geometry.frmNext = kNextFrameShape;
        geometry.frmNext.*axes.alongPos =
            static_cast<float>(static_cast<double>(buttonCount) *
                                   static_cast<double>(geometry.frames[0].*axes.alongSize) -
                               overlaps);
        geometry.frmNext.*axes.acrossPos =
            static_cast<float>(static_cast<double>(across) / 2 -
                               static_cast<double>(kNextFrameShape.*axes.acrossSize) / 2);
        geometry.cmdNext = buttonInside(geometry.frmNext);
    }
    return geometry;
}

} // namespace halvenrow
