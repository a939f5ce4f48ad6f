#include "controls/frame_control.h"
#include "resize/resize_bar.h"
#include "resize/resize_layout.h"
#include "window/module_context.h"
#include "window/window.h"

#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace halvenrow {
namespace {

// A component in an empty base directory, also the current directory, whose host settings
// select the scanning mode of the resize windows.
class ResizeComponent {
public:
    explicit ResizeComponent(int mode)
        : m_previousDirectory(QDir::currentPath())
    {
        QFile own(m_base.filePath(QStringLiteral("Halven.ini")));
        m_ready = own.open(QIODevice::WriteOnly) && m_ready;
        own.close();
        QFile host(m_base.filePath(QStringLiteral("Settings.ini")));
        m_ready = host.open(QIODevice::WriteOnly) &&
                  host.write(QStringLiteral("[General]\r\nSupportsScanning=2\r\n[Scanner]\r\n"
                                            "DirectedScanning=%1\r\n")
                                 .arg(mode)
                                 .toLatin1()) > 0 &&
                  m_ready;
        host.close();
        m_ready = QDir::setCurrent(m_base.path()) && m_ready;
        m_module = std::make_unique<Module>();
        moduleContext().state.BaseDirectory = m_base.path();
    }

    ~ResizeComponent()
    {
        m_module.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    bool ready() const { return m_ready; }
    ModuleContext& context() { return moduleContext(); }

private:
    QString m_previousDirectory;
    QTemporaryDir m_base;
    bool m_ready = true;
    std::unique_ptr<Module> m_module;
};

// One step of a carer's drag on the shown resize window: the window system resizes it, the
// window lays its 22 controls out again for the new outer size, and the window with every control
// is painted. Arguments: orientation (0 horizontal, 1 vertical) and DirectedScanning (0, 1).
void BM_ResizeBarDragStep(benchmark::State& state)
{
    const bool vertical = state.range(0) == 1;
    const auto mode = static_cast<int16_t>(state.range(1));
    ResizeComponent component(mode);
    if (!component.ready()) {
        state.SkipWithError("the base directory could not be written");
        return;
    }
    const Orientation orientation = vertical ? Orientation::Vertical : Orientation::Horizontal;
    auto* window = &moduleContext().windows.get<ResizeBar>(vertical ? QStringLiteral("DialogVerR")
                                                                    : QStringLiteral("DialogHorR"));
    window->show();
    QWidget* widget = window->widget();
    if (!QTest::qWaitForWindowExposed(widget) || window->DirectedScanning != mode) {
        state.SkipWithError("the resize window did not open in the mode asked for");
        return;
    }
    QApplication::processEvents();
    const QSize opened = widget->size();
    int step = 0;
    for (auto _ : state) {
        // Along the bar and across it, a pixel or a few at a time, as a drag comes in.
        ++step;
        const QSize size = opened + QSize(step % 40, (step * 3) % 17);
        widget->resize(size);
        QApplication::processEvents();
        QPixmap painted = widget->grab();
        benchmark::DoNotOptimize(painted);
    }
    const std::optional<ResizeBarGeometry> expected =
        ArrangeResizeBar(orientation, window->Width(), window->Height(), mode);
    const auto* frame1 = widget->findChild<FrameControl*>(QStringLiteral("Frame1"));
    if (!expected || frame1 == nullptr || frame1->Width() != expected->frames[0].width ||
        frame1->Height() != expected->frames[0].height) {
        state.SkipWithError("the window was not laid out for its last size");
    }
    window->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ResizeBarDragStep)
    ->ArgNames({"vertical", "mode"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace halvenrow
