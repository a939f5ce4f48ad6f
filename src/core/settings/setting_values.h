#pragma once

// The values the settings files hold, as text and as the component takes them.

#include "units/orientation.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace halvenrow {

// The bar ReturnToBarMode opens for a "SupportsScanning" text; empty for none.
QString barForSupportsScanning(const QString& supportsScanning, Orientation orientation);

// What "Parametrs"/"Label" asks of the loaders.
enum class LabelSetting { Hide, Show, Leave };
LabelSetting labelSettingFor(const QString& value);

// Text conversions of stored numbers.
std::optional<float> parseTwips(const QString& text);
QString twipsText(float twips);
std::optional<int16_t> parseInt16(const QString& text);

} // namespace halvenrow
