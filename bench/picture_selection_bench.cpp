#include "controls/it_button.h"
#include "lexicon/lexicon.h"
#include "window/module_context.h"
#include "window/window.h"

#include "host_prompts.h"
#include <halvenrow/component.h>
#include <halvenrow/error.h>

#include "bench_base.h"
#include "mdb_export.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace halvenrow {
namespace {

const QString kPictureWindow = QStringLiteral("SelectPicVer");
const QString kLanguageWindow = QStringLiteral("SelectBarVer");

// 30 000 concepts in four symbol languages; language 1 has 22 500 words.
QString largeLexicon()
{
    return QDir::cleanPath(QStringLiteral(HALVENROW_TEST_DATA "/lexicon/large/DBUL.MDB"));
}

constexpr int16_t kLargeLanguage = 1;
constexpr int kLargeLanguageWords = 22500;

// A loaded component whose base directory, also the current directory, holds the large lexicon
// and a host setting that reopens no bar when a window of the construction closes.
class LargeLexiconComponent {
public:
    LargeLexiconComponent()
        : m_previousDirectory(QDir::currentPath())
    {
        QDir(m_base.path()).mkpath(QStringLiteral("Glossaria"));
        m_ready =
            QFile::copy(largeLexicon(), m_base.filePath(QStringLiteral("Glossaria/DBUL.MDB")));
        QFile settings(m_base.filePath(QStringLiteral("Settings.ini")));
        m_ready = settings.open(QIODevice::WriteOnly) &&
                  settings.write("[General]\r\nSupportsScanning=2\r\n") > 0 && m_ready;
        settings.close();
        m_ready = QDir::setCurrent(m_base.path()) && m_ready;
        m_module = std::make_unique<Module>();
        context().state.BaseDirectory = m_base.path();
        context().state.VisLangID = kLargeLanguage;
        installHostPrompts(std::make_unique<bench::CountingPrompts>(m_messages));
    }

    ~LargeLexiconComponent()
    {
        m_module.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    bool ready() const { return m_ready && m_messages == 0; }
    ModuleContext& context() { return moduleContext(); }
    Window* window(const QString& name) { return &context().windows.get(name); }
    QString base() const { return m_base.path(); }

    // Unloads the window outside the measured time and deletes its controls.
    void unload(const QString& name)
    {
        if (Window* found = context().windows.existing(name)) {
            found->unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

private:
    QString m_previousDirectory;
    QTemporaryDir m_base;
    bool m_ready = true;
    int m_messages = 0;
    std::unique_ptr<Module> m_module;
};

QListWidget* conceptList(Window& window)
{
    return window.widget()->findChild<QListWidget*>(QStringLiteral("List1"));
}

// The picture window opened over the large lexicon: the three tables read, the words of the
// language listed and the window shown and painted. The ratio counter compares it with
// mdb-export writing the same tables, timed as often in the same run.
void BM_PictureSelectionLoad(benchmark::State& state)
{
    LargeLexiconComponent component;
    Window* pictures = component.window(kPictureWindow);
    if (!component.ready() || pictures == nullptr) {
        state.SkipWithError("the large lexicon could not be copied");
        return;
    }
    int listed = 0;
    QElapsedTimer timer;
    double loadSeconds = 0;
    for (auto _ : state) {
        timer.start();
        pictures->show();
        QApplication::processEvents();
        loadSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        listed = conceptList(*pictures)->count();
        component.unload(kPictureWindow);
        state.ResumeTiming();
    }
    loadSeconds /= static_cast<double>(state.iterations());
    if (!component.ready() || listed != kLargeLanguageWords) {
        state.SkipWithError("the window did not list the 22 500 words of the language");
        return;
    }

    double exportSeconds = 0;
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
        const std::optional<double> seconds =
            bench::mdbExportSeconds(component.base() + QStringLiteral("/Glossaria/DBUL.MDB"));
        if (!seconds) {
            state.SkipWithError("mdb-export did not run");
            return;
        }
        exportSeconds += *seconds;
    }
    exportSeconds /= static_cast<double>(state.iterations());

    state.counters["concepts"] = listed;
    state.counters["loadMs"] = loadSeconds * 1000;
    state.counters["mdbExportMs"] = exportSeconds * 1000;
    state.counters["ratioToMdbExport"] = loadSeconds / exportSeconds;
}
BENCHMARK(BM_PictureSelectionLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Choosing a concept in the open window: the selection moves to another row, its picture is
// looked up, decoded and painted into the preview. The rows taken are spread over the list,
// each with a real picture file.
void BM_PictureSelectionChooseConcept(benchmark::State& state)
{
    LargeLexiconComponent component;
    Window* pictures = component.window(kPictureWindow);
    if (!component.ready() || pictures == nullptr) {
        state.SkipWithError("the large lexicon could not be copied");
        return;
    }
    pictures->show();
    QApplication::processEvents();
    QListWidget* list = conceptList(*pictures);
    auto* preview = pictures->widget()->findChild<itButton*>(QStringLiteral("itButton1"));
    if (list == nullptr || preview == nullptr || list->count() != kLargeLanguageWords) {
        state.SkipWithError("the window did not list the words of the language");
        return;
    }
    const ConceptIndex index = readConceptIndex(largeLexicon(), kLargeLanguage);
    const QString sample = QStringLiteral(HALVENROW_SAMPLE_DIR "/Glossaria/Symbols/A/nero.gif");
    constexpr int kRows = 64;
    std::vector<int> rows;
    std::vector<QString> expected;
    for (int k = 0; k < kRows; ++k) {
        const int row = k * (kLargeLanguageWords / kRows);
        const std::optional<QString> file = index.pictureFor(list->item(row)->text());
        if (!file) {
            state.SkipWithError("a word of the large lexicon had no picture");
            return;
        }
        const QString target =
            component.base() + QStringLiteral("/Glossaria/") + QString(*file).replace('\\', '/');
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(sample, target);
        rows.push_back(row);
        expected.push_back(component.base() + QStringLiteral("\\Glossaria\\") + *file);
    }

    std::size_t next = 0;
    std::size_t wrong = 0;
    for (auto _ : state) {
        list->setCurrentRow(rows.at(next));
        preview->repaint();
        wrong += preview->picturePath() == expected.at(next) ? 0 : 1;
        next = (next + 1) % rows.size();
    }
    if (wrong != 0) {
        state.SkipWithError("the preview did not show the chosen concept's picture");
    }
    component.unload(kPictureWindow);
}
BENCHMARK(BM_PictureSelectionChooseConcept)->Unit(benchmark::kMillisecond);

// The language window opened over the large lexicon: the table "Language" read, the options
// filled and the window shown and painted.
void BM_LanguageSelectionLoad(benchmark::State& state)
{
    LargeLexiconComponent component;
    Window* languages = component.window(kLanguageWindow);
    if (!component.ready() || languages == nullptr) {
        state.SkipWithError("the large lexicon could not be copied");
        return;
    }
    QString firstLanguage;
    for (auto _ : state) {
        languages->show();
        QApplication::processEvents();
        state.PauseTiming();
        firstLanguage =
            languages->widget()->findChild<QRadioButton*>(QStringLiteral("Opt1"))->text();
        component.unload(kLanguageWindow);
        state.ResumeTiming();
    }
    if (!component.ready() || firstLanguage.isEmpty()) {
        state.SkipWithError("the language window offered no language");
    }
}
BENCHMARK(BM_LanguageSelectionLoad)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
