// Ten pictures of 5600 × 5600 pixels in the horizontal use-mode bar. The scenario runs in a child
// process of its own, so that the peak memory it reports is the scenario's alone.

#include "huge_pictures_bench.h"

#include "bench_base.h"
#include "controls/it_button.h"
#include "controls/picture_decoder.h"
#include "fakes/recording_host.h"
#include "window/module_context.h"
#include "window/window.h"

#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace halvenrow::bench {

namespace {

const QString kHorizontalBar = QStringLiteral("DialogHorA");
constexpr int kPictures = 10;
constexpr int kPictureSide = 5600;
const QColor kPictureColour(0, 128, 255);

// The sample with settings that start the horizontal bar, its set naming ten huge plain-colour
// pictures, as the process's current directory while it lives.
class HugePicturesBase {
public:
    HugePicturesBase()
    {
        QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        const QDir base = QDir::current();
        m_ready = m_sample.ready() && base.mkpath(QStringLiteral("Glossaria/Huge"));
        QByteArray lines;
        for (int k = 1; k <= kPictures; ++k) {
            const QString name = QStringLiteral("huge%1.png").arg(k);
            m_ready =
                picture.save(base.filePath(QStringLiteral("Glossaria/Huge/") + name)) && m_ready;
            lines += "\\Glossaria\\Huge\\" + name.toLatin1() + "\r\n";
        }
        QFile set(base.filePath(QStringLiteral("Dialog Sets/Halven/Urgent.set")));
        m_ready = set.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  set.write(lines) == lines.size() && m_ready;
    }

    bool ready() const { return m_ready; }

private:
    CurrentSampleBase m_sample;
    bool m_ready = false;
};

// When the watched widget was first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    qint64 milliseconds() const { return m_milliseconds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_milliseconds < 0) {
            m_milliseconds = m_clock.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
    qint64 m_milliseconds = -1;
};

itButton* barButton(Window& bar, int k)
{
    return bar.widget()->findChild<itButton*>(QStringLiteral("itButton%1").arg(k));
}

// Whether every button of the bar draws its picture in the middle of its face.
bool everyPictureShown(Window& bar)
{
    for (int k = 1; k <= kPictures; ++k) {
        const QImage look = barButton(bar, k)->grab().toImage();
        if (look.pixelColor(look.width() / 2, look.height() / 3) != kPictureColour) {
            return false;
        }
    }
    return true;
}

// The peak resident memory of this process in MiB. Not getrusage's: Linux keeps in it the peak of
// the process that started this one, from before the program was replaced.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

struct Figures {
    double paintedMs = 0;
    double pressedMs = 0;
    double picturesMs = 0;
    double peakMiB = 0;
};

// The child's answer: one line of figures, or nothing.
std::optional<Figures> runChild()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kHugePicturesScenario)});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        return std::nullopt;
    }
    Figures figures;
    const QByteArray line = child.readAllStandardOutput().trimmed();
    if (std::sscanf(line.constData(), "%lf %lf %lf %lf", &figures.paintedMs, &figures.pressedMs,
                    &figures.picturesMs, &figures.peakMiB) != 4) {
        return std::nullopt;
    }
    return figures;
}

// The host creates Activate with the bar stored: until the bar is painted, until a press on
// itButton4 reached the host, until all ten pictures are shown, and the peak resident memory of
// the whole process.
void BM_UseModeBarTenHugePictures(benchmark::State& state)
{
    HugePicturesBase base;
    if (!base.ready()) {
        state.SkipWithError("the pictures could not be written");
        return;
    }
    Figures sum;
    for (auto _ : state) {
        const std::optional<Figures> figures = runChild();
        if (!figures) {
            state.SkipWithError("the scenario failed");
            return;
        }
        sum.paintedMs += figures->paintedMs;
        sum.pressedMs += figures->pressedMs;
        sum.picturesMs += figures->picturesMs;
        sum.peakMiB = std::max(sum.peakMiB, figures->peakMiB);
    }
    using benchmark::Counter;
    state.counters["painted_ms"] = Counter(sum.paintedMs, Counter::kAvgIterations);
    state.counters["pressed_ms"] = Counter(sum.pressedMs, Counter::kAvgIterations);
    state.counters["all_pictures_ms"] = Counter(sum.picturesMs, Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = sum.peakMiB;
}
BENCHMARK(BM_UseModeBarTenHugePictures)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int runHugePicturesScenario()
{
    Module module;
    testing::HostLog host;
    testing::registerRecordingHost(module.hostComponents(), host);
    QElapsedTimer clock;
    FirstPaint painted(clock);
    clock.start();

    const std::unique_ptr<ComponentObject> activate =
        createObject(QStringLiteral("Halvenrow.Activate"));
    Window* bar = moduleContext().windows.existing(kHorizontalBar);
    itButton* pressed = bar != nullptr && bar->isVisible() ? barButton(*bar, 4) : nullptr;
    if (pressed == nullptr) {
        std::fprintf(stderr, "the bar did not open\n");
        return 1;
    }
    pressed->installEventFilter(&painted);
    if (!QTest::qWaitFor([&] { return painted.milliseconds() >= 0; })) {
        std::fprintf(stderr, "the bar was not painted\n");
        return 1;
    }
    QTest::mouseClick(pressed, Qt::LeftButton);
    const qint64 pressedMs = clock.elapsed();
    if (host.callsOf(QStringLiteral("Communicate")).size() != 1) {
        std::fprintf(stderr, "the press did not reach the host\n");
        return 1;
    }
    if (!QTest::qWaitFor([] { return !PictureDecoder::busy(); }, 60000)) {
        std::fprintf(stderr, "the pictures were not decoded\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const qint64 picturesMs = clock.elapsed();
    if (!everyPictureShown(*bar)) {
        std::fprintf(stderr, "not every picture is shown\n");
        return 1;
    }
    std::printf("%lld %lld %lld %.1f\n", static_cast<long long>(painted.milliseconds()),
                static_cast<long long>(pressedMs), static_cast<long long>(picturesMs),
                peakResidentMiB());
    return 0;
}

} // namespace halvenrow::bench
