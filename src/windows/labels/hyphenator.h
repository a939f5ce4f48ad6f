#pragma once

#include <QList>
#include <QString>

#include <future>
#include <memory>
#include <optional>

namespace halvenrow {

// Where a word may be broken at the end of a line with a hyphen: the syllable boundaries that a
// libhyphen dictionary's patterns give.
class Hyphenator {
public:
    // Without a dictionary: no word has a break point.
    Hyphenator();
    // The dictionary in that file. Without a break point in any word when there is no such
    // regular file, when it is larger than any dictionary, cannot be read or is no text, when
    // libhyphen cannot load it, or when it is not written in a single-byte character set.
    explicit Hyphenator(const QString& dictionaryPath);
    ~Hyphenator();
    Hyphenator(const Hyphenator&) = delete;
    Hyphenator& operator=(const Hyphenator&) = delete;

    bool hasDictionary() const { return dictionary() != nullptr; }

    // Positions p, ascending, where the word may be broken between word[p - 1] and word[p]. Only
    // inside a run of at least four letters (marks on them included) that the dictionary's
    // character set holds all of, since the patterns know neither punctuation nor capitals: the
    // run is matched in lower case, and leaves at least two letters on each side of a break.
    QList<qsizetype> breakPoints(const QString& word) const;

    // The Greek patterns where the system keeps them (greekDictionaryPath() at the first use),
    // kept for the process; every label on the user-interface thread shares them. Read on a
    // thread of their own from the first use on, since few labels need a syllable break: only a
    // word that may be broken waits for them.
    static const Hyphenator& greek();

private:
    class Dictionary;
    using Loading = std::shared_future<std::shared_ptr<const Dictionary>>;

    explicit Hyphenator(Loading dictionary);
    // Waits for the dictionary while it is being read.
    const Dictionary* dictionary() const { return m_dictionary.get().get(); }

    Loading m_dictionary;
};

// "hyphen/hyph_el_GR.dic" in the first data folder of XDG_DATA_DIRS (by default /usr/local/share
// and /usr/share) that holds one; nothing when none does.
std::optional<QString> greekDictionaryPath();

} // namespace halvenrow
