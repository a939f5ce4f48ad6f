/*
 * Checks the arithmetic of ArrangeScanBar, which turns a window size, button count and mode into
 * rectangles for the bar's frames and buttons. Neighbouring frames overlap by 100, buttons lie 100
 * inside their frames, and in directed mode a 900 by 800 frame for the next button ends the bar.
 * Fixed sizes are checked against worked numbers first, then parameterised cases check the
 * relations between rectangles in both orientations. The last tests cover negative sizes, a count
 * of zero and totals that overflow sixteen bits.
 */
#include "scanning/scan_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace halvenrow {
namespace {

constexpr int16_t kAutomatic = 0;
constexpr int16_t kDirected = 1;

// Unwraps the optional for modes that have a layout. The expectation does not stop the test, so
// value_or supplies an empty geometry and the following checks fail normally instead of reading an
// empty optional. Note that mode and buttonCount are in the opposite order to ArrangeScanBar.
ScanBarGeometry arrange(Orientation o, float width, float height, int16_t mode,
                        int16_t buttonCount = 10)
{
    const std::optional<ScanBarGeometry> geometry =
        ArrangeScanBar(o, width, height, buttonCount, mode);
    EXPECT_TRUE(geometry.has_value());
    return geometry.value_or(ScanBarGeometry{});
}

TEST(ScanLayout, horizontalAutomaticFramesShareTheDesignWindow)
{
    const ScanBarGeometry g = arrange(Orientation::Horizontal, 9735, 3435, kAutomatic);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        // Ten frames share nine overlaps of 100: (9735 + 900) / 10 = 1063.5. The value is exact in
        // a float, so equality can be tested.
        EXPECT_EQ(g.frames[k].width, 1063.5F);
        EXPECT_EQ(g.frames[k].height, 3435.0F);
        EXPECT_EQ(g.frames[k].top, 0.0F);
    }
    EXPECT_EQ(g.frames[0].left, 0.0F);
    // Each frame starts one width less the overlap after the one before: 9 * (1063.5 - 100) =
    // 8671.5.
    EXPECT_EQ(g.frames[9].left, 8671.5F);
    EXPECT_EQ(g.frames[9].left + g.frames[9].width, 9735.0F);
    EXPECT_EQ(g.buttons[0], (TwipRect{100, 100, 863.5F, 3235}));
    EXPECT_EQ(g.buttons[9], (TwipRect{8771.5F, 100, 863.5F, 3235}));
    EXPECT_FALSE(g.nextVisible);
    // In automatic mode the next button gets no place at all, just the default rectangle.
    EXPECT_EQ(g.frmNext, TwipRect{});
    EXPECT_EQ(g.cmdNext, TwipRect{});
}

TEST(ScanLayout, horizontalDirectedFramesLeaveTheFarEndToTheNextFrame)
{
    const ScanBarGeometry g = arrange(Orientation::Horizontal, 9735, 3435, kDirected);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        // The next frame adds a tenth overlap and takes 900 of the length: (9735 + 1000) / 10 -
        // 900 / 10 = 983.5.
        EXPECT_EQ(g.frames[k].width, 983.5F);
        EXPECT_EQ(g.frames[k].height, 3435.0F);
    }
    EXPECT_EQ(g.frames[9].left, 7951.5F);
    EXPECT_TRUE(g.nextVisible);
    // Starts where an eleventh frame would: 10 * 983.5 - 1000 = 8835. Across the bar it is centred
    // by half its height of 800.
    EXPECT_EQ(g.frmNext, (TwipRect{8835, 3435.0F / 2 - 400, 900, 800}));
    EXPECT_EQ(g.frmNext.left + g.frmNext.width, 9735.0F);
}

TEST(ScanLayout, verticalDirectedFramesLeaveTheBottomToTheNextFrame)
{
    const ScanBarGeometry g = arrange(Orientation::Vertical, 2955, 9990, kDirected);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        // Along the vertical bar the next frame takes its height of 800 instead of its width:
        // (9990 + 1000) / 10 - 800 / 10 = 1019.
        EXPECT_EQ(g.frames[k].height, 1019.0F);
        EXPECT_EQ(g.frames[k].width, 2955.0F);
        EXPECT_EQ(g.frames[k].left, 0.0F);
    }
    EXPECT_EQ(g.frames[9].top, 8271.0F);
    EXPECT_TRUE(g.nextVisible);
    // Here the width of 900 lies across the bar, so half of it, 450, is used for centring.
    EXPECT_EQ(g.frmNext, (TwipRect{2955.0F / 2 - 450, 9190, 900, 800}));
    EXPECT_EQ(g.frmNext.top + g.frmNext.height, 9990.0F);
}

TEST(ScanLayout, cmdNextLiesInsideFrmNextAsEveryButtonInItsFrame)
{
    const ScanBarGeometry horizontal = arrange(Orientation::Horizontal, 9735, 3435, kDirected);
    // The inset of 100 on each side turns 900 by 800 into 700 by 600, just as it turns the tenth
    // frame's width of 983.5 into 783.5.
    EXPECT_EQ(horizontal.cmdNext, (TwipRect{8935, 1417.5F, 700, 600}));
    EXPECT_EQ(horizontal.buttons[9], (TwipRect{8051.5F, 100, 783.5F, 3235}));

    const ScanBarGeometry vertical = arrange(Orientation::Vertical, 2955, 9990, kDirected);
    EXPECT_EQ(vertical.cmdNext, (TwipRect{1127.5F, 9290, 700, 600}));
    EXPECT_EQ(vertical.buttons[9], (TwipRect{100, 8371, 2755, 819}));
}

TEST(ScanLayout, modesOtherThanAutomaticAndDirectedLayOutNothing)
{
    // Modes next to the two valid ones and both ends of the sixteen-bit range. The result must be
    // an empty optional, not a geometry filled with zeros.
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        for (const int16_t mode :
             {int16_t{2}, int16_t{3}, int16_t{-1}, int16_t{32767}, int16_t{-32768}}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode);
            EXPECT_FALSE(ArrangeScanBar(o, 9735, 3435, 10, mode).has_value());
        }
    }
}

struct OuterFramesCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and contain only
    // characters that GoogleTest accepts there.
    const char* name;
    Orientation orientation;
    float width;
    float height;
    int16_t mode;
    TwipRect frmAll;
    TwipRect frmIn;
};

// Only the length along the bar is made positive; in the vertical directed bar frmIn is 20
// narrower.
const OuterFramesCase kOuterFramesCases[] = {
    {"horizontalAutomatic",
     Orientation::Horizontal,
     9735,
     3435,
     kAutomatic,
     {0, 0, 9735, 3435},
     {100, 100, 9535, 3235}},
    {"horizontalDirected",
     Orientation::Horizontal,
     9735,
     3435,
     kDirected,
     {0, 0, 9735, 3435},
     {100, 100, 9535, 3235}},
    {"verticalAutomatic",
     Orientation::Vertical,
     2955,
     9990,
     kAutomatic,
     {0, 0, 2955, 9990},
     {100, 100, 2755, 9790}},
    {"verticalDirected",
     Orientation::Vertical,
     2955,
     9990,
     kDirected,
     {0, 0, 2955, 9990},
     {100, 100, 2735, 9790}},
    {"tinyHorizontalAutomatic",
     Orientation::Horizontal,
     150,
     120,
     kAutomatic,
     {0, 0, 150, 120},
     {100, 100, 50, -80}},
    {"tinyHorizontalDirected",
     Orientation::Horizontal,
     150,
     120,
     kDirected,
     {0, 0, 150, 120},
     {100, 100, 50, -80}},
    {"tinyVerticalAutomatic",
     Orientation::Vertical,
     120,
     150,
     kAutomatic,
     {0, 0, 120, 150},
     {100, 100, -80, 50}},
    {"tinyVerticalDirected",
     Orientation::Vertical,
     120,
     150,
     kDirected,
     {0, 0, 120, 150},
     {100, 100, -100, 50}},
};

class ScanLayoutOuterFrames : public ::testing::TestWithParam<OuterFramesCase> {};

// The tiny cases show the sign rule for frmIn. Along the bar 150 - 200 = -50 becomes 50, while
// across it 120 - 200 stays -80. The vertical directed bar takes off 220, which gives 120 - 220 =
// -100.
TEST_P(ScanLayoutOuterFrames, frmAllCoversTheWindowAndFrmInLiesInsideIt)
{
    const OuterFramesCase& c = GetParam();
    const ScanBarGeometry g = arrange(c.orientation, c.width, c.height, c.mode);
    EXPECT_EQ(g.frmAll, c.frmAll);
    EXPECT_EQ(g.frmIn, c.frmIn);
}

INSTANTIATE_TEST_SUITE_P(ScanLayout, ScanLayoutOuterFrames, ::testing::ValuesIn(kOuterFramesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window size; "along" is the length of the bar, "across" its thickness.
struct SpanCase {
    const char* name;
    Orientation orientation;
    float along;
    float across;
};

// The lengths are multiples of 5, so with ten buttons the frame sizes come out in halves, which a
// float holds exactly. That is what allows the exact comparisons below: 1105 gives 200.5 in
// automatic mode.
const SpanCase kSpanCases[] = {
    {"horizontalDesign", Orientation::Horizontal, 9735, 3435},
    {"horizontalLong", Orientation::Horizontal, 12345, 1815},
    {"horizontalShort", Orientation::Horizontal, 2000, 3435},
    {"horizontalTiny", Orientation::Horizontal, 1105, 500},
    {"verticalDesign", Orientation::Vertical, 9990, 2955},
    {"verticalLong", Orientation::Vertical, 8865, 1965},
    {"verticalShort", Orientation::Vertical, 2000, 2955},
    {"verticalTiny", Orientation::Vertical, 1105, 900},
};

// A rectangle described relative to the bar instead of the screen, so that one set of checks
// serves both orientations.
struct AlongAcross {
    float alongPos;
    float alongSize;
    float acrossPos;
    float acrossSize;
};

AlongAcross split(Orientation o, const TwipRect& r)
{
    return o == Orientation::Horizontal ? AlongAcross{r.left, r.width, r.top, r.height}
                                        : AlongAcross{r.top, r.height, r.left, r.width};
}

class ScanLayoutSpan : public ::testing::TestWithParam<SpanCase> {
protected:
    // Turns the bar's own measures back into a window size: the length is the width of a
    // horizontal bar and the height of a vertical one.
    ScanBarGeometry arrangeCase(int16_t mode) const
    {
        const SpanCase& c = GetParam();
        return c.orientation == Orientation::Horizontal
                   ? arrange(c.orientation, c.along, c.across, mode)
                   : arrange(c.orientation, c.across, c.along, mode);
    }
};

TEST_P(ScanLayoutSpan, automaticFramesSpanTheWindowExactly)
{
    const SpanCase& c = GetParam();
    const ScanBarGeometry g = arrangeCase(kAutomatic);
    const AlongAcross first = split(c.orientation, g.frames[0]);
    const AlongAcross last = split(c.orientation, g.frames[9]);
    EXPECT_EQ(first.alongPos, 0.0F);
    EXPECT_EQ(last.alongPos + last.alongSize, c.along);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        const AlongAcross frame = split(c.orientation, g.frames[k]);
        EXPECT_EQ(frame.acrossPos, 0.0F);
        EXPECT_EQ(frame.acrossSize, c.across);
        if (k > 0) {
            const AlongAcross before = split(c.orientation, g.frames[k - 1]);
            // The end of one frame reaches 100 past the start of the next. The first frame has no
            // neighbour before it, hence the test for k.
            EXPECT_EQ(before.alongPos + before.alongSize - frame.alongPos, 100.0F);
        }
    }
}

TEST_P(ScanLayoutSpan, directedNextFrameEndsTheBarCentredAcrossIt)
{
    const SpanCase& c = GetParam();
    const ScanBarGeometry g = arrangeCase(kDirected);
    const AlongAcross last = split(c.orientation, g.frames[9]);
    const AlongAcross next = split(c.orientation, g.frmNext);
    // The next frame overlaps the tenth by the same 100 as the others overlap each other.
    EXPECT_EQ(last.alongPos + last.alongSize - next.alongPos, 100.0F);
    EXPECT_EQ(next.alongPos + next.alongSize, c.along);
    // Equal margins on both sides, written without a division: 2 * 1317.5 + 800 = 3435. It also
    // holds when the bar is thinner than the next frame: a thickness of 500 gives a position of
    // -150, and -300 + 800 = 500.
    EXPECT_EQ(2 * next.acrossPos + next.acrossSize, c.across);
}

INSTANTIATE_TEST_SUITE_P(ScanLayout, ScanLayoutSpan, ::testing::ValuesIn(kSpanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanLayout, onlyTheFrameSizesAreMadePositive)
{
    // A negative thickness reaches frmAll, frmIn and the next frame's centring as it is.
    const ScanBarGeometry horizontal = arrange(Orientation::Horizontal, 9735, -3435, kDirected);
    EXPECT_EQ(horizontal.frmAll.height, -3435.0F);
    // The inset is subtracted from the signed height, -3435 - 200, whereas the frames use 3435 and
    // their buttons 3435 - 200 = 3235.
    EXPECT_EQ(horizontal.frmIn.height, -3635.0F);
    EXPECT_EQ(horizontal.frames[4].height, 3435.0F);
    EXPECT_EQ(horizontal.buttons[4].height, 3235.0F);
    // Centring also keeps the sign: -3435 / 2 - 400 = -2117.5.
    EXPECT_EQ(horizontal.frmNext.top, -2117.5F);

    const ScanBarGeometry vertical = arrange(Orientation::Vertical, -2955, 9990, kDirected);
    // The vertical directed inset of 220 applies to the negative width as well: -2955 - 220 =
    // -3175.
    EXPECT_EQ(vertical.frmIn.width, -3175.0F);
    EXPECT_EQ(vertical.frames[4].width, 2955.0F);
    EXPECT_EQ(vertical.frmNext.left, -1927.5F);

    // The total length is made positive before the next frame's share is taken off.
    EXPECT_EQ(arrange(Orientation::Horizontal, -5000, 3435, kAutomatic).frames[0].width, 410.0F);
    // The overlaps are added while the length is still negative: -5000 + 1000 = -4000, made
    // positive and divided by ten gives 400, less 90 for the next frame. Taking the absolute value
    // last would give 490.
    EXPECT_EQ(arrange(Orientation::Horizontal, -5000, 3435, kDirected).frames[0].width, 310.0F);
    // The same steps with the next frame's height: 400 - 80 = 320.
    EXPECT_EQ(arrange(Orientation::Vertical, 2955, -5000, kDirected).frames[0].height, 320.0F);
}

TEST(ScanLayout, noButtonsGivesEmptyRectanglesInsteadOfDividingByZero)
{
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        for (const int16_t mode : {kAutomatic, kDirected}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode);
            const ScanBarGeometry g = arrange(o, 9735, 3435, mode, 0);
            // The outer frames do not depend on the number of buttons, so they are still laid out.
            EXPECT_EQ(g.frmAll, (TwipRect{0, 0, 9735, 3435}));
            EXPECT_EQ(g.frmIn.left, 100.0F);
            // Visibility follows the mode alone, so in directed mode the next button counts as
            // visible although its rectangle is empty.
            EXPECT_EQ(g.nextVisible, mode == kDirected);
            EXPECT_EQ(g.frmNext, TwipRect{});
            EXPECT_EQ(g.cmdNext, TwipRect{});
            for (std::size_t k = 0; k < 10; ++k) {
                EXPECT_EQ(g.frames[k], TwipRect{});
                EXPECT_EQ(g.buttons[k], TwipRect{});
            }
        }
    }
}

TEST(ScanLayout, overlapTotalsWrapLikeSixteenBitProducts)
{
    // 399 * 100 = 39900 becomes -25636 and 400 * 100 = 40000 becomes -25536.
    const ScanBarGeometry automatic = arrange(Orientation::Horizontal, 9735, 3435, kAutomatic, 400);
    // The wrapped total is added as a negative number: 9735 - 25636 = -15901, made positive and
    // divided by 400 gives about 39.75. The expected value is computed in double and rounded to
    // float once at the end.
    EXPECT_EQ(automatic.frames[0].width, static_cast<float>(std::fabs(9735.0 - 25636.0) / 400));

    const ScanBarGeometry directed = arrange(Orientation::Horizontal, 9735, 3435, kDirected, 400);
    const float w1 = directed.frames[0].width;
    // Here 400 overlaps are counted, and the next frame's share of 900 / 400 = 2.25 comes off
    // after the absolute value is taken.
    EXPECT_EQ(w1, static_cast<float>(std::fabs(9735.0 - 25536.0) / 400 - 900.0 / 400));
    // The position subtracts the same wrapped total, so -25536 turns into an addition and moves
    // the next frame far beyond the window's width of 9735. It starts from w1 as already rounded
    // to float, so the test has to do the same.
    EXPECT_EQ(directed.frmNext.left, static_cast<float>(400.0 * w1 + 25536.0));
}

} // namespace
} // namespace halvenrow
