#include "bar/bar_dialog_set.h"
#include "bar/use_mode_bar.h"
#include "bench_base.h"
#include "controls/it_button.h"
#include "window/module_context.h"

#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QWidget>

namespace halvenrow {
namespace {

// A loaded component whose base directory is a copy of the shipped sample, with its ten-picture
// set, and the ten buttons of a bar to load it into.
class SampleBar {
public:
    SampleBar()
    {
        moduleContext().state.BaseDirectory = m_sample.path();
        for (itButton*& button : m_buttons) {
            button = new itButton(&m_bar);
        }
    }

    // Whether the sample's set was loaded, texts and readable pictures.
    bool loaded() const
    {
        for (itButton* button : m_buttons) {
            if (button->Text().isEmpty() || !button->setPicture(button->picturePath())) {
                return false;
            }
        }
        return m_sample.ready();
    }
    const BarButtons& buttons() const { return m_buttons; }

private:
    bench::SampleBase m_sample;
    Module m_module;
    QWidget m_bar;
    BarButtons m_buttons{};
};

// The load of the use-mode bar: scan, ten pictures decoded, labels and colours.
void BM_OpenDialogSetUseMode(benchmark::State& state)
{
    SampleBar bar;
    for (auto _ : state) {
        benchmark::DoNotOptimize(openDialogSet(UseModeBar::kDialogSetParts, bar.buttons()));
    }
    if (!bar.loaded()) {
        state.SkipWithError("the sample set did not load");
    }
}
BENCHMARK(BM_OpenDialogSetUseMode)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
