#pragma once

// The lexicon's tables read with libmdb. Only the lexicon reader, a program of its own, links
// this: libmdb trusts the pages it reads, so a damaged file may crash or hang it, and the
// component runs the reader in a child process with a time limit. libmdb also passes over
// what it cannot find without failing, so before it reads a table the reader checks what the
// file says about itself (where the table's rows are, how its columns lie), and after it the
// rows read against the count the table's definition gives; whatever libmdb writes while it
// reads counts as damage too. Jet files carry no checksums: a changed byte inside a value
// cannot be seen.

#include "fault.h"
#include "lexicon/lexicon_rows.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace halvenrow::reader {

// The whole table "Language" in stored order. Throws Fault.
QList<LanguageRow> readLanguageRows(const QString& nativeFile);

// The rows that can take part in the picture window's queries for one symbol language: its
// representations, the Greek words of the concepts they represent and their pictures, each
// table in stored order. A NULL text reads as an empty one. Throws Fault.
PictureTables readPictureRows(const QString& nativeFile, int16_t visLangId);

} // namespace halvenrow::reader
