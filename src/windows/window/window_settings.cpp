#include "window/window_settings.h"

#include "screens/screen_fit.h"
#include "settings/settings.h"
#include "window/current_screens.h"
#include "window/module_context.h"
#include "window/units.h"
#include "window/window.h"

#include <cmath>

namespace halvenrow {

namespace {

// The largest window the window systems can draw (X11 coordinates are 16-bit); beyond it the
// window is not painted at all.
constexpr float kLargestWindowPixels = 32767;

// Whether a stored outer size is one a window can take and show: at least a pixel, and no more
// than a window system can draw.
bool isWindowSize(float twips, float twipsPerPixel)
{
    const float pixels = std::round(twips / twipsPerPixel);
    return pixels >= 1 && pixels <= kLargestWindowPixels;
}

} // namespace

void LoadWindowGeometry(Window& window, const QString& section)
{
    const std::optional<TwipRect> stored = readWindowRect(section);
    if (!stored) {
        return; // incomplete or not numbers: the designed rectangle stays
    }
    // A bar with no area, or larger than a widget can be, could be neither seen nor used: the
    // designed rectangle stays, as for text that is no number.
    if (!isWindowSize(stored->width, twipsPerPixelX()) ||
        !isWindowSize(stored->height, twipsPerPixelY())) {
        return;
    }
    // A screen removed or made smaller since the rectangle was stored would leave the window
    // where the person can neither see nor reach it. Where it goes instead is not written back:
    // opening a window leaves the carer's file as it was, so the stored place comes back with its
    // screen, and the next resize stores where the window really is.
    const TwipRect placed = fitOntoScreens(*stored, currentScreens());
    window.setHeight(placed.height);
    window.setLeft(placed.left);
    window.setTop(placed.top);
    window.setWidth(placed.width);
}

void SaveWindowGeometry(Window& window, const QString& section)
{
    // Read before the file is looked at: reading the rectangle loads the window.
    const TwipRect rect{window.Left(), window.Top(), window.Width(), window.Height()};
    storeWindowRect(section, rect);
}

void ReturnToBarMode(Orientation orientation)
{
    const QString bar = barToReturnTo(orientation);
    if (bar.isEmpty()) {
        return;
    }
    windowRegistry().get(bar).show();
}

} // namespace halvenrow
