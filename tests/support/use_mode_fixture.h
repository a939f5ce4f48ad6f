#pragma once

#include "fakes/recording_host.h"
#include "support/module_fixture.h"

#include <halvenrow/component.h>
#include <halvenrow/host.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <ostream>

class QWidget;

// Failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace halvenrow {
class Window;
class itButton;
} // namespace halvenrow

namespace halvenrow::testing {

inline const QString kHorizontalBar = QStringLiteral("DialogHorA");
inline const QString kVerticalBar = QStringLiteral("DialogVerA");
inline const QString kConfigForm = QStringLiteral("Config");

// Ten texts "<prefix> 1" … "<prefix> 10".
QStringList numberedTexts(const QString& prefix);

// The direct-selection bar as the host and the person meet it: a recording host, the host's
// Activate object and its commands, and the person's clicks and keys sent as real events.
class UseModeTest : public ModuleTest {
protected:
    UseModeTest();

    // "\Halven.ini" with these lines.
    void writeSettings(const QStringList& lines) const;
    // The stored value, as the component's INI rules read it.
    QString storedValue(const QString& section, const QString& key) const;
    // "Urgent.set" in the dialog-set folder (empty without pictures) with its label and colour
    // files; an empty list of labels or colours writes no such file.
    void writeDialogSet(const QStringList& pictures, const QStringList& labels,
                        const QStringList& colours) const;
    // A set of labels only ("Label" must be set for them to load).
    void writeLabels(const QStringList& labels) const { writeDialogSet({}, labels, {}); }

    // The host's side.
    void createActivate();
    Configuration& activate();
    void configure(const QString& command);

    // The window object if it was created; never creates or loads one.
    Window* window(const QString& name) const;
    bool isLoaded(const QString& name) const;
    // The window, which must be loaded; throws otherwise, so a test stops instead of crashing.
    Window& loaded(const QString& name) const;
    // Names of the component's windows that are visible, sorted.
    QStringList visibleWindows() const;
    // Button k of a bar, which must be loaded.
    itButton* button(const QString& bar, int k) const;
    // The caption layouts of buttons 1 … 10; empty when the bar is not loaded.
    QList<int16_t> captionLayouts(const QString& bar) const;

    // The person's side. Each brings the window to the front first, as a click or a key on a
    // real screen would reach only the active window.
    void clickButton(const QString& bar, int k);
    void clickControl(const QString& windowName, const QString& control);
    // The key goes to the window's focused control, or to the window when none has the focus.
    void pressKey(const QString& windowName, int key,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key held down on the focused control: one press, then auto-repeated presses, then the
    // release.
    void holdKeyOnFocus(const QString& windowName, int key, int repeats,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The press of the control's accessible interface, as a screen reader or a switch tool
    // makes it; returns once what the press started has run.
    static void pressAccessibly(QWidget* control);
    static void activate(QWidget* widget);

    // Registers stand-ins for windows of later modes (resize, construction, language
    // selection); each records its load in laterModeLoads.
    void standInFor(const QStringList& names);

    // Deletes the controls of windows unloaded from inside their own handlers.
    static void settle();

    HostLog log;
    QStringList laterModeLoads;

private:
    // The window's focused control, or the window when none has the focus, after bringing the
    // window to the front; the window must be shown.
    QWidget* keyReceiver(const QString& windowName) const;

    std::unique_ptr<ComponentObject> m_activate;
};

} // namespace halvenrow::testing
