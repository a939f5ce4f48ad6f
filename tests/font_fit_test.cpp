/*
 * Tests how a font is made smaller until a wrapped text fits its box: first the list of sizes to
 * try, then the font chosen and the flag that says whether the whole text shows. Where a close fit
 * matters, the box is measured from the font's own metrics, so the tests do not rest on one font's
 * exact widths.
 */
#include "labels/font_fit.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

namespace halvenrow {
namespace {

QFont fontOf(qreal pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(pointSize);
    // Lets Qt pick a sans serif font where Tahoma is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

TEST(FontFit, shrinksInQuarterPointsDownToTheSmallestAndNeverBelow)
{
    struct Case {
        qreal size;
        qreal smallest;
        QList<qreal> sizes;
    };
    // From 8.1 the steps are 7.85 and 7.6; the next would be 7.35, below 7.5, so the list ends
    // without trying 7.5 itself.
    const Case cases[] = {
        {8.25, 7.0, {8.25, 8.0, 7.75, 7.5, 7.25, 7.0}},
        {8.1, 7.5, {8.1, 7.85, 7.6}},
        // Already below the smallest: tried only as it is.
        {6.0, 7.0, {6.0}},
    };
    for (const Case& c : cases) {
        const QList<qreal> sizes = shrinkingPointSizes(fontOf(c.size), c.smallest);
        ASSERT_EQ(sizes.size(), c.sizes.size()) << c.size;
        for (qsizetype k = 0; k < sizes.size(); ++k) {
            EXPECT_DOUBLE_EQ(sizes[k], c.sizes[k]) << c.size << " step " << k;
        }
    }
    QFont inPixels = fontOf(8.25);
    // A size in pixels leaves the point size at -1, so there is nothing to step down from.
    inPixels.setPixelSize(11);
    EXPECT_EQ(shrinkingPointSizes(inPixels, 7.0), QList<qreal>{inPixels.pointSizeF()})
        << "a font in pixels is not made smaller";
}

TEST(FontFit, aTextThatFitsKeepsItsFont)
{
    const QFont font = fontOf(8.25);
    const FittedFont fitted = fitWrappedText(QStringLiteral("Νερό"), font, {400, 100}, 6.0);
    EXPECT_TRUE(fitted.whole);
    EXPECT_EQ(fitted.font, font);
}

TEST(FontFit, aTextTooLargeTakesTheLargestSizeThatShowsItWhole)
{
    const QString text = QStringLiteral("Δείχνοντας το σύμβολο που επιθυμείτε στον πίνακα");
    const QFont font = fontOf(8.25);
    // At the design size two lines, a line and a half high: smaller, two lines fit.
    const QFontMetricsF metrics(font);
    // The box stays fixed while the font shrinks. Two lines fit once the line height falls to
    // about 1.6 / 2 = 0.8 of the design's, near 6.6 points and so above the limit of 6.0.
    const QSizeF box(0.6 * metrics.horizontalAdvance(text), 1.6 * metrics.lineSpacing());
    const FittedFont fitted = fitWrappedText(text, font, box, 6.0);
    ASSERT_TRUE(fitted.whole);
    const qreal size = fitted.font.pointSizeF();
    EXPECT_LT(size, 8.25);
    EXPECT_GE(size, 6.0);
    // Start and limit are the same, so only this one size is tried.
    EXPECT_FALSE(fitWrappedText(text, fontOf(size + 0.25), box, size + 0.25).whole)
        << "a quarter point larger does not fit";
}

TEST(FontFit, aTextThatNeverFitsEndsAtTheSmallestSize)
{
    const FittedFont fitted =
        fitWrappedText(QStringLiteral("Ζεσταίνομαι"), fontOf(8.25), {10, 100}, 7.0);
    EXPECT_FALSE(fitted.whole) << "a word wider than the box";
    EXPECT_DOUBLE_EQ(fitted.font.pointSizeF(), 7.0);
}

TEST(FontFit, theEmptyLineAfterAFinalLineBreakNeedsNoRoom)
{
    const QFont font = fontOf(8.25);
    const QFontMetricsF metrics(font);
    // Room for one line and a half, at the design size only.
    const QSizeF box(200, 1.5 * metrics.lineSpacing());
    // With the limit at the design size nothing can shrink, so the result depends on the line
    // count alone.
    EXPECT_TRUE(fitWrappedText(QStringLiteral("Νερό\n"), font, box, 8.25).whole);
    EXPECT_FALSE(fitWrappedText(QStringLiteral("Νερό\nΦαγητό"), font, box, 8.25).whole);
}

} // namespace
} // namespace halvenrow
