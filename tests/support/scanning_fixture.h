#pragma once

#include "support/use_mode_fixture.h"
#include "window/units.h"

#include <halvenrow/publisher.h>

#include <halvenrow/host.h>
#include <halvenrow/scannable.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <ostream>

namespace halvenrow {
class FrameControl;
class ScanningBar;
} // namespace halvenrow

namespace halvenrow::testing {

inline const QString kHorizontalScanningBar = QStringLiteral("DialogHorS");
inline const QString kVerticalScanningBar = QStringLiteral("DialogVerS");

// What the two scannable components and their bars differ in.
struct ScanningCase {
    QString component;
    QString bar;
    QString caption;
    float designWidth;
    float designHeight;
    QString geometrySection;
    QString resizeWindow;
    QString constructionWindow;
    // Opened with construction from the use-mode bar, never from this one.
    QString languageWindow;
    // The keys that move along the bar's eleven items, forward and back, and the other pair.
    int forwardKey;
    int backKey;
    QList<int> acrossKeys;
};

inline void PrintTo(const ScanningCase& c, std::ostream* out)
{
    *out << c.bar.toStdString();
}

extern const ScanningCase kHorizontalScanning;
extern const ScanningCase kVerticalScanning;

// The scanner's colours and the values of its calls, as the tests send them.
inline constexpr int32_t kBg = rgbValue(0, 0, 128);
inline constexpr int32_t kFg = rgbValue(255, 255, 0);
inline constexpr int16_t kAutomatic = 0;
inline constexpr int16_t kDirected = 1;
inline constexpr int16_t kItem = 0;
inline constexpr int16_t kGroup = 1;
inline constexpr int16_t kWholeBar = 2;

// What the host's sentence component receives for a pressed text.
inline Call communicate(const QString& text)
{
    return Call{QStringLiteral("Communicate"), {text, kPublisherClsid}};
}

// Table rows print as their names in test output.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Frames in the order the window lists them, frmIn and frmAll last.
extern const QStringList kAllFrames;

// The scanning bar as the host's scanner and the person meet it: a recording host, the
// scannable component the host creates, its commands and scanner calls, and keys and clicks sent
// as real events to the control that has the focus.
class ScanningTest : public UseModeTest {
protected:
    // The host's side. The component's case is the one the helpers below refer to.
    void createScannable(const ScanningCase& c);
    void destroyScannable() { m_component.reset(); }
    Scannable& scannable();
    // A host command through the component's Configuration interface.
    void sendCommand(const QString& command);
    // The identifier the recording identifier service gave the component.
    static QString identifierOf(const ScanningCase& c) { return "id:" + c.component; }
    QString identifier() const { return identifierOf(m_case); }
    const QString& barName() const { return m_case.bar; }
    // One scanner step for this component.
    void step(int16_t id, int16_t type);
    // A notification of the virtual keyboard from this component.
    Call notice(const QString& method) const { return Call{method, {identifier()}}; }

    // Logs the five events of the bar's window in the host log as they are raised ("Pressed",
    // "Navigate" with the key code, …). Connected before the component is created, each event
    // comes before what the component does with it.
    void recordWindowEvents(const QString& bar);

    // Takes these windows away: asking for one of them fails, naming it.
    void withoutWindows(const QStringList& names);

    // Host settings "Scanner"/"DirectedScanning" in "\Settings.ini".
    void writeHostDirectedScanning(const QString& value) const;

    // The window's side; none of these loads a window.
    ScanningBar* bar(const QString& name) const;
    FrameControl* frame(const QString& bar, const QString& name) const;
    QWidget* control(const QString& bar, const QString& name) const;
    int32_t colourOf(const QString& bar, const QString& frameName) const;
    // The frames coloured so, in kAllFrames order.
    QStringList framesColoured(const QString& bar, int32_t colour) const;
    // The window's controls back to front, as the window stacks them.
    QStringList stacking(const QString& bar) const;
    // Whether control lies in front of other.
    bool isInFront(const QString& bar, const QString& control, const QString& other) const;
    // The window's focused control (also when the window is not active); empty for none.
    QString focused(const QString& bar) const;

    // The person's side (pressKey and holdKeyOnFocus send keys to the focused control).
    void clickOn(const QString& bar, const QString& name);

    // The host log without the calls of the given methods.
    Calls callsWithout(const QStringList& methods) const;
    // The log leaving aside the start of scanning, which a slow test may see.
    Calls hostCalls() const;
    // Waits until the log holds count VKInit calls; false when they do not come within timeoutMs.
    bool waitForVKInit(qsizetype count, int timeoutMs = 2000) const;

    ScanningCase m_case;

private:
    std::unique_ptr<ComponentObject> m_component;
};

} // namespace halvenrow::testing
