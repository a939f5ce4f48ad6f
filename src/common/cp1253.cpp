#include "common/cp1253.h"

#include <halvenrow/error.h>

#include <QHash>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace halvenrow::cp1253 {

namespace {

constexpr char kUnencodable = '?';

// A byte the code page leaves undefined becomes a private-use character of its own, and that
// character becomes the byte again: a line that nobody changed is written back as it was read,
// and a file name in such bytes can still be opened.
constexpr char16_t kUndefinedByteBase = u'\uF700';

// The code page as glibc knows it, built once: decoding is a table look-up and encoding a hash
// look-up, so no converter state is shared between threads.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        for (int value = 0; value < 256; ++value) {
            toUnicode[value] = static_cast<char16_t>(kUndefinedByteBase + value);
        }
        iconv_t converter = iconv_open("UTF-32LE", "CP1253");
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            throw Error(QStringLiteral("The Windows-1253 code page is not available: %1.")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        for (int value = 0; value < 256; ++value) {
            char byte = static_cast<char>(value);
            std::array<unsigned char, 4> unit{};
            char* in = &byte;
            char* out = reinterpret_cast<char*>(unit.data());
            size_t inLeft = 1;
            size_t outLeft = unit.size();
            const bool converted =
                iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                outLeft == 0;
            // Reset the converter so a rejected byte leaves nothing behind for the next one.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            if (!converted) {
                continue;
            }
            const uint32_t codePoint =
                unit[0] | (unit[1] << 8) | (unit[2] << 16) | (static_cast<uint32_t>(unit[3]) << 24);
            // Every character of this code page lies in the Basic Multilingual Plane.
            if (codePoint > 0xFFFF) {
                continue;
            }
            toUnicode[value] = static_cast<char16_t>(codePoint);
        }
        iconv_close(converter);
        for (int value = 0; value < 256; ++value) {
            fromUnicode.insert(toUnicode[value], static_cast<char>(value));
        }
    }
};

const CodePage& codePage()
{
    static const CodePage page;
    return page;
}

// Walks text character by character: a surrogate pair is one character that the code page
// cannot hold. Calls sink(byte) for each character and unencodable(position) for each miss;
// stops early when unencodable returns false.
template <class Sink, class Miss> void encodeEach(const QString& text, Sink sink, Miss unencodable)
{
    const CodePage& page = codePage();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        const auto found = page.fromUnicode.constFind(unit);
        if (found != page.fromUnicode.cend()) {
            sink(found.value());
            continue;
        }
        if (!unencodable(i)) {
            return;
        }
        sink(kUnencodable);
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
    }
}

} // namespace

char16_t undefinedByteCharacter(unsigned char byte)
{
    return static_cast<char16_t>(kUndefinedByteBase + byte);
}

QString decode(const QByteArray& bytes)
{
    const CodePage& page = codePage();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(page.toUnicode[static_cast<unsigned char>(byte)]);
    }
    return text;
}

Encoded encode(const QString& text)
{
    Encoded result;
    result.bytes.reserve(text.size());
    encodeEach(
        text, [&](char byte) { result.bytes.append(byte); },
        [&](qsizetype position) {
            result.unencodable.append(position);
            return true;
        });
    return result;
}

bool canEncode(const QString& text)
{
    bool encodable = true;
    encodeEach(
        text, [](char) {},
        [&](qsizetype) {
            encodable = false;
            return false;
        });
    return encodable;
}

} // namespace halvenrow::cp1253
