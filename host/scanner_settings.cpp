/*
 * Keeps the scanner settings as text items in one section of an INI file, with each colour packed
 * into a single integer. A load starts from the defaults of ScannerSettings and replaces a field
 * only when its own item parses, so one bad item does not affect the others. The two colour
 * functions are inverses for opaque RGB colours, which lets a saved colour load back the same.
 */
#include "scanner_settings.h"

#include <halvenrow/host_components.h>

namespace halvenrow::host {

namespace {

const QString kSection = QStringLiteral("Scanner");
const QString kDirectedScanning = QStringLiteral("DirectedScanning");
const QString kInterval = QStringLiteral("ScanInterval");
const QString kBackground = QStringLiteral("BackColor");
const QString kHighlight = QStringLiteral("HighlightColor");
constexpr int kShortestIntervalMs = 200;

} // namespace

// The default highlight 0xff, 0xd8, 0x00 gives 255 + 256 × 216 + 0 = 55551.
int32_t colourValue(const QColor& colour)
{
    return int32_t(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

// Masks out one byte per channel: 55551 gives 255, 216 and 0 again. Bits above the lowest 24 are
// ignored, so -1 reads as white.
QColor colourFromValue(int32_t value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

ScannerSettingsStore::ScannerSettingsStore(const HostComponents& components,
                                           const QString& baseDirectory)
    : m_components(components)
    , m_fileName(baseDirectory + QStringLiteral("\\Settings.ini"))
{
}

ScannerSettings ScannerSettingsStore::load() const
{
    ScannerSettings settings;
    const std::unique_ptr<IniEditor> ini = m_components.create<IniEditor>(kIniComponent);
    ini->setIniFileName(m_fileName);
    bool ok = false;
    // An empty string does not parse as a number, so ok turns false and the default stays.
    const int16_t mode = ini->ProfileGetItem(kSection, kDirectedScanning, QString()).toShort(&ok);
    if (ok) {
        settings.directedScanning = mode;
    }
    const int interval = ini->ProfileGetItem(kSection, kInterval, QString()).toInt(&ok);
    // Too short an interval is dropped, not raised to the limit: 150 leaves the default 1200. No
    // upper limit applies here.
    if (ok && interval >= kShortestIntervalMs) {
        settings.intervalMs = interval;
    }
    const int32_t background = ini->ProfileGetItem(kSection, kBackground, QString()).toInt(&ok);
    if (ok) {
        settings.background = colourFromValue(background);
    }
    const int32_t highlight = ini->ProfileGetItem(kSection, kHighlight, QString()).toInt(&ok);
    if (ok) {
        settings.highlight = colourFromValue(highlight);
    }
    return settings;
}

void ScannerSettingsStore::save(const ScannerSettings& settings) const
{
    const std::unique_ptr<IniEditor> ini = m_components.create<IniEditor>(kIniComponent);
    ini->setIniFileName(m_fileName);
    ini->ProfileSaveItem(kSection, kInterval, QString::number(settings.intervalMs));
    ini->ProfileSaveItem(kSection, kBackground, QString::number(colourValue(settings.background)));
    ini->ProfileSaveItem(kSection, kHighlight, QString::number(colourValue(settings.highlight)));
}

} // namespace halvenrow::host
