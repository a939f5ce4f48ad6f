#pragma once

// Line-oriented text files: lines end with CR LF (a lone LF is accepted when reading), each
// line's content is kept exactly, trailing blanks included.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halvenrow {

// The longest line kept when a line file is read: far longer than any label or picture path can
// be shown, and short enough that a file of a single huge line costs no memory to speak of.
constexpr qsizetype kLongestLine = qsizetype{64} * 1024;

// Splits file content into lines at CR LF or a lone LF. A final line without a line end is a
// line; content that ends with a line end has no empty line after it. A CR not followed by LF
// stays part of its line.
QList<QByteArray> splitLines(const QByteArray& content);

// Joins lines, each followed by CR LF.
QByteArray joinLines(const QList<QByteArray>& lines);

// The first lines (at most maxLines) of a native path, decoded from Windows-1253, read no further
// than they reach; a line longer than kLongestLine is cut there. Throws Error naming the file
// when it cannot be read or is no regular file.
QStringList readTextLines(const QString& nativePath, qsizetype maxLines);

// Writes lines encoded in Windows-1253 with CR LF, replacing the file in one step: a failure
// leaves the old file whole. Throws Error naming the file and the reason.
void writeTextLines(const QString& nativePath, const QStringList& lines);

// Replaces the file's first lines where a new line is given and keeps every other byte of it,
// streamed from the old file without being decoded: the lines not given, their line ends, and
// everything after the last line given. A file shorter than a given line is first padded with
// empty lines. Each new line is written with CR LF. Replaced in one step, as writeTextLines.
void replaceLeadingLines(const QString& nativePath,
                         const QList<std::optional<QByteArray>>& newLines);

} // namespace halvenrow
