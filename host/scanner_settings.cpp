/*
 * Translates between ScannerSettings and the text items of one section of the settings file.
 * Loading starts from the defaults and overwrites a field only when its item holds a usable
 * number, so a partly filled section still gives complete settings. Loading and saving walk the
 * same number table and use the same colour packing, so what one writes the other reads back.
 */
#include "scanner_settings.h"

#include <halvenrow/host_components.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace halvenrow::host {

namespace {

const QString kSection = QStringLiteral("Scanner");
const QString kDirectedScanning = QStringLiteral("DirectedScanning");
const QString kBackground = QStringLiteral("BackColor");
const QString kHighlight = QStringLiteral("HighlightColor");
const QString kAuditoryCues = QStringLiteral("AuditoryCues");

// The numbers of the settings: their keys, where each is kept, and their ranges.
struct NumberKey {
    const char* key;
    int ScannerSettings::*value;
    SettingRange range;
};

// An entry here is both loaded and saved, with no further code for the field.
constexpr NumberKey kNumbers[] = {
    {"ScanInterval", &ScannerSettings::intervalMs, kIntervalRange},
    {"FirstItemDelay", &ScannerSettings::firstItemDelayMs, kTimeRange},
    {"ScanRounds", &ScannerSettings::scanRounds, kRoundsRange},
    {"AcceptanceTime", &ScannerSettings::acceptanceTimeMs, kTimeRange},
    {"PostSelectionPause", &ScannerSettings::postSelectionPauseMs, kTimeRange},
    {"DwellTime", &ScannerSettings::dwellTimeMs, kTimeRange},
    {"CalibrationTrials", &ScannerSettings::calibrationTrials, kCalibrationTrialsRange},
};

// A whole number, blanks around it allowed; nothing for any other text.
std::optional<qlonglong> wholeNumber(const QString& text)
{
    bool ok = false;
    // Read as 64 bits so that a number too large for an int still reaches the clamp in load().
    // Text such as "12.5", or a number beyond 64 bits, fails and counts as no number.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

// The default highlight, red 255, green 216, blue 0, gives 255 + 256 × 216 = 55551. Alpha is not
// kept.
int32_t colourValue(const QColor& colour)
{
    return int32_t(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

// The masks keep each part within 0 to 255 even for a negative or oversized value. 55551 gives
// back 255, 216 and 0.
QColor colourFromValue(int32_t value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// The components are held by reference and must outlive the store and its copies.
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
    const auto read = [&](const QString& key) {
        return wholeNumber(ini->ProfileGetItem(kSection, key, QString()));
    };
    // An unfitting mode is ignored, not clamped: 70000 would turn into 4464 in the cast.
    if (const auto mode = read(kDirectedScanning);
        mode && *mode >= INT16_MIN && *mode <= INT16_MAX) {
        settings.directedScanning = static_cast<int16_t>(*mode);
    }
    for (const NumberKey& number : kNumbers) {
        if (const auto value = read(QLatin1String(number.key))) {
            // Clamped before narrowing: an interval of 4294967297 becomes 10000, whereas cast
            // first it would be 1 and end up as 200.
            settings.*number.value = static_cast<int>(
                std::clamp<qlonglong>(*value, number.range.lowest, number.range.highest));
        }
    }
    if (const auto cues = read(kAuditoryCues)) {
        // Any number other than 1 turns the cues off.
        settings.auditoryCues = *cues == 1;
    }
    if (const auto background = read(kBackground)) {
        settings.background = colourFromValue(static_cast<int32_t>(*background));
    }
    if (const auto highlight = read(kHighlight)) {
        settings.highlight = colourFromValue(static_cast<int32_t>(*highlight));
    }
    return settings;
}

// The items are written one after another, so when one throws, those before it may already be
// stored. Values are written as they are; the ranges are applied on loading.
void ScannerSettingsStore::save(const ScannerSettings& settings) const
{
    const std::unique_ptr<IniEditor> ini = m_components.create<IniEditor>(kIniComponent);
    ini->setIniFileName(m_fileName);
    for (const NumberKey& number : kNumbers) {
        ini->ProfileSaveItem(kSection, QLatin1String(number.key),
                             QString::number(settings.*number.value));
    }
    ini->ProfileSaveItem(kSection, kAuditoryCues,
                         settings.auditoryCues ? QStringLiteral("1") : QStringLiteral("0"));
    ini->ProfileSaveItem(kSection, kBackground, QString::number(colourValue(settings.background)));
    ini->ProfileSaveItem(kSection, kHighlight, QString::number(colourValue(settings.highlight)));
}

} // namespace halvenrow::host
