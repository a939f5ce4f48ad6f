/*
 * Works out the top-left positions that put a window flush with each corner of an area and tests
 * them in turn against the occupied rectangles.
 */
#include "window_placement.h"

#include <algorithm>
#include <array>

namespace halvenrow::host {

QPoint cornerApart(const QSize& size, const QRect& area, const QList<QRect>& occupied)
{
    // In an area 1000 wide starting at 0, a window 300 wide gets 700; one 1200 wide gets 0, so it
    // keeps its left edge inside.
    const int right = area.left() + std::max(0, area.width() - size.width());
    const int bottom = area.top() + std::max(0, area.height() - size.height());
    const std::array<QPoint, 4> corners{QPoint(area.left(), bottom),
                                        QPoint(area.left(), area.top()), QPoint(right, area.top()),
                                        QPoint(right, bottom)};
    for (const QPoint& corner : corners) {
        const QRect placed(corner, size);
        if (std::none_of(occupied.begin(), occupied.end(),
                         [&](const QRect& taken) { return taken.intersects(placed); })) {
            return corner;
        }
    }
    return corners.front();
}

} // namespace halvenrow::host
