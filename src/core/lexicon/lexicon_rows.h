#pragma once

// The rows of the lexicon's tables as plain values: what the lexicon reader reads from the file
// and what the windows use.

#include <QList>
#include <QString>

#include <cstdint>

namespace halvenrow {

// The natural language whose words name the concepts.
constexpr int32_t kGreekLangId = 4;

// One row of the table "Language".
struct LanguageRow {
    QString id; // as text, which is how the language window keeps it
    QString nameGR;
    QString type;

    bool operator==(const LanguageRow&) const = default;
};

// The columns of the three tables that the picture window joins, in stored order.
struct NatLangRepRow {
    int32_t ilid = 0;
    int32_t langId = 0;
    QString literal;

    bool operator==(const NatLangRepRow&) const = default;
};
struct VisLangRepRow {
    int32_t ilid = 0;
    int32_t langId = 0;
    int32_t id = 0;

    bool operator==(const VisLangRepRow&) const = default;
};
struct PicVidRow {
    int32_t visRepId = 0;
    QString picVidFile;

    bool operator==(const PicVidRow&) const = default;
};
struct PictureTables {
    QList<NatLangRepRow> natLangRep;
    QList<VisLangRepRow> visLangRep;
    QList<PicVidRow> picVid;

    bool operator==(const PictureTables&) const = default;
};

} // namespace halvenrow
