#pragma once

#include "script_host.h"
#include "switch_input.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace halvenrow {
class ComponentObject;
class Module;
class Scannable;
} // namespace halvenrow

namespace halvenrow::host {

class Calibration;
class DwellSelection;
class FirstPaintWatch;
class HostWindow;
class Scanner;
class Speech;

struct SessionOptions {
    // Qualified names of the public classes to create, in this order.
    QStringList classes;
    bool speech = true;
    QString wavFile;
    // Under a script the built-in scanner stays off until the script turns it on.
    bool scripted = false;
    // What waits until the fonts are ready, called just before the host's window first shows;
    // empty for nothing. A bar without labels may be painted before they are.
    std::function<void()> waitForFonts;
};

// One run of the host: the loaded component, the objects it created, its window, voice and
// scanner. It is the host's side of every call the component makes and the ScriptHost of the
// automation channel.
class HostSession : public ScriptHost {
    Q_DECLARE_TR_FUNCTIONS(halvenrow::host::HostSession)

public:
    // Starts in the current directory, which is the base directory. Throws when a public
    // class cannot be created.
    explicit HostSession(const SessionOptions& options);
    ~HostSession() override;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    Scanner& scanner() { return *m_scanner; }
    const FirstPaintWatch& firstPaint() const { return *m_firstPaint; }

    HostEvents& events() override { return m_events; }
    void configure(const QString& text) override;
    void setAutomaticScanning(bool on) override;
    void scannerSetColor(int32_t bgColor, int32_t fgColor, int16_t mode) override;
    void scannerTimer(int16_t id, const QString& clsid, int16_t nType) override;
    void scannerNextVK(const QString& clsid) override;
    void scannerCloseVK() override;
    void scannerHideVK() override;
    void pressSwitch(bool down) override;
    QList<QWidget*> shownWindows() const override;
    void quit(int status) override;
    // Opens the calibration of the scan interval, or brings it to the front.
    void calibrate() override;

private:
    // The voice, not yet started; its troubles go to the status line.
    void createSpeech(const SessionOptions& options);
    void showStatus();
    // The host's window and voice, which wait for the bar.
    void afterTheBar();
    // The host's mode of use for the component to read; a message for the window when it cannot
    // be stored.
    QString writeSupportsScanning(bool scanning);
    void communicate(const QString& text, const QString& sender);
    void runCommand(const QString& text);
    // The person's switch: the calibration's while it is open, the scanner's otherwise.
    bool onSwitch(SwitchKey key, SwitchEdge edge);
    // The scanner rests while the calibration is open and goes on with what it stored.
    void createCalibration();
    // The scannable component the scanner calls of a script go to, and its identifier.
    Scannable& scripted(QString* identifier);

    HostEvents m_events;
    std::unique_ptr<Module> m_module;
    std::function<void()> m_waitForFonts;
    std::unique_ptr<Speech> m_speech;
    QString m_settingsStatus;
    QString m_speechStatus;
    QString m_scanningHint;
    bool m_afterTheBarDone = false;
    // Whether the scanner took the left button going down in the host's window.
    bool m_windowSwitchHeld = false;
    // The keys that went down while the calibration was open: their releases are its own.
    std::set<SwitchKey> m_keysAtCalibration;
    std::unique_ptr<HostWindow> m_window;
    std::unique_ptr<FirstPaintWatch> m_firstPaint;
    std::unique_ptr<Scanner> m_scanner;
    std::unique_ptr<SwitchInput> m_switches;
    std::unique_ptr<Calibration> m_calibration;
    bool m_scanningBeforeCalibration = false;
    std::unique_ptr<DwellSelection> m_dwell;
    std::vector<std::unique_ptr<ComponentObject>> m_objects;
};

} // namespace halvenrow::host
