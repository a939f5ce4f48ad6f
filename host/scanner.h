#pragma once

#include "scanner_settings.h"
#include "switch_input.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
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
// scanning it lights, one step an interval, the whole bar of each bar in the cycle; the switch
// enters the lit bar's groups, then the lit group's items, and on an item it reaches the bar's
// focused button as F1. A round of groups or items without a selection goes back to the whole
// bars. In directed scanning it only passes the arrow keys and the switch on to the bar as its
// direction keys and F1. The bars' notifications arrive in the middle of their own handlers, so
// the scanner answers them once those have returned.
class Scanner : public QObject {
    Q_OBJECT

public:
    explicit Scanner(ScannerSettingsStore store);
    ~Scanner() override;

    void addTarget(const ScanTarget& target);
    // Forgets every target; nothing reaches the components afterwards.
    void clearTargets();

    // Off, the scanner calls nothing and takes no key; bars still join and leave its cycle.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The virtual-keyboard notifications.
    void vkInit(const QString& identifier);
    void vkRemoveMe(const QString& identifier);
    void vkPressed(const QString& identifier);
    void vkShowScanner(const QString& identifier);
    void vkGoNext(const QString& identifier);

    // The person's switch or a direction key; false when the scanner does not take it now.
    bool onSwitch(SwitchKey key);
    // Whether the window is a scanning bar of a target.
    bool isScanningWindow(const QWidget* window) const;
    // The carer's settings window, once a bar asked for it; nullptr before or once it was closed.
    QWidget* panel() const;

signals:
    // A step lit a bar.
    void stepped();

private:
    enum class Level { WholeBars, Groups, Items };

    const ScanTarget* target(const QString& identifier) const;
    const ScanTarget* current() const;
    bool automatic() const { return m_settings.directedScanning != 1; }
    void later(void (Scanner::*reaction)());
    void join();
    void applyColours();
    void restart();
    void tick();
    void select();
    // One step for the current bar, broadcast so that every other bar in the cycle goes dark.
    void step(int16_t id, int16_t nType);
    void sendKey(int qtKey);
    void openPanel();
    void applySettings(const ScannerSettings& settings);

    ScannerSettingsStore m_store;
    ScannerSettings m_settings;
    std::vector<ScanTarget> m_targets;
    QStringList m_cycle; // identifiers, in the order they joined
    QStringList m_joining;
    qsizetype m_current = 0; // index in m_cycle
    Level m_level = Level::WholeBars;
    int m_position = 0;
    bool m_enabled = true;
    bool m_selecting = false;
    bool m_restartPending = false;
    QTimer m_timer;
    QPointer<ScannerPanel> m_panel;
};

} // namespace halvenrow::host
