#pragma once

// Keeps a stored window rectangle where the person can see and reach it, after a screen that it
// was stored on was removed or made smaller.

#include "units/twip_rect.h"

#include <QRect>
#include <Qt>

#include <span>
#include <vector>

namespace halvenrow {

// The screens as the window system offers them, each its available area (without panels), in
// twips at the logical DPI that windows are placed by.
struct ScreenLayout {
    std::vector<TwipRect> available;
    TwipRect primary;
};

// The part of rect's area that lies on the union of screens; a place covered by several
// overlapping screens counts once. A negative size counts as 0.
double visibleArea(const TwipRect& rect, std::span<const TwipRect> screens);

// Where a stored rectangle is placed. One with at least a quarter of its area on the available
// screens stays exactly as it is. Otherwise it keeps its size and goes onto the primary screen: to
// the nearest position that lies wholly inside the primary's available area, or, along an axis
// where it is larger than that area, to the area's left or top edge. A rectangle without area
// stays: nothing of it can be seen wherever it is, and whether such a size is applied at all is
// for the caller to judge. Without a primary screen that has an area, every rectangle stays.
TwipRect fitOntoScreens(const TwipRect& window, const ScreenLayout& screens);

// The part of a window's frame, in pixels, that a bar opened at its rectangle shows. A window
// manager may hang the frame of a maximised window past the screen's available area, or of a
// full-screen window past the screen, where nobody sees it: only the part on the area counts.
// Any other frame, and one with no part on the area, is kept as it is.
QRect frameOnScreen(const QRect& frame, Qt::WindowStates state, const QRect& screen,
                    const QRect& available);

} // namespace halvenrow
