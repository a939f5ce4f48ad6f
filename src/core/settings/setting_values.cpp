#include "settings/setting_values.h"

#include "ids/window_names.h"

#include <array>
#include <charconv>
#include <cmath>

namespace halvenrow {

namespace {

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

} // namespace

QString barForSupportsScanning(const QString& supportsScanning, Orientation orientation)
{
    const OrientationWindows& windows = windowsOf(orientation);
    const std::optional<double> mode = parseNumber(supportsScanning);
    // 0, or no usable setting: never leave the person without a bar.
    if (!mode || *mode == 0) {
        return windows.useModeBar.toString();
    }
    if (*mode == 1) {
        return windows.scanningBar.toString();
    }
    return {};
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
