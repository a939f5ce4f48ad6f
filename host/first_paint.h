#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace halvenrow::host {

// Tells when the first window of the component has been painted, which is when the person
// sees the bar: the host's own window waits for it, and start-up timings read it.
class FirstPaintWatch : public QObject {
    Q_OBJECT
public:
    // Watches every window but the host's own.
    explicit FirstPaintWatch(const QWidget& hostWindow);
    ~FirstPaintWatch() override;

signals:
    // Once, after the paint has ended, with the window's object name.
    void painted(const QString& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& m_hostWindow;
    bool m_watching = true;
};

} // namespace halvenrow::host
