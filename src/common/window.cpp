#include "common/window.h"

#include "common/units.h"

#include <QEvent>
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
        // A window manager tells the frame only once the window is framed, which moves and
        // resizes nothing of ours, so the native window's exposure is watched as well.
        m_widget->windowHandle()->installEventFilter(this);
        m_positionSet = false;
        m_designClientWidth.reset();
        m_designClientHeight.reset();
        onLoad();
    } catch (...) {
        // A half-loaded window is not loaded: the next reference tries the load again.
        m_loading = false;
        if (QWidget* widget = m_widget.data()) {
            m_widget = nullptr;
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
    onUnload();
    QWidget* widget = m_widget.data();
    m_widget = nullptr;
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
        return m_appliedMargins;
    }
    return margins;
}

void Window::applyGeometry()
{
    if (m_widget == nullptr || m_loading) {
        return;
    }
    const QMargins margins = frameMargins();
    const int outerWidth = twipSizeToPixelsX(m_width);
    const int outerHeight = twipSizeToPixelsY(m_height);
    const int clientWidth = std::max(0, outerWidth - margins.left() - margins.right());
    const int clientHeight = std::max(0, outerHeight - margins.top() - margins.bottom());
    // The inner rectangle is placed from the frame we know now: QWidget::move would count the
    // frame it cached, which can be one of a window manager's passing states.
    const QPoint inset(margins.left(), margins.top());
    QPoint position;
    m_applying = true;
    if (m_positionSet) {
        position = QPoint(twipsToPixelsX(m_left), twipsToPixelsY(m_top));
        m_widget->setGeometry(QRect(position + inset, QSize(clientWidth, clientHeight)));
    } else {
        m_widget->resize(clientWidth, clientHeight);
        // Placed by the window system: report where it is, not a value of an earlier load.
        position = m_widget->geometry().topLeft() - inset;
        m_left = pixelsToTwipsX(position.x());
        m_top = pixelsToTwipsY(position.y());
    }
    m_applying = false;
    m_appliedFrame = QRect(position, QSize(outerWidth, outerHeight));
    m_appliedMargins = margins;
}

void Window::takeGeometryFromSystem()
{
    const QMargins margins = frameMargins();
    const QRect client = m_widget->geometry();
    const QRect frame(client.x() - margins.left(), client.y() - margins.top(),
                      client.width() + margins.left() + margins.right(),
                      client.height() + margins.top() + margins.bottom());
    const QRect applied = std::exchange(m_appliedFrame, frame);
    // Only what the window system really changed replaces our twips, value by value: a value
    // that merely went through pixel rounding keeps its exact twips.
    const bool moved = frame.topLeft() != applied.topLeft();
    if (moved) {
        if (!m_positionSet || frame.x() != applied.x()) {
            m_left = pixelsToTwipsX(frame.x());
        }
        if (!m_positionSet || frame.y() != applied.y()) {
            m_top = pixelsToTwipsY(frame.y());
        }
        m_positionSet = true;
    }
    if (frame.width() != applied.width()) {
        m_width = pixelsToTwipsX(frame.width());
        m_designClientWidth.reset();
    }
    if (frame.height() != applied.height()) {
        m_height = pixelsToTwipsY(frame.height());
        m_designClientHeight.reset();
    }
    if (moved || frame.size() != applied.size()) {
        onGeometryChangedBySystem();
    }
    if (frame.size() != applied.size()) {
        onSizeChanged();
    }
}

void Window::frameMarginsChanged()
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
    // Place it again with the frame counted, instead of taking a rectangle off by the frame.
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
    if (watched == m_widget && !m_applying && !m_loading &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_widget->isVisible()) {
        if (frameMargins() != m_appliedMargins) {
            frameMarginsChanged();
        } else {
            takeGeometryFromSystem();
        }
    }
    if (m_widget != nullptr && watched == m_widget->windowHandle() && !m_applying && !m_loading &&
        event->type() == QEvent::Expose && m_widget->isVisible() &&
        frameMargins() != m_appliedMargins) {
        frameMarginsChanged();
    }
    if (watched == m_widget && event->type() == QEvent::Show && !m_loading) {
        onSizeChanged();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvenrow
