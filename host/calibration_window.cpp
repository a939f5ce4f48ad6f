/*
 * Puts a calibration on the screen: presses and timeouts go into CalibrationTrials, the circle is
 * lit and darkened to match, and the switch then picks a choice. begin() starts a round and
 * schedule() arms the single-shot trial timer for the next deadline. Each press or timeout during
 * the targets ends in react(), which emits the matching signal and either arms the timer again or
 * calls finish(). From finish() on, m_choices holds a value, which sends press() to the lit choice
 * instead of the targets. Accept and Cancel leave through closeEvent(), while Repeat goes back to
 * begin().
 */
#include "calibration_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace halvenrow::host {

namespace {

constexpr int kTargetDiameter = 200;
constexpr int kTargetOutline = 4;
constexpr int kWindowWidth = 600;

// The lit choice in the scanner's highlight, as the bar's lit button is.
QString litLook(const QColor& highlight)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; font-weight: bold; "
                          "border: 4px solid black; padding: 8px; }")
        .arg(highlight.name());
}

} // namespace

// The circle that lights: the scanner's highlight when lit, its rest colour otherwise.
class CalibrationTarget : public QWidget {
public:
    CalibrationTarget(const QColor& rest, const QColor& lit, QWidget* parent)
        : QWidget(parent)
        , m_rest(rest)
        , m_litColour(lit)
    {
        setObjectName(QStringLiteral("Target"));
        setMinimumSize(kTargetDiameter + 2 * kTargetOutline, kTargetDiameter + 2 * kTargetOutline);
    }

    // Drawn at once, so that the reaction is timed from a circle that is on the screen.
    void setLit(bool lit)
    {
        m_lit = lit;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen straddles the circle's edge, so half its width falls outside; taking an outline
        // off each side keeps it within the widget. The minimum size of 208 gives a diameter of
        // 200.
        const int diameter = std::min(width(), height()) - 2 * kTargetOutline;
        const QRect circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
        painter.setPen(QPen(m_lit ? Qt::black : m_rest.lighter(180), kTargetOutline));
        painter.setBrush(m_lit ? m_litColour : m_rest);
        painter.drawEllipse(circle);
    }

private:
    QColor m_rest;
    QColor m_litColour;
    bool m_lit = false;
};

CalibrationWindow::CalibrationWindow(const ScannerSettings& settings,
                                     const CalibrationTiming& timing)
    // Above the bars, which the person's switch keys may keep active.
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
    , m_trials(settings.calibrationTrials, timing.missedAfterMs, [timing] {
        // bounded() leaves out its upper limit, so the added 1 lets the longest wait occur: 1000
        // to 3000 ms by default. timing is captured by copy because the function outlives the
        // constructor's argument.
        return QRandomGenerator::global()->bounded(timing.shortestWaitMs, timing.longestWaitMs + 1);
    })
{
    setObjectName(QStringLiteral("Calibration"));
    setWindowTitle(tr("Calibrate the interval"));
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(kWindowWidth);

    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    m_instruction->setAlignment(Qt::AlignCenter);
    QFont large = m_instruction->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_instruction->setFont(large);
    m_target = new CalibrationTarget(settings.background, settings.highlight, this);
    m_progress = new QLabel(this);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setFont(large);
    m_counts = new QLabel(this);
    m_counts->setAlignment(Qt::AlignCenter);
    m_result = new QLabel(this);
    m_result->setAlignment(Qt::AlignCenter);
    m_result->setFont(large);

    m_accept = new QPushButton(tr("Accept"), this);
    m_repeat = new QPushButton(tr("Repeat"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    auto* choices = new QHBoxLayout;
    for (auto [choice, name] : {std::pair{CalibrationChoice::Accept, "Accept"},
                                std::pair{CalibrationChoice::Repeat, "Repeat"},
                                std::pair{CalibrationChoice::Cancel, "Cancel"}}) {
        QPushButton* control = button(choice);
        control->setObjectName(QLatin1String(name));
        control->setFont(large);
        // The person's switch is Space or Enter: no button may take it as its own click.
        control->setFocusPolicy(Qt::NoFocus);
        connect(control, &QPushButton::clicked, this, [this, choice = choice] { choose(choice); });
        choices->addWidget(control);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addWidget(m_target, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_counts);
    layout->addWidget(m_result);
    layout->addLayout(choices);

    m_trialTimer.setSingleShot(true);
    m_trialTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_trialTimer, &QTimer::timeout, this, &CalibrationWindow::onTrialTimer);
    m_choiceTimer.setInterval(settings.intervalMs);
    m_choiceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_choiceTimer, &QTimer::timeout, this, &CalibrationWindow::stepChoices);

    // begin() reads the clock for the first deadline, so the clock has to be running by then.
    m_clock.start();
    begin();
}

QPushButton* CalibrationWindow::button(CalibrationChoice choice) const
{
    switch (choice) {
    case CalibrationChoice::Accept:
        return m_accept;
    case CalibrationChoice::Repeat:
        return m_repeat;
    case CalibrationChoice::Cancel:
        break;
    }
    return m_cancel;
}

void CalibrationWindow::begin()
{
    // The timer stops before the cycle is dropped, since stepChoices() uses m_choices without a
    // check. With m_choices empty, presses count for the targets again.
    m_choiceTimer.stop();
    m_choices.reset();
    for (QPushButton* control : {m_accept, m_repeat, m_cancel}) {
        control->setStyleSheet(QString());
    }
    // A carer may cancel at any time; the other choices come with a result.
    m_accept->setEnabled(false);
    m_repeat->setEnabled(false);
    m_instruction->setText(tr("Press the switch as soon as the circle lights up."));
    m_result->hide();
    m_target->setLit(false);
    m_trials.start(now());
    showCounts();
    schedule();
}

void CalibrationWindow::schedule()
{
    if (m_trials.phase() == CalibrationTrials::Phase::Done) {
        m_trialTimer.stop();
        return;
    }
    // The wait is measured from now, so time already spent on painting or in slots is taken off. A
    // deadline that has passed gives 0, and the timer fires as soon as the event loop runs.
    m_trialTimer.start(static_cast<int>(std::max<qint64>(0, m_trials.deadlineMs() - now())));
}

void CalibrationWindow::showCounts()
{
    m_progress->setText(tr("Target %1 of %2").arg(m_trials.target()).arg(m_trials.targets()));
    const CalibrationTally& counts = m_trials.tally();
    m_counts->setText(
        tr("Too early: %1    Missed: %2").arg(counts.earlyPresses).arg(counts.missedTargets));
}

void CalibrationWindow::onTrialTimer()
{
    // Read before timeUp(), which moves on after a miss: when target 3 of 5 is missed, the signal
    // has to say 3 although target() is 4 by then.
    const int target = m_trials.target();
    // The clock is read again for timeUp() once the circle is painted, so the painting is not
    // counted in the reaction.
    if (m_trials.phase() == CalibrationTrials::Phase::Waiting && now() >= m_trials.deadlineMs()) {
        m_target->setLit(true);
    }
    react(m_trials.timeUp(now()), target);
}

void CalibrationWindow::press()
{
    if (m_choices) {
        if (const std::optional<CalibrationChoice> lit = m_choices->lit()) {
            choose(*lit);
        }
        return;
    }
    const int target = m_trials.target();
    react(m_trials.press(now()), target);
}

void CalibrationWindow::react(CalibrationTrials::Outcome outcome, int target)
{
    switch (outcome) {
    case CalibrationTrials::Outcome::Nothing:
        break;
    case CalibrationTrials::Outcome::Early:
        emit pressedEarly(m_trials.tally().earlyPresses);
        break;
    case CalibrationTrials::Outcome::Lit:
        emit targetLit(target, m_trials.targets());
        break;
    case CalibrationTrials::Outcome::Answered:
        m_target->setLit(false);
        emit answered(target, m_trials.tally().reactionsMs.last());
        break;
    case CalibrationTrials::Outcome::Missed:
        m_target->setLit(false);
        emit missed(target);
        break;
    }
    showCounts();
    if (m_trials.phase() == CalibrationTrials::Phase::Done) {
        finish();
    } else {
        // An early press sets a new deadline too, and a timeout that came too soon has used up the
        // single shot, so the timer is armed afresh after each outcome short of Done.
        schedule();
    }
}

void CalibrationWindow::finish()
{
    m_trialTimer.stop();
    const CalibrationTally& result = m_trials.tally();
    const std::optional<int> proposal = result.proposedIntervalMs();
    // Mean and proposal are both present or both absent, so this check covers the mean as well.
    if (proposal) {
        m_result->setText(tr("Mean reaction time: %1 ms\nProposed interval: %2 ms (now %3 ms)")
                              .arg(*result.meanReactionMs())
                              .arg(*proposal)
                              .arg(m_settings.intervalMs));
    } else {
        m_result->setText(tr("No target was answered."));
    }
    m_result->show();
    m_instruction->setText(tr("Press the switch when your choice is lit."));
    // The new cycle starts with nothing lit. With a proposal and an interval of 1000 ms, Accept
    // lights after 1000 ms, Repeat after 2000, Cancel after 3000 and Accept again after 4000.
    m_choices.emplace(proposal.has_value());
    m_accept->setEnabled(proposal.has_value());
    m_repeat->setEnabled(true);
    m_choiceTimer.start();
    emit finished(result);
}

void CalibrationWindow::stepChoices()
{
    // The step has to come first: lit() is empty at step 0, and its value is taken below without a
    // check.
    m_choices->step();
    const CalibrationChoice lit = *m_choices->lit();
    for (QPushButton* control : {m_accept, m_repeat, m_cancel}) {
        control->setStyleSheet(control == button(lit) ? litLook(m_settings.highlight) : QString());
    }
    emit choiceLit(lit);
}

void CalibrationWindow::choose(CalibrationChoice choice)
{
    // Once closing has begun the choice is settled, and a later press or click cannot change it.
    if (m_closing) {
        return;
    }
    if (choice == CalibrationChoice::Repeat) {
        emit chosen(choice);
        begin();
        return;
    }
    // Stored before close(), because closeEvent() is what reports it; Repeat keeps the window open
    // and so is reported above.
    m_closingChoice = choice;
    close();
}

void CalibrationWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        choose(CalibrationChoice::Cancel);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CalibrationWindow::closeEvent(QCloseEvent* event)
{
    // A choice closes the window; the close box or the window system's close is a Cancel.
    if (!std::exchange(m_closing, true)) {
        // Reached on the first close event only, so chosen() is not emitted twice for one window.
        // The timers stop before the signal, so that no timeout lights a target or a choice after
        // it.
        m_trialTimer.stop();
        m_choiceTimer.stop();
        emit chosen(m_closingChoice);
    }
    event->accept();
}

} // namespace halvenrow::host
