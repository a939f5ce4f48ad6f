#include "window/window.h"

#include "screens/screen_fit.h"
#include "window/frame_watch.h"
#include "window/module_context.h"
#include "window/units.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace halvenrow {

Window::Window(QString name)
    : m_name(std::move(name))
{
}

Window::~Window()
{
    delete m_widget.data();
}

bool Window::isVisible() const
{
    return m_widget != nullptr && m_widget->isVisible();
}

void Window::load()
{
    if (isLoaded() || m_loading) {
        return;
    }
    m_loading = true;
    try {
        m_widget = createWidget();
        m_widget->setObjectName(m_name);
        m_widget->installEventFilter(this);
        // The native window gives the frame margins, which a designed client size needs.
        m_widget->winId();
        // A window manager tells the frame only once the window is framed, and may change it
        // later, moving and resizing nothing of ours: the native window's exposure and its
        // properties are watched as well.
        m_widget->windowHandle()->installEventFilter(this);
        m_frameWatch =
            std::make_unique<FrameWatch>(m_widget->winId(), [this] { frameMayHaveChanged(); });
        m_positionSet = false;
        m_placed.reset();
        m_designClientWidth.reset();
        m_designClientHeight.reset();
        onLoad();
    } catch (...) {
        // A half-loaded window is not loaded: the next reference tries the load again.
        m_loading = false;
        if (QWidget* widget = m_widget.data()) {
            m_widget = nullptr;
            m_frameWatch.reset();
            widget->removeEventFilter(this);
            widget->hide();
            widget->deleteLater();
        }
        throw;
    }
    m_loading = false;
    if (!isLoaded()) {
        return; // the load handler unloaded the window again
    }
    applyGeometry();
    emit loaded();
}

void Window::show()
{
    load();
    if (m_widget == nullptr) {
        return; // the load handler unloaded the window again
    }
    if (!m_widget->isVisible()) {
        // Shown anew: the window manager frames it before it shows on the screen.
        m_exposed = false;
        m_frameCounted = false;
    }
    m_widget->show();
    applyGeometry();
}

void Window::hide()
{
    widget()->hide();
}

void Window::unload()
{
    if (!isLoaded()) {
        return;
    }
    if (m_widget->isVisible() && !m_applying) {
        // The rectangle on the screen is the one that is kept, even where the window system
        // changed it without telling.
        windowSystemChanged();
    }
    onUnload();
    QWidget* widget = m_widget.data();
    m_widget = nullptr;
    m_frameWatch.reset();
    if (widget != nullptr) {
        widget->removeEventFilter(this);
        if (QWindow* handle = widget->windowHandle()) {
            handle->removeEventFilter(this);
        }
        widget->hide();
        // May be running inside one of its own handlers: delete when control returns.
        widget->deleteLater();
    }
    emit unloaded();
}

void Window::giveWayTo(QStringView name)
{
    windowRegistry().get(name).show();
    unload();
}

QWidget* Window::widget()
{
    load();
    return m_widget.data();
}

float Window::Left()
{
    load();
    return m_left;
}

float Window::Top()
{
    load();
    return m_top;
}

float Window::Width()
{
    load();
    return m_width;
}

float Window::Height()
{
    load();
    return m_height;
}

void Window::setLeft(float twips)
{
    load();
    m_left = twips;
    m_positionSet = true;
    applyGeometry();
}

void Window::setTop(float twips)
{
    load();
    m_top = twips;
    m_positionSet = true;
    applyGeometry();
}

void Window::setWidth(float twips)
{
    load();
    const bool changed = twips != m_width;
    m_width = twips;
    m_designClientWidth.reset();
    applyGeometry();
    if (changed && isLoaded()) {
        onSizeChanged();
    }
}

void Window::setHeight(float twips)
{
    load();
    const bool changed = twips != m_height;
    m_height = twips;
    m_designClientHeight.reset();
    applyGeometry();
    if (changed && isLoaded()) {
        onSizeChanged();
    }
}

void Window::setDesignClientSize(float widthTwips, float heightTwips)
{
    m_designClientWidth = widthTwips;
    m_designClientHeight = heightTwips;
    const QMargins margins = frameMargins();
    m_width = widthTwips + pixelsToTwipsX(margins.left() + margins.right());
    m_height = heightTwips + pixelsToTwipsY(margins.top() + margins.bottom());
    applyGeometry();
}

void Window::setDesignOuterSize(float widthTwips, float heightTwips)
{
    m_designClientWidth.reset();
    m_designClientHeight.reset();
    m_width = widthTwips;
    m_height = heightTwips;
    applyGeometry();
}

QMargins Window::frameMargins() const
{
    if (m_widget == nullptr || m_widget->windowHandle() == nullptr) {
        return {};
    }
    const QMargins margins = m_widget->windowHandle()->frameMargins();
    // While a window manager reparents the window, the frame can read as negative for a moment:
    // that is no news about the frame.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) {
        return m_knownMargins;
    }
    return margins;
}

void Window::applyGeometry()
{
    if (m_widget == nullptr || m_loading) {
        return;
    }
    const QMargins margins = frameMargins();
    const auto clientOf = [&margins](const QRect& frame) {
        return QRect(frame.x() + margins.left(), frame.y() + margins.top(),
                     std::max(0, frame.width() - margins.left() - margins.right()),
                     std::max(0, frame.height() - margins.top() - margins.bottom()));
    };
    m_applying = true;
    if (m_positionSet) {
        const QRect frame = pixelRect({m_left, m_top, m_width, m_height});
        m_placed = Placement{frame, m_left, m_top, m_width, m_height};
        // The inner rectangle is placed from the frame we know now: QWidget::move would count
        // the frame it cached, which can be one of a window manager's passing states.
        m_widget->setGeometry(clientOf(frame));
    } else {
        m_placed.reset();
        const QRect frame(0, 0, twipSizeToPixelsX(m_width), twipSizeToPixelsY(m_height));
        m_widget->resize(clientOf(frame).size());
        // Placed by the window system: report where it is, not a value of an earlier load.
        const QPoint position =
            m_widget->geometry().topLeft() - QPoint(margins.left(), margins.top());
        m_left = pixelsToTwipsX(position.x());
        m_top = pixelsToTwipsY(position.y());
    }
    m_applying = false;
    m_knownMargins = margins;
}

QRect Window::shownFrame() const
{
    const QRect frame = m_widget->geometry().marginsAdded(frameMargins());
    const QScreen* screen = m_widget->screen();
    if (screen == nullptr) {
        return frame;
    }
    return frameOnScreen(frame, m_widget->windowState(), screen->geometry(),
                         screen->availableGeometry());
}

void Window::exposed()
{
    m_exposed = true;
    windowSystemChanged();
}

void Window::windowSystemChanged()
{
    if (!m_exposed) {
        return; // still being framed
    }
    const QMargins margins = frameMargins();
    if (!m_frameCounted && !margins.isNull()) {
        m_frameCounted = true;
        if (margins != m_knownMargins) {
            countFirstFrame();
            return;
        }
    }
    takeGeometryFromSystem();
}

void Window::frameMayHaveChanged()
{
    if (m_widget != nullptr && !m_applying && !m_loading && m_widget->isVisible() &&
        frameMargins() != m_knownMargins) {
        windowSystemChanged();
    }
}

void Window::takeGeometryFromSystem()
{
    const QRect frame = shownFrame();
    m_knownMargins = frameMargins();
    const float width = m_width;
    const float height = m_height;
    if (m_placed && frame == m_placed->frame) {
        // Where we placed it, after passing states on the way: the twips it was placed from.
        m_left = m_placed->left;
        m_top = m_placed->top;
        m_width = m_placed->width;
        m_height = m_placed->height;
    } else {
        // Each edge keeps its exact twips while they still round to the edge on the screen, so
        // a drag of one edge leaves the other where it was to the twip.
        const QRect placed = pixelRect({m_left, m_top, m_width, m_height});
        if (!m_positionSet || frame.x() != placed.x()) {
            m_left = pixelsToTwipsX(frame.x());
        }
        if (!m_positionSet || frame.y() != placed.y()) {
            m_top = pixelsToTwipsY(frame.y());
        }
        // Left to the window system until it moves the window: until then it may still place
        // it.
        if (frame.topLeft() != placed.topLeft()) {
            m_positionSet = true;
        }
        const QRect kept = pixelRect({m_left, m_top, m_width, m_height});
        if (kept.width() != frame.width()) {
            m_width = pixelsToTwipsX(frame.width());
            m_designClientWidth.reset();
        }
        if (kept.height() != frame.height()) {
            m_height = pixelsToTwipsY(frame.height());
            m_designClientHeight.reset();
        }
    }
    if (m_width != width || m_height != height) {
        onSizeChanged();
    }
}

void Window::countFirstFrame()
{
    const QMargins margins = frameMargins();
    const float width = m_width;
    const float height = m_height;
    // A designed inner area stays the inner area: the outer size grows by the frame.
    if (m_designClientWidth) {
        m_width = *m_designClientWidth + pixelsToTwipsX(margins.left() + margins.right());
    }
    if (m_designClientHeight) {
        m_height = *m_designClientHeight + pixelsToTwipsY(margins.top() + margins.bottom());
    }
    // Our rectangle was placed as if there were no frame: place it again with the frame counted,
    // instead of taking a rectangle off by the frame.
    applyGeometry();
    if (m_width != width || m_height != height) {
        onSizeChanged();
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Close) {
        // The person closed the window with its close box: that is its unload.
        unload();
        return false;
    }
    if (watched == m_widget && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !m_applying && !m_loading && m_widget->isVisible()) {
        windowSystemChanged();
    }
    if (m_widget != nullptr && watched == m_widget->windowHandle() &&
        event->type() == QEvent::Expose && m_widget->isVisible() && !m_loading) {
        if (!m_exposed && m_widget->windowHandle()->isExposed()) {
            exposed();
        } else {
            frameMayHaveChanged();
        }
    }
    if (watched == m_widget && event->type() == QEvent::Show && !m_loading) {
        onSizeChanged();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvenrow
