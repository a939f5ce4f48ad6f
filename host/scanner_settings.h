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
};

// A colour as the bars take it: red + 256 × green + 65536 × blue.
int32_t colourValue(const QColor& colour);
QColor colourFromValue(int32_t value);

// Reads and writes the scanner's keys of "Settings.ini" in the base directory through the INI
// component, a new one for every access as the component does.
class ScannerSettingsStore {
public:
    ScannerSettingsStore(const HostComponents& components, const QString& baseDirectory);

    // Absent or unreadable values keep their defaults.
    ScannerSettings load() const;
    // Writes the host's own keys (interval and colours); the scanning mode is the carer's.
    void save(const ScannerSettings& settings) const;

private:
    const HostComponents& m_components;
    QString m_fileName;
};

} // namespace halvenrow::host
