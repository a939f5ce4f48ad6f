#pragma once

#include "scan_sequencer.h"
#include "scanner_settings.h"
#include "switch_key.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace halvenrow {
class Scannable;
}

namespace halvenrow::host {

class ScannerPanel;

// A scannable component the host created, as the scanner reaches it.
struct ScanTarget {
    QString identifier;
    Scannable* component = nullptr;
    // The object name of its scanning window, which receives the switch keys.
    QString windowName;
};

// The host's scanner. Bars join its cycle with VKInit and leave it with VKRemoveMe. In automatic
// scanning it lights the whole bar of each bar in the cycle in turn; the switch enters the lit
// bar's group, then its items, and on an item it reaches the bar's focused button as F1. In
// directed scanning it passes the arrow keys and the switch on to the bar as its direction keys
// and F1. When and what it lights, and which presses count, is its sequencer's; it carries that
// out on one precise timer. With auditory cues it speaks, after each step, the accessible name
// of the control that the step gave the focus, so the labels are the bar's own. The bars'
// notifications arrive in the middle of their own handlers, so the scanner answers them once
// those have returned.
class Scanner : public QObject {
    Q_OBJECT

public:
    explicit Scanner(ScannerSettingsStore store);
    ~Scanner() override;

    void addTarget(const ScanTarget& target);
    // Forgets every target; nothing reaches the components afterwards.
    void clearTargets();

    // Off, the scanner calls nothing and takes no key; bars still join and leave its cycle. On,
    // it reads its settings again and starts from the whole bar.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    const ScannerSettings& settings() const { return m_settings; }
    // The settings it would go by if it were turned on now: the file's, or a change that the file
    // did not take, which holds for the session.
    ScannerSettings currentSettings() const;
    // Applies the host's own settings (the scanning mode stays the carer's) and stores them; when
    // the file does not take them they apply for the session and settingsNotStored() tells why,
    // which is also returned. Nothing is returned when they were stored.
    std::optional<QString> changeSettings(const ScannerSettings& settings);
    // The same for a new interval alone (a calibration's), on the current settings.
    std::optional<QString> changeInterval(int intervalMs);

    // The virtual-keyboard notifications.
    void vkInit(const QString& identifier);
    void vkRemoveMe(const QString& identifier);
    void vkPressed(const QString& identifier);
    void vkShowScanner(const QString& identifier);
    void vkGoNext(const QString& identifier);

    // The person's switch or a direction key going down, false when the scanner does not take
    // it now; and its release, of a key it took.
    bool onSwitch(SwitchKey key, SwitchEdge edge);
    // Whether the window is a scanning bar of a target.
    bool isScanningWindow(const QWidget* window) const;
    // The scanning window of the bar the scanner is on, when it is shown.
    QWidget* currentWindow() const;
    // The carer's settings window, once a bar asked for it; nullptr before or once it was closed.
    QWidget* panel() const;
    // Milliseconds since the scanner was made: the clock of its steps.
    ScanTime now() const { return m_clock.elapsed(); }

signals:
    // A step lit the bar with the identifier (id: the group or item; 0 for the whole bar).
    void stepped(ScanLevel level, int id, const QString& identifier);
    // The bar with the identifier took the scanning on its next button.
    void handedOn(const QString& identifier);
    // The text to be spoken in the cue voice for what was just lit.
    void cued(const QString& text);
    // The person's switch, as the scanner took it.
    void switched(SwitchKey key, SwitchEdge edge);
    // A press of the switch took effect.
    void pressCounted(SwitchKey key);
    // The settings the scanner goes by now: read from the file, or changed in the panel.
    void settingsChanged(const ScannerSettings& settings);
    // A change in the panel applies but could not be written to the settings file.
    void settingsNotStored(const QString& reason);
    // The panel's "Calibrate the interval…".
    void calibrationRequested();

private:
    const ScanTarget* target(const QString& identifier) const;
    const ScanTarget* current() const;
    QWidget* windowOf(const ScanTarget& bar) const;
    void later(void (Scanner::*reaction)());
    void join();
    void applyColours();
    void restart();
    void stop();
    void carry(const ScanSequencer::Actions& actions);
    void schedule();
    void light(const ScanStep& step);
    void pass(SwitchKey key);
    // The accessible name of the control that has the focus in the bar's window, as a cue.
    void cueFocus(const ScanTarget& bar);
    void sendKey(int qtKey);
    void openPanel();
    void loadSettings();

    ScannerSettingsStore m_store;
    ScannerSettings m_settings;
    ScanSequencer m_sequencer;
    std::vector<ScanTarget> m_targets;
    QStringList m_cycle; // identifiers, in the order they joined
    QStringList m_joining;
    bool m_enabled = true;
    bool m_sendingKey = false;
    // A change the settings file did not take: the session keeps it over what the file says.
    bool m_unstored = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QPointer<ScannerPanel> m_panel;
};

} // namespace halvenrow::host
