#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

namespace halvenrow::testing {

// Counts the events of the given types that reach an object, before the object sees them.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QList<QEvent::Type> types);
    ~EventCounter() override;
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_watched;
    QList<QEvent::Type> m_types;
    int m_count = 0;
};

} // namespace halvenrow::testing
