/*
 * Reads and writes files as lines, converting between bytes and QString at this boundary. Reading
 * accepts LF and CRLF, while lines written from given text end in CRLF. Both writers go through
 * FileReplacement, and replaceLeadingLines() streams old lines as raw bytes, so they are never
 * decoded.
 */
#include "files/line_file.h"

#include "codec/cp1253.h"
#include "files/file_replacement.h"
#include "files/native_file.h"

namespace halvenrow {

// A final line end adds no empty line: "a\r\nb\n" gives "a" and "b", and empty content gives no
// lines.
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
        const qsizetype next = end + 1;
        // The first test keeps an empty line from looking at the byte before its start. One '\r'
        // goes at most.
        if (end > start && content.at(end - 1) == '\r') {
            --end;
        }
        lines.append(content.mid(start, end - start));
        start = next;
    }
    return lines;
}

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

QStringList readTextLines(const QString& nativePath, qsizetype maxLines)
{
    ReadableFile file(nativePath);
    LineStream stream(file, kLongestLine);
    QStringList lines;
    while (lines.size() < maxLines) {
        const std::optional<QByteArray> line = stream.next();
        if (!line) {
            break;
        }
        lines.append(cp1253::decode(*line));
    }
    return lines;
}

void writeTextLines(const QString& nativePath, const QStringList& lines)
{
    QList<QByteArray> encoded;
    encoded.reserve(lines.size());
    for (const QString& line : lines) {
        encoded.append(cp1253::encode(line).bytes);
    }
    replaceFile(nativePath, joinLines(encoded));
}

void replaceLeadingLines(const QString& nativePath,
                         const QList<std::optional<QByteArray>>& newLines)
{
    ReadableFile old(nativePath);
    LineStream stream(old, kLongestLine);
    FileReplacement replacement(nativePath);
    const auto write = [&replacement](QByteArrayView bytes) { replacement.write(bytes); };

    // Entries after the last given one need no handling of their own; copyRest() carries those
    // lines over.
    qsizetype lastGiven = -1;
    for (qsizetype i = 0; i < newLines.size(); ++i) {
        if (newLines.at(i)) {
            lastGiven = i;
        }
    }
    bool lineEnded = true;
    for (qsizetype i = 0; i <= lastGiven; ++i) {
        if (stream.atEnd() && !lineEnded) {
            // The old last line had no line end: it gets one, so that the next line is a line.
            write("\r\n");
            lineEnded = true;
        }
        // With "a" as the old file and {nothing, "x"} as the new lines, "a" is copied, its missing
        // line end is added, and "x" follows: "a\r\nx\r\n".
        if (const std::optional<QByteArray>& line = newLines.at(i)) {
            stream.skipLine();
            write(*line);
            write("\r\n");
            continue;
        }
        if (stream.atEnd()) {
            // The old file is too short for this position, so an empty line holds the place and
            // later given lines keep their number.
            write("\r\n");
            continue;
        }
        stream.copyLine([&](QByteArrayView bytes) {
            write(bytes);
            lineEnded = bytes.endsWith('\n');
        });
    }
    stream.copyRest(write);
    replacement.commit();
}

} // namespace halvenrow
