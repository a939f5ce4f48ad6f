// How close to the dwell time the dwell's press comes: with the precise timer that dwell selection
// uses and, for comparison, Qt's coarse timer, which may be 5 % off.

#include "bench_base.h"
#include "dwell_selection.h"
#include "fakes/recording_host.h"

#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace halvenrow {
namespace {

const QString kHorizontalBar = QStringLiteral("DialogHorA");
constexpr int kPressedButton = 4;

// The moment, on one clock, that each press reaches the button.
class PressWatch : public QObject {
public:
    PressWatch(QObject* button, const QElapsedTimer& clock)
        : m_clock(clock)
    {
        button->installEventFilter(this);
    }
    qint64 lastPressNs() const { return m_lastPressNs; }
    int presses() const { return m_presses; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_lastPressNs = m_clock.nsecsElapsed();
            ++m_presses;
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    qint64 m_lastPressNs = 0;
    int m_presses = 0;
};

// The shipped sample's horizontal bar, opened by the host's Activate, with recording host
// components.
class SampleBar {
public:
    SampleBar()
    {
        testing::registerRecordingHost(m_module.hostComponents(), m_log);
        m_activate = createObject(QStringLiteral("Halvenrow.Activate"));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == kHorizontalBar && window->isVisible()) {
                m_bar = window;
            }
        }
        if (m_bar != nullptr) {
            static_cast<void>(QTest::qWaitForWindowExposed(m_bar));
        }
    }

    bool ready() const { return m_base.ready() && m_bar != nullptr; }
    QWidget& bar() const { return *m_bar; }

private:
    bench::CurrentSampleBase m_base;
    Module m_module;
    testing::HostLog m_log;
    std::unique_ptr<ComponentObject> m_activate;
    QWidget* m_bar = nullptr;
};

// Each iteration is one dwell: the pointer leaves the bar and comes to rest on a button, as the
// window system reports it, and the press follows. The iteration's time is how far the press came
// from the dwell time, counted from the ring on the screen, where the dwell time begins; the
// counters give the mean lateness (negative: early), the latest and the earliest press, and the
// time from the pointer's rest to the ring on the screen.
void BM_DwellPressLateness(benchmark::State& state)
{
    const auto dwellMs = static_cast<int>(state.range(0));
    const Qt::TimerType timer = state.range(1) != 0 ? Qt::PreciseTimer : Qt::CoarseTimer;
    SampleBar sample;
    if (!sample.ready()) {
        state.SkipWithError("the sample bar did not open");
        return;
    }
    QWidget& bar = sample.bar();
    QWindow* window = bar.windowHandle();
    QWidget* button = bar.findChild<QWidget*>(QStringLiteral("itButton%1").arg(kPressedButton));
    const QPoint onButton = button->mapTo(&bar, button->rect().center());
    const QPoint offTheBar(-10, -10);

    QElapsedTimer clock;
    clock.start();
    const PressWatch presses(button, clock);
    host::DwellSelection dwell(dwellMs, timer);
    qint64 startedNs = 0;
    QObject::connect(&dwell, &host::DwellSelection::started, &dwell,
                     [&] { startedNs = clock.nsecsElapsed(); });

    double lateSumMs = 0;
    double latestMs = -std::numeric_limits<double>::infinity();
    double earliestMs = std::numeric_limits<double>::infinity();
    double ringSumMs = 0;
    const auto dwellNs = static_cast<double>(dwellMs) * 1e6;
    for (auto _ : state) {
        QTest::mouseMove(window, offTheBar);
        const int pressesBefore = presses.presses();
        const qint64 restedNs = clock.nsecsElapsed();
        QTest::mouseMove(window, onButton);
        // An event loop that waits for events, as the host's does: QTest::qWaitFor sleeps
        // between its rounds and would make every timer late.
        QEventLoop loop;
        QObject::connect(&dwell, &host::DwellSelection::pressed, &loop, &QEventLoop::quit);
        QTimer::singleShot(3 * dwellMs + 2000, &loop, &QEventLoop::quit);
        loop.exec();
        if (presses.presses() == pressesBefore) {
            state.SkipWithError("the dwell did not press");
            return;
        }
        const double lateMs =
            (static_cast<double>(presses.lastPressNs() - startedNs) - dwellNs) / 1e6;
        state.SetIterationTime(std::abs(lateMs) / 1e3);
        lateSumMs += lateMs;
        latestMs = std::max(latestMs, lateMs);
        earliestMs = std::min(earliestMs, lateMs);
        ringSumMs += static_cast<double>(startedNs - restedNs) / 1e6;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["late_mean_ms"] = lateSumMs / iterations;
    state.counters["late_max_ms"] = latestMs;
    state.counters["late_min_ms"] = earliestMs;
    state.counters["ring_after_rest_ms"] = ringSumMs / iterations;
}
BENCHMARK(BM_DwellPressLateness)
    ->ArgNames({"dwell_ms", "precise"})
    ->Args({500, 1})
    ->Args({1500, 1})
    ->Args({500, 0})
    ->Args({1500, 0})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
