/*
 * Tests a coloured frame inside a window that is really shown. The colour value it reports is
 * compared with the pixel it draws, and its place in twips with the widget's geometry in pixels.
 */
#include "controls/frame_control.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QTest>

namespace halvenrow {
namespace {

QColor centreColour(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class FrameControlTest : public ::testing::Test {
protected:
    FrameControlTest()
        : frame(&window)
    {
        window.resize(200, 200);
        // At 15 twips a pixel this is 100 by 50 pixels, which gives the frame a middle to sample.
        frame.setWidth(1500);
        frame.setHeight(750);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared before the frame, so that it exists when the frame is given it and is destroyed
    // after the frame.
    QWidget window;
    FrameControl frame;
};

TEST_F(FrameControlTest, carriesTheWindowBackgroundUntilAColourIsSet)
{
    const QColor background = window.palette().color(QPalette::Window);
    EXPECT_EQ(frame.BackColor(), colourValue(background));
    EXPECT_EQ(centreColour(frame), background);
}

TEST_F(FrameControlTest, showsTheColourSet)
{
    frame.setBackColor(rgbValue(0, 0, 255));
    EXPECT_EQ(frame.BackColor(), rgbValue(0, 0, 255));
    EXPECT_EQ(centreColour(frame), QColor(0, 0, 255));

    frame.setBackColor(rgbValue(255, 255, 0));
    EXPECT_EQ(centreColour(frame), QColor(255, 255, 0));
}

TEST_F(FrameControlTest, keepsAColourValueWithATopByteAndDrawsItsLowBytes)
{
    frame.setBackColor(-16776961); // 0xFF0000FF: red with a top byte
    EXPECT_EQ(frame.BackColor(), -16776961);
    // The lowest byte is red, then come green and blue: FF, 00, 00.
    EXPECT_EQ(centreColour(frame), QColor(255, 0, 0));
}

TEST_F(FrameControlTest, placesItselfInTwips)
{
    frame.setLeft(1008.5F);
    frame.setTop(-15);
    frame.setWidth(-200);
    frame.setHeight(1815);
    EXPECT_EQ(frame.Left(), 1008.5F);
    EXPECT_EQ(frame.Top(), -15.0F);
    EXPECT_EQ(frame.Width(), -200.0F);
    EXPECT_EQ(frame.Height(), 1815.0F);
    // At 15 twips a pixel, 1008.5 gives 67.2 and so 67, -15 gives -1 and 1815 gives 121. The
    // negative width becomes 0 pixels, though Width() still returns -200.
    EXPECT_EQ(frame.geometry(), QRect(67, -1, 0, 121));
}

} // namespace
} // namespace halvenrow
