/*
 * Derives the lit buttons purely from the colours the frames show, keeping no state of its own.
 */
#include "scanning/scan_highlight.h"

namespace halvenrow {

QStringList litButtons(const std::array<ScanItem, 11>& items, std::optional<int32_t> restColour,
                       const ShownColour& shownColour)
{
    QStringList lit;
    if (!restColour) {
        return lit;
    }
    const auto shownLit = [&](const QString& frame) {
        const std::optional<int32_t> colour = shownColour(frame);
        return colour && *colour != *restColour;
    };
    const bool wholeBar = shownLit(QStringLiteral("frmAll"));
    for (const ScanItem& item : items) {
        // PaintWhole(true) gives the item frames BgColor and only frmAll FgColor, so a ringed bar
        // tests visibility instead; a hidden frmNext still leaves out cmdNext.
        if (wholeBar ? shownColour(item.FrameName).has_value() : shownLit(item.FrameName)) {
            lit.append(item.ButtonName);
        }
    }
    return lit;
}

} // namespace halvenrow
