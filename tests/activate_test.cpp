/*
 * Checks how creating the Activate object chooses the first window, and how the host's
 * configuration commands then act on the current bar. A typical test writes Halven.ini, creates
 * the object, sends commands and compares the visible windows, the loaded widgets and the caption
 * layouts with what is expected. State().CurrentBar links the two halves: start-up sets it when it
 * opens a bar, and the commands reach that bar even after its window was unloaded. Other tests
 * cover failing loads and the creation of public classes by name.
 */
#include "controls/it_button.h"
#include "file_system/file_system_object.h"
#include "support/use_mode_fixture.h"
#include "window/failure_notices.h"
#include "window/window.h"

#include <halvenrow/activate.h>
#include <halvenrow/error.h>
#include <halvenrow/publisher.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>

namespace halvenrow {
namespace {

using testing::kConfigForm;
using testing::kHorizontalBar;
using testing::kVerticalBar;
using testing::numberedTexts;

// One entry for each of the ten buttons. The lists are compared whole with captionLayouts(), so a
// single button that missed a label command fails the test.
const QList<int16_t> kAllShown(10, itButton::kPictureWithLabel);
const QList<int16_t> kAllHidden(10, itButton::kPictureOnly);

// The component's own file service, except that no file can be opened for reading.
class UnreadableFiles : public FileSystemService {
public:
    std::unique_ptr<TextReader> OpenTextFileForReading(const QString& path) override
    {
        throw Error(QStringLiteral("The file %1 cannot be read.").arg(path));
    }
};

class ActivateTest : public testing::UseModeTest {
protected:
    // The labels are written before any test body runs, so they are in place when creating the
    // object loads a bar.
    ActivateTest() { writeLabels(numberedTexts(QStringLiteral("Ανάγκη"))); }

    // Creating the object runs the start-up, which reads ActiveForm, so the settings have to be on
    // disk before createActivate(). A test that must arrange something between the two steps calls
    // them itself.
    void startWith(const QString& activeForm, const QString& label = QStringLiteral("Yes"))
    {
        writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=") + activeForm,
                       QStringLiteral("[Parametrs]"), QStringLiteral("Label=") + label});
        createActivate();
    }

    // Affects the bar loads that follow. A bar already loaded keeps what it has read, so call this
    // before the load that is meant to fail.
    void makeFilesUnreadable()
    {
        module().hostComponents().registerFactory(
            kFileSystemComponent, [] { return std::make_unique<UnreadableFiles>(); });
    }

    // The bar's widget, or nullptr when the bar is not loaded.
    QWidget* loadedWidget(const QString& bar) const
    {
        // Window::widget() loads the window, so asking it straight away would create the very bar
        // whose absence a test wants to see.
        return isLoaded(bar) ? window(bar)->widget() : nullptr;
    }
};

TEST_F(ActivateTest, firstStartWithoutSettingsCreatesAnEmptyFileAndShowsTheSelectionForm)
{
    ASSERT_FALSE(fileExists(QStringLiteral("Halven.ini")));
    // With no base directory given, the creation is expected to fill in the current directory and
    // to put the new file there.
    state().BaseDirectory.clear();
    createActivate();
    EXPECT_EQ(state().BaseDirectory, QDir::currentPath());
    EXPECT_TRUE(fileExists(QStringLiteral("Halven.ini")));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), QByteArray());
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    EXPECT_EQ(state().CurrentBar, QString());

    // No bar has been chosen yet, so there is none for the command to load. With a current bar the
    // same command would load it, as CommandsToTheUnloadedBar shows.
    configure(QStringLiteral("Show Label"));
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_FALSE(isLoaded(kVerticalBar));
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
}

struct StartupCase {
    const char* name;
    QStringList settings;
    QString shown;
    // Stays empty when the selection form opens, because that form is not a bar.
    QString currentBar;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartupChoice : public ActivateTest, public ::testing::WithParamInterface<StartupCase> {};

// clang-format off
const StartupCase kStartupChoices[] = {
    // name, Halven.ini, the window shown, CurrentBar
    {"Horizontal", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA")},
     kHorizontalBar, kHorizontalBar},
    {"Vertical", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogVerA")},
     kVerticalBar, kVerticalBar},
    {"Not", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Not")},
     kConfigForm, QString()},
    {"Empty", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=")},
     kConfigForm, QString()},
    {"KeyAbsent", {QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")},
     kConfigForm, QString()},
    {"LowerCase", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=dialoghora")},
     kConfigForm, QString()},
    {"Junk", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Πίνακας")},
     kConfigForm, QString()},
    {"ScanningBar", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorS")},
     kConfigForm, QString()},
    {"LongerName", {QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorAB")},
     kConfigForm, QString()},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Activate, StartupChoice, ::testing::ValuesIn(kStartupChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// Names are compared whole and by case: DialogHorA opens its bar, while dialoghora and
// DialogHorAB, which only resemble it, lead to the selection form. So does DialogHorS, although it
// has the form of a bar's name.
TEST_P(StartupChoice, opensTheStoredWindow)
{
    const StartupCase& c = GetParam();
    writeSettings(c.settings);
    // Taken before the creation as the baseline. Only a missing file is created at start-up; an
    // existing one must keep its bytes.
    const QByteArray settings = readFile(QStringLiteral("Halven.ini"));
    createActivate();
    EXPECT_EQ(visibleWindows(), QStringList{c.shown});
    EXPECT_EQ(state().CurrentBar, c.currentBar);
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), settings) << "start-up stores nothing";
}

struct CommandCase {
    const char* name;
    // Holds a class name instead of a command in the UnknownClassName tests.
    QString command;
};

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandsBeforeAnyBar : public ActivateTest,
                             public ::testing::WithParamInterface<CommandCase> {};

const CommandCase kAllCommands[] = {
    {"Resize", QStringLiteral("Resize")},        {"EndTellarium", QStringLiteral("End Tellarium")},
    {"ShowLabel", QStringLiteral("Show Label")}, {"NotShowLabel", QStringLiteral("Not Show Label")},
    {"Visible", QStringLiteral("Visible")},      {"Invisible", QStringLiteral("Invisible")},
};

INSTANTIATE_TEST_SUITE_P(Activate, CommandsBeforeAnyBar, ::testing::ValuesIn(kAllCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CommandsBeforeAnyBar, doNothing)
{
    standInFor({QStringLiteral("DialogHorR"), QStringLiteral("DialogVerR")});
    startWith(QStringLiteral("Not"));
    EXPECT_NO_THROW(configure(GetParam().command));
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_FALSE(isLoaded(kVerticalBar));
    EXPECT_TRUE(laterModeLoads.isEmpty());
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
}

class CommandsOutsideTheTable : public ActivateTest,
                                public ::testing::WithParamInterface<CommandCase> {};

// Near misses of real commands, differing by case, a blank or a line end, along with an empty text
// and a foreign word. They show that a command is neither trimmed nor folded to one case before it
// is compared.
const CommandCase kNotCommands[] = {
    {"LowerCase", QStringLiteral("not show label")},
    {"UpperCase", QStringLiteral("INVISIBLE")},
    {"MixedCase", QStringLiteral("Not show Label")},
    {"LeadingBlank", QStringLiteral(" Invisible")},
    {"TrailingBlank", QStringLiteral("Not Show Label ")},
    {"LineEnd", QStringLiteral("Invisible\r\n")},
    {"ResizeLowerCase", QStringLiteral("resize")},
    {"EndLowerCase", QStringLiteral("end tellarium")},
    {"Empty", QString()},
    {"Other", QStringLiteral("Hide")},
};

INSTANTIATE_TEST_SUITE_P(Activate, CommandsOutsideTheTable, ::testing::ValuesIn(kNotCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Each check answers one way a near miss could be taken for its command: a changed widget for a
// reload, the visible windows for Invisible or End Tellarium, the layouts for Not Show Label, and
// the recorded loads for Resize.
TEST_P(CommandsOutsideTheTable, areIgnored)
{
    standInFor({QStringLiteral("DialogHorR")});
    startWith(kHorizontalBar);
    // A QPointer becomes null when its widget is destroyed, so a replaced bar cannot pass by
    // reusing a stale address.
    const QPointer<QWidget> widget = loadedWidget(kHorizontalBar);
    EXPECT_NO_THROW(configure(GetParam().command));
    settle();
    // Were the bar unloaded, both sides would be null and still equal; the check of the visible
    // windows that follows rules this out.
    EXPECT_EQ(loadedWidget(kHorizontalBar), widget.data());
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_EQ(captionLayouts(kHorizontalBar), kAllShown);
    EXPECT_TRUE(laterModeLoads.isEmpty());
}

TEST_F(ActivateTest, labelCommandsReachTheOpenBarAndStoreNothing)
{
    startWith(kVerticalBar);
    const QByteArray settings = readFile(QStringLiteral("Halven.ini"));
    // The interface method is called directly here, with its second argument written out, while
    // the next command goes through configure(). Both must reach the bar alike.
    activate().Configuration_Configure(QStringLiteral("Not Show Label"),
                                       QStringLiteral("{0D7950B0-4F30-4B36-8E09-D72DA69BB7E4}"));
    EXPECT_EQ(captionLayouts(kVerticalBar), kAllHidden);
    configure(QStringLiteral("Show Label"));
    EXPECT_EQ(captionLayouts(kVerticalBar), kAllShown);
    EXPECT_EQ(visibleWindows(), QStringList{kVerticalBar});
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), settings);
}

TEST_F(ActivateTest, invisibleThenVisibleHidesAndShowsTheSameBarWithoutReloading)
{
    startWith(kHorizontalBar);
    const QPointer<QWidget> widget = loadedWidget(kHorizontalBar);
    // Attached after the start-up, so the first load of the bar is not counted. Any count above
    // zero later means that hiding or showing went through a reload.
    QSignalSpy loads(&loaded(kHorizontalBar), &Window::loaded);
    QSignalSpy unloads(&loaded(kHorizontalBar), &Window::unloaded);

    configure(QStringLiteral("Invisible"));
    settle();
    EXPECT_TRUE(visibleWindows().isEmpty());
    EXPECT_EQ(loadedWidget(kHorizontalBar), widget.data()) << "hidden, but still loaded";

    configure(QStringLiteral("Visible"));
    settle();
    EXPECT_EQ(visibleWindows(), QStringList{kHorizontalBar});
    EXPECT_EQ(loadedWidget(kHorizontalBar), widget.data());
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(unloads.count(), 0);

    clickButton(kHorizontalBar, 2);
    EXPECT_EQ(log.calls.size(), 1) << "the bar works again";
}

struct UnloadedBarCase {
    const char* name;
    // The stored Label value, which decides the captions the bar has right after loading.
    QString label;
    QString command;
    // Chosen against the stored label where the command changes captions. With Label=Yes the bar
    // loads with all ten captions shown, so ten hidden ones after Not Show Label prove that the
    // command acted after the load.
    QList<int16_t> layouts;
    QStringList visible;
};

void PrintTo(const UnloadedBarCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandsToTheUnloadedBar : public ActivateTest,
                                 public ::testing::WithParamInterface<UnloadedBarCase> {};

const UnloadedBarCase kUnloadedBarCommands[] = {
    {"ShowLabel", QStringLiteral("No"), QStringLiteral("Show Label"), kAllShown, {kConfigForm}},
    {"NotShowLabel",
     QStringLiteral("Yes"),
     QStringLiteral("Not Show Label"),
     kAllHidden,
     {kConfigForm}},
    {"Invisible", QStringLiteral("No"), QStringLiteral("Invisible"), kAllHidden, {kConfigForm}},
    {"Visible",
     QStringLiteral("No"),
     QStringLiteral("Visible"),
     kAllHidden,
     {kConfigForm, kHorizontalBar}},
};

INSTANTIATE_TEST_SUITE_P(Activate, CommandsToTheUnloadedBar,
                         ::testing::ValuesIn(kUnloadedBarCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CommandsToTheUnloadedBar, loadTheBarAndOnlyVisibleShowsIt)
{
    const UnloadedBarCase& c = GetParam();
    startWith(kHorizontalBar, c.label);
    // Escape closes the bar and brings up the selection form, which is why that form appears in
    // the expected windows of every case.
    pressKey(kHorizontalBar, Qt::Key_Escape);
    settle();
    // Without this the test could pass on a bar that had never been unloaded, and would say
    // nothing about loading.
    ASSERT_FALSE(isLoaded(kHorizontalBar));
    configure(c.command);
    EXPECT_TRUE(isLoaded(kHorizontalBar));
    EXPECT_EQ(captionLayouts(kHorizontalBar), c.layouts);
    // Show Label, Not Show Label and Invisible load the bar but leave it hidden, so only the
    // selection form is seen. Visible adds the bar beside that form and does not close it.
    EXPECT_EQ(visibleWindows(), c.visible);
    EXPECT_FALSE(isLoaded(kVerticalBar));
}

TEST_F(ActivateTest, endTellariumUnloadsBothBarsAndLeavesOtherWindowsOpen)
{
    startWith(kHorizontalBar);
    // Opened through the registry and not by a command, so CurrentBar still names the horizontal
    // bar. The vertical one is then loaded without being current, and End Tellarium has to unload
    // it too.
    context().windows.get(kVerticalBar).show();
    context().windows.get(kConfigForm).show();
    // The list does not follow the order of showing: the horizontal bar was shown first, yet the
    // selection form leads.
    ASSERT_EQ(visibleWindows(), (QStringList{kConfigForm, kHorizontalBar, kVerticalBar}));
    EXPECT_NO_THROW(configure(QStringLiteral("End Tellarium")));
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_FALSE(isLoaded(kVerticalBar));
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
    // The name outlives the window: ending unloads the bars but does not forget which one was in
    // use.
    EXPECT_EQ(state().CurrentBar, kHorizontalBar);
}

// Unlike the label commands, this one must not load a bar just to reach it. It is sent twice to
// show that repeating it changes nothing either.
TEST_F(ActivateTest, endTellariumWithNoBarLoadedDoesNothing)
{
    startWith(kHorizontalBar);
    pressKey(kHorizontalBar, Qt::Key_Escape);
    settle();
    ASSERT_EQ(visibleWindows(), QStringList{kConfigForm});
    EXPECT_NO_THROW(configure(QStringLiteral("End Tellarium")));
    EXPECT_NO_THROW(configure(QStringLiteral("End Tellarium")));
    EXPECT_FALSE(isLoaded(kHorizontalBar));
    EXPECT_FALSE(isLoaded(kVerticalBar));
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm});
}

struct ResizeCase {
    const char* name;
    QString bar;
    QString resizeWindow;
};

void PrintTo(const ResizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResizeCommand : public ActivateTest, public ::testing::WithParamInterface<ResizeCase> {};

const ResizeCase kResizeCases[] = {
    {"Horizontal", QStringLiteral("DialogHorA"), QStringLiteral("DialogHorR")},
    {"Vertical", QStringLiteral("DialogVerA"), QStringLiteral("DialogVerR")},
};

INSTANTIATE_TEST_SUITE_P(Activate, ResizeCommand, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For DialogHorA the only recorded load must be DialogHorR, and for DialogVerA it must be
// DialogVerR; loading both and showing one would fail.
TEST_P(ResizeCommand, replacesTheBarByTheResizeWindowOfItsOrientation)
{
    standInFor({QStringLiteral("DialogHorR"), QStringLiteral("DialogVerR")});
    startWith(GetParam().bar);
    configure(QStringLiteral("Resize"));
    EXPECT_EQ(laterModeLoads, QStringList{GetParam().resizeWindow});
    EXPECT_EQ(visibleWindows(), QStringList{GetParam().resizeWindow});
    EXPECT_FALSE(isLoaded(GetParam().bar));
    // Still the bar and not the resize window that took its place on the screen.
    EXPECT_EQ(state().CurrentBar, GetParam().bar);
}

TEST_F(ActivateTest, aBarThatCannotLoadIsTheFailureOfTheCreation)
{
    // startWith() would create the object at once, before the files are made unreadable, so the
    // settings are written separately here.
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=DialogHorA"),
                   QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
    makeFilesUnreadable();
    EXPECT_THROW(createActivate(), Error);
    // The Error reaches the host as the result of its call, so no notice may be open for the
    // person as well.
    EXPECT_TRUE(context().notices().openKinds().isEmpty()) << "a host call is not caught";
}

TEST_F(ActivateTest, aBarThatCannotLoadIsTheFailureOfTheHostCommand)
{
    startWith(kHorizontalBar);
    pressKey(kHorizontalBar, Qt::Key_Escape);
    settle();
    // Has to come after the first start, which needs readable files to load the bar. Only the load
    // caused by the command is meant to fail.
    makeFilesUnreadable();
    EXPECT_THROW(configure(QStringLiteral("Show Label")), Error);
    EXPECT_TRUE(context().notices().openKinds().isEmpty()) << "a host call is not caught";
}

TEST_F(ActivateTest, theHostCreatesThePublicClassesByQualifiedName)
{
    writeSettings({QStringLiteral("[Config]"), QStringLiteral("ActiveForm=Not")});
    const std::unique_ptr<ComponentObject> activateObject =
        createObject(QStringLiteral("Halvenrow.Activate"));
    // One object must answer to both classes, since the host creates it as Activate and sends its
    // commands through Configuration.
    EXPECT_NE(dynamic_cast<Activate*>(activateObject.get()), nullptr);
    EXPECT_NE(dynamic_cast<Configuration*>(activateObject.get()), nullptr);
    EXPECT_EQ(visibleWindows(), QStringList{kConfigForm}) << "its creation ran the start-up";

    const std::unique_ptr<ComponentObject> publisherObject =
        createObject(QStringLiteral("Halvenrow.Publisher"));
    auto* publisher = dynamic_cast<Publisher*>(publisherObject.get());
    // Stops the test here, because the pointer is used on the next line.
    ASSERT_NE(publisher, nullptr);
    publisher->Publish(QStringLiteral("Βοήθεια"));
    // One Publish becomes one Communicate call that carries the text unchanged, together with the
    // publisher's class id.
    EXPECT_EQ(log.calls, (testing::Calls{{QStringLiteral("Communicate"),
                                          {QStringLiteral("Βοήθεια"), kPublisherClsid}}}));
}

class UnknownClassName : public ActivateTest, public ::testing::WithParamInterface<CommandCase> {};

// Only the full qualified name counts: Activate lacks the component, Tellarium.Activate names
// another one, and a trailing blank already makes the name unknown.
const CommandCase kUnknownNames[] = {
    {"Unknown", QStringLiteral("Halvenrow.Nothing")},
    {"Unqualified", QStringLiteral("Activate")},
    {"OtherComponent", QStringLiteral("Tellarium.Activate")},
    {"TrailingBlank", QStringLiteral("Halvenrow.Activate ")},
    {"Empty", QString()},
};

INSTANTIATE_TEST_SUITE_P(Activate, UnknownClassName, ::testing::ValuesIn(kUnknownNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnknownClassName, throwsAndCreatesNothing)
{
    EXPECT_THROW(createObject(GetParam().command), Error);
    EXPECT_TRUE(visibleWindows().isEmpty());
    // No settings were written in this test, and a start-up would have created the file, so its
    // absence shows that none ran.
    EXPECT_FALSE(fileExists(QStringLiteral("Halven.ini")));
}

} // namespace
} // namespace halvenrow
