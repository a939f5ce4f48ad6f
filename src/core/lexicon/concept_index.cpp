#include "lexicon/concept_index.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace halvenrow {
namespace {

// Picture paths in the order the database sorts the picture query: letter case ignored, so the
// empty path (and NULL, which reads as empty) comes first.
bool sortsBefore(const QString& path, const QString& other)
{
    return path.compare(other, Qt::CaseInsensitive) < 0;
}

} // namespace

QList<LanguageRow> sortLanguages(QList<LanguageRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const LanguageRow& a, const LanguageRow& b) {
        return a.type.compare(b.type, Qt::CaseInsensitive) > 0;
    });
    return rows;
}

ConceptIndex ConceptIndex::build(const PictureTables& tables, int16_t visLangId)
{
    // The representations of the symbol language and the concepts each one stands for.
    QMultiHash<int32_t, int32_t> conceptsOfRepresentation;
    QSet<int32_t> represented;
    for (const VisLangRepRow& row : tables.visLangRep) {
        if (row.langId == visLangId) {
            conceptsOfRepresentation.insert(row.id, row.ilid);
            represented.insert(row.ilid);
        }
    }

    // The distinct words of the represented concepts; the first spelling in stored order stands
    // for all spellings that differ only in letter case.
    QStringList words;
    QStringList keys;
    QHash<QString, qsizetype> wordOfKey;
    QMultiHash<int32_t, qsizetype> wordsOfConcept;
    for (const NatLangRepRow& row : tables.natLangRep) {
        if (row.langId != kGreekLangId || !represented.contains(row.ilid)) {
            continue;
        }
        QString key = row.literal.toCaseFolded();
        auto found = wordOfKey.constFind(key);
        if (found == wordOfKey.constEnd()) {
            found = wordOfKey.insert(key, words.size());
            words.append(row.literal);
            keys.append(std::move(key));
        }
        wordsOfConcept.insert(row.ilid, *found);
    }

    // The first picture of each word; equal paths keep the one stored first.
    std::vector<std::optional<QString>> firstPicture(words.size());
    for (const PicVidRow& row : tables.picVid) {
        const auto [repBegin, repEnd] = conceptsOfRepresentation.equal_range(row.visRepId);
        for (auto ilid = repBegin; ilid != repEnd; ++ilid) {
            const auto [wordBegin, wordEnd] = wordsOfConcept.equal_range(*ilid);
            for (auto word = wordBegin; word != wordEnd; ++word) {
                std::optional<QString>& first = firstPicture[*word];
                if (!first || sortsBefore(row.picVidFile, *first)) {
                    first = row.picVidFile;
                }
            }
        }
    }

    const QCollator collator(QLocale(QLocale::Greek, QLocale::Greece));
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(words.size());
    for (const QString& word : std::as_const(words)) {
        sortKeys.push_back(collator.sortKey(word));
    }
    std::vector<qsizetype> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&sortKeys](qsizetype a, qsizetype b) {
        return sortKeys[a].compare(sortKeys[b]) < 0;
    });

    ConceptIndex index;
    index.m_concepts.reserve(words.size());
    index.m_firstPicture.reserve(words.size());
    for (const qsizetype word : order) {
        index.m_concepts.append(words[word]);
        if (firstPicture[word]) {
            index.m_firstPicture.insert(keys[word], *firstPicture[word]);
        }
    }
    return index;
}

std::optional<QString> ConceptIndex::pictureFor(const QString& literal) const
{
    const auto found = m_firstPicture.constFind(literal.toCaseFolded());
    if (found == m_firstPicture.constEnd() || found->isEmpty()) {
        return std::nullopt;
    }
    return *found;
}

QString listEntryFor(const QString& literal)
{
    const qsizetype cut = literal.indexOf(u'$');
    return cut < 0 ? literal : literal.left(cut);
}

} // namespace halvenrow
