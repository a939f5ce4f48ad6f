#pragma once

// The component's settings files: its own "\Halven.ini" and the host's "\Settings.ini", read and
// written through the host's INI component, one new instance per access sequence.

#include "settings/setting_values.h"
#include "units/orientation.h"
#include "units/twip_rect.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace halvenrow {

inline const QString kOwnSettingsFile = QStringLiteral("\\Halven.ini");
inline const QString kHostSettingsFile = QStringLiteral("\\Settings.ini");

// Where the start-up form stores its choice in "\Halven.ini": "Not", or the use-mode bar it
// starts, which Activate opens at the next start.
inline const QString kStartupChoiceSection = QStringLiteral("Config");
inline const QString kStartupChoiceKey = QStringLiteral("ActiveForm");

// BaseDirectory followed by the relative part.
QString basePath(const QString& relative);

bool fileExists(const QString& componentPath);

// Creates an empty "\Halven.ini" when it does not exist. Returns whether the file exists
// afterwards; a failure to create it is that result, never an exception.
bool EnsureOwnSettingsFile();

// The rectangle stored under section: only a complete set of four numbers; nothing otherwise.
std::optional<TwipRect> readWindowRect(const QString& section);
// Stores the rectangle under section, only when "\Halven.ini" exists.
void storeWindowRect(const QString& section, const TwipRect& rect);

// The bar to return to for the orientation in the host's mode of use ("SupportsScanning"); empty
// for none.
QString barToReturnTo(Orientation orientation);

// Reads "Scanner"/"DirectedScanning" into directedScanning when "\Settings.ini" exists and the
// value is a 16-bit integer; otherwise directedScanning keeps its value.
void readDirectedScanning(int16_t& directedScanning);

LabelSetting readLabelSetting();

} // namespace halvenrow
