#pragma once

// Line-oriented text files: lines end with CR LF (a lone LF is accepted when reading), each
// line's content is kept exactly, trailing blanks included.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace halvenrow {

// Splits file content into lines at CR LF or a lone LF. A final line without a line end is a
// line; content that ends with a line end has no empty line after it. A CR not followed by LF
// stays part of its line.
QList<QByteArray> splitLines(const QByteArray& content);

// Joins lines, each followed by CR LF.
QByteArray joinLines(const QList<QByteArray>& lines);

// Reads a native path's lines decoded from Windows-1253. Throws Error naming the file when it
// cannot be read.
QStringList readTextLines(const QString& nativePath);

// Writes lines encoded in Windows-1253 with CR LF, replacing the file in one step (QSaveFile):
// a failure leaves the old file whole. Throws Error naming the file and the reason.
void writeTextLines(const QString& nativePath, const QStringList& lines);

// Writes raw bytes in one step, with the same guarantees.
void writeFileAtomically(const QString& nativePath, const QByteArray& content);

} // namespace halvenrow
