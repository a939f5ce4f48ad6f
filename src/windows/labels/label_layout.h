#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

namespace halvenrow {

class Hyphenator;

// The smallest size a label is set in: below it the letters are too small to read.
inline constexpr qreal kSmallestLabelPointSize = 7.0;
// Ends a line where a word is broken at a syllable boundary.
inline const QString kLabelHyphen = QStringLiteral("-");
// Ends what is shown of a label or of a word that does not fit.
inline const QString kLabelEllipsis = QStringLiteral("…");

// The face and size a label is set in: the label font's own face, or the condensed face of its
// family.
struct LabelFace {
    bool condensed = false;
    qreal pointSize = 0;
    friend bool operator==(const LabelFace&, const LabelFace&) = default;
};

// The label font in that face and size.
QFont labelFaceFont(const QFont& font, const LabelFace& face);

// A label set in lines, top to bottom, each to be drawn as one line in the face's font.
struct LabelLayout {
    LabelFace face;
    QStringList lines;
    // Pixels from one line's top to the next.
    int lineHeight = 0;
    friend bool operator==(const LabelLayout&, const LabelLayout&) = default;
};

// Lays a label out in an area of pixels (width × the height it may take), measuring with the
// same text engine that draws it. A line ends between words, never inside one, in the first of
// these that shows every word whole: the font as given; its condensed face; that face smaller in
// steps down to kSmallestLabelPointSize. Then, in the same order, words too wide for a line are
// broken at the hyphenator's break points, each part but the last ending in kLabelHyphen.
// Failing that, at the smallest size, a word that still does not fit and the last line of a
// label with more lines than the height holds end in kLabelEllipsis; letters are never parted
// without it. Blanks of any kind separate the words; an empty area gives no lines.
LabelLayout layoutLabel(const QString& text, const QFont& font, QSize area,
                        const Hyphenator& hyphenator);

// The beginning of a label that is all an area can show: each character that shows is at least
// a pixel wide and no line is lower than one at the smallest size. A label of a megabyte is
// neither laid out nor looked up whole.
QString visibleLabelPart(const QString& text, const QFont& font, QSize area);

} // namespace halvenrow
