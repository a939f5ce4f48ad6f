/*
 * Tests that controls placed in twips get the right pixels and keep their twips. A recording
 * subclass writes an entry to the test's log at each placed() call, so order and timing are
 * checked as well as the end state. One test sets the four fields singly for each table row; the
 * other places two controls that share a log.
 */
#include "controls/twip_control.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include <vector>

namespace halvenrow {
namespace {

// Records, each time it is placed, its twips and the pixels it had by then.
class RecordingControl : public TwipControl {
public:
    struct Placed {
        TwipRect twips;
        QRect pixels;
        friend bool operator==(const Placed&, const Placed&) = default;
    };

    RecordingControl(QWidget* parent, std::vector<Placed>& log)
        : TwipControl(parent)
        , m_log(log)
    {
    }

protected:
    // The geometry is read inside the call, so an entry shows whether the pixels were already set
    // when the control was told.
    void placed() override { m_log.push_back({{Left(), Top(), Width(), Height()}, geometry()}); }

private:
    std::vector<Placed>& m_log;
};

struct GeometryCase {
    const char* name;
    TwipRect twips;
    QRect pixels;
};

// At 96 DPI a pixel is 15 twips; edges round to the nearest pixel, negative sizes become 0.
const GeometryCase kCases[] = {
    {"wholePixels", {150, 300, 1500, 750}, QRect(10, 20, 100, 50)},
    {"fractionsRound", {100, 1008, 808, 1615}, QRect(7, 67, 54, 108)},
    // Edges at 6.67 and 73.33: the size comes from them, not from 1000 twips on its own.
    {"sizeFromTheEdges", {100, 100, 1000, 1000}, QRect(7, 7, 66, 66)},
    {"negativePositionStays", {-150, -30, 30, 30}, QRect(-10, -2, 2, 2)},
    {"negativeSizeIsZero", {15, 15, -10, -50}, QRect(1, 1, 0, 0)},
};

class TwipControlCases : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(TwipControlCases, appliesTwipsAsPixelsAndKeepsTheTwips)
{
    // The table's pixels hold only at this scale, so another resolution stops the test here.
    ASSERT_FLOAT_EQ(twipsPerPixelX(), 15.0F);
    ASSERT_FLOAT_EQ(twipsPerPixelY(), 15.0F);
    const GeometryCase& c = GetParam();
    QWidget parent;
    std::vector<RecordingControl::Placed> log;
    RecordingControl control(&parent, log);
    EXPECT_EQ(control.geometry(), QRect(0, 0, 0, 0)) << "covers nothing before it is placed";
    control.setLeft(c.twips.left);
    control.setTop(c.twips.top);
    control.setWidth(c.twips.width);
    control.setHeight(c.twips.height);
    // In fractionsRound the left edge is 100 / 15 = 6.67, so 7, and the right edge 908 / 15 =
    // 60.53, so 61; the width is 54.
    EXPECT_EQ(control.geometry(), c.pixels);
    EXPECT_EQ(control.Left(), c.twips.left);
    EXPECT_EQ(control.Top(), c.twips.top);
    EXPECT_EQ(control.Width(), c.twips.width);
    EXPECT_EQ(control.Height(), c.twips.height);
    // One entry per setter, even in negativeSizeIsZero, where setting width and height leaves the
    // pixels as they were.
    ASSERT_EQ(log.size(), 4U) << "told of every change";
    EXPECT_EQ(log.back(), (RecordingControl::Placed{c.twips, c.pixels})) << "after it moved";
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(TwipControl, TwipControlCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwipControl, placesEveryControlInOnePassBeforeTheNext)
{
    QWidget parent;
    std::vector<RecordingControl::Placed> log;
    RecordingControl first(&parent, log);
    RecordingControl second(&parent, log);
    // Top and Height are left out, so the values given for them below must not appear in the log.
    const RectField order[] = {RectField::Width, RectField::Left};
    placeInPasses(
        std::vector<TwipPlacement>{{&first, {150, 15, 300, 45}}, {&second, {450, 30, 600, 60}}},
        order);
    // Both widths come first, 300 / 15 = 20 and 600 / 15 = 40 pixels, still at left 0; then both
    // lefts, 10 and 30. Placing each control completely in turn would swap the two middle entries.
    EXPECT_EQ(log, (std::vector<RecordingControl::Placed>{
                       {{0, 0, 300, 0}, QRect(0, 0, 20, 0)},
                       {{0, 0, 600, 0}, QRect(0, 0, 40, 0)},
                       {{150, 0, 300, 0}, QRect(10, 0, 20, 0)},
                       {{450, 0, 600, 0}, QRect(30, 0, 40, 0)},
                   }));
}

} // namespace
} // namespace halvenrow
