#pragma once

#include "units/orientation.h"
#include "units/twip_rect.h"

#include <array>
#include <cstdint>

namespace halvenrow {

// Where the ten frames and the ten buttons of a bar go, in twips. Slot 0 is Frame1/itButton1.
struct BarGeometry {
    std::array<TwipRect, 10> frames;
    std::array<TwipRect, 10> buttons;
};

// Lays out a bar of the given outer size for buttonCount (ButSum) buttons: the frames fill the
// window along the bar and overlap their neighbours by 100 twips; every button lies 100 twips
// inside its frame. Values are returned as computed, so a size may be negative for a very small
// window. A count of 0 gives all-zero rectangles.
BarGeometry layoutBar(Orientation o, float width, float height, int16_t buttonCount);

// Which fields of a rectangle run along a bar of an orientation and which across it.
struct BarAxes {
    float TwipRect::*alongPos;
    float TwipRect::*alongSize;
    float TwipRect::*acrossPos;
    float TwipRect::*acrossSize;
};
const BarAxes& barAxesOf(Orientation o);

// The rule the use-mode and scanning bars share: ten frames of one size from the start of the
// bar, each the next multiple of Frame1's length on, less 100 twips of overlap, and every button
// 100 twips inside its frame.
void placeOverlappingFrames(const BarAxes& axes, float frameAlong, float frameAcross,
                            std::array<TwipRect, 10>& frames, std::array<TwipRect, 10>& buttons);

// A button 100 twips inside its frame on every side.
TwipRect buttonInside(const TwipRect& frame);

} // namespace halvenrow
