#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

namespace halvenrow {

// The point sizes a text is tried in until it fits, largest first: the font's own, then a
// quarter point smaller at each step down to the smallest, never below it. A font sized in
// pixels is tried only as it is.
QList<qreal> shrinkingPointSizes(const QFont& font, qreal smallest);

// A font made small enough for a text, and whether the text then shows whole.
struct FittedFont {
    QFont font;
    bool whole = false;
};

// The font in the first of its shrinking sizes in which the text, its lines wrapped at blanks,
// shows whole in the box: no word wider than the box, all rows within its height. At the
// smallest size when none shows it whole. The empty line after a final line break needs no room.
// Waits for the fonts first (waitForFonts()).
FittedFont fitWrappedText(const QString& text, const QFont& font, QSizeF box, qreal smallest);

} // namespace halvenrow
