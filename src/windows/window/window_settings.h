#pragma once

// The settings operations that act on windows: a window's stored rectangle, and the return to
// the bar of the host's mode of use.

#include "units/orientation.h"

#include <QString>

namespace halvenrow {

class Window;

// Restores the window's rectangle from the four keys of section. Only a complete set of four
// numbers with a size a window can take and show (at least a pixel, at most what a window system
// can draw) is applied; otherwise the designed rectangle stays. A rectangle less than a quarter on
// the available screens is moved onto the primary screen with its size kept (fitOntoScreens);
// the file is not changed.
void LoadWindowGeometry(Window& window, const QString& section);
// Stores the window's rectangle under section, only when "\Halven.ini" exists.
void SaveWindowGeometry(Window& window, const QString& section);

// Reopens the bar of the orientation in the host's mode of use: the scanning bar when
// "SupportsScanning" is 1, the use-mode bar when it is 0 or not a number, nothing otherwise.
void ReturnToBarMode(Orientation orientation);

} // namespace halvenrow
