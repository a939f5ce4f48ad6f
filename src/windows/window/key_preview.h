#pragma once

#include "window/key_event.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace halvenrow {

// Lets a bar window see every key before the control that has the focus, once per key: the
// filter sits on the window and on each of its controls, and acts only where the key first
// arrives (the focused control, or the window when none of its controls has the focus).
// Auto-repeated keys are swallowed, so a held switch acts once.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    // handler runs for every translated key press. When the window is no longer visible after
    // it (the command closed it), the key goes no further.
    using Handler = std::function<void(const KeyStroke&)>;

    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};

} // namespace halvenrow
