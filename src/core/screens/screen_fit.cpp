#include "screens/screen_fit.h"

#include <QRect>

#include <algorithm>

namespace halvenrow {

namespace {

// Edges and areas in double, where the product of two floats is exact: a window exactly a
// quarter on the screens is judged exactly.
struct Box {
    double left;
    double top;
    double right;
    double bottom;

    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(const Box& inner) const
    {
        return left <= inner.left && inner.right <= right && top <= inner.top &&
               inner.bottom <= bottom;
    }
};

Box boxOf(const TwipRect& rect)
{
    const double left = rect.left;
    const double top = rect.top;
    return {left, top, left + std::max(0.0, static_cast<double>(rect.width)),
            top + std::max(0.0, static_cast<double>(rect.height))};
}

Box intersection(const Box& a, const Box& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool hasArea(const TwipRect& rect)
{
    return rect.width > 0 && rect.height > 0;
}

void sortUnique(std::vector<double>& values)
{
    std::ranges::sort(values);
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The window's start along one axis: where it was, moved the least distance that puts it wholly
// inside the area, or the area's start when it is larger than the area.
float placeAlong(float start, float size, float areaStart, float areaSize)
{
    if (size > areaSize) {
        return areaStart;
    }
    // Rounding of the sum must not put the last place before the first.
    const float last = std::max(areaStart, areaStart + areaSize - size);
    return std::min(std::max(start, areaStart), last);
}

} // namespace

double visibleArea(const TwipRect& rect, std::span<const TwipRect> screens)
{
    const Box window = boxOf(rect);
    std::vector<Box> parts;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const TwipRect& screen : screens) {
        const Box part = intersection(window, boxOf(screen));
        if (part.isEmpty()) {
            continue;
        }
        parts.push_back(part);
        xs.insert(xs.end(), {part.left, part.right});
        ys.insert(ys.end(), {part.top, part.bottom});
    }
    // The parts' edges cut the window into cells that each lie wholly inside or outside every
    // part: summing the covered cells counts an overlap once.
    sortUnique(xs);
    sortUnique(ys);
    double area = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        for (std::size_t j = 1; j < ys.size(); ++j) {
            const Box cell{xs[i - 1], ys[j - 1], xs[i], ys[j]};
            if (std::ranges::any_of(parts,
                                    [&cell](const Box& part) { return part.contains(cell); })) {
                area += (cell.right - cell.left) * (cell.bottom - cell.top);
            }
        }
    }
    return area;
}

TwipRect fitOntoScreens(const TwipRect& window, const ScreenLayout& screens)
{
    if (!hasArea(screens.primary) || !hasArea(window)) {
        return window;
    }
    const double area = static_cast<double>(window.width) * static_cast<double>(window.height);
    if (4 * visibleArea(window, screens.available) >= area) {
        return window;
    }
    TwipRect placed = window;
    placed.left =
        placeAlong(window.left, window.width, screens.primary.left, screens.primary.width);
    placed.top = placeAlong(window.top, window.height, screens.primary.top, screens.primary.height);
    return placed;
}

QRect frameOnScreen(const QRect& frame, Qt::WindowStates state, const QRect& screen,
                    const QRect& available)
{
    QRect area;
    if (state & Qt::WindowFullScreen) {
        area = screen;
    } else if (state & Qt::WindowMaximized) {
        area = available;
    } else {
        return frame;
    }
    const QRect visible = frame.intersected(area);
    return visible.isEmpty() ? frame : visible;
}

} // namespace halvenrow
