/*
 * Reads and writes text files as lists of lines. Reading splits the raw bytes first and then
 * decodes each line; writing encodes each line, joins them and replaces the file in one step. File
 * errors leave as an Error built by fail.
 */
#include "common/line_file.h"

#include "common/cp1253.h"

#include <halvenrow/error.h>

#include <QFile>
#include <QSaveFile>

namespace halvenrow {

namespace {

[[noreturn]] void fail(const QString& what, const QString& nativePath, const QString& reason)
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside a path is left
    // alone.
    throw Error(QStringLiteral("The file \"%1\" could not be %2: %3.")
                    .arg(nativePath, what, reason));
}

} // namespace

// For example, "a\r\nb\n\nc" gives "a", "b", an empty line and "c"; empty content gives no lines.
QList<QByteArray> splitLines(const QByteArray& content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0) {
            lines.append(content.mid(start));
            break;
        }
        // Taken before end moves back over a CR; computed afterwards, it would point at the LF and
        // yield an extra empty line.
        const qsizetype next = end + 1;
        if (end > start && content.at(end - 1) == '\r') {
            --end;
        }
        lines.append(content.mid(start, end - start));
        start = next;
    }
    return lines;
}

// Not an exact inverse of splitLines: a lone LF comes back as CR LF, and an unended last line
// gains a line end.
QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray content;
    qsizetype size = 0;
    for (const QByteArray& line : lines) {
        size += line.size() + 2;
    }
    content.reserve(size);
    for (const QByteArray& line : lines) {
        content.append(line);
        content.append("\r\n", 2);
    }
    return content;
}

QStringList readTextLines(const QString& nativePath)
{
    // Binary mode: a text-mode read would drop the CR of a line that ends with one.
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("read"), nativePath, file.errorString());
    }
    const QByteArray content = file.readAll();
    // readAll returns whatever it got, so only the error state tells a broken read from a short or
    // empty file.
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("read"), nativePath, file.errorString());
    }
    file.close();

    QStringList lines;
    const QList<QByteArray> raw = splitLines(content);
    lines.reserve(raw.size());
    for (const QByteArray& line : raw) {
        lines.append(cp1253::decode(line));
    }
    return lines;
}

void writeTextLines(const QString& nativePath, const QStringList& lines)
{
    QList<QByteArray> encoded;
    encoded.reserve(lines.size());
    for (const QString& line : lines) {
        // Only the bytes are kept: characters outside the code page are written as '?' without
        // notice to the caller, who can ask canEncode beforehand.
        encoded.append(cp1253::encode(line).bytes);
    }
    writeFileAtomically(nativePath, joinLines(encoded));
}

void writeFileAtomically(const QString& nativePath, const QByteArray& content)
{
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("written"), nativePath, file.errorString());
    }
    // An unfinished QSaveFile discards its temporary file: the old file stays as it was.
    if (file.write(content) != content.size()) {
        fail(QStringLiteral("written"), nativePath, file.errorString());
    }
    // The new content takes the old file's place only here, so a successful write alone proves
    // nothing.
    if (!file.commit()) {
        fail(QStringLiteral("written"), nativePath, file.errorString());
    }
}

} // namespace halvenrow
