#include "shell/settings.h"

#include "common/module_context.h"
#include "common/screen_fit.h"
#include "common/units.h"
#include "common/window.h"

#include <halvenrow/host.h>

#include <array>
#include <charconv>
#include <cmath>

namespace halvenrow {

namespace {

const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");

std::unique_ptr<IniEditor> openIni(const QString& relative)
{
    std::unique_ptr<IniEditor> ini = hostComponents().create<IniEditor>(kIniComponent);
    ini->setIniFileName(basePath(relative));
    return ini;
}

std::optional<double> parseNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [last, error] = std::from_chars(bytes.constData(), end, value);
    if (error != std::errc() || last != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The largest window the window systems can draw (X11 coordinates are 16-bit); beyond it the
// window is not painted at all.
constexpr float kLargestWindowPixels = 32767;

// Whether a stored outer size is one a window can take and show: at least a pixel, and no more
// than a window system can draw.
bool isWindowSize(float twips, float twipsPerPixel)
{
    const float pixels = std::round(twips / twipsPerPixel);
    return pixels >= 1 && pixels <= kLargestWindowPixels;
}

} // namespace

QString basePath(const QString& relative)
{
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
            files->CreateTextFile(path, true)->Close();
        }
        return files->FileExists(path);
    } catch (const std::exception&) {
        return false;
    }
}

void LoadWindowGeometry(Window& window, const QString& section)
{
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
            return; // incomplete or not numbers: the designed rectangle stays
        }
        values.at(i) = *value;
    }
    // A bar with no area, or larger than a widget can be, could be neither seen nor used: the
    // designed rectangle stays, as for text that is no number.
    if (!isWindowSize(values[3], twipsPerPixelX()) || !isWindowSize(values[0], twipsPerPixelY())) {
        return;
    }
    // A screen removed or made smaller since the rectangle was stored would leave the window
    // where the person can neither see nor reach it. Where it goes instead is not written back:
    // opening a window leaves the carer's file as it was, so the stored place comes back with its
    // screen, and the next resize stores where the window really is.
    const TwipRect placed =
        fitOntoScreens({values[1], values[2], values[3], values[0]}, currentScreens());
    window.setHeight(placed.height);
    window.setLeft(placed.left);
    window.setTop(placed.top);
    window.setWidth(placed.width);
}

void SaveWindowGeometry(Window& window, const QString& section)
{
    const std::array<float, 4> values{window.Height(), window.Left(), window.Top(), window.Width()};
    if (!fileExists(basePath(kOwnSettingsFile))) {
        return;
    }
    const std::unique_ptr<IniEditor> ini = openIni(kOwnSettingsFile);
    ini->ProfileSaveItem(section, kHeight, twipsText(values[0]));
    ini->ProfileSaveItem(section, kLeft, twipsText(values[1]));
    ini->ProfileSaveItem(section, kTop, twipsText(values[2]));
    ini->ProfileSaveItem(section, kWidth, twipsText(values[3]));
}

QString barForSupportsScanning(const QString& supportsScanning, Orientation orientation)
{
    const bool horizontal = orientation == Orientation::Horizontal;
    const QString useModeBar =
        horizontal ? QStringLiteral("DialogHorA") : QStringLiteral("DialogVerA");
    const std::optional<double> mode = parseNumber(supportsScanning);
    if (!mode) {
        // No usable setting: never leave the person without a bar.
        return useModeBar;
    }
    if (*mode == 1) {
        return horizontal ? QStringLiteral("DialogHorS") : QStringLiteral("DialogVerS");
    }
    if (*mode == 0) {
        return useModeBar;
    }
    return {};
}

void ReturnToBarMode(Orientation orientation)
{
    const QString supportsScanning =
        openIni(kHostSettingsFile)
            ->ProfileGetItem(QStringLiteral("General"), QStringLiteral("SupportsScanning"),
                             QString());
    const QString bar = barForSupportsScanning(supportsScanning, orientation);
    if (bar.isEmpty()) {
        return;
    }
    if (Window* window = windowRegistry().find(bar)) {
        window->show();
    }
}

void readDirectedScanning(int16_t& directedScanning)
{
    if (!fileExists(basePath(kHostSettingsFile))) {
        return;
    }
    const QString text = openIni(kHostSettingsFile)
                             ->ProfileGetItem(QStringLiteral("Scanner"),
                                              QStringLiteral("DirectedScanning"), QString());
    if (const std::optional<int16_t> value = parseInt16(text)) {
        directedScanning = *value;
    }
}

LabelSetting labelSettingFor(const QString& value)
{
    if (value == QLatin1String("No")) {
        return LabelSetting::Hide;
    }
    if (value == QLatin1String("Yes") || !value.isEmpty()) {
        return LabelSetting::Show;
    }
    return LabelSetting::Leave;
}

LabelSetting readLabelSetting()
{
    return labelSettingFor(
        openIni(kOwnSettingsFile)
            ->ProfileGetItem(QStringLiteral("Parametrs"), QStringLiteral("Label"), QString()));
}

std::optional<float> parseTwips(const QString& text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || std::fabs(*value) > 3.0e38) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

QString twipsText(float twips)
{
    // Plain decimal text always, never "1e+05": the shortest that reads back as the same float.
    // The largest float has 39 digits.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), twips,
                                      std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

std::optional<int16_t> parseInt16(const QString& text)
{
    // QString::toInt reads only up to a NUL, and would take "1\0" for 1.
    if (text.contains(QChar(0))) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < INT16_MIN || value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

} // namespace halvenrow
