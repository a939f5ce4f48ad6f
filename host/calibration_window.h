#pragma once

#include "calibration_trials.h"
#include "scanner_settings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace halvenrow::host {

class CalibrationTarget;

// How long the person waits for each target and how long a lit one waits for the press.
struct CalibrationTiming {
    int shortestWaitMs = 1000;
    int longestWaitMs = 3000;
    // A reaction slower than this would ask for more than the longest interval.
    int missedAfterMs = 6500;
};

// The window in which the person's own reaction time sets the scan interval: a circle lights at
// random moments and the person presses the switch each time; then it proposes an interval and
// offers Accept, Repeat and Cancel, lit one after another at the current interval, for the
// switch to choose. A carer may click a choice or press Escape to cancel.
class CalibrationWindow : public QWidget {
    Q_OBJECT

public:
    explicit CalibrationWindow(const ScannerSettings& settings,
                               const CalibrationTiming& timing = {});

    // The person's switch: it answers the target, or chooses the lit choice.
    void press();
    const CalibrationTally& tally() const { return m_trials.tally(); }

signals:
    void targetLit(int target, int targets);
    void answered(int target, int reactionMs);
    void pressedEarly(int earlyPresses);
    void missed(int target);
    // The targets are done and the proposal, if any, is shown.
    void finished(const CalibrationTally& tally);
    void choiceLit(CalibrationChoice choice);
    // Accept and Cancel close the window; Repeat starts the targets again. Closing the window
    // any other way is a Cancel.
    void chosen(CalibrationChoice choice);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    qint64 now() const { return m_clock.elapsed(); }
    void begin();
    void onTrialTimer();
    void react(CalibrationTrials::Outcome outcome, int target);
    void schedule();
    void finish();
    void stepChoices();
    void choose(CalibrationChoice choice);
    void showCounts();
    QPushButton* button(CalibrationChoice choice) const;

    ScannerSettings m_settings;
    CalibrationTrials m_trials;
    std::optional<ChoiceCycle> m_choices;
    QElapsedTimer m_clock;
    QTimer m_trialTimer;
    QTimer m_choiceTimer;
    bool m_closing = false;
    CalibrationChoice m_closingChoice = CalibrationChoice::Cancel;

    QLabel* m_instruction = nullptr;
    CalibrationTarget* m_target = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_repeat = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace halvenrow::host
