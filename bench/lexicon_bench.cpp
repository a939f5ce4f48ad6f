#include "construction/lexicon.h"

#include <halvenrow/error.h>

#include "mdb_export.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <optional>

namespace halvenrow {
namespace {

// 30 000 concepts in four symbol languages; 60 000 words, 90 000 representations and pictures.
QString largeLexicon()
{
    return QDir::cleanPath(
        QStringLiteral(HALVENROW_TEST_DATA "/lexicon/large/DBUL.MDB"));
}

constexpr int16_t kLargeLanguage = 1;

// The picture window's load: the three tables read and indexed for one symbol language. The
// ratio counter compares it with mdb-export writing the same tables, timed as often in the same
// run.
void BM_ConceptIndexRead(benchmark::State& state)
{
    const QString file = largeLexicon();
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("the large lexicon fixture is missing");
        return;
    }
    qsizetype concepts = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const ConceptIndex index = ConceptIndex::read(file, kLargeLanguage);
        concepts = index.concepts().size();
        benchmark::DoNotOptimize(concepts);
    }
    const double readSeconds = timer.nsecsElapsed() / 1e9 / static_cast<double>(state.iterations());

    double exportSeconds = 0;
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
        const std::optional<double> seconds = bench::mdbExportSeconds(file);
        if (!seconds) {
            state.SkipWithError("mdb-export did not run");
            return;
        }
        exportSeconds += *seconds;
    }
    exportSeconds /= static_cast<double>(state.iterations());

    state.counters["concepts"] = static_cast<double>(concepts);
    state.counters["readMs"] = readSeconds * 1000;
    state.counters["mdbExportMs"] = exportSeconds * 1000;
    state.counters["ratioToMdbExport"] = readSeconds / exportSeconds;
    if (concepts != 22500) {
        state.SkipWithError("the large lexicon did not give its 22 500 concepts");
    }
}
BENCHMARK(BM_ConceptIndexRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// Choosing a concept in the list: the list entry looked up in the index.
void BM_PictureFor(benchmark::State& state)
{
    const ConceptIndex index = ConceptIndex::read(largeLexicon(), kLargeLanguage);
    const QStringList& concepts = index.concepts();
    if (concepts.isEmpty()) {
        state.SkipWithError("no concepts");
        return;
    }
    qsizetype next = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        const std::optional<QString> picture = index.pictureFor(listEntryFor(concepts[next]));
        found += picture ? 1 : 0;
        benchmark::DoNotOptimize(picture);
        next = (next + 7919) % concepts.size();
    }
    if (found != static_cast<qsizetype>(state.iterations())) {
        state.SkipWithError("a concept of the large lexicon had no picture");
    }
}
BENCHMARK(BM_PictureFor)->Unit(benchmark::kMicrosecond);

// The language window's load.
void BM_ReadLanguages(benchmark::State& state)
{
    qsizetype languages = 0;
    for (auto _ : state) {
        languages = readLanguages(largeLexicon()).size();
        benchmark::DoNotOptimize(languages);
    }
    if (languages != 6) {
        state.SkipWithError("the large lexicon did not give its six languages");
    }
}
BENCHMARK(BM_ReadLanguages)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
