#pragma once

// The single-byte Greek code page of every file the component reads and writes. Conversion
// happens only at the file boundary; inside, all text is QString.

#include <QByteArray>
#include <QList>
#include <QString>

namespace halvenrow::cp1253 {

// Bytes that the code page leaves undefined become U+FFFD; nothing else is lost.
QString decode(const QByteArray& bytes);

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
