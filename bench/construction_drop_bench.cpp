// A drop on the vertical construction bar: the button takes the picture, which is decoded whole
// before the drop is answered, so that damaged pixels are told at once.

#include "bench_base.h"
#include "construction/construction_bar.h"
#include "controls/it_button.h"
#include "controls/picture_decoder.h"
#include "fakes/stand_in_picture_window.h"
#include "window/module_context.h"

#include "host_prompts.h"
#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <optional>

namespace halvenrow {
namespace {

const QString kPictureWindow = QStringLiteral("SelectPicVer");
const QString kDropped = QStringLiteral("\\Glossaria\\dropped.png");

// What the window system sends a button that something is dropped on.
void dropOn(itButton& button)
{
    const QMimeData data;
    const QPoint position = button.rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &enter);
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &drop);
}

// A plain-colour picture of side × side pixels dropped on button 2, again and again: the time
// from the drop to its answer, with the background decodes it starts finished outside it.
void BM_ConstructionDropOfAPicture(benchmark::State& state)
{
    const auto side = static_cast<int>(state.range(0));
    bench::CurrentSampleBase base;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    if (!base.ready() ||
        !picture.save(QDir::current().filePath(QStringLiteral("Glossaria/dropped.png")))) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    Module module;
    ModuleContext& context = moduleContext();
    context.state.BaseDirectory = QDir::currentPath();
    int messages = 0;
    installHostPrompts(std::make_unique<bench::CountingPrompts>(messages));
    context.windows.registerFactory(kPictureWindow, [] {
        return std::make_unique<testing::StandInPictureWindow>(kPictureWindow);
    });
    auto* source = &context.windows.get<testing::StandInPictureWindow>(kPictureWindow);
    auto* bar = &context.windows.get<ConstructionBar>(QStringLiteral("DialogVerC"));
    source->picPath = context.state.BaseDirectory + kDropped;
    source->savePath = kDropped;
    bar->show();
    itButton& button = *bar->button(2);
    for (auto _ : state) {
        dropOn(button);
        state.PauseTiming();
        if (messages != 0 || button.picturePath().isEmpty()) {
            state.SkipWithError("the drop was refused");
            break;
        }
        if (!QTest::qWaitFor([] { return !PictureDecoder::busy(); }, 60000)) {
            state.SkipWithError("the background decode did not end");
            break;
        }
        // No picture before the next drop, so that every drop sets its picture anew.
        button.setPicture({});
        state.ResumeTiming();
    }
}
// A lexicon's picture, and one of 5600 × 5600 pixels, whose background decodes between the drops
// take long enough that a few drops tell.
BENCHMARK(BM_ConstructionDropOfAPicture)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructionDropOfAPicture)->Arg(5600)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
