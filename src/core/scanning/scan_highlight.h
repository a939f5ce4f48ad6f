#pragma once

#include "scanning/scan_cycle.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace halvenrow {

// The colour a frame shows the person; nothing while it is hidden.
using ShownColour = std::function<std::optional<int32_t>(const QString& frame)>;

// The buttons a scanning bar shows lit, in item order: each whose frame shows a colour other
// than the rest colour, and every shown one while the outer frame does (the whole bar ringed).
// The rest colour is the one the last reset gave the bar; before the first reset the bar shows
// its design colours and nothing is lit.
QStringList litButtons(const std::array<ScanItem, 11>& items, std::optional<int32_t> restColour,
                       const ShownColour& shownColour);

} // namespace halvenrow
