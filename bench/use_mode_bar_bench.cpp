#include "bench_base.h"
#include "controls/it_button.h"
#include "window/module_context.h"
#include "window/window.h"

#include <halvenrow/component.h>
#include <halvenrow/host.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace halvenrow {
namespace {

const QString kHorizontalBar = QStringLiteral("DialogHorA");

// The host's sentence component, reduced to counting what it receives.
class CountingSentence : public Sentence {
public:
    explicit CountingSentence(int64_t& received)
        : m_received(received)
    {
    }
    void Communicate(QString& text, QVariant& sender) override
    {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(sender);
        ++m_received;
    }

private:
    int64_t& m_received;
};

// A loaded component whose base directory, also the current directory, is a copy of the
// shipped sample: settings that start the horizontal bar, and its ten-picture dialog set.
class SampleComponent {
public:
    SampleComponent()
    {
        m_module.hostComponents().registerFactory(
            kSentenceComponent, [this] { return std::make_unique<CountingSentence>(m_received); });
    }

    bool ready() const { return m_base.ready(); }
    int64_t received() const { return m_received; }
    ModuleContext& context() { return moduleContext(); }

    // The bar, when it is loaded and visible with the ten pictures of the set.
    Window* shownBar()
    {
        Window* bar = context().windows.existing(kHorizontalBar);
        if (bar == nullptr || !bar->isVisible()) {
            return nullptr;
        }
        for (int k = 1; k <= 10; ++k) {
            auto* button = bar->widget()->findChild<itButton*>(QStringLiteral("itButton%1").arg(k));
            if (button == nullptr || button->picturePath().isEmpty()) {
                return nullptr;
            }
        }
        return bar;
    }

private:
    bench::CurrentSampleBase m_base;
    int64_t m_received = 0;
    Module m_module;
};

// A click on itButton4 of the open bar until the host's sentence component has the text.
void BM_UseModeBarPressToCommunicate(benchmark::State& state)
{
    SampleComponent component;
    const std::unique_ptr<ComponentObject> activate =
        createObject(QStringLiteral("Halvenrow.Activate"));
    Window* bar = component.shownBar();
    if (!component.ready() || bar == nullptr) {
        state.SkipWithError("the sample bar did not open");
        return;
    }
    QWidget* widget = bar->widget();
    widget->activateWindow();
    if (!QTest::qWaitForWindowActive(widget)) {
        state.SkipWithError("the bar did not become active");
        return;
    }
    auto* button = widget->findChild<itButton*>(QStringLiteral("itButton4"));
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    if (component.received() != static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("a press did not reach the host");
    }
}
BENCHMARK(BM_UseModeBarPressToCommunicate)->Unit(benchmark::kMicrosecond);

// The host creates Activate with the horizontal bar stored: settings read, window restored and
// laid out, the ten-picture set loaded, the bar shown and its first events (expose and paint)
// handled. The bar is unloaded between iterations, outside the measured time.
void BM_UseModeBarActivateToBarShown(benchmark::State& state)
{
    SampleComponent component;
    if (!component.ready()) {
        state.SkipWithError("the sample could not be copied");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<ComponentObject> activate =
            createObject(QStringLiteral("Halvenrow.Activate"));
        QApplication::processEvents();

        state.PauseTiming();
        const bool shown = component.shownBar() != nullptr;
        if (auto* configuration = dynamic_cast<Configuration*>(activate.get())) {
            configuration->Configuration_Configure(QStringLiteral("End Tellarium"), QString());
        }
        activate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the sample bar did not open");
            break;
        }
    }
}
BENCHMARK(BM_UseModeBarActivateToBarShown)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
