#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWindow;
class QWidget;

namespace halvenrow::host {

class DwellRing;

// Dwell selection for people who point but cannot click well (head pointers, eye gaze, a
// tremor): resting the pointer on a picture button of a use-mode bar for the dwell time presses
// it with a real left press and release through the bar's window, so the component does exactly
// what it does for a click. A ring over the button shows the time filling, from the moment it is
// drawn. The pointer may wander a little; further, the dwell starts again where it is, and off
// the button it ends. After a press, the person's own click included, the pointer must leave the
// button before it dwells again. Nothing is pressed while a modal window waits.
class DwellSelection : public QObject {
    Q_OBJECT

public:
    // How far the resting pointer may wander from where it came to rest.
    static constexpr int kWanderRadiusPx = 20;

    // 0 ms is off. timerType is for measuring what a coarse timer would cost.
    explicit DwellSelection(int dwellTimeMs, Qt::TimerType timerType = Qt::PreciseTimer);
    ~DwellSelection() override;
    DwellSelection(const DwellSelection&) = delete;
    DwellSelection& operator=(const DwellSelection&) = delete;

    // 0 turns it off; another time starts a dwell in progress again with that time.
    void setDwellTimeMs(int dwellTimeMs);
    int dwellTimeMs() const { return m_dwellTimeMs; }
    const DwellRing& ring() const { return *m_ring; }

signals:
    // The ring is on the screen over the button: the dwell time runs from now.
    void started(QWidget* button);
    // The dwell's press and release were sent to the button's window.
    void pressed(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(QWidget* button, QPoint global);
    void start(QWidget* button, QPoint global);
    void cancel();
    void ringPainted();
    void showProgress();
    void press();
    void sendClick(QWindow& window, QPointF local);

    int m_dwellTimeMs;
    std::unique_ptr<DwellRing> m_ring;
    QTimer m_pressTimer;
    QTimer m_progressTimer;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_button; // dwelt on now
    QPointer<QWidget> m_spent;  // pressed, not yet left
    QPoint m_anchor;            // where the pointer came to rest
    QPoint m_pointer;           // where it is
    bool m_awaitingRing = false;
    bool m_pressing = false;
};

} // namespace halvenrow::host
