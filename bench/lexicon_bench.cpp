#include "lexicon/lexicon.h"
#include "lexicon/lexicon_answer.h"
#include "lexicon/lexicon_reader.h"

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
    return QDir::cleanPath(QStringLiteral(HALVENROW_TEST_DATA "/lexicon/large/DBUL.MDB"));
}

constexpr int16_t kLargeLanguage = 1;

// The picture window's load: the lexicon reader started in its child process, the three tables
// read there, its answer parsed and indexed for one symbol language. The ratio counter compares it
// with mdb-export writing the same tables, timed as often in the same run.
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
        const ConceptIndex index = readConceptIndex(file, kLargeLanguage);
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
    const ConceptIndex index = readConceptIndex(largeLexicon(), kLargeLanguage);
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

// The component's share of the picture window's load: the reader's answer for the large
// lexicon, read once outside the measurement, parsed into rows.
void BM_ParsePicturesAnswer(benchmark::State& state)
{
    const LexiconReader reader(LexiconReader::installedWithThisCode(), kLexiconTimeLimit);
    QByteArray answer;
    try {
        answer = reader.answer(
            {QStringLiteral("pictures"), largeLexicon(), QString::number(kLargeLanguage)},
            largeLexicon());
    } catch (const Error& error) {
        state.SkipWithError(error.message().toStdString().c_str());
        return;
    }
    qsizetype rows = 0;
    for (auto _ : state) {
        const std::optional<PicturesAnswer> parsed = parsePicturesAnswer(answer);
        rows = parsed ? parsed->tables.natLangRep.size() + parsed->tables.visLangRep.size() +
                            parsed->tables.picVid.size()
                      : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["answerKiB"] = static_cast<double>(answer.size()) / 1024;
    state.counters["rows"] = static_cast<double>(rows);
    if (rows == 0) {
        state.SkipWithError("the answer was not understood");
    }
}
BENCHMARK(BM_ParsePicturesAnswer)->Unit(benchmark::kMillisecond);

// The language window's load, through the reader's child process.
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
