#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace halvenrow::host {

// What the person's presses in one calibration of the scan interval came to. Early presses and
// missed targets are counted apart and never averaged in.
struct CalibrationTally {
    QList<int> reactionsMs; // of the targets answered, in order
    int earlyPresses = 0;
    int missedTargets = 0;

    // Rounded to the millisecond; nothing when no target was answered.
    std::optional<int> meanReactionMs() const;
    // The interval the mean reaction time asks for; nothing when no target was answered.
    std::optional<int> proposedIntervalMs() const;
};

// The scan interval for a mean reaction time: the time ÷ 0.65, so that a reaction takes about
// two thirds of a step, taken within the interval's range.
int intervalForReaction(int meanReactionMs);

// The targets of one calibration, on a clock the caller gives in milliseconds. Each target lights
// after a wait of its own and is answered by a press or missed; a press before it lights is
// counted and starts its wait again. The caller lights the target and calls timeUp() at the
// deadline.
class CalibrationTrials {
public:
    enum class Phase { Waiting, Lit, Done };
    // What a press or the deadline did.
    enum class Outcome { Nothing, Early, Lit, Answered, Missed };

    // A target that has waited missedAfterMs for its press is missed; nextWaitMs gives the wait
    // before each target.
    CalibrationTrials(int targets, int missedAfterMs, std::function<int()> nextWaitMs);

    // The first target's wait begins.
    void start(qint64 nowMs);
    Outcome press(qint64 nowMs);
    // At the deadline the waiting target lights, and a lit one is missed; before it, nothing.
    Outcome timeUp(qint64 nowMs);

    Phase phase() const { return m_phase; }
    // The target waited for, lit, or last shown once done: 1 … targets().
    int target() const { return m_target; }
    int targets() const { return m_targets; }
    qint64 deadlineMs() const { return m_deadlineMs; }
    const CalibrationTally& tally() const { return m_tally; }

private:
    void wait(qint64 nowMs);
    void next(qint64 nowMs);

    int m_targets;
    int m_missedAfterMs;
    std::function<int()> m_nextWaitMs;
    Phase m_phase = Phase::Waiting;
    int m_target = 1;
    qint64 m_deadlineMs = 0;
    qint64 m_litMs = 0;
    CalibrationTally m_tally;
};

// The person's choices once the targets are done.
enum class CalibrationChoice { Accept, Repeat, Cancel };

// The choices lit one after another, one step an interval, round and round. The first step lights
// none, so that a late second press meant for the last target cannot choose. Without a proposal
// there is nothing to accept.
class ChoiceCycle {
public:
    explicit ChoiceCycle(bool canAccept);

    void step() { ++m_steps; }
    std::optional<CalibrationChoice> lit() const;
    const QList<CalibrationChoice>& choices() const { return m_choices; }

private:
    QList<CalibrationChoice> m_choices;
    qsizetype m_steps = 0;
};

} // namespace halvenrow::host
