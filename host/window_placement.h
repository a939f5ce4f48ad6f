#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace halvenrow::host {

// Where a window of the host's own (the scanner's panel) goes so that it hides none of the bars:
// the first corner of the screen's area, clockwise from the bottom left, where a window of that
// size covers none of the occupied rectangles; the bottom left when every corner covers one.
QPoint cornerApart(const QSize& size, const QRect& area, const QList<QRect>& occupied);

} // namespace halvenrow::host
