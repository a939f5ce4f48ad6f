#include "window/units.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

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

// A half rounds up at every position, negative ones included, so that an edge moved by whole
// pixels rounds the same way.
int pixelEdge(double twips, float twipsPerPixel)
{
    // Far beyond any screen, yet an int: a wild value is clamped, never an undefined conversion.
    constexpr double kFarthest = 1 << 30;
    return static_cast<int>(
        std::clamp(std::floor(twips / twipsPerPixel + 0.5), -kFarthest, kFarthest));
}

// The first pixel and the number of pixels of a span along one axis.
std::pair<int, int> pixelSpan(float start, float size, float twipsPerPixel)
{
    const int first = pixelEdge(start, twipsPerPixel);
    if (size <= 0) {
        return {first, 0};
    }
    // In double, where the sum of two floats is exact.
    const int end = pixelEdge(static_cast<double>(start) + size, twipsPerPixel);
    // A control narrower than a pixel still shows, and can be pointed at, as one pixel.
    return {first, std::max(1, end - first)};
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
    return pixelEdge(twips, twipsPerPixelX());
}

int twipsToPixelsY(float twips)
{
    return pixelEdge(twips, twipsPerPixelY());
}

int twipSizeToPixelsX(float twips)
{
    return twips > 0 ? twipsToPixelsX(twips) : 0;
}

int twipSizeToPixelsY(float twips)
{
    return twips > 0 ? twipsToPixelsY(twips) : 0;
}

QRect pixelRect(const TwipRect& rect)
{
    const auto [x, width] = pixelSpan(rect.left, rect.width, twipsPerPixelX());
    const auto [y, height] = pixelSpan(rect.top, rect.height, twipsPerPixelY());
    return {x, y, width, height};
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
    const auto bits = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8U) & 0xFFU),
                  static_cast<int>((bits >> 16U) & 0xFFU));
}

int32_t colourValue(const QColor& colour)
{
    return rgbValue(colour.red(), colour.green(), colour.blue());
}

} // namespace halvenrow
