#include "resize/resize_layout.h"

#include <cmath>

namespace halvenrow {

namespace {

constexpr int16_t kWithoutNext = 0;
constexpr int16_t kWithNext = 1;

// Frame1 starts this far in from the window's left and top edges.
constexpr double kMargin = 100;
constexpr double kRim = 100;

// A frame size taken from the window's extent: |extent - inside| / divisor - outside. The rows
// differ in where the absolute value is taken, so it is part of the rule, not a guard.
struct SizeRule {
    double inside;
    double divisor;
    double outside;

    float of(float extent) const
    {
        return static_cast<float>(std::fabs(static_cast<double>(extent) - inside) / divisor -
                                  outside);
    }
};

struct ModeRow {
    SizeRule along;
    SizeRule across;
    std::array<RectField, 4> frameOrder;
};

// The layout works on an axis along the bar and one across it. The orientations differ in which
// of the rectangle's fields each axis is, in the size rules of each mode, in where frmNext starts
// and in whether a button's size is made positive.
struct OrientationTable {
    float TwipRect::*alongPos;
    float TwipRect::*alongSize;
    float TwipRect::*acrossPos;
    float TwipRect::*acrossSize;
    std::array<ModeRow, 2> modes;
    // frmNext starts this far beyond ten lengths of Frame1.
    double nextOffset;
    bool absoluteButtonSizes;
};

// The horizontal bar divides by 12, not 11, with the next frame, and leaves a 100-twip gap
// before it.
constexpr OrientationTable kHorizontal{
    &TwipRect::left,
    &TwipRect::width,
    &TwipRect::top,
    &TwipRect::height,
    {{{{0, 10, 30},
       {500, 1, 0},
       {RectField::Height, RectField::Width, RectField::Top, RectField::Left}},
      {{0, 12, 30},
       {500, 1, 0},
       {RectField::Width, RectField::Height, RectField::Top, RectField::Left}}}},
    200,
    true};

// The vertical next frame touches Frame10.
constexpr OrientationTable kVertical{
    &TwipRect::top,
    &TwipRect::height,
    &TwipRect::left,
    &TwipRect::width,
    {{{{0, 10, 50},
       {0, 1, 300},
       {RectField::Height, RectField::Width, RectField::Left, RectField::Top}},
      {{0, 11, 20},
       {0, 1, 200},
       {RectField::Height, RectField::Width, RectField::Left, RectField::Top}}}},
    100,
    false};

float offset(float value, double by)
{
    return static_cast<float>(static_cast<double>(value) + by);
}

float buttonSize(float frameSize, bool absolute)
{
    const double inner = static_cast<double>(frameSize) - 2 * kRim;
    return static_cast<float>(absolute ? std::fabs(inner) : inner);
}

// A button takes its size from sizeFrame and its place from its own frame.
TwipRect buttonIn(const TwipRect& frame, const TwipRect& sizeFrame, bool absoluteSize)
{
    return {offset(frame.left, kRim), offset(frame.top, kRim),
            buttonSize(sizeFrame.width, absoluteSize), buttonSize(sizeFrame.height, absoluteSize)};
}

} // namespace

std::optional<ResizeBarGeometry> ArrangeResizeBar(Orientation o, float width, float height,
                                                  int16_t mode)
{
    if (mode != kWithoutNext && mode != kWithNext) {
        return std::nullopt;
    }
    const OrientationTable& table = o == Orientation::Horizontal ? kHorizontal : kVertical;
    const ModeRow& row = table.modes[static_cast<std::size_t>(mode)];
    const float along = o == Orientation::Horizontal ? width : height;
    const float across = o == Orientation::Horizontal ? height : width;

    ResizeBarGeometry geometry;
    geometry.nextVisible = mode == kWithNext;
    geometry.frameOrder = row.frameOrder;

    for (std::size_t k = 0; k < geometry.frames.size(); ++k) {
        TwipRect& frame = geometry.frames[k];
        frame.*table.alongSize = row.along.of(along);
        frame.*table.acrossSize = row.across.of(across);
        frame.*table.acrossPos = static_cast<float>(kMargin);
        // Steps are multiples of Frame1's length, not sums of the frames before.
        frame.*table.alongPos = static_cast<float>(
            kMargin +
            static_cast<double>(k) * static_cast<double>(geometry.frames[0].*table.alongSize));
    }
    for (std::size_t k = 0; k < geometry.buttons.size(); ++k) {
        geometry.buttons[k] =
            buttonIn(geometry.frames[k], geometry.frames[0], table.absoluteButtonSizes);
    }

    if (geometry.nextVisible) {
        TwipRect& next = geometry.frmNext;
        next.*table.alongSize = row.along.of(along);
        next.*table.acrossSize = row.across.of(across);
        next.*table.acrossPos = static_cast<float>(kMargin);
        next.*table.alongPos =
            static_cast<float>(static_cast<double>(geometry.frames.size()) *
                                   static_cast<double>(geometry.frames[0].*table.alongSize) +
                               table.nextOffset);
        geometry.cmdNext = buttonIn(next, next, table.absoluteButtonSizes);
    }
    return geometry;
}

} // namespace halvenrow
