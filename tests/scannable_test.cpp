/*
 * Drives the scannable component as its host and scanner would, and checks what its bar shows and
 * what reaches the host. Commands go in through sendCommand, scanner calls through step, SetColor
 * and NextVK, and keys or clicks through the bar's window; results are read from frame colours,
 * the visible windows and the call log. A test that calls start() begins with that log emptied, so
 * its expected calls cover only what follows. The parameterised suites run every case on both the
 * horizontal and the vertical bar.
 */
#include "controls/it_button.h"
#include "scanning/scanning_bar.h"
#include "support/scanning_fixture.h"
#include "window/failure_notices.h"
#include "window/units.h"

#include <halvenrow/error.h>
#include <halvenrow/publisher.h>
#include <halvenrow/scannable.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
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

// Compared as a whole with the second argument of VKInit, so the closing dot and space count too.
const QString kScanItemsText = QStringLiteral("1.2.3.4.5.6.7.8.9.10. ");

class ScannableTest : public testing::ScanningTest {
protected:
    // The component with ten labelled buttons and the scanner's colours; the log is empty.
    void start(const ScanningCase& c, int16_t mode = kAutomatic)
    {
        // Settings a test wrote before calling start() are kept, which is how a test can begin
        // with Label=No.
        if (!fileExists(QStringLiteral("Halven.ini"))) {
            writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=Yes")});
        }
        writeLabels(numberedTexts(QStringLiteral("Βοήθεια")));
        createScannable(c);
        scannable().SetColor(kBg, kFg, mode);
        // Drops the identifierFor call made by the creation, which tests that start without this
        // helper have to expect themselves.
        log.calls.clear();
    }

    Call vkInit() const
    {
        return Call{QStringLiteral("VKInit"), {"1", kScanItemsText, identifier()}};
    }

    // Closes the bar from inside, as construction mode does, leaving the component holding it.
    void closeTheBarForConstruction()
    {
        standInFor({m_case.constructionWindow});
        pressKey(barName(), Qt::Key_C, Qt::ControlModifier);
        settle();
        // A failed ASSERT here returns from this helper only; the calling test carries on with the
        // bar still loaded.
        ASSERT_FALSE(isLoaded(barName()));
        // Forgets the load of the construction window, so that a later check of this list sees
        // only what the test itself causes.
        laterModeLoads.clear();
    }

    // Every command and scanner call the host can make, and the public methods.
    void callEverything()
    {
        // The full set of command texts, spelled exactly; a new command belongs in this list too,
        // or the tests of a dropped component will not cover it.
        for (const char* command :
             {"Visible", "Invisible", "Resize", "End Tellarium", "Show Label", "Not Show Label"}) {
            sendCommand(QString::fromLatin1(command));
        }
        scannable().SetColor(kBg, kFg, kDirected);
        step(3, kItem);
        step(1, kGroup);
        step(0, kWholeBar);
        scannable().NextVK(identifier());
        scannable().HideVK();
        scannable().CloseVK();
        // The code that navigateMovesTheDirectedHighlight pairs with F3.
        int16_t key = 114;
        scannable().frmObj_Navigate(key);
    }
};

class EachScannable : public ScannableTest, public ::testing::WithParamInterface<ScanningCase> {};

INSTANTIATE_TEST_SUITE_P(Scannable, EachScannable,
                         ::testing::Values(kHorizontalScanning, kVerticalScanning),
                         [](const auto& info) { return info.param.bar.toStdString(); });

TEST_P(EachScannable, creationTakesItsIdentifierAndShowsItsBarDark)
{
    const ScanningCase& c = GetParam();
    // Emptied so that the check below proves the creation itself fills it in, with the current
    // directory.
    state().BaseDirectory.clear();
    createScannable(c);
    EXPECT_EQ(state().BaseDirectory, QDir::currentPath());
    EXPECT_EQ(log.calls, (Calls{Call{"identifierFor", {c.component}}}));
    // Each orientation keeps its identifier in its own field of the shared state, so the field to
    // check depends on the bar under test.
    const QString& own =
        c.bar == kHorizontalScanning.bar ? state().HorComponentId : state().VerComponentId;
    EXPECT_EQ(own, identifierOf(c));
    EXPECT_EQ(visibleWindows(), QStringList{c.bar});
    EXPECT_EQ(framesColoured(c.bar, 0), kAllFrames) << "black before the first SetColor";
}

TEST_P(EachScannable, creationWithoutItsSettingsFileLeavesAnEmptyOne)
{
    // Guards the premise: with a file left over from elsewhere, the checks below would say nothing
    // about the creation.
    ASSERT_FALSE(fileExists(QStringLiteral("Halven.ini")));
    createScannable(GetParam());
    ASSERT_TRUE(fileExists(QStringLiteral("Halven.ini")));
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), QByteArray());
    destroyScannable();
    // Read again after the destruction, since closing the bar must not write settings into the
    // file either.
    EXPECT_EQ(readFile(QStringLiteral("Halven.ini")), QByteArray());
}

TEST_F(ScannableTest, creationFailsWhenTheIdentifierServiceFails)
{
    // Names listed in log.failing make the matching service call fail; here that is the first call
    // a creation makes, so no bar may be left showing.
    log.failing << "identifierFor";
    EXPECT_THROW(createScannable(kHorizontalScanning), Error);
    EXPECT_EQ(visibleWindows(), QStringList{});
}

// The one-second start of scanning after each load; the checks that wait for it are grouped.
TEST_P(EachScannable, scanningStartsOnceAboutASecondAfterTheLoadWithTheBarReset)
{
    const ScanningCase& c = GetParam();
    // Started before the creation, so the measured time includes it and can only be longer than
    // the timer's own wait. The bound of 900 ms leaves room for a timer that fires a little early.
    QElapsedTimer clock;
    clock.start();
    createScannable(c);
    scannable().SetColor(kBg, kFg, kAutomatic);
    // Lights an item so that the colour check after the wait can tell a reset bar from one that
    // was never lit.
    step(4, kItem);
    scannable().HideVK(); // hidden at the moment, scanning starts all the same
    ASSERT_TRUE(waitForVKInit(1));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(log.calls, (Calls{Call{"identifierFor", {c.component}}, vkInit()}));
    EXPECT_EQ(framesColoured(c.bar, kBg), kAllFrames);
    EXPECT_FALSE(bar(c.bar)->widget()->findChild<QTimer*>("TimerS")->isActive()) << "once per load";
}

TEST_P(EachScannable, visibleShowsTheBarResetsItAndStartsScanningEachTime)
{
    start(GetParam());
    scannable().HideVK();
    // An item is lit before each of the two commands, so both colour checks show a real reset,
    // once from hidden and once with the bar already visible.
    step(2, kItem);
    sendCommand("Visible");
    EXPECT_EQ(visibleWindows(), QStringList{barName()});
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    step(2, kItem);
    sendCommand("Visible");
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    EXPECT_EQ(log.calls, (Calls{vkInit(), vkInit()}));
}

TEST_P(EachScannable, aFailingVirtualKeyboardFailsTheVisibleCommandAfterTheReset)
{
    start(GetParam());
    step(2, kItem);
    // The exception reaches the caller of the command, yet the item lit above is dark again: the
    // reset comes before the VKInit call, and that order is what this test holds in place.
    log.failing << "VKInit";
    EXPECT_THROW(sendCommand("Visible"), Error);
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    EXPECT_EQ(context().notices().openKinds(), QStringList{}) << "the host is told, not the person";
}

TEST_P(EachScannable, invisibleHidesTheBarAndRemovesItFromTheScanner)
{
    start(GetParam());
    sendCommand("Invisible");
    EXPECT_TRUE(isLoaded(barName()));
    EXPECT_EQ(visibleWindows(), QStringList{});
    // Unlike HideVK in the next test, which hides the bar in the same way but sends nothing, the
    // command also has the scanner drop the component.
    EXPECT_EQ(hostCalls(), Calls{notice("VKRemoveMe")});
}

TEST_P(EachScannable, hideVkHidesTheBarWithoutTellingTheHost)
{
    start(GetParam());
    scannable().HideVK();
    EXPECT_TRUE(isLoaded(barName()));
    EXPECT_EQ(visibleWindows(), QStringList{});
    EXPECT_EQ(hostCalls(), Calls{});
}

TEST_P(EachScannable, invisibleOnAClosedBarLoadsItHiddenAndStillRemovesIt)
{
    start(GetParam());
    closeTheBarForConstruction();
    // Cleared again because closing the bar went through window events; only the calls of the
    // command should be compared.
    log.calls.clear();
    sendCommand("Invisible");
    EXPECT_TRUE(isLoaded(barName()));
    EXPECT_FALSE(bar(barName())->isVisible());
    EXPECT_EQ(hostCalls(), Calls{notice("VKRemoveMe")});
}

TEST_P(EachScannable, visibleOnAClosedBarOpensItAgainResetAndStartsScanning)
{
    start(GetParam());
    closeTheBarForConstruction();
    log.calls.clear();
    sendCommand("Visible");
    EXPECT_TRUE(bar(barName())->isVisible());
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    // Exactly one call, made by the command itself at once and not after the one-second wait that
    // follows a load.
    EXPECT_EQ(log.calls, Calls{vkInit()});
}

TEST_P(EachScannable, textsThatAreNoCommandChangeNothing)
{
    start(GetParam());
    // Frame5 is lit so that a text wrongly taken for Visible would show, since that command
    // darkens the bar.
    step(5, kItem);
    for (const char* text :
         {"visible", "VISIBLE", " Visible", "Visible ", "invisible", "resize", "end tellarium",
          "Show label", "Not show Label", "ShowLabel", "", "Tellarium"}) {
        sendCommand(QString::fromLatin1(text));
        EXPECT_EQ(visibleWindows(), QStringList{barName()}) << text;
    }
    EXPECT_EQ(framesColoured(barName(), kFg), QStringList{"Frame5"});
    EXPECT_EQ(hostCalls(), Calls{});
}

// The label commands, on the open bar and on one closed by construction mode.
TEST_P(EachScannable, labelCommandsSetTheCaptionLayoutsOfTheOpenBar)
{
    start(GetParam());
    sendCommand("Not Show Label");
    EXPECT_EQ(captionLayouts(barName()), QList<int16_t>(10, itButton::kPictureOnly));
    sendCommand("Show Label");
    EXPECT_EQ(captionLayouts(barName()), QList<int16_t>(10, itButton::kPictureWithLabel));
    EXPECT_EQ(visibleWindows(), QStringList{barName()});
    EXPECT_EQ(hostCalls(), Calls{});
}

TEST_P(EachScannable, showLabelOnAClosedBarLoadsItHiddenAndScanningStartsASecondLater)
{
    // Written before start(), which then leaves it alone. The bar is loaded with labels off, so
    // the layouts found below can only come from the command.
    writeSettings({QStringLiteral("[Parametrs]"), QStringLiteral("Label=No")});
    start(GetParam());
    closeTheBarForConstruction();
    log.calls.clear();
    QElapsedTimer clock;
    clock.start();
    sendCommand("Show Label");
    EXPECT_TRUE(isLoaded(barName()));
    EXPECT_EQ(visibleWindows(), QStringList{GetParam().constructionWindow});
    EXPECT_EQ(captionLayouts(barName()), QList<int16_t>(10, itButton::kPictureWithLabel));
    // Nothing is sent at once, in contrast to Visible: VKInit comes from the timer that the load
    // starts.
    EXPECT_EQ(log.calls, Calls{});
    ASSERT_TRUE(waitForVKInit(1));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(log.calls, Calls{vkInit()});
}

TEST_P(EachScannable, notShowLabelOnAClosedBarLoadsItHidden)
{
    start(GetParam());
    closeTheBarForConstruction();
    sendCommand("Not Show Label");
    EXPECT_TRUE(isLoaded(barName()));
    EXPECT_FALSE(bar(barName())->isVisible());
    EXPECT_EQ(captionLayouts(barName()), QList<int16_t>(10, itButton::kPictureOnly));
}

TEST_P(EachScannable, resizeClosesTheBarAndOpensTheResizeWindow)
{
    standInFor({GetParam().resizeWindow});
    start(GetParam());
    sendCommand("Resize");
    EXPECT_FALSE(isLoaded(barName()));
    EXPECT_EQ(laterModeLoads, QStringList{GetParam().resizeWindow});
    EXPECT_EQ(visibleWindows(), QStringList{GetParam().resizeWindow});
    EXPECT_EQ(hostCalls(), Calls{});
}

TEST_P(EachScannable, resizeWithoutAResizeWindowFailsToTheHostNamingItAndLeavesTheBar)
{
    withoutWindows({GetParam().resizeWindow});
    start(GetParam());
    step(7, kItem);
    // Caught by hand instead of with EXPECT_THROW because the message has to be inspected: it must
    // contain the window's name in double quotes.
    try {
        sendCommand("Resize");
        ADD_FAILURE() << "the host's call succeeded";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains('"' + GetParam().resizeWindow + '"'))
            << error.message().toStdString();
    }
    EXPECT_EQ(visibleWindows(), QStringList{barName()});
    // The item lit before the command is still lit, so the bar was neither closed and reloaded nor
    // reset before the failure.
    EXPECT_EQ(framesColoured(barName(), kFg), QStringList{"Frame7"});
}

TEST_P(EachScannable, scannerCallsOnAClosedBarLoadNothingAndOnlyItsColoursAreKept)
{
    start(GetParam());
    closeTheBarForConstruction();
    log.calls.clear();
    // The colours swapped: the scanner's new ones.
    scannable().SetColor(kFg, kBg, kDirected);
    step(3, kItem);
    step(1, kGroup);
    step(0, kWholeBar);
    scannable().NextVK(identifier());
    scannable().Timer(3, QStringLiteral("someone else"), kItem);
    scannable().HideVK();
    int16_t key = 114;
    scannable().frmObj_Navigate(key);
    EXPECT_FALSE(isLoaded(barName()));
    EXPECT_EQ(visibleWindows(), QStringList{GetParam().constructionWindow});
    // The mode sent while the bar was closed is not kept: SetColor above asked for directed
    // scanning, and the window object still holds the automatic mode from start().
    EXPECT_EQ(bar(barName())->DirectedScanning, kAutomatic);

    // Back from construction, the same window object is opened again and still reports to the
    // component, which lights it in the colours the scanner sent while it was closed.
    bar(barName())->show();
    activate(bar(barName())->widget());
    step(3, kItem);
    // With the colours swapped, the highlight is now kBg and the unlit frames are kFg, the reverse
    // of the other tests.
    EXPECT_EQ(framesColoured(barName(), kBg), QStringList{"Frame3"});
    EXPECT_EQ(framesColoured(barName(), kFg).size(), kAllFrames.size() - 1);
    pressKey(barName(), Qt::Key_F1);
    EXPECT_EQ(hostCalls(), (Calls{notice("VKPressed"), communicate(QStringLiteral("Βοήθεια 3"))}));
}

// The ways the host ends the component's hold on its bar.
struct DropCase {
    const char* name;
    // A plain function pointer, so the entries of the table must be lambdas that capture nothing.
    void (*drop)(Scannable&);
};

const DropCase kDrops[] = {
    {"EndTellarium",
     [](Scannable& s) {
         // Commands enter through the Configuration interface of the same object, hence the cast
         // across from Scannable; the reference form throws if the object does not implement it.
         dynamic_cast<Configuration&>(s).Configuration_Configure("End Tellarium", {});
     }},
    {"CloseVK", [](Scannable& s) { s.CloseVK(); }},
};

class ScannableDrop : public ScannableTest,
                      public ::testing::WithParamInterface<std::tuple<ScanningCase, DropCase>> {};

INSTANTIATE_TEST_SUITE_P(Scannable, ScannableDrop,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kDrops)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScannableDrop, closesTheBarAfterWhichEveryCallIsIgnored)
{
    const auto& [c, drop] = GetParam();
    standInFor({c.resizeWindow});
    start(c);
    drop.drop(scannable());
    settle();
    EXPECT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(visibleWindows(), QStringList{});

    callEverything();
    settle();
    EXPECT_FALSE(isLoaded(c.bar));
    EXPECT_EQ(visibleWindows(), QStringList{});
    EXPECT_EQ(laterModeLoads, QStringList{});
    EXPECT_EQ(log.calls, Calls{});

    // Opened again by someone else, the bar publishes its presses but no longer reports them
    // to the component.
    bar(c.bar)->show();
    activate(bar(c.bar)->widget());
    clickOn(c.bar, "itButton2");
    // Only the text is published. A VKPressed before it would mean that the bar still reports to
    // the component that let it go.
    EXPECT_EQ(hostCalls(), Calls{communicate(QStringLiteral("Βοήθεια 2"))});
}

TEST_P(EachScannable, afterItsDestructionTheBarIsClosedAndItsPressesReachNoOwner)
{
    const ScanningCase& c = GetParam();
    start(c);
    destroyScannable();
    settle();
    EXPECT_FALSE(isLoaded(c.bar));

    bar(c.bar)->show();
    activate(bar(c.bar)->widget());
    // Set by hand, as no component is left to do it. The next-to-last presses, on command1, F12
    // and F3, would ask an owner to act, so only the picture button may leave a call.
    bar(c.bar)->DirectedScanning = kDirected;
    clickOn(c.bar, "itButton5");
    clickOn(c.bar, "command1");
    pressKey(c.bar, Qt::Key_F12);
    pressKey(c.bar, Qt::Key_F3);
    EXPECT_EQ(hostCalls(), Calls{communicate(QStringLiteral("Βοήθεια 5"))});
}

TEST_P(EachScannable, aNewComponentTakesOverTheBarOfADroppedOne)
{
    const ScanningCase& c = GetParam();
    start(c);
    sendCommand("End Tellarium");
    destroyScannable();
    // The second start() finds the settings file already there and clears the log again, so only
    // calls made through the new component are counted.
    start(c);
    EXPECT_EQ(visibleWindows(), QStringList{c.bar});
    activate(bar(c.bar)->widget());
    step(9, kItem);
    pressKey(c.bar, Qt::Key_F12);
    EXPECT_EQ(hostCalls(), Calls{notice("VKShowScanner")}) << "one owner reports, once";
}

// A virtual keyboard whose host reacts to a notification at once, from inside the bar's event.
class ReactingVirtualKeyboard : public VKEventClass {
public:
    // The reaction runs synchronously inside the notification. The log is held by reference and
    // must outlive this object.
    ReactingVirtualKeyboard(testing::HostLog& log, QString reactTo, std::function<void()> reaction)
        : m_log(log)
        , m_reactTo(std::move(reactTo))
        , m_reaction(std::move(reaction))
    {
    }
    // These two record nothing, so a delayed start of scanning or a removal cannot add to the
    // calls the test compares.
    void VKInit(int16_t&, QString&, QString&) override {}
    void VKRemoveMe(QString&) override {}
    void VKPressed(QString& identifier) override { notify("VKPressed", identifier); }
    void VKShowScanner(QString& identifier) override { notify("VKShowScanner", identifier); }
    void VKGoNext(QString& identifier) override { notify("VKGoNext", identifier); }

private:
    void notify(const QString& method, const QString& identifier)
    {
        // Recorded before reacting, because the reaction may destroy the component that is making
        // this call. For the same reason nothing, not even the identifier, is used after the
        // reaction returns.
        m_log.record(method, {identifier});
        if (method == m_reactTo) {
            m_reaction();
        }
    }

    testing::HostLog& m_log;
    QString m_reactTo;
    std::function<void()> m_reaction;
};

struct ReactionCase {
    const char* name;
    const char* notification;
    // What the host does then: "CloseVK", "End Tellarium", "HideVK" or "release".
    const char* reaction;
};

// Each row pairs a notification with what the host does from inside it; combined with the two bars
// the seven rows give fourteen tests.
const ReactionCase kReactions[] = {
    {"CloseOnAPress", "VKPressed", "CloseVK"},
    {"EndOnAPress", "VKPressed", "End Tellarium"},
    {"ReleaseOnAPress", "VKPressed", "release"},
    {"CloseOnGoingNext", "VKGoNext", "CloseVK"},
    {"HideOnGoingNext", "VKGoNext", "HideVK"},
    {"ReleaseOnGoingNext", "VKGoNext", "release"},
    {"ReleaseOnShowScanner", "VKShowScanner", "release"},
};

class ScannableHostReaction
    : public ScannableTest,
      public ::testing::WithParamInterface<std::tuple<ScanningCase, ReactionCase>> {};

INSTANTIATE_TEST_SUITE_P(Scannable, ScannableHostReaction,
                         ::testing::Combine(::testing::Values(kHorizontalScanning,
                                                              kVerticalScanning),
                                            ::testing::ValuesIn(kReactions)),
                         [](const auto& info) {
                             return std::get<0>(info.param).bar.toStdString() + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(ScannableHostReaction, theHostMayLetGoOfTheBarWhileItHandlesTheBarsEvent)
{
    const auto& [c, reaction] = GetParam();
    writeHostDirectedScanning(QStringLiteral("1"));
    start(c, kDirected);
    // Copied into a QString that the lambdas below capture by value, since the factory and the
    // reaction run later, from inside the bar's event.
    const QString what = QString::fromLatin1(reaction.reaction);
    // Registered after start(), so the test depends on the keyboard being obtained from this
    // factory when the event comes; one kept from the creation would not react, and the last check
    // would fail.
    module().hostComponents().registerFactory(kVirtualKeyboardComponent, [this, what, reaction] {
        return std::make_unique<ReactingVirtualKeyboard>(
            log, QString::fromLatin1(reaction.notification), [this, what] {
                if (what == "release") {
                    destroyScannable();
                } else if (what == "CloseVK") {
                    scannable().CloseVK();
                } else if (what == "HideVK") {
                    scannable().HideVK();
                } else {
                    sendCommand(what);
                }
            });
    });
    activate(bar(c.bar)->widget());
    const QString notification = QString::fromLatin1(reaction.notification);
    // VKGoNext needs NextVK first, so that the press goes to the next component; the other two
    // start from item 4, where F1 is a press and F12 asks for the scanner.
    if (notification == "VKGoNext") {
        scannable().NextVK(identifierOf(c));
        pressKey(c.bar, Qt::Key_F1);
    } else {
        step(4, kItem);
        pressKey(c.bar, notification == "VKPressed" ? Qt::Key_F1 : Qt::Key_F12);
    }
    settle();
    Calls expected{notice(notification)};
    if (notification == "VKPressed") {
        // The text is still published after VKPressed, even when the host closed the bar or
        // destroyed the component in between.
        expected << communicate(QStringLiteral("Βοήθεια 4"));
    }
    EXPECT_EQ(hostCalls(), expected);
    EXPECT_FALSE(bar(c.bar)->isVisible()) << "the host's reaction took effect";
}

TEST_P(EachScannable, publicMethodsReportToTheHost)
{
    start(GetParam());
    step(4, kItem);
    scannable().frmObj_GoNextVK();
    // Moving on darkens the whole bar, including the item lit above.
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    scannable().frmObj_Pressed();
    scannable().frmObj_ShowScanner();
    int16_t f12 = 123;
    scannable().frmObj_Navigate(f12);
    // The one F12 key accounts for the last two notices: VKShowScanner for the key itself, then
    // VKPressed. No text is published, as these calls enter the component directly and not through
    // a button.
    EXPECT_EQ(hostCalls(), (Calls{notice("VKGoNext"), notice("VKPressed"), notice("VKShowScanner"),
                                  notice("VKShowScanner"), notice("VKPressed")}))
        << "in automatic scanning a navigation key is a press";
}

TEST_P(EachScannable, navigateMovesTheDirectedHighlight)
{
    const ScanningCase& c = GetParam();
    writeHostDirectedScanning(QStringLiteral("1"));
    start(c, kDirected);
    // The forward key depends on the orientation: 114 where it is F3, otherwise 115.
    int16_t forward = c.forwardKey == Qt::Key_F3 ? 114 : 115;
    scannable().frmObj_Navigate(forward);
    scannable().frmObj_Navigate(forward);
    // Two forward moves on a freshly reset bar end on item 3, with the focus following the
    // highlight. Directed moves stay inside the bar, so the host hears nothing.
    EXPECT_EQ(framesColoured(barName(), kFg), QStringList{"Frame3"});
    EXPECT_EQ(focused(barName()), "itButton3");
    EXPECT_EQ(hostCalls(), Calls{});
}

// The virtual keyboard failing during a window event: the person is told once, the event's
// other effects happen.
TEST_P(EachScannable, aFailingVirtualKeyboardDuringAPressIsReportedOnceAndThePressPublishes)
{
    start(GetParam());
    activate(bar(barName())->widget());
    QSignalSpy reported(&context().notices(), &FailureNotices::reported);
    log.failing << "VKPressed"
                << "VKShowScanner";
    step(2, kItem);
    pressKey(barName(), Qt::Key_F1);
    step(6, kItem);
    pressKey(barName(), Qt::Key_F1);
    pressKey(barName(), Qt::Key_F12);
    EXPECT_EQ(hostCalls(), (Calls{communicate(QStringLiteral("Βοήθεια 2")),
                                  communicate(QStringLiteral("Βοήθεια 6"))}));
    // Three notifications fail, for two F1 presses and one F12, but the notice is given once and a
    // single one stays open.
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(context().notices().openKinds().size(), 1);
    EXPECT_EQ(framesColoured(barName(), kFg), QStringList{"Frame6"});
    EXPECT_EQ(focused(barName()), "itButton6");
}

TEST_F(ScannableTest, aFailingVirtualKeyboardAtTheStartOfScanningIsReportedAndTheBarIsReset)
{
    start(kHorizontalScanning);
    step(2, kItem);
    log.failing << "VKInit";
    QSignalSpy reported(&context().notices(), &FailureNotices::reported);
    // Waits up to two seconds for a failure that the load timer brings after about one; the
    // command path, by contrast, throws to the host.
    ASSERT_TRUE(reported.wait(2000));
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(framesColoured(barName(), kBg), kAllFrames);
    EXPECT_EQ(visibleWindows(), QStringList{barName()});
}

TEST_F(ScannableTest, barsOfBothOrientationsScanApart)
{
    // The host holds both; each answers only the steps with its own identifier.
    const std::unique_ptr<ComponentObject> horizontal = createObject(kHorizontalScanning.component);
    // The creation above has already left a settings file, so start() writes none here; the checks
    // look only at colours and identifiers.
    start(kVerticalScanning);
    auto& hor = dynamic_cast<clsScannerEventClass&>(*horizontal);
    hor.SetColor(kBg, kFg, kAutomatic);
    hor.Timer(3, identifierOf(kHorizontalScanning), kItem);
    scannable().Timer(5, identifierOf(kVerticalScanning), kItem);
    EXPECT_EQ(framesColoured(kHorizontalScanning.bar, kFg), QStringList{"Frame3"});
    EXPECT_EQ(framesColoured(kVerticalScanning.bar, kFg), QStringList{"Frame5"});
    // A step that carries the other bar's identifier darkens this bar, while the horizontal one
    // keeps its item because this call never went to it.
    scannable().Timer(1, identifierOf(kHorizontalScanning), kGroup);
    EXPECT_EQ(framesColoured(kVerticalScanning.bar, kFg), QStringList{});
    EXPECT_EQ(framesColoured(kHorizontalScanning.bar, kFg), QStringList{"Frame3"});
    EXPECT_EQ(state().HorComponentId, identifierOf(kHorizontalScanning));
    EXPECT_EQ(state().VerComponentId, identifierOf(kVerticalScanning));
}

} // namespace
} // namespace halvenrow
