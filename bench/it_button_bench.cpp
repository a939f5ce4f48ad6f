#include "controls/it_button.h"
#include "support/pictures.h"
#include "window/module_context.h"

#include <halvenrow/component.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <array>

namespace halvenrow {
namespace {

// A module with a base directory holding one large pictogram, and a button showing it once
// decoded.
class ButtonWithPicture {
public:
    ButtonWithPicture()
    {
        moduleContext().state.BaseDirectory = m_base.path();
        QImage picture(1024, 1024, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QLinearGradient(0, 0, 1024, 1024));
        for (int i = 0; i < 64; ++i) {
            painter.fillRect(i * 16, (i * 37) % 1024, 48, 48, QColor::fromHsv(i * 5, 200, 220));
        }
        painter.end();
        picture.save(m_base.filePath(QStringLiteral("picture.png")), "PNG");
        m_path = m_base.path() + QStringLiteral("\\picture.png");
        m_button.setText(QStringLiteral("Θέλω νερό"));
        m_button.setWidth(1765);
        m_button.setHeight(1615);
        m_ready = m_button.setPicture(m_path) && testing::waitForPictures();
    }

    bool ready() const { return m_ready; }

    itButton& button() { return m_button; }
    const QString& path() const { return m_path; }

    // Lays the button out at a size and paints it, as a bar relayout does.
    void relayout(float widthTwips, float heightTwips)
    {
        m_button.setWidth(widthTwips);
        m_button.setHeight(heightTwips);
        m_canvas.fill(Qt::white);
        m_button.render(&m_canvas);
    }

private:
    QTemporaryDir m_base;
    Module m_module;
    QString m_path;
    itButton m_button;
    bool m_ready = false;
    QImage m_canvas{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// Two sizes the button alternates between: both scaled copies stay cached.
void BM_ItButtonRelayoutCachedSizes(benchmark::State& state)
{
    ButtonWithPicture fixture;
    if (!fixture.ready()) {
        state.SkipWithError("the picture was not decoded");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        fixture.relayout(k % 2 == 0 ? 1765 : 808, k % 2 == 0 ? 776.5F : 1615);
        ++k;
    }
}
BENCHMARK(BM_ItButtonRelayoutCachedSizes);

// A new size every time, as while a carer drags the resize window: one scaling per paint, no
// decoding on this thread (sizes beyond what is decoded ask for a decode in the background).
void BM_ItButtonRelayoutNewSizes(benchmark::State& state)
{
    ButtonWithPicture fixture;
    if (!fixture.ready()) {
        state.SkipWithError("the picture was not decoded");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        fixture.relayout(static_cast<float>(900 + (k % 64) * 15), 1615);
        ++k;
    }
}
BENCHMARK(BM_ItButtonRelayoutNewSizes);

// For comparison: what every relayout would cost if the file were decoded again, waiting for
// the decode.
void BM_ItButtonRelayoutWithDecode(benchmark::State& state)
{
    ButtonWithPicture fixture;
    int k = 0;
    for (auto _ : state) {
        if (!fixture.button().setPicture(fixture.path()) || !testing::waitForPictures()) {
            state.SkipWithError("the picture was not decoded");
            break;
        }
        fixture.relayout(k % 2 == 0 ? 1765 : 808, k % 2 == 0 ? 776.5F : 1615);
        ++k;
    }
}
BENCHMARK(BM_ItButtonRelayoutWithDecode);

} // namespace
} // namespace halvenrow
