#pragma once

// What the fuzz targets hold true for any input. The fuzz targets abort on a broken invariant;
// the tests run the same checks over the seed corpora and every input that once failed, so a
// fixed fault stays fixed in the ordinary test run.
//
// Inputs that carry several fields separate them with the byte 0x1E (record separator).

#include <QByteArray>
#include <QList>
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

// The input as a whole lexicon file, read as the language window and the picture window read it:
// through the lexicon reader in a child process, with a short time limit. Each read gives rows
// in a consistent order, or an Error naming the file that the reader's answer gave or that its
// crash or hang became. An answer of the reader that the component cannot understand breaks an
// invariant, as does anything that ends this process. An input that is one of the fixtures of
// fuzzedLexiconFixtures() cut short must be refused by both reads; one that differs from a
// fixture only in the pages where the file describes itself (structurePages()) must be refused
// or read as the fixture is; the fixture itself must be read.
QStringList checkLexiconFile(const QByteArray& input);

// The lexicon fixtures that checkLexiconFile() judges damaged copies of.
const QList<QByteArray>& fuzzedLexiconFixtures();

// The input as the reader's answer for the language window and for the picture window: refused,
// or read into rows that write back to the same bytes, sort into the language window's order and
// build a consistent concept index.
QStringList checkLexiconAnswer(const QByteArray& input);

// For the fuzz targets: prints the broken invariants and aborts when there are any.
void abortOnViolations(const QStringList& violations);

} // namespace halvenrow::fuzz
