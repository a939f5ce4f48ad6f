/*
 * Plays a list of xdotool commands against the X server, each followed by a condition to wait for.
 * play() resets the state and starts a timer, and each tick either runs the next command or checks
 * the condition of the last one. The first failure is kept as text and ends the script.
 */
#include "support/x11_pointer.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace halvenrow::testing {

namespace {

constexpr int kTickMs = 10;
// xdotool only hands its events to the server: it ends at once unless the server is gone.
constexpr int kXdotoolLimitMs = 5000;

} // namespace

bool PointerScript::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

PointerScript& PointerScript::run(QStringList xdotool, QString awaited, std::function<bool()> holds)
{
    m_steps.append({std::move(xdotool), std::move(awaited), std::move(holds)});
    return *this;
}

void PointerScript::play(int timeoutPerStepMs)
{
    m_next = 0;
    m_waiting = false;
    m_done = m_steps.isEmpty();
    m_failure.clear();
    m_timeoutPerStepMs = timeoutPerStepMs;
    QTimer timer;
    timer.setInterval(kTickMs);
    connect(&timer, &QTimer::timeout, this, [this] { tick(); });
    timer.start();
    // One step's time more than the steps may take together, so a step's own timeout, with its
    // more precise message, normally comes first: three steps of 5000 ms give 20000 ms.
    const auto limit = static_cast<int>(timeoutPerStepMs * (m_steps.size() + 1));
    if (!QTest::qWaitFor([this] { return m_done; }, limit) && m_failure.isEmpty()) {
        m_failure = QStringLiteral("the script did not end");
        runXdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
}

void PointerScript::tick()
{
    if (m_done) {
        return;
    }
    if (m_waiting) {
        // m_next was advanced when the step started, so the step being waited for is the one
        // before it.
        const Step& step = m_steps.at(m_next - 1);
        if (step.holds()) {
            m_waiting = false;
            m_done = m_next == m_steps.size();
            return;
        }
        if (QDateTime::currentMSecsSinceEpoch() - m_waitingSince > m_timeoutPerStepMs) {
            m_failure = QStringLiteral("after xdotool %1: never %2")
                            .arg(step.xdotool.join(QLatin1Char(' ')), step.awaited);
            m_done = true;
            // The step may have left the button down, and a drag would keep its event loop running
            // until the release.
            runXdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        }
        return;
    }
    const Step& step = m_steps.at(m_next++);
    if (!runXdotool(step.xdotool)) {
        m_failure = QStringLiteral("xdotool %1 failed").arg(step.xdotool.join(QLatin1Char(' ')));
        m_done = true;
        return;
    }
    m_waiting = true;
    m_waitingSince = QDateTime::currentMSecsSinceEpoch();
}

bool PointerScript::runXdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(kXdotoolLimitMs)) {
        xdotool.kill();
        // After the kill the process is waited for, so that the QProcess is not destroyed while it
        // still runs.
        xdotool.waitForFinished();
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace halvenrow::testing
