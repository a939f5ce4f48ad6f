/*
 * Checks that a computed scan bar arrangement reaches real Qt controls: ArrangeScanBar works out
 * the rectangles, applyScanBarGeometry writes them to the frames and buttons, and the tests read
 * them back through rectOf. The fixture builds a fresh set of controls for each test under one
 * window that is never shown, so visibility is asked relative to that window. One case places and
 * shows the next button, the other hides it without moving it.
 */
#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "scanning/scan_layout_apply.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace halvenrow {
namespace {

class ScanLayoutApplyTest : public ::testing::Test {
protected:
    ScanLayoutApplyTest()
    {
        controls.frmAll = new FrameControl(&window);
        controls.frmIn = new FrameControl(&window);
        for (FrameControl*& frame : controls.frames) {
            frame = new FrameControl(&window);
        }
        controls.frmNext = new FrameControl(&window);
        for (itButton*& button : controls.buttons) {
            button = new itButton(&window);
        }
        controls.cmdNext = new itButton(&window);
    }

    static TwipRect rectOf(const FrameControl& c)
    {
        return {c.Left(), c.Top(), c.Width(), c.Height()};
    }
    static TwipRect rectOf(const itButton& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

    // Parent of every control made in the constructor, so Qt deletes them with it; the pointers in
    // controls own nothing.
    QWidget window;
    ScanBarControls controls{};
};

TEST_F(ScanLayoutApplyTest, directedScanningShowsAndPlacesTheNextButton)
{
    // Hidden first, so that the visibility checks below can pass only if applying the geometry
    // shows both again.
    controls.frmNext->hide();
    controls.cmdNext->hide();
    applyScanBarGeometry(*ArrangeScanBar(Orientation::Vertical, 2955, 9990, 10, 1), controls);

    EXPECT_EQ(rectOf(*controls.frmAll), (TwipRect{0, 0, 2955, 9990}));
    EXPECT_EQ(rectOf(*controls.frmIn), (TwipRect{100, 100, 2735, 9790}));
    // The pitch is (9990 - 800) / 10 = 919 and a frame is 100 longer, 1019, so neighbours overlap.
    // Frame 9 starts at 9 * 919 = 8271; frmNext takes the last 800, from 9190.
    EXPECT_EQ(rectOf(*controls.frames[0]), (TwipRect{0, 0, 2955, 1019}));
    EXPECT_EQ(rectOf(*controls.frames[9]), (TwipRect{0, 8271, 2955, 1019}));
    EXPECT_EQ(rectOf(*controls.frmNext), (TwipRect{1027.5F, 9190, 900, 800}));
    EXPECT_EQ(rectOf(*controls.buttons[0]), (TwipRect{100, 100, 2755, 819}));
    EXPECT_EQ(rectOf(*controls.buttons[9]), (TwipRect{100, 8371, 2755, 819}));
    EXPECT_EQ(rectOf(*controls.cmdNext), (TwipRect{1127.5F, 9290, 700, 600}));
    EXPECT_TRUE(controls.frmNext->isVisibleTo(&window));
    EXPECT_TRUE(controls.cmdNext->isVisibleTo(&window));
}

TEST_F(ScanLayoutApplyTest, automaticScanningHidesTheNextButtonWhereItWas)
{
    const TwipRect designPlace{500, 600, 900, 800};
    controls.frmNext->setLeft(designPlace.left);
    controls.frmNext->setTop(designPlace.top);
    controls.frmNext->setWidth(designPlace.width);
    controls.frmNext->setHeight(designPlace.height);
    applyScanBarGeometry(*ArrangeScanBar(Orientation::Horizontal, 9735, 3435, 10, 0), controls);

    EXPECT_EQ(rectOf(*controls.frmIn), (TwipRect{100, 100, 9535, 3235}));
    // With no next frame the pitch is (9735 - 100) / 10 = 963.5, so this frame starts at 9 * 963.5
    // = 8671.5 and ends exactly at 9735.
    EXPECT_EQ(rectOf(*controls.frames[9]), (TwipRect{8671.5F, 0, 1063.5F, 3435}));
    EXPECT_EQ(rectOf(*controls.buttons[0]), (TwipRect{100, 100, 863.5F, 3235}));
    EXPECT_EQ(rectOf(*controls.frmNext), designPlace);
    // Never placed by the test, so an empty rectangle shows that hiding the button did not give it
    // a geometry.
    EXPECT_EQ(rectOf(*controls.cmdNext), TwipRect{});
    EXPECT_FALSE(controls.frmNext->isVisibleTo(&window));
    EXPECT_FALSE(controls.cmdNext->isVisibleTo(&window));
    EXPECT_TRUE(controls.frames[9]->isVisibleTo(&window));
}

} // namespace
} // namespace halvenrow
