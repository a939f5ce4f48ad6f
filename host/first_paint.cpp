/*
 * An application-wide event filter that waits for the first paint event of a widget outside the
 * host's window, then removes itself and announces that window once. It returns false throughout,
 * so no event is held back.
 */
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace halvenrow::host {

FirstPaintWatch::FirstPaintWatch(const QWidget& hostWindow)
    : m_hostWindow(hostWindow)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_watching || event->type() != QEvent::Paint) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() == &m_hostWindow) {
        return false;
    }
    m_watching = false;
    QCoreApplication::instance()->removeEventFilter(this);
    // The filter runs before the widget paints, so the signal waits for the event loop. The name
    // is copied now, because the widget may be gone by then.
    QTimer::singleShot(0, this,
                       [this, name = widget->window()->objectName()] { emit painted(name); });
    return false;
}

} // namespace halvenrow::host
