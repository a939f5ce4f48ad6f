#include "codec/cp1253.h"

#include "codec/code_page.h"

#include <QHash>

#include <array>

namespace halvenrow::cp1253 {

namespace {

constexpr char kUnencodable = '?';

// A byte the code page leaves undefined becomes a private-use character of its own, and that
// character becomes the byte again: a line that nobody changed is written back as it was read,
// and a file name in such bytes can still be opened.
constexpr char16_t kUndefinedByteBase = u'\uF700';

// The code page with a private-use character for each byte it leaves undefined, built once.
struct Windows1253 {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Windows1253()
    {
        const CodePage page("CP1253");
        for (int value = 0; value < 256; ++value) {
            const auto byte = static_cast<unsigned char>(value);
            toUnicode[value] = page.character(byte).value_or(undefinedByteCharacter(byte));
            fromUnicode.insert(toUnicode[value], static_cast<char>(value));
        }
    }
};

const Windows1253& codePage()
{
    static const Windows1253 page;
    return page;
}

// Walks text character by character: a surrogate pair is one character that the code page
// cannot hold. Calls sink(byte) for each character and unencodable(position) for each miss;
// stops early when unencodable returns false.
template <class Sink, class Miss> void encodeEach(const QString& text, Sink sink, Miss unencodable)
{
    const Windows1253& page = codePage();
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
    const Windows1253& page = codePage();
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
