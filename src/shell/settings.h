#pragma once

// The component's settings files: its own "\Halven.ini" and the host's "\Settings.ini", read and
// written through the host's INI component, one new instance per access sequence.

#include "common/orientation.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace halvenrow {

class Window;

inline const QString kOwnSettingsFile = QStringLiteral("\\Halven.ini");
inline const QString kHostSettingsFile = QStringLiteral("\\Settings.ini");

// BaseDirectory followed by the relative part.
QString basePath(const QString& relative);

bool fileExists(const QString& componentPath);

// Creates an empty "\Halven.ini" when it does not exist. Returns whether the file exists
// afterwards; a failure to create it is that result, never an exception.
bool EnsureOwnSettingsFile();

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
// The bar ReturnToBarMode opens for a "SupportsScanning" text; empty for none.
QString barForSupportsScanning(const QString& supportsScanning, Orientation orientation);

// Reads "Scanner"/"DirectedScanning" into directedScanning when "\Settings.ini" exists and the
// value is a 16-bit integer; otherwise directedScanning keeps its value.
void readDirectedScanning(int16_t& directedScanning);

// What "Parametrs"/"Label" asks of the loaders.
enum class LabelSetting { Hide, Show, Leave };
LabelSetting labelSettingFor(const QString& value);
LabelSetting readLabelSetting();

// Text conversions of stored numbers.
std::optional<float> parseTwips(const QString& text);
QString twipsText(float twips);
std::optional<int16_t> parseInt16(const QString& text);

} // namespace halvenrow
