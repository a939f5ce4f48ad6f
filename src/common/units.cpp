/*
 * Converts between twips, 1440 to the inch, and pixels of the primary screen, each axis with its
 * own DPI, and between packed integers and QColor. The DPI is asked anew at each conversion, so
 * results follow the screen's current setting. At 96 DPI a pixel is 15 twips.
 */
#include "common/units.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace halvenrow {

namespace {

constexpr float kTwipsPerInch = 1440.0F;
constexpr float kFallbackDpi = 96.0F;

float logicalDpi(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return kFallbackDpi;
    }
    const qreal dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? static_cast<float>(dpi) : kFallbackDpi;
}

int roundToInt(float value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

float twipsPerPixelX()
{
    return kTwipsPerInch / logicalDpi(true);
}

float twipsPerPixelY()
{
    return kTwipsPerInch / logicalDpi(false);
}

int twipsToPixelsX(float twips)
{
    return roundToInt(twips / twipsPerPixelX());
}

int twipsToPixelsY(float twips)
{
    return roundToInt(twips / twipsPerPixelY());
}

// A size of zero or less becomes 0 pixels, while a position through twipsToPixelsX may be
// negative.
int twipSizeToPixelsX(float twips)
{
    return twips > 0 ? twipsToPixelsX(twips) : 0;
}

int twipSizeToPixelsY(float twips)
{
    return twips > 0 ? twipsToPixelsY(twips) : 0;
}

float pixelsToTwipsX(int pixels)
{
    return static_cast<float>(pixels) * twipsPerPixelX();
}

float pixelsToTwipsY(int pixels)
{
    return static_cast<float>(pixels) * twipsPerPixelY();
}

QColor colourFromValue(int32_t value)
{
    // Red is the lowest byte, so 0x0000FF gives pure red; the top byte is ignored.
    const auto bits = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8U) & 0xFFU),
                  static_cast<int>((bits >> 16U) & 0xFFU));
}

int32_t colourValue(const QColor& colour)
{
    return rgbValue(colour.red(), colour.green(), colour.blue());
}

} // namespace halvenrow
