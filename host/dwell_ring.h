#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

namespace halvenrow::host {

// Where the ring lies in a window of the given size: centred, its stroke inside the rectangle.
struct RingGeometry {
    QRectF path;    // the circle the stroke follows
    qreal stroke;   // the stroke's width
    QRegion region; // the pixels the ring covers, and so the window's shape
};
RingGeometry ringGeometry(QSize size);

// The dwell's progress ring over a button: a window of its own on top of the bar that takes no
// input and never the focus, and is shaped to the ring, so that it shows without a compositing
// manager and the button stays visible through its middle.
class DwellRing : public QWidget {
    Q_OBJECT

public:
    DwellRing();

    // Covers the button's rectangle on the screen with an empty ring, and shows it.
    void showOver(const QWidget& button);
    // Follows the button when its window moved.
    void followButton(const QWidget& button);
    // 0 … 1 of the dwell time gone.
    void setProgress(qreal fraction);
    qreal progress() const { return m_progress; }

signals:
    // The ring was drawn.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal m_progress = 0;
};

} // namespace halvenrow::host
