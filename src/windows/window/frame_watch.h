#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWindow>

#include <functional>

namespace halvenrow {

// Tells when a window's frame may have changed although the window was neither moved nor
// resized: an X window manager that gives a window a new frame (another theme, decorations
// taken away) only sets the window's property that declares the frame, and Qt turns that into
// no event. The callback runs from the event loop, after Qt has read the notice.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    FrameWatch(WId window, std::function<void()> changed);
    ~FrameWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WId m_window;
    std::function<void()> m_changed;
};

} // namespace halvenrow
