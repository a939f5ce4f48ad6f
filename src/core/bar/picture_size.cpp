/*
 * Works out in whole pixels how large a picture is drawn and whether it must be decoded again,
 * with fittedSize as the measure for both.
 */
#include "bar/picture_size.h"

namespace halvenrow {

QSize fittedSize(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty()) {
        return {};
    }
    // Rounding can bring a side to 0: 1000x1 in 100x100 scales to 100x0, which becomes 100x1.
    return picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::optional<QSize> sizeToDecode(QSize picture, bool vector, QSize area, std::optional<QSize> held)
{
    const QSize drawn = fittedSize(picture, area);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    if (vector) {
        return held == drawn ? std::nullopt : std::optional<QSize>(drawn);
    }
    const QSize needed = drawn.boundedTo(picture);
    // Sizes of one shape rounded apart by a pixel serve alike.
    if (held && held->width() + 1 >= needed.width() && held->height() + 1 >= needed.height()) {
        return std::nullopt;
    }
    const QSize roomy = (QSizeF(drawn) * kDecodeHeadroom).toSize();
    return fittedSize(picture, roomy).boundedTo(picture);
}

} // namespace halvenrow
