#pragma once

// The single-byte Greek code page of every file the component reads and writes. Conversion
// happens only at the file boundary; inside, all text is QString.

#include <QByteArray>
#include <QList>
#include <QString>

namespace halvenrow::cp1253 {

// Each byte becomes one character. A byte that the code page leaves undefined becomes the
// private-use character undefinedByteCharacter(byte), which encode() turns back into that byte,
// so decoding and encoding again gives the same bytes.
QString decode(const QByteArray& bytes);
char16_t undefinedByteCharacter(unsigned char byte);

struct Encoded {
    QByteArray bytes;
    // Positions (in QString code units) of characters the code page cannot hold; each was
    // written as '?'.
    QList<qsizetype> unencodable;
};
Encoded encode(const QString& text);

// True when every character of text can be written unchanged.
bool canEncode(const QString& text);

} // namespace halvenrow::cp1253
