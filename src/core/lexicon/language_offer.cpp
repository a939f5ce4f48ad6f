/*
 * Turns the leading rows of the sorted language list into options, ending at the first row that
 * cannot fill its place.
 */
#include "lexicon/language_offer.h"

#include "settings/setting_values.h"

#include <optional>

namespace halvenrow {

QList<OfferedLanguage> offeredLanguages(const QList<LanguageRow>& sortedRows)
{
    QList<OfferedLanguage> offered;
    for (const LanguageRow& row : sortedRows) {
        if (offered.size() == kLanguageOptions) {
            break;
        }
        if (row.type != QLatin1String("VIS")) {
            // Skipping the row instead would move later languages up by one option.
            break;
        }
        const std::optional<int16_t> id = parseInt16(row.id);
        if (!id) {
            break;
        }
        offered.append({row.nameGR.isEmpty() ? kUnnamedLanguage : row.nameGR, row.id, *id});
    }
    return offered;
}

} // namespace halvenrow
