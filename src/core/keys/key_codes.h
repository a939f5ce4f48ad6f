#pragma once

// Keys as the bars compare them: Windows virtual-key codes and the shift state
// 1 Shift + 2 Ctrl + 4 Alt. Qt's native key codes are 0 on synthetic events, so the translation
// is a table of our own.

#include <Qt>

#include <cstdint>
#include <optional>

namespace halvenrow {

namespace vk {
inline constexpr int16_t Return = 13;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t Space = 32;
inline constexpr int16_t C = 67;
inline constexpr int16_t L = 76;
inline constexpr int16_t R = 82;
inline constexpr int16_t F1 = 112;
inline constexpr int16_t F2 = 113;
inline constexpr int16_t F3 = 114;
inline constexpr int16_t F4 = 115;
inline constexpr int16_t F5 = 116;
inline constexpr int16_t F12 = 123;
} // namespace vk

namespace shift {
inline constexpr int16_t Shift = 1;
inline constexpr int16_t Ctrl = 2;
inline constexpr int16_t Alt = 4;
} // namespace shift

struct KeyStroke {
    int16_t keyCode = 0;
    int16_t shift = 0;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The virtual-key code and shift state of a Qt key with its modifiers; nothing for a
// modifier-only press or a key with no virtual-key code.
std::optional<KeyStroke> keyStroke(int qtKey, Qt::KeyboardModifiers modifiers);

// The shift state of Qt modifiers.
int16_t shiftState(Qt::KeyboardModifiers modifiers);

} // namespace halvenrow
