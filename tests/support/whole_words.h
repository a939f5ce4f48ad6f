#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace halvenrow::testing {

// Where each word may be broken, written as the word with a bar at each syllable boundary:
// "Ζε|σταί|νο|μαι". Words not listed have none.
class Syllables {
public:
    Syllables(std::initializer_list<const char16_t*> words);
    QList<qsizetype> boundaries(const QString& word) const { return m_boundaries.value(word); }

private:
    QHash<QString, QList<qsizetype>> m_boundaries;
};

// Why the lines do not show the label with its words whole; empty when they do. A line ends
// after a word, or inside one at one of its syllable boundaries with a hyphen added, or with
// the ellipsis after a beginning of what follows (the rest of that word is not shown, and after
// the last line nothing more). Every word of the label is shown unless a line is elided.
QString wordBreakProblem(const QString& label, const QStringList& lines,
                         const Syllables& syllables);

} // namespace halvenrow::testing
