/*
 * Reads and writes window rectangles, scanning choices and the label setting in two INI files
 * under BaseDirectory. Files are reached only through components made by hostComponents, so a
 * module must be loaded first. Stored text is turned into values by the parse functions, and
 * unusable text becomes "nothing" or leaves the caller's value alone.
 */
#include "settings/settings.h"

#include "module/module_services.h"

#include <halvenrow/host.h>

#include <array>

namespace halvenrow {

namespace {

const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");

std::unique_ptr<IniEditor> openIni(const QString& relative)
{
    // The file name has to be set before any item is read or saved; openIni does it so that no
    // caller can forget.
    std::unique_ptr<IniEditor> ini = hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(basePath(relative));
    return ini;
}

} // namespace

QString basePath(const QString& relative)
{
    // Plain joining with no separator added: relative must bring its own backslash, as
    // "\Halven.ini" does.
    return moduleState().BaseDirectory + relative;
}

bool fileExists(const QString& componentPath)
{
    return hostComponents()
        .create<FileSystemObject>(kFileSystemComponent)
        ->FileExists(componentPath);
}

bool EnsureOwnSettingsFile()
{
    try {
        auto files = hostComponents().create<FileSystemObject>(kFileSystemComponent);
        const QString path = basePath(kOwnSettingsFile);
        if (!files->FileExists(path)) {
            // Close matters even with no lines: the writer of FileSystemService puts nothing on
            // disk before it.
            files->CreateTextFile(path, true)->Close();
        }
        return files->FileExists(path);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<TwipRect> readWindowRect(const QString& section)
{
    // Height, Left, Top, Width is the order of texts and values; the indexes in the return below
    // depend on it.
    std::array<QString, 4> texts;
    {
        const std::unique_ptr<IniEditor> ini = openIni(kOwnSettingsFile);
        texts = {ini->ProfileGetItem(section, kHeight, QString()),
                 ini->ProfileGetItem(section, kLeft, QString()),
                 ini->ProfileGetItem(section, kTop, QString()),
                 ini->ProfileGetItem(section, kWidth, QString())};
    }
    std::array<float, 4> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<float> value = parseTwips(texts.at(i));
        if (!value) {
            // A missing key arrives as empty text, which is no number, so one gap rejects the
            // whole rectangle.
            return std::nullopt;
        }
        values.at(i) = *value;
    }
    // Reorders to left, top, width, height: stored values {300, 10, 20, 400} give {10, 20, 400,
    // 300}.
    return TwipRect{values[1], values[2], values[3], values[0]};
}

void storeWindowRect(const QString& section, const TwipRect& rect)
{
    if (!fileExists(basePath(kOwnSettingsFile))) {
        return;
    }
    const std::unique_ptr<IniEditor> ini = openIni(kOwnSettingsFile);
    ini->ProfileSaveItem(section, kHeight, twipsText(rect.height));
    ini->ProfileSaveItem(section, kLeft, twipsText(rect.left));
    ini->ProfileSaveItem(section, kTop, twipsText(rect.top));
    ini->ProfileSaveItem(section, kWidth, twipsText(rect.width));
}

QString barToReturnTo(Orientation orientation)
{
    // A missing key gives empty text, which barForSupportsScanning treats like any text that is no
    // number.
    const QString supportsScanning =
        openIni(kHostSettingsFile)
            ->ProfileGetItem(QStringLiteral("General"), QStringLiteral("SupportsScanning"),
                             QString());
    return barForSupportsScanning(supportsScanning, orientation);
}

void readDirectedScanning(int16_t& directedScanning)
{
    if (!fileExists(basePath(kHostSettingsFile))) {
        return;
    }
    const QString text = openIni(kHostSettingsFile)
                             ->ProfileGetItem(QStringLiteral("Scanner"),
                                              QStringLiteral("DirectedScanning"), QString());
    // Text such as "40000" does not fit 16 bits and leaves the caller's value in place.
    if (const std::optional<int16_t> value = parseInt16(text)) {
        directedScanning = *value;
    }
}

LabelSetting readLabelSetting()
{
    // "No" hides the labels, any other text shows them, and a missing or empty value leaves them
    // as they are.
    return labelSettingFor(
        openIni(kOwnSettingsFile)
            ->ProfileGetItem(QStringLiteral("Parametrs"), QStringLiteral("Label"), QString()));
}

} // namespace halvenrow
