#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace halvenrow {
class HostComponents;
}

namespace halvenrow::host {

// How the host's scanner drives the bars: its own timing and colours, and the person's
// scanning mode. All of it lives in the host's settings file, as the real host keeps it.
struct ScannerSettings {
    int intervalMs = 1200;
    QColor background{0x30, 0x30, 0x30};
    QColor highlight{0xff, 0xd8, 0x00};
    // "Scanner"/"DirectedScanning": 0 automatic, 1 directed.
    int16_t directedScanning = 0;
    // Each lit item's label spoken in the cue voice.
    bool auditoryCues = false;
    // Extra time on the first item after a group is entered (automatic scanning).
    int firstItemDelayMs = 0;
    // Passes over the items before the whole bars come back (automatic scanning).
    int scanRounds = 1;
    // How long the switch must be held for a press to count.
    int acceptanceTimeMs = 0;
    // How long presses are ignored after one that took effect.
    int postSelectionPauseMs = 0;
    // How long the pointer rests on a button of the use-mode bar to press it; 0 is off.
    int dwellTimeMs = 0;
    // The targets of one calibration of the interval.
    int calibrationTrials = 10;

    friend bool operator==(const ScannerSettings&, const ScannerSettings&) = default;
};

// The range of each number of the settings, as loading clamps it and the panel offers it.
struct SettingRange {
    int lowest;
    int highest;
};
inline constexpr SettingRange kIntervalRange{200, 10000};
inline constexpr SettingRange kTimeRange{0, 10000};
inline constexpr SettingRange kRoundsRange{1, 10};
inline constexpr SettingRange kCalibrationTrialsRange{3, 50};

// A colour as the bars take it: red + 256 × green + 65536 × blue.
int32_t colourValue(const QColor& colour);
QColor colourFromValue(int32_t value);

// Reads and writes the scanner's keys of "Settings.ini" in the base directory through the INI
// component, a new one for every access as the component does.
class ScannerSettingsStore {
public:
    ScannerSettingsStore(const HostComponents& components, const QString& baseDirectory);

    // Absent values and text that is no whole number keep their defaults; a number outside its
    // range is taken as the nearest end of it.
    ScannerSettings load() const;
    // Writes the host's own keys (all but the scanning mode, which is the carer's). Throws Error
    // when the file cannot be written.
    void save(const ScannerSettings& settings) const;

private:
    const HostComponents& m_components;
    QString m_fileName;
};

} // namespace halvenrow::host
