#include "labels/label_layout.h"

#include "labels/font_fit.h"
#include "labels/hyphenator.h"

#include <QFontInfo>
#include <QHash>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvenrow {

namespace {

// Widths of texts set in one line in one font, each measured once, by the text engine that
// draws them.
class TextWidths {
public:
    explicit TextWidths(QFont font)
        : m_font(std::move(font))
    {
    }

    qreal of(const QString& text)
    {
        const auto found = m_widths.constFind(text);
        if (found != m_widths.cend()) {
            return found.value();
        }
        QTextLayout layout(text, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(0);
        layout.endLayout();
        const qreal width = line.naturalTextWidth();
        // Glyphs from fallback fonts may make a line higher than the font's own.
        m_lineHeight = std::max(m_lineHeight, qCeil(line.height()));
        m_widths.insert(text, width);
        return width;
    }

    bool fits(const QString& text, qreal width) { return of(text) <= width; }

    // The height of the highest line measured so far.
    int lineHeight() const { return m_lineHeight; }

private:
    QFont m_font;
    QHash<QString, qreal> m_widths;
    int m_lineHeight = 0;
};

// A word of the label and where it starts in the label's words joined by single blanks.
struct Word {
    QString text;
    qsizetype from = 0;
};

struct Words {
    QList<Word> list;
    QString joined;
};

Words wordsOf(const QString& text)
{
    Words words;
    const qsizetype size = text.size();
    for (qsizetype start = 0; start < size;) {
        if (text.at(start).isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && !text.at(end).isSpace()) {
            ++end;
        }
        if (!words.joined.isEmpty()) {
            words.joined += u' ';
        }
        words.list.append({text.mid(start, end - start), words.joined.size()});
        words.joined += words.list.last().text;
        start = end;
    }
    return words;
}

// A place where a word may end a line, and whether a hyphen is added there.
struct WordBreak {
    qsizetype at;
    bool addsHyphen;
};

// The hyphenator's break points, and the place after each hyphen the word has itself.
QList<WordBreak> breaksOf(const QString& word, const Hyphenator& hyphenator)
{
    QList<WordBreak> breaks;
    for (const qsizetype point : hyphenator.breakPoints(word)) {
        breaks.append({point, true});
    }
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        if (word.at(i) == u'-' || word.at(i) == u'\u2010') {
            breaks.append({i + 1, false});
        }
    }
    std::sort(breaks.begin(), breaks.end(),
              [](const WordBreak& a, const WordBreak& b) { return a.at < b.at; });
    return breaks;
}

// The longest beginning of the text that fits the width with the ellipsis after it, cut only
// between characters as a reader sees them.
QString elided(const QString& text, TextWidths& widths, qreal width)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // No more characters than pixels show.
    for (qsizetype end = graphemes.toNextBoundary();
         end > 0 && static_cast<double>(ends.size()) <= width; end = graphemes.toNextBoundary()) {
        ends.append(end);
    }
    const auto shown = [&text](qsizetype end) {
        QString part = text.left(end);
        while (!part.isEmpty() && part.back().isSpace()) {
            part.chop(1);
        }
        return part + kLabelEllipsis;
    };
    // Widths grow with every character, so the longest that fits is found by halving.
    const auto firstTooWide = std::partition_point(
        ends.cbegin(), ends.cend(), [&](qsizetype end) { return widths.fits(shown(end), width); });
    return firstTooWide == ends.cbegin() ? kLabelEllipsis : shown(*(firstTooWide - 1));
}

enum class Breaking {
    BetweenWords,
    AtSyllables,
    // At syllables, and a word that still does not fit is elided.
    Eliding,
};

struct Line {
    QString shown;
    // Where its text begins in the label's joined words.
    qsizetype from = 0;
};

// Appends to lines the parts of a word too wide for a line, each as long as fits, broken where
// the word may be broken. Returns where the part left over begins, which fits on a line unless
// no break helps; stops once there are more lines than the limit.
qsizetype breakWord(const Word& word, TextWidths& widths, qreal width, qsizetype lineLimit,
                    const Hyphenator& hyphenator, QList<Line>& lines)
{
    const QList<WordBreak> breaks = breaksOf(word.text, hyphenator);
    const auto part = [&word](qsizetype start, const WordBreak& end) {
        return word.text.mid(start, end.at - start) + (end.addsHyphen ? kLabelHyphen : QString());
    };
    qsizetype start = 0;
    auto next = breaks.cbegin();
    while (lines.size() <= lineLimit) {
        // A part grows with every break, so they are tried from the nearest on: a long word is
        // measured a line at a time.
        std::optional<WordBreak> furthest;
        for (; next != breaks.cend() && widths.fits(part(start, *next), width); ++next) {
            furthest = *next;
        }
        if (next == breaks.cend() && widths.fits(word.text.mid(start), width)) {
            return start;
        }
        if (!furthest) {
            return start;
        }
        lines.append({part(start, *furthest), word.from + start});
        start = furthest->at;
    }
    return start;
}

// The words in lines no wider than the width, as many on each line as fit, until there are
// more lines than the limit; nothing when a word does not fit as breaking allows.
std::optional<QList<Line>> wrapWords(const Words& words, TextWidths& widths, qreal width,
                                     qsizetype lineLimit, Breaking breaking,
                                     const Hyphenator& hyphenator)
{
    QList<Line> lines;
    std::optional<Line> open;
    for (const Word& word : words.list) {
        if (lines.size() > lineLimit) {
            return lines;
        }
        if (open) {
            const QString joined = open->shown + u' ' + word.text;
            if (widths.fits(joined, width)) {
                open->shown = joined;
                continue;
            }
            lines.append(*open);
            open.reset();
        }
        if (widths.fits(word.text, width)) {
            open = Line{word.text, word.from};
            continue;
        }
        if (breaking == Breaking::BetweenWords) {
            return std::nullopt;
        }
        const qsizetype start = breakWord(word, widths, width, lineLimit, hyphenator, lines);
        const QString rest = word.text.mid(start);
        if (widths.fits(rest, width)) {
            open = Line{rest, word.from + start};
            continue;
        }
        if (breaking != Breaking::Eliding) {
            return std::nullopt;
        }
        lines.append({elided(rest, widths, width), word.from + start});
    }
    if (open) {
        lines.append(*open);
    }
    return lines;
}

QList<LabelFace> facesToTry(const QFont& font)
{
    QList<LabelFace> faces{{false, font.pointSizeF()}};
    for (const qreal size : shrinkingPointSizes(font, kSmallestLabelPointSize)) {
        faces.append({true, size});
    }
    return faces;
}

struct Attempt {
    LabelFace face;
    QFont font;
    TextWidths widths;
    int maxLines;
    // The label wrapped between words, once it has been and every word fitted a line: breaking
    // words then changes nothing.
    std::optional<QList<Line>> betweenWords;

    Attempt(const QFont& labelFont, const LabelFace& face, const Words& words, int areaHeight)
        : face(face)
        , font(labelFaceFont(labelFont, face))
        , widths(font)
    {
        // The whole label on one line gives the line height.
        widths.of(words.joined);
        maxLines = std::max(1, areaHeight / std::max(1, widths.lineHeight()));
    }

    // The lines as a layout in the face shown, which is this attempt's or one set alike.
    LabelLayout layout(const QList<Line>& lines, const LabelFace& shown) const
    {
        LabelLayout result{shown, {}, widths.lineHeight()};
        for (const Line& line : lines) {
            result.lines.append(line.shown);
        }
        return result;
    }
};

// Whether the text engine sets both fonts in the same font, as sizes that round to the same
// pixels are: every text then measures alike in them.
bool setInTheSameFont(const QFont& a, const QFont& b)
{
    const QFontInfo first(a);
    const QFontInfo second(b);
    return first.family() == second.family() && first.styleName() == second.styleName() &&
           first.pixelSize() == second.pixelSize() && first.weight() == second.weight() &&
           first.style() == second.style() && first.fixedPitch() == second.fixedPitch();
}

} // namespace

QFont labelFaceFont(const QFont& font, const LabelFace& face)
{
    QFont result = font;
    if (face.condensed) {
        // The family fontconfig actually gave, which may not be the one asked for.
        result.setFamilies({QFontInfo(font).family()});
        result.setStretch(QFont::SemiCondensed);
    }
    if (face.pointSize > 0) {
        result.setPointSizeF(face.pointSize);
    }
    return result;
}

QString visibleLabelPart(const QString& text, const QFont& font, QSize area)
{
    const qsizetype perLine = static_cast<qsizetype>(std::max(0, area.width())) + 1;
    // Every label shorter than one line of the narrowest characters shows whole.
    if (text.size() <= perLine) {
        return text;
    }
    TextWidths smallest(labelFaceFont(font, facesToTry(font).last()));
    smallest.of(QString());
    const qsizetype lines = area.height() / std::max(1, smallest.lineHeight()) + 1;
    const qsizetype budget = perLine * lines;
    return text.size() > budget ? text.left(budget) : text;
}

LabelLayout layoutLabel(const QString& text, const QFont& font, QSize area,
                        const Hyphenator& hyphenator)
{
    const QString shown = visibleLabelPart(text, font, area);
    const Words words = wordsOf(shown);
    const QList<LabelFace> faces = facesToTry(font);
    if (words.list.isEmpty() || area.width() <= 0 || area.height() <= 0) {
        return LabelLayout{faces.first(), {}, 0};
    }
    const qreal width = area.width();
    // Made as they are first needed, each measuring every text once for both passes. A face set
    // in the same font as an earlier one measures, wraps and fares as that one: its attempt is
    // that one's, and it is not tried again.
    std::vector<std::unique_ptr<Attempt>> attempts(faces.size());
    std::vector<std::optional<qsizetype>> attemptOf(faces.size());
    const auto attempt = [&](qsizetype k) -> qsizetype {
        if (!attemptOf[k]) {
            const QFont faceFont = labelFaceFont(font, faces[k]);
            attemptOf[k] = k;
            for (qsizetype j = 0; j < k; ++j) {
                if (attempts[j] && setInTheSameFont(attempts[j]->font, faceFont)) {
                    attemptOf[k] = j;
                    break;
                }
            }
            if (*attemptOf[k] == k) {
                attempts[k] = std::make_unique<Attempt>(font, faces[k], words, area.height());
            }
        }
        return *attemptOf[k];
    };
    const bool cut = shown.size() < text.size();
    if (!cut) {
        for (const Breaking breaking : {Breaking::BetweenWords, Breaking::AtSyllables}) {
            for (qsizetype k = 0; k < faces.size(); ++k) {
                if (attempt(k) != k) {
                    continue;
                }
                Attempt& tried = *attempts[k];
                if (breaking != Breaking::BetweenWords && tried.betweenWords) {
                    continue;
                }
                const std::optional<QList<Line>> lines =
                    wrapWords(words, tried.widths, width, tried.maxLines, breaking, hyphenator);
                if (breaking == Breaking::BetweenWords) {
                    tried.betweenWords = lines;
                }
                if (lines && lines->size() <= tried.maxLines) {
                    return tried.layout(*lines, tried.face);
                }
            }
        }
    }
    // Nothing shows the label whole: the smallest size shows the most of it.
    Attempt& smallest = *attempts[attempt(faces.size() - 1)];
    QList<Line> lines = smallest.betweenWords
                            ? *smallest.betweenWords
                            : *wrapWords(words, smallest.widths, width, smallest.maxLines,
                                         Breaking::Eliding, hyphenator);
    if (cut || lines.size() > smallest.maxLines) {
        lines.resize(std::min<qsizetype>(lines.size(), smallest.maxLines));
        Line& last = lines.last();
        last.shown = elided(words.joined.mid(last.from), smallest.widths, width);
    }
    return smallest.layout(lines, faces.last());
}

} // namespace halvenrow
