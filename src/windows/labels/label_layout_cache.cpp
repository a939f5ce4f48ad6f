#include "labels/label_layout_cache.h"

#include "labels/font_wait.h"
#include "labels/hyphenator.h"

#include <QCache>
#include <QHashFunctions>

namespace halvenrow {

namespace {

// Ten buttons of each bar at a few sizes, many times over.
constexpr qsizetype kKeptLayouts = 1024;

struct LayoutKey {
    // What of the label can show, and whether that is all of it.
    QString visible;
    bool cut = false;
    QString font;
    QSize area;
    int logicalDpi = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

size_t qHash(const LayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.visible, key.cut, key.font, key.area.width(), key.area.height(),
                      key.logicalDpi);
}

} // namespace

LabelLayout cachedLabelLayout(const QString& text, const QFont& font, QSize area, int logicalDpi)
{
    static QCache<LayoutKey, LabelLayout> layouts(kKeptLayouts);
    // Asked first, so that its dictionary is read while the fonts and the label's faces are
    // made ready.
    const Hyphenator& hyphenator = Hyphenator::greek();
    waitForFonts();
    const QString visible = visibleLabelPart(text, font, area);
    LayoutKey key{visible, visible.size() < text.size(), font.key(), area, logicalDpi};
    if (const LabelLayout* kept = layouts.object(key)) {
        return *kept;
    }
    auto* layout = new LabelLayout(layoutLabel(text, font, area, hyphenator));
    const LabelLayout result = *layout;
    layouts.insert(std::move(key), layout);
    return result;
}

} // namespace halvenrow
