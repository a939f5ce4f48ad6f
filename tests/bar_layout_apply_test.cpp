/*
 * Runs layouts computed by layoutBar through applyBarGeometry onto real widgets. It checks both
 * the twips the controls report and the whole pixels the widgets take.
 */
#include "bar/bar_layout_apply.h"
#include "controls/frame_control.h"
#include "controls/it_button.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace halvenrow {
namespace {

class BarLayoutApplyTest : public ::testing::Test {
protected:
    BarLayoutApplyTest()
    {
        // Qt stacks a new child above its earlier siblings, so making the frames first leaves the
        // buttons on top of them. The window owns them all.
        for (std::size_t k = 0; k < 10; ++k) {
            frames[k] = new FrameControl(&window);
        }
        for (std::size_t k = 0; k < 10; ++k) {
            buttons[k] = new itButton(&window);
        }
    }

    QWidget window;
    std::array<FrameControl*, 10> frames{};
    std::array<itButton*, 10> buttons{};
};

TEST_F(BarLayoutApplyTest, placesEveryFrameAndButtonInTwips)
{
    // The last frame ends at the bar's end, 7888.5 + 976.5 = 8865, and its button is inset by 100
    // twips on each side. At 15 twips to a pixel the edges are rounded, not the size: 1765 / 15
    // would round to 118, but 124 - 7 gives 117.
    applyBarGeometry(layoutBar(Orientation::Vertical, 1965, 8865, 10), frames, buttons);
    EXPECT_EQ(frames[9]->Top(), 7888.5F);
    EXPECT_EQ(frames[9]->Height(), 976.5F);
    EXPECT_EQ(frames[9]->Width(), 1965.0F);
    EXPECT_EQ(frames[9]->Left(), 0.0F);
    EXPECT_EQ(buttons[9]->Top(), 7988.5F);
    EXPECT_EQ(buttons[9]->Left(), 100.0F);
    EXPECT_EQ(buttons[9]->Width(), 1765.0F);
    EXPECT_EQ(buttons[9]->Height(), 776.5F);
    // Edges at 6.67 and 124.33 pixels across, 532.57 and 584.33 down.
    EXPECT_EQ(buttons[9]->geometry(), QRect(7, 533, 117, 51));
}

TEST_F(BarLayoutApplyTest, negativeButtonSizesAreAppliedAsZero)
{
    // The inset takes 200 twips from a height of 150, which leaves -50. The control still reports
    // that value while its widget gets size zero.
    applyBarGeometry(layoutBar(Orientation::Horizontal, 1000, 150, 10), frames, buttons);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(buttons[k]->Width(), -10.0F);
        EXPECT_EQ(buttons[k]->Height(), -50.0F);
        EXPECT_EQ(buttons[k]->size(), QSize(0, 0));
        EXPECT_EQ(frames[k]->size(), QSize(13, 10));
    }
}

} // namespace
} // namespace halvenrow
