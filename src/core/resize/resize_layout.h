#pragma once

#include "units/orientation.h"
#include "units/twip_rect.h"

#include <array>
#include <cstdint>
#include <optional>

namespace halvenrow {

// Where the controls of a resize window go, in twips. Slot 0 of the arrays is Frame1/itButton1.
struct ResizeBarGeometry {
    std::array<TwipRect, 10> frames;
    TwipRect frmNext; // placed only in mode 1
    std::array<TwipRect, 10> buttons;
    TwipRect cmdNext; // placed only in mode 1
    // Mode 1 shows frmNext and cmdNext; mode 0 hides them.
    bool nextVisible = false;
    // The frames' properties in the order they are assigned: every frame gets the first before
    // any frame gets the second. The buttons always go height, width, left, top.
    std::array<RectField, 4> frameOrder{RectField::Height, RectField::Width, RectField::Top,
                                        RectField::Left};

    friend bool operator==(const ResizeBarGeometry&, const ResizeBarGeometry&) = default;
};

// Lays out the preview bar of a resize window of the given outer size (frame and title bar
// included) for the scanning mode (DirectedScanning): ten touching frames from 100 twips inside
// the window's top left corner, in mode 1 followed by frmNext, and every button 100 twips inside
// its frame with Frame1's size less 200 (cmdNext with frmNext's). The rule takes absolute values
// only in some places, so sizes are returned as computed and may be negative for a small window.
// Nothing for a mode other than 0 and 1: every control keeps its design place.
std::optional<ResizeBarGeometry> ArrangeResizeBar(Orientation o, float width, float height,
                                                  int16_t mode);

} // namespace halvenrow
