/*
 * Drives the settings store through a real INI file: a test writes a [Scanner] section, has a
 * newly made store load it and compares the resulting ScannerSettings. The number cases share one
 * parameterised test, which reads the checked field through a member pointer. The round trip goes
 * the other way as well, from a changed struct through save and back through load, and then looks
 * at the raw text of the file.
 */
#include "scanner_settings.h"

#include "support/module_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace halvenrow::host {
namespace {

class ScannerSettingsTest : public testing::ModuleTest {
protected:
    // Builds a new store at each call, so a load after a write or save starts from a fresh object
    // and must find its values outside the earlier one.
    ScannerSettingsStore store() const
    {
        return ScannerSettingsStore(moduleContext().hostComponents, base());
    }
    void writeScanner(const QByteArray& keys) const
    {
        // The keys follow the [Scanner] header directly, so callers pass bare key lines ending in
        // CRLF.
        writeFile(QStringLiteral("Settings.ini"),
                  "[General]\r\nSupportsScanning=1\r\n[Scanner]\r\n" + keys);
    }
};

struct NumberCase {
    const char* name;
    QByteArray line;
    int ScannerSettings::*value;
    int expected;
};

// A number out of range moves to the nearest limit: an interval of 50 loads as 200 and one of
// 99999 as 10000. Text such as fast or 900.5, or digits too many for an int, gives 1200 instead of
// a limit.
const NumberCase kNumberCases[] = {
    {"intervalAsWritten", "ScanInterval=900", &ScannerSettings::intervalMs, 900},
    {"intervalBelowTheShortest", "ScanInterval=50", &ScannerSettings::intervalMs, 200},
    {"intervalAboveTheLongest", "ScanInterval=99999", &ScannerSettings::intervalMs, 10000},
    {"intervalNoNumber", "ScanInterval=fast", &ScannerSettings::intervalMs, 1200},
    {"intervalNoWholeNumber", "ScanInterval=900.5", &ScannerSettings::intervalMs, 1200},
    {"intervalHuge", "ScanInterval=99999999999999999999", &ScannerSettings::intervalMs, 1200},
    {"firstItemDelay", "FirstItemDelay= 600 ", &ScannerSettings::firstItemDelayMs, 600},
    {"firstItemDelayNegative", "FirstItemDelay=-5", &ScannerSettings::firstItemDelayMs, 0},
    {"roundsAsWritten", "ScanRounds=2", &ScannerSettings::scanRounds, 2},
    {"roundsNone", "ScanRounds=0", &ScannerSettings::scanRounds, 1},
    {"roundsTooMany", "ScanRounds=40", &ScannerSettings::scanRounds, 10},
    {"acceptanceTime", "AcceptanceTime=300", &ScannerSettings::acceptanceTimeMs, 300},
    {"acceptanceTimeTooLong", "AcceptanceTime=20000", &ScannerSettings::acceptanceTimeMs, 10000},
    {"postSelectionPause", "PostSelectionPause=700", &ScannerSettings::postSelectionPauseMs, 700},
    {"dwellTime", "DwellTime=1500", &ScannerSettings::dwellTimeMs, 1500},
    {"dwellTimeEmpty", "DwellTime=", &ScannerSettings::dwellTimeMs, 0},
    {"calibrationTrials", "CalibrationTrials=20", &ScannerSettings::calibrationTrials, 20},
    {"calibrationTrialsTooFew", "CalibrationTrials=1", &ScannerSettings::calibrationTrials, 3},
};

class ScannerNumberTest : public ScannerSettingsTest,
                          public ::testing::WithParamInterface<NumberCase> {};

INSTANTIATE_TEST_SUITE_P(ScannerSettings, ScannerNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ScannerNumberTest, isTakenWithinItsRangeAndTextThatIsNoWholeNumberIsIgnored)
{
    writeScanner(GetParam().line + "\r\n");
    EXPECT_EQ(store().load().*GetParam().value, GetParam().expected);
}

TEST_F(ScannerSettingsTest, withoutKeysEverySettingIsTodaysDefault)
{
    writeScanner("");
    EXPECT_EQ(store().load(), ScannerSettings{});
}

TEST_F(ScannerSettingsTest, auditoryCuesAreOnOnlyForOne)
{
    writeScanner("AuditoryCues=1\r\n");
    EXPECT_TRUE(store().load().auditoryCues);
    writeScanner("AuditoryCues=yes\r\n");
    EXPECT_FALSE(store().load().auditoryCues);
}

TEST_F(ScannerSettingsTest, whatIsSavedLoadsBackAndTheScanningModeStaysTheCarers)
{
    writeScanner("DirectedScanning=1\r\n");
    ScannerSettings settings = store().load();
    // The interval, rounds and trials lie inside the limits of the number cases (700 is between
    // 200 and 10000), so a difference after loading means a lost value, not a clamped one.
    settings.intervalMs = 700;
    settings.background = QColor(0, 0, 0);
    settings.highlight = QColor(0x10, 0xb0, 0x30);
    settings.auditoryCues = true;
    settings.firstItemDelayMs = 400;
    settings.scanRounds = 3;
    settings.acceptanceTimeMs = 150;
    settings.postSelectionPauseMs = 250;
    settings.dwellTimeMs = 900;
    settings.calibrationTrials = 12;
    settings.directedScanning = 0; // never written

    store().save(settings);

    ScannerSettings expected = settings;
    // The file said 1 before the save and the saved struct said 0, so loading 1 proves that save
    // left this key alone.
    expected.directedScanning = 1;
    EXPECT_EQ(store().load(), expected);
    EXPECT_TRUE(
        readFile(QStringLiteral("Settings.ini")).startsWith("[General]\r\nSupportsScanning=1\r\n"));
}

} // namespace
} // namespace halvenrow::host
