#include "dwell_ring.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace halvenrow::host {

namespace {

// The ring's share of the button's shorter side, and of its own diameter for the stroke.
constexpr qreal kDiameterShare = 0.8;
constexpr qreal kStrokeShare = 0.14;
constexpr qreal kShortestStroke = 6;
// A dark track, so that the filling shows on any face colour, and the filling in the scanner's
// highlight colour with a black edge.
const QColor kTrack(0x30, 0x30, 0x30);
const QColor kFill(0xff, 0xd8, 0x00);
constexpr qreal kEdge = 2;
constexpr int kFullCircle = 360 * 16; // QPainter's arcs are in sixteenths of a degree

} // namespace

RingGeometry ringGeometry(QSize size)
{
    const qreal diameter = std::min(size.width(), size.height()) * kDiameterShare;
    const qreal stroke = std::max(kShortestStroke, diameter * kStrokeShare);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const qreal pathRadius = (diameter - stroke) / 2;
    const QRectF path(centre.x() - pathRadius, centre.y() - pathRadius, 2 * pathRadius,
                      2 * pathRadius);
    // The black edge on each side of the stroke, and a pixel more for its antialiasing.
    const qreal outer = diameter / 2 + kEdge + 1;
    const qreal inner = std::max<qreal>(0, pathRadius - stroke / 2 - kEdge - 1);
    const auto circle = [&centre](qreal radius) {
        return QRegion(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
                           .toAlignedRect(),
                       QRegion::Ellipse);
    };
    return {path, stroke, circle(outer).subtracted(circle(inner))};
}

DwellRing::DwellRing()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("DwellRing"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DwellRing::showOver(const QWidget& button)
{
    m_progress = 0;
    followButton(button);
    show();
    update();
}

void DwellRing::followButton(const QWidget& button)
{
    const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
    if (geometry() != onScreen) {
        setGeometry(onScreen);
    }
}

void DwellRing::setProgress(qreal fraction)
{
    m_progress = std::clamp<qreal>(fraction, 0, 1);
    update();
}

void DwellRing::resizeEvent(QResizeEvent* event)
{
    setMask(ringGeometry(size()).region);
    QWidget::resizeEvent(event);
}

void DwellRing::paintEvent(QPaintEvent* /*event*/)
{
    const RingGeometry ring = ringGeometry(size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, ring.stroke + 2 * kEdge));
    painter.drawEllipse(ring.path);
    painter.setPen(QPen(kTrack, ring.stroke));
    painter.drawEllipse(ring.path);
    // Clockwise from the top, as a clock's hand goes.
    const int span = static_cast<int>(std::lround(-m_progress * kFullCircle));
    painter.setPen(QPen(kFill, ring.stroke, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring.path, kFullCircle / 4, span);
    emit painted();
}

} // namespace halvenrow::host
