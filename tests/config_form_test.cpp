/*
 * Drives the selection form through its own widgets, by mouse and keyboard, and checks what
 * follows: which windows are visible, which bar the shared state names and what Halven.ini holds.
 * A test writes any settings it needs first, opens the form, acts on it, lets events settle and
 * only then looks at the outcome. Run, the exit button and the close box all end the form, but
 * they differ in what they store, so the same settings keys are read back after each of them. Two
 * tests swap in a component that throws once the form is open, to see which steps a failure stops
 * and what notice it leaves.
 */
#include "controls/it_button.h"
#include "file_system/file_system_object.h"
#include "ini_component/ini_editor.h"
#include "settings/settings.h"
#include "support/use_mode_fixture.h"
#include "units/twip_rect.h"
#include "window/failure_notices.h"
#include "window/units.h"
#include "window/window.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QTest>

namespace halvenrow {
namespace {

using testing::kConfigForm;
using testing::kHorizontalBar;
using testing::kVerticalBar;
using testing::numberedTexts;

class ConfigFormTest : public testing::UseModeTest {
protected:
    // The labels are written in the constructor, before a test body can open the form or start a
    // bar.
    ConfigFormTest() { writeLabels(numberedTexts(QStringLiteral("Ανάγκη"))); }

    // The selection form as the first start shows it: no settings file yet.
    void openForm()
    {
        createActivate();
        // ASSERT_EQ needs a function returning void, and on failure it leaves only openForm; the
        // calling test runs on.
        ASSERT_EQ(visibleWindows(), QStringList{kConfigForm});
    }

    // Looks the button up anew at each call, so a test that unloads the form and opens it again
    // does not keep a pointer into the earlier form.
    QAbstractButton* control(const QString& name)
    {
        return loaded(kConfigForm).control<QAbstractButton>(name);
    }

    // The lookup result is used unchecked, so the name must be that of a control on the loaded
    // form.
    bool isChecked(const QString& option) { return control(option)->isChecked(); }

    // Chooses an option and runs, with the mouse.
    void run(const QString& option)
    {
        // The option has to be clicked before CmdRun, because Run acts on whatever is chosen at
        // that moment. Settling is part of the helper, as callers check the windows right after
        // it.
        clickControl(kConfigForm, option);
        clickControl(kConfigForm, QStringLiteral("CmdRun"));
        settle();
    }
};

struct ControlCase {
    QString name;
    QString caption;
    // In twips, 1440 to the inch, relative to the form: left, top, width, height.
    TwipRect rect;
};

TEST_F(ConfigFormTest, showsItsControlsInTabOrderWithNothingChosen)
{
    openForm();
    QWidget* form = loaded(kConfigForm).widget();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvane: Επιλογή Διαλόγου"));
    // windowType() gives the type without the other window flags, so added hints would not disturb
    // this check.
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_EQ(form->size(), QSize(twipSizeToPixelsX(3630), twipSizeToPixelsY(3810)));

    // The rows stand in tab order, not in order of position: CmdExit is the lowest control, at
    // 3120, yet comes second. The last check compares the focus chain with this very order, so
    // moving a row changes what the test demands.
    const ControlCase controls[] = {
        {QStringLiteral("CmdRun"), QStringLiteral("&Εκτέλεση"), {960, 360, 1935, 495}},
        {QStringLiteral("CmdExit"), QStringLiteral("&Έξοδος"), {1680, 3120, 1215, 495}},
        {QStringLiteral("OptVer"), QStringLiteral("&Κάθετα"), {960, 1680, 1215, 495}},
        {QStringLiteral("OptHor"), QStringLiteral("&Οριζόντια"), {960, 1080, 1215, 495}},
        {QStringLiteral("OptNot"), QStringLiteral("Καν&ένα"), {960, 2280, 1215, 495}},
    };
    QStringList names;
    for (const ControlCase& c : controls) {
        QAbstractButton* button = control(c.name);
        // Stops here when a control is not found, since the lines below use the pointer.
        ASSERT_NE(button, nullptr) << c.name.toStdString();
        EXPECT_EQ(button->text(), c.caption) << c.name.toStdString();
        // Positions and sizes go through different conversions, twipsToPixels for left and top and
        // twipSizeToPixels for width and height. The expected values must keep that split.
        EXPECT_EQ(button->geometry(),
                  QRect(twipsToPixelsX(c.rect.left), twipsToPixelsY(c.rect.top),
                        twipSizeToPixelsX(c.rect.width), twipSizeToPixelsY(c.rect.height)))
            << c.name.toStdString();
        names << c.name;
    }
    // Nothing chosen does not mean three empty options: the form opens with OptNot checked, which
    // stands for no bar.
    EXPECT_FALSE(isChecked(QStringLiteral("OptVer")));
    EXPECT_FALSE(isChecked(QStringLiteral("OptHor")));
    EXPECT_TRUE(isChecked(QStringLiteral("OptNot")));

    QStringList tabOrder;
    QWidget* first = control(QStringLiteral("CmdRun"));
    QWidget* each = first;
    // Qt's focus chain is a ring, so the walk ends when it is back at CmdRun. It also passes
    // through widgets that are not in the table, and those are skipped by name. The test comes
    // after the body so that CmdRun itself is recorded.
    do {
        if (names.contains(each->objectName())) {
            tabOrder << each->objectName();
        }
        each = each->nextInFocusChain();
    } while (each != first);
    EXPECT_EQ(tabOrder, names);
}

// The options are one tab stop, entered at the chosen one; the arrow keys move within them.
TEST_F(ConfigFormTest, tabEntersTheOptionsAtTheChosenOneAndLeavesThemAsOneStop)
{
    // Nothing clicked: the form opens with "Καν&ένα" chosen.
    const struct {
        // The option that must receive the focus. Rows with clicked false rely on the form's own
        // starting choice, so they can only name OptNot.
        const char* chosen;
        bool clicked;
        bool backwards;
    } rows[] = {{"OptNot", false, false},
                {"OptNot", false, true},
                {"OptHor", true, false},
                {"OptVer", true, false},
                {"OptHor", true, true}};
    for (const auto& row : rows) {
        openForm();
        QWidget* form = loaded(kConfigForm).widget();
        // Without an active window QApplication::focusWidget() can be null, and the key click
        // below needs a target.
        activate(form);
        if (row.clicked) {
            clickControl(kConfigForm, QLatin1String(row.chosen));
        }
        // Starts next to the options on the side the row comes from. Forwards the ring runs
        // CmdExit, options, CmdRun; backwards it runs CmdRun, options, CmdExit. For {"OptHor",
        // true, true}, Shift+Tab from CmdRun must land on OptHor, and a second one on CmdExit.
        control(row.backwards ? QStringLiteral("CmdRun") : QStringLiteral("CmdExit"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        row.backwards ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(row.chosen))
            << row.chosen << (row.backwards ? " backwards" : "");
        // If the options were separate stops, this second key would land on another option instead
        // of on a command button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        row.backwards ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(),
                  row.backwards ? QStringLiteral("CmdExit") : QStringLiteral("CmdRun"))
            << "one stop for the three options";
        // The next row opens the form again and expects it in its starting state, so this one has
        // to be gone, events included.
        loaded(kConfigForm).unload();
        settle();
    }
}

// Three clicks with three checks each. After OptHor the expected states are true for OptHor and
// false for the other two. OptNot is clicked last although it was chosen at the start, so it is
// seen both going off and coming on again.
TEST_F(ConfigFormTest, theOptionsFormOneGroup)
{
    openForm();
    for (const QString& option :
         {QStringLiteral("OptHor"), QStringLiteral("OptVer"), QStringLiteral("OptNot")}) {
        clickControl(kConfigForm, option);
        for (const QString& other :
             {QStringLiteral("OptHor"), QStringLiteral("OptVer"), QStringLiteral("OptNot")}) {
            EXPECT_EQ(isChecked(other), other == option) << "after " << option.toStdString();
        }
    }
}

struct AcceleratorCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    const char* name;
    // Must be the Greek letter that follows the & in the option's caption. Latin letters that look
    // the same are different code points.
    char16_t letter;
    QString option;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes a failure show the row's name instead of the raw bytes.
void PrintTo(const AcceleratorCase& c, std::ostream* out)
{
    *out << c.name;
}

class Accelerators : public ConfigFormTest,
                     public ::testing::WithParamInterface<AcceleratorCase> {};

// Only two options have a row. OptNot is already chosen when the form opens, so waiting for it to
// become checked would prove nothing.
const AcceleratorCase kAccelerators[] = {
    {"AltKappaChoosesVertical", u'Κ', QStringLiteral("OptVer")},
    {"AltOmicronChoosesHorizontal", u'Ο', QStringLiteral("OptHor")},
};

INSTANTIATE_TEST_SUITE_P(ConfigForm, Accelerators, ::testing::ValuesIn(kAccelerators),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Accelerators, altAndTheUnderlinedLetterChoose)
{
    openForm();
    pressKey(kConfigForm, GetParam().letter, Qt::AltModifier);
    // The choice need not be made by the time the key press returns, so this runs the event loop
    // until the option is checked or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return isChecked(GetParam().option); }));
}

TEST_F(ConfigFormTest, altEpsilonRuns)
{
    openForm();
    // With OptNot left chosen, Run would open no bar, and there would be no window to wait for.
    clickControl(kConfigForm, QStringLiteral("OptHor"));
    pressKey(kConfigForm, u'Ε', Qt::AltModifier);
    // The list must equal the bar alone, so the wait ends only when the bar is up and the form is
    // no longer visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWindows() == QStringList{kHorizontalBar}; }));
    EXPECT_EQ(storedValue(QStringLiteral("Config"), QStringLiteral("ActiveForm")), kHorizontalBar);
}

struct RunCase {
    const char* name;
    QString option;
    // The text expected under ActiveForm. For a bar it is the bar's window name; for no bar it is
    // the word Not, while currentBar is then an empty string.
    QString stored;
    QStringList visible;
    QString currentBar;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class RunWithChoice : public ConfigFormTest, public ::testing::WithParamInterface<RunCase> {};

// clang-format off
const RunCase kRuns[] = {
    // name, option, stored choice, visible windows, CurrentBar
    {"Horizontal", QStringLiteral("OptHor"), kHorizontalBar, {kHorizontalBar}, kHorizontalBar},
    {"Vertical", QStringLiteral("OptVer"), kVerticalBar, {kVerticalBar}, kVerticalBar},
    {"Nothing", QStringLiteral("OptNot"), QStringLiteral("Not"), {}, QString()},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ConfigForm, RunWithChoice, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RunWithChoice, startsTheBarStoresTheChoiceAndCloses)
{
    const RunCase& c = GetParam();
    openForm();
    run(c.option);
    EXPECT_FALSE(isLoaded(kConfigForm));
    EXPECT_EQ(visibleWindows(), c.visible);
    EXPECT_EQ(state().CurrentBar, c.currentBar);
    EXPECT_EQ(storedValue(QStringLiteral("Config"), QStringLiteral("ActiveForm")), c.stored);
    // Checks raw bytes, not just the value: [Config] must be the first section and lines must end
    // with CR LF. For the Nothing row the file starts with "[Config]", CR LF, "ActiveForm=Not", CR
    // LF. Only the start is compared, because the form's rectangle is stored in the same file.
    EXPECT_TRUE(readFile(QStringLiteral("Halven.ini"))
                    .startsWith("[Config]\r\nActiveForm=" + c.stored.toLatin1() + "\r\n"))
        << readFile(QStringLiteral("Halven.ini")).toStdString();
    EXPECT_FALSE(storedValue(QStringLiteral("ConfigFormSize"), QStringLiteral("Width")).isEmpty())
        << "closing stores the form's rectangle";
}

TEST_F(ConfigFormTest, runOpensTheBarBeforeTheFormCloses)
{
    openForm();
    // The starting text stays in place if the signal does not come, so a failure then says why.
    QStringList visibleAtClose{QStringLiteral("(the form did not close)")};
    // The list is taken while the signal is being handled. At that moment the bar must already be
    // visible and the form must have dropped out of the list.
    QObject::connect(&loaded(kConfigForm), &Window::unloaded,
                     [&] { visibleAtClose = visibleWindows(); });
    run(QStringLiteral("OptHor"));
    EXPECT_EQ(visibleAtClose, QStringList{kHorizontalBar});
}

TEST_F(ConfigFormTest, runWithoutTheSettingsFileStartsTheBarAndStoresNothing)
{
    openForm();
    // The assertion also shows that opening the form has created the file. Once it is removed, Run
    // must bring back neither the choice nor the form's rectangle.
    ASSERT_TRUE(QFile::remove(nativeFile(QStringLiteral("Halven.ini"))));
    run(QStringLiteral("OptVer"));
    EXPECT_EQ(visibleWindows(), QStringList{kVerticalBar});
    EXPECT_EQ(state().CurrentBar, kVerticalBar);
    EXPECT_FALSE(fileExists(QStringLiteral("Halven.ini")));
}

struct CloseCase {
    const char* name;
    bool closeBox;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClosingWithoutRun : public ConfigFormTest, public ::testing::WithParamInterface<CloseCase> {};

const CloseCase kCloses[] = {{"Exit", false}, {"CloseBox", true}};

INSTANTIATE_TEST_SUITE_P(ConfigForm, ClosingWithoutRun, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ClosingWithoutRun, storesTheRectangleButNotTheChoice)
{
    // A stored choice of no bar still lets the form open, which openForm asserts. It also gives a
    // known value that a wrongly stored choice would replace.
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Not")});
    openForm();
    Window* form = &loaded(kConfigForm);
    form->setLeft(1500);
    // The half twip shows that fractions survive: the file must read 750.5, with a point.
    form->setTop(750.5F);
    // Read before closing, since the form is unloaded when the file is checked.
    const float width = form->Width();
    const float height = form->Height();
    // Chooses a bar without running it. If closing stored the choice, ActiveForm would change from
    // Not to the horizontal bar's name.
    clickControl(kConfigForm, QStringLiteral("OptHor"));

    if (GetParam().closeBox) {
        form->widget()->close();
    } else {
        clickControl(kConfigForm, QStringLiteral("CmdExit"));
    }
    settle();

    EXPECT_FALSE(isLoaded(kConfigForm));
    EXPECT_TRUE(visibleWindows().isEmpty());
    EXPECT_EQ(state().CurrentBar, QString());
    EXPECT_EQ(storedValue(QStringLiteral("Config"), QStringLiteral("ActiveForm")),
              QStringLiteral("Not"));
    const QString section = QStringLiteral("ConfigFormSize");
    EXPECT_EQ(storedValue(section, QStringLiteral("Left")), QStringLiteral("1500"));
    EXPECT_EQ(storedValue(section, QStringLiteral("Top")), QStringLiteral("750.5"));
    EXPECT_EQ(storedValue(section, QStringLiteral("Width")), twipsText(width));
    EXPECT_EQ(storedValue(section, QStringLiteral("Height")), twipsText(height));
}

// The component's INI component, except that nothing can be written.
class ReadOnlyIni : public IniEditorComponent {
public:
    // Only saving is overridden; whatever else the base class offers works as before.
    void ProfileSaveItem(const QString&, const QString&, const QString&) override
    {
        throw Error(QStringLiteral("The settings file cannot be written."));
    }
};

TEST_P(ClosingWithoutRun, aRectangleThatCannotBeStoredIsShownAsANoticeAndTheFormStillCloses)
{
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Not")});
    openForm();
    // Registered after the form has opened, so opening still uses the ordinary component and only
    // what is obtained afterwards throws.
    module().hostComponents().registerFactory(kIniComponent,
                                              [] { return std::make_unique<ReadOnlyIni>(); });
    if (GetParam().closeBox) {
        loaded(kConfigForm).widget()->close();
    } else {
        clickControl(kConfigForm, QStringLiteral("CmdExit"));
    }
    settle();
    EXPECT_FALSE(isLoaded(kConfigForm));
    EXPECT_EQ(context().notices().openKinds().size(), 1);
    // The kind is taken from the list rather than named. value(0) gives an empty string for an
    // empty list, so a failed count above does not end in an invalid access. The message is a line
    // about the closing, followed by the text of the thrown error.
    EXPECT_EQ(context().notices().messageOf(context().notices().openKinds().value(0)),
              QStringLiteral("Το κλείσιμο του παραθύρου δεν ολοκληρώθηκε.\n"
                             "The settings file cannot be written."));
}

TEST_F(ConfigFormTest, opensAtItsStoredRectangle)
{
    writeSettings({QStringLiteral("[ConfigFormSize]"), QStringLiteral("Height=4500"),
                   QStringLiteral("Left=3000"), QStringLiteral("Top=1500"),
                   QStringLiteral("Width=4050")});
    openForm();
    Window* form = &loaded(kConfigForm);
    EXPECT_EQ(form->Left(), 3000);
    EXPECT_EQ(form->Top(), 1500);
    EXPECT_EQ(form->Width(), 4050);
    EXPECT_EQ(form->Height(), 4500);
    // The stored size is the outer one: it is compared with the frame geometry, which includes any
    // title bar and border.
    EXPECT_EQ(form->widget()->frameGeometry(),
              QRect(twipsToPixelsX(3000), twipsToPixelsY(1500), twipSizeToPixelsX(4050),
                    twipSizeToPixelsY(4500)));
}

TEST_F(ConfigFormTest, aSecondRunAfterEscapeReplacesTheChoiceAndTheBarTheHostAddresses)
{
    openForm();
    run(QStringLiteral("OptHor"));
    ASSERT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    configure(QStringLiteral("Not Show Label"));
    // Parentheses make a list of ten equal values, one for each button; braces would make a list
    // of the two values 10 and kPictureOnly.
    EXPECT_EQ(captionLayouts(kHorizontalBar), QList<int16_t>(10, itButton::kPictureOnly))
        << "the host's commands reach the bar the form started";

    pressKey(kHorizontalBar, Qt::Key_Escape);
    settle();
    ASSERT_EQ(visibleWindows(), QStringList{kConfigForm});
    // OptHor was chosen in the first round, so OptNot being checked shows that the earlier choice
    // is not carried over.
    EXPECT_TRUE(isChecked(QStringLiteral("OptNot"))) << "each showing starts afresh";
    run(QStringLiteral("OptVer"));

    EXPECT_EQ(visibleWindows(), QStringList{kVerticalBar});
    EXPECT_EQ(state().CurrentBar, kVerticalBar);
    EXPECT_EQ(storedValue(QStringLiteral("Config"), QStringLiteral("ActiveForm")), kVerticalBar);
    // The same command as before must now act on the vertical bar, which shows that the host's
    // target moved along with the second choice.
    configure(QStringLiteral("Not Show Label"));
    EXPECT_EQ(captionLayouts(kVerticalBar), QList<int16_t>(10, itButton::kPictureOnly));
    EXPECT_FALSE(isLoaded(kHorizontalBar));
}

TEST_F(ConfigFormTest, aBarThatCannotLoadAtRunIsShownAsANoticeAndNothingIsStored)
{
    // Gives ActiveForm a known value, so that a choice stored before the failure would show.
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Not")});
    openForm();
    // Swapped in only after the form is open. Run then has to load the bar through a file system
    // whose reads throw, and the error must surface before the choice is stored and before the
    // form closes.
    module().hostComponents().registerFactory(kFileSystemComponent, [] {
        class UnreadableFiles : public FileSystemService {
        public:
            std::unique_ptr<TextReader> OpenTextFileForReading(const QString&) override
            {
                throw Error(QStringLiteral("The set cannot be read."));
            }
        };
        return std::make_unique<UnreadableFiles>();
    });
    run(QStringLiteral("OptHor"));
    EXPECT_EQ(context().notices().openKinds(), QStringList{QStringLiteral("run")});
    EXPECT_EQ(context().notices().messageOf(QStringLiteral("run")),
              QStringLiteral("Η επιλογή του πίνακα δεν ολοκληρώθηκε.\nThe set cannot be read."));
    EXPECT_EQ(storedValue(QStringLiteral("Config"), QStringLiteral("ActiveForm")),
              QStringLiteral("Not"));
    EXPECT_TRUE(isLoaded(kConfigForm)) << "the failure ended Run before the form closed";
}

} // namespace
} // namespace halvenrow
