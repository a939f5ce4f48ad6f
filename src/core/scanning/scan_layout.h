#pragma once

#include "units/orientation.h"
#include "units/twip_rect.h"

#include <array>
#include <cstdint>
#include <optional>

namespace halvenrow {

// Where the controls of a scanning bar go, in twips. Slot 0 of the arrays is Frame1/itButton1.
struct ScanBarGeometry {
    TwipRect frmAll;
    TwipRect frmIn;
    std::array<TwipRect, 10> frames;
    TwipRect frmNext; // placed only in directed scanning
    std::array<TwipRect, 10> buttons;
    TwipRect cmdNext; // placed only in directed scanning
    // Directed scanning shows frmNext and cmdNext; automatic scanning hides them.
    bool nextVisible = false;
};

// Lays out a scanning bar of the given outer size for buttonCount (ButSum) buttons and the
// scanning mode (DirectedScanning): frmAll covers the window and frmIn lies 100 twips inside it;
// the frames overlap their neighbours by 100 twips and fill the bar, in mode 1 leaving room at
// its far end for the 900 x 800 frmNext, centred across the bar. Every button lies 100 twips
// inside its frame. Values are returned as computed, so a size may be negative for a very small
// window; a count of 0 gives all-zero frames and buttons. Nothing for a mode other than 0 and 1:
// every control keeps its design place.
std::optional<ScanBarGeometry> ArrangeScanBar(Orientation o, float width, float height,
                                              int16_t buttonCount, int16_t mode);

} // namespace halvenrow
