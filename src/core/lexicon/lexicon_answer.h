#pragma once

// What the lexicon reader writes on its standard output and the component reads back: one
// answer, in UTF-8 lines that each end with a line feed, the fields of a line separated by tabs
// (shown as "|" here):
//
//     halvenrow-lexicon 1 languages        the format's version and kind ("pictures")
//     Language|1|Σύμβολα Α|VIS             one line per row, named by its table; the tables of a
//     NatLangRep|101|4|νερό                pictures answer come in the order NatLangRep,
//     VisLangRep|101|1|1001                VisLangRep, PicVid
//     PicVid|1001|Symbols\\A\\nero.gif
//     error|is empty                       instead of the rows, when the file cannot be read
//     end|4                                the number of rows (none after an error)
//
// A tab, line feed, carriage return or backslash inside a text is written \t, \n, \r or \\.
// The end line and its count show that the answer is whole. Shared by the reader and the
// component, which both compile this file.

#include "lexicon/lexicon_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace halvenrow {

// The environment variable in which the component gives the reader its own process id: a reader
// whose parent is another process has lost the component and ends.
inline constexpr char kLexiconParentVariable[] = "HALVENROW_LEXICON_PARENT";

// The message of a lexicon that cannot be read: the file, then what is wrong ("is empty").
QString lexiconFailure(const QString& nativeFile, const QString& what);

enum class AnswerKind { Languages, Pictures };

// The rows of the table "Language" in stored order, or what is wrong with the file.
struct LanguagesAnswer {
    QList<LanguageRow> rows;
    std::optional<QString> fault;
};

// The rows the picture window needs, or what is wrong with the file.
struct PicturesAnswer {
    PictureTables tables;
    std::optional<QString> fault;
};

QByteArray writeLanguagesAnswer(const QList<LanguageRow>& rows);
QByteArray writePicturesAnswer(const PictureTables& tables);
// what: a complaint that follows the file's name in the message ("is empty").
QByteArray writeFaultAnswer(AnswerKind kind, const QString& what);

// Nothing unless the bytes are exactly one whole answer of that kind and version, as the
// functions above write it: every malformed line, number or text, a wrong count, a missing end
// or anything after it makes it unreadable.
std::optional<LanguagesAnswer> parseLanguagesAnswer(const QByteArray& answer);
std::optional<PicturesAnswer> parsePicturesAnswer(const QByteArray& answer);

} // namespace halvenrow
