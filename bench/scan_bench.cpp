// How long a message takes by switch: the built host's scanner at the default interval with real
// timers, driven through its automation channel by a person who presses the moment the wanted
// step is reported. The worst case is the last button of the bar; the person may also miss it
// once. Timed from the first whole-bar step to the message, as the lines arrive.

#include "bench_base.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <chrono>
#include <vector>

namespace halvenrow::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPatienceMs = 60000;

// A step to press on: its level and id, and which of its appearances since the last press.
struct Press {
    const char* level;
    int id;
    int appearance;
};

struct Scenario {
    int scanRounds;
    std::vector<Press> presses;
};

// The last button pressed as soon as it is lit; missed once with one round, so the person waits
// for the whole bar again; missed once with two rounds, so the second round brings it back.
const Scenario kScenarios[] = {
    {1, {{"bar", 0, 1}, {"group", 1, 1}, {"item", 10, 1}}},
    {1, {{"bar", 0, 1}, {"group", 1, 1}, {"bar", 0, 1}, {"group", 1, 1}, {"item", 10, 1}}},
    {2, {{"bar", 0, 1}, {"group", 1, 1}, {"item", 10, 2}}},
};

bool writeScanRounds(const QString& base, int rounds)
{
    QFile settings(QDir(base).filePath(QStringLiteral("Settings.ini")));
    return settings.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           settings.write(QByteArray("[Scanner]\r\nDirectedScanning=0\r\nScanRounds=") +
                          QByteArray::number(rounds) + "\r\n") > 0;
}

// The next JSON line of the host, or an empty object when none came in time.
QJsonObject nextLine(QProcess& host, const QDeadlineTimer& deadline)
{
    while (!host.canReadLine()) {
        if (deadline.hasExpired() || host.state() == QProcess::NotRunning ||
            !host.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            return {};
        }
    }
    return QJsonDocument::fromJson(host.readLine()).object();
}

// The seconds from the first whole-bar step to the message, or a negative number on failure.
double selectionSeconds(const Scenario& scenario, QString* error)
{
    const SampleBase base;
    if (!base.ready() || !writeScanRounds(base.path(), scenario.scanRounds)) {
        *error = QStringLiteral("no sample base");
        return -1;
    }
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.setStandardErrorFile(QProcess::nullDevice());
    host.start(QStringLiteral(HALVENROW_HOST),
               {QStringLiteral("--base"), base.path(), QStringLiteral("--no-speech"),
                QStringLiteral("--mode"), QStringLiteral("scan-hor"), QStringLiteral("--script"),
                QStringLiteral("-")});
    if (!host.waitForStarted()) {
        *error = host.errorString();
        return -1;
    }
    host.write("scanner auto on\n");
    const QDeadlineTimer deadline(kPatienceMs);
    std::optional<Clock::time_point> firstBar;
    size_t next = 0;
    int seen = 0;
    double seconds = -1;
    for (QJsonObject line = nextLine(host, deadline); !line.isEmpty();
         line = nextLine(host, deadline)) {
        const QString event = line.value(QStringLiteral("event")).toString();
        if (event == QLatin1String("Communicate")) {
            seconds = std::chrono::duration<double>(Clock::now() - *firstBar).count();
            break;
        }
        if (event != QLatin1String("step") || next >= scenario.presses.size()) {
            continue;
        }
        if (!firstBar) {
            firstBar = Clock::now();
        }
        const Press& wanted = scenario.presses[next];
        if (line.value(QStringLiteral("level")).toString() == QLatin1String(wanted.level) &&
            line.value(QStringLiteral("id")).toInt() == wanted.id && ++seen == wanted.appearance) {
            host.write("key DialogHorS Space\n");
            ++next;
            seen = 0;
        }
    }
    host.write("quit\n");
    host.closeWriteChannel();
    if (!host.waitForFinished(10000)) {
        host.kill();
        host.waitForFinished();
    }
    if (seconds < 0) {
        *error = QStringLiteral("no message came");
    }
    return seconds;
}

void BM_ScanWorstCaseSelection(benchmark::State& state)
{
    const Scenario& scenario = kScenarios[state.range(0)];
    for (auto _ : state) {
        QString error;
        const double seconds = selectionSeconds(scenario, &error);
        if (seconds < 0) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["presses"] = double(scenario.presses.size());
    state.counters["scan_rounds"] = scenario.scanRounds;
    state.SetLabel(state.range(0) == 0 ? "last button" : "last button missed once");
}
BENCHMARK(BM_ScanWorstCaseSelection)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow::bench
