#pragma once

// The lexicon's tables read with libmdb. Only the lexicon reader, a program of its own, links
// this: libmdb trusts the pages it reads, so a damaged file may crash or hang it, and the
// component runs the reader in a child process with a time limit.

#include "construction/lexicon_rows.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <stdexcept>

namespace halvenrow::reader {

// What is wrong with the file, as the end of a sentence that names it ("is empty").
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString& what)
        : std::runtime_error(what.toStdString())
        , m_what(what)
    {
    }
    const QString& complaint() const { return m_what; }

private:
    QString m_what;
};

// The whole table "Language" in stored order. Throws Fault.
QList<LanguageRow> readLanguageRows(const QString& nativeFile);

// The rows that can take part in the picture window's queries for one symbol language: its
// representations, the Greek words of the concepts they represent and their pictures, each
// table in stored order. A NULL text reads as an empty one. Throws Fault.
PictureTables readPictureRows(const QString& nativeFile, int16_t visLangId);

} // namespace halvenrow::reader
