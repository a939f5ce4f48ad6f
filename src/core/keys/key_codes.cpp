/*
 * Translates a Qt key and its modifiers into the pair of numbers the bars compare. Letters, digits
 * and function keys are computed from their place in a consecutive Qt range, the others are looked
 * up in a table, and a key found in neither gives no stroke, whatever its modifiers. The shift
 * state is a separate sum that can also be taken alone.
 */
#include "keys/key_codes.h"

#include <array>
#include <utility>

namespace halvenrow {

namespace {

// Keys whose virtual-key code is not a plain letter or digit.
constexpr std::array<std::pair<int, int16_t>, 34> kSpecialKeys{{
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},       {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},         {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},        {Qt::Key_Down, 40},        {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},      {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},      {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
}};

// The modifier keys themselves are in neither the ranges nor the table, so pressing Shift alone
// ends at the empty result.
std::optional<int16_t> virtualKeyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<int16_t>(key - Qt::Key_A + 65);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<int16_t>(key - Qt::Key_0 + 48);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // For example, F5 lies four after F1, so it gives 4 + 112 = 116, which is vk::F5.
        return static_cast<int16_t>(key - Qt::Key_F1 + 112);
    }
    for (const auto& [qtKey, code] : kSpecialKeys) {
        if (qtKey == key) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace

int16_t shiftState(Qt::KeyboardModifiers modifiers)
{
    // Each flag adds its own power of two, so no two combinations share a sum: Ctrl with Alt gives
    // 2 + 4 = 6. Other modifiers leave no trace.
    int16_t state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        state += shift::Shift;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        state += shift::Ctrl;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        state += shift::Alt;
    }
    return state;
}

std::optional<KeyStroke> keyStroke(int qtKey, Qt::KeyboardModifiers modifiers)
{
    std::optional<int16_t> code = virtualKeyCode(qtKey);
    if (!code) {
        return std::nullopt;
    }
    return KeyStroke{*code, shiftState(modifiers)};
}

} // namespace halvenrow
