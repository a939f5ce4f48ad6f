/*
 * Asks iconv about each of the 256 byte values once, in the constructor, and fills an array and a
 * reverse hash from the same answers. Both look-ups then read only these tables, and a byte
 * skipped while filling is in neither.
 */
#include "codec/code_page.h"

#include <halvenrow/error.h>

#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace halvenrow {

CodePage::CodePage(const char* name)
{
    iconv_t converter = iconv_open("UTF-32LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw Error(
            QStringLiteral("The character set %1 is not available: %2.")
                .arg(QString::fromLatin1(name), QString::fromLocal8Bit(std::strerror(errno))));
    }
    for (int value = 0; value < 256; ++value) {
        char byte = static_cast<char>(value);
        std::array<unsigned char, 4> unit{};
        char* in = &byte;
        char* out = reinterpret_cast<char*>(unit.data());
        size_t inLeft = 1;
        size_t outLeft = unit.size();
        // Success also needs all four output bytes, since iconv can accept a byte and write no
        // character.
        const bool converted =
            iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
            outLeft == 0;
        // Reset the converter so a rejected byte leaves nothing behind for the next one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (!converted) {
            continue;
        }
        // Put together lowest byte first, whatever the host's byte order: B1 03 00 00 gives
        // 0x03B1.
        const uint32_t codePoint =
            unit[0] | (unit[1] << 8) | (unit[2] << 16) | (static_cast<uint32_t>(unit[3]) << 24);
        if (codePoint > 0xFFFF) {
            continue;
        }
        m_characters[value] = static_cast<char16_t>(codePoint);
        // Where two bytes share a character, the higher byte replaces the lower one here.
        m_bytes.insert(static_cast<char16_t>(codePoint), byte);
    }
    iconv_close(converter);
}

std::optional<char16_t> CodePage::character(unsigned char byte) const
{
    return m_characters[byte];
}

std::optional<char> CodePage::byte(char16_t character) const
{
    const auto found = m_bytes.constFind(character);
    if (found == m_bytes.cend()) {
        return std::nullopt;
    }
    return found.value();
}

} // namespace halvenrow
