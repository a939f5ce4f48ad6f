#include "labels/hyphenator.h"

#include "codec/code_page.h"
#include "files/native_file.h"

#include <halvenrow/error.h>

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <hyphen.h>
#include <system_error>
#include <utility>

namespace halvenrow {

namespace {

// The largest dictionaries Debian ships are a few hundred kilobytes.
constexpr qsizetype kLargestDictionary = qsizetype{8} * 1024 * 1024;
// Fewer letters than this on either side of a break would leave a lone letter or two on a line.
constexpr int kLettersBesideABreak = 2;

HyphenDict* loadDictionary(const QString& path)
{
    if (fileKind(path) != FileKind::File) {
        return nullptr;
    }
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, kLargestDictionary);
    } catch (const Error&) {
        return nullptr;
    }
    // Pattern files are lines of text: anything else is no dictionary, whatever libhyphen would
    // make of it.
    const bool text = std::none_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value < 0x20 && byte != '\n' && byte != '\r' && byte != '\t';
    });
    if (bytes.isEmpty() || !text) {
        return nullptr;
    }
    // Read here with a bound, so libhyphen never opens a path itself.
    FILE* stream = fmemopen(bytes.data(), static_cast<size_t>(bytes.size()), "r");
    if (stream == nullptr) {
        return nullptr;
    }
    HyphenDict* dictionary = hnj_hyphen_load_file(stream);
    std::fclose(stream);
    return dictionary;
}

// Frees what hnj_hyphen_hyphenate3 allocated for replacements, which only some languages'
// patterns have.
struct Replacements {
    explicit Replacements(int size)
        : size(size)
    {
    }
    ~Replacements()
    {
        if (rep != nullptr) {
            for (int i = 0; i < size; ++i) {
                std::free(rep[i]);
            }
        }
        std::free(rep);
        std::free(pos);
        std::free(cut);
    }
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    int size;
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
};

// A letter, or a mark on one: a word's run of these is matched against the patterns whole.
bool isPartOfLetters(QChar c)
{
    return (c.isLetter() || c.isMark()) && !c.isSurrogate();
}

} // namespace

class Hyphenator::Dictionary {
public:
    // Nothing when the file holds no usable dictionary.
    static std::shared_ptr<const Dictionary> read(const QString& path);
    // A dictionary there is no need to wait for.
    static Loading ready(std::shared_ptr<const Dictionary> dictionary);
    // read() on a thread of its own.
    static Loading readInTheBackground(const QString& path);

    Dictionary(HyphenDict* patterns, const char* characterSet)
        : m_patterns(patterns)
        , m_codePage(characterSet)
    {
    }
    ~Dictionary() { hnj_hyphen_free(m_patterns); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Break points inside letters [start, end) of word, appended to points.
    void addBreakPoints(const QString& word, qsizetype start, qsizetype end,
                        QList<qsizetype>& points) const
    {
        QByteArray letters;
        letters.reserve(end - start);
        for (qsizetype i = start; i < end; ++i) {
            // One character for one: the positions found are positions in the word.
            const std::optional<char> byte = m_codePage.byte(word.at(i).toLower().unicode());
            if (!byte) {
                return;
            }
            letters.append(*byte);
        }
        const int size = static_cast<int>(letters.size());
        QByteArray hyphens(size + 5, '0');
        Replacements replacements(size);
        if (hnj_hyphen_hyphenate3(m_patterns, letters.constData(), size, hyphens.data(), nullptr,
                                  &replacements.rep, &replacements.pos, &replacements.cut,
                                  kLettersBesideABreak, kLettersBesideABreak, kLettersBesideABreak,
                                  kLettersBesideABreak) != 0) {
            return;
        }
        for (int i = 0; i + 1 < size; ++i) {
            // A replacement changes the letters around the break; the labels show them as
            // they are, so such a break is not taken.
            const bool replaced = replacements.rep != nullptr && replacements.rep[i] != nullptr;
            if ((hyphens.at(i) & 1) != 0 && !replaced) {
                points.append(start + i + 1);
            }
        }
    }

private:
    HyphenDict* m_patterns;
    CodePage m_codePage;
};

std::shared_ptr<const Hyphenator::Dictionary> Hyphenator::Dictionary::read(const QString& path)
{
    HyphenDict* patterns = loadDictionary(path);
    if (patterns == nullptr) {
        return nullptr;
    }
    // Patterns in UTF-8 mark their breaks by bytes, not characters.
    const QByteArray characterSet(
        patterns->cset, static_cast<qsizetype>(strnlen(patterns->cset, sizeof patterns->cset)));
    if (patterns->utf8 != 0) {
        hnj_hyphen_free(patterns);
        return nullptr;
    }
    try {
        return std::make_shared<const Dictionary>(patterns, characterSet.constData());
    } catch (const Error&) {
        hnj_hyphen_free(patterns);
        return nullptr;
    }
}

Hyphenator::Loading Hyphenator::Dictionary::ready(std::shared_ptr<const Dictionary> dictionary)
{
    std::promise<std::shared_ptr<const Dictionary>> promise;
    promise.set_value(std::move(dictionary));
    return promise.get_future().share();
}

Hyphenator::Loading Hyphenator::Dictionary::readInTheBackground(const QString& path)
{
    try {
        return std::async(std::launch::async, &Dictionary::read, path).share();
    } catch (const std::system_error&) {
        // No thread to be had: read now.
        return ready(read(path));
    }
}

Hyphenator::Hyphenator()
    : m_dictionary(Dictionary::ready(nullptr))
{
}

Hyphenator::Hyphenator(const QString& dictionaryPath)
    : m_dictionary(Dictionary::ready(Dictionary::read(dictionaryPath)))
{
}

Hyphenator::Hyphenator(Loading dictionary)
    : m_dictionary(std::move(dictionary))
{
}

Hyphenator::~Hyphenator() = default;

QList<qsizetype> Hyphenator::breakPoints(const QString& word) const
{
    QList<qsizetype> points;
    const qsizetype size = word.size();
    for (qsizetype start = 0; start < size;) {
        if (!isPartOfLetters(word.at(start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && isPartOfLetters(word.at(end))) {
            ++end;
        }
        if (end - start >= qsizetype{2} * kLettersBesideABreak) {
            if (const Dictionary* patterns = dictionary()) {
                patterns->addBreakPoints(word, start, end, points);
            }
        }
        start = end;
    }
    return points;
}

const Hyphenator& Hyphenator::greek()
{
    // Only C memory and code-page tables: safe to free after the application has gone. The
    // folder is chosen by the environment of the first use.
    static const Hyphenator hyphenator(
        Dictionary::readInTheBackground(greekDictionaryPath().value_or(QString())));
    return hyphenator;
}

std::optional<QString> greekDictionaryPath()
{
    QString folders = qEnvironmentVariable("XDG_DATA_DIRS");
    if (folders.isEmpty()) {
        folders = QStringLiteral("/usr/local/share:/usr/share");
    }
    for (const QString& folder : folders.split(u':', Qt::SkipEmptyParts)) {
        // Relative entries are ignored, as the XDG rules say.
        if (!QDir::isAbsolutePath(folder)) {
            continue;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("hyphen/hyph_el_GR.dic"));
        if (fileKind(path) == FileKind::File) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace halvenrow
