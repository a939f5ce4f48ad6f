/*
 * Checks a label's line breaks against a table of the places where its words may be broken. The
 * table is keyed by the word without its bars. The check walks the lines with one position in the
 * label's text, moves it past what each line shows, and returns at the first line that does not
 * fit.
 */
#include "support/whole_words.h"

#include "labels/label_layout.h"

namespace halvenrow::testing {

Syllables::Syllables(std::initializer_list<const char16_t*> words)
{
    for (const char16_t* written : words) {
        const QString parts = QString::fromUtf16(written);
        QString word;
        QList<qsizetype> boundaries;
        for (const QChar c : parts) {
            if (c == u'|') {
                // The boundary is the number of letters so far: "ab|cd|e" is stored as "abcde"
                // with 2 and 4.
                boundaries.append(word.size());
            } else {
                word += c;
            }
        }
        m_boundaries.insert(word, boundaries);
    }
}

QString wordBreakProblem(const QString& label, const QStringList& lines, const Syllables& syllables)
{
    // Runs of white space become one blank, so stepping over a gap is always a step of one.
    const QString joined = label.simplified();
    // A label of a megabyte is named by its beginning.
    const QString named = label.size() > 40 ? label.left(40) + QStringLiteral("...") : label;
    qsizetype at = 0; // where the next line's text begins in joined
    for (const QString& line : lines) {
        const QString rest = joined.mid(at);
        const auto problem = [&](const char* what) {
            return QStringLiteral("line \"%1\" of \"%2\" %3").arg(line, named, QLatin1String(what));
        };
        if (line.endsWith(kLabelEllipsis)) {
            const QString beginning = line.chopped(kLabelEllipsis.size());
            if (!rest.startsWith(beginning)) {
                return problem("is no elided beginning of what follows");
            }
            // The rest of the cut word is skipped: in "one two", a line showing "on" and the
            // ellipsis moves the position to 4, the start of "two".
            const qsizetype nextBlank = joined.indexOf(u' ', at + beginning.size());
            at = nextBlank < 0 ? joined.size() : nextBlank + 1;
            continue;
        }
        if (rest.startsWith(line)) {
            const qsizetype end = at + line.size();
            if (end == joined.size() || joined.at(end) == u' ') {
                at = end + 1;
                continue;
            }
            // After a hyphen of the word's own.
            if (line.endsWith(kLabelHyphen)) {
                at = end;
                continue;
            }
            return problem("ends inside a word without a hyphen");
        }
        if (!line.endsWith(kLabelHyphen) || !rest.startsWith(line.chopped(kLabelHyphen.size()))) {
            return problem("does not show the text that follows");
        }
        // With a one-character hyphen, "win-" at position 3 of "my window" gives a break at 6, a
        // word from 3 to 9 and boundary 3. The word runs from blank to blank, so punctuation
        // attached to it is part of the key.
        const qsizetype breakAt = at + line.size() - kLabelHyphen.size();
        const qsizetype wordStart = joined.lastIndexOf(u' ', breakAt - 1) + 1;
        qsizetype wordEnd = joined.indexOf(u' ', breakAt);
        wordEnd = wordEnd < 0 ? joined.size() : wordEnd;
        const QString word = joined.mid(wordStart, wordEnd - wordStart);
        if (!syllables.boundaries(word).contains(breakAt - wordStart)) {
            return problem("breaks its word between syllables' letters");
        }
        at = breakAt;
    }
    const bool lastElided = !lines.isEmpty() && lines.last().endsWith(kLabelEllipsis);
    // After the last whole word the position is one past the end, which is why this is not a test
    // for equality.
    if (at < joined.size() && !lastElided) {
        return QStringLiteral("\"%1\" is not shown whole in %2 lines without an ellipsis")
            .arg(named)
            .arg(lines.size());
    }
    return QString();
}

} // namespace halvenrow::testing
