/*
 * Gets lexicon rows from whichever reader is current at each call, keeping nothing between calls.
 */
#include "lexicon/lexicon.h"

#include "lexicon/lexicon_reader.h"

namespace halvenrow {

QList<LanguageRow> readLanguages(const QString& nativeFile)
{
    // The reader returns rows in stored order, so sorting happens here.
    return sortLanguages(LexiconReader::current().languages(nativeFile));
}

PictureTables readPictureTables(const QString& nativeFile, int16_t visLangId)
{
    return LexiconReader::current().pictures(nativeFile, visLangId);
}

ConceptIndex readConceptIndex(const QString& nativeFile, int16_t visLangId)
{
    // One visLangId must serve both the read and the index.
    return ConceptIndex::build(readPictureTables(nativeFile, visLangId), visLangId);
}

} // namespace halvenrow
