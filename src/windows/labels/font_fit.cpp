/*
 * Finds the largest size, in quarter-point steps, at which wrapped text fits a box.
 * fitWrappedText() goes down the sizes from shrinkingPointSizes() and stops at the first that
 * showsWhole() accepts after laying the text out.
 */
#include "labels/font_fit.h"

#include "labels/font_wait.h"

#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace halvenrow {

namespace {

constexpr qreal kSizeStep = 0.25;

bool showsWhole(const QString& text, const QFont& font, QSizeF box)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\n" is measured as one line, while "a\n\n" keeps one empty line that takes up height.
    if (lines.size() > 1 && lines.last().isEmpty()) {
        lines.removeLast();
    }
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    qreal used = 0;
    for (const QString& line : lines) {
        QTextLayout layout(line, font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(box.width());
            row.setLeadingIncluded(true);
            used += row.height();
            // Word wrap never splits a word, so one too wide for the box shows as a row wider than
            // it.
            if (row.naturalTextWidth() > box.width()) {
                layout.endLayout();
                return false;
            }
        }
        layout.endLayout();
    }
    return used <= box.height();
}

} // namespace

QList<qreal> shrinkingPointSizes(const QFont& font, qreal smallest)
{
    const qreal size = font.pointSizeF();
    QList<qreal> sizes{size};
    // pointSizeF() is -1 for a font sized in pixels, so there is nothing to step down from.
    if (size <= 0) {
        return sizes;
    }
    // From 9 with a smallest of 8.3 the sizes are 9, 8.75 and 8.5.
    for (int step = 1; size - step * kSizeStep >= smallest; ++step) {
        sizes.append(size - step * kSizeStep);
    }
    return sizes;
}

FittedFont fitWrappedText(const QString& text, const QFont& font, QSizeF box, qreal smallest)
{
    waitForFonts();
    FittedFont fitted{font};
    for (const qreal size : shrinkingPointSizes(font, smallest)) {
        if (size > 0) {
            fitted.font.setPointSizeF(size);
        }
        fitted.whole = showsWhole(text, fitted.font, box);
        if (fitted.whole) {
            break;
        }
    }
    return fitted;
}

} // namespace halvenrow
