#pragma once

// Twips (1/1440 inch) are the unit of every stored and computed coordinate; pixels appear only
// where a value is applied to a widget, by the screen's logical DPI.

#include "units/twip_rect.h"

#include <QColor>
#include <QRect>

#include <cstdint>

namespace halvenrow {

float twipsPerPixelX();
float twipsPerPixelY();

// Rounded to the nearest pixel, a half up. Positions may be negative.
int twipsToPixelsX(float twips);
int twipsToPixelsY(float twips);
// Sizes: a negative size is applied as 0.
int twipSizeToPixelsX(float twips);
int twipSizeToPixelsY(float twips);

// The pixels a rectangle covers: each edge rounded to the nearest pixel and the size taken
// between them, so that rectangles touching in twips touch on the screen and one moved by whole
// pixels keeps its pixel size. A positive size covers at least one pixel; a negative size or 0
// covers nothing.
QRect pixelRect(const TwipRect& rect);

float pixelsToTwipsX(int pixels);
float pixelsToTwipsY(int pixels);

// Colours as stored and passed: red + 256 * green + 65536 * blue; the top byte is ignored.
QColor colourFromValue(int32_t value);
int32_t colourValue(const QColor& colour);
constexpr int32_t rgbValue(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

} // namespace halvenrow
