/*
 * Steps through a set of targets as a state machine and turns the reactions into a scan interval.
 * start() sets the first deadline; after that press() and timeUp() move the phase on, both passing
 * through next() when a target ends. The times passed in must all come from one clock, because
 * reactions and deadlines are worked out from them. The deadline can change with each call, so the
 * caller reads deadlineMs() again afterwards.
 */
#include "calibration_trials.h"

#include "scanner_settings.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace halvenrow::host {

namespace {

// The share of a step that the person's reaction should take.
constexpr double kReactionShareOfStep = 0.65;

} // namespace

std::optional<int> CalibrationTally::meanReactionMs() const
{
    if (reactionsMs.isEmpty()) {
        return std::nullopt;
    }
    const qint64 sum = std::accumulate(reactionsMs.begin(), reactionsMs.end(), qint64(0));
    return static_cast<int>(
        std::llround(static_cast<double>(sum) / static_cast<double>(reactionsMs.size())));
}

std::optional<int> CalibrationTally::proposedIntervalMs() const
{
    const std::optional<int> mean = meanReactionMs();
    return mean ? std::optional(intervalForReaction(*mean)) : std::nullopt;
}

int intervalForReaction(int meanReactionMs)
{
    // A mean of 325 ms gives 325 / 0.65 = 500 ms before the clamp, which comes ahead of the
    // narrowing to int.
    const auto interval = std::llround(meanReactionMs / kReactionShareOfStep);
    return static_cast<int>(
        std::clamp<long long>(interval, kIntervalRange.lowest, kIntervalRange.highest));
}

CalibrationTrials::CalibrationTrials(int targets, int missedAfterMs,
                                     std::function<int()> nextWaitMs)
    : m_targets(targets)
    , m_missedAfterMs(missedAfterMs)
    , m_nextWaitMs(std::move(nextWaitMs))
{
}

void CalibrationTrials::start(qint64 nowMs)
{
    m_tally = {};
    m_target = 1;
    wait(nowMs);
}

void CalibrationTrials::wait(qint64 nowMs)
{
    m_phase = Phase::Waiting;
    m_deadlineMs = nowMs + m_nextWaitMs();
}

void CalibrationTrials::next(qint64 nowMs)
{
    if (m_target >= m_targets) {
        m_phase = Phase::Done;
        return;
    }
    ++m_target;
    wait(nowMs);
}

CalibrationTrials::Outcome CalibrationTrials::press(qint64 nowMs)
{
    switch (m_phase) {
    case Phase::Waiting:
        ++m_tally.earlyPresses;
        // The same target waits again, for a newly fetched time, so early presses do not use up
        // targets.
        wait(nowMs);
        return Outcome::Early;
    case Phase::Lit:
        m_tally.reactionsMs.append(static_cast<int>(nowMs - m_litMs));
        next(nowMs);
        return Outcome::Answered;
    case Phase::Done:
        break;
    }
    return Outcome::Nothing;
}

CalibrationTrials::Outcome CalibrationTrials::timeUp(qint64 nowMs)
{
    // A timer that fires too soon changes nothing, and the caller has to arm it again for the
    // rest.
    if (nowMs < m_deadlineMs) {
        return Outcome::Nothing;
    }
    switch (m_phase) {
    case Phase::Waiting:
        // Timed from when the target lit, which a late timer makes later than the deadline.
        m_phase = Phase::Lit;
        m_litMs = nowMs;
        m_deadlineMs = nowMs + m_missedAfterMs;
        return Outcome::Lit;
    case Phase::Lit:
        ++m_tally.missedTargets;
        next(nowMs);
        return Outcome::Missed;
    case Phase::Done:
        break;
    }
    return Outcome::Nothing;
}

ChoiceCycle::ChoiceCycle(bool canAccept)
{
    if (canAccept) {
        m_choices.append(CalibrationChoice::Accept);
    }
    m_choices.append({CalibrationChoice::Repeat, CalibrationChoice::Cancel});
}

std::optional<CalibrationChoice> ChoiceCycle::lit() const
{
    if (m_steps == 0) {
        return std::nullopt;
    }
    // Without Accept, step 3 gives (3 - 1) % 2 = 0, so Repeat is lit again.
    return m_choices.at((m_steps - 1) % m_choices.size());
}

} // namespace halvenrow::host
