#pragma once

// The lexicon's rows as the language and picture windows answer their queries from them: the
// order of the symbol languages, and the concepts of one language with their pictures.

#include "lexicon/lexicon_rows.h"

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

// The concepts of one symbol language and the picture of each, answered the way the database
// answers the picture window's two queries. Owned by the picture window; choosing a concept is a
// lookup.
class ConceptIndex {
public:
    // Indexes the rows for the symbol language visLangId; rows of other languages are passed over.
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
