/*
 * Counts selected events on their way to one object and lets each of them pass on.
 */
#include "support/event_counter.h"

#include <utility>

namespace halvenrow::testing {

EventCounter::EventCounter(QObject* watched, QList<QEvent::Type> types)
    : m_watched(watched)
    , m_types(std::move(types))
{
    watched->installEventFilter(this);
}

EventCounter::~EventCounter()
{
    // The watched object may be destroyed first; the guarded pointer is then null.
    if (m_watched != nullptr) {
        m_watched->removeEventFilter(this);
    }
}

bool EventCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && m_types.contains(event->type())) {
        ++m_count;
    }
    return false;
}

} // namespace halvenrow::testing
