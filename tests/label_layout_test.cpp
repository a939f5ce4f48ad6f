/*
 * Tests the way from a Greek word to the lines on a button: finding the dictionary, loading it,
 * breaking words at syllables, and choosing a font face and lines that fit an area. The layout
 * tests hand the shared Greek hyphenator or an empty one to layoutLabel, then check the result
 * against expected lines, a separate syllable list and the pixels that drawing produces. The
 * expected breaks and faces depend on the installed dictionary and fonts, so a different font can
 * change which step of the layout is reached.
 */
#include "labels/hyphenator.h"
#include "labels/label_layout.h"
#include "support/bad_input_fixture.h"
#include "support/use_mode_fixture.h"
#include "support/whole_words.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace halvenrow {
namespace {

// The label font of every button.
QFont buttonFont()
{
    // The style hint guides Qt to a sans serif font where the named family is missing. The
    // expected lines further down hold for the widths of the font that Qt finds here.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The word with "=" at each of the hyphenator's break points.
QString hyphenated(const Hyphenator& hyphenator, const QString& word)
{
    QString marked = word;
    const QList<qsizetype> points = hyphenator.breakPoints(word);
    // Goes from the last point to the first, since each insertion moves everything behind it. For
    // ζεσταίνομαι the points are 2, 6 and 8; inserting at 2 first would push the other two off by
    // one.
    for (auto point = points.crbegin(); point != points.crend(); ++point) {
        marked.insert(*point, u'=');
    }
    return marked;
}

struct HyphenationCase {
    const char* name;
    const char16_t* word;
    const char16_t* hyphenated;
};

// Break points count UTF-16 units of the whole string, not letters of the word: the emoji takes
// two units, so the breaks in βοήθεια after it are at 4 and 5. A digit separates two runs of
// letters, and each run is broken as a word of its own.
const HyphenationCase kHyphenationCases[] = {
    {"lowerCase", u"ζεσταίνομαι", u"ζε=σταί=νο=μαι"},
    {"capitalFirst", u"Κουράστηκα", u"Κου=ράστη=κα"},
    {"allCapitals", u"ΖΕΣΤΑΙΝΟΜΑΙ", u"ΖΕ=ΣΤΑΙ=ΝΟ=ΜΑΙ"},
    {"twoSyllables", u"Νερό", u"Νε=ρό"},
    {"punctuationAround", u"«Τουαλέτα!»", u"«Τουα=λέτα!»"},
    {"afterACharacterOfTwoUnits", u"😀βοήθεια", u"😀βο=ή=θεια"},
    {"twoWordsJoinedByADigit", u"φαγητό2νερό", u"φα=γη=τό2νε=ρό"},
    {"tooShortToBreak", u"Ναι", u"Ναι"},
    {"noGreekLetters", u"Supercalifragilistic", u"Supercalifragilistic"},
    // A combining accent is outside the dictionary's character set: no break rather than one
    // the patterns never saw.
    {"decomposedAccent", u"ζεσται\u0301νομαι", u"ζεσται\u0301νομαι"},
    {"empty", u"", u""},
};

class HyphenatorGreek : public ::testing::TestWithParam<HyphenationCase> {};

TEST_P(HyphenatorGreek, breaksAtSyllableBoundariesOfTheLetters)
{
    const Hyphenator& greek = Hyphenator::greek();
    // Stops here when the dictionary is not installed, so that the failure names the package and
    // not a missing break.
    ASSERT_TRUE(greek.hasDictionary()) << "scripts/install-deps installs hyphen-el";
    EXPECT_EQ(hyphenated(greek, QString::fromUtf16(GetParam().word)),
              QString::fromUtf16(GetParam().hyphenated));
}

INSTANTIATE_TEST_SUITE_P(Hyphenator, HyphenatorGreek, ::testing::ValuesIn(kHyphenationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DictionaryCase {
    const char* name;
    // Makes what stands at the path.
    std::function<void(const QString& path)> make;
    // Whether hasDictionary() must be true once the file is in place.
    bool loads;
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this helper returns, so the bytes are on hand for the reader that
    // comes next. A failed ASSERT leaves only this helper, not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What stands at the path may be no regular file at all. Opening a fifo for reading normally waits
// for a writer, and none comes here, so a plain open would hang the test. The loading cases hold
// one pattern, where \xe3 is γ in ISO 8859-7 and the odd number before it permits a break in front
// of it.
const DictionaryCase kDictionaryCases[] = {
    {"missing", [](const QString&) {}, false},
    {"folder", [](const QString& path) { QDir().mkpath(path); }, false},
    {"fifo",
     [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
     false},
    {"empty", [](const QString& path) { writeBytes(path, {}); }, false},
    {"unknownCharacterSet", [](const QString& path) { writeBytes(path, "NO-SUCH-SET\nα1\n"); },
     false},
    {"utf8Patterns",
     [](const QString& path) {
         // The literal is split because a hex escape takes every hex digit that follows: in one
         // piece, the pattern's 1 would become part of \xb1.
         writeBytes(path, "UTF-8\n\xce\xb1"
                          "1\n");
     },
     false},
    {"garbage", [](const QString& path) { writeBytes(path, testing::garbageBytes(4096)); }, false},
    {"garbageAfterTheCharacterSet",
     [](const QString& path) { writeBytes(path, "ISO8859-7\n" + testing::garbageBytes(4096, 7)); },
     false},
    {"linkToNothing",
     [](const QString& path) { ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); },
     false},
    {"linkToPatterns",
     [](const QString& path) {
         writeBytes(path + QStringLiteral(".real"), "ISO8859-7\n1\xe3\n");
         ASSERT_TRUE(QFile::link(path + QStringLiteral(".real"), path));
     },
     true},
    {"patternsOfItsOwn", [](const QString& path) { writeBytes(path, "ISO8859-7\n1\xe3\n"); }, true},
};

class HyphenatorDictionary : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(HyphenatorDictionary, breaksOnlyWithAUsableOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hyph_el_GR.dic"));
    GetParam().make(path);
    const Hyphenator hyphenator(path);
    // The word checked next is in capitals while the pattern holds a small γ, so matching must
    // ignore case. Its breaks are at 2, 4 and 6, with none before the first letter.
    EXPECT_EQ(hyphenator.hasDictionary(), GetParam().loads);
    // The usable ones break before every γ.
    EXPECT_EQ(hyphenated(hyphenator, QStringLiteral("ΓΑΓΑΓΑΓΑ")),
              GetParam().loads ? QStringLiteral("ΓΑ=ΓΑ=ΓΑ=ΓΑ") : QStringLiteral("ΓΑΓΑΓΑΓΑ"));
}

INSTANTIATE_TEST_SUITE_P(Hyphenator, HyphenatorDictionary, ::testing::ValuesIn(kDictionaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets XDG_DATA_DIRS for one test and puts back what it was.
class DataFolders {
public:
    explicit DataFolders(const QByteArray& value)
        : m_previous(qgetenv("XDG_DATA_DIRS"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_DIRS"))
    {
        // The members have already taken the old state when this body runs; setting the variable
        // earlier would lose it.
        qputenv("XDG_DATA_DIRS", value);
    }
    ~DataFolders()
    {
        // qgetenv gives an empty value both for an unset variable and for an empty one, so the
        // flag decides between putting back and removing.
        if (m_wasSet) {
            qputenv("XDG_DATA_DIRS", m_previous);
        } else {
            qunsetenv("XDG_DATA_DIRS");
        }
    }

private:
    QByteArray m_previous;
    bool m_wasSet;
};

TEST(GreekDictionaryPath, isLookedForInTheDataFoldersInTheirOrder)
{
    QTemporaryDir first;
    QTemporaryDir second;
    QDir(second.path()).mkpath(QStringLiteral("hyphen"));
    writeBytes(second.filePath(QStringLiteral("hyphen/hyph_el_GR.dic")), "ISO8859-7\n");
    // The first folder holds no dictionary, so the search has to go on to the second.
    const QByteArray both = QFile::encodeName(first.path() + u':' + second.path());
    {
        const DataFolders folders(both);
        EXPECT_EQ(greekDictionaryPath(), second.filePath(QStringLiteral("hyphen/hyph_el_GR.dic")));
    }
    {
        // A relative entry is not looked in, even where it names a folder that holds one.
        const QString previous = QDir::currentPath();
        // From here hyphen/.. leads back to the second folder, which does hold a dictionary, so a
        // search that followed relative entries would find it. The current folder belongs to the
        // whole process and is put back before the temporary folder is removed.
        QDir::setCurrent(second.path());
        const DataFolders folders("hyphen/..:" + QFile::encodeName(first.path()));
        EXPECT_EQ(greekDictionaryPath(), std::nullopt);
        QDir::setCurrent(previous);
    }
    {
        const DataFolders folders("");
        const std::optional<QString> system = greekDictionaryPath();
        // The value is read below, so an empty result must end the test here. Only the end of the
        // path is compared, which leaves open under which prefix the package is installed.
        ASSERT_TRUE(system.has_value()) << "scripts/install-deps installs hyphen-el";
        EXPECT_TRUE(system->endsWith(QStringLiteral("/share/hyphen/hyph_el_GR.dic")))
            << system->toStdString();
    }
}

// The columns that drawing shows ink in, for a line drawn centred in width as the button draws
// it, the area starting at column 10.
std::pair<int, int> inkColumns(const QString& line, const QFont& font, int width)
{
    // Leaves 10 columns on either side, so ink beyond the area has somewhere to show. For a width
    // of 46 the image has 66 columns and the area is columns 10 to 55.
    QImage image(width + 20, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 0, width, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     line);
    painter.end();
    // Start values that any inked pixel replaces. A line without ink keeps them and returns {56,
    // -11} for a width of 46.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any shade other than pure white counts, so the pale edge of a smoothed letter is ink
            // too.
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left - 10, right - 10};
}

// The places where a word may be divided, written down independently of the dictionary. They may
// allow more than the hyphenator uses: Κου|ρά|στη|κα here, but Κου=ράστη=κα from the patterns.
const testing::Syllables kSyllables{
    u"Ζε|σταί|νο|μαι",  u"Κου|ρά|στη|κα", u"Του|α|λέ|τα", u"Κρυ|ώ|νω",
    u"Φα|γη|τό",        u"Βο|ή|θει|α",    u"Νε|ρό",       u"ΖΕ|ΣΤΑΙ|ΝΟ|ΜΑΙ",
    u"Ζε|σταί|νο|μαι!", u"τουα|λέ|τα",    u"Πο|νά|ω",     u"Ό|χι",
};

struct LayoutCase {
    const char* name;
    const char16_t* text;
    QSize area;
    // Whether the font is condensed, then its point size. The rows show the order of preference:
    // at width 46 Τουαλέτα stays whole by going condensed and down to 7.75, while Ζεσταίνομαι, too
    // wide even so, is broken in the normal face at 8.25. Every row that ends in an ellipsis has
    // the last resort, condensed at 7.
    LabelFace face;
    // Includes the hyphen or ellipsis that the layout adds. A hyphen already in the text serves as
    // the break and is not doubled, as in Αλφα-Βήτα.
    QStringList lines;
};

// The seen failures and each step of the order, at the face widths of the bars.
const LayoutCase kLayoutCases[] = {
    {"fitsAsItIs", u"Νερό", {46, 50}, {false, 8.25}, {QStringLiteral("Νερό")}},
    {"fitsWhereTheOtherEngineSaidSo",
     u"Κρυώνω",
     {45, 100},
     {true, 8.25},
     {QStringLiteral("Κρυώνω")}},
    {"fitsCondensedAndSmaller", u"Τουαλέτα", {46, 50}, {true, 7.75}, {QStringLiteral("Τουαλέτα")}},
    {"breaksAtASyllable",
     u"Ζεσταίνομαι",
     {46, 50},
     {false, 8.25},
     {QStringLiteral("Ζεσταί-"), QStringLiteral("νομαι")}},
    {"breaksAtTwoSyllables",
     u"Κουράστηκα",
     {46, 50},
     {false, 8.25},
     {QStringLiteral("Κου-"), QStringLiteral("ράστη-"), QStringLiteral("κα")}},
    {"breaksCapitals",
     u"ΖΕΣΤΑΙΝΟΜΑΙ",
     {40, 50},
     {false, 8.25},
     {QStringLiteral("ΖΕ-"), QStringLiteral("ΣΤΑΙ-"), QStringLiteral("ΝΟΜΑΙ")}},
    {"keepsPunctuationWithItsWord",
     u"Ζεσταίνομαι!",
     {46, 50},
     {false, 8.25},
     {QStringLiteral("Ζεσταί-"), QStringLiteral("νομαι!")}},
    {"breaksCondensedToFitTheHeight",
     u"Κουράστηκα",
     {46, 26},
     {true, 8.25},
     {QStringLiteral("Κου-"), QStringLiteral("ράστηκα")}},
    {"elidesABrokenWordTheHeightCannotHold",
     u"Ζεσταίνομαι",
     {46, 20},
     {true, 7},
     {QStringLiteral("Ζεσταίνο…")}},
    {"smallerToFitTheHeight",
     u"Θέλω να πάω στην τουαλέτα τώρα",
     {46, 50},
     {true, 7.75},
     {QStringLiteral("Θέλω να"), QStringLiteral("πάω στην"), QStringLiteral("τουαλέτα"),
      QStringLiteral("τώρα")}},
    {"breaksAfterAHyphenOfItsOwn",
     u"Αλφα-Βήτα",
     {40, 50},
     {false, 8.25},
     {QStringLiteral("Αλφα-"), QStringLiteral("Βήτα")}},
    {"blanksOfAnyKind",
     u"  Θέλω\tνερό\r\n",
     {46, 50},
     {false, 8.25},
     {QStringLiteral("Θέλω"), QStringLiteral("νερό")}},
    {"elidesAWordWithoutABreakThatFits", u"Κρυώνω", {30, 50}, {true, 7}, {QStringLiteral("Κρυώ…")}},
    {"elidesAWordOfNoGreek",
     u"Supercalifragilistic",
     {46, 50},
     {true, 7},
     {QStringLiteral("Supercali…")}},
    {"elidesWhatTheHeightCannotHold",
     u"Θέλω να πάω στην τουαλέτα τώρα",
     {30, 50},
     {true, 7},
     {QStringLiteral("Θέλω"), QStringLiteral("να πάω"), QStringLiteral("στην"),
      QStringLiteral("τουα…")}},
    {"breaksAndElides",
     u"Ζεσταίνομαι",
     {20, 50},
     {true, 7},
     {QStringLiteral("Ζε-"), QStringLiteral("στ…")}},
};

class LabelLayoutHardWords : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LabelLayoutHardWords, keepWordsWholeOrBreakThemAtSyllablesWithAHyphen)
{
    const LayoutCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    const QFont font = buttonFont();
    const LabelLayout layout = layoutLabel(text, font, c.area, Hyphenator::greek());
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_EQ(layout.face, c.face);
    EXPECT_EQ(testing::wordBreakProblem(text, layout.lines, kSyllables), QString());
    // Measuring and drawing below use the face that was chosen, not the font passed in.
    const QFont drawn = labelFaceFont(font, layout.face);
    EXPECT_GE(layout.lineHeight, QFontMetrics(drawn).height());
    // Several lines must fit the height: four lines in 50 pixels allow a line height of at most
    // 12, as 4 × 13 is 52. The maximum lets a single line stand in an area lower than the line
    // itself.
    EXPECT_LE(layout.lines.size() * layout.lineHeight,
              std::max(c.area.height(), layout.lineHeight));
    // Checks real pixels as well as the layout's own measure, since a glyph can reach beyond its
    // advance width. Valid columns run from 0 to width - 1.
    for (const QString& line : layout.lines) {
        const auto [left, right] = inkColumns(line, drawn, c.area.width());
        EXPECT_GE(left, 0) << line.toStdString();
        EXPECT_LT(right, c.area.width()) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LabelLayout, LabelLayoutHardWords, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelLayout, theCondensedFaceIsOfTheSameFamilyAndNarrower)
{
    const QFont font = buttonFont();
    const QFont condensed = labelFaceFont(font, {true, 8.25});
    // QFontInfo tells which font was really matched; QFont would only repeat the request.
    EXPECT_EQ(QFontInfo(condensed).family(), QFontInfo(font).family());
    EXPECT_EQ(QFontInfo(condensed).styleName(), QStringLiteral("Condensed"))
        << "scripts/install-deps installs fonts-dejavu-extra";
    EXPECT_LT(QFontMetricsF(condensed).horizontalAdvance(QStringLiteral("Ζεσταίνομαι")),
              QFontMetricsF(font).horizontalAdvance(QStringLiteral("Ζεσταίνομαι")));
    // The size comes from the face and replaces the 8.25 of the font passed in.
    EXPECT_DOUBLE_EQ(labelFaceFont(font, {true, 7}).pointSizeF(), 7.0);
}

TEST(LabelLayout, withoutADictionaryAWordTooWideIsElidedNotCut)
{
    // A default Hyphenator has no break points to offer. The same word and area give two lines
    // with the Greek dictionary, but here one line in the smallest condensed face.
    const LabelLayout layout =
        layoutLabel(QStringLiteral("Ζεσταίνομαι"), buttonFont(), {46, 50}, Hyphenator());
    EXPECT_EQ(layout.face, (LabelFace{true, 7}));
    ASSERT_EQ(layout.lines.size(), 1);
    EXPECT_TRUE(layout.lines.first().endsWith(kLabelEllipsis));
    EXPECT_EQ(testing::wordBreakProblem(QStringLiteral("Ζεσταίνομαι"), layout.lines, kSyllables),
              QString());
}

TEST(LabelLayout, nothingToShowOrNoRoomGivesNoLines)
{
    const QFont font = buttonFont();
    // Empty or blank text and an area with a zero or negative side all give an empty list, so code
    // that uses the result must not count on a first line.
    for (const auto& [text, area] : std::initializer_list<std::pair<QString, QSize>>{
             {QString(), {46, 50}},
             {QStringLiteral(" \t "), {46, 50}},
             {QStringLiteral("Νερό"), {0, 50}},
             {QStringLiteral("Νερό"), {46, 0}},
             {QStringLiteral("Νερό"), {-5, -5}},
         }) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(layoutLabel(text, font, area, Hyphenator::greek()).lines.isEmpty());
    }
}

TEST(LabelLayout, aLabelFarLongerThanTheAreaShowsItsBeginningWithTheEllipsis)
{
    const QFont font = buttonFont();
    // Each word strains a different limit: short words, words to hyphenate, one endless word
    // without breaks, and a zero-width space, where the width of a line never runs out.
    for (const QString& word : {QStringLiteral("Νερό "), QStringLiteral("Ζεσταίνομαι "),
                                QStringLiteral("x"), QStringLiteral("\u200b")}) {
        SCOPED_TRACE(word.toStdString());
        // Up to three million characters, for the 12 of Ζεσταίνομαι with its blank.
        const QString text = word.repeated(250000);
        const LabelLayout layout = layoutLabel(text, font, {46, 50}, Hyphenator::greek());
        ASSERT_FALSE(layout.lines.isEmpty());
        EXPECT_TRUE(layout.lines.last().endsWith(kLabelEllipsis));
        EXPECT_EQ(testing::wordBreakProblem(text, layout.lines, kSyllables), QString());
        // A text 250 times shorter must give the same layout, so what lies far beyond the visible
        // part has no influence on face, lines or line height.
        EXPECT_EQ(layout, layoutLabel(word.repeated(1000), font, {46, 50}, Hyphenator::greek()));
    }
}

} // namespace
} // namespace halvenrow
