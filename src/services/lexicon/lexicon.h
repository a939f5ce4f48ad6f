#pragma once

// The pictogram lexicon, an Access (Jet 4) file, as the language and picture windows use it.
// Every read runs the lexicon reader, a program of our own, on the file in a child process with a
// time limit, and takes the tables it needs from its answer as plain values: libmdb trusts the
// pages it reads, so a damaged file may crash or hang it, and that must not end the bar. What one
// window holds never depends on another window being open. Failures throw Error with a message
// naming the file and what is wrong with it or with its reading.

#include "lexicon/concept_index.h"
#include "lexicon/lexicon_rows.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace halvenrow {

// The whole table "Language", sorted as sortLanguages does.
QList<LanguageRow> readLanguages(const QString& nativeFile);

// The rows that can take part in the picture window's queries for one symbol language: its
// representations, the Greek words of the concepts they represent and their pictures. A NULL
// text reads as an empty one.
PictureTables readPictureTables(const QString& nativeFile, int16_t visLangId);

// Reads the three tables once and indexes them for the symbol language visLangId.
ConceptIndex readConceptIndex(const QString& nativeFile, int16_t visLangId);

} // namespace halvenrow
