#pragma once

// The seam between the reference host and its automation channel: the channel reads commands
// and asks the host to carry them out; the host reports every event in the order it happened.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

class QWidget;

namespace halvenrow::host {

// Events, as the automation channel prints them, one JSON object each:
//   {"event":"Communicate","text":…,"sender":…}
//   {"event":"VKInit","kind":1,"items":…,"identifier":…}, {"event":"VKRemoveMe","identifier":…},
//   {"event":"VKPressed",…}, {"event":"VKShowScanner",…}, {"event":"VKGoNext",…}
//   {"event":"step","level":…,"id":…,"identifier":…,"ms":…}, {"event":"cue","text":…,"ms":…}
//   {"event":"switch","key":…,"state":"down"|"up","ms":…}, {"event":"press","key":…,"ms":…}
//   {"event":"message","text":…}, {"event":"question","text":…,"title":…}
//   {"event":"error","command":…,"reason":…}
//   {"event":"calibration","what":…,…}
class HostEvents : public QObject {
    Q_OBJECT

signals:
    void occurred(const QJsonObject& event);
};

// What the automation channel may ask of the host beyond the component's windows.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    virtual HostEvents& events() = 0;
    // Configure(text, "") on the object the host created (every object, in scan-both mode).
    virtual void configure(const QString& text) = 0;
    // The host's own scanner: off in script mode until a script turns it on.
    virtual void setAutomaticScanning(bool on) = 0;
    // Scanner calls on the scannable component the host created (the first, in scan-both mode).
    // "self" as a CLSID stands for that component's own identifier.
    virtual void scannerSetColor(int32_t bgColor, int32_t fgColor, int16_t mode) = 0;
    virtual void scannerTimer(int16_t id, const QString& clsid, int16_t nType) = 0;
    virtual void scannerNextVK(const QString& clsid) = 0;
    virtual void scannerCloseVK() = 0;
    virtual void scannerHideVK() = 0;
    // Opens the calibration of the scan interval, or brings it to the front.
    virtual void calibrate() = 0;
    // The person's switch (Space) going down or up on the scanning bar the scanner is on, as a
    // key from the keyboard would. Throws Error when no scanning bar is shown.
    virtual void pressSwitch(bool down) = 0;
    // The host's own windows on the screen (its window, the scanner's panel, the calibration),
    // for the channel to read what they say and to reach their controls.
    virtual QList<QWidget*> shownWindows() const = 0;
    virtual void quit(int status) = 0;
};

} // namespace halvenrow::host
