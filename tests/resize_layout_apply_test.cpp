#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "resize/resize_layout_apply.h"
#include "window/units.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace halvenrow {
namespace {

std::string describe(const QString& name, const QRect& r)
{
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(name)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

std::string describe(const QString& name, const char* change)
{
    return (name + QLatin1Char(' ') + QString::fromLatin1(change)).toStdString();
}

// Writes down, in the order they happen, every new geometry (in pixels) of the controls it
// watches and every time one is shown or hidden. Qt may report a move with a resize, so only
// geometries that differ from the last one written count.
class GeometryRecorder : public QObject {
public:
    // The present geometry is the baseline, so a control must have its starting place and
    // visibility before it is watched.
    void watch(QWidget* control)
    {
        m_last[control] = control->geometry();
        control->installEventFilter(this);
    }
    const std::vector<std::string>& entries() const { return m_entries; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because watch() installs the filter on widgets only.
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (control->geometry() != m_last[control]) {
                m_last[control] = control->geometry();
                m_entries.push_back(describe(control->objectName(), control->geometry()));
            }
            break;
        case QEvent::Show:
            m_entries.push_back(describe(control->objectName(), "show"));
            break;
        case QEvent::Hide:
            m_entries.push_back(describe(control->objectName(), "hide"));
            break;
        default:
            break;
        }
        // False lets the event go on to the control, which still has to handle it.
        return false;
    }

private:
    std::map<QWidget*, QRect> m_last;
    std::vector<std::string> m_entries;
};

class ResizeLayoutApplyTest : public ::testing::Test {
protected:
    ResizeLayoutApplyTest()
    {
        // Frames first, so every button is in front of every frame.
        for (std::size_t k = 0; k < controls.frames.size(); ++k) {
            controls.frames[k] = named(new FrameControl(&window), "Frame", k + 1);
        }
        controls.frmNext = named(new FrameControl(&window), "frmNext");
        for (std::size_t k = 0; k < controls.buttons.size(); ++k) {
            controls.buttons[k] = named(new itButton(&window), "itButton", k + 1);
        }
        controls.cmdNext = named(new itButton(&window), "cmdNext");
    }

    // Zero means a name without a number; the others count from one, so frames[9] is "Frame10".
    template <class Control>
    static Control* named(Control* control, const char* name, std::size_t number = 0)
    {
        const QString text = QString::fromLatin1(name);
        control->setObjectName(number == 0 ? text : text + QString::number(number));
        return control;
    }

    // Reads the twips the control keeps, not its pixels, so that fractions and negative sizes can
    // be checked.
    template <class Control> static TwipRect rectOf(const Control& c)
    {
        return {c.Left(), c.Top(), c.Width(), c.Height()};
    }

    template <class Control> static void place(Control& c, const TwipRect& r)
    {
        c.setLeft(r.left);
        c.setTop(r.top);
        c.setWidth(r.width);
        c.setHeight(r.height);
    }

    // Parent of the controls, which Qt deletes along with it; the raw pointers below own nothing.
    QWidget window;
    ResizeBarControls controls{};
};

TEST_F(ResizeLayoutApplyTest, modeOneShowsAndPlacesTheNextButton)
{
    // Hidden beforehand, so that a layout which merely leaves the visibility alone fails.
    controls.frmNext->hide();
    controls.cmdNext->hide();
    // Modes 0 and 1 yield a geometry, so the optional may be dereferenced. Frames are 11000 / 11 -
    // 20 = 980 high: Frame10 starts at 100 + 9 * 980 = 8920 and frmNext at 9900.
    applyResizeBarGeometry(*ArrangeResizeBar(Orientation::Vertical, 2000, 11000, 1), controls);

    // The window is not shown here, so isVisible() would be false for its children; isVisibleTo()
    // tells whether they would appear along with it.
    EXPECT_TRUE(controls.frmNext->isVisibleTo(&window));
    EXPECT_TRUE(controls.cmdNext->isVisibleTo(&window));
    EXPECT_EQ(rectOf(*controls.frames[0]), (TwipRect{100, 100, 1800, 980}));
    EXPECT_EQ(rectOf(*controls.frames[9]), (TwipRect{100, 8920, 1800, 980}));
    EXPECT_EQ(rectOf(*controls.frmNext), (TwipRect{100, 9900, 1800, 980}));
    EXPECT_EQ(rectOf(*controls.buttons[0]), (TwipRect{200, 200, 1600, 780}));
    EXPECT_EQ(rectOf(*controls.buttons[9]), (TwipRect{200, 9020, 1600, 780}));
    EXPECT_EQ(rectOf(*controls.cmdNext), (TwipRect{200, 10000, 1600, 780}));
}

TEST_F(ResizeLayoutApplyTest, modeZeroHidesTheNextButtonWhereItWas)
{
    // In mode 0 the geometry holds empty rectangles for the next pair. Starting from real places
    // shows that those are not copied onto the hidden controls.
    const TwipRect frmNextPlace{9900, 100, 970, 1500};
    const TwipRect cmdNextPlace{10000, 200, 770, 1300};
    place(*controls.frmNext, frmNextPlace);
    place(*controls.cmdNext, cmdNextPlace);
    applyResizeBarGeometry(*ArrangeResizeBar(Orientation::Horizontal, 12000, 2000, 0), controls);

    EXPECT_FALSE(controls.frmNext->isVisibleTo(&window));
    EXPECT_FALSE(controls.cmdNext->isVisibleTo(&window));
    EXPECT_EQ(rectOf(*controls.frmNext), frmNextPlace);
    EXPECT_EQ(rectOf(*controls.cmdNext), cmdNextPlace);
    EXPECT_TRUE(controls.frames[9]->isVisibleTo(&window));
    EXPECT_EQ(rectOf(*controls.frames[9]), (TwipRect{10630, 100, 1170, 1500}));
    EXPECT_EQ(rectOf(*controls.buttons[9]), (TwipRect{10730, 200, 970, 1300}));
}

TEST_F(ResizeLayoutApplyTest, negativeSizesReachTheWidgetsAsEmpty)
{
    applyResizeBarGeometry(*ArrangeResizeBar(Orientation::Vertical, 400, 2000, 0), controls);

    // The frame is 400 - 300 = 100 by 2000 / 10 - 50 = 150, and the button takes 200 off both. The
    // control keeps the negative twips while its widget gets size zero.
    EXPECT_EQ(rectOf(*controls.buttons[0]), (TwipRect{200, 200, -100, -50}));
    EXPECT_EQ(controls.buttons[0]->size(), QSize(0, 0));
    // At 15 twips to the pixel the edges round to 7 and 13, hence 6; rounding the width of 6.67 by
    // itself would give 7.
    EXPECT_EQ(controls.frames[0]->width(), 6)
        << "100 twips from 100: edges at 6.67 and 13.33 pixels";
}

struct OrderCase {
    const char* name;
    Orientation orientation;
    float width;
    float height;
    int16_t mode;
    // The frames' properties in the order of their passes.
    std::vector<RectField> frameOrder;
};

// Only the horizontal layout with the next button sets Width before Height. Both horizontal ones
// set Top before Left, the vertical ones the reverse.
const OrderCase kOrderCases[] = {
    {"horizontalWithoutNext",
     Orientation::Horizontal,
     12000,
     2000,
     0,
     {RectField::Height, RectField::Width, RectField::Top, RectField::Left}},
    {"horizontalWithNext",
     Orientation::Horizontal,
     12000,
     2000,
     1,
     {RectField::Width, RectField::Height, RectField::Top, RectField::Left}},
    {"verticalWithoutNext",
     Orientation::Vertical,
     2000,
     12000,
     0,
     {RectField::Height, RectField::Width, RectField::Left, RectField::Top}},
    {"verticalWithNext",
     Orientation::Vertical,
     2000,
     11000,
     1,
     {RectField::Height, RectField::Width, RectField::Left, RectField::Top}},
};

class ResizeLayoutApplyOrder : public ResizeLayoutApplyTest,
                               public ::testing::WithParamInterface<OrderCase> {};

// A control as the replay follows it: its twips, and the pixels they were placed at.
struct Replayed {
    QString name;
    // Takes on the target one field at a time, so between passes it mixes old and new values.
    TwipRect twips;
    QRect pixels;
};

// Replays one pass, one control at a time, and writes down each new geometry in pixels.
void replay(std::vector<std::string>& log, std::vector<Replayed>& controls,
            const std::vector<TwipRect>& targets, RectField field)
{
    // Every control gets this field before the caller moves on to the next one. The targets must
    // stand in the same order as the controls.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        TwipRect& twips = controls[i].twips;
        const TwipRect& t = targets[i];
        switch (field) {
        case RectField::Left:
            twips.left = t.left;
            break;
        case RectField::Top:
            twips.top = t.top;
            break;
        case RectField::Width:
            twips.width = t.width;
            break;
        case RectField::Height:
            twips.height = t.height;
            break;
        }
        // Edges are rounded, so a move alone can change the pixel width: 770 twips cover 52 pixels
        // from 200 (13 to 65) but 51 from 1170 (78 to 129). The whole rectangle is therefore
        // placed anew.
        const QRect placed = pixelRect(twips);
        if (placed != controls[i].pixels) {
            controls[i].pixels = placed;
            log.push_back(describe(controls[i].name, placed));
        }
    }
}

TEST_P(ResizeLayoutApplyOrder, propertiesAreAssignedPassByPass)
{
    const OrderCase& c = GetParam();
    const bool withNext = c.mode == 1;
    window.resize(1000, 1000);
    // Qt holds back the move and resize events of hidden widgets, so the window has to be on the
    // screen before anything is recorded.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The next button starts in the other state, so that the layout has to change it.
    controls.frmNext->setVisible(!withNext);
    controls.cmdNext->setVisible(!withNext);

    const ResizeBarGeometry g = *ArrangeResizeBar(c.orientation, c.width, c.height, c.mode);
    std::vector<Replayed> frames;
    std::vector<Replayed> buttons;
    std::vector<TwipRect> frameTargets(g.frames.begin(), g.frames.end());
    std::vector<TwipRect> buttonTargets(g.buttons.begin(), g.buttons.end());
    GeometryRecorder recorder;
    // Copies the starting state, which must be read before the layout is applied because the
    // replay begins from it.
    const auto replayed = [](const auto* control) {
        return Replayed{control->objectName(), rectOf(*control), control->geometry()};
    };
    for (std::size_t k = 0; k < 10; ++k) {
        frames.push_back(replayed(controls.frames[k]));
        buttons.push_back(replayed(controls.buttons[k]));
        recorder.watch(controls.frames[k]);
        recorder.watch(controls.buttons[k]);
    }
    // The next pair comes last in each pass. In mode 0 it is left out of the replay, since it is
    // only hidden.
    if (withNext) {
        frames.push_back(replayed(controls.frmNext));
        buttons.push_back(replayed(controls.cmdNext));
        frameTargets.push_back(g.frmNext);
        buttonTargets.push_back(g.cmdNext);
    }
    recorder.watch(controls.frmNext);
    recorder.watch(controls.cmdNext);

    const char* visibility = withNext ? "show" : "hide";
    // Visibility changes before any geometry, cmdNext ahead of frmNext. A pair being shown is thus
    // already visible when it is placed, and its moves are reported step by step.
    std::vector<std::string> expected{describe(QStringLiteral("cmdNext"), visibility),
                                      describe(QStringLiteral("frmNext"), visibility)};
    for (const RectField field : c.frameOrder) {
        replay(expected, frames, frameTargets, field);
    }
    // The buttons start after the last frame pass and keep one order for both orientations and
    // modes.
    for (const RectField field :
         {RectField::Height, RectField::Width, RectField::Left, RectField::Top}) {
        replay(expected, buttons, buttonTargets, field);
    }

    applyResizeBarGeometry(g, controls);
    EXPECT_EQ(recorder.entries(), expected);
}

// GoogleTest makes these names part of the test names, so they must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ResizeLayoutApply, ResizeLayoutApplyOrder,
                         ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace halvenrow
