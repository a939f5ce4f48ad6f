#include "window/frame_watch.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <utility>

namespace halvenrow {

FrameWatch::FrameWatch(WId window, std::function<void()> changed)
    : m_window(window)
    , m_changed(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit tells a notice sent by another client, as a window manager may send it.
    constexpr uint8_t kSentByClient = 0x80;
    if ((event->response_type & ~kSentByClient) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
    if (notice->window == m_window) {
        // Qt reads the notice after the filters: the frame it reports is new only then.
        QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
    }
    return false;
}

} // namespace halvenrow
