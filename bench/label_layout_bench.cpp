#include "codec/cp1253.h"
#include "labels/hyphenator.h"
#include "labels/label_layout.h"
#include "labels/label_layout_cache.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFont>
#include <QStringList>

namespace halvenrow {
namespace {

// The sample's ten labels and the label font, at the label area of the horizontal use-mode
// bar's buttons at its design size (the lower half of a face 46 pixels wide).
struct TenLabels {
    TenLabels()
    {
        QFile file(QStringLiteral(HALVENROW_SAMPLE_DIR "/Dialog Sets/Halven/Urgent.set.lab"));
        if (file.open(QIODevice::ReadOnly)) {
            texts = cp1253::decode(file.readAll()).split(QStringLiteral("\r\n"));
            texts.removeAll(QString());
        }
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8.25);
    }

    QStringList texts;
    QFont font{QStringLiteral("Tahoma")};
    QSize area{46, 50};
};

// What a set load or a resize costs the first time it meets a label at a size: every step of
// the order tried as far as the label needs, measured anew.
void BM_LabelLayoutTenLabels(benchmark::State& state)
{
    const TenLabels labels;
    if (labels.texts.size() != 10) {
        state.SkipWithError("the sample's labels could not be read");
        return;
    }
    const Hyphenator& hyphenator = Hyphenator::greek();
    for (auto _ : state) {
        for (const QString& text : labels.texts) {
            benchmark::DoNotOptimize(layoutLabel(text, labels.font, labels.area, hyphenator));
        }
    }
}
BENCHMARK(BM_LabelLayoutTenLabels);

// What every later paint and reload costs: ten look-ups in the kept layouts.
void BM_LabelLayoutTenLabelsKept(benchmark::State& state)
{
    const TenLabels labels;
    if (labels.texts.size() != 10) {
        state.SkipWithError("the sample's labels could not be read");
        return;
    }
    for (auto _ : state) {
        for (const QString& text : labels.texts) {
            benchmark::DoNotOptimize(cachedLabelLayout(text, labels.font, labels.area, 96));
        }
    }
}
BENCHMARK(BM_LabelLayoutTenLabelsKept);

} // namespace
} // namespace halvenrow
