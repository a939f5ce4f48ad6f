/*
 * Drives the two use mode bars from outside, with button clicks, keys, accessible presses and host
 * commands, and checks which sentences reach the host and which windows are left open. A test
 * first writes the settings and labels, then openBar activates the module, which reads them and
 * shows the stored bar. The host's side is recorded in log, and the loads of stood-in windows in
 * laterModeLoads. Tests that concern both bars run once for each BarCase, and key tables feed the
 * others. The last tests take KeyPreview alone, on a plain window with two push buttons.
 */
#include "bar/use_mode_bar.h"
#include "controls/it_button.h"
#include "support/use_mode_fixture.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/key_preview.h"
#include "window/units.h"
#include "window/window.h"

#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace halvenrow {
namespace {

using testing::Call;
using testing::Calls;
using testing::kConfigForm;
using testing::kHorizontalBar;
using testing::kVerticalBar;
using testing::numberedTexts;

// Ten entries, one for each button of a bar, to compare with captionLayouts in a single check.
const QList<int16_t> kAllShown(10, itButton::kPictureWithLabel);
const QList<int16_t> kAllHidden(10, itButton::kPictureOnly);

// Builds the log entry expected for one press: the text of the button and the class id of the
// publisher. Tests compare the whole list of calls, so a missing, extra or reordered call fails as
// well.
Call communicate(const QString& text)
{
    return Call{QStringLiteral("Communicate"), {text, kPublisherClsid}};
}

class UseModeBarTest : public testing::UseModeTest {
protected:
    // Starts the bar through the host's Activate, as the stored choice asks, with ten labelled
    // buttons.
    void openBar(const QString& bar, const QString& label = QStringLiteral("Yes"),
                 const QStringList& moreSettings = {})
    {
        // The settings have to be on disk before createActivate, since ActiveForm decides which
        // bar it shows. moreSettings comes last, so a test can append sections of its own, as
        // StoredRectangle does with its geometry.
        writeSettings(QStringList{QStringLiteral("[Config]"), QStringLiteral("ActiveForm=") + bar,
                                  QStringLiteral("[Parametrs]"), QStringLiteral("Label=") + label} +
                      moreSettings);
        // A set that the test wrote beforehand is kept. Without this check the texts of a test
        // such as anEmptyTextIsHandedOnEmpty would be replaced by the numbered ones.
        if (!fileExists(QStringLiteral("Dialog Sets/Halven/Urgent.set"))) {
            writeLabels(numberedTexts(QStringLiteral("Ανάγκη")));
        }
        createActivate();
        ASSERT_EQ(visibleWindows(), QStringList{bar});
    }

    // Fetches the widget anew at each call, so after a reload it gives the new widget and not the
    // one a test saw earlier.
    QWidget* barWidget(const QString& bar) { return loaded(bar).widget(); }
};

// What the two bars differ in.
struct BarCase {
    QString bar;
    QString caption;
    float designWidth;
    float designHeight;
    QString resizeWindow;
    QString constructionWindow;
    QString languageWindow;
};

// GoogleTest finds this overload by the type of the parameter and prints the bar's name in its
// messages, not the raw bytes of the struct.
void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << c.bar.toStdString();
}

// The sizes are in twips: 9180 by 1815 is 612 by 121 pixels, and 1965 by 8865 is 131 by 591. The
// captions are compared letter for letter with the window title, so the spelling here has to match
// the bar's own.
const BarCase kBarCases[] = {
    {QStringLiteral("DialogHorA"), QStringLiteral("Korvane: Πινακάς Επίγουσας Ανάγκης"), 9180, 1815,
     QStringLiteral("DialogHorR"), QStringLiteral("DialogHorC"), QStringLiteral("SelectBarHor")},
    {QStringLiteral("DialogVerA"), QStringLiteral("Korvane: Πίνακας Διαλόγου"), 1965, 8865,
     QStringLiteral("DialogVerR"), QStringLiteral("DialogVerC"), QStringLiteral("SelectBarVer")},
};

// Combines the fixture with a BarCase, so each TEST_P of this class runs once for the horizontal
// and once for the vertical bar.
class EachUseModeBar : public UseModeBarTest, public ::testing::WithParamInterface<BarCase> {};

// The bar's name becomes the end of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new case needs a distinct name of that form.
INSTANTIATE_TEST_SUITE_P(UseModeBar, EachUseModeBar, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return info.param.bar.toStdString(); });

TEST_P(EachUseModeBar, opensBorderlessWithItsCaptionAtTheDesignSize)
{
    const BarCase& c = GetParam();
    openBar(c.bar);
    Window* bar = &loaded(c.bar);
    QWidget* widget = bar->widget();
    EXPECT_EQ(widget->windowTitle(), c.caption);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(bar->Width(), c.designWidth);
    EXPECT_EQ(bar->Height(), c.designHeight);
    // The bar has no frame, so the size of the widget equals the converted outer size with nothing
    // to subtract.
    EXPECT_EQ(widget->size(),
              QSize(twipSizeToPixelsX(c.designWidth), twipSizeToPixelsY(c.designHeight)));
    EXPECT_EQ(state().CurrentBar, c.bar);
}

TEST_P(EachUseModeBar, pressingAButtonHandsItsTextToTheHost)
{
    openBar(GetParam().bar);
    clickButton(GetParam().bar, 4);
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 4"))}));
}

TEST_P(EachUseModeBar, ctrlShiftROpensTheResizeWindowAndUnloadsTheBar)
{
    const BarCase& c = GetParam();
    standInFor({c.resizeWindow, c.constructionWindow, c.languageWindow});
    openBar(c.bar);
    pressKey(c.bar, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(laterModeLoads, QStringList{c.resizeWindow});
    EXPECT_EQ(visibleWindows(), QStringList{c.resizeWindow});
    EXPECT_FALSE(isLoaded(c.bar));
    // CurrentBar outlives the unload of the bar's window: it still holds the bar although isLoaded
    // has just been false for the same name.
    EXPECT_EQ(state().CurrentBar, c.bar) << "the host's commands still address this bar";
}

TEST_P(EachUseModeBar, ctrlCOpensConstructionWithLanguageSelectionInFrontAndUnloadsTheBar)
{
    const BarCase& c = GetParam();
    standInFor({c.resizeWindow, c.constructionWindow, c.languageWindow});
    openBar(c.bar);
    pressKey(c.bar, Qt::Key_C, Qt::ControlModifier);
    // laterModeLoads keeps the order of loading: construction first, then language selection,
    // which ends up in front.
    EXPECT_EQ(laterModeLoads, (QStringList{c.constructionWindow, c.languageWindow}));
    QStringList expected{c.constructionWindow, c.languageWindow};
    // visibleWindows is compared in name order, which says nothing about stacking. Sorting the
    // expected names keeps the check right whatever the names in BarCase are.
    expected.sort();
    EXPECT_EQ(visibleWindows(), expected);
    EXPECT_FALSE(isLoaded(c.bar));
}

TEST_P(EachUseModeBar, escapeReturnsToTheSelectionForm)
{
    openBar(GetParam().bar);
    pressKey(GetParam().bar, Qt::Key_Escape);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    EXPECT_FALSE(isLoaded(GetParam().bar));
}

TEST_F(UseModeBarTest, pressesReachTheHostInPressOrderEachThroughItsOwnSentence)
{
    openBar(kHorizontalBar);
    clickButton(kHorizontalBar, 4);
    clickButton(kHorizontalBar, 4);
    clickButton(kHorizontalBar, 9);
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 4")),
                                communicate(QStringLiteral("Ανάγκη 4")),
                                communicate(QStringLiteral("Ανάγκη 9"))}));
    // Three presses create three sentence objects. A repeated text is not merged with the one
    // before and an instance is not used twice.
    EXPECT_EQ(log.instancesCreated, 3);
}

TEST_F(UseModeBarTest, anEmptyTextIsHandedOnEmpty)
{
    QStringList labels = numberedTexts(QStringLiteral("Ανάγκη"));
    // The list counts from 0 and the buttons from 1, so entry 3 is the text of button 4.
    labels[3].clear();
    // Written before openBar, which then finds a set in place and leaves the cleared text alone.
    writeLabels(labels);
    openBar(kHorizontalBar);
    clickButton(kHorizontalBar, 4);
    EXPECT_EQ(log.calls, (Calls{communicate(QString())}));
}

TEST_F(UseModeBarTest, aButtonWithItsLabelHiddenStillHandsItsText)
{
    openBar(kHorizontalBar, QStringLiteral("No"));
    // Makes sure that the labels really are hidden, since otherwise the press would prove nothing
    // beyond the ordinary case.
    ASSERT_EQ(captionLayouts(kHorizontalBar), kAllHidden);
    clickButton(kHorizontalBar, 4);
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 4"))}));
}

TEST_F(UseModeBarTest, loadsPicturesTextsAndColoursOfTheSet)
{
    QStringList pictures;
    QStringList colours;
    // Each button gets values of its own, so two that are mixed up show. Button 1 has red 20 and
    // blue 235, button 10 has red 200 and blue 55.
    for (int k = 1; k <= 10; ++k) {
        pictures << QStringLiteral("\\Glossaria\\Halven\\p%1.png").arg(k);
        colours << QString::number(rgbValue(20 * k, 0, 255 - 20 * k));
    }
    writeDialogSet(pictures, numberedTexts(QStringLiteral("Νερό")), colours);
    openBar(kHorizontalBar);
    for (int k = 1; k <= 10; ++k) {
        const itButton* b = button(kHorizontalBar, k);
        EXPECT_EQ(b->Text(), QStringLiteral("Νερό %1").arg(k));
        // The set stores the picture path relative to the base folder, with a leading backslash;
        // the button holds the joined path.
        EXPECT_EQ(b->picturePath(), base() + pictures.at(k - 1));
        EXPECT_EQ(b->faceColour(), rgbValue(20 * k, 0, 255 - 20 * k));
        EXPECT_EQ(b->captionLayout(), itButton::kPictureWithLabel);
    }
}

TEST_F(UseModeBarTest, withoutTheDialogSetFolderTheBarOpensInItsDesignState)
{
    // Writes the settings itself and does not call openBar, because openBar would create the label
    // file and with it the folder that has to be absent here.
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                   QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    createActivate();
    ASSERT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    // A button that belongs to no bar supplies the design colour, so the test follows the control
    // if its default changes.
    const itButton design;
    for (int k = 1; k <= 10; ++k) {
        const itButton* b = button(kHorizontalBar, k);
        EXPECT_EQ(b->Text(), QString());
        EXPECT_EQ(b->picturePath(), QString());
        EXPECT_EQ(b->faceColour(), design.faceColour());
        EXPECT_EQ(b->captionLayout(), itButton::kPictureWithLabel);
    }
    clickButton(kHorizontalBar, 1);
    // A button without a text still reaches the host, with an empty sentence, and the absent
    // folder raises no notice.
    EXPECT_EQ(log.calls, (Calls{communicate(QString())}));
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

// One key press with its modifiers. The name is used both in failure messages and as the end of
// the test name, so it has to be unique within its table and contain only letters, digits and
// underscores.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class EscapeWithModifiers : public UseModeBarTest, public ::testing::WithParamInterface<KeyCase> {};

// Shift, Ctrl and Alt give eight combinations and all of them are here: Escape leaves the bar
// whatever is held with it.
const KeyCase kEscapes[] = {
    {"Plain", Qt::Key_Escape, Qt::NoModifier},
    {"Shift", Qt::Key_Escape, Qt::ShiftModifier},
    {"Ctrl", Qt::Key_Escape, Qt::ControlModifier},
    {"Alt", Qt::Key_Escape, Qt::AltModifier},
    {"CtrlShift", Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier},
    {"CtrlAlt", Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier},
    {"ShiftAlt", Qt::Key_Escape, Qt::ShiftModifier | Qt::AltModifier},
    {"CtrlShiftAlt", Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier},
};

INSTANTIATE_TEST_SUITE_P(UseModeBar, EscapeWithModifiers, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EscapeWithModifiers, unloadsTheBarAndShowsTheSelectionFormAfresh)
{
    openBar(kHorizontalBar);
    // Taken before the key so that the file can be compared byte for byte afterwards.
    const QByteArray settings = readFile(QStringLiteral("Halven.ini"));
    pressKey(kHorizontalBar, GetParam().key, GetParam().modifiers);
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    auto* optNot = loaded(kConfigForm).control<QRadioButton>(QStringLiteral("OptNot"));
    // The stored choice is still DialogHorA, yet the form comes up with OptNot checked: it starts
    // afresh and does not preselect the bar just left.
    EXPECT_TRUE(optNot->isChecked());
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), settings) << "the bar stores nothing";
    EXPECT_EQ(state().CurrentBar, kHorizontalBar);
    EXPECT_TRUE(log.calls.isEmpty());
}

class KeysWithoutCommand : public UseModeBarTest, public ::testing::WithParamInterface<KeyCase> {};

// Mostly near misses of the bar's commands, which are Ctrl+C, Ctrl+Shift+R, Ctrl+L and
// Ctrl+Shift+L. One modifier too many, too few or exchanged must do nothing, so the modifiers have
// to be compared as a whole and not bit by bit.
const KeyCase kKeysWithoutCommand[] = {
    {"CtrlShiftC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
    {"CtrlAltC", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier},
    {"AltC", Qt::Key_C, Qt::AltModifier},
    {"PlainC", Qt::Key_C, Qt::NoModifier},
    {"CtrlAltR", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier},
    {"CtrlShiftAltR", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier},
    {"CtrlR", Qt::Key_R, Qt::ControlModifier},
    {"ShiftR", Qt::Key_R, Qt::ShiftModifier},
    {"PlainL", Qt::Key_L, Qt::NoModifier},
    {"ShiftL", Qt::Key_L, Qt::ShiftModifier},
    {"AltL", Qt::Key_L, Qt::AltModifier},
    {"CtrlAltL", Qt::Key_L, Qt::ControlModifier | Qt::AltModifier},
    {"CtrlShiftAltL", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier},
    {"ShiftSpace", Qt::Key_Space, Qt::ShiftModifier},
    {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier},
    {"AltEnter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier},
    {"F1", Qt::Key_F1, Qt::NoModifier},
};

INSTANTIATE_TEST_SUITE_P(UseModeBar, KeysWithoutCommand, ::testing::ValuesIn(kKeysWithoutCommand),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeysWithoutCommand, leaveTheBarAsItIs)
{
    const BarCase& names = kBarCases[0];
    standInFor({names.resizeWindow, names.constructionWindow, names.languageWindow});
    openBar(kHorizontalBar);
    // A QPointer becomes null when its widget is deleted, so a reloaded bar is noticed even if the
    // new widget happened to get the old address.
    const QPointer<QWidget> widget = barWidget(kHorizontalBar);
    // Both label states are tried because a key wrongly taken for a label command changes nothing
    // when the labels are already in the state it sets.
    for (const QString& command :
         {QStringLiteral("Show Label"), QStringLiteral("Not Show Label")}) {
        configure(command);
        const QList<int16_t> before = captionLayouts(kHorizontalBar);
        pressKey(kHorizontalBar, GetParam().key, GetParam().modifiers);
        EXPECT_EQ(captionLayouts(kHorizontalBar), before) << command.toStdString();
    }
    // Lets pending work finish first, so that a reload or a window that only comes later is not
    // missed by the checks below.
    settle();
    EXPECT_EQ(barWidget(kHorizontalBar), widget.data()) << "the bar was reloaded";
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_TRUE(laterModeLoads.isEmpty());
    EXPECT_TRUE(log.calls.isEmpty()) << "a key pressed a button";
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

// The keys that press a focused push button.
const KeyCase kPressingKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

// Runs the held key test for Space, Return and the keypad's Enter. Qt reports the last one with
// KeypadModifier, which must not count as a modifier that stops the press.
class PressingKeys : public UseModeBarTest, public ::testing::WithParamInterface<KeyCase> {};

INSTANTIATE_TEST_SUITE_P(UseModeBar, PressingKeys, ::testing::ValuesIn(kPressingKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PressingKeys, pressTheButtonTabReachedOnceHoweverLongTheyAreHeld)
{
    openBar(kHorizontalBar);
    activate(barWidget(kHorizontalBar));
    // Starts from a known button: three Tabs from button 1 pass 2 and 3 and end on button 4, which
    // also checks that the tab order follows the numbering.
    button(kHorizontalBar, 1)->takeFocus();
    for (int i = 0; i < 3; ++i) {
        pressKey(kHorizontalBar, Qt::Key_Tab);
    }
    ASSERT_EQ(barWidget(kHorizontalBar)->focusWidget(), button(kHorizontalBar, 4));
    holdKeyOnFocus(kHorizontalBar, GetParam().key, 4, GetParam().modifiers);
    // One call for the whole time the key is held: its repeats must not send the sentence again.
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 4"))}));
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
}

TEST_P(EachUseModeBar, anAccessiblePressHandsTheTextToTheHostAsAClickDoes)
{
    openBar(GetParam().bar);
    pressAccessibly(button(GetParam().bar, 7));
    // The press goes through the accessibility interface and not the mouse, and has to end in the
    // same call as a click on that button.
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 7"))}));
}

TEST_F(UseModeBarTest, anAccessiblePressOnTheHiddenBarHandsNothingOn)
{
    openBar(kHorizontalBar);
    configure(QStringLiteral("Invisible"));
    // Emptied after the command, so that the check below sees only what the accessible press adds.
    log.calls.clear();
    pressAccessibly(button(kHorizontalBar, 2));
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_P(EachUseModeBar, ctrlCOpensTheRealConstructionWindowWithTheSet)
{
    const BarCase& c = GetParam();
    // Only language selection is replaced here, so the construction window is the real one. That
    // is why laterModeLoads names a single window although two become visible.
    standInFor({c.languageWindow});
    openBar(c.bar);
    pressKey(c.bar, Qt::Key_C, Qt::ControlModifier);
    settle();
    QStringList expected{c.constructionWindow, c.languageWindow};
    expected.sort();
    EXPECT_EQ(visibleWindows(), expected);
    EXPECT_EQ(laterModeLoads, QStringList{c.languageWindow});
    EXPECT_FALSE(isLoaded(c.bar));
    // Shows that the construction window loaded the same label set the bar was using, not just
    // that it opened.
    EXPECT_EQ(button(c.constructionWindow, 4)->Text(), QStringLiteral("Ανάγκη 4"));
    EXPECT_TRUE(context().notices().openKinds().isEmpty());
}

// afterKey is what the key makes of the ten captions, afterReload what the next load of the bar
// makes of them. The two differ in each case, which proves that the key's effect is not kept.
struct LabelKeyCase {
    const char* name;
    QString labelSetting;
    Qt::KeyboardModifiers modifiers;
    QList<int16_t> afterKey;
    QList<int16_t> afterReload;
};

void PrintTo(const LabelKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class LabelKeys : public UseModeBarTest, public ::testing::WithParamInterface<LabelKeyCase> {};

// With Label=No the bar starts with its labels hidden, Ctrl+L shows all ten, and the reload reads
// No again and hides them.
const LabelKeyCase kLabelKeys[] = {
    {"CtrlLShowsHiddenLabels", QStringLiteral("No"), Qt::ControlModifier, kAllShown, kAllHidden},
    {"CtrlShiftLHidesShownLabels", QStringLiteral("Yes"), Qt::ControlModifier | Qt::ShiftModifier,
     kAllHidden, kAllShown},
    // An empty setting does not touch the captions: a reload shows the fresh controls' design.
    {"CtrlShiftLWithoutSetting", QString(), Qt::ControlModifier | Qt::ShiftModifier, kAllHidden,
     kAllShown},
};

INSTANTIATE_TEST_SUITE_P(UseModeBar, LabelKeys, ::testing::ValuesIn(kLabelKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LabelKeys, setTheCaptionLayoutUntilTheNextLoadAppliesTheSettingAgain)
{
    const LabelKeyCase& c = GetParam();
    openBar(kHorizontalBar, c.labelSetting);
    // The settings as they were before the key; an unchanged file is the reason why the reload can
    // bring the old layout back.
    const QByteArray settings = readFile(QStringLiteral("Halven.ini"));
    pressKey(kHorizontalBar, Qt::Key_L, c.modifiers);
    EXPECT_EQ(captionLayouts(kHorizontalBar), c.afterKey);
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), settings) << "the key stores nothing";

    // Back to the selection form and into the bar again, as a carer would.
    pressKey(kHorizontalBar, Qt::Key_Escape);
    // The form does not preselect the bar, so the choice has to be made again before CmdRun opens
    // it.
    clickControl(kConfigForm, QStringLiteral("OptHor"));
    clickControl(kConfigForm, QStringLiteral("CmdRun"));
    settle();
    ASSERT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_EQ(captionLayouts(kHorizontalBar), c.afterReload);
}

TEST_F(UseModeBarTest, aHeldKeyActsOnce)
{
    openBar(kHorizontalBar);
    QWidget* widget = barWidget(kHorizontalBar);
    activate(widget);
    // Keys go to the focused control as they would from a keyboard, or to the window itself if
    // nothing in it has the focus.
    QWidget* receiver = widget->focusWidget() != nullptr ? widget->focusWidget() : widget;
    const auto send = [receiver](int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
        // Built by hand because the test has to set the auto-repeat flag, which marks the events a
        // held key produces after the first.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(receiver, &press);
    };
    send(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, false);
    ASSERT_EQ(captionLayouts(kHorizontalBar), kAllHidden);
    // Shows the labels again between the first press and the repeat. Otherwise a repeat that hid
    // them once more would leave no trace.
    configure(QStringLiteral("Show Label"));
    send(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, true);
    EXPECT_EQ(captionLayouts(kHorizontalBar), kAllShown) << "a repeat acted again";
    send(Qt::Key_Escape, Qt::NoModifier, true);
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar}) << "a repeat acted";
}

TEST_F(UseModeBarTest, theFocusedButtonGetsTheKeysThatTheBarLeavesOpen)
{
    openBar(kHorizontalBar);
    activate(barWidget(kHorizontalBar));
    auto* focused = qobject_cast<itButton*>(barWidget(kHorizontalBar)->focusWidget());
    ASSERT_NE(focused, nullptr);
    // The spy sits on the button and not on the bar, so it counts only keys that the bar let
    // through after acting on them.
    QSignalSpy keyDowns(focused, &itButton::keyDown);
    pressKey(kHorizontalBar, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(keyDowns.count(), 1) << "a key that leaves the bar open goes on to the button";
    pressKey(kHorizontalBar, Qt::Key_Escape);
    // Still 1 from Ctrl+L before: Escape unloaded the bar, and the key must not be delivered to a
    // button whose window has gone.
    EXPECT_EQ(keyDowns.count(), 1) << "a key that closed the bar went on to the button";
}

// A stored rectangle and where it puts the first and last button.
struct GeometryCase {
    const char* name;
    QString bar;
    QString section;
    float left;
    float top;
    float width;
    float height;
    TwipRect firstButton;
    TwipRect lastButton;
};

void PrintTo(const GeometryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Runs the layout test for each stored rectangle in kGeometries. Positions and sizes there are in
// twips.
class StoredRectangle : public UseModeBarTest,
                        public ::testing::WithParamInterface<GeometryCase> {};

// clang-format off
const GeometryCase kGeometries[] = {
    // name, bar, geometry section, stored Left, Top, Width, Height, itButton1, itButton10
    {"HorizontalDesignSize", QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"),
     1500, 3000, 9180, 1815, {100, 100, 808, 1615}, {8272, 100, 808, 1615}},
    {"HorizontalNarrow", QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"),
     0, 0, 2000, 900, {100, 100, 90, 700}, {1810, 100, 90, 700}},
    {"HorizontalWide", QStringLiteral("DialogHorA"), QStringLiteral("DialogHorSize"),
     712.5, 45, 12000, 1500, {100, 100, 1090, 1300}, {10810, 100, 1090, 1300}},
    {"VerticalDesignSize", QStringLiteral("DialogVerA"), QStringLiteral("DialogVerSize"),
     3000, 1500, 1965, 8865, {100, 100, 1765, 776.5F}, {100, 7988.5F, 1765, 776.5F}},
    {"VerticalShort", QStringLiteral("DialogVerA"), QStringLiteral("DialogVerSize"),
     150, 150, 3000, 6000, {100, 100, 2800, 490}, {100, 5410, 2800, 490}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(UseModeBar, StoredRectangle, ::testing::ValuesIn(kGeometries),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected buttons follow from margins and gaps of 100 twips: ten buttons and eleven spaces
// fill the bar's length. At width 9180 a button is (9180 - 1100) / 10 = 808 wide, and the tenth
// starts at 100 + 9 * 908 = 8272. Across the bar it is the size less 200, so 1815 gives 1615.
TEST_P(StoredRectangle, placesTheBarAndLaysOutItsButtonsFromIt)
{
    const GeometryCase& c = GetParam();
    openBar(c.bar, QStringLiteral("Yes"),
            {QStringLiteral("[%1]").arg(c.section), QStringLiteral("Height=%1").arg(c.height),
             QStringLiteral("Left=%1").arg(c.left), QStringLiteral("Top=%1").arg(c.top),
             QStringLiteral("Width=%1").arg(c.width)});
    Window* bar = &loaded(c.bar);
    EXPECT_EQ(bar->Left(), c.left);
    EXPECT_EQ(bar->Top(), c.top);
    EXPECT_EQ(bar->Width(), c.width);
    EXPECT_EQ(bar->Height(), c.height);
    // Compared through pixelRect because the edges are rounded, not the size. For HorizontalWide
    // the left edge 712.5 is 47.5 pixels and becomes 48, the right edge 847.5 becomes 848, so the
    // bar is 800 wide.
    EXPECT_EQ(bar->widget()->geometry(), pixelRect({c.left, c.top, c.width, c.height}));
    // The first and last button are enough to catch a wrong size or gap, since an error in either
    // adds up over the nine steps between them.
    for (const auto& [k, expected] : {std::pair{1, c.firstButton}, std::pair{10, c.lastButton}}) {
        const itButton* b = button(c.bar, k);
        EXPECT_EQ(b->Left(), expected.left) << "itButton" << k;
        EXPECT_EQ(b->Top(), expected.top) << "itButton" << k;
        EXPECT_EQ(b->Width(), expected.width) << "itButton" << k;
        EXPECT_EQ(b->Height(), expected.height) << "itButton" << k;
    }
    EXPECT_EQ(button(c.bar, 1)->geometry(), pixelRect(c.firstButton));
}

TEST_F(UseModeBarTest, failingSentenceShowsANoticeThatTakesNoFocusAndTheBarKeepsWorking)
{
    openBar(kHorizontalBar);
    // Makes each Communicate sentence fail until the list is cleared. A failed sentence leaves no
    // entry in log.calls, which is why only button 6 appears there later.
    log.failing << QStringLiteral("Communicate");
    clickButton(kHorizontalBar, 4);
    clickButton(kHorizontalBar, 5);
    QApplication::processEvents();

    // Two presses failed, but both are of the kind "press" and share one notice.
    EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("press")});
    EXPECT_TRUE(context().notices().messageOf(QStringLiteral("press")).contains("Communicate"));
    QList<QWidget*> notices;
    // The notice is a window of its own and not a child of the bar, so it has to be looked for
    // among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("FailureNotice") && top->isVisible()) {
            notices << top;
        }
    }
    ASSERT_EQ(notices.size(), 1) << "one notice for one kind of failure";
    EXPECT_FALSE(notices.front()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), barWidget(kHorizontalBar));
    // Button 5 was the last one clicked. If the notice had taken the focus, a person working by
    // keyboard would lose their place.
    EXPECT_EQ(QApplication::focusWidget(), button(kHorizontalBar, 5));

    log.failing.clear();
    clickButton(kHorizontalBar, 6);
    EXPECT_EQ(log.calls, (Calls{communicate(QStringLiteral("Ανάγκη 6"))}));
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    pressKey(kHorizontalBar, Qt::Key_Escape);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
}

// The key preview on its own: a window and two controls, one of them focused.
class KeyPreviewTest : public ::testing::Test {
protected:
    KeyPreviewTest()
        : m_window(new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint))
    {
        m_first = new QPushButton(QStringLiteral("first"), m_window.get());
        m_second = new QPushButton(QStringLiteral("second"), m_window.get());
        m_second->move(0, 40);
        // The handler records the key first and hides the window afterwards, so seen holds the key
        // that closed the window too.
        new KeyPreview(m_window.get(), [this](const KeyStroke& key) {
            seen.append(key);
            if (closeOnKey) {
                m_window->hide();
            }
        });
        m_window->resize(200, 100);
        m_window->show();
        m_window->activateWindow();
        // A constructor cannot use the ASSERT macros, which return from the function, so this is
        // an EXPECT. The wait matters because a widget gets the keyboard focus only in an active
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    QWidget* window() { return m_window.get(); }

    QList<KeyStroke> seen;
    bool closeOnKey = false;
    QPushButton* m_first = nullptr;
    QPushButton* m_second = nullptr;

private:
    // Owns the two buttons as children, so their plain pointers are never deleted here. Being
    // declared last it is destroyed first, while seen and closeOnKey, which the handler uses,
    // still exist.
    std::unique_ptr<QWidget> m_window;
};

TEST_F(KeyPreviewTest, seesAKeyOnceWhenTheFocusedControlPassesItOn)
{
    m_second->setFocus();
    // A push button leaves F5 to its window, so the key travels up through the window's filter.
    QTest::keyClick(m_second, Qt::Key_F5, Qt::ShiftModifier);
    // The key is delivered to the button and then again to its window, and both pass the filter. A
    // single entry shows that the second delivery is recognised as the same key.
    EXPECT_EQ(seen, (QList<KeyStroke>{{vk::F5, shift::Shift}}));
}

TEST_F(KeyPreviewTest, seesAKeyOnceAtTheWindowWhenNoControlHasTheFocus)
{
    if (QWidget* focused = window()->focusWidget()) {
        // Takes the focus from the button first, so that the window itself becomes the receiver
        // and the key arrives there without passing a control.
        focused->clearFocus();
    }
    window()->setFocus();
    ASSERT_EQ(window()->focusWidget(), window());
    QTest::keyClick(window(), Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier);
    // The modifiers are a sum of flags, so Ctrl and Alt together are one value in one stroke.
    EXPECT_EQ(seen, (QList<KeyStroke>{{vk::Escape, shift::Ctrl + shift::Alt}}));
}

TEST_F(KeyPreviewTest, ignoresReleasesAndModifierPresses)
{
    m_first->setFocus();
    // Shift on its own is a key press to Qt, but it must not be reported as a stroke; it counts
    // only as the modifier of another key.
    QTest::keyPress(m_first, Qt::Key_Shift);
    QTest::keyRelease(m_first, Qt::Key_Shift);
    QTest::keyRelease(m_first, Qt::Key_A);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(KeyPreviewTest, aKeyThatClosedTheWindowGoesNoFurther)
{
    m_first->setFocus();
    QSignalSpy clicks(m_first, &QPushButton::clicked);
    closeOnKey = true;
    // Space would normally click the focused button when released. The handler hides the window on
    // the press, so the press has to be swallowed for clicks to stay at 0.
    QTest::keyClick(m_first, Qt::Key_Space);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(clicks.count(), 0) << "the button acted on a key its window had closed on";
}

} // namespace
} // namespace halvenrow
