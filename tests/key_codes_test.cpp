/*
 * Checks how a Qt key press becomes a key code plus a shift number, or no stroke. A table feeds
 * hand-built events to translateKey, a second test checks shiftState by itself, and the last sends
 * simulated keys through a widget with an event filter, where the order and number of presses
 * count too. A press without a stroke is expected as an empty optional, not as code 0.
 */
#include "window/key_event.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <optional>
#include <ostream>
#include <vector>

namespace halvenrow {

// Stands outside the unnamed namespace because googletest finds PrintTo through the namespace of
// the argument's type.
void PrintTo(const KeyStroke& stroke, std::ostream* out)
{
    *out << "(code " << stroke.keyCode << ", shift " << stroke.shift << ")";
}

namespace {

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<KeyStroke> expected;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers kAll = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

// The second number is a sum of Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt+R expects 2 + 4 = 6. A
// letter expects its capital's code with or without Shift, 67 for C both ways. Qt reports
// Shift+Tab as Key_Backtab, which must come back as code 9 with shift 1.
const KeyCase kKeyCases[] = {
    {"F1", Qt::Key_F1, kNone, KeyStroke{112, 0}},
    {"F2", Qt::Key_F2, kNone, KeyStroke{113, 0}},
    {"F5", Qt::Key_F5, kNone, KeyStroke{116, 0}},
    {"F12", Qt::Key_F12, kNone, KeyStroke{123, 0}},
    {"Escape", Qt::Key_Escape, kNone, KeyStroke{27, 0}},
    {"EscapeWithShift", Qt::Key_Escape, Qt::ShiftModifier, KeyStroke{27, 1}},
    {"Return", Qt::Key_Return, kNone, KeyStroke{13, 0}},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, KeyStroke{13, 0}},
    {"Space", Qt::Key_Space, kNone, KeyStroke{32, 0}},
    {"A", Qt::Key_A, kNone, KeyStroke{65, 0}},
    {"Z", Qt::Key_Z, kNone, KeyStroke{90, 0}},
    {"Digit0", Qt::Key_0, kNone, KeyStroke{48, 0}},
    {"Digit9", Qt::Key_9, kNone, KeyStroke{57, 0}},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, KeyStroke{67, 2}},
    {"CtrlShiftC", Qt::Key_C, kCtrlShift, KeyStroke{67, 3}},
    {"CtrlL", Qt::Key_L, Qt::ControlModifier, KeyStroke{76, 2}},
    {"CtrlShiftR", Qt::Key_R, kCtrlShift, KeyStroke{82, 3}},
    {"CtrlAltR", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, KeyStroke{82, 6}},
    {"AltF4", Qt::Key_F4, Qt::AltModifier, KeyStroke{115, 4}},
    {"AllThree", Qt::Key_F1, kAll, KeyStroke{112, 7}},
    {"MetaIsNoShiftState", Qt::Key_F1, Qt::MetaModifier, KeyStroke{112, 0}},
    {"Left", Qt::Key_Left, kNone, KeyStroke{37, 0}},
    {"Down", Qt::Key_Down, kNone, KeyStroke{40, 0}},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, KeyStroke{9, 1}},
    {"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, std::nullopt},
    {"CtrlAlone", Qt::Key_Control, Qt::ControlModifier, std::nullopt},
    {"AltAlone", Qt::Key_Alt, Qt::AltModifier, std::nullopt},
    {"MetaAlone", Qt::Key_Meta, Qt::MetaModifier, std::nullopt},
    {"AltGrAlone", Qt::Key_AltGr, kNone, std::nullopt},
    {"ShiftPressedWithCtrlHeld", Qt::Key_Shift, kCtrlShift, std::nullopt},
    {"KeyWithoutCode", Qt::Key_VolumeUp, kNone, std::nullopt},
};

class KeyCodesTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodesTest, translatesToVirtualKeyCodeAndShiftState)
{
    const KeyCase& keyCase = GetParam();
    // This constructor sets no native key code, so the result has to come from the Qt key and the
    // modifiers.
    const QKeyEvent event(QEvent::KeyPress, keyCase.key, keyCase.modifiers);
    EXPECT_EQ(translateKey(event), keyCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodesTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyCodes, shiftStateAddsShiftCtrlAndAlt)
{
    EXPECT_EQ(shiftState(Qt::NoModifier), 0);
    EXPECT_EQ(shiftState(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftState(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftState(Qt::AltModifier), 4);
    EXPECT_EQ(shiftState(kCtrlShift), 3);
    // Keypad and Meta add nothing: the sum stays 1 + 2 + 4 = 7.
    EXPECT_EQ(shiftState(kAll | Qt::KeypadModifier | Qt::MetaModifier), 7);
}

// Records what a window's key preview would see.
class KeyRecorder : public QObject {
public:
    // One entry for each key press in order of arrival, empty ones included.
    std::vector<std::optional<KeyStroke>> strokes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Releases and other events pass through here too; the type check is also what makes the
        // cast to QKeyEvent valid.
        if (event->type() == QEvent::KeyPress) {
            strokes.push_back(translateKey(*static_cast<QKeyEvent*>(event)));
        }
        // The base class returns false, which lets the event go on to the widget.
        return QObject::eventFilter(watched, event);
    }
};

TEST(KeyCodes, keysTypedOnAWidgetTranslateAlthoughTheyCarryNoNativeCode)
{
    QWidget widget;
    KeyRecorder recorder;
    widget.installEventFilter(&recorder);

    QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&widget, Qt::Key_R, kCtrlShift);
    QTest::keyClick(&widget, Qt::Key_F12);
    // A press without a release, which adds the last empty entry. The seven expected entries are
    // two for Ctrl+C, three for Ctrl+Shift+R, one for F12 and this one.
    QTest::keyPress(&widget, Qt::Key_Shift);

    // A click with modifiers presses the modifier keys first: those presses are no keys.
    EXPECT_EQ(recorder.strokes, (std::vector<std::optional<KeyStroke>>{
                                    std::nullopt, KeyStroke{67, 2}, std::nullopt, std::nullopt,
                                    KeyStroke{82, 3}, KeyStroke{123, 0}, std::nullopt}));
}

} // namespace
} // namespace halvenrow
