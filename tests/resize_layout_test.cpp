/*
 * Checks the arithmetic that turns a window size, an orientation and a mode into ten frames, a
 * button in each and an optional next pair, in twips and without widgets. Tables of cases feed the
 * parameterised tests, which fetch a geometry through arrange() and compare its fields exactly.
 * Single tests cover the gap before the next frame, negative lengths, fractions, repeated calls
 * and refused modes. The last table pins the order of assigning frame properties, which the
 * geometry carries along with the rectangles.
 */
#include "resize/resize_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace halvenrow {
namespace {

constexpr int16_t kWithoutNext = 0;
constexpr int16_t kWithNext = 1;

// A missing geometry is reported without ending the test; the caller goes on with a default one,
// as dereferencing an empty optional would be undefined. Fit for modes 0 and 1 only, since others
// have no geometry.
ResizeBarGeometry arrange(Orientation o, float width, float height, int16_t mode)
{
    const std::optional<ResizeBarGeometry> geometry = ArrangeResizeBar(o, width, height, mode);
    EXPECT_TRUE(geometry.has_value());
    return geometry.value_or(ResizeBarGeometry{});
}

struct WorkedExample {
    const char* name;
    Orientation orientation;
    float width;
    float height;
    int16_t mode;
    // Gives the size of all ten frames and their fixed coordinate across the bar; framePositions
    // supplies the one along it.
    TwipRect frame1;
    // Left (horizontal) or top (vertical) of Frame1 ... Frame10.
    std::array<float, 10> framePositions;
    // Where Frame10 ends along the bar.
    float frame10End;
    // Its width and height hold for all ten buttons, its corner for the first.
    TwipRect button1;
    TwipRect button10;
    // Both next rectangles are all zero in the rows without the next button.
    TwipRect frmNext;
    TwipRect cmdNext;
};

// Frame lengths along the bar are 12000 / 10 - 30 = 1170 and 12000 / 12 - 30 = 970 horizontally,
// 12000 / 10 - 50 = 1150 and 11000 / 11 - 20 = 980 vertically. Across it, a horizontal bar takes
// 500 off the height; a vertical one takes 300 off the width, or 200 with the next button.
const WorkedExample kWorkedExamples[] = {
    {"horizontalWithoutNext",
     Orientation::Horizontal,
     12000,
     2000,
     kWithoutNext,
     {100, 100, 1170, 1500},
     {100, 1270, 2440, 3610, 4780, 5950, 7120, 8290, 9460, 10630},
     11800,
     {200, 200, 970, 1300},
     {10730, 200, 970, 1300},
     {},
     {}},
    {"horizontalWithNext",
     Orientation::Horizontal,
     12000,
     2000,
     kWithNext,
     {100, 100, 970, 1500},
     {100, 1070, 2040, 3010, 3980, 4950, 5920, 6890, 7860, 8830},
     9800,
     {200, 200, 770, 1300},
     {8930, 200, 770, 1300},
     {9900, 100, 970, 1500},
     {10000, 200, 770, 1300}},
    {"verticalWithoutNext",
     Orientation::Vertical,
     2000,
     12000,
     kWithoutNext,
     {100, 100, 1700, 1150},
     {100, 1250, 2400, 3550, 4700, 5850, 7000, 8150, 9300, 10450},
     11600,
     {200, 200, 1500, 950},
     {200, 10550, 1500, 950},
     {},
     {}},
    {"verticalWithNext",
     Orientation::Vertical,
     2000,
     11000,
     kWithNext,
     {100, 100, 1800, 980},
     {100, 1080, 2060, 3040, 4020, 5000, 5980, 6960, 7940, 8920},
     9900,
     {200, 200, 1600, 780},
     {200, 9020, 1600, 780},
     {100, 9900, 1800, 980},
     {200, 10000, 1600, 780}},
};

class ResizeLayoutWorkedExample : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(ResizeLayoutWorkedExample, framesTouchAndButtonsLieInsideThem)
{
    const WorkedExample& c = GetParam();
    const ResizeBarGeometry g = arrange(c.orientation, c.width, c.height, c.mode);
    const bool horizontal = c.orientation == Orientation::Horizontal;

    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        // Only the coordinate along the bar is swapped in, so a drift across it or in the size
        // fails too.
        TwipRect frame = c.frame1;
        (horizontal ? frame.left : frame.top) = c.framePositions[k];
        EXPECT_EQ(g.frames[k], frame);
        // A margin of 100 on each side makes the button 200 smaller than its frame, for example
        // 1170 - 200 = 970.
        const TwipRect button{frame.left + 100, frame.top + 100, c.button1.width, c.button1.height};
        EXPECT_EQ(g.buttons[k], button);
    }
    EXPECT_EQ(g.buttons[0], c.button1);
    EXPECT_EQ(g.buttons[9], c.button10);
    const TwipRect& last = g.frames[9];
    // Touching frames end at 100 plus ten lengths, for example 100 + 10 * 1170 = 11800.
    EXPECT_EQ(horizontal ? last.left + last.width : last.top + last.height, c.frame10End);

    EXPECT_EQ(g.nextVisible, c.mode == kWithNext);
    EXPECT_EQ(g.frmNext, c.frmNext);
    EXPECT_EQ(g.cmdNext, c.cmdNext);
}

INSTANTIATE_TEST_SUITE_P(ResizeLayout, ResizeLayoutWorkedExample,
                         ::testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeLayout, nextFrameStandsApartHorizontallyAndTouchesVertically)
{
    const ResizeBarGeometry horizontal = arrange(Orientation::Horizontal, 12000, 2000, kWithNext);
    // Frame10 ends at 100 + 10 * 970 = 9800, while frmNext starts at 10 * 970 + 200 = 9900.
    EXPECT_EQ(horizontal.frmNext.left - (horizontal.frames[9].left + horizontal.frames[9].width),
              100.0F);
    const ResizeBarGeometry vertical = arrange(Orientation::Vertical, 2000, 11000, kWithNext);
    // Here both come to 100 + 10 * 980 = 9900.
    EXPECT_EQ(vertical.frmNext.top, vertical.frames[9].top + vertical.frames[9].height);
}

// Small and negative windows show where signs survive. A horizontal width of 200 gives a frame of
// 200 / 10 - 30 = -10, which stays negative, and a button of |-10 - 200| = 210. A vertical width
// of 400 gives a frame of 400 - 300 = 100 and a button of 100 - 200 = -100.
struct SizeCase {
    const char* name;
    Orientation orientation;
    float width;
    float height;
    int16_t mode;
    float frameWidth;
    float frameHeight;
    float buttonWidth;
    float buttonHeight;
};

// The horizontal rule makes the frame height and the button sizes positive, the vertical rule
// only the window's extents before its offsets are taken off.
const SizeCase kSizeCases[] = {
    {"horizontal2000Wide", Orientation::Horizontal, 2000, 2000, kWithoutNext, 170, 1500, 30, 1300},
    {"horizontalNarrowerButtonsWiderAgain", Orientation::Horizontal, 1000, 2000, kWithoutNext, 70,
     1500, 130, 1300},
    {"horizontalFrameWidthNegative", Orientation::Horizontal, 200, 2000, kWithoutNext, -10, 1500,
     210, 1300},
    {"horizontalWithNext2400Wide", Orientation::Horizontal, 2400, 2000, kWithNext, 170, 1500, 30,
     1300},
    {"horizontalWithNextNarrowerButtonsWiderAgain", Orientation::Horizontal, 1200, 2000, kWithNext,
     70, 1500, 130, 1300},
    {"horizontalNegativeWidth", Orientation::Horizontal, -12000, 2000, kWithoutNext, 1170, 1500,
     970, 1300},
    {"horizontalLowerThan500", Orientation::Horizontal, 12000, 300, kWithoutNext, 1170, 200, 970,
     0},
    {"horizontalLowerStillTaller", Orientation::Horizontal, 12000, 100, kWithoutNext, 1170, 400,
     970, 200},
    {"horizontalNoHeight", Orientation::Horizontal, 12000, 0, kWithoutNext, 1170, 500, 970, 300},
    {"horizontalNegativeHeight", Orientation::Horizontal, 12000, -1000, kWithoutNext, 1170, 1500,
     970, 1300},
    {"horizontalWithNextLowerThan500", Orientation::Horizontal, 12000, 300, kWithNext, 970, 200,
     770, 0},
    {"verticalButtonsNegative", Orientation::Vertical, 400, 2000, kWithoutNext, 100, 150, -100,
     -50},
    {"verticalJustLowerThan2500", Orientation::Vertical, 2000, 2400, kWithoutNext, 1700, 190, 1500,
     -10},
    {"verticalFramesNegative", Orientation::Vertical, 100, 400, kWithoutNext, -200, -10, -400,
     -210},
    {"verticalWithNextButtonsNegative", Orientation::Vertical, 300, 2200, kWithNext, 100, 180, -100,
     -20},
    {"verticalWithNextFramesNegative", Orientation::Vertical, 100, 110, kWithNext, -100, -10, -300,
     -210},
    {"verticalNegativeExtents", Orientation::Vertical, -2000, -12000, kWithoutNext, 1700, 1150,
     1500, 950},
    {"verticalWithNextNegativeExtents", Orientation::Vertical, -2000, -11000, kWithNext, 1800, 980,
     1600, 780},
};

class ResizeLayoutSize : public ::testing::TestWithParam<SizeCase> {};

// The place of the absolute value matters. A vertical width of -2000 loses its sign first, giving
// 2000 - 300 = 1700; a horizontal height of -1000 has the offset taken off first, giving |-1000 -
// 500| = 1500.
TEST_P(ResizeLayoutSize, sizesTakeAbsoluteValuesOnlyWhereTheRuleDoes)
{
    const SizeCase& c = GetParam();
    const ResizeBarGeometry g = arrange(c.orientation, c.width, c.height, c.mode);
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "Frame" << k + 1);
        EXPECT_EQ(g.frames[k].width, c.frameWidth);
        EXPECT_EQ(g.frames[k].height, c.frameHeight);
        EXPECT_EQ(g.buttons[k].width, c.buttonWidth);
        EXPECT_EQ(g.buttons[k].height, c.buttonHeight);
    }
    // In the other mode the next rectangles are zero and would not match the frame size.
    if (c.mode == kWithNext) {
        EXPECT_EQ(g.frmNext.width, c.frameWidth);
        EXPECT_EQ(g.frmNext.height, c.frameHeight);
        EXPECT_EQ(g.cmdNext.width, c.buttonWidth);
        EXPECT_EQ(g.cmdNext.height, c.buttonHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(ResizeLayout, ResizeLayoutSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeLayout, positionsFollowNegativeFrameSizesUnclamped)
{
    // Frames of a negative length step backwards from the first.
    const ResizeBarGeometry horizontal = arrange(Orientation::Horizontal, 200, 2000, kWithoutNext);
    // Each step is 200 / 10 - 30 = -10, so the tenth frame lies at 100 - 9 * 10 = 10. Its button
    // is still 100 further in.
    EXPECT_EQ(horizontal.frames[9].left, 10.0F);
    EXPECT_EQ(horizontal.buttons[9].left, 110.0F);

    const ResizeBarGeometry vertical = arrange(Orientation::Vertical, 100, 110, kWithNext);
    EXPECT_EQ(vertical.frames[9].top, 10.0F);
    // Ten steps of 110 / 11 - 20 = -10 lead from 100 to 0. The button then takes 200 off a frame
    // of -100 by -10.
    EXPECT_EQ(vertical.frmNext.top, 0.0F);
    EXPECT_EQ(vertical.cmdNext, (TwipRect{200, 100, -300, -210}));
}

TEST(ResizeLayout, valuesAreNotRoundedToWholeTwips)
{
    // 12345 / 10 - 30 = 1204.5, and nine such steps from 100 reach 10940.5. Halves are exact in
    // binary, so plain literals can be compared.
    const ResizeBarGeometry halves = arrange(Orientation::Horizontal, 12345, 2000, kWithoutNext);
    EXPECT_EQ(halves.frames[0].width, 1204.5F);
    EXPECT_EQ(halves.frames[9].left, 10940.5F);
    EXPECT_EQ(halves.buttons[9], (TwipRect{11040.5F, 200, 1004.5F, 1300}));

    const ResizeBarGeometry twelfths = arrange(Orientation::Horizontal, 10000, 2000, kWithNext);
    const float w1 = twelfths.frames[0].width;
    // 10000 / 12 has no exact binary form, so the expected value repeats the calculation: in
    // double, narrowed to float once at the end.
    EXPECT_EQ(w1, static_cast<float>(10000.0 / 12 - 30));
    // Guards the test itself: with a whole w1 the checks below would prove nothing about rounding.
    EXPECT_NE(w1, std::round(w1));
    // Later values start from the narrowed w1, widened to double again. Starting from the
    // unrounded quotient could differ in the last bit and fail the exact comparison.
    EXPECT_EQ(twelfths.frames[9].left, static_cast<float>(100 + 9 * static_cast<double>(w1)));
    EXPECT_EQ(twelfths.frmNext.left, static_cast<float>(10 * static_cast<double>(w1) + 200));
    EXPECT_EQ(twelfths.cmdNext.width, static_cast<float>(static_cast<double>(w1) - 200));

    const ResizeBarGeometry elevenths = arrange(Orientation::Vertical, 2000, 10000, kWithNext);
    const float h1 = elevenths.frames[0].height;
    EXPECT_EQ(h1, static_cast<float>(10000.0 / 11 - 20));
    EXPECT_NE(h1, std::round(h1));
    EXPECT_EQ(elevenths.frames[9].top, static_cast<float>(100 + 9 * static_cast<double>(h1)));
    // Adds 100 where the horizontal rule adds 200, because the vertical next frame touches
    // Frame10.
    EXPECT_EQ(elevenths.frmNext.top, static_cast<float>(10 * static_cast<double>(h1) + 100));
    EXPECT_EQ(elevenths.buttons[4].height, static_cast<float>(static_cast<double>(h1) - 200));
}

TEST(ResizeLayout, runningAgainGivesTheSameResult)
{
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        for (const int16_t mode : {kWithoutNext, kWithNext}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode);
            const ResizeBarGeometry first = arrange(o, 12345, 1777, mode);
            // A layout of another size and the other mode (1 - mode swaps 0 and 1) comes in
            // between, so anything carried over from call to call could show in the third result.
            // Its own result is not needed.
            arrange(o, 3000, 9000, static_cast<int16_t>(1 - mode));
            EXPECT_EQ(arrange(o, 12345, 1777, mode), first);
        }
    }
}

TEST(ResizeLayout, modesOtherThanZeroAndOneLayOutNothing)
{
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        // Covers the neighbours of the two valid modes and both ends of the int16_t range.
        for (const int16_t mode :
             {int16_t{2}, int16_t{3}, int16_t{-1}, int16_t{32767}, int16_t{-32768}}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode);
            EXPECT_FALSE(ArrangeResizeBar(o, 12000, 2000, mode).has_value());
            // Repeated with a small window, because the refusal must not hinge on the size.
            EXPECT_FALSE(ArrangeResizeBar(o, 100, 100, mode).has_value());
        }
    }
}

struct OrderCase {
    const char* name;
    Orientation orientation;
    int16_t mode;
    std::array<RectField, 4> frameOrder;
};

// The last two passes set the coordinate across the bar before the one along it: Top then Left
// when horizontal, Left then Top when vertical.
const OrderCase kOrderCases[] = {
    {"horizontalWithoutNext",
     Orientation::Horizontal,
     kWithoutNext,
     {RectField::Height, RectField::Width, RectField::Top, RectField::Left}},
    {"horizontalWithNext",
     Orientation::Horizontal,
     kWithNext,
     {RectField::Width, RectField::Height, RectField::Top, RectField::Left}},
    {"verticalWithoutNext",
     Orientation::Vertical,
     kWithoutNext,
     {RectField::Height, RectField::Width, RectField::Left, RectField::Top}},
    {"verticalWithNext",
     Orientation::Vertical,
     kWithNext,
     {RectField::Height, RectField::Width, RectField::Left, RectField::Top}},
};

class ResizeLayoutOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ResizeLayoutOrder, framesAreAssignedInTheirOrientationsAndModesOrder)
{
    const OrderCase& c = GetParam();
    // One size serves the vertical rows as well, because only frameOrder is read from the result.
    EXPECT_EQ(arrange(c.orientation, 12000, 2000, c.mode).frameOrder, c.frameOrder);
}

INSTANTIATE_TEST_SUITE_P(ResizeLayout, ResizeLayoutOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
