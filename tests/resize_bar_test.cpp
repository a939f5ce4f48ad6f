/*
 * Drives the two resize windows, one for the horizontal and one for the vertical bar, through
 * opening, dragging, closing and reopening. Settings files are written first, because a window
 * takes its stored rectangle and scanning mode from them when it opens; the window is then resized
 * through the window system, and its controls are compared with what ArrangeResizeBar gives for
 * its outer size. Closing stores the outer rectangle and opens the bar that the host settings ask
 * for. Sizes are in twips, 15 to a pixel, and tests that compare sizes after a drag use whole
 * pixels. The same window object is used again after a close, so its mode carries over to the next
 * opening.
 */
#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "ini_component/ini_editor.h"
#include "resize/resize_bar.h"
#include "resize/resize_layout.h"
#include "settings/settings.h"
#include "support/resize_fixture.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/units.h"
#include "window/window.h"

#include <halvenrow/host.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;
using testing::HostLog;
using testing::ScanningCase;
using testing::StoredRect;

// The component's INI component, writing down every save in the host log before it is made.
class RecordingIni : public IniEditorComponent {
public:
    // The log is kept by reference and has to outlive the component; the fixture passes its own.
    explicit RecordingIni(HostLog& log)
        : m_log(log)
    {
    }
    // Hands the save on after noting it, so a test can check both the order of the calls and what
    // ends up in the file.
    void ProfileSaveItem(const QString& section, const QString& key, const QString& value) override
    {
        m_log.record(QStringLiteral("ProfileSaveItem"), {section, key, value});
        IniEditorComponent::ProfileSaveItem(section, key, value);
    }

private:
    HostLog& m_log;
};

// What the two resize windows and the bars around them differ in.
struct ResizeCase {
    // The name under which the window is opened and listed, and also the name of the test
    // instance.
    QString window;
    QString caption;
    // Section of the settings file that holds the rectangle. The resize window stores it there,
    // and the bar opened after it takes the same place.
    QString section;
    Orientation orientation;
    // Size in twips without the window's frame. Width() and Height() give the outer size, so tests
    // add the frame margins before they compare.
    float designInnerWidth;
    float designInnerHeight;
    // The bar that closing opens when SupportsScanning is 0. The two sizes after it are what that
    // bar shows when no rectangle is stored.
    QString useModeBar;
    float useModeWidth;
    float useModeHeight;
    // Another file's object, which may not be constructed yet when this table is.
    const ScanningCase* scanning;
    // A rectangle other than the design one, in whole pixels.
    StoredRect stored;
};

// GoogleTest finds this by the argument's type and prints the window's name in place of the raw
// bytes of the struct.
void PrintTo(const ResizeCase& c, std::ostream* out)
{
    *out << c.window.toStdString();
}

// The stored rectangle is in the order height, left, top, width. Here that is 137, 100, 80 and 683
// pixels, so 2055 is the height and 10245 the width.
const ResizeCase kHorizontal{
    QStringLiteral("DialogHorR"),
    QStringLiteral("Korvane: Πίνακας Επίγουσας Ανάγκης"),
    QStringLiteral("DialogHorSize"),
    Orientation::Horizontal,
    9585,
    3195,
    QStringLiteral("DialogHorA"),
    9180,
    1815,
    &testing::kHorizontalScanning,
    {QStringLiteral("2055"), QStringLiteral("1500"), QStringLiteral("1200"),
     QStringLiteral("10245")},
};

// The stored rectangle is again height, left, top, width: 600, 40, 30 and 160 pixels.
const ResizeCase kVertical{
    QStringLiteral("DialogVerR"),
    QStringLiteral("Korvane: Πίνακας Διαλόγου"),
    QStringLiteral("DialogVerSize"),
    Orientation::Vertical,
    2190,
    9315,
    QStringLiteral("DialogVerA"),
    1965,
    8865,
    &testing::kVerticalScanning,
    {QStringLiteral("9000"), QStringLiteral("600"), QStringLiteral("450"), QStringLiteral("2400")},
};

const ResizeCase& caseOf(Orientation o)
{
    return o == Orientation::Horizontal ? kHorizontal : kVertical;
}

// Puts the control's name and its numbers into one text, such as "Frame1 100,100 1170x1495", so a
// failed comparison shows which control is off and by how much.
std::string describe(const QString& control, const TwipRect& r)
{
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(control)
        .arg(r.left)
        .arg(r.top)
        .arg(r.width)
        .arg(r.height)
        .toStdString();
}

// Reads the control's own twip properties and not the widget's geometry, which holds whole pixels
// and would lose the fractions.
template <class Control> TwipRect twipsOf(const Control& control)
{
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// Lets the tests name a window by its ResizeCase. The using-declarations are needed because an
// overload declared here hides the base functions of the same name, and the calls below that pass
// a name or section would no longer compile.
class ResizeBarTest : public testing::ResizeTest {
protected:
    using ResizeTest::close;
    using ResizeTest::open;
    using ResizeTest::resizeBar;
    using ResizeTest::storedRect;
    using ResizeTest::writeStoredRect;

    ResizeBar* resizeBar(const ResizeCase& c) { return resizeBar(c.window); }
    ResizeBar& open(const ResizeCase& c) { return open(c.window); }
    void close(const ResizeCase& c) { close(c.window); }
    void writeStoredRect(const ResizeCase& c, const StoredRect& r) const
    {
        writeStoredRect(c.section, r);
    }
    StoredRect storedRect(const ResizeCase& c) const { return storedRect(c.section); }

    // The factory runs later, when a component is asked for, so this has to be called before the
    // window that will save is opened. The components it makes write into the fixture's log.
    void recordSaves()
    {
        module().hostComponents().registerFactory(
            kIniComponent, [this] { return std::make_unique<RecordingIni>(log); });
    }
    Calls saves() const { return log.callsOf(QStringLiteral("ProfileSaveItem")); }

    // Resizes the window as a drag of its edge would: the window system gets a new client size
    // and the window hears of it by its resize events. The outer size must be whole pixels.
    static void resizeOuter(Window& window, float outerWidth, float outerHeight)
    {
        QWidget* widget = window.widget();
        const QMargins margins = widget->windowHandle()->frameMargins();
        // The widget is resized by its client area, so the frame is taken off first: an outer
        // width of 7500 twips is 500 pixels, less the left and right margins.
        const QSize client(twipSizeToPixelsX(outerWidth) - margins.left() - margins.right(),
                           twipSizeToPixelsY(outerHeight) - margins.top() - margins.bottom());
        widget->resize(client);
        // A window system may apply a new size late, so this waits up to a second for it. The
        // events still pending are handled after that, so that the layout has run before a test
        // looks at the controls.
        EXPECT_TRUE(QTest::qWaitFor([&] { return widget->size() == client; }, 1000));
        QCoreApplication::processEvents();
    }

    // Needs a window that has been shown: before that a widget may have no window handle, and its
    // frame is not known.
    static QMargins marginsOf(Window& window)
    {
        return window.widget()->windowHandle()->frameMargins();
    }

    // A missing control is reported by name here, which a bare null pointer would not tell.
    static FrameControl* frame(Window& window, const QString& name)
    {
        auto* found = window.control<FrameControl>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static itButton* button(Window& window, const QString& name)
    {
        auto* found = window.control<itButton>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Slots count from 0 and control names from 1: slot 0 is Frame1 and slot 9 is Frame10.
    static QString frameName(std::size_t slot) { return QStringLiteral("Frame%1").arg(slot + 1); }
    static QString buttonName(std::size_t slot)
    {
        return QStringLiteral("itButton%1").arg(slot + 1);
    }

    // isVisibleTo asks whether the control would show if the window did, so the answer does not
    // depend on the window being on the screen.
    static bool nextShown(Window& window)
    {
        return button(window, QStringLiteral("cmdNext"))->isVisibleTo(window.widget()) &&
               frame(window, QStringLiteral("frmNext"))->isVisibleTo(window.widget());
    }
    // Not the opposite of nextShown: if only one of the two controls is visible, both functions
    // give false, and a test that expects either state fails.
    static bool nextHidden(Window& window)
    {
        return !button(window, QStringLiteral("cmdNext"))->isVisibleTo(window.widget()) &&
               !frame(window, QStringLiteral("frmNext"))->isVisibleTo(window.widget());
    }

    // Every control placed by the layout stands where the layout put it; in mode 0 the next
    // button and its frame are hidden, wherever they are.
    static void expectPlacedAs(Window& window, const ResizeBarGeometry& g)
    {
        // Frames and buttons share the index: button k belongs to frame k.
        for (std::size_t k = 0; k < g.frames.size(); ++k) {
            EXPECT_EQ(describe(frameName(k), twipsOf(*frame(window, frameName(k)))),
                      describe(frameName(k), g.frames[k]));
            EXPECT_EQ(describe(buttonName(k), twipsOf(*button(window, buttonName(k)))),
                      describe(buttonName(k), g.buttons[k]));
        }
        if (g.nextVisible) {
            EXPECT_TRUE(nextShown(window));
            EXPECT_EQ(describe("frmNext", twipsOf(*frame(window, QStringLiteral("frmNext")))),
                      describe("frmNext", g.frmNext));
            EXPECT_EQ(describe("cmdNext", twipsOf(*button(window, QStringLiteral("cmdNext")))),
                      describe("cmdNext", g.cmdNext));
        } else {
            EXPECT_TRUE(nextHidden(window));
        }
    }

    // Asks the same function that defines the layout, with the size the window has now. This shows
    // that the window applies the layout for its outer size; whether the numbers themselves are
    // right is checked by the layout cases, which spell them out.
    static void expectLaidOutForItsSize(ResizeBar& window, const ResizeCase& c, int16_t mode)
    {
        const std::optional<ResizeBarGeometry> g =
            ArrangeResizeBar(c.orientation, window.Width(), window.Height(), mode);
        ASSERT_TRUE(g.has_value());
        expectPlacedAs(window, *g);
    }

    // Where the controls stand when no layout runs: the plain bar in the design inner area.
    static ResizeBarGeometry designPlaces(const ResizeCase& c)
    {
        // Takes the inner size where the running layout takes the outer one, and mode 0, so a
        // comparison with the result also expects the next button and its frame to be hidden.
        return *ArrangeResizeBar(c.orientation, c.designInnerWidth, c.designInnerHeight, 0);
    }
};

// --- Opening -------------------------------------------------------------------------------

enum class Entry { UseModeKey, ActivateCommand, ScanningKey, ScannableCommand };

// One way to reach a resize window: a key on a bar or a command from the host, each from a
// use-mode bar and from a scanning bar.
struct EntryCase {
    const char* name;
    Entry entry;
    Orientation orientation;
};

void PrintTo(const EntryCase& c, std::ostream* out)
{
    *out << c.name;
}

const EntryCase kEntries[] = {
    {"CtrlShiftROnDialogHorA", Entry::UseModeKey, Orientation::Horizontal},
    {"CtrlShiftROnDialogVerA", Entry::UseModeKey, Orientation::Vertical},
    {"ResizeToActivateWithDialogHorA", Entry::ActivateCommand, Orientation::Horizontal},
    {"ResizeToActivateWithDialogVerA", Entry::ActivateCommand, Orientation::Vertical},
    {"CtrlShiftROnDialogHorS", Entry::ScanningKey, Orientation::Horizontal},
    {"CtrlShiftROnDialogVerS", Entry::ScanningKey, Orientation::Vertical},
    {"ResizeToScannableHor", Entry::ScannableCommand, Orientation::Horizontal},
    {"ResizeToScannableVer", Entry::ScannableCommand, Orientation::Vertical},
};

// The fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ResizeBarEntry : public ResizeBarTest, public ::testing::WithParamInterface<EntryCase> {};

INSTANTIATE_TEST_SUITE_P(ResizeBar, ResizeBarEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResizeBarEntry, opensTheResizeWindowOfTheOrientationInsteadOfTheBar)
{
    const ResizeCase& c = caseOf(GetParam().orientation);
    writeLabels(testing::numberedTexts(QStringLiteral("Ανάγκη")));
    QString bar;
    // The first switch opens the starting bar and groups the entries by the kind of bar. The
    // second one groups them by what triggers the change, a key or a command.
    switch (GetParam().entry) {
    case Entry::UseModeKey:
    case Entry::ActivateCommand:
        bar = c.useModeBar;
        writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=") + bar});
        createActivate();
        break;
    case Entry::ScanningKey:
    case Entry::ScannableCommand:
        bar = c.scanning->bar;
        writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        createScannable(*c.scanning);
        break;
    }
    // The starting bar has to be the only window, or the check after the trigger would not show
    // that it was replaced.
    ASSERT_EQ(visibleWindows(), QStringList{bar});
    switch (GetParam().entry) {
    case Entry::UseModeKey:
    case Entry::ScanningKey:
        pressKey(bar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case Entry::ActivateCommand:
        configure(QStringLiteral("Resize"));
        break;
    case Entry::ScannableCommand:
        sendCommand(QStringLiteral("Resize"));
        break;
    }
    settle();

    EXPECT_EQ(visibleWindows(), QStringList{c.window});
    // The bar is unloaded and not merely hidden behind the resize window.
    EXPECT_FALSE(isLoaded(bar));
    ResizeBar* window = resizeBar(c);
    QWidget* widget = window->widget();
    EXPECT_EQ(widget->windowTitle(), c.caption);
    // A widget's size leaves out the frame, so it equals the design size directly: 9585 x 3195
    // twips are 639 x 213 pixels.
    EXPECT_EQ(widget->size(),
              QSize(twipSizeToPixelsX(c.designInnerWidth), twipSizeToPixelsY(c.designInnerHeight)))
        << "the design size is the inner area";
    // The layout depends on the outer size, so it is checked only when the window is on the screen
    // with its frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    expectLaidOutForItsSize(*window, c, 0);
}

class EachResizeBar : public ResizeBarTest, public ::testing::WithParamInterface<ResizeCase> {};

INSTANTIATE_TEST_SUITE_P(ResizeBar, EachResizeBar, ::testing::Values(kHorizontal, kVertical),
                         [](const auto& info) { return info.param.window.toStdString(); });

TEST_P(EachResizeBar, opensAsASizableToolWindowWithTheEmptyBarLaidOutForItsOuterSize)
{
    const ResizeCase& c = GetParam();
    ResizeBar& window = open(c);
    QWidget* widget = window.widget();
    const Qt::WindowFlags flags = widget->windowFlags();
    // The window type is a value spread over several bits shared with other types, so it is masked
    // out and compared whole; testing for single bits could match another type.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(widget->windowTitle(), c.caption);

    const QMargins margins = marginsOf(window);
    // Without a frame the outer and inner sizes would be equal, and the two checks that follow
    // could not tell them apart.
    ASSERT_FALSE(margins.isNull()) << "the offscreen platform frames a tool window";
    EXPECT_EQ(window.Width(), c.designInnerWidth + pixelsToTwipsX(margins.left() + margins.right()))
        << "Width is the outer size";
    EXPECT_EQ(window.Height(),
              c.designInnerHeight + pixelsToTwipsY(margins.top() + margins.bottom()));
    EXPECT_EQ(window.DirectedScanning, 0) << "no host settings: the first opening's mode";
    expectLaidOutForItsSize(window, c, 0);

    // The controls in their design state, every button in front of every frame.
    QStringList stackingOrder;
    // Qt keeps child widgets in stacking order, the rearmost first, so a position in this list
    // tells what lies in front.
    for (const QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            stackingOrder << child->objectName();
        }
    }
    // Ten frames, ten buttons, frmNext and cmdNext.
    EXPECT_EQ(stackingOrder.size(), 22);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(frame(window, frameName(k))->BackColor(), rgbValue(255, 192, 192));
        // A lower index lies further back: frmNext is behind each numbered button, and each
        // numbered frame is behind cmdNext.
        EXPECT_LT(stackingOrder.indexOf(QStringLiteral("frmNext")),
                  stackingOrder.indexOf(buttonName(k)));
        EXPECT_LT(stackingOrder.indexOf(frameName(k)), stackingOrder.indexOf("cmdNext"));
        const itButton* each = button(window, buttonName(k));
        EXPECT_TRUE(each->Text().isEmpty());
        EXPECT_TRUE(each->picturePath().isEmpty());
    }
    EXPECT_EQ(frame(window, QStringLiteral("frmNext"))->BackColor(), rgbValue(255, 192, 192));
}

TEST_P(EachResizeBar, clicksAndKeysDoNothing)
{
    const ResizeCase& c = GetParam();
    // The first value is SupportsScanning, which decides what closing opens; the second is the
    // scanning mode. Mode 1 shows cmdNext, so there is a button to click.
    writeHostSettings(QStringLiteral("0"), QStringLiteral("1"));
    ResizeBar& window = open(c);
    // A QPointer turns null when its widget is destroyed, so the later comparison also fails if
    // the window was closed and built anew.
    const QPointer<QWidget> widget = window.widget();
    activate(window.widget());
    QTest::mouseClick(button(window, QStringLiteral("itButton3")), Qt::LeftButton);
    QTest::mouseClick(button(window, QStringLiteral("cmdNext")), Qt::LeftButton);
    // Ctrl+Shift+R is the key that leads from a bar to this window, and here it must have no
    // effect. The modifiers are written as Qt::KeyboardModifiers where needed, because the pairs
    // in the list must all have one type.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
          std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F1, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_C, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        pressKey(c.window, key, modifiers);
    }
    settle();
    EXPECT_EQ(window.widget(), widget.data());
    EXPECT_EQ(visibleWindows(), QStringList{c.window});
    // Neither the clicks nor the keys may reach the host.
    EXPECT_EQ(log.calls, Calls{});
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

// --- Layout at real changes of size ----------------------------------------------------------

struct LayoutCase {
    const char* name;
    Orientation orientation;
    // 0 lays out the ten buttons alone, 1 adds the next button and its frame.
    int16_t mode;
    // Outer size in whole pixels (15 twips a pixel).
    float width;
    float height;
    // Starts 100 twips from the left and the top. In the plain horizontal case its width is a
    // tenth of the outer width less 300: (12000 - 300) / 10 = 1170.
    TwipRect frame1;
    // Lies nine steps after the first frame: 100 + 9 x 1170 = 10630. With the first and last
    // frames given as numbers, a wrong step adds up and shows.
    TwipRect frame10;
    // Starts 100 twips inside its frame and is 200 smaller each way: a 1170 x 1495 frame holds a
    // 970 x 1295 button.
    TwipRect button1;
    // In the low case the frame is 50 high, and the button's height is the absolute value of 50 -
    // 200, which is 150.
    TwipRect button10;
    // Mode 1 only.
    TwipRect frmNext;
    // Set into frmNext as the other buttons are into their frames. In the horizontal case Frame10
    // ends at 8830 + 970 = 9800 and frmNext starts at 9900; in the vertical one it starts at 9950,
    // exactly where Frame10 ends.
    TwipRect cmdNext;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

// The worked examples, with a height (or width) that is whole pixels where theirs is not.
const LayoutCase kLayouts[] = {
    {"HorizontalPlain12000x1995",
     Orientation::Horizontal,
     0,
     12000,
     1995,
     {100, 100, 1170, 1495},
     {10630, 100, 1170, 1495},
     {200, 200, 970, 1295},
     {10730, 200, 970, 1295},
     {},
     {}},
    {"HorizontalWithNext12000x1995",
     Orientation::Horizontal,
     1,
     12000,
     1995,
     {100, 100, 970, 1495},
     {8830, 100, 970, 1495},
     {200, 200, 770, 1295},
     {8930, 200, 770, 1295},
     {9900, 100, 970, 1495},
     {10000, 200, 770, 1295}},
    {"VerticalPlain1995x12000",
     Orientation::Vertical,
     0,
     1995,
     12000,
     {100, 100, 1695, 1150},
     {100, 10450, 1695, 1150},
     {200, 200, 1495, 950},
     {200, 10550, 1495, 950},
     {},
     {}},
    {"VerticalWithNext1995x11055",
     Orientation::Vertical,
     1,
     1995,
     11055,
     {100, 100, 1795, 985},
     {100, 8965, 1795, 985},
     {200, 200, 1595, 785},
     {200, 9065, 1595, 785},
     {100, 9950, 1795, 985},
     {200, 10050, 1595, 785}},
    // Narrow: the button width is |171 - 200|.
    {"HorizontalNarrow2010x1995",
     Orientation::Horizontal,
     0,
     2010,
     1995,
     {100, 100, 171, 1495},
     {1639, 100, 171, 1495},
     {200, 200, 29, 1295},
     {1739, 200, 29, 1295},
     {},
     {}},
    // Lower than 500 twips: the frame height is 500 - H.
    {"HorizontalLow12000x450",
     Orientation::Horizontal,
     0,
     12000,
     450,
     {100, 100, 1170, 50},
     {10630, 100, 1170, 50},
     {200, 200, 970, 150},
     {10730, 200, 970, 150},
     {},
     {}},
};

class ResizeBarLayout : public ResizeBarTest, public ::testing::WithParamInterface<LayoutCase> {};

INSTANTIATE_TEST_SUITE_P(ResizeBar, ResizeBarLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResizeBarLayout, aDragLaysTheBarOutAgainForTheNewOuterSize)
{
    const LayoutCase& l = GetParam();
    const ResizeCase& c = caseOf(l.orientation);
    // The window takes its mode when it opens, so the host settings have to be written before
    // that.
    writeHostSettings(QStringLiteral("0"), QString::number(l.mode));
    ResizeBar& window = open(c);
    ASSERT_EQ(window.DirectedScanning, l.mode);

    resizeOuter(window, l.width, l.height);
    // Exact comparison of floats works here because the sizes are whole pixels, which convert to
    // twips and back without loss.
    ASSERT_EQ(window.Width(), l.width) << "the window takes its outer size from the system";
    ASSERT_EQ(window.Height(), l.height);
    EXPECT_EQ(describe("Frame1", twipsOf(*frame(window, "Frame1"))), describe("Frame1", l.frame1));
    EXPECT_EQ(describe("Frame10", twipsOf(*frame(window, "Frame10"))),
              describe("Frame10", l.frame10));
    EXPECT_EQ(describe("itButton1", twipsOf(*button(window, "itButton1"))),
              describe("itButton1", l.button1));
    EXPECT_EQ(describe("itButton10", twipsOf(*button(window, "itButton10"))),
              describe("itButton10", l.button10));
    if (l.mode == 1) {
        EXPECT_TRUE(nextShown(window));
        EXPECT_EQ(describe("frmNext", twipsOf(*frame(window, "frmNext"))),
                  describe("frmNext", l.frmNext));
        EXPECT_EQ(describe("cmdNext", twipsOf(*button(window, "cmdNext"))),
                  describe("cmdNext", l.cmdNext));
    } else {
        EXPECT_TRUE(nextHidden(window));
    }
    // The numbers above cover the first and last controls; this checks those in between as well.
    expectLaidOutForItsSize(window, c, l.mode);

    // Back to the size it opened at: nothing of the other size is left.
    const float openedWidth =
        c.designInnerWidth + pixelsToTwipsX(marginsOf(window).left() + marginsOf(window).right());
    // resizeOuter expects the outer size, so the frame is added to the design size again.
    const float openedHeight =
        c.designInnerHeight + pixelsToTwipsY(marginsOf(window).top() + marginsOf(window).bottom());
    resizeOuter(window, openedWidth, openedHeight);
    EXPECT_EQ(window.Width(), openedWidth);
    expectLaidOutForItsSize(window, c, l.mode);
}

// --- Touching frames ----------------------------------------------------------------------------

struct SeamCase {
    // The sizes are chosen for how their frame edges fall on the pixel grid; changing them can
    // leave the test with nothing to find.
    const char* name;
    Orientation orientation;
    int16_t mode;
    // Outer size in whole pixels.
    float width;
    float height;
};

// Sizes at which the frames' edges fall between pixels so that rounding each frame's start and
// size apart left a pixel of the window between two of them.
const SeamCase kSeams[] = {
    {"HorizontalPlain9015x3000", Orientation::Horizontal, 0, 9015, 3000},
    {"HorizontalWithNext9030x3000", Orientation::Horizontal, 1, 9030, 3000},
    {"VerticalPlain2190x8025", Orientation::Vertical, 0, 2190, 8025},
    {"VerticalWithNext2190x7995", Orientation::Vertical, 1, 2190, 7995},
};

void PrintTo(const SeamCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResizeBarSeams : public ResizeBarTest, public ::testing::WithParamInterface<SeamCase> {};

INSTANTIATE_TEST_SUITE_P(ResizeBar, ResizeBarSeams, ::testing::ValuesIn(kSeams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResizeBarSeams, touchingFramesTouchOnTheScreen)
{
    const SeamCase& s = GetParam();
    // Everything below is written in terms of along and across the bar, so one test body serves
    // both windows.
    const bool horizontal = s.orientation == Orientation::Horizontal;
    writeHostSettings(QStringLiteral("0"), QString::number(s.mode));
    ResizeBar& window = open(caseOf(s.orientation));
    resizeOuter(window, s.width, s.height);

    // The frames that touch, in bar order: in the vertical window the next frame follows
    // Frame10 directly; in the horizontal one it stands apart.
    QStringList names;
    for (std::size_t k = 0; k < 10; ++k) {
        names << frameName(k);
    }
    if (!horizontal && s.mode == 1) {
        names << QStringLiteral("frmNext");
    }
    // Start and end (exclusive) along the bar, and across it.
    const auto along = [horizontal](const QRect& r) {
        // QRect::right() and bottom() name the last pixel inside the rectangle, so one is added to
        // get the end. Touching frames then have end and start equal.
        return horizontal ? std::pair{r.left(), r.right() + 1} : std::pair{r.top(), r.bottom() + 1};
    };
    const auto across = [horizontal](const QRect& r) {
        return horizontal ? std::pair{r.top(), r.bottom() + 1} : std::pair{r.left(), r.right() + 1};
    };
    // At 9015 twips a plain step is 871.5, or 58.1 pixels. Rounded to the nearest pixel
    // separately, Frame9 would start at 471 and be 58 wide, ending at 529, while Frame10 would
    // start at 530. The frames must share the edge instead.
    for (qsizetype i = 1; i < names.size(); ++i) {
        EXPECT_EQ(along(frame(window, names[i - 1])->geometry()).second,
                  along(frame(window, names[i])->geometry()).first)
            << names[i - 1].toStdString() << " ends where " << names[i].toStdString() << " begins";
    }

    // On the screen: a line through the frames' rim, outside their buttons, has the frames'
    // colour from the first frame to the last, with no pixel of the window between.
    const QRect first = frame(window, names.front())->geometry();
    // Halfway between the frame's outer edge and its button's edge. These are about 100 and 200
    // twips from the window's edge, pixels 7 and 13, so the line runs at pixel 10 and crosses no
    // button.
    const int line =
        (across(first).first + across(button(window, buttonName(0))->geometry()).first) / 2;
    ASSERT_LT(across(first).first, line);
    // grab() draws the widget without the window's frame, so positions in the image match the
    // controls' geometry.
    const QImage shot = window.widget()->grab().toImage();
    const QColor frameColour = colourFromValue(rgbValue(255, 192, 192));
    // Gathers every position that differs instead of stopping at the first, so a failure lists all
    // the gaps.
    std::vector<int> seams;
    for (int at = along(first).first; at < along(frame(window, names.back())->geometry()).second;
         ++at) {
        const QPoint pixel = horizontal ? QPoint(at, line) : QPoint(line, at);
        if (shot.pixelColor(pixel) != frameColour) {
            seams.push_back(at);
        }
    }
    EXPECT_EQ(seams, std::vector<int>{}) << "pixels of the window between the frames";
}

// Mode 2 runs no layout. The places expected are those of the plain bar in the design area,
// whatever size the window has.
TEST_P(EachResizeBar, modeTwoKeepsEveryControlInItsDesignPlaceAtAnySize)
{
    const ResizeCase& c = GetParam();
    const ResizeBarGeometry design = designPlaces(c);

    // First opening without a stored rectangle, then two drags.
    writeHostSettings(QStringLiteral("2"), QStringLiteral("2"));
    ResizeBar& window = open(c);
    ASSERT_EQ(window.DirectedScanning, 2);
    expectPlacedAs(window, design);
    // One wide and one tall size for each window, so a layout run in either direction would move
    // something.
    resizeOuter(window, 12000, 3000);
    expectPlacedAs(window, design);
    resizeOuter(window, 1500, 9000);
    expectPlacedAs(window, design);
    close(c);

    // Opened at a stored rectangle, after an opening that laid the bar out with the next button.
    writeStoredRect(c, c.stored);
    writeHostSettings(QStringLiteral("2"), QStringLiteral("1"));
    open(c);
    // Makes sure the controls really left their design places before the next opening has to bring
    // them back.
    ASSERT_TRUE(nextShown(window));
    close(c);
    writeHostSettings(QStringLiteral("2"), QStringLiteral("2"));
    // The same window object as before. Its controls must be back in their design places even
    // though the opening before moved them, and the stored size must not start a layout.
    open(c);
    ASSERT_EQ(rectOf(window), c.stored);
    expectPlacedAs(window, design);
    resizeOuter(window, 6000, 6000);
    expectPlacedAs(window, design);
}

// --- The scanning mode --------------------------------------------------------------------------

TEST_P(EachResizeBar, theModeSurvivesTheCloseAndStaysWhenTheHostSaysNothing)
{
    // The mode belongs to the window object and not to its loaded state, so it can be read and
    // kept between openings.
    const ResizeCase& c = GetParam();
    writeHostSettings(QStringLiteral("2"), QStringLiteral("1"));
    ResizeBar& window = open(c);
    EXPECT_TRUE(nextShown(window));
    close(c);
    ASSERT_FALSE(window.isLoaded());
    EXPECT_EQ(window.DirectedScanning, 1);
    EXPECT_FALSE(window.isLoaded()) << "reading the variable does not load the window";

    // hostSettings is "missing" for no file, "no key" for a file without the mode, or else the
    // value to write.
    struct Step {
        const char* hostSettings;
        int16_t mode;
    };
    // A missing file, then a file without the key, keep the mode; a value replaces it.
    for (const auto& [hostSettings, mode] :
         {Step{"missing", 1}, Step{"no key", 1}, Step{"0", 0}, Step{"missing", 0}}) {
        const QString setting = QString::fromLatin1(hostSettings);
        if (setting == "missing") {
            QFile::remove(nativeFile(QStringLiteral("Settings.ini")));
        } else {
            // An empty string stands for leaving the key out of the file.
            writeHostSettings(QStringLiteral("2"), setting == "no key" ? QString() : setting);
        }
        open(c);
        EXPECT_EQ(window.DirectedScanning, mode) << hostSettings;
        expectLaidOutForItsSize(window, c, mode);
        close(c);
    }
}

// --- Closing ----------------------------------------------------------------------------------

struct CloseCase {
    // Decides what follows the close: 0 opens the use-mode bar, 1 the scanning bar, 2 nothing.
    const char* supportsScanning;
    // Whether the settings file exists before the window opens. Without it nothing is saved on
    // closing.
    bool ownSettingsFile;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << "SupportsScanning " << c.supportsScanning
         << (c.ownSettingsFile ? " with Halven.ini" : " without Halven.ini");
}

class ResizeBarClose : public ResizeBarTest,
                       public ::testing::WithParamInterface<std::tuple<ResizeCase, CloseCase>> {};

// Two windows by six ways of closing give twelve tests, with names such as
// DialogHorR_SupportsScanning0_WithoutHalvenIni.
INSTANTIATE_TEST_SUITE_P(
    ResizeBar, ResizeBarClose,
    ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                       ::testing::Values(CloseCase{"0", true}, CloseCase{"1", true},
                                         CloseCase{"2", true}, CloseCase{"0", false},
                                         CloseCase{"1", false}, CloseCase{"2", false})),
    [](const auto& info) {
        const CloseCase& close = std::get<1>(info.param);
        return std::get<0>(info.param).window.toStdString() + "_SupportsScanning" +
               close.supportsScanning + (close.ownSettingsFile ? "" : "_WithoutHalvenIni");
    });

TEST_P(ResizeBarClose, storesTheOuterRectangleAndReopensTheBarOfTheHostsMode)
{
    const auto& [c, closing] = GetParam();
    // Writing the rectangle also creates the file; in the other cases it is left absent.
    if (closing.ownSettingsFile) {
        writeStoredRect(c, c.stored);
    }
    writeHostSettings(QString::fromLatin1(closing.supportsScanning), QStringLiteral("0"));
    // Comes before the opening so that the saves made at the close go through the recording
    // component.
    recordSaves();
    ResizeBar& window = open(c);
    resizeOuter(window, 7500, 4500);
    // The size is the one set by the drag, but the position is whatever the window has now, so the
    // whole rectangle is read back for the later checks.
    const StoredRect dragged = rectOf(window);
    ASSERT_EQ(dragged.width, "7500");
    ASSERT_EQ(dragged.height, "4500");

    close(c);
    EXPECT_FALSE(window.isLoaded());
    if (closing.ownSettingsFile) {
        // Compares the entire list, so a missing, repeated or reordered save fails. The order is
        // height, left, top, width, as in StoredRect.
        EXPECT_EQ(saves(), (Calls{Call{"ProfileSaveItem", {c.section, "Height", dragged.height}},
                                  Call{"ProfileSaveItem", {c.section, "Left", dragged.left}},
                                  Call{"ProfileSaveItem", {c.section, "Top", dragged.top}},
                                  Call{"ProfileSaveItem", {c.section, "Width", dragged.width}}}));
        // The log shows only that saves were asked for; this reads the values from the file.
        EXPECT_EQ(storedRect(c), dragged);
    } else {
        EXPECT_EQ(saves(), Calls{});
        EXPECT_FALSE(fileExists(QStringLiteral("Halven.ini"))) << "the file is not created";
    }

    const QString supports = QString::fromLatin1(closing.supportsScanning);
    const QString bar = supports == "0" ? c.useModeBar : supports == "1" ? c.scanning->bar : "";
    EXPECT_EQ(visibleWindows(), bar.isEmpty() ? QStringList{} : QStringList{bar});
    if (!bar.isEmpty()) {
        Window& reopened = loaded(bar);
        if (closing.ownSettingsFile) {
            EXPECT_EQ(rectOf(reopened), dragged) << "the bar opens where the resize window was";
        } else {
            // With no file there is no rectangle to hand over, so the drag to 7500 x 4500 must
            // leave no trace in the bar.
            const float width = supports == "0" ? c.useModeWidth : c.scanning->designWidth;
            const float height = supports == "0" ? c.useModeHeight : c.scanning->designHeight;
            EXPECT_EQ(reopened.Width(), width) << "the bar keeps its design size";
            EXPECT_EQ(reopened.Height(), height);
        }
    }
}

// Stored rectangles, some with fractions of a twip that no pixel holds.
const StoredRect kRoundTrips[] = {
    {"3255", "1500", "1200", "9645"},
    {"3255", "976.5", "1200.25", "9645"},
    {"2107.75", "976.5", "7.125", "10001.5"},
};

class ResizeBarRoundTrip
    : public ResizeBarTest,
      public ::testing::WithParamInterface<std::tuple<ResizeCase, StoredRect>> {};

INSTANTIATE_TEST_SUITE_P(ResizeBar, ResizeBarRoundTrip,
                         ::testing::Combine(::testing::Values(kHorizontal, kVertical),
                                            ::testing::ValuesIn(kRoundTrips)),
                         [](const auto& info) {
                             // Combine varies its last list fastest, so the remainder by the
                             // number of rectangles gives the rectangle's row: index 4 of six is
                             // the second window with row 1.
                             return std::get<0>(info.param).window.toStdString() + "_" +
                                    std::to_string(info.index % std::size(kRoundTrips));
                         });

TEST_P(ResizeBarRoundTrip, openingAndClosingWithoutADragStoresTheRectangleItOpenedWith)
{
    const auto& [c, stored] = GetParam();
    writeStoredRect(c, stored);
    writeHostSettings(QStringLiteral("0"), QStringLiteral("0"));
    ResizeBar& window = open(c);
    EXPECT_EQ(rectOf(window), stored);
    expectLaidOutForItsSize(window, c, 0);
    // Through the bar and back, three times, as a carer who changes nothing would.
    for (int round = 1; round <= 3; ++round) {
        close(c);
        EXPECT_EQ(storedRect(c), stored) << "round " << round;
        ASSERT_EQ(visibleWindows(), QStringList{c.useModeBar});
        // The bar must hold the same fractions too, since the next resize window opens at what was
        // stored.
        EXPECT_EQ(rectOf(loaded(c.useModeBar)), stored);
        pressKey(c.useModeBar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        settle();
        ASSERT_EQ(visibleWindows(), QStringList{c.window});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
        // Lets late move and resize events arrive before the rectangle is read, since those could
        // replace the stored fractions with pixel values.
        QCoreApplication::processEvents();
        EXPECT_EQ(rectOf(window), stored) << "round " << round;
    }
}

// The window system changes only what it changes: a drag of an edge keeps the position to the
// twip, a move keeps the size.
TEST_P(EachResizeBar, aDragTakesOnlyTheValuesTheWindowSystemChanged)
{
    const ResizeCase& c = GetParam();
    // Height, left, top and width, each with a fraction, so a value taken from the window system
    // can be told from one that was kept.
    writeStoredRect(c, {"3255.5", "976.5", "1200.25", "10001.5"});
    writeHostSettings(QStringLiteral("2"), QStringLiteral("0"));
    ResizeBar& window = open(c);

    resizeOuter(window, 7500, 4500);
    // Height and width now come from the drag, while left and top keep fractions that no pixel
    // position could give.
    EXPECT_EQ(rectOf(window), (StoredRect{"4500", "976.5", "1200.25", "7500"}));
    expectLaidOutForItsSize(window, c, 0);

    QWidget* widget = window.widget();
    // Moves the outer corner to pixel 200, 100, which is 3000 and 1500 twips. Both position values
    // change and the size stays as it was.
    widget->move(200, 100);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return widget->frameGeometry().topLeft() == QPoint(200, 100); }, 1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(rectOf(window), (StoredRect{"4500", "3000", "1500", "7500"}));
    close(c);
    EXPECT_EQ(storedRect(c), (StoredRect{"4500", "3000", "1500", "7500"}));
}

TEST_P(EachResizeBar, aFirstOpeningStoresWhereTheWindowSystemPutItAndKeepsItNextTime)
{
    const ResizeCase& c = GetParam();
    // The settings file exists but holds no rectangle. The window system therefore places the
    // window, and the close still has a file to store into.
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    writeHostSettings(QStringLiteral("0"), QStringLiteral("0"));
    ResizeBar& window = open(c);
    const QRect frameGeometry = window.widget()->frameGeometry();
    // Built from the frame's pixels in the order height, left, top, width. Fractions cannot occur
    // here, because nothing but the window system has set these values.
    const StoredRect placed{twipsText(pixelsToTwipsY(frameGeometry.height())),
                            twipsText(pixelsToTwipsX(frameGeometry.x())),
                            twipsText(pixelsToTwipsY(frameGeometry.y())),
                            twipsText(pixelsToTwipsX(frameGeometry.width()))};
    EXPECT_EQ(rectOf(window), placed);
    close(c);
    EXPECT_EQ(storedRect(c), placed);
    EXPECT_EQ(rectOf(loaded(c.useModeBar)), placed);

    // The bar opened by the close is unloaded first, so that only the resize window is opened
    // again. This time it takes the stored rectangle and is not placed anew.
    loaded(c.useModeBar).unload();
    open(c);
    EXPECT_EQ(rectOf(window), placed);
    close(c);
    EXPECT_EQ(storedRect(c), placed);
}

} // namespace
} // namespace halvenrow
