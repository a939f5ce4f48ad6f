#pragma once

// The pictogram lexicon, an Access (Jet 4) file, as the language and picture windows use it.
// Every read runs the lexicon reader, a program of our own, on the file in a child process with a
// time limit, and takes the tables it needs from its answer as plain values: libmdb trusts the
// pages it reads, so a damaged file may crash or hang it, and that must not end the bar. What one
// window holds never depends on another window being open. Failures throw Error with a message
// naming the file and what is wrong with it or with its reading.

#include "construction/lexicon_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace halvenrow {

// Type descending as the database compares text, ignoring letter case; rows of equal Type keep
// their stored order.
QList<LanguageRow> sortLanguages(QList<LanguageRow> rows);

// The whole table "Language", sorted as above.
QList<LanguageRow> readLanguages(const QString& nativeFile);

// The rows that can take part in the picture window's queries for one symbol language: its
// representations, the Greek words of the concepts they represent and their pictures. A NULL
// text reads as an empty one.
PictureTables readPictureTables(const QString& nativeFile, int16_t visLangId);

// The concepts of one symbol language and the picture of each, answered the way the database
// answers the picture window's two queries. Owned by the picture window; choosing a concept is a
// lookup.
class ConceptIndex {
public:
    // Reads the three tables once and indexes them for the symbol language visLangId.
    static ConceptIndex read(const QString& nativeFile, int16_t visLangId);
    // The same from rows at hand; rows of other languages are passed over.
    static ConceptIndex build(const PictureTables& tables, int16_t visLangId);

    // Every word of the Greek rows whose concept the symbol language represents, once (letter
    // case ignored, the spelling of the first such row kept), in Greek alphabetical order.
    const QStringList& concepts() const { return m_concepts; }

    // The picture file of the word (letter case ignored): of its distinct pictures in the symbol
    // language, the one that sorts first. NULL and empty paths sort before all others and mean
    // no picture, so a word with such a row among its pictures has none. Nothing either for a
    // word without pictures or not in the list.
    std::optional<QString> pictureFor(const QString& literal) const;

private:
    QStringList m_concepts;
    // Case-folded word -> the first of its sorted pictures; empty when that one is NULL or empty.
    QHash<QString, QString> m_firstPicture;
};

// What the concept list shows of a word: its text before the first '$'.
QString listEntryFor(const QString& literal);

} // namespace halvenrow
