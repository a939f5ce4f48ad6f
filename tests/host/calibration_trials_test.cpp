/*
 * Runs the calibration trials, their tally and the cycle of choices on times passed in as plain
 * milliseconds, so no test sleeps. After start(), timeUp() and press() drive a run from waiting to
 * lit and on to the next wait until the last target is done; each test reads the phase, target and
 * deadline back between calls. The tally collects reactions, early presses and misses, and turns
 * the mean reaction into a proposed interval. The choice cycle stands apart from the run and is
 * stepped with and without a choice to accept.
 */
#include "calibration_trials.h"

#include <gtest/gtest.h>

#include <QList>

#include <optional>

namespace halvenrow::host {
namespace {

using Outcome = CalibrationTrials::Outcome;
using Phase = CalibrationTrials::Phase;

constexpr int kMissedAfterMs = 6500;

struct ProposalCase {
    const char* name;
    QList<int> reactionsMs;
    std::optional<int> mean;
    std::optional<int> proposal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const ProposalCase& c, std::ostream* out)
{
    *out << c.name;
}

// The proposal is worked out from the mean already rounded: 455 and 456 average 455.5, rounded to
// 456, and 456 / 0.65 is about 701.5, so 702; 455.5 / 0.65 would round to 701. A mean of 100 would
// give 154, which is raised to 200. An empty list has no mean and so no proposal.
const ProposalCase kProposals[] = {
    {"meanOverSixtyFiveHundredths", {650}, 650, 1000},
    {"theMeanOfSeveral", {400, 500, 600}, 500, 769},
    {"roundedToTheMillisecond", {455, 456}, 456, 702},
    {"notBelowTheShortestInterval", {90, 110}, 100, 200},
    {"notAboveTheLongestInterval", {6400, 6499}, 6450, 9923},
    {"theLongestReactionAtTheLongestInterval", {6500}, 6500, 10000},
    {"nothingWithoutAnAnsweredTarget", {}, std::nullopt, std::nullopt},
};

class CalibrationProposal : public ::testing::TestWithParam<ProposalCase> {};

INSTANTIATE_TEST_SUITE_P(CalibrationTally, CalibrationProposal, ::testing::ValuesIn(kProposals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CalibrationProposal, isTheMeanReactionTimeOverSixtyFiveHundredthsWithinTheRange)
{
    CalibrationTally tally;
    tally.reactionsMs = GetParam().reactionsMs;
    EXPECT_EQ(tally.meanReactionMs(), GetParam().mean);
    EXPECT_EQ(tally.proposedIntervalMs(), GetParam().proposal);
}

// Waits of 1000, 1100, 1200 … ms, one for each wait begun.
class CalibrationTrialsTest : public ::testing::Test {
protected:
    // m_waits is initialised after trials, so the lambda may only run once the fixture is built;
    // start() asks for the first wait.
    CalibrationTrials trials{3, kMissedAfterMs, [this] { return 1000 + 100 * m_waits++; }};

private:
    int m_waits = 0;
};

TEST_F(CalibrationTrialsTest, eachTargetLightsAtItsDeadlineAndIsTimedFromWhenItLit)
{
    trials.start(0);
    EXPECT_EQ(trials.phase(), Phase::Waiting);
    EXPECT_EQ(trials.deadlineMs(), 1000);
    EXPECT_EQ(trials.timeUp(999), Outcome::Nothing);
    // A late timer: the reaction counts from the moment the target really lit.
    EXPECT_EQ(trials.timeUp(1040), Outcome::Lit);
    EXPECT_EQ(trials.phase(), Phase::Lit);
    EXPECT_EQ(trials.deadlineMs(), 1040 + kMissedAfterMs);
    EXPECT_EQ(trials.press(1540), Outcome::Answered);
    EXPECT_EQ(trials.tally().reactionsMs, QList<int>{500});
    EXPECT_EQ(trials.target(), 2);
    // The second wait runs from the press at 1540, not from the moment the target lit, so the
    // deadline is 2640.
    EXPECT_EQ(trials.deadlineMs(), 1540 + 1100);
}

TEST_F(CalibrationTrialsTest, anEarlyPressIsCountedAndStartsTheWaitAgain)
{
    trials.start(0);
    EXPECT_EQ(trials.press(400), Outcome::Early);
    EXPECT_EQ(trials.press(900), Outcome::Early);
    EXPECT_EQ(trials.target(), 1);
    // Each early press draws a new wait: start() took 1000, the press at 400 took 1100 and the
    // press at 900 takes 1200, giving 2100.
    EXPECT_EQ(trials.deadlineMs(), 900 + 1200);
    EXPECT_EQ(trials.timeUp(1000), Outcome::Nothing); // the first deadline no longer holds
    EXPECT_EQ(trials.tally().earlyPresses, 2);
    EXPECT_TRUE(trials.tally().reactionsMs.isEmpty());
}

TEST_F(CalibrationTrialsTest, aTargetNotAnsweredInTimeIsMissedAndTheNextOneWaits)
{
    trials.start(0);
    ASSERT_EQ(trials.timeUp(1000), Outcome::Lit);
    // The limit itself counts as a miss: lit at 1000, the target still stands at 7499 and is
    // missed at 7500.
    EXPECT_EQ(trials.timeUp(1000 + kMissedAfterMs - 1), Outcome::Nothing);
    EXPECT_EQ(trials.timeUp(1000 + kMissedAfterMs), Outcome::Missed);
    EXPECT_EQ(trials.phase(), Phase::Waiting);
    EXPECT_EQ(trials.target(), 2);
    EXPECT_EQ(trials.tally().missedTargets, 1);
    EXPECT_TRUE(trials.tally().reactionsMs.isEmpty());
}

TEST_F(CalibrationTrialsTest, afterTheLastTargetNothingMoreCounts)
{
    trials.start(0);
    qint64 now = 0;
    for (int target = 1; target <= 3; ++target) {
        // Each wait begins at the answer before it, so the targets light at 1000, 2401 and 3903.
        now = trials.deadlineMs();
        ASSERT_EQ(trials.timeUp(now), Outcome::Lit);
        ASSERT_EQ(trials.press(now + 300 + target), Outcome::Answered);
    }
    EXPECT_EQ(trials.phase(), Phase::Done);
    EXPECT_EQ(trials.target(), 3);
    EXPECT_EQ(trials.press(now + 2000), Outcome::Nothing);
    EXPECT_EQ(trials.timeUp(now + 100000), Outcome::Nothing);
    EXPECT_EQ(trials.tally().reactionsMs, (QList<int>{301, 302, 303}));
    EXPECT_EQ(trials.tally().earlyPresses, 0);
}

TEST_F(CalibrationTrialsTest, startingAgainForgetsTheLastRun)
{
    trials.start(0);
    trials.press(100);
    const qint64 lit = trials.deadlineMs();
    ASSERT_EQ(trials.timeUp(lit), Outcome::Lit);
    ASSERT_EQ(trials.press(lit + 250), Outcome::Answered);
    trials.start(5000);
    EXPECT_EQ(trials.target(), 1);
    EXPECT_EQ(trials.phase(), Phase::Waiting);
    EXPECT_EQ(trials.tally().earlyPresses, 0);
    EXPECT_TRUE(trials.tally().reactionsMs.isEmpty());
}

struct CycleCase {
    const char* name;
    bool canAccept;
    QList<std::optional<CalibrationChoice>> litSteps;
};

void PrintTo(const CycleCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr auto kAccept = CalibrationChoice::Accept;
constexpr auto kRepeat = CalibrationChoice::Repeat;
constexpr auto kCancel = CalibrationChoice::Cancel;

const CycleCase kCycles[] = {
    {"withAProposal", true, {std::nullopt, kAccept, kRepeat, kCancel, kAccept, kRepeat}},
    {"withoutAProposal", false, {std::nullopt, kRepeat, kCancel, kRepeat, kCancel}},
};

class ChoiceCycleTest : public ::testing::TestWithParam<CycleCase> {};

INSTANTIATE_TEST_SUITE_P(ChoiceCycle, ChoiceCycleTest, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ChoiceCycleTest, lightsNoneFirstThenEachChoiceInTurnRoundAndRound)
{
    ChoiceCycle cycle(GetParam().canAccept);
    QList<std::optional<CalibrationChoice>> lit;
    for (qsizetype step = 0; step < GetParam().litSteps.size(); ++step) {
        // Read before stepping, so the first entry is the state before any step; that unlit state
        // does not come back when the cycle wraps round after Cancel.
        lit.append(cycle.lit());
        cycle.step();
    }
    EXPECT_EQ(lit, GetParam().litSteps);
}

} // namespace
} // namespace halvenrow::host
