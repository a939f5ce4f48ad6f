#pragma once

#include "calibration_window.h"
#include "scanner.h"
#include "switch_input.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace halvenrow::host {

class HostEvents;

// One calibration of the scan interval at a time: it opens the calibration window with the
// scanner's settings, takes the person's switch while the window is open, gives the scanner the
// interval the person accepts, and reports every step as an event of the automation channel.
class Calibration : public QObject {
    Q_OBJECT

public:
    Calibration(Scanner& scanner, HostEvents& events, CalibrationTiming timing = {});
    ~Calibration() override;
    Calibration(const Calibration&) = delete;
    Calibration& operator=(const Calibration&) = delete;

    // Opens the window, or brings it to the front when it is open.
    void open();
    bool isOpen() const;
    // The window while it is open; nullptr otherwise.
    QWidget* window() const;
    // The person's switch, while the window is open: Select answers or chooses; the direction
    // keys mean nothing here but are taken, so that they drive nothing behind the window.
    bool onSwitch(SwitchKey key);

signals:
    void opened();
    // Accepted or cancelled; the window is going.
    void closed();

private:
    void report(const char* what, QJsonObject fields = {});
    void connectEvents();
    void accept();

    Scanner& m_scanner;
    HostEvents& m_events;
    CalibrationTiming m_timing;
    QPointer<CalibrationWindow> m_window;
    bool m_open = false;
};

} // namespace halvenrow::host
