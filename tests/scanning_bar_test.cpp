/*
 * Drives the horizontal and the vertical scanning bar with scanner steps, key presses and clicks,
 * and checks which frames are lit, which control has the focus, how the controls are stacked and
 * which calls were logged. Most tests write their settings first, then let startScanning create
 * the component, apply colours and mode, and clear the log, so that the comparison at the end sees
 * the calls of the test alone. Settings have to come before startScanning, because the bar takes
 * them up when it loads. The tables of cases are combined with both orientations, and the two
 * orientations share one set of expectations by speaking of items 1 to 11 and of forward and back
 * keys.
 */
#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "scanning/scan_layout.h"
#include "scanning/scanning_bar.h"
#include "support/scanning_fixture.h"
#include "window/failure_notices.h"
#include "window/units.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ostream>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;
using testing::kAllFrames;
using testing::kHorizontalScanning;
using testing::kVerticalScanning;
using testing::numberedTexts;
using testing::ScanningCase;

using testing::communicate;
using testing::kAutomatic;
using testing::kBg;
using testing::kDirected;
using testing::kFg;
using testing::kGroup;
using testing::kItem;
using testing::kWholeBar;
using testing::PrintTo;

// Kept in the order in which framesColoured reports them: expectOnlyLit compares whole lists, so
// the same names in another order would fail.
const QStringList kPictureFrames{"Frame1", "Frame2", "Frame3", "Frame4", "Frame5",
                                 "Frame6", "Frame7", "Frame8", "Frame9", "Frame10"};
// Includes the next button and the focus holder "command1", so a check against this list also
// proves that a frame lies behind those two.
const QStringList kButtons{"itButton1", "itButton2",  "itButton3", "itButton4",
                           "itButton5", "itButton6",  "itButton7", "itButton8",
                           "itButton9", "itButton10", "cmdNext",   "command1"};

// Item k of the bar: the picture buttons 1 … 10 and the next button as 11.
QString frameOf(int k)
{
    // There is no range check: any k other than 11 is put into the name, so 3 gives "Frame3" and 0
    // would give "Frame0", which is in none of the lists here.
    return k == 11 ? QStringLiteral("frmNext") : QStringLiteral("Frame%1").arg(k);
}

QString buttonOf(int k)
{
    return k == 11 ? QStringLiteral("cmdNext") : QStringLiteral("itButton%1").arg(k);
}

// The list is taken by value, so the caller's stays as it was. The order of the remaining names is
// kept, which the list comparisons rely on, and a name that does not occur is ignored. Without
// "frmIn" and "frmAll", for example, kAllFrames leaves the frames of the items.
QStringList without(QStringList names, const QStringList& removed)
{
    for (const QString& name : removed) {
        names.removeAll(name);
    }
    return names;
}

// The virtual-key code of F1 … F12, which run on consecutively in both key sets.
QString virtualKeyText(int functionKey)
{
    // F1 has the code 112, so F3 gives 112 + 2 = 114. The same numbers stand behind "Navigate 112"
    // in the expected calls.
    return QString::number(112 + (functionKey - Qt::Key_F1));
}

// The expect functions ask the fixture for barName() instead of taking a bar, so they are meant to
// run after startScanning has created the component.
class ScanningBarTest : public testing::ScanningTest {
protected:
    // The component of the orientation with ten labelled buttons, driven by the scanner's
    // colours in the given mode; the window is active and the log empty.
    void startScanning(const ScanningCase& c, int16_t mode)
    {
        // Defaults are written just where the test left nothing of its own. A test that wants
        // Label=No or other texts must therefore write its files before it calls startScanning.
        if (!fileExists(QStringLiteral("Halven.ini"))) {
            writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        }
        if (!fileExists(QStringLiteral("Dialog Sets/Halven/Urgent.set"))) {
            writeLabels(numberedTexts(QStringLiteral("Ανάγκη")));
        }
        // Recording is switched on before the component is created. Whatever loading, activating
        // and SetColor add to the log is dropped by the clear at the end of this function.
        recordWindowEvents(c.bar);
        createScannable(c);
        ASSERT_EQ(visibleWindows(), QStringList{c.bar});
        // QApplication::focusWidget() is null while no window of the application is active, and
        // expectItemLit compares that widget.
        activate(bar(c.bar)->widget());
        // The arguments are the background, the highlight and the mode. The mode given here
        // replaces the one read at load, so a test that wants both to agree writes the host
        // setting as well.
        scannable().SetColor(kBg, kFg, mode);
        log.calls.clear();
    }

    // From short names: "VK…" a notification, "Communicate" the text of button k, "Navigate 113"
    // the event with its key code, anything else an event without argument.
    Calls expected(const QStringList& names, int k) const
    {
        Calls calls;
        for (const QString& name : names) {
            // The order of the branches matters little as the prefixes differ, but k matters in
            // one of them: "Communicate" with k = 3 becomes the text "Ανάγκη 3". Callers whose
            // list has no "Communicate" pass 0.
            if (name.startsWith(QLatin1String("VK"))) {
                calls << notice(name);
            } else if (name == QLatin1String("Communicate")) {
                calls << communicate(QStringLiteral("Ανάγκη %1").arg(k));
            } else if (name.startsWith(QLatin1String("Navigate "))) {
                // Everything after the first space is the argument, so "Navigate 112" becomes the
                // event Navigate with the argument "112".
                calls << Call{QStringLiteral("Navigate"), {name.section(' ', 1)}};
            } else {
                calls << Call{name, {}};
            }
        }
        return calls;
    }

    // Checks both sides: the given frames have the highlight colour and all others have the
    // background colour. A frame still in its design colour fails the second comparison, so an
    // empty list means a bar that was reset and not merely one without a highlight.
    void expectOnlyLit(const QStringList& frames)
    {
        EXPECT_EQ(framesColoured(barName(), kFg), frames);
        EXPECT_EQ(framesColoured(barName(), kBg), without(kAllFrames, frames));
    }

    // Lit, in front of every other frame, its button in front of it and focused.
    void expectItemLit(int k)
    {
        SCOPED_TRACE(::testing::Message() << "item " << k);
        expectOnlyLit({frameOf(k)});
        // The list runs from back to front, so its last two names are the frontmost controls: for
        // item 4 these must be "Frame4" and then "itButton4".
        const QStringList order = stacking(barName());
        // With fewer than two entries the start position for mid() would be negative and the
        // comparison below would say nothing useful.
        ASSERT_GE(order.size(), 2);
        EXPECT_EQ(order.mid(order.size() - 2), (QStringList{frameOf(k), buttonOf(k)}));
        EXPECT_EQ(focused(barName()), buttonOf(k));
        // The window's own focus, checked above, can be right while the application gives keys to
        // another window. Both are compared, and the null check has to come before the name is
        // read.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), buttonOf(k));
    }

    // Describes the layer between the bar frames and the buttons. Each frame is compared with all
    // twelve names in kButtons and not just with its own button, since one frame raised too far
    // would cover its neighbours' buttons.
    void expectInFrontOfTheBarFramesAndBehindEveryButton(const QStringList& frames)
    {
        for (const QString& each : frames) {
            EXPECT_TRUE(isInFront(barName(), each, QStringLiteral("frmIn"))) << each.toStdString();
            EXPECT_TRUE(isInFront(barName(), each, QStringLiteral("frmAll"))) << each.toStdString();
            for (const QString& button : kButtons) {
                EXPECT_TRUE(isInFront(barName(), button, each))
                    << button.toStdString() << " / " << each.toStdString();
            }
        }
    }

    itButton* buttonNamed(const QString& name) const
    {
        // The cast gives null when the control is not an itButton. Most callers use the result
        // straight away, so the name has to be that of a button on the loaded bar.
        return qobject_cast<itButton*>(control(barName(), name));
    }

    QTimer* timerNamed(const QString& name) const
    {
        // findChild searches by object name and gives null when there is no such timer.
        return bar(barName())->widget()->findChild<QTimer*>(name);
    }
};

// Carries the tests that need no table of their own; each of them runs once per orientation.
class EachScanningBar : public ScanningBarTest,
                        public ::testing::WithParamInterface<ScanningCase> {};

// The name of the bar becomes the suffix of the test name. GoogleTest accepts just letters, digits
// and underscores there and wants the names distinct, which limits what bars and cases may be
// called.
INSTANTIATE_TEST_SUITE_P(ScanningBar, EachScanningBar,
                         ::testing::Values(kHorizontalScanning, kVerticalScanning),
                         [](const auto& info) { return info.param.bar.toStdString(); });

TEST_P(EachScanningBar, opensBorderlessAtTheDesignSizeWithItsControlsAsDesigned)
{
    const ScanningCase& c = GetParam();
    // The window is taken from the collection directly, without a component. No SetColor has run,
    // so the colours, the size and the timers checked below are those of the design.
    ScanningBar* window = &context().windows.get<ScanningBar>(c.bar);
    window->show();
    QWidget* widget = window->widget();
    EXPECT_EQ(widget->windowTitle(), c.caption);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->Width(), c.designWidth);
    EXPECT_EQ(window->Height(), c.designHeight);
    EXPECT_EQ(window->ButSum, 10);
    EXPECT_EQ(window->DirectedScanning, 0);

    // Front to back as designed; the focus holder, out of sight, was added last.
    QStringList frontToBack{"itButton6", "itButton4", "itButton3", "itButton2",
                            "itButton1", "itButton5", "itButton7", "cmdNext",
                            "itButton8", "itButton9", "itButton10"};
    // The frames follow the buttons, so in the design each button lies in front of each frame,
    // with frmIn and frmAll at the very back.
    frontToBack << "Frame1"
                << "Frame2"
                << "Frame3"
                << "Frame4"
                << "Frame5"
                << "Frame6"
                << "Frame7"
                << "frmNext"
                << "Frame8"
                << "Frame9"
                << "Frame10"
                << "frmIn"
                << "frmAll";
    // The list above is written from front to back while stacking() reports from back to front.
    // After the turn frmAll comes first and "itButton6" last, and "command1" is appended as the
    // frontmost control.
    std::reverse(frontToBack.begin(), frontToBack.end());
    EXPECT_EQ(stacking(c.bar), frontToBack + QStringList{"command1"});

    // The frames of the ten pictures and of the next button share one design colour, which differs
    // from both bar frames.
    for (const QString& each : without(kAllFrames, {"frmIn", "frmAll"})) {
        EXPECT_EQ(colourOf(c.bar, each), rgbValue(255, 192, 192)) << each.toStdString();
    }
    EXPECT_EQ(colourOf(c.bar, "frmIn"), rgbValue(0, 255, 0));
    EXPECT_EQ(colourOf(c.bar, "frmAll"), rgbValue(128, 128, 0));

    const auto* holder = qobject_cast<itButton*>(control(c.bar, "command1"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Left(), 0);
    // The holder begins 100 units below the bottom edge and is thus cut off by the window. It is
    // moved out of sight and not hidden, because Qt gives no focus to a hidden widget.
    EXPECT_EQ(holder->Top(), c.designHeight + 100);
    EXPECT_EQ(holder->Width(), 10);
    EXPECT_EQ(holder->Height(), 10);
    EXPECT_TRUE(holder->isVisibleTo(widget)) << "it must be able to take the focus";

    // The timers that end the pressed look stand still until a button is pressed. TimerS, checked
    // after them, already runs once the window is shown.
    for (int k = 1; k <= 10; ++k) {
        const QTimer* timer = widget->findChild<QTimer*>(QStringLiteral("Timer%1").arg(k));
        ASSERT_NE(timer, nullptr) << k;
        EXPECT_EQ(timer->interval(), 300);
        EXPECT_FALSE(timer->isActive());
    }
    const QTimer* timerNext = widget->findChild<QTimer*>("TimerNext");
    ASSERT_NE(timerNext, nullptr);
    EXPECT_EQ(timerNext->interval(), 300);
    EXPECT_FALSE(timerNext->isActive());
    const QTimer* timerS = widget->findChild<QTimer*>("TimerS");
    ASSERT_NE(timerS, nullptr);
    EXPECT_EQ(timerS->interval(), 1000);
    EXPECT_TRUE(timerS->isActive());
}

TEST_P(EachScanningBar, showsTheLabelsAndColoursOfTheSetButNoPictures)
{
    const ScanningCase& c = GetParam();
    QStringList pictures;
    QStringList colours;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int k = 1; k <= 10; ++k) {
        // QImage::save creates no directories, so the file is first written empty through the
        // fixture and then overwritten with the image. As real pictures exist, an empty
        // picturePath() below cannot be put down to missing files.
        writeFile(QStringLiteral("Glossaria/Halven/p%1.png").arg(k), {});
        ASSERT_TRUE(picture.save(nativeFile(QStringLiteral("Glossaria/Halven/p%1.png").arg(k))));
        pictures << QStringLiteral("\\Glossaria\\Halven\\p%1.png").arg(k);
        // Gives ten different colours, from (20, 0, 235) for button 1 to (200, 0, 55) for button
        // 10, so two buttons that swapped their entries would be noticed.
        colours << QString::number(rgbValue(20 * k, 0, 255 - 20 * k));
    }
    writeDialogSet(pictures, numberedTexts(QStringLiteral("Νερό")), colours);
    // Written before startScanning, which leaves an existing settings file alone; its own default
    // would be Label=Yes.
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=No")});
    startScanning(c, kAutomatic);
    for (int k = 1; k <= 10; ++k) {
        const itButton* b = buttonNamed(buttonOf(k));
        // The text is set on the button even with Label=No. What the setting changes is the
        // caption layout, checked last in this loop.
        EXPECT_EQ(b->Text(), QStringLiteral("Νερό %1").arg(k));
        EXPECT_EQ(b->faceColour(), rgbValue(20 * k, 0, 255 - 20 * k));
        EXPECT_EQ(b->picturePath(), QString()) << k;
        EXPECT_EQ(b->captionLayout(), itButton::kPictureOnly);
    }
}

TEST_P(EachScanningBar, restoresTheRectangleOfTheUseModeBarAndNeverWritesIt)
{
    const ScanningCase& c = GetParam();
    writeSettings({"[" + c.geometrySection + "]", QStringLiteral("Height=2400"),
                   QStringLiteral("Left=1500"), QStringLiteral("Top=750"),
                   QStringLiteral("Width=4500"), QStringLiteral("[Parametrs]"),
                   QStringLiteral("Label=Yes")});
    // The bytes are kept before the bar is loaded, so the comparison at the end covers loading,
    // running and unloading together.
    const QByteArray before = readFile(QStringLiteral("Halven.ini"));
    startScanning(c, kAutomatic);
    ScanningBar* window = bar(c.bar);
    EXPECT_EQ(window->Left(), 1500);
    EXPECT_EQ(window->Top(), 750);
    EXPECT_EQ(window->Width(), 4500);
    EXPECT_EQ(window->Height(), 2400);
    // The holder follows the restored height: at 2400 its top is 2500. Left at its design position
    // it could come into view on a bar taller than the design.
    EXPECT_EQ(qobject_cast<itButton*>(control(c.bar, "command1"))->Top(), 2400 + 100);
    sendCommand(QStringLiteral("End Tellarium"));
    // The file is compared once the bar is really unloaded; before that, a rectangle saved on
    // unloading would go unnoticed.
    ASSERT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), before);
}

// How the host's "DirectedScanning" shapes the bar at its load.
struct LoadModeCase {
    const char* name;
    // Written to "\Settings.ini"; nullptr writes no such file.
    const char* setting;
    // The value the bar must have after loading. Apart from a missing or empty setting, which
    // counts as 0, the number is taken over as it is, including 2 and -1.
    int16_t directedScanning;
    // True when the bar arranges its controls for its actual size, false when they keep their
    // design places.
    bool laidOut;
    bool nextShown;
};

// The two flags are independent. The values 0 and 1 lay the bar out, and every value other than 0
// shows the next button, so 2 and -1 show it on a bar that was not laid out.
const LoadModeCase kLoadModes[] = {
    {"NoHostSettings", nullptr, 0, true, false}, {"EmptyValue", "", 0, true, false},
    {"Automatic", "0", 0, true, false},          {"Directed", "1", 1, true, true},
    {"OtherValue", "2", 2, false, true},         {"Negative", "-1", -1, false, true},
};

// Combines two orientations with six settings into twelve runs, each named after the bar and the
// setting.
class ScanningBarLoadMode
    : public ScanningBarTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, LoadModeCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarLoadMode,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kLoadModes)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarLoadMode, readsDirectedScanningFromTheHostAndLaysTheBarOutForIt)
{
    const auto& [c, mode] = GetParam();
    // A null pointer and an empty string are different cases: the first leaves the file unwritten,
    // the second writes it with an empty value. Both must end in mode 0.
    if (mode.setting != nullptr) {
        writeHostDirectedScanning(QString::fromLatin1(mode.setting));
    }
    // startScanning would be wrong here: its SetColor call sets the mode again and would cover up
    // what was read at load.
    createScannable(c);
    ScanningBar* window = bar(c.bar);
    EXPECT_EQ(window->DirectedScanning, mode.directedScanning);
    const float width = window->Width();
    const float height = window->Height();
    const FrameControl* all = frame(c.bar, "frmAll");
    const FrameControl* in = frame(c.bar, "frmIn");
    if (mode.laidOut) {
        EXPECT_EQ((QList<float>{all->Left(), all->Top(), all->Width(), all->Height()}),
                  (QList<float>{0, 0, width, height}));
        // frmIn is inset by 100 at the top and at the bottom, so a height of 3000 leaves it 2800.
        // The part of frmAll it does not cover is the ring that a whole-bar step lights.
        EXPECT_EQ((QList<float>{in->Left(), in->Top(), in->Height()}),
                  (QList<float>{100, 100, height - 200}));
        // Item 11 is checked just where the next button is shown.
        const int items = mode.nextShown ? 11 : 10;
        for (int k = 1; k <= items; ++k) {
            const FrameControl* f = frame(c.bar, frameOf(k));
            const itButton* b = buttonNamed(buttonOf(k));
            SCOPED_TRACE(k);
            // The frame comparison below would also hold for a button shrunk to nothing, with a
            // frame of 200 around it, so the size is checked by itself.
            EXPECT_GT(b->Width(), 0);
            EXPECT_GT(b->Height(), 0);
            // The frame reaches 100 beyond its button on each side. A button at 300 with a width
            // of 1000 needs a frame at 200 with a width of 1200; the rim between them is what is
            // seen as the highlight.
            EXPECT_EQ((QList<float>{f->Left(), f->Top(), f->Width(), f->Height()}),
                      (QList<float>{b->Left() - 100, b->Top() - 100, b->Width() + 200,
                                    b->Height() + 200}));
        }
    } else {
        // Every control keeps the place the window design gave it: the bar with its next button
        // laid out at the design size, so the person still sees every button.
        const Orientation orientation = c.bar == testing::kHorizontalScanningBar
                                            ? Orientation::Horizontal
                                            : Orientation::Vertical;
        const std::optional<ScanBarGeometry> design =
            ArrangeScanBar(orientation, c.designWidth, c.designHeight, 10, 1);
        // The arrangement is optional, and the comparisons below dereference it.
        ASSERT_TRUE(design.has_value());
        // Takes frames and buttons alike, as both offer the same four values.
        const auto placeOf = [](const auto* control) {
            return QList<float>{control->Left(), control->Top(), control->Width(),
                                control->Height()};
        };
        // Within this block the name stands for a rectangle and hides the fixture's expected(),
        // which builds calls.
        const auto expected = [](const TwipRect& rect) {
            return QList<float>{rect.left, rect.top, rect.width, rect.height};
        };
        EXPECT_EQ(placeOf(all), expected(design->frmAll));
        EXPECT_EQ(placeOf(in), expected(design->frmIn));
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            // The arrays count from 0, so item 1 is at index 0 and item 10 at index 9. The next
            // frame is a separate member of the arrangement and is compared after the loop.
            const auto index = static_cast<std::size_t>(k - 1);
            EXPECT_EQ(placeOf(frame(c.bar, frameOf(k))), expected(design->frames.at(index)));
            EXPECT_EQ(placeOf(buttonNamed(buttonOf(k))), expected(design->buttons.at(index)));
            EXPECT_GT(buttonNamed(buttonOf(k))->Width(), 0);
        }
        EXPECT_EQ(placeOf(frame(c.bar, "frmNext")), expected(design->frmNext));
    }
    // isVisibleTo answers whether the control would be seen if the window were shown, so the
    // result does not depend on the window being on screen.
    EXPECT_EQ(control(c.bar, "frmNext")->isVisibleTo(window->widget()), mode.nextShown);
    EXPECT_EQ(control(c.bar, "cmdNext")->isVisibleTo(window->widget()), mode.nextShown);
}

TEST_P(EachScanningBar, itemStepsLightOneFrameBringItForwardAndFocusItsButton)
{
    startScanning(GetParam(), kAutomatic);
    // The jumps go forward and back and touch both ends, so each step has to put out an item that
    // is not its neighbour. It ends with 6 and then 7, which the stacking check after the loop
    // uses.
    for (int k : {4, 1, 10, 6, 7}) {
        step(static_cast<int16_t>(k), kItem);
        expectItemLit(k);
    }
    // "itButton6" was brought forward by the step before and is also the frontmost picture button
    // in the design, so it is the hardest one for Frame7 to pass.
    EXPECT_TRUE(isInFront(barName(), "Frame7", "itButton6"))
        << "a lit frame comes in front of every other control";
    EXPECT_EQ(hostCalls(), Calls{});
}

TEST_P(EachScanningBar, itemStepElevenInDirectedScanningLightsTheNextButton)
{
    // Mode 1 is given both at load and by SetColor, so the next button is laid out and visible and
    // can take the focus.
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(GetParam(), kDirected);
    step(11, kItem);
    expectItemLit(11);
}

TEST_P(EachScanningBar, itemStepElevenWhileTheNextButtonIsHiddenPaintsItsFrameAndKeepsTheFocus)
{
    startScanning(GetParam(), kAutomatic);
    ASSERT_FALSE(control(barName(), "cmdNext")->isVisibleTo(bar(barName())->widget()));
    step(11, kItem);
    expectOnlyLit({"frmNext"});
    // The frame still takes the highlight colour although it is hidden, but a hidden button cannot
    // receive the focus, so the holder has it.
    EXPECT_EQ(focused(barName()), "command1");
}

TEST_P(EachScanningBar, itemStepMatchingNoItemLeavesTheBarResetWithTheFocusOnTheHolder)
{
    startScanning(GetParam(), kAutomatic);
    // The numbers lie just below and just above the items 1 to 11, and one is negative.
    for (int16_t id : {0, 12, -1}) {
        // Lights something anew in each round; otherwise the second and third number would be
        // tried on a bar that is dark already.
        step(3, kItem);
        step(id, kItem);
        SCOPED_TRACE(id);
        expectOnlyLit({});
        EXPECT_EQ(focused(barName()), "command1");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "command1");
    }
}

TEST_P(EachScanningBar, groupStepsLightTheirFramesInFrontOfTheBarFramesWithTheFocusOnTheHolder)
{
    startScanning(GetParam(), kAutomatic);
    // The item step brings Frame5 and its button to the front. The group step has to undo that, or
    // Frame5 would still cover the buttons beside it, which the stacking check would report.
    step(5, kItem);
    step(1, kGroup);
    expectOnlyLit(kPictureFrames);
    EXPECT_EQ(focused(barName()), "command1");
    expectInFrontOfTheBarFramesAndBehindEveryButton(kPictureFrames);

    // The second group consists of the next button alone, so the ten picture frames must go dark
    // again.
    step(2, kGroup);
    expectOnlyLit({"frmNext"});
    EXPECT_EQ(focused(barName()), "command1");
}

TEST_P(EachScanningBar, wholeBarStepRingsTheBarWithEveryFrameBehindTheBarFrames)
{
    startScanning(GetParam(), kAutomatic);
    step(5, kItem);
    step(0, kWholeBar);
    expectOnlyLit({"frmAll"});
    EXPECT_EQ(focused(barName()), "command1");
    // The order from back to front is now item frames, frmAll, frmIn, buttons. frmIn covers the
    // middle of frmAll and leaves the ring, and no item frame can lie across that ring.
    EXPECT_TRUE(isInFront(barName(), "frmIn", "frmAll"));
    for (const QString& each : without(kAllFrames, {"frmIn", "frmAll"})) {
        EXPECT_TRUE(isInFront(barName(), "frmAll", each)) << each.toStdString();
    }
    for (const QString& button : kButtons) {
        EXPECT_TRUE(isInFront(barName(), button, "frmIn")) << button.toStdString();
    }
}

TEST_P(EachScanningBar, groupStepAfterAWholeBarStepIsVisibleAgain)
{
    startScanning(GetParam(), kAutomatic);
    // This step puts the item frames behind frmAll. If the following group step changed just their
    // colour, they would be lit but covered, hence the check of the stacking and not of the
    // colours alone.
    step(0, kWholeBar);
    step(1, kGroup);
    expectOnlyLit(kPictureFrames);
    expectInFrontOfTheBarFramesAndBehindEveryButton(kPictureFrames);
    step(4, kItem);
    expectItemLit(4);
}

TEST_P(EachScanningBar, stepsForAnotherComponentResetTheBar)
{
    startScanning(GetParam(), kAutomatic);
    step(3, kItem);
    // Something is lit before each foreign call, so an ignored call would leave it lit and fail.
    // Timer and NextVK are tried separately, as both carry an identifier.
    scannable().Timer(3, QStringLiteral("id:someone else"), kItem);
    expectOnlyLit({});
    step(1, kGroup);
    scannable().NextVK(QStringLiteral("id:someone else"));
    expectOnlyLit({});
    step(0, kWholeBar);
    // The component's own identifier in lower case counts as someone else's: the comparison
    // respects case, and the ring goes out instead of being lit again.
    scannable().Timer(0, identifierOf(GetParam()).toLower(), kWholeBar);
    expectOnlyLit({});
}

TEST_P(EachScanningBar, setColorShowsTheNextButtonOnlyInDirectedScanningAndResets)
{
    startScanning(GetParam(), kAutomatic);
    QWidget* widget = bar(barName())->widget();
    step(3, kItem);
    // The two colours are exchanged, so every frame must now show the former highlight colour.
    // That proves a repaint of all frames, the lit Frame3 among them, with the new background.
    scannable().SetColor(kFg, kBg, kDirected);
    EXPECT_EQ(framesColoured(barName(), kFg), kAllFrames);
    EXPECT_TRUE(control(barName(), "frmNext")->isVisibleTo(widget));
    EXPECT_TRUE(control(barName(), "cmdNext")->isVisibleTo(widget));
    EXPECT_EQ(bar(barName())->DirectedScanning, kDirected);
    scannable().SetColor(kBg, kFg, kAutomatic);
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    EXPECT_FALSE(control(barName(), "frmNext")->isVisibleTo(widget));
    EXPECT_FALSE(control(barName(), "cmdNext")->isVisibleTo(widget));
    EXPECT_EQ(bar(barName())->DirectedScanning, kAutomatic);
}

// NextVK after an item or the whole bar was lit, in each mode.
struct NextCase {
    const char* name;
    int16_t mode;
    int16_t litBefore; // an item, or 0 for the whole bar
    // The frames lit after NextVK, in the order framesColoured reports them, which puts frmNext
    // before frmAll.
    QStringList lit;
    const char* focus;
};

// NextVK adds its frame to what is lit and puts nothing out. The focus goes to the next button
// where it is visible; in automatic scanning it is hidden, and the focus stays on "itButton3".
const NextCase kNextCases[] = {
    {"DirectedAfterAnItem", kDirected, 3, {"Frame3", "frmNext"}, "cmdNext"},
    {"DirectedAfterTheWholeBar", kDirected, 0, {"frmNext", "frmAll"}, "cmdNext"},
    {"AutomaticWithTheNextButtonHidden", kAutomatic, 3, {"Frame3", "frmNext"}, "itButton3"},
};

class ScanningBarNextVK : public ScanningBarTest,
                          public ::testing::WithParamInterface<std::tuple<ScanningCase, NextCase>> {
protected:
    // The colours the window shows in the rim of a frame around its button, where the rim lies
    // inside frmIn (outside it frmAll's ring shows the highlight anyway).
    QSet<QRgb> rimColoursOnScreen(const QString& frameName, const QString& buttonName) const
    {
        QWidget* window = bar(barName())->widget();
        const QImage image = window->grab().toImage();
        // Below, widget coordinates are used directly as pixel positions, which is right just when
        // the grabbed image has one pixel per unit.
        EXPECT_EQ(image.size(), window->size()) << "one pixel a pixel";
        // Cuts the frame down to the part inside frmIn, so pixels of a lit frmAll cannot pass for
        // the frame's own.
        const QRect rim =
            control(barName(), frameName)->geometry() & control(barName(), "frmIn")->geometry();
        const QRect button = control(barName(), buttonName)->geometry();
        QSet<QRgb> colours;
        // bottom() and right() of a QRect name the last row and column that still belong to it, so
        // the loops include them.
        for (int y = rim.top(); y <= rim.bottom(); ++y) {
            for (int x = rim.left(); x <= rim.right(); ++x) {
                if (!button.contains(x, y)) {
                    colours.insert(image.pixel(x, y));
                }
            }
        }
        // A set with the highlight as its single colour means that nothing covers the rim at any
        // point; a frame hidden behind frmIn would add frmIn's colour.
        return colours;
    }
};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarNextVK,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kNextCases)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarNextVK, lightsTheNextFrameInFrontOfTheBarFramesBesideWhatWasLit)
{
    const auto& [c, next] = GetParam();
    writeHostDirectedScanning(QString::number(next.mode));
    startScanning(c, next.mode);
    if (next.litBefore > 0) {
        step(next.litBefore, kItem);
    } else {
        step(0, kWholeBar);
    }
    // Taken before the call, with frmNext removed. Comparing it with the same list afterwards
    // shows that the other controls kept their order among themselves.
    const QStringList others = without(stacking(c.bar), {"frmNext"});
    scannable().NextVK(identifierOf(c));
    EXPECT_EQ(framesColoured(c.bar, kFg), next.lit);
    EXPECT_EQ(focused(c.bar), next.focus);
    expectInFrontOfTheBarFramesAndBehindEveryButton({"frmNext"});
    EXPECT_EQ(without(stacking(c.bar), {"frmNext"}), others) << "nothing else moves";
    // In automatic scanning the next frame is hidden and is not drawn, so its pixels are examined
    // in directed scanning alone.
    if (next.mode == kDirected) {
        EXPECT_EQ(rimColoursOnScreen("frmNext", "cmdNext"), QSet<QRgb>{colourFromValue(kFg).rgb()});
    }
}

// Where the focus is when a key arrives.
enum class FocusOn { PictureButton, NextButton, FocusHolder };

// One key press with the mode and the focus it meets, the calls it must cause in their order, and
// what is lit afterwards.
struct KeyCase {
    const char* name;
    int16_t mode;
    FocusOn focus;
    int key;
    // Events and host calls in the form of expected(); button 3 is the lit one.
    QStringList calls;
    // The item the directed position lights afterwards (the position is item 3 when a picture
    // button has the focus, else item 1); 0: what was lit stays lit, the focus stays; -1: the
    // bar goes dark.
    int litAfter;
};

// In directed scanning the keys here also raise Navigate, except F12. It comes after the press on
// a picture button but before GoNextVK on the next button. In automatic scanning just F1 on a
// picture button and F12 have an effect; F2, F5, Space and Enter leave no call.
const KeyCase kKeyCases[] = {
    {"F1OnAPictureButtonAutomatic",
     kAutomatic,
     FocusOn::PictureButton,
     Qt::Key_F1,
     {"Pressed", "VKPressed", "Communicate"},
     0},
    {"F1OnAPictureButtonDirected",
     kDirected,
     FocusOn::PictureButton,
     Qt::Key_F1,
     {"Pressed", "VKPressed", "Communicate", "Navigate 112"},
     3},
    {"F12OnAPictureButtonAutomatic",
     kAutomatic,
     FocusOn::PictureButton,
     Qt::Key_F12,
     {"ShowScanner", "VKShowScanner"},
     0},
    {"F12OnAPictureButtonDirected",
     kDirected,
     FocusOn::PictureButton,
     Qt::Key_F12,
     {"ShowScanner", "VKShowScanner"},
     0},
    {"F12OnTheFocusHolderAutomatic",
     kAutomatic,
     FocusOn::FocusHolder,
     Qt::Key_F12,
     {"ShowScanner", "VKShowScanner"},
     0},
    {"F12OnTheFocusHolderDirected",
     kDirected,
     FocusOn::FocusHolder,
     Qt::Key_F12,
     {"ShowScanner", "VKShowScanner"},
     0},
    {"F12OnTheNextButton",
     kDirected,
     FocusOn::NextButton,
     Qt::Key_F12,
     {"ShowScanner", "VKShowScanner"},
     0},
    {"F2OnAPictureButtonAutomatic", kAutomatic, FocusOn::PictureButton, Qt::Key_F2, {}, 0},
    {"F5OnAPictureButtonAutomatic", kAutomatic, FocusOn::PictureButton, Qt::Key_F5, {}, 0},
    {"F1OnTheFocusHolderAutomatic", kAutomatic, FocusOn::FocusHolder, Qt::Key_F1, {}, 0},
    {"F1OnTheFocusHolderDirected",
     kDirected,
     FocusOn::FocusHolder,
     Qt::Key_F1,
     {"Navigate 112"},
     1},
    {"F1OnTheNextButtonDirected",
     kDirected,
     FocusOn::NextButton,
     Qt::Key_F1,
     {"Navigate 112", "GoNextVK", "VKGoNext"},
     -1},
    {"SpaceOnAPictureButtonAutomatic", kAutomatic, FocusOn::PictureButton, Qt::Key_Space, {}, 0},
    {"SpaceOnAPictureButtonDirected",
     kDirected,
     FocusOn::PictureButton,
     Qt::Key_Space,
     {"Navigate 32"},
     3},
    {"EnterOnAPictureButtonAutomatic", kAutomatic, FocusOn::PictureButton, Qt::Key_Enter, {}, 0},
    {"ReturnOnAPictureButtonDirected",
     kDirected,
     FocusOn::PictureButton,
     Qt::Key_Return,
     {"Navigate 13"},
     3},
};

class ScanningBarKeyDown : public ScanningBarTest,
                           public ::testing::WithParamInterface<std::tuple<ScanningCase, KeyCase>> {
};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarKeyDown,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kKeyCases)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarKeyDown, raisesTheWindowsEventsWhichReachTheHost)
{
    const auto& [c, key] = GetParam();
    // In automatic scanning no host file is needed, since a missing setting is read as 0.
    if (key.mode == kDirected) {
        writeHostDirectedScanning(QStringLiteral("1"));
    }
    startScanning(c, key.mode);
    switch (key.focus) {
    case FocusOn::PictureButton:
        step(1, kItem);
        // The directed position is moved by direction keys: two forward presses take it from 1 to
        // 3, so position, highlight and focus agree on item 3. The rows with litAfter 3 depend on
        // that.
        if (key.mode == kDirected) {
            pressKey(c.bar, c.forwardKey);
            pressKey(c.bar, c.forwardKey);
        } else {
            step(3, kItem);
        }
        break;
    case FocusOn::NextButton:
        scannable().NextVK(identifierOf(c));
        break;
    case FocusOn::FocusHolder:
        step(1, kGroup);
        break;
    }
    // Taken after the preparation and before the key, for the rows whose key must leave highlight
    // and focus alone.
    const QStringList litBefore = framesColoured(c.bar, kFg);
    const QString focusBefore = focused(c.bar);
    // The forward keys above have logged Navigate events of their own.
    log.calls.clear();
    pressKey(c.bar, key.key);
    EXPECT_EQ(hostCalls(), expected(key.calls, 3));
    if (key.litAfter > 0) {
        expectItemLit(key.litAfter);
    } else if (key.litAfter == 0) {
        EXPECT_EQ(framesColoured(c.bar, kFg), litBefore);
        EXPECT_EQ(focused(c.bar), focusBefore);
    } else {
        expectOnlyLit({}); // handed on to the next component
    }
}

// The ways a bar comes to show nothing lit.
enum class Darkening {
    Opened,
    StepForAnotherComponent,
    SetColor,
    VisibleAgain,
    BackFromTheResizeWindow,
    NextButtonHiddenWhileFocused,
    ClickOnAButton,
    Tab,
};

struct DarkCase {
    const char* name;
    // The mode in force once the darkening is done. The row that hides the next button passes
    // through directed scanning on the way and returns to automatic.
    int16_t mode;
    Darkening darkening;
};

const DarkCase kDarkCases[] = {
    {"OpenedAutomatic", kAutomatic, Darkening::Opened},
    {"OpenedDirected", kDirected, Darkening::Opened},
    {"StepForAnotherComponentAutomatic", kAutomatic, Darkening::StepForAnotherComponent},
    {"StepForAnotherComponentDirected", kDirected, Darkening::StepForAnotherComponent},
    {"SetColorDirected", kDirected, Darkening::SetColor},
    {"VisibleAgainAutomatic", kAutomatic, Darkening::VisibleAgain},
    {"VisibleAgainDirected", kDirected, Darkening::VisibleAgain},
    {"BackFromTheResizeWindowAutomatic", kAutomatic, Darkening::BackFromTheResizeWindow},
    {"BackFromTheResizeWindowDirected", kDirected, Darkening::BackFromTheResizeWindow},
    {"NextButtonHiddenWhileFocused", kAutomatic, Darkening::NextButtonHiddenWhileFocused},
    {"ClickOnAButtonAutomatic", kAutomatic, Darkening::ClickOnAButton},
    {"ClickOnAButtonDirected", kDirected, Darkening::ClickOnAButton},
    {"TabAutomatic", kAutomatic, Darkening::Tab},
};

class ScanningBarNothingLit
    : public ScanningBarTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, DarkCase>> {
protected:
    // Brings an already started bar into the state named by the case. Apart from Opened,
    // ClickOnAButton and Tab, each way lights something first, so the darkness afterwards is its
    // own effect.
    void darken(const DarkCase& dark)
    {
        const ScanningCase& c = m_case;
        switch (dark.darkening) {
        case Darkening::Opened:
            break;
        case Darkening::StepForAnotherComponent:
            step(3, kItem);
            scannable().Timer(3, QStringLiteral("id:someone else"), kItem);
            break;
        case Darkening::SetColor:
            step(3, kItem);
            // The colours and the mode stay the same; the call alone has to put out item 3.
            scannable().SetColor(kBg, kFg, dark.mode);
            break;
        case Darkening::VisibleAgain:
            step(3, kItem);
            scannable().HideVK();
            sendCommand(QStringLiteral("Visible"));
            break;
        case Darkening::BackFromTheResizeWindow:
            step(3, kItem);
            pressKey(c.bar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
            settle();
            // Shows that the bar was really replaced. If the shortcut had done nothing, the later
            // check for a visible bar would pass without any return.
            ASSERT_EQ(visibleWindows(), QStringList{c.resizeWindow});
            loaded(c.resizeWindow).widget()->close();
            settle();
            ASSERT_EQ(visibleWindows(), QStringList{c.bar});
            break;
        case Darkening::NextButtonHiddenWhileFocused:
            scannable().SetColor(kBg, kFg, kDirected);
            scannable().NextVK(identifier());
            ASSERT_EQ(focused(c.bar), "cmdNext");
            // Hides the button that has the focus. Qt then passes the focus along to another
            // widget, which could be an unlit picture button; it has to end on the holder.
            scannable().SetColor(kBg, kFg, kAutomatic);
            break;
        case Darkening::ClickOnAButton:
            clickOn(c.bar, "itButton7");
            // An unlit button can be clicked and publishes its text, here "Ανάγκη 7". Afterwards
            // the focus must not stay on it, or the next switch press would press it again.
            ASSERT_EQ(hostCalls(), expected({"Pressed", "VKPressed", "Communicate"}, 7));
            break;
        case Darkening::Tab:
            // Tab would normally move the focus on to the next widget in the window.
            pressKey(c.bar, Qt::Key_Tab);
            break;
        }
        // Back from the resize window the frames keep their design colours until scanning starts.
        EXPECT_EQ(framesColoured(c.bar, kFg), QStringList{});
    }
};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarNothingLit,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kDarkCases)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarNothingLit, theFocusHolderTakesTheSwitchSoNoUnlitButtonIsPressed)
{
    const auto& [c, dark] = GetParam();
    writeHostDirectedScanning(QString::number(dark.mode));
    startScanning(c, dark.mode);
    darken(dark);
    // Some of the ways change the mode for a while; the branches below depend on the final one.
    ASSERT_EQ(bar(c.bar)->DirectedScanning, dark.mode);
    EXPECT_EQ(focused(c.bar), "command1");
    // Drops what the darkening itself logged, such as the calls of the click on button 7.
    log.calls.clear();

    // The switch, as a real key on whatever the active window gives it to.
    pressKey(c.bar, Qt::Key_F1);
    if (dark.mode == kAutomatic) {
        EXPECT_EQ(hostCalls(), Calls{});
        EXPECT_EQ(framesColoured(c.bar, kFg), QStringList{});
        EXPECT_EQ(focused(c.bar), "command1");
    } else {
        // The press only lights the position, the first button.
        EXPECT_EQ(hostCalls(), expected({"Navigate 112"}, 0));
        EXPECT_EQ(framesColoured(c.bar, kFg), QStringList{"Frame1"});
        EXPECT_EQ(focused(c.bar), "itButton1");
    }
}

TEST_P(EachScanningBar, directionKeysInDirectedScanningMoveTheHighlightAndReachNoHost)
{
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(GetParam(), kDirected);
    step(1, kItem);
    pressKey(barName(), GetParam().backKey);
    // From item 1 one step back wraps to the next button, and one step forward from there returns
    // to 1.
    expectItemLit(11);
    pressKey(barName(), GetParam().forwardKey);
    expectItemLit(1);
    // The log holds the two Navigate events with their key codes and nothing else, so moving the
    // highlight sends neither a notification nor a text.
    EXPECT_EQ(hostCalls(), (Calls{Call{"Navigate", {virtualKeyText(GetParam().backKey)}},
                                  Call{"Navigate", {virtualKeyText(GetParam().forwardKey)}}}));
}

// Directed moves from item 1, in the bar's own terms: forward and back along its eleven items,
// and the two keys across it.
enum class Move { Forward, Back, Across, OtherAcross };

struct MoveCase {
    const char* name;
    // The keys pressed in order, beginning with item 1 lit and the position on item 1.
    QList<Move> moves;
    int lit;
};

// The bar is a ring of eleven: two steps back go 1, 11, 10; ten forward reach 11 and the eleventh
// returns to 1. Keys across the bar do not move the position but light it again, so two forward
// and one across end on item 3.
const MoveCase kMoves[] = {
    {"OneForward", {Move::Forward}, 2},
    {"OneBackWrapsToTheNextButton", {Move::Back}, 11},
    {"BackTwice", {Move::Back, Move::Back}, 10},
    {"BackThenForwardWrapsToTheFirst", {Move::Back, Move::Forward}, 1},
    {"TenForwardReachTheNextButton", QList<Move>(10, Move::Forward), 11},
    {"ElevenForwardWrapToTheFirst", QList<Move>(11, Move::Forward), 1},
    {"AcrossOnlyLightsAgain", {Move::Forward, Move::Forward, Move::Across}, 3},
    {"OtherAcrossOnlyLightsAgain", {Move::Forward, Move::Forward, Move::OtherAcross}, 3},
    {"AcrossOnTheNextButton", {Move::Back, Move::Across, Move::OtherAcross}, 11},
    {"AcrossOnTheFirst", {Move::Across}, 1},
};

class ScanningBarDirectedMove
    : public ScanningBarTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, MoveCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarDirectedMove,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kMoves)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarDirectedMove, wrapsAlongTheBarAndLightsThePosition)
{
    const auto& [c, move] = GetParam();
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(c, kDirected);
    step(1, kItem);
    for (qsizetype i = 0; i < move.moves.size(); ++i) {
        if (i == move.moves.size() - 1) {
            // What the last key lights comes from the position alone.
            step(1, kGroup);
        }
        switch (move.moves.at(i)) {
        case Move::Forward:
            pressKey(c.bar, c.forwardKey);
            break;
        case Move::Back:
            pressKey(c.bar, c.backKey);
            break;
        case Move::Across:
            pressKey(c.bar, c.acrossKeys.at(0));
            break;
        case Move::OtherAcross:
            pressKey(c.bar, c.acrossKeys.at(1));
            break;
        }
    }
    expectItemLit(move.lit);
    // Navigate, StartScan and VKInit are left out of the comparison; anything else, such as a
    // press or a text, would show up here.
    EXPECT_EQ(callsWithout({"Navigate", "StartScan", "VKInit"}), Calls{});
}

TEST_P(EachScanningBar, aHeldF1PressesOnce)
{
    startScanning(GetParam(), kAutomatic);
    step(6, kItem);
    // A held key repeats its key-down events, and a text published for each of them would say the
    // same thing several times.
    holdKeyOnFocus(barName(), Qt::Key_F1, 3);
    EXPECT_EQ(hostCalls(), expected({"Pressed", "VKPressed", "Communicate"}, 6));
}

TEST_P(EachScanningBar, aHeldF1OnTheNextButtonGoesOnOnce)
{
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(GetParam(), kDirected);
    scannable().NextVK(identifierOf(GetParam()));
    holdKeyOnFocus(barName(), Qt::Key_F1, 3);
    // The first key-down darkens the bar, and F1 on a dark directed bar would raise Navigate again
    // and light the first button. The single "Navigate 112" shows that the repeats did neither.
    EXPECT_EQ(hostCalls(), expected({"Navigate 112", "GoNextVK", "VKGoNext"}, 0));
}

TEST_P(EachScanningBar, clickingALitButtonPressesIt)
{
    startScanning(GetParam(), kAutomatic);
    step(8, kItem);
    clickOn(barName(), "itButton8");
    EXPECT_EQ(hostCalls(), expected({"Pressed", "VKPressed", "Communicate"}, 8));
}

// A click on the hidden focus holder during a group or whole-bar step.
struct HolderClickCase {
    const char* name;
    int16_t mode;
    // Whether the click counts as a press. If so, Pressed and VKPressed follow, but no
    // Communicate.
    bool pressed;
};

const HolderClickCase kHolderClicks[] = {
    {"Automatic", kAutomatic, true},
    {"Directed", kDirected, false},
};

class ScanningBarFocusHolderClick
    : public ScanningBarTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, HolderClickCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarFocusHolderClick,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kHolderClicks)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarFocusHolderClick, pressesWithoutPublishingOnlyInAutomaticScanning)
{
    const auto& [c, click] = GetParam();
    startScanning(c, click.mode);
    step(0, kWholeBar);
    clickOn(c.bar, "command1");
    EXPECT_EQ(hostCalls(), click.pressed ? expected({"Pressed", "VKPressed"}, 0) : Calls{});
}

TEST_P(EachScanningBar, f1ReleasedOnTheNextButtonResetsTheBarThenGoesToTheNextComponent)
{
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(GetParam(), kDirected);
    step(1, kItem);
    pressKey(barName(), GetParam().forwardKey);
    scannable().NextVK(identifierOf(GetParam()));
    // Confirms the start: the position's frame and the next frame are lit together, and both have
    // to go out.
    ASSERT_EQ(framesColoured(barName(), kFg), (QStringList{"Frame2", "frmNext"}));
    ASSERT_EQ(focused(barName()), "cmdNext");

    // Failing, the host's call shows whether the bar was dark before it.
    log.failing << "VKGoNext";
    pressKey(barName(), Qt::Key_F1);
    // The host's call failed, so nothing after it could have reset the bar; being dark here, it
    // was reset before the call.
    expectOnlyLit({});
    EXPECT_EQ(context().notices().openKinds().size(), 1);
    // Ends the forced failure, so the empty log after the click below comes from the button and
    // not from a failing call.
    log.failing.clear();

    log.calls.clear();
    clickOn(barName(), "cmdNext");
    EXPECT_EQ(hostCalls(), Calls{}) << "a click on the next button does nothing";
}

TEST_P(EachScanningBar, pressedLooksLastThreeHundredMilliseconds)
{
    writeHostDirectedScanning(QStringLiteral("1"));
    startScanning(GetParam(), kDirected);
    step(1, kItem);
    for (int i = 0; i < 3; ++i) {
        // Three steps forward take the position from 1 to 4, so the first F1 presses "itButton4".
        pressKey(barName(), GetParam().forwardKey);
    }
    itButton* button4 = buttonNamed("itButton4");
    itButton* next = buttonNamed("cmdNext");
    QElapsedTimer clock;
    // Started before the first press, so the measured time cannot be shorter than the time the
    // look lasted.
    clock.start();
    pressKey(barName(), Qt::Key_F1);
    // Moves the focus to the next button, which the second F1 then presses while button 4 still
    // looks pressed. The two looks have a timer each and must not end one another.
    scannable().NextVK(identifierOf(GetParam()));
    pressKey(barName(), Qt::Key_F1);
    EXPECT_EQ(button4->appearance(), itButton::kPressedLook);
    EXPECT_EQ(next->appearance(), itButton::kPressedLook);
    EXPECT_TRUE(timerNamed("Timer4")->isActive());
    EXPECT_TRUE(timerNamed("TimerNext")->isActive());

    // qWaitFor keeps processing events, without which the timers could not fire, and gives up
    // after a second.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return button4->appearance() == itButton::kNormalLook &&
                   next->appearance() == itButton::kNormalLook;
        },
        1000));
    // The interval is 300; the lower limit of 250 leaves room for a timer that fires a little
    // early.
    EXPECT_GE(clock.elapsed(), 250);
    // Each timer has to stop once the look is back to normal, or it would go on firing every 300
    // milliseconds.
    EXPECT_FALSE(timerNamed("Timer4")->isActive());
    EXPECT_FALSE(timerNamed("TimerNext")->isActive());
}

TEST_P(EachScanningBar, inAnotherModeAPressOnlyShowsThePressedLook)
{
    writeHostDirectedScanning(QStringLiteral("2"));
    startScanning(GetParam(), 2);
    step(5, kItem);
    itButton* button5 = buttonNamed("itButton5");
    QElapsedTimer clock;
    clock.start();
    pressKey(barName(), Qt::Key_F1);
    EXPECT_EQ(button5->appearance(), itButton::kPressedLook);
    // A click, another key and a click on the focus holder are tried as well, since in modes 0 and
    // 1 some of these lead to calls.
    clickOn(barName(), "itButton5");
    pressKey(barName(), Qt::Key_F3);
    clickOn(barName(), "command1");
    EXPECT_EQ(hostCalls(), Calls{});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return button5->appearance() == itButton::kNormalLook; }, 1000));
    EXPECT_GE(clock.elapsed(), 250);
    // Looked at a second time after the pressed look has ended, so a call put off until the timer
    // fires would be caught too.
    EXPECT_EQ(hostCalls(), Calls{});
}

// Window shortcuts; the target windows of Ctrl+C and Ctrl+Shift+R may not exist.
struct ShortcutCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool laterModesExist;
    // Empty: the bar stays; otherwise the window that replaces it ("resize", "construction").
    const char* opens;
    // The layout of the ten picture buttons afterwards. It is left empty where another window
    // opens, because the bar is gone and is not compared.
    QList<int16_t> captionLayouts;
    // The window the key asks for that is not there ("resize", "construction"): the bar stays
    // and a notice names the window.
    const char* missing = "";
};

// The parentheses matter: they make ten copies of the value, while braces would make a list of two
// numbers. Both lists must stand above the table, which copies them during its initialization.
const QList<int16_t> kAllShown(10, itButton::kPictureWithLabel);
const QList<int16_t> kAllHidden(10, itButton::kPictureOnly);

// The modifiers have to match exactly. Ctrl+C opens the construction window but Ctrl+Shift+C does
// nothing, Ctrl+R does nothing without Shift, and an added Alt disables Ctrl+L.
const ShortcutCase kShortcuts[] = {
    {"CtrlCWithoutConstruction", Qt::Key_C, Qt::ControlModifier, false, "", kAllHidden,
     "construction"},
    {"CtrlShiftRWithoutResize", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, false, "",
     kAllHidden, "resize"},
    {"CtrlCOpensConstruction", Qt::Key_C, Qt::ControlModifier, true, "construction", {}},
    {"CtrlShiftROpensResize",
     Qt::Key_R,
     Qt::ControlModifier | Qt::ShiftModifier,
     true,
     "resize",
     {}},
    {"CtrlShiftCDoesNothing", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true, "",
     kAllHidden},
    {"CtrlRDoesNothing", Qt::Key_R, Qt::ControlModifier, true, "", kAllHidden},
    {"CtrlLShowsTheLabels", Qt::Key_L, Qt::ControlModifier, false, "", kAllShown},
    {"CtrlShiftLHidesTheLabels", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, false, "",
     kAllHidden},
    {"CtrlAltLDoesNothing", Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, false, "",
     kAllHidden},
    {"EscapeDoesNothing", Qt::Key_Escape, Qt::NoModifier, true, "", kAllHidden},
};

class ScanningBarShortcut
    : public ScanningBarTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, ShortcutCase>> {};

INSTANTIATE_TEST_SUITE_P(ScanningBar, ScanningBarShortcut,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kShortcuts)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScanningBarShortcut, actsOnTheBarOrOpensTheWindowOfItsOrientation)
{
    const auto& [c, shortcut] = GetParam();
    if (shortcut.laterModesExist) {
        standInFor({c.resizeWindow, c.constructionWindow, c.languageWindow});
    } else {
        withoutWindows({c.resizeWindow, c.constructionWindow, c.languageWindow});
    }
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=No")});
    startScanning(c, kAutomatic);
    // All labels start hidden, so the row for Ctrl+L shows a real change.
    ASSERT_EQ(captionLayouts(c.bar), kAllHidden);
    // With item 2 lit, a shortcut that leaves the bar in place can be seen to leave the highlight
    // alone as well.
    step(2, kItem);
    pressKey(c.bar, shortcut.key, shortcut.modifiers);
    // Turns the kind from the table into the window of this orientation, so one table serves both
    // bars and a shortcut that opened the other bar's window would fail.
    const auto windowOf = [&c](const QString& kind) {
        return kind == "resize" ? c.resizeWindow : c.constructionWindow;
    };
    const QString opens = QString::fromLatin1(shortcut.opens);
    const QString missing = QString::fromLatin1(shortcut.missing);
    if (opens.isEmpty()) {
        EXPECT_EQ(visibleWindows(), QStringList{c.bar});
        EXPECT_EQ(captionLayouts(c.bar), shortcut.captionLayouts);
        expectOnlyLit({"Frame2"});
        if (missing.isEmpty()) {
            EXPECT_TRUE(context().notices().openKinds().isEmpty());
        } else {
            EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("key")});
            // The message must contain the window's name in quotation marks, so the notice tells
            // which window was asked for.
            EXPECT_TRUE(context()
                            .notices()
                            .messageOf(QStringLiteral("key"))
                            .contains('"' + windowOf(missing) + '"'))
                << context().notices().messageOf(QStringLiteral("key")).toStdString();
        }
    } else {
        const QString target = windowOf(opens);
        // The list has exactly one entry, so the window was loaded once and no other came with it.
        EXPECT_EQ(laterModeLoads, QStringList{target});
        EXPECT_EQ(visibleWindows(), QStringList{target});
        EXPECT_FALSE(isLoaded(c.bar));
    }
    EXPECT_EQ(hostCalls(), Calls{});
}

TEST_P(EachScanningBar, aReloadWithoutAHostSettingKeepsTheModeTheScannerSet)
{
    const ScanningCase& c = GetParam();
    standInFor({c.constructionWindow});
    // The host setting is left out on purpose: read at load it would give 0, so the mode 1 can
    // come from SetColor alone.
    startScanning(c, kDirected);
    pressKey(c.bar, Qt::Key_C, Qt::ControlModifier);
    settle();
    // The bar must really have been unloaded; showing a bar that is still loaded would prove
    // nothing about a reload.
    ASSERT_FALSE(isLoaded(c.bar));
    bar(c.bar)->show();
    EXPECT_EQ(bar(c.bar)->DirectedScanning, kDirected);
    const itButton* next = buttonNamed("cmdNext");
    EXPECT_TRUE(next->isVisibleTo(bar(c.bar)->widget()));
    // Visibility alone is not enough, since the button needs a place in the layout too; here the
    // reload arranged the bar for the kept mode.
    EXPECT_GT(next->Width(), 0) << "laid out for directed scanning";
}

TEST_P(EachScanningBar, aFailingPublishEndsThePressAfterThePressedEvent)
{
    startScanning(GetParam(), kAutomatic);
    step(3, kItem);
    log.failing << "Communicate";
    pressKey(barName(), Qt::Key_F1);
    // The call that fails is not in the log, so the list ends with VKPressed. Pressed and its
    // notification have gone out before the text is published.
    EXPECT_EQ(hostCalls(), expected({"Pressed", "VKPressed"}, 3));
    EXPECT_EQ(context().notices().openKinds().size(), 1);
    // The pressed look is shown although publishing failed, so it does not depend on the host's
    // call succeeding.
    EXPECT_EQ(buttonNamed("itButton3")->appearance(), itButton::kPressedLook);
}

TEST_F(ScanningBarTest, withoutAnOwnerAPressStillPublishesItsText)
{
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    writeLabels(numberedTexts(QStringLiteral("Ανάγκη")));
    // The bar is opened without a component, so no scanner is attached to receive its events.
    ScanningBar* window = &context().windows.get<ScanningBar>(kHorizontalScanning.bar);
    window->show();
    clickOn(kHorizontalScanning.bar, "itButton2");
    // Set directly on the window, as there is no component whose SetColor could do it. The F3 that
    // follows would raise Navigate in this mode and must get by without an owner.
    window->DirectedScanning = kDirected;
    pressKey(kHorizontalScanning.bar, Qt::Key_F3);
    // The whole log is compared: the text of the click is its single entry, with no notification
    // before it and nothing from F3 after it.
    EXPECT_EQ(log.calls, Calls{communicate(QStringLiteral("Ανάγκη 2"))});
}

} // namespace
} // namespace halvenrow
