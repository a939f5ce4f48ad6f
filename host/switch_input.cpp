/*
 * Turns the application's key events into presses and releases of switches. A press is taken when
 * the key has a meaning, its window passes the filter and the handler accepts it, or another held
 * key already has that meaning. m_held then records the key, and releases and auto-repeats are
 * judged by that record alone, whatever the modifiers or the window are by then.
 */
#include "switch_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace halvenrow::host {

namespace {

std::optional<SwitchKey> switchKey(const QKeyEvent& event)
{
    // Shift and the keypad modifier are not tested, so the keypad's arrows and Enter count too.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return std::nullopt;
    }
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return SwitchKey::Select;
    case Qt::Key_Up:
        return SwitchKey::Up;
    case Qt::Key_Right:
        return SwitchKey::Right;
    case Qt::Key_Down:
        return SwitchKey::Down;
    case Qt::Key_Left:
        return SwitchKey::Left;
    default:
        return std::nullopt;
    }
}

} // namespace

SwitchInput::SwitchInput(Handler handler, WindowFilter windows)
    : m_handler(std::move(handler))
    , m_windows(std::move(windows))
{
    qApp->installEventFilter(this);
}

SwitchInput::~SwitchInput()
{
    qApp->removeEventFilter(this);
}

bool SwitchInput::held(SwitchKey meaning) const
{
    return std::find(m_held.cbegin(), m_held.cend(), meaning) != m_held.cend();
}

bool SwitchInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key reaches the application's filter for its QWindow and again for the widget; the
    // widget tells which window it is meant for.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return m_held.contains(key->key());
    }
    if (type == QEvent::KeyRelease) {
        const auto found = m_held.constFind(key->key());
        if (found == m_held.cend()) {
            return false;
        }
        // Copied first, as erase invalidates the iterator; the entry goes before held() looks, so
        // only other keys count.
        const SwitchKey meaning = *found;
        m_held.erase(found);
        if (!held(meaning)) {
            m_handler(meaning, SwitchEdge::Up);
        }
        return true;
    }
    const std::optional<SwitchKey> meaning = switchKey(*key);
    if (!meaning || !m_windows(static_cast<QWidget*>(watched)->window())) {
        return false;
    }
    // With Space held, Enter skips the handler and is only recorded; releasing Space then reports
    // nothing, and Enter's release reports Up.
    if (!held(*meaning) && !m_handler(*meaning, SwitchEdge::Down)) {
        return false;
    }
    m_held.insert(key->key(), *meaning);
    return true;
}

} // namespace halvenrow::host
