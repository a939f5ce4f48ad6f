/*
 * Tests the calibration of the scan interval on two levels. The first drives CalibrationWindow
 * alone: targets light in turn, presses answer them, and after the proposal a choice is made by a
 * click or by a press while it is lit. The second runs Calibration with a Scanner, the host's
 * events and a real settings file, and sends its presses through onSwitch(). Both depend on a
 * running event loop, so the tests wait with signal spies or qWaitFor() between steps.
 */
#include "calibration.h"
#include "calibration_window.h"
#include "script_host.h"

#include "support/module_fixture.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace halvenrow::host {
namespace {

// Short waits, so that a calibration takes a fraction of a second; the timing itself is the
// trials' to get right (calibration_trials_test) and the built host's to show (host_calibration).
constexpr CalibrationTiming kQuick{20, 40, 300};
// An upper limit and not a delay: a wait returns as soon as the awaited thing happens.
constexpr int kPatienceMs = 5000;

// The three trials are what an unanswered run counts as three missed targets.
ScannerSettings quickSettings()
{
    ScannerSettings settings;
    settings.intervalMs = 200;
    settings.calibrationTrials = 3;
    return settings;
}

// Presses the switch a moment after each target lights.
void answerEachTarget(CalibrationWindow& window, const std::function<void()>& press)
{
    // The window is the context of both the connection and the timer, so no press arrives after
    // the window is gone. The connection stays in place, so the targets of a repeated run are
    // answered too.
    QObject::connect(&window, &CalibrationWindow::targetLit, &window,
                     [&window, press] { QTimer::singleShot(30, &window, press); });
}

QPushButton* choiceButton(const CalibrationWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

class CalibrationWindowTest : public ::testing::Test {
protected:
    CalibrationWindowTest()
    {
        window->show();
        QObject::connect(window, &CalibrationWindow::chosen, window,
                         [this](CalibrationChoice choice) { chosen.append(choice); });
    }
    ~CalibrationWindowTest() override { delete window.data(); }

    // Every target answered, up to the proposal.
    void answerAll()
    {
        // Set up before the first press, so that the signal cannot slip by before the wait begins.
        QSignalSpy finished(window.data(), &CalibrationWindow::finished);
        answerEachTarget(*window, [this] { window->press(); });
        ASSERT_TRUE(finished.wait(kPatienceMs));
    }

    // A guarded pointer, because the window goes away by itself after a closing choice. It then
    // turns null, which the tests wait for, and the delete in the destructor does nothing.
    QPointer<CalibrationWindow> window = new CalibrationWindow(quickSettings(), kQuick);
    QList<CalibrationChoice> chosen;
};

struct ClickCase {
    const char* name;
    const char* button;
    CalibrationChoice choice;
    // Whether the choice ends the window; Repeat keeps it open for another run.
    bool closes;
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

const ClickCase kClicks[] = {
    {"Accept", "Accept", CalibrationChoice::Accept, true},
    {"Repeat", "Repeat", CalibrationChoice::Repeat, false},
    {"Cancel", "Cancel", CalibrationChoice::Cancel, true},
};

class CalibrationCarersClick : public CalibrationWindowTest,
                               public ::testing::WithParamInterface<ClickCase> {};

INSTANTIATE_TEST_SUITE_P(CalibrationWindow, CalibrationCarersClick, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CalibrationCarersClick, choosesTheClickedChoiceWhateverIsLit)
{
    answerAll();
    // Spied on only after the first run is over, so a target counted here belongs to a new run.
    QSignalSpy targets(window.data(), &CalibrationWindow::targetLit);
    // Clicked without waiting for a choice to light: a click goes by its button, while a press
    // takes whatever is lit.
    QTest::mouseClick(choiceButton(*window, GetParam().button), Qt::LeftButton);
    EXPECT_EQ(chosen, QList{GetParam().choice});
    if (GetParam().closes) {
        EXPECT_TRUE(QTest::qWaitFor([this] { return window == nullptr; }, kPatienceMs));
    } else {
        EXPECT_TRUE(targets.wait(kPatienceMs)) << "the targets begin again";
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(CalibrationWindowTest, onlyCancelCanBeClickedBeforeTheProposal)
{
    EXPECT_FALSE(choiceButton(*window, "Accept")->isEnabled());
    EXPECT_FALSE(choiceButton(*window, "Repeat")->isEnabled());
    // A disabled button ignores the click, so nothing may be chosen by it.
    QTest::mouseClick(choiceButton(*window, "Accept"), Qt::LeftButton);
    EXPECT_TRUE(chosen.isEmpty());
    QTest::mouseClick(choiceButton(*window, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(chosen, QList{CalibrationChoice::Cancel});
}

TEST_F(CalibrationWindowTest, escapeOrClosingTheWindowCancelsOnce)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(chosen, QList{CalibrationChoice::Cancel});
    // Both windows report into the same list. With the first one gone, a second entry can come
    // only from the second window, and not from the first cancelling again as it closes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window == nullptr; }, kPatienceMs));

    window = new CalibrationWindow(quickSettings(), kQuick);
    // The connection made in the constructor belonged to the first window, so the new one needs
    // its own.
    QObject::connect(window, &CalibrationWindow::chosen, window,
                     [this](CalibrationChoice choice) { chosen.append(choice); });
    window->show();
    window->close();
    EXPECT_EQ(chosen, (QList{CalibrationChoice::Cancel, CalibrationChoice::Cancel}));
}

TEST_F(CalibrationWindowTest, theSwitchChoosesNothingUntilAChoiceIsLit)
{
    // Created before the targets are answered, so that the first choice to light is recorded
    // however soon it comes.
    QSignalSpy lit(window.data(), &CalibrationWindow::choiceLit);
    answerAll();
    // A second press meant for the last target.
    window->press();
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_TRUE(lit.wait(kPatienceMs));
    EXPECT_EQ(lit.first().first().value<CalibrationChoice>(), CalibrationChoice::Accept);
    window->press();
    EXPECT_EQ(chosen, QList{CalibrationChoice::Accept});
}

TEST_F(CalibrationWindowTest, withNoTargetAnsweredThereIsNothingToAccept)
{
    QSignalSpy finished(window.data(), &CalibrationWindow::finished);
    QSignalSpy missed(window.data(), &CalibrationWindow::missed);
    // Nobody presses here, so each target has to run out by itself.
    ASSERT_TRUE(finished.wait(kPatienceMs));
    EXPECT_EQ(missed.size(), 3);
    EXPECT_EQ(window->tally().proposedIntervalMs(), std::nullopt);
    EXPECT_FALSE(choiceButton(*window, "Accept")->isEnabled());
    QList<CalibrationChoice> lit;
    QObject::connect(window, &CalibrationWindow::choiceLit, window,
                     [&lit](CalibrationChoice choice) { lit.append(choice); });
    // Three lights are enough to see the round close: Repeat, Cancel and Repeat again, with Accept
    // left out because there is no interval to accept.
    ASSERT_TRUE(QTest::qWaitFor([&lit] { return lit.size() == 3; }, kPatienceMs));
    EXPECT_EQ(lit, (QList{CalibrationChoice::Repeat, CalibrationChoice::Cancel,
                          CalibrationChoice::Repeat}));
}

// The calibration as the host runs it: the stored settings of a real base directory, read and
// written through the component's INI component.
class CalibrationTest : public testing::ModuleTest {
protected:
    CalibrationTest()
    {
        QObject::connect(&events, &HostEvents::occurred, &events,
                         [this](const QJsonObject& event) { reported.append(event); });
    }

    // Makes a separate store for each call, so a test can load the settings without asking the
    // scanner for them.
    ScannerSettingsStore store() const
    {
        return ScannerSettingsStore(moduleContext().hostComponents, base());
    }

    // Opens the calibration, answers every target by switch and waits for the choice to light.
    void calibrateUpTo(CalibrationChoice choice)
    {
        calibration.open();
        auto* window = qobject_cast<CalibrationWindow*>(calibration.window());
        ASSERT_NE(window, nullptr);
        // The presses go in through onSwitch() rather than straight to the window, so the passing
        // on of switches is tested as well.
        answerEachTarget(*window, [this] { calibration.onSwitch(SwitchKey::Select); });
        QSignalSpy lit(window, &CalibrationWindow::choiceLit);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looks at the choice lit last, not at whether it was ever lit, because the next
                // press takes the one that is lit at that moment.
                return !lit.isEmpty() && lit.last().first().value<CalibrationChoice>() == choice;
            },
            kPatienceMs));
    }

    QStringList reportedSteps() const
    {
        QStringList steps;
        for (const QJsonObject& event : reported) {
            steps.append(event.value(QStringLiteral("what")).toString());
        }
        // How often a choice lights depends on timing, so these events are dropped to leave a
        // sequence that can be compared.
        steps.removeAll(QStringLiteral("lit"));
        return steps;
    }

    // The order of these members matters: the calibration is given the scanner and the events, so
    // it is built after them and destroyed before them.
    HostEvents events;
    QList<QJsonObject> reported;
    Scanner scanner{store()};
    Calibration calibration{scanner, events, kQuick};
};

TEST_F(CalibrationTest, acceptStoresTheProposedIntervalAndKeepsTheOtherSettings)
{
    // Written after the fixture has built its scanner, so the 400 expected in the first event
    // shows that the settings are read later than that.
    writeFile(QStringLiteral("Settings.ini"),
              "[General]\r\nSupportsScanning=1\r\n[Scanner]\r\nDirectedScanning=0\r\n"
              "ScanInterval=400\r\nCalibrationTrials=3\r\nDwellTime=900\r\n");
    QSignalSpy closed(&calibration, &Calibration::closed);
    calibrateUpTo(CalibrationChoice::Accept);
    // A fatal assertion in calibrateUpTo() only leaves that helper. Without this check the test
    // would go on and use a window that may be null.
    if (HasFatalFailure()) {
        return;
    }
    // Read before the choice is made, because the window closes with it and takes its tally along.
    const int proposal =
        *qobject_cast<CalibrationWindow*>(calibration.window())->tally().proposedIntervalMs();
    EXPECT_TRUE(calibration.onSwitch(SwitchKey::Select));

    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(calibration.isOpen());
    // Once closed, the calibration no longer takes the switch and says so by returning false.
    EXPECT_FALSE(calibration.onSwitch(SwitchKey::Select));
    EXPECT_EQ(scanner.settings().intervalMs, proposal) << "the scanner goes on with it";
    const ScannerSettings stored = store().load();
    EXPECT_EQ(stored.intervalMs, proposal);
    // The other values come back as they were written above, so storing the interval must not put
    // defaults in their place.
    EXPECT_EQ(stored.dwellTimeMs, 900);
    EXPECT_EQ(stored.calibrationTrials, 3);
    EXPECT_EQ(reportedSteps(), (QStringList{"opened", "target", "answered", "target", "answered",
                                            "target", "answered", "proposal", "accepted"}));
    EXPECT_EQ(reported.first().value(QStringLiteral("interval")).toInt(), 400);
    EXPECT_EQ(reported.last(), (QJsonObject{{"event", "calibration"},
                                            {"what", "accepted"},
                                            {"interval", proposal},
                                            {"stored", true}}));
}

TEST_F(CalibrationTest, anIntervalThatCannotBeStoredIsToldHoldsForTheSessionAndTheCalibrationCloses)
{
    // Neither read nor replaced: the defaults hold and the save fails.
    ASSERT_EQ(::mkfifo(nativeFile(QStringLiteral("Settings.ini")).toLocal8Bit().constData(), 0600),
              0);
    QSignalSpy notStored(&scanner, &Scanner::settingsNotStored);
    QSignalSpy closed(&calibration, &Calibration::closed);
    calibrateUpTo(CalibrationChoice::Accept);
    if (HasFatalFailure()) {
        return;
    }
    calibration.onSwitch(SwitchKey::Select);

    ASSERT_EQ(notStored.size(), 1);
    // The signal has to carry some text about the failure; its wording is left open.
    EXPECT_FALSE(notStored.first().first().toString().isEmpty());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(calibration.isOpen());
    // The event still gives the interval, and only this flag tells that it was not saved.
    EXPECT_EQ(reported.last().value(QStringLiteral("stored")), false);
    EXPECT_EQ(scanner.currentSettings().intervalMs,
              reported.last().value(QStringLiteral("interval")).toInt())
        << "the interval holds for the session all the same";
}

TEST_F(CalibrationTest, theDirectionKeysAreTakenAndMeanNothingWhileItIsOpen)
{
    calibration.open();
    auto* window = qobject_cast<CalibrationWindow*>(calibration.window());
    QSignalSpy early(window, &CalibrationWindow::pressedEarly);
    for (SwitchKey key : {SwitchKey::Up, SwitchKey::Right, SwitchKey::Down, SwitchKey::Left}) {
        // True reports the key as taken, although the window is not told of an early press.
        EXPECT_TRUE(calibration.onSwitch(key));
    }
    EXPECT_TRUE(early.isEmpty());
    // Select does count as an early press, which also shows that the spy would have caught the
    // direction keys.
    EXPECT_TRUE(calibration.onSwitch(SwitchKey::Select));
    EXPECT_EQ(early.size(), 1);
}

} // namespace
} // namespace halvenrow::host
