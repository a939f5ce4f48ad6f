/*
 * Collects the available area of the screens Qt knows, in twips, as the layout that screen fitting
 * works on.
 */
#include "window/current_screens.h"

#include "window/units.h"

#include <QGuiApplication>
#include <QScreen>

namespace halvenrow {

namespace {

TwipRect twipsOf(const QRect& pixels)
{
    // The primary screen's DPI scales every screen: at 96 DPI, 1920 pixels become 28800 twips.
    return {pixelsToTwipsX(pixels.x()), pixelsToTwipsY(pixels.y()), pixelsToTwipsX(pixels.width()),
            pixelsToTwipsY(pixels.height())};
}

} // namespace

ScreenLayout currentScreens()
{
    ScreenLayout layout;
    for (const QScreen* screen : QGuiApplication::screens()) {
        layout.available.push_back(twipsOf(screen->availableGeometry()));
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        layout.primary = twipsOf(primary->availableGeometry());
    }
    return layout;
}

} // namespace halvenrow
