/*
 * Runs one calibration window at a time and turns its signals into JSON events sent through the
 * host's events object. Opening takes the scanner's current settings, connects the window's
 * signals, then shows it; select presses are passed on to the window while it is open. Accepting
 * hands the tally's proposed interval to the scanner. Accept and cancel both end the session,
 * while repeat keeps the same window and connections in use.
 */
#include "calibration.h"

#include "script_host.h"

#include <optional>
#include <utility>

namespace halvenrow::host {

namespace {

QString choiceName(CalibrationChoice choice)
{
    switch (choice) {
    case CalibrationChoice::Accept:
        return QStringLiteral("Accept");
    case CalibrationChoice::Repeat:
        return QStringLiteral("Repeat");
    case CalibrationChoice::Cancel:
        break;
    }
    return QStringLiteral("Cancel");
}

// A number, or null when there is none.
QJsonValue optionalNumber(const std::optional<int>& value)
{
    // A default-constructed QJsonValue is null, so the field stays in the event even when there is
    // no number.
    return value ? QJsonValue(*value) : QJsonValue();
}

} // namespace

Calibration::Calibration(Scanner& scanner, HostEvents& events, CalibrationTiming timing)
    : m_scanner(scanner)
    , m_events(events)
    , m_timing(timing)
{
}

Calibration::~Calibration()
{
    // The host is ending: nothing is reported or resumed from here on.
    if (m_window != nullptr) {
        // Disconnecting first keeps a signal sent during the window's destruction from reaching
        // handlers that use the scanner and the events object.
        disconnect(m_window, nullptr, this, nullptr);
        delete m_window.data();
    }
}

bool Calibration::isOpen() const
{
    // Both tests are needed: the QPointer turns null if the window is destroyed, and m_open turns
    // false at the final choice, when the window object may still exist.
    return m_window != nullptr && m_open;
}

QWidget* Calibration::window() const
{
    return isOpen() ? m_window.data() : nullptr;
}

void Calibration::open()
{
    if (isOpen()) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    const ScannerSettings settings = m_scanner.currentSettings();
    m_window = new CalibrationWindow(settings, m_timing);
    m_open = true;
    // Connected and reported before show(), so that nothing the window signals on appearing is
    // lost or precedes "opened".
    connectEvents();
    report("opened", {{QStringLiteral("targets"), settings.calibrationTrials},
                      {QStringLiteral("interval"), settings.intervalMs}});
    emit opened();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool Calibration::onSwitch(SwitchKey key)
{
    if (!isOpen()) {
        return false;
    }
    if (key == SwitchKey::Select) {
        m_window->press();
    }
    return true;
}

void Calibration::report(const char* what, QJsonObject fields)
{
    // Added to the by-value copy of the caller's fields: "missed" with target 3 becomes event
    // "calibration", what "missed", target 3.
    fields.insert(QStringLiteral("event"), QStringLiteral("calibration"));
    fields.insert(QStringLiteral("what"), QLatin1String(what));
    emit m_events.occurred(fields);
}

void Calibration::connectEvents()
{
    CalibrationWindow* window = m_window;
    connect(window, &CalibrationWindow::targetLit, this, [this](int target, int targets) {
        report("target",
               {{QStringLiteral("target"), target}, {QStringLiteral("targets"), targets}});
    });
    connect(window, &CalibrationWindow::answered, this, [this](int target, int reactionMs) {
        report("answered",
               {{QStringLiteral("target"), target}, {QStringLiteral("reaction"), reactionMs}});
    });
    connect(window, &CalibrationWindow::pressedEarly, this, [this](int earlyPresses) {
        report("early", {{QStringLiteral("early"), earlyPresses}});
    });
    connect(window, &CalibrationWindow::missed, this, [this](int target) {
        report("missed", {{QStringLiteral("target"), target}});
    });
    connect(window, &CalibrationWindow::finished, this, [this](const CalibrationTally& tally) {
        report("proposal",
               {{QStringLiteral("interval"), optionalNumber(tally.proposedIntervalMs())},
                {QStringLiteral("mean"), optionalNumber(tally.meanReactionMs())},
                {QStringLiteral("answered"), int(tally.reactionsMs.size())},
                {QStringLiteral("early"), tally.earlyPresses},
                {QStringLiteral("missed"), tally.missedTargets}});
    });
    connect(window, &CalibrationWindow::choiceLit, this, [this](CalibrationChoice choice) {
        report("lit", {{QStringLiteral("choice"), choiceName(choice)}});
    });
    connect(window, &CalibrationWindow::chosen, this, [this](CalibrationChoice choice) {
        switch (choice) {
        case CalibrationChoice::Accept:
            accept();
            break;
        case CalibrationChoice::Repeat:
            // Returns past the closing steps below, so isOpen() stays true and closed() is not
            // emitted.
            report("repeated");
            return;
        case CalibrationChoice::Cancel:
            report("cancelled");
            break;
        }
        // Cleared before closed() goes out, so a directly connected slot already finds isOpen()
        // false.
        m_open = false;
        emit closed();
    });
}

void Calibration::accept()
{
    // Needs a tally that proposes an interval, since dereferencing an empty optional is undefined.
    const int interval = *m_window->tally().proposedIntervalMs();
    // The scanner goes on with it, and tells the carer when the file did not take it.
    const bool stored = !m_scanner.changeInterval(interval).has_value();
    // An empty result from changeInterval() is reported as stored; otherwise "accepted" still goes
    // out, with stored false.
    report("accepted",
           {{QStringLiteral("interval"), interval}, {QStringLiteral("stored"), stored}});
}

} // namespace halvenrow::host
