#include "window/control_geometry.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

namespace halvenrow {
namespace {

struct GeometryCase {
    const char* name;
    float left;
    float top;
    float width;
    float height;
    QRect pixels;
};

// At 96 DPI a pixel is 15 twips; edges round to the nearest pixel, negative sizes become 0.
const GeometryCase kCases[] = {
    {"wholePixels", 150, 300, 1500, 750, QRect(10, 20, 100, 50)},
    {"fractionsRound", 100, 1008, 808, 1615, QRect(7, 67, 54, 108)},
    // Edges at 6.67 and 73.33: the size comes from them, not from 1000 twips on its own.
    {"sizeFromTheEdges", 100, 100, 1000, 1000, QRect(7, 7, 66, 66)},
    {"negativePositionStays", -150, -30, 30, 30, QRect(-10, -2, 2, 2)},
    {"negativeSizeIsZero", 15, 15, -10, -50, QRect(1, 1, 0, 0)},
};

class ControlGeometryCases : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ControlGeometryCases, appliesTwipsAsPixelsAndKeepsTheTwips)
{
    ASSERT_FLOAT_EQ(twipsPerPixelX(), 15.0F);
    ASSERT_FLOAT_EQ(twipsPerPixelY(), 15.0F);
    const GeometryCase& c = GetParam();
    QWidget parent;
    QWidget child(&parent);
    ControlGeometry geometry;
    geometry.setLeft(c.left);
    geometry.setTop(c.top);
    geometry.setWidth(c.width);
    geometry.setHeight(c.height);
    geometry.applyTo(child);
    EXPECT_EQ(child.geometry(), c.pixels);
    EXPECT_EQ(geometry.left(), c.left);
    EXPECT_EQ(geometry.top(), c.top);
    EXPECT_EQ(geometry.width(), c.width);
    EXPECT_EQ(geometry.height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(ControlGeometry, ControlGeometryCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
