#include "screens/screen_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace halvenrow {
namespace {

// Left, top, width and height, for comparing and printing.
std::tuple<float, float, float, float> fields(const TwipRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

// An 800 by 800 pixel screen at 96 DPI, and screens beside it.
constexpr TwipRect kScreen{0, 0, 12000, 12000};
constexpr TwipRect kRightScreen{12000, 0, 12000, 12000};
constexpr TwipRect kWideScreen{12000, 0, 28800, 16200};
// Overlaps kScreen by two thirds of its width, as a cloned and shifted output does.
constexpr TwipRect kShiftedScreen{4000, 0, 12000, 12000};
constexpr TwipRect kNoScreen{};

// A bar of the horizontal design size.
constexpr float kBarWidth = 9180;
constexpr float kBarHeight = 1815;

struct FitCase {
    const char* name;
    TwipRect window;
    ScreenLayout screens;
    TwipRect expected;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

const ScreenLayout kOneScreen{{kScreen}, kScreen};

// clang-format off
const FitCase kFitCases[] = {
    // At least a quarter on the screens: exactly as stored, fractions of a twip included.
    {"fullyOn", {1500.25F, 3000.5F, kBarWidth, kBarHeight}, kOneScreen,
     {1500.25F, 3000.5F, kBarWidth, kBarHeight}},
    {"exactlyAQuarterOn", {10000, 10000, 4000, 4000}, kOneScreen, {10000, 10000, 4000, 4000}},
    {"thirtyPercentOn", {9000.25F, 500.75F, 10000, 1000.5F}, kOneScreen,
     {9000.25F, 500.75F, 10000, 1000.5F}},
    {"partlyAboveAndLeft", {-1000, -30.75F, kBarWidth, kBarHeight}, kOneScreen,
     {-1000, -30.75F, kBarWidth, kBarHeight}},
    // Just under a quarter: onto the screen at the nearest place wholly on it.
    {"justUnderAQuarterOn", {10000, 10000.5F, 4000, 4000}, kOneScreen, {8000, 8000, 4000, 4000}},
    {"justUnderAQuarterAcross", {9500.25F, 700, 10000, 1000}, kOneScreen,
     {2000, 700, 10000, 1000}},
    // Off every screen on one side: only that coordinate changes.
    {"offToTheRight", {30000, 3000, kBarWidth, kBarHeight}, kOneScreen,
     {12000 - kBarWidth, 3000, kBarWidth, kBarHeight}},
    {"offToTheLeft", {-20000, 3000, kBarWidth, kBarHeight}, kOneScreen,
     {0, 3000, kBarWidth, kBarHeight}},
    {"offAbove", {1500, -5000, kBarWidth, kBarHeight}, kOneScreen,
     {1500, 0, kBarWidth, kBarHeight}},
    {"offBelow", {1500, 15000, kBarWidth, kBarHeight}, kOneScreen,
     {1500, 12000 - kBarHeight, kBarWidth, kBarHeight}},
    {"farOffDiagonally", {90000, -90000, kBarWidth, kBarHeight}, kOneScreen,
     {12000 - kBarWidth, 0, kBarWidth, kBarHeight}},
    // Two screens side by side: an eighth on each is a quarter together.
    {"straddlingTwoScreensTogetherAQuarter", {8000, 10000, 8000, 8000},
     {{kScreen, kRightScreen}, kScreen}, {8000, 10000, 8000, 8000}},
    {"straddlingTwoScreensTogetherUnderAQuarter", {8000, 10000.5F, 8000, 8000},
     {{kScreen, kRightScreen}, kScreen}, {4000, 4000, 8000, 8000}},
    // Overlapping screens count their common part once.
    {"overlappingScreensCountOnce", {8000, 10500, 8000, 8000},
     {{kScreen, kShiftedScreen}, kScreen}, {4000, 4000, 8000, 8000}},
    {"mirroredScreensCountOnce", {10500, 10000, 4000, 4000}, {{kScreen, kScreen}, kScreen},
     {8000, 8000, 4000, 4000}},
    // The screen it was on is gone: onto the primary, not the nearest screen.
    {"ontoThePrimaryNotTheNearest", {3000, 40000, kBarWidth, kBarHeight},
     {{kScreen, kWideScreen}, kWideScreen},
     {12000, 16200 - kBarHeight, kBarWidth, kBarHeight}},
    // Larger than the screen: its top-left corner on the screen's, along each axis it is larger.
    {"largerThanTheScreenButAQuarterOn", {-3000, 5000, 20000, 15000}, kOneScreen,
     {-3000, 5000, 20000, 15000}},
    {"largerThanTheScreen", {5000, 5000, 20000, 15000}, kOneScreen, {0, 0, 20000, 15000}},
    {"widerThanTheScreen", {-15000, 20000, 20000, kBarHeight}, kOneScreen,
     {0, 12000 - kBarHeight, 20000, kBarHeight}},
    // No area: nothing of it can be seen anywhere, so it is left as it is.
    {"zeroSizeOn", {5000, 5000, 0, 0}, kOneScreen, {5000, 5000, 0, 0}},
    {"zeroSizeOff", {30000, 3000, 0, 0}, kOneScreen, {30000, 3000, 0, 0}},
    {"zeroWidthOff", {1500, -5000, 0, kBarHeight}, kOneScreen, {1500, -5000, 0, kBarHeight}},
    {"negativeSizeOff", {-500, 3000, -100, -200}, kOneScreen, {-500, 3000, -100, -200}},
    // Nowhere to go: as stored.
    {"noPrimaryScreen", {30000, 3000, kBarWidth, kBarHeight}, {{}, kNoScreen},
     {30000, 3000, kBarWidth, kBarHeight}},
};
// clang-format on

class ScreenFitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitCases, keepsAQuarterVisibleRectangleAndMovesAnyOtherOntoThePrimary)
{
    const FitCase& c = GetParam();
    const TwipRect placed = fitOntoScreens(c.window, c.screens);
    EXPECT_EQ(fields(placed), fields(c.expected));
    // Stored where it was placed and opened again, it stays there.
    EXPECT_EQ(fields(fitOntoScreens(placed, c.screens)), fields(placed));
}

INSTANTIATE_TEST_SUITE_P(ScreenFit, ScreenFitCases, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AreaCase {
    const char* name;
    TwipRect rect;
    std::vector<TwipRect> screens;
    double expected;
};

void PrintTo(const AreaCase& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const AreaCase kAreaCases[] = {
    {"wholeOnOne", {100, 100, 300, 200}, {kScreen}, 60000},
    {"cutByTheEdge", {11000, 11500, 2000, 1000}, {kScreen}, 1000.0 * 500},
    {"acrossTwoBesideEachOther", {11000, 0, 2000, 1000}, {kScreen, kRightScreen}, 2000000},
    {"threeOverlappingOnce", {3000, 0, 10000, 100},
     {kScreen, kShiftedScreen, {5000, 0, 1000, 100}}, 1000000},
    {"offEveryScreen", {-5000, 0, 1000, 1000}, {kScreen, kRightScreen}, 0},
    {"screenWithoutAreaAddsNothing", {-5000, 0, 1000, 1000}, {{-5000, 0, 1000, -1}}, 0},
    {"negativeSizeHasNone", {100, 100, -300, 200}, {kScreen}, 0},
    {"noScreens", {100, 100, 300, 200}, {}, 0},
};
// clang-format on

class VisibleAreaCases : public ::testing::TestWithParam<AreaCase> {};

TEST_P(VisibleAreaCases, countsEveryPlaceOfTheScreensOnce)
{
    const AreaCase& c = GetParam();
    EXPECT_EQ(visibleArea(c.rect, c.screens), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ScreenFit, VisibleAreaCases, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    QRect frame;
    Qt::WindowStates state;
    QRect expected;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

// A 1280 by 1024 pixel screen with a panel of 40 pixels at the bottom.
const QRect kScreenPixels(0, 0, 1280, 1024);
const QRect kAvailablePixels(0, 0, 1280, 984);

const FrameCase kFrameCases[] = {
    {"maximisedFramePastTheEdges", QRect(-4, -4, 1288, 992), Qt::WindowMaximized, kAvailablePixels},
    {"maximisedWithinTheArea", QRect(0, 0, 1280, 984), Qt::WindowMaximized, kAvailablePixels},
    {"maximisedPastTopAndBottom", QRect(200, -3, 600, 990), Qt::WindowMaximized,
     QRect(200, 0, 600, 984)},
    {"fullScreenPastTheScreen", QRect(-2, -2, 1284, 1028), Qt::WindowFullScreen, kScreenPixels},
    {"fullScreenTakesThePanelsPlace", QRect(0, 0, 1280, 1024),
     Qt::WindowFullScreen | Qt::WindowMaximized, kScreenPixels},
    {"normalPastTheEdgeStays", QRect(1200, 900, 300, 200), Qt::WindowNoState,
     QRect(1200, 900, 300, 200)},
    {"maximisedWhollyElsewhereStays", QRect(1300, 0, 600, 400), Qt::WindowMaximized,
     QRect(1300, 0, 600, 400)},
};

class FrameOnScreenCases : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOnScreenCases, aStateOfTheWindowManagerKeepsOnlyThePartOnTheScreen)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(frameOnScreen(c.frame, c.state, kScreenPixels, kAvailablePixels), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ScreenFit, FrameOnScreenCases, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
