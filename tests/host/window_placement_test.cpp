/*
 * Checks where a panel goes on a screen so that it covers no bar, as the corner cornerApart
 * returns for given panel, screen and bar rectangles.
 */
#include "window_placement.h"

#include <gtest/gtest.h>

namespace halvenrow::host {
namespace {

const QRect kScreen(0, 0, 1280, 800);
const QSize kPanel(350, 330);

struct PlacementCase {
    const char* name;
    QList<QRect> bars;
    QPoint expected;
};

// The far corners are at x 1280 - 350 = 930 and y 800 - 330 = 470. Bottom left is preferred, then
// top right before bottom right; with bars everywhere the answer is bottom left again.
const PlacementCase kPlacementCases[] = {
    {"noBar", {}, {0, 470}},
    {"horizontalBarAtTheTop", {QRect(0, 0, 650, 230)}, {0, 470}},
    {"verticalBarAtTheLeft", {QRect(0, 0, 130, 800)}, {930, 0}},
    {"barsAtTheLeftAndTheTop", {QRect(0, 0, 130, 800), QRect(0, 0, 1280, 230)}, {930, 470}},
    {"barsEverywhere", {QRect(0, 0, 1280, 800)}, {0, 470}},
};

class PanelPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

INSTANTIATE_TEST_SUITE_P(WindowPlacement, PanelPlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PanelPlacementTest, goesToTheFirstCornerThatHidesNoBar)
{
    EXPECT_EQ(cornerApart(kPanel, kScreen, GetParam().bars), GetParam().expected);
}

TEST(WindowPlacement, aWindowLargerThanTheScreenStartsAtItsTopLeft)
{
    EXPECT_EQ(cornerApart(QSize(2000, 900), QRect(10, 20, 1280, 800), {}), QPoint(10, 20));
}

} // namespace
} // namespace halvenrow::host
