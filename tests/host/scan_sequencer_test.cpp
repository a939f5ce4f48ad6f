/*
 * Plays scripted switch presses into a ScanSequencer and compares everything it does with an
 * expected trace, line by line. The sequencer takes the time as an argument and names its next
 * deadline, so run() can play both the timer and the event loop, including late timers and stalls,
 * without waiting. Before each input, the timers due up to that moment are fired; after the last,
 * the clock runs on to the end of the case. Each returned action becomes one line of text with its
 * time, so order and timing are checked together.
 */
#include "scan_sequencer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>

namespace halvenrow::host {
namespace {

// A scanner's run on a scripted clock: the cycle starts at 0 and the timer fires at each
// deadline (late by the lateness, or once the event loop is free again after a stall).
// Inputs: "<ms> tap|down|up [select|up|right|down|left]", "<ms> click" (a click on the bar),
// "stall <ms>" (the event loop is busy until then).
struct SequenceCase {
    const char* name;
    std::function<void(ScannerSettings&)> settings;
    QStringList inputs;
    // The last moment played, inclusive: a deadline that fires exactly then still belongs in the
    // trace.
    ScanTime until;
    // "<ms> bar|group|item <id>", a bar's index after "/" when it is not the first;
    // "<ms> counted <key>", "<ms> press item <id>", "<ms> pass <key>".
    QStringList expected;
    // These two stand last and have defaults, so a case that needs neither can leave them out.
    int bars = 1;
    int latenessMs = 0;
};

// The order must match the values of SwitchKey, because the names are looked up by the enum's
// number and turned back into it.
const QStringList kKeyNames{QStringLiteral("select"), QStringLiteral("up"), QStringLiteral("right"),
                            QStringLiteral("down"), QStringLiteral("left")};

QString keyName(SwitchKey key)
{
    return kKeyNames.at(static_cast<int>(key));
}

SwitchKey keyNamed(const QString& name)
{
    const auto index = kKeyNames.indexOf(name);
    EXPECT_GE(index, 0) << name.toStdString();
    // A misspelt name gives -1. The failure is already recorded above, and the index is raised to
    // 0 so that the cast gives a real key and the script can go on.
    return static_cast<SwitchKey>(std::max<qsizetype>(index, 0));
}

QString stepText(const ScanStep& step)
{
    static const char* const kLevels[] = {"bar", "group", "item"};
    QString text = QLatin1String(kLevels[static_cast<int>(step.level)]);
    // The whole bar has no id in the trace, and the first bar has no suffix: "bar", "bar/1",
    // "group 1/1", "item 3".
    if (step.level != ScanLevel::WholeBar) {
        text += QStringLiteral(" %1").arg(step.id);
    }
    if (step.bar != 0) {
        text += QStringLiteral("/%1").arg(step.bar);
    }
    return text;
}

QString actionText(const ScanAction& action)
{
    switch (action.kind) {
    case ScanAction::Kind::Counted:
        return QStringLiteral("counted ") + keyName(action.key);
    case ScanAction::Kind::Light:
        return stepText(action.step);
    case ScanAction::Kind::Press:
        return QStringLiteral("press ") + stepText(action.step);
    case ScanAction::Kind::Pass:
        return QStringLiteral("pass ") + keyName(action.key);
    }
    return {};
}

// The items lit one interval apart from the given moment on.
QStringList items(ScanTime from, int first, int last, int intervalMs = 1000)
{
    QStringList lines;
    for (int item = first; item <= last; ++item) {
        // items(1300, 2, 4) gives item 2 at 1300, item 3 at 2300 and item 4 at 3300.
        lines << QStringLiteral("%1 item %2").arg(from + (item - first) * intervalMs).arg(item);
    }
    return lines;
}

QStringList run(const SequenceCase& c)
{
    ScannerSettings settings;
    settings.intervalMs = 1000;
    // A case with nullptr has an empty function here, and calling that would throw.
    if (c.settings) {
        c.settings(settings);
    }
    ScanSequencer sequencer;
    sequencer.setSettings(settings);
    QStringList trace;
    const auto record = [&](ScanTime now, const ScanSequencer::Actions& actions) {
        for (const ScanAction& action : actions) {
            trace << QStringLiteral("%1 %2").arg(now).arg(actionText(action));
        }
    };
    ScanTime busyUntil = 0;
    const auto timersUntil = [&](ScanTime until) {
        while (const std::optional<ScanTime> deadline = sequencer.nextDeadline()) {
            // A timer fires late by the lateness, but not before a stall is over. With a stall
            // until 3500 the deadline of 1000 fires at 3500 and the next one falls at 4500. With
            // 100 ms of lateness a deadline of 400 would fire at 500, so a release at 450 is
            // handled first.
            const ScanTime fired = std::max(*deadline + c.latenessMs, busyUntil);
            if (fired > until) {
                return;
            }
            // The deadline is asked for again after every advance, so each call must move it on or
            // clear it, or the loop would not end.
            record(fired, sequencer.advance(fired));
        }
    };

    record(0, sequencer.restart(0, c.bars, 0));
    for (const QString& input : c.inputs) {
        const QStringList words = input.split(u' ');
        if (words.at(0) == QLatin1String("stall")) {
            // Set before the timers are played, so whatever falls due during the stall fires at
            // its end and ahead of the next input.
            busyUntil = words.at(1).toLongLong();
            timersUntil(busyUntil);
            continue;
        }
        const ScanTime at = words.at(0).toLongLong();
        // Timers due at the very moment of an input go first, so the input meets the step that has
        // just been lit.
        timersUntil(at);
        const QString& what = words.at(1);
        const SwitchKey key = words.size() > 2 ? keyNamed(words.at(2)) : SwitchKey::Select;
        if (what == QLatin1String("click")) {
            record(at, sequencer.pressedOnTheBar(at));
        }
        // A tap passes this condition and the one for the release, so it goes down and up in the
        // same millisecond.
        if (what == QLatin1String("tap") || what == QLatin1String("down")) {
            record(at, sequencer.switchDown(at, key));
        }
        if (what == QLatin1String("tap") || what == QLatin1String("up")) {
            record(at, sequencer.switchUp(at, key));
        }
    }
    timersUntil(c.until);
    return trace;
}

// Entering the bar at 100 and its group at 300.
const QStringList kEnter{"100 tap", "300 tap"};
// The trace that kEnter leaves with the default settings; item 1 is lit at 300, so item 2 follows
// at 1300. Cases build on these lists as the program starts, so they have to be defined above
// kCases.
const QStringList kEntered{"0 bar", "100 counted select", "100 group 1", "300 counted select",
                           "300 item 1"};

// Called inside a case's own settings function, next to the setting it is combined with. In this
// mode nothing is lit, so the expected lists have no "0 bar" and begin with a counted key.
const auto kDirected = [](ScannerSettings& s) { s.directedScanning = 1; };

// A counted press restarts the interval: a tap at 1100 lights a group until 2100. With an
// acceptance time, the press applies to what was lit when it began. Pressed at 2800 on item 2,
// with item 3 lit at 2900, it counts at 3100, and item 2 is lit again before it is pressed.
const SequenceCase kCases[] = {
    {"todaysCycleGoesOverTheItemsOnceAndBackToTheBar", nullptr, kEnter, 10300,
     kEntered + items(1300, 2, 10) + QStringList{"10300 bar"}},
    {"aGroupWithoutAPressGoesBackToTheWholeBar",
     nullptr,
     {"100 tap"},
     2100,
     {"0 bar", "100 counted select", "100 group 1", "1100 bar", "2100 bar"}},
    {"aPressOnAnItemSelectsItAndTheCycleStartsAgain", nullptr, kEnter + QStringList{"2500 tap"},
     3500,
     kEntered + QStringList{"1300 item 2", "2300 item 3", "2500 counted select",
                            "2500 press item 3", "2500 bar", "3500 bar"}},
    {"twoBarsTakeTurnsAndAGroupReturnsToItsOwnBar",
     nullptr,
     {"1100 tap"},
     3100,
     {"0 bar", "1000 bar/1", "1100 counted select", "1100 group 1/1", "2100 bar/1", "3100 bar"},
     2},

    {"firstItemDelayLengthensTheFirstItemOnly",
     [](ScannerSettings& s) { s.firstItemDelayMs = 500; }, kEnter, 3800,
     kEntered + items(1800, 2, 4)},
    {"firstItemDelayLeavesTheBarAndTheGroupAlone",
     [](ScannerSettings& s) { s.firstItemDelayMs = 500; },
     {"1100 tap"},
     2100,
     {"0 bar", "1000 bar", "1100 counted select", "1100 group 1", "2100 bar"}},
    {"firstItemDelayIsNotGivenAgainOnALaterRound",
     [](ScannerSettings& s) {
         // Item 1 stays lit for 1500 ms in the first round, from 300 to 1800. Item 10 follows at
         // 9800 and item 1 again at 10800, this time for 1000 ms only, so item 2 comes at 11800.
         s.firstItemDelayMs = 500;
         s.scanRounds = 2;
     },
     kEnter, 11800, kEntered + items(1800, 2, 10) + items(10800, 1, 2)},

    {"scanRoundsGoOverTheItemsAgainBeforeTheBar", [](ScannerSettings& s) { s.scanRounds = 2; },
     kEnter, 20300, kEntered + items(1300, 2, 10) + items(10300, 1, 10) + QStringList{"20300 bar"}},
    {"aPressInALaterRoundSelects", [](ScannerSettings& s) { s.scanRounds = 2; },
     kEnter + QStringList{"10500 tap"}, 10500,
     kEntered + items(1300, 2, 10) +
         QStringList{"10300 item 1", "10500 counted select", "10500 press item 1", "10500 bar"}},

    {"acceptanceTimeIgnoresAShorterPress",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"100 down", "200 up"},
     2000,
     {"0 bar", "1000 bar", "2000 bar"}},
    {"acceptanceTimeCountsTheHeldPressBeforeItsRelease",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"100 down", "900 up"},
     1400,
     {"0 bar", "400 counted select", "400 group 1", "1400 bar"}},
    {"acceptanceTimeSelectsWhatWasLitAsThePressBegan",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"100 down", "500 up", "600 down", "1000 up", "2800 down", "3200 up"},
     4100,
     {"0 bar", "400 counted select", "400 group 1", "900 counted select", "900 item 1",
      "1900 item 2", "2900 item 3", "3100 counted select", "3100 item 2", "3100 press item 2",
      "3100 bar", "4100 bar"}},
    {"acceptanceTimeEntersTheBarThatWasLitAsThePressBegan",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"900 down", "1300 up"},
     2200,
     {"0 bar", "1000 bar/1", "1200 counted select", "1200 group 1", "2200 bar"},
     2},

    {"postSelectionPauseIgnoresAPressSoonAfterEnteringTheBar",
     [](ScannerSettings& s) { s.postSelectionPauseMs = 500; },
     {"100 tap", "300 tap", "700 tap"},
     1700,
     {"0 bar", "100 counted select", "100 group 1", "700 counted select", "700 item 1",
      "1700 item 2"}},
    {"postSelectionPauseFollowsASelection",
     [](ScannerSettings& s) { s.postSelectionPauseMs = 500; },
     {"100 tap", "700 tap", "1300 tap", "1500 tap", "1900 tap"},
     1900,
     {"0 bar", "100 counted select", "100 group 1", "700 counted select", "700 item 1",
      "1300 counted select", "1300 press item 1", "1300 bar", "1900 counted select",
      "1900 group 1"}},
    {"postSelectionPauseFollowsAClickOnTheBar",
     [](ScannerSettings& s) { s.postSelectionPauseMs = 500; },
     {"100 click", "300 tap", "700 tap"},
     700,
     {"0 bar", "100 bar", "700 counted select", "700 group 1"}},
    {"postSelectionPauseIgnoresWholeAPressThatBeginsInIt",
     [](ScannerSettings& s) {
         // The press at 100 counts at 400 and opens a pause until 900. The press at 800 begins
         // inside it and is ignored even though it is held until 1500, so the group runs out at
         // 1400. The press at 1600 counts at 1900.
         s.postSelectionPauseMs = 500;
         s.acceptanceTimeMs = 300;
     },
     {"100 down", "500 up", "800 down", "1500 up", "1600 down", "2000 up"},
     1900,
     {"0 bar", "400 counted select", "400 group 1", "1400 bar", "1900 counted select",
      "1900 group 1"}},

    {"directedScanningPassesEveryKeyOnAndStepsNever",
     [](ScannerSettings& s) {
         kDirected(s);
         // The delay and the rounds are set to show that they have no effect here: nothing is lit
         // up to 5000.
         s.firstItemDelayMs = 500;
         s.scanRounds = 3;
     },
     {"100 tap right", "200 tap select", "300 tap left"},
     5000,
     {"100 counted right", "100 pass right", "200 counted select", "200 pass select",
      "300 counted left", "300 pass left"}},
    {"directedScanningHasTheAcceptanceTime",
     [](ScannerSettings& s) {
         kDirected(s);
         s.acceptanceTimeMs = 300;
     },
     {"100 down right", "200 up right", "400 down select", "800 up select"},
     800,
     {"700 counted select", "700 pass select"}},
    {"directedScanningHasThePostSelectionPause",
     [](ScannerSettings& s) {
         kDirected(s);
         // Passing a key on opens the pause just as a selection does: after 100 it lasts until
         // 600, so the press at 300 is dropped.
         s.postSelectionPauseMs = 500;
     },
     {"100 tap right", "300 tap right", "700 tap right"},
     700,
     {"100 counted right", "100 pass right", "700 counted right", "700 pass right"}},
    {"aSecondSwitchWhileOneIsHeldIsIgnored",
     [](ScannerSettings& s) {
         kDirected(s);
         // The second switch neither counts nor disturbs the first, whose 300 ms still run from
         // 100 to 400.
         s.acceptanceTimeMs = 300;
     },
     {"100 down select", "200 down right", "250 up right", "600 up select"},
     600,
     {"400 counted select", "400 pass select"}},

    {"aTimerThatRunsLateGivesOneStepNotABurst",
     nullptr,
     {"stall 3500"},
     4500,
     {"0 bar", "3500 bar", "4500 bar"}},
    {"aLateClockHandlesTheHeldPressBeforeTheStepDueAfterIt",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"100 down", "stall 2000", "2100 up"},
     3000,
     {"0 bar", "2000 counted select", "2000 group 1", "3000 bar"}},
    {"aPressHeldLongEnoughCountsAtItsReleaseWhenTheTimerIsLate",
     [](ScannerSettings& s) { s.acceptanceTimeMs = 300; },
     {"100 down", "450 up"},
     1550,
     {"0 bar", "450 counted select", "450 group 1", "1550 bar"},
     1,
     100},
};

void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScanSequencerTest : public ::testing::TestWithParam<SequenceCase> {};

INSTANTIATE_TEST_SUITE_P(ScanSequencer, ScanSequencerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ScanSequencerTest, givesTheStepsAndPressesOfTheScript)
{
    // Joined into one text each, so that GoogleTest can show a mismatch as a difference between
    // lines.
    EXPECT_EQ(run(GetParam()).join(u'\n').toStdString(),
              GetParam().expected.join(u'\n').toStdString());
}

TEST(ScanSequencer, stoppedItStepsNoMoreAndTakesNoPress)
{
    ScanSequencer sequencer;
    (void)sequencer.restart(0, 1, 0);
    // restart() has left a step pending, so stop() has to clear the deadline as well as refuse
    // later presses.
    sequencer.stop();
    EXPECT_EQ(sequencer.nextDeadline(), std::nullopt);
    EXPECT_TRUE(sequencer.switchDown(100, SwitchKey::Select).empty());
    EXPECT_TRUE(sequencer.advance(5000).empty());
}

} // namespace
} // namespace halvenrow::host
