/*
 * Checks the conversions between twips and pixels and between colour numbers and QColor. The twip
 * tests share a fixture that first requires a screen of 96 dots per inch, because their expected
 * values assume 15 twips a pixel. Single values are rounded on their own, while a rectangle rounds
 * its edges and takes its size from them, which is what lets neighbours touch. The colour tests
 * use no fixture and go both ways between number and colour.
 */
#include "window/units.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace halvenrow {
namespace {

// The offscreen platform's screen has 96 logical dots per inch: 15 twips a pixel.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A fatal failure in SetUp keeps the test body from running, so a wrong screen is reported
        // once here and not as many wrong pixel counts.
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->logicalDotsPerInchX(), 96.0) << "run under QT_QPA_PLATFORM=offscreen";
        ASSERT_EQ(screen->logicalDotsPerInchY(), 96.0) << "run under QT_QPA_PLATFORM=offscreen";
    }
};

TEST_F(UnitsTest, fifteenTwipsMakeAPixel)
{
    EXPECT_EQ(twipsPerPixelX(), 15.0F);
    EXPECT_EQ(twipsPerPixelY(), 15.0F);
}

TEST_F(UnitsTest, twipsRoundToTheNearestPixel)
{
    struct Case {
        float twips;
        int pixels;
    };
    // 22.4 / 15 is 1.49 and gives 1, 22.6 / 15 is 1.51 and gives 2. No value here lies on an exact
    // half; the rectangle cases cover those.
    const Case cases[] = {
        {0.0F, 0},      {7.4F, 0},    {7.6F, 1},        {15.0F, 1},     {22.4F, 1},
        {22.6F, 2},     {976.5F, 65}, {9180.0F, 612},   {1815.0F, 121}, {-15.0F, -1},
        {-976.5F, -65}, {-22.6F, -2}, {21600.0F, 1440},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(twipsToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(twipsToPixelsY(c.twips), c.pixels) << c.twips;
    }
}

TEST_F(UnitsTest, sizesAreAppliedAsAtLeastNothing)
{
    struct Case {
        float twips;
        int pixels;
    };
    // A negative size gives 0 where a negative position would keep its sign: -9180 is 0 pixels
    // here, not -612.
    const Case cases[] = {{976.5F, 65}, {0.0F, 0}, {-1.0F, 0}, {-9180.0F, 0}, {7.4F, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(twipSizeToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(twipSizeToPixelsY(c.twips), c.pixels) << c.twips;
    }
}

TEST_F(UnitsTest, aRectangleCoversThePixelsBetweenItsRoundedEdges)
{
    struct Case {
        const char* name;
        TwipRect twips;
        QRect pixels;
    };
    // In negativePosition the left edge is -10.5 pixels and rounds up to -10, the right edge
    // (-157.5 + 45) / 15 is -7.5 and rounds to -7, so the width is 3.
    const Case cases[] = {
        {"wholePixels", {150, 300, 1500, 750}, QRect(10, 20, 100, 50)},
        // Edges at 6.67 and 73.33 pixels: 66 pixels, where the size alone rounds to 67.
        {"edgesRoundApart", {100, 100, 1000, 1000}, QRect(7, 7, 66, 66)},
        // Edges at 0.3 and 66.7: 67 pixels, where the size alone rounds to 66.
        {"edgesRoundTogether", {4.5F, 4.5F, 996, 996}, QRect(0, 0, 67, 67)},
        // A half rounds up, below 0 as above it.
        {"halvesRoundUp", {7.5F, -7.5F, 15, 15}, QRect(1, 0, 1, 1)},
        {"negativePosition", {-157.5F, -30, 45, 30}, QRect(-10, -2, 3, 2)},
        {"smallerThanAPixelShowsAsOne", {100, 0, 5, 0.5F}, QRect(7, 0, 1, 1)},
        {"negativeOrNoSizeCoversNothing", {15, 15, -10, 0}, QRect(1, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixelRect(c.twips), c.pixels) << c.name;
    }
}

TEST_F(UnitsTest, rectanglesThatTouchInTwipsTouchInPixels)
{
    // Ten spans of 871.5 twips (58.1 pixels), as the resize window lays its frames out: each
    // one ends where the next begins, and moved by whole pixels each keeps its pixel size.
    constexpr float kSpan = 871.5F;
    for (const float start : {100.0F, 7.5F, -100.0F}) {
        for (int k = 0; k < 9; ++k) {
            const float left = start + static_cast<float>(k) * kSpan;
            const QRect one = pixelRect({left, 0, kSpan, 15});
            // QRect::right() is left + width - 1, so one more is the edge where the next span has
            // to begin.
            EXPECT_EQ(one.right() + 1, pixelRect({left + kSpan, 0, kSpan, 15}).left())
                << start << " frame " << k + 1;
            // Adding 7 * 15 twips moves both edges by exactly seven pixels, so both round the same
            // way as before.
            EXPECT_EQ(pixelRect({left + 7 * 15, 0, kSpan, 15}).width(), one.width())
                << start << " frame " << k + 1;
            EXPECT_EQ(pixelRect({left - 3 * 15, 0, kSpan, 15}).width(), one.width())
                << start << " frame " << k + 1;
        }
    }
}

TEST_F(UnitsTest, pixelsGiveWholeMultiplesOfFifteenTwips)
{
    EXPECT_EQ(pixelsToTwipsX(65), 975.0F);
    EXPECT_EQ(pixelsToTwipsY(121), 1815.0F);
    EXPECT_EQ(pixelsToTwipsX(-3), -45.0F);
    EXPECT_EQ(pixelsToTwipsY(0), 0.0F);
    // The round trip is exact only from pixels: 976.5 twips give 65 pixels, and those give 975
    // twips back.
    for (int pixels : {-100, -1, 0, 1, 612, 1920}) {
        EXPECT_EQ(twipsToPixelsX(pixelsToTwipsX(pixels)), pixels);
        EXPECT_EQ(twipsToPixelsY(pixelsToTwipsY(pixels)), pixels);
    }
}

TEST(Colours, valueIsRedPlus256GreenPlus65536Blue)
{
    EXPECT_EQ(rgbValue(255, 0, 0), 255);
    EXPECT_EQ(rgbValue(0, 255, 0), 65280);
    EXPECT_EQ(rgbValue(0, 0, 255), 16711680);
    EXPECT_EQ(rgbValue(255, 255, 255), 16777215);
    // Red is the lowest byte, the reverse of the usual 0xRRGGBB order: 33023 is 255 + 256 * 128,
    // so red 255 and green 128.
    EXPECT_EQ(colourValue(QColor(0x40, 0x80, 0xC0)), 0x40 + 256 * 0x80 + 65536 * 0xC0);
    EXPECT_EQ(colourFromValue(12632256), QColor(192, 192, 192));
    EXPECT_EQ(colourFromValue(33023), QColor(255, 128, 0));
}

TEST(Colours, valuesComeBackUnchanged)
{
    for (int32_t value : {0, 1, 255, 256, 65535, 65536, 8421504, 12632256, 16777215, 0x123456}) {
        EXPECT_EQ(colourValue(colourFromValue(value)), value) << value;
    }
    for (const QColor& colour :
         {QColor(0, 0, 0), QColor(1, 2, 3), QColor(255, 255, 255), QColor(200, 17, 99)}) {
        EXPECT_EQ(colourFromValue(colourValue(colour)), colour) << colour.name().toStdString();
    }
}

TEST(Colours, theTopByteIsIgnored)
{
    EXPECT_EQ(colourFromValue(0x7F0000FF), QColor(255, 0, 0));
    // Negative values (the top bit set) are colours of the same three bytes.
    EXPECT_EQ(colourFromValue(static_cast<int32_t>(0x80FFFFFFU)), QColor(255, 255, 255));
    EXPECT_EQ(colourFromValue(-1), QColor(255, 255, 255));
}

} // namespace
} // namespace halvenrow
