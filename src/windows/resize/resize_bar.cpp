#include "resize/resize_bar.h"

#include "controls/frame_control.h"
#include "controls/it_button.h"
#include "ids/window_names.h"
#include "settings/settings.h"
#include "window/failure_notices.h"
#include "window/module_context.h"
#include "window/units.h"
#include "window/window_settings.h"

#include <QDir>

namespace halvenrow {

namespace {

constexpr ResizeBarTraits kHorizontal{Orientation::Horizontal,
                                      u"Korvane: Πίνακας Επίγουσας Ανάγκης", 9585, 3195};
constexpr ResizeBarTraits kVertical{Orientation::Vertical, u"Korvane: Πίνακας Διαλόγου", 2190,
                                    9315};

constexpr int32_t kFrameDesignColour = rgbValue(255, 192, 192);

} // namespace

ResizeBar::ResizeBar(Orientation orientation)
    : Window(windowsOf(orientation).resizeBar.toString())
    , m_traits(forOrientation(orientation, kHorizontal, kVertical))
{
}

QWidget* ResizeBar::createWidget()
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                            Qt::CustomizeWindowHint);
    window->setWindowTitle(m_traits.caption.toString());
    // Frames first, so that every button lies in front of every frame.
    const auto makeFrame = [window](const QString& name) {
        auto* frame = new FrameControl(window);
        frame->setObjectName(name);
        frame->setBackColor(kFrameDesignColour);
        return frame;
    };
    const auto makeButton = [window](const QString& name) {
        auto* button = new itButton(window);
        button->setObjectName(name);
        // The preview handles no event of its controls.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    for (std::size_t i = 0; i < m_controls.frames.size(); ++i) {
        m_controls.frames.at(i) = makeFrame(QStringLiteral("Frame%1").arg(i + 1));
    }
    m_controls.frmNext = makeFrame(QStringLiteral("frmNext"));
    for (std::size_t i = 0; i < m_controls.buttons.size(); ++i) {
        m_controls.buttons.at(i) = makeButton(QStringLiteral("itButton%1").arg(i + 1));
    }
    m_controls.cmdNext = makeButton(QStringLiteral("cmdNext"));
    const QString nextPicture =
        QDir(moduleState().HostProgramFolder).filePath(QStringLiteral("scanout.gif"));
    if (!m_controls.cmdNext->setPicture(nextPicture)) {
        m_controls.cmdNext->setText(QStringLiteral("►")); // a plain next button
    }
    // The design places, seen only when no layout runs: the plain bar in the design area.
    if (const std::optional<ResizeBarGeometry> design = ArrangeResizeBar(
            m_traits.orientation, m_traits.designInnerWidth, m_traits.designInnerHeight, 0)) {
        applyResizeBarGeometry(*design, m_controls);
    }
    return window;
}

void ResizeBar::onLoad()
{
    setDesignClientSize(m_traits.designInnerWidth, m_traits.designInnerHeight);
    // The rectangle first, then the mode.
    LoadWindowGeometry(*this, geometrySection());
    readDirectedScanning(DirectedScanning);
}

QString ResizeBar::geometrySection() const
{
    return windowsOf(m_traits.orientation).geometrySection.toString();
}

void ResizeBar::onSizeChanged()
{
    // A hidden window is laid out when it is shown, with the mode read at its load: with a
    // mode that lays out nothing the controls keep their design places.
    if (isVisible()) {
        arrange(DirectedScanning);
    }
}

void ResizeBar::arrange(int16_t mode)
{
    if (const std::optional<ResizeBarGeometry> geometry =
            ArrangeResizeBar(m_traits.orientation, Width(), Height(), mode)) {
        applyResizeBarGeometry(*geometry, m_controls);
    }
}

void ResizeBar::onUnload()
{
    // The bar comes back even when the rectangle could not be stored: the carer is told, and
    // the person is never left without a bar. Each step reports its own failure.
    runHandler(QStringLiteral("resize"), [this] { SaveWindowGeometry(*this, geometrySection()); });
    runHandler(QStringLiteral("return"), [this] { ReturnToBarMode(m_traits.orientation); });
}

} // namespace halvenrow
