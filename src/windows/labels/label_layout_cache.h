#pragma once

#include "labels/label_layout.h"

#include <QFont>
#include <QSize>
#include <QString>

namespace halvenrow {

// layoutLabel() with the Greek hyphenator, kept by text, area, font and the logical DPI the font
// is resolved for: every paint of a button asks again, and a bar lays out the same labels again
// at every load. Waits for the fonts first (waitForFonts()). Holds no font, so it may outlive the
// application. User-interface thread only.
LabelLayout cachedLabelLayout(const QString& text, const QFont& font, QSize area, int logicalDpi);

} // namespace halvenrow
