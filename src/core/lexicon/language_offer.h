#pragma once

// Which symbol languages the language-selection window offers, worked out from the rows of the
// lexicon's "Language" table alone, so the rules are tested without a window.

#include "lexicon/lexicon_rows.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace halvenrow {

// The window has fourteen options.
constexpr int kLanguageOptions = 14;

// What option k shows and stands for.
struct OfferedLanguage {
    QString caption;
    QString id; // the row's "ID" as text
    int16_t visLangId = 0;

    bool operator==(const OfferedLanguage&) const = default;
};

// The caption of a symbol language whose row has no name: an empty option would look like no
// option at all.
inline const QString kUnnamedLanguage = QStringLiteral("(χωρίς όνομα)");

// The languages of options 1, 2, … in order, from the rows in their sorted order: option k
// stands for row k, never for the k-th symbol language. The list stops at the first of the
// first fourteen rows that gives its option no language (a Type other than exactly "VIS", or an
// ID that is no 16-bit number), since that option and every one after it are hidden.
QList<OfferedLanguage> offeredLanguages(const QList<LanguageRow>& sortedRows);

} // namespace halvenrow
