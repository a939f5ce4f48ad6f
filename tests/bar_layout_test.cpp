/*
 * Checks the arithmetic of layoutBar() on plain numbers, without windows. A table of window sizes
 * is run through one parameterised test, which turns along and across values into left, top, width
 * and height according to the orientation. The separate tests cover what the table does not: that
 * ten frames fill the length, fractions of a twip, a count of zero and a count whose overlap total
 * leaves the 16-bit range. Neighbouring frames overlap by 100 twips, and a button sits 100 twips
 * inside its frame.
 */
#include "bar/bar_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace halvenrow {
namespace {

using Values = std::array<float, 10>;

// What a layout gives for one window size. Frames and buttons have one size each; the positions
// along the bar are listed in full, the positions across it are the same for all ten.
struct LayoutCase {
    const char* name;
    Orientation orientation;
    float width;
    float height;
    int16_t buttonCount;
    // Along is the direction in which the buttons follow one another: width for a horizontal bar,
    // height for a vertical one.
    float frameAlong;
    float frameAcross;
    Values framePositions;
    float buttonAlong;
    float buttonAcross;
    Values buttonPositions;
};

// clang-format off
constexpr Values kHorizontalFrameLefts{0, 908, 1816, 2724, 3632, 4540, 5448, 6356, 7264, 8172};
constexpr Values kHorizontalButtonLefts{100, 1008, 1916, 2824, 3732, 4640, 5548, 6456, 7364,
                                        8272};
// (8865 + 900) / 10 = 976.5 less 100 gives the step of 876.5, which a float holds exactly, so
// these can be compared for equality.
constexpr Values kVerticalFrameTops{0, 876.5, 1753, 2629.5, 3506, 4382.5, 5259, 6135.5, 7012,
                                    7888.5};
constexpr Values kVerticalButtonTops{100, 976.5, 1853, 2729.5, 3606, 4482.5, 5359, 6235.5, 7112,
                                     7988.5};
// Frames of 190 step by 190 - 100 = 90; the horizontal and the vertical case of length 1000 share
// these lists.
constexpr Values kFrameSteps190{0, 90, 180, 270, 360, 450, 540, 630, 720, 810};
constexpr Values kButtonSteps190{100, 190, 280, 370, 460, 550, 640, 730, 820, 910};

// negativeWidth: |-5000 + 900| / 10 = 410, and the height of -1815 becomes 1815. oneButton has no
// overlap to add, so its frame is the full 9180, yet the positions of all ten slots are still
// worked out, 9080 apart. Button sizes are not held at zero here: 190 - 200 stays -10.
const LayoutCase kCases[] = {
    {"horizontalDesignSize", Orientation::Horizontal, 9180, 1815, 10, 1008, 1815,
     kHorizontalFrameLefts, 808, 1615, kHorizontalButtonLefts},
    {"verticalDesignSize", Orientation::Vertical, 1965, 8865, 10, 976.5, 1965, kVerticalFrameTops,
     776.5, 1765, kVerticalButtonTops},
    {"narrowHorizontal", Orientation::Horizontal, 2000, 1815, 10, 290, 1815,
     {0, 190, 380, 570, 760, 950, 1140, 1330, 1520, 1710}, 90, 1615,
     {100, 290, 480, 670, 860, 1050, 1240, 1430, 1620, 1810}},
    {"horizontalAtZeroButtonWidth", Orientation::Horizontal, 1100, 1815, 10, 200, 1815,
     {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, 0, 1615,
     {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
    {"horizontalBelowZeroButtonWidth", Orientation::Horizontal, 1000, 150, 10, 190, 150,
     kFrameSteps190, -10, -50, kButtonSteps190},
    {"verticalBelowZeroButtonHeight", Orientation::Vertical, 150, 1000, 10, 190, 150,
     kFrameSteps190, -10, -50, kButtonSteps190},
    // The absolute value makes a negative total extent positive again.
    {"negativeWidth", Orientation::Horizontal, -5000, -1815, 10, 410, 1815,
     {0, 310, 620, 930, 1240, 1550, 1860, 2170, 2480, 2790}, 210, 1615,
     {100, 410, 720, 1030, 1340, 1650, 1960, 2270, 2580, 2890}},
    {"oneButton", Orientation::Horizontal, 9180, 1815, 1, 9180, 1815,
     {0, 9080, 18160, 27240, 36320, 45400, 54480, 63560, 72640, 81720}, 8980, 1615,
     {100, 9180, 18260, 27340, 36420, 45500, 54580, 63660, 72740, 81820}},
};
// clang-format on

class BarLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BarLayoutCases, placesFramesAndButtonsExactly)
{
    const LayoutCase& c = GetParam();
    const BarGeometry geometry = layoutBar(c.orientation, c.width, c.height, c.buttonCount);
    const bool horizontal = c.orientation == Orientation::Horizontal;
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "slot " << k + 1);
        const TwipRect& frame = geometry.frames[k];
        const TwipRect& button = geometry.buttons[k];
        const TwipRect expectedFrame =
            horizontal ? TwipRect{c.framePositions[k], 0, c.frameAlong, c.frameAcross}
                       : TwipRect{0, c.framePositions[k], c.frameAcross, c.frameAlong};
        const TwipRect expectedButton =
            horizontal ? TwipRect{c.buttonPositions[k], 100, c.buttonAlong, c.buttonAcross}
                       : TwipRect{100, c.buttonPositions[k], c.buttonAcross, c.buttonAlong};
        EXPECT_EQ(frame.left, expectedFrame.left);
        EXPECT_EQ(frame.top, expectedFrame.top);
        EXPECT_EQ(frame.width, expectedFrame.width);
        EXPECT_EQ(frame.height, expectedFrame.height);
        EXPECT_EQ(button.left, expectedButton.left);
        EXPECT_EQ(button.top, expectedButton.top);
        EXPECT_EQ(button.width, expectedButton.width);
        EXPECT_EQ(button.height, expectedButton.height);
    }
}

INSTANTIATE_TEST_SUITE_P(BarLayout, BarLayoutCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarLayout, tenFramesSpanTheWholeBar)
{
    for (const float length : {9180.0F, 2000.0F, 12345.5F, 640.25F}) {
        SCOPED_TRACE(length);
        const BarGeometry horizontal = layoutBar(Orientation::Horizontal, length, 1815, 10);
        // A tolerance is needed because a length such as 12345.5 gives frames of 1324.55, which a
        // float cannot hold exactly.
        EXPECT_NEAR(horizontal.frames[9].left + horizontal.frames[9].width, length, 0.01);
        const BarGeometry vertical = layoutBar(Orientation::Vertical, 1965, length, 10);
        EXPECT_NEAR(vertical.frames[9].top + vertical.frames[9].height, length, 0.01);
    }
}

TEST(BarLayout, keepsFractionsOfATwip)
{
    const BarGeometry geometry = layoutBar(Orientation::Horizontal, 9185, 1815.5F, 10);
    // 10085 / 10 = 1008.5, and the fourth frame is at 3 * 908.5 = 2725.5; rounding to whole twips
    // would show here.
    EXPECT_EQ(geometry.frames[0].width, 1008.5F);
    EXPECT_EQ(geometry.frames[0].height, 1815.5F);
    EXPECT_EQ(geometry.frames[3].left, 2725.5F);
    EXPECT_EQ(geometry.buttons[0].height, 1615.5F);
}

TEST(BarLayout, noButtonsGivesEmptyRectanglesInsteadOfDividingByZero)
{
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        const BarGeometry geometry = layoutBar(o, 9180, 1815, 0);
        for (std::size_t k = 0; k < 10; ++k) {
            EXPECT_EQ(geometry.frames[k], TwipRect{});
            EXPECT_EQ(geometry.buttons[k], TwipRect{});
        }
    }
}

TEST(BarLayout, overlapTotalWrapsLikeASixteenBitProduct)
{
    // 399 * 100 = 39900 does not fit in 16 bits and becomes 39900 - 65536 = -25636.
    const BarGeometry geometry = layoutBar(Orientation::Horizontal, 9180, 1815, 400);
    // |9180 - 25636| / 400 = 41.14, less than the 100 of overlap, so the second frame lies at
    // -58.86, left of the first.
    EXPECT_EQ(geometry.frames[0].width, static_cast<float>(std::fabs(9180.0 - 25636.0) / 400));
    // The step starts from the width already rounded to float, as a width kept in double could
    // differ in the last digit.
    EXPECT_EQ(geometry.frames[1].left,
              static_cast<float>(static_cast<double>(geometry.frames[0].width) - 100));
}

} // namespace
} // namespace halvenrow
