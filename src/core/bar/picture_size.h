#pragma once

#include <QSize>

#include <optional>

namespace halvenrow {

// A raster picture is decoded this much larger than the area it fills, up to its own size, so
// that a slightly larger button needs no second decode.
inline constexpr double kDecodeHeadroom = 1.25;

// The largest size of the picture's shape that fits the area: what a picture fills.
QSize fittedSize(QSize picture, QSize area);

// The size to decode a picture of the given size at so that it is drawn sharp into an area of
// device pixels; nothing when `held` (what is decoded, or on its way) already serves, or the area
// is empty. A raster picture held at least as large as it is drawn serves, however much larger
// (it is scaled down when drawn), and so does one decoded whole; a vector picture is drawn
// exactly at the size it fills.
std::optional<QSize> sizeToDecode(QSize picture, bool vector, QSize area,
                                  std::optional<QSize> held);

} // namespace halvenrow
