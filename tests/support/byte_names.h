#pragma once

// Files named by their bytes, for tests whose files Qt cannot name: names in Windows-1253, as
// copied from the platform these files come from, and FIFOs or devices that Qt's folder
// listings pass over.

#include <QByteArray>
#include <QString>

namespace halvenrow::testing {

void writeByBytes(const QByteArray& path, const QByteArray& content);
// Empty for a file that cannot be read.
QByteArray readByBytes(const QByteArray& path);
// Everything below the folder, whatever it is and however it is named; the folder stays.
void removeEverythingBelow(const QString& folder);

} // namespace halvenrow::testing
