#pragma once

// What the fuzz targets hold true for any input. The fuzz targets abort on a broken invariant;
// the tests run the same checks over the seed corpora and every input that once failed, so a
// fixed fault stays fixed in the ordinary test run.
//
// Inputs that carry several fields separate them with the byte 0x1E (record separator).

#include <QByteArray>
#include <QStringList>

namespace halvenrow::fuzz {

// splitLines, joinLines and the code page over the input as one file's content.
QStringList checkLineFile(const QByteArray& input);

// Section, key and value, then the INI file's content (the rest of the input, separators
// included). An input without three separators is all content, with a fixed section, key and
// value. The value is written back through the INI component.
QStringList checkIni(const QByteArray& input);

// The set's name (without ".set"), then the set, label and colour files and the settings file;
// a missing field leaves its file out. Every kind of bar loads the set. Needs a QApplication.
QStringList checkDialogSet(const QByteArray& input);

// For the fuzz targets: prints the broken invariants and aborts when there are any.
void abortOnViolations(const QStringList& violations);

} // namespace halvenrow::fuzz
