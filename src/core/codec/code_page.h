#pragma once

#include <QHash>

#include <array>
#include <optional>

namespace halvenrow {

// A single-byte character set as glibc's iconv knows it, read into tables once: converting is
// then a look-up, and no converter state is shared between threads.
class CodePage {
public:
    // Throws Error when iconv knows no character set of that name.
    explicit CodePage(const char* name);

    // The character of a byte; nothing where the set leaves the byte undefined or gives it a
    // character beyond the Basic Multilingual Plane.
    std::optional<char16_t> character(unsigned char byte) const;
    // The byte of a character; nothing where the set has no such character.
    std::optional<char> byte(char16_t character) const;

private:
    std::array<std::optional<char16_t>, 256> m_characters{};
    QHash<char16_t, char> m_bytes;
};

} // namespace halvenrow
