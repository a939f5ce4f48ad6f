#pragma once

// The INI rules of the platform's profile functions, over a file's bytes (Windows-1253). The
// host reads and writes the same files, so both functions find sections and keys the same way
// and a write changes one line, or adds lines, and leaves every other byte as it was.
//
// A section line starts with '[' (after blanks) and holds a ']'; its name lies between the '['
// and the last ']'. A key line of a section holds a '='; its name lies before the first '='.
// Names match case-insensitively, blanks around them ignored. Lines starting with ';' are
// comments; other lines are neither keys nor sections. Of duplicate sections or keys the first
// counts.

#include <QByteArray>
#include <QString>

namespace halvenrow {

// The key's value, blanks at its ends dropped and a pair of matching double or single quotes
// around it removed; defaultValue when the first matching section has no such key.
QString readProfileValue(const QByteArray& content, const QString& section, const QString& key,
                         const QString& defaultValue);

// The content with the key set to value: in place of the first matching key of the first
// matching section, else after that section's last key line, else in a new section at the end.
// Throws Error when the value, or a name that has to be added, holds a line break or a character
// Windows-1253 cannot hold (a name found in the file is matched, not written again).
QByteArray writeProfileValue(const QByteArray& content, const QString& section, const QString& key,
                             const QString& value);

} // namespace halvenrow
