#pragma once

#include "keys/key_codes.h"

#include <QKeyEvent>

#include <optional>

namespace halvenrow {

// The virtual-key code and shift state of a key event; nothing for a modifier-only press or a
// key with no virtual-key code.
inline std::optional<KeyStroke> translateKey(const QKeyEvent& event)
{
    return keyStroke(event.key(), event.modifiers());
}

} // namespace halvenrow
