/*
 * An event filter runs the window's handler on a key press before the focused control receives it,
 * then lets the key through unless the window has gone.
 */
#include "window/key_preview.h"

#include <QEvent>
#include <QKeyEvent>

namespace halvenrow {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
{
    window->installEventFilter(this);
    // Create the controls first: one added later gets no filter.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return true;
    }
    if (type == QEvent::KeyRelease || m_window == nullptr) {
        return false;
    }
    QWidget* firstReceiver =
        m_window->focusWidget() != nullptr ? m_window->focusWidget() : m_window.data();
    if (watched != firstReceiver) {
        return false; // the same key on its way up from the control: seen already
    }
    if (const std::optional<KeyStroke> stroke = translateKey(*key)) {
        // The handler may delete the window, and this filter as its child, so only this local
        // pointer is read afterwards.
        const QPointer<QWidget> window = m_window;
        m_handler(*stroke);
        if (window == nullptr || !window->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace halvenrow
