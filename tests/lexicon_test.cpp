/*
 * Checks what callers get from a lexicon file: the sorted languages, the words and pictures of one
 * symbol language, or the error for a file that cannot be used. Fixtures go through readLanguages
 * and readConceptIndex, while rows built by hand go straight to ConceptIndex::build. For damage, a
 * test takes a fixture's bytes, changes them at places found from the Jet 4 page layout, writes
 * them to a temporary copy and compares the error's message. Several patches and expected messages
 * name pages by number, so they hold only for the present layout of the sample fixture.
 */
#include "lexicon/lexicon.h"
#include "support/damaged_lexicon.h"
#include "support/fake_lexicon_reader.h"
#include "support/module_fixture.h"
#include "support/sample_lexicon.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

QString fixture(const char* name)
{
    return QStringLiteral(HALVENROW_TEST_DATA "/lexicon/%1/DBUL.MDB").arg(QString::fromUtf8(name));
}

// GoogleTest can print std::string as text, so a failing comparison shows the Greek words
// themselves.
std::vector<std::string> utf8(const QStringList& texts)
{
    std::vector<std::string> out;
    for (const QString& text : texts) {
        out.push_back(text.toStdString());
    }
    return out;
}

std::optional<std::string> utf8Picture(const std::optional<QString>& text)
{
    // Keeps "no picture" apart from an empty text, which the comparison would otherwise lose.
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

// A lexicon file of our own in a temporary folder.
class LexiconCopy {
public:
    // The folder member exists before this body runs, and the QFile closes at its end, so the
    // bytes are on disk before a test reads the path.
    explicit LexiconCopy(const QByteArray& bytes)
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QString path() const { return m_folder.filePath(QStringLiteral("DBUL.MDB")); }

private:
    // Removes the folder and the file in it when the copy is destroyed, so a LexiconCopy has to
    // outlive the reads of its path.
    QTemporaryDir m_folder;
};

// Jet 4 page layout, as far as the tests below change a copy of a fixture beyond what
// damaged_lexicon.h knows.
constexpr char kDataPage = 0x01;
// A data page carries the page number of its table's definition at offset 4; this value there
// marks a page with rows of the catalog.
constexpr int kCatalogDefinitionPage = 2;

QByteArray utf16(const QString& text)
{
    // Two bytes for each UTF-16 unit in the machine's byte order, which equals the file's on a
    // little-endian machine. The QByteArray holds its own copy.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Renames a table in the catalog's rows (names of the same length only).
bool renameTable(QByteArray& bytes, const QString& from, const QString& to)
{
    // The same name may also stand in other pages, so a hit counts only if its page is a data page
    // owned by the catalog. The first such hit is changed, and false tells the caller that nothing
    // was.
    const QByteArray needle = utf16(from);
    for (qsizetype at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 1)) {
        // Integer division rounds down to the start of the page: a hit at byte 10000 gives 10000 /
        // 4096 * 4096 = 8192.
        const qsizetype page = at / kJetPageSize * kJetPageSize;
        if (bytes[page] == kDataPage && jetInt32(bytes, page + 4) == kCatalogDefinitionPage &&
            from.size() == to.size()) {
            bytes.replace(at, needle.size(), utf16(to));
            return true;
        }
    }
    return false;
}

// Where the type byte and the name of each column lie in the definition of the table whose
// columns are named exactly `columns`, in that order.
struct ColumnPlace {
    // Also the start of the column's 25-byte entry, from which placeFixedColumn reaches the
    // column's offset.
    qsizetype typeAt;
    // Points at the first character, behind the two-byte length of the name.
    qsizetype nameAt;
};

// Finds the definition by its exact list of columns and walks it as stored: fixed header, 12 bytes
// for each real index, one entry for each column, then the names. With two indexes and three
// columns, the entries start at 63 + 24 = 87 and the names at 87 + 75 = 162. The list is empty
// when no table has these columns.
QList<ColumnPlace> columnPlaces(const QByteArray& bytes, const QStringList& columns)
{
    constexpr int realIndexCountAt = 51, columnsAt = 63;
    constexpr int realIndexSize = 12, columnEntrySize = 25;
    const int definition = definitionPageOf(bytes, columns);
    if (definition < 0) {
        return {};
    }
    const qsizetype page = qsizetype{definition} * kJetPageSize;
    const qsizetype entries =
        page + columnsAt + realIndexSize * jetInt32(bytes, page + realIndexCountAt);
    qsizetype name = entries + columnEntrySize * columns.size();
    QList<ColumnPlace> places;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        places.append({entries + columnEntrySize * k, name + 2});
        // A name's length is stored in bytes. "ID" takes four, so the next name starts 2 + 4 = 6
        // bytes further on.
        name += 2 + jetInt16(bytes, name);
    }
    return places;
}

// The column must be one of the given columns: indexOf gives -1 for another name, which is no
// valid place in the list. False means that no table has these columns.
bool setColumnType(QByteArray& bytes, const QStringList& columns, const QString& column, char type)
{
    const QList<ColumnPlace> places = columnPlaces(bytes, columns);
    if (places.isEmpty()) {
        return false;
    }
    bytes[places[columns.indexOf(column)].typeAt] = type;
    return true;
}

bool renameColumn(QByteArray& bytes, const QStringList& columns, const QString& from,
                  const QString& to)
{
    const QList<ColumnPlace> places = columnPlaces(bytes, columns);
    // The stored length is left as it is, so a new name of another length would not fit the
    // definition.
    if (places.isEmpty() || from.size() != to.size()) {
        return false;
    }
    // Writes 2 bytes for each character over the old name. As with setColumnType, the old name has
    // to be in the list of columns.
    bytes.replace(places[columns.indexOf(from)].nameAt, from.size() * 2, utf16(to));
    return true;
}

// How many of this process's open files are the given one.
int openHandlesOn(const QString& path)
{
    // The links in /proc/self/fd show resolved paths, so the path is resolved too, in case the
    // temporary folder is reached through a link. The file must still exist, since
    // canonicalFilePath is empty for a missing one.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    int count = 0;
    // QDir::System is needed to list entries whose target is no ordinary file, such as sockets.
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System)) {
        count += QFile::symLinkTarget(descriptors.filePath(name)) == target ? 1 : 0;
    }
    return count;
}

QStringList ids(const QList<LanguageRow>& rows)
{
    QStringList out;
    for (const LanguageRow& row : rows) {
        out << row.id;
    }
    return out;
}

QStringList types(const QList<LanguageRow>& rows)
{
    QStringList out;
    for (const LanguageRow& row : rows) {
        out << row.type;
    }
    return out;
}

TEST(LexiconLanguages, sampleListsItsSymbolLanguagesFirstInStoredOrder)
{
    // The sample stores language 4 first, as the reader's own tests show, so this order comes from
    // the sort and not from the file.
    const QList<LanguageRow> expected = {
        {"1", "Σύμβολα Α", "VIS"}, {"2", "Σύμβολα Β", "VIS"}, {"3", "Φωτογραφίες", "VIS"},
        {"4", "Ελληνικά", "NAT"},  {"5", "Αγγλικά", "NAT"},
    };
    EXPECT_EQ(readLanguages(fixture("sample")), expected);
}

// The two lists run in parallel: the type at a position belongs to the ID at the same position.
struct LanguageOrderCase {
    const char* fixture;
    QStringList ids;
    QStringList types;
};

void PrintTo(const LanguageOrderCase& c, std::ostream* out)
{
    *out << c.fixture;
}

class LanguageOrder : public ::testing::TestWithParam<LanguageOrderCase> {};

// Each list is the complete result, so a missing or additional row fails too. In "many-languages"
// that is 20 VIS rows and then the 2 NAT rows, 22 in all. The last fixture has no rows in its
// Language table, which is a valid lexicon and no error.
const LanguageOrderCase kLanguageOrders[] = {
    // "vis" compares equal to "VIS" and stays where it was stored.
    {"edge-order", {"1", "2", "3", "4", "5"}, {"VIS", "vis", "VIS", "NAT", "NAT"}},
    // The NAT rows stored among the twenty VIS rows move behind them; the VIS rows keep their
    // order, so the fourteenth is ID 16.
    {"many-languages",
     {"1",  "2",  "3",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
      "14", "15", "16", "17", "18", "19", "20", "21", "22", "4",  "5"},
     QStringList(20, "VIS") << "NAT"
                            << "NAT"},
    {"empty-language", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(LexiconLanguages, LanguageOrder, ::testing::ValuesIn(kLanguageOrders));

TEST_P(LanguageOrder, sortsByTypeDescendingIgnoringCaseAndKeepsStoredOrderAmongEquals)
{
    const QList<LanguageRow> rows = readLanguages(fixture(GetParam().fixture));
    EXPECT_EQ(utf8(ids(rows)), utf8(GetParam().ids));
    EXPECT_EQ(utf8(types(rows)), utf8(GetParam().types));
}

TEST(LexiconLanguages, sortPutsEmptyTypesLastAndIgnoresCase)
{
    const QList<LanguageRow> rows = sortLanguages({{"1", "a", "NAT"},
                                                   {"2", "b", ""},
                                                   {"3", "c", "Vis"},
                                                   {"4", "d", "OTHER"},
                                                   {"5", "e", "VIS"},
                                                   {"6", "f", "nat"}});
    // Ignoring case, the types descend from VIS (3 and 5) over OTHER (4) and NAT (1 and 6) to the
    // empty one (2). Within a type the input order stays, so "Vis" precedes "VIS" only because it
    // came first.
    EXPECT_EQ(utf8(ids(rows)), utf8({"3", "5", "4", "1", "6", "2"}));
}

TEST(LexiconConcepts, sampleLanguageOneListsEveryRepresentedGreekWordOnceInGreekOrder)
{
    EXPECT_EQ(utf8(readConceptIndex(fixture("sample"), 1).concepts()), utf8(kSampleLanguage1Words));
}

// The count checks the size of the whole list, while the two lists of words pick out those that
// tell the symbol languages apart.
struct SampleLanguageCase {
    int16_t language;
    qsizetype count;
    QStringList absent;
    QStringList present;
};

void PrintTo(const SampleLanguageCase& c, std::ostream* out)
{
    *out << "symbol language " << c.language;
}

class SampleLanguage : public ::testing::TestWithParam<SampleLanguageCase> {};

// The words differ on purpose: καφές is missing in language 1 but present in 2, and σ'αγαπώ is
// missing only in 3. A read that mixed up the languages would fail in at least one case.
const SampleLanguageCase kSampleLanguages[] = {
    {1, 58, {"καφές", "ντύσιμο", "ώρα"}, {"σ'αγαπώ", "δολάριο (US$)", "γλώσσα"}},
    {2, 57, {"τσάι", "γυαλιά", "φως", "δολάριο (US$)"}, {"σ'αγαπώ", "καφές", "ώρα", "γλώσσα"}},
    {3,
     52,
     {"ναι", "όχι", "περίμενε", "ξανά", "τέλος", "παρακαλώ", "σ'αγαπώ", "σήμερα", "αύριο"},
     {"δολάριο (US$)", "γλώσσα", "ώρα"}},
};

INSTANTIATE_TEST_SUITE_P(LexiconConcepts, SampleLanguage, ::testing::ValuesIn(kSampleLanguages));

TEST_P(SampleLanguage, listsTheGreekWordsOfThatLanguageOnlyInOrder)
{
    const SampleLanguageCase& c = GetParam();
    const QStringList concepts = readConceptIndex(fixture("sample"), c.language).concepts();

    EXPECT_EQ(concepts.size(), c.count);
    // The word belongs to two concepts in the sample, so a plain join of the tables could list it
    // twice.
    EXPECT_EQ(concepts.count("γλώσσα"), concepts.contains("γλώσσα") ? 1 : 0);
    EXPECT_FALSE(concepts.contains("ομπρέλα"));
    for (const QString& word : c.absent) {
        EXPECT_FALSE(concepts.contains(word)) << word.toStdString();
    }
    for (const QString& word : c.present) {
        EXPECT_TRUE(concepts.contains(word)) << word.toStdString();
    }
    // The English words, which join the same representations, are all Latin.
    const QRegularExpression greek(QStringLiteral("\\p{Greek}"));
    for (const QString& word : concepts) {
        EXPECT_TRUE(word.contains(greek)) << word.toStdString();
    }
    // The same order as the full list of language 1, of which each list is mostly made.
    QStringList common;
    // The expected order is made by filtering the complete list of language 1 down to the words
    // that this language shares with it.
    for (const QString& word : kSampleLanguage1Words) {
        if (concepts.contains(word)) {
            common << word;
        }
    }
    QStringList listed = concepts;
    // Words that language 1 lacks, such as καφές in language 2, have no place in the reference
    // list and are dropped before the comparison.
    listed.removeIf([&common](const QString& word) { return !common.contains(word); });
    EXPECT_EQ(utf8(listed), utf8(common));
    // ώρα, where a language has it, is the last word of the alphabet.
    if (concepts.contains("ώρα")) {
        EXPECT_EQ(concepts.last(), "ώρα");
    }
}

struct PictureCase {
    int16_t language;
    QString chosen;
    // Empty when the word is unknown in that language or has no picture; both look the same to the
    // caller.
    std::optional<QString> picture;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.language << " " << c.chosen.toStdString();
}

class SamplePicture : public ::testing::TestWithParam<PictureCase> {};

// The language matters as much as the word: σπίτι has a different picture in each of the three.
// Letter case in the chosen word does not, so "ΣΠΊΤΙ" finds the picture of σπίτι.
const PictureCase kSamplePictures[] = {
    {1, "νερό", "Symbols\\A\\nero.gif"},
    {1, "σ'αγαπώ", "Symbols\\A\\sagapo.gif"},
    // Two pictures: the one that sorts first, not the one stored first.
    {1, "σπίτι", "Symbols\\A\\oikia.gif"},
    {1, "ΣΠΊΤΙ", "Symbols\\A\\oikia.gif"},
    {1, "Σπίτι", "Symbols\\A\\oikia.gif"},
    // One word, two concepts, two pictures.
    {1, "γλώσσα", "Symbols\\A\\glossa.gif"},
    {3, "γλώσσα", "Photos\\glossa.jpg"},
    {1, "δολάριο (US$)", "Symbols\\A\\dolario.gif"},
    // What the list shows of that word is not the word.
    {1, "δολάριο (US", std::nullopt},
    // A NULL picture path, and no picture row at all.
    {1, "καρέκλα", std::nullopt},
    {1, "παιχνίδι", std::nullopt},
    {3, "σπίτι", "Photos\\spiti.jpg"},
    {2, "σπίτι", "Symbols\\B\\spiti.gif"},
    // Words of other languages, or not represented in this one.
    {1, "home", std::nullopt},
    {1, "ομπρέλα", std::nullopt},
    {1, "καφές", std::nullopt},
    {2, "καφές", "Symbols\\B\\kafes.gif"},
    {1, "", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(LexiconPictures, SamplePicture, ::testing::ValuesIn(kSamplePictures));

TEST_P(SamplePicture, isTheFirstDistinctPictureOfTheWordInThatLanguage)
{
    const PictureCase& c = GetParam();
    // Reads the fixture anew for each case, so no case depends on an index that another one has
    // used.
    EXPECT_EQ(utf8Picture(readConceptIndex(fixture("sample"), c.language).pictureFor(c.chosen)),
              utf8Picture(c.picture));
}

TEST(LexiconConcepts, listShowsEachWordUpToItsFirstDollarSign)
{
    struct Row {
        QString literal;
        QString entry;
    };
    // Everything from the first dollar sign on is dropped: "a$b$c" gives "a", and "$" alone gives
    // an empty entry.
    const QList<Row> rows = {
        {"δολάριο (US$)", "δολάριο (US"}, {"νερό", "νερό"}, {"a$b$c", "a"}, {"$", ""}, {"", ""}};
    for (const Row& row : rows) {
        EXPECT_EQ(listEntryFor(row.literal), row.entry) << row.literal.toStdString();
    }
    const ConceptIndex index = readConceptIndex(fixture("sample"), 1);
    QStringList entries;
    for (const QString& word : index.concepts()) {
        entries << listEntryFor(word);
    }
    // The whole word is in the index, and only its entry is cut. The entry cannot serve as a key:
    // a case above looks up "δολάριο (US" and gets no picture.
    EXPECT_EQ(entries.count("δολάριο (US"), 1);
}

struct FixtureConceptsCase {
    const char* fixture;
    int16_t language;
    QStringList concepts;
};

void PrintTo(const FixtureConceptsCase& c, std::ostream* out)
{
    *out << c.fixture << " " << c.language;
}

class FixtureConcepts : public ::testing::TestWithParam<FixtureConceptsCase> {};

// Language 5 of "many-languages" is a NAT row without words here, and an unknown language such as
// 0 gives an empty list instead of an error. "empty-language" lists words for language 1 although
// its Language table has no rows, so the index does not depend on that table.
const FixtureConceptsCase kFixtureConcepts[] = {
    {"edge-order", 1, {"νερό", "τουαλέτα", "φαγητό"}},
    {"edge-order", 2, {"βοήθεια", "νερό", "φαγητό"}},
    {"edge-order", 3, {"βοήθεια", "νερό", "πονάω", "τουαλέτα", "φαγητό"}},
    {"many-languages", 16, {"ναι", "νερό", "φαγητό"}},
    {"many-languages", 17, {"βοήθεια", "όχι", "φαγητό"}},
    {"many-languages", 22, {"βοήθεια", "νερό", "τουαλέτα"}},
    {"many-languages", 5, {}},
    {"empty-language", 1, {"βοήθεια", "νερό", "φαγητό"}},
    {"empty-language", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(LexiconConcepts, FixtureConcepts, ::testing::ValuesIn(kFixtureConcepts));

TEST_P(FixtureConcepts, areTheWordsOfTheChosenLanguage)
{
    EXPECT_EQ(utf8(readConceptIndex(fixture(GetParam().fixture), GetParam().language).concepts()),
              utf8(GetParam().concepts));
}

TEST(LexiconConcepts, edgeOrderPicturesComeFromTheChosenLanguage)
{
    // The same word has different pictures in different symbol languages, so the folder in the
    // path shows which language was used.
    EXPECT_EQ(utf8Picture(readConceptIndex(fixture("edge-order"), 2).pictureFor("νερό")),
              utf8Picture(QString("Symbols\\Lower\\nero.gif")));
    EXPECT_EQ(utf8Picture(readConceptIndex(fixture("many-languages"), 16).pictureFor("ναι")),
              utf8Picture(QString("Symbols\\L16\\nai.gif")));
}

// Rows of the three tables built by hand, for what the fixtures do not hold.
struct Tables {
    // Adds a NatLangRep row, Greek unless told otherwise. Like the other two adders it returns the
    // object itself, so rows can be chained in the order in which they are to be stored.
    Tables& word(int32_t ilid, const QString& literal, int32_t langId = kGreekLangId)
    {
        tables.natLangRep.append({ilid, langId, literal});
        return *this;
    }
    // The parameters are in another order than the row: the symbol language comes last here, to
    // have a default, but second in VisLangRep.
    Tables& represent(int32_t ilid, int32_t id, int32_t visLangId = 1)
    {
        tables.visLangRep.append({ilid, visLangId, id});
        return *this;
    }
    // Called twice with the same ID it adds a second row, which is how a representation gets
    // several pictures.
    Tables& picture(int32_t id, const QString& file)
    {
        tables.picVid.append({id, file});
        return *this;
    }
    ConceptIndex index(int16_t visLangId = 1) const
    {
        // Uses the rows gathered so far and the language given, so the same Tables can be indexed
        // for different languages.
        return ConceptIndex::build(tables, visLangId);
    }

    PictureTables tables;
};

TEST(LexiconIndex, spellingsThatDifferInCaseAreOneWordShownAsTheFirstRepresentedRow)
{
    // Rows 2, 3 and 4 are one word, shown as row 2 spells it because that is the first one
    // represented in language 1. Row 2 has no picture of its own, so the choice is between "b.gif"
    // and "a.gif". "0.gif" would sort before both, but its representation belongs to language 2,
    // and its appearance would show that the languages were mixed.
    const ConceptIndex index = Tables()
                                   .word(1, "ΝΕΡΟ") // not represented in language 1
                                   .word(2, "Νερό")
                                   .word(3, "νερό")
                                   .word(4, "ΝΕΡΌ")
                                   .represent(1, 11, 2)
                                   .represent(2, 12)
                                   .represent(3, 13)
                                   .represent(4, 14)
                                   .picture(13, "b.gif")
                                   .picture(14, "a.gif")
                                   .picture(11, "0.gif")
                                   .index();
    EXPECT_EQ(utf8(index.concepts()), utf8({"Νερό"}));
    for (const QString& chosen : QStringList{"Νερό", "νερό", "ΝΕΡΌ"}) {
        EXPECT_EQ(utf8Picture(index.pictureFor(chosen)), utf8Picture(QString("a.gif")))
            << chosen.toStdString();
    }
    // Accents are not letter case.
    EXPECT_EQ(index.pictureFor("νερο"), std::nullopt);
}

TEST(LexiconIndex, firstPictureIgnoresCaseAndANullOrEmptyPathMeansNone)
{
    struct Row {
        // They all belong to one representation, so only their order and spelling can decide which
        // one is chosen.
        QStringList files; // in stored order
        std::optional<QString> picture;
    };
    const QList<Row> rows = {
        // Code-point order would put "B" first.
        {{"B.gif", "a.gif"}, "a.gif"},
        // Equal but for case: one row, the spelling stored first.
        {{"X.gif", "x.gif"}, "X.gif"},
        {{"x.gif", "X.gif"}, "x.gif"},
        {{"a\\z.gif", "a.gif"}, "a.gif"},
        // NULL and empty read alike and sort before every path.
        {{"a.gif", ""}, std::nullopt},
        {{""}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Row& row : rows) {
        Tables tables;
        tables.word(1, "λέξη").represent(1, 10);
        for (const QString& file : row.files) {
            tables.picture(10, file);
        }
        const ConceptIndex index = tables.index();
        // The word is listed in every row of the table, even where it has no picture.
        EXPECT_EQ(utf8(index.concepts()), utf8({"λέξη"}));
        EXPECT_EQ(utf8Picture(index.pictureFor("λέξη")), utf8Picture(row.picture))
            << row.files.join(',').toStdString();
    }
}

TEST(LexiconIndex, joinsEveryRepresentationOfEveryConceptOfAWord)
{
    // γλώσσα reaches the representations 10, 20 and 21 through its two concepts, so it has m.gif,
    // k.gif and c.gif to choose from and takes the one that sorts first. The pictures are stored
    // as m, c, k, so taking the first or the last stored one would fail. Representation 21 also
    // serves χέρι.
    const ConceptIndex index = Tables()
                                   .word(1, "γλώσσα")
                                   .word(2, "γλώσσα")
                                   .word(3, "χέρι")
                                   .represent(1, 10)
                                   .represent(2, 20)
                                   .represent(2, 21)
                                   .represent(3, 21) // one representation, two concepts
                                   .picture(10, "m.gif")
                                   .picture(21, "c.gif")
                                   .picture(20, "k.gif")
                                   .index();
    EXPECT_EQ(utf8(index.concepts()), utf8({"γλώσσα", "χέρι"}));
    EXPECT_EQ(utf8Picture(index.pictureFor("γλώσσα")), utf8Picture(QString("c.gif")));
    EXPECT_EQ(utf8Picture(index.pictureFor("χέρι")), utf8Picture(QString("c.gif")));
}

TEST(LexiconIndex, keepsEveryConceptBeyondTheSixteenBitCount)
{
    Tables tables;
    // Above 32767, the largest signed 16-bit number, so a count or position of that width would
    // overflow.
    constexpr int kWords = 40000;
    for (int k = 0; k < kWords; ++k) {
        // The number is padded to five digits, so that sorting as text equals sorting by number.
        // Without the zeros, "λέξη10" would come before "λέξη9" and the checks of the first and
        // last word would fail.
        tables.word(k, QStringLiteral("λέξη%1").arg(k, 5, 10, QChar('0'))).represent(k, k);
    }
    const QStringList concepts = tables.index().concepts();
    ASSERT_EQ(concepts.size(), kWords);
    EXPECT_EQ(concepts.first(), "λέξη00000");
    EXPECT_EQ(concepts.last(), "λέξη39999");
}

TEST(LexiconIndex, outlivesItsFileAndLeavesItClosed)
{
    const LexiconCopy copy(lexiconFixture("sample"));
    const ConceptIndex index = readConceptIndex(copy.path(), 1);
    const QList<LanguageRow> languages = readLanguages(copy.path());
    // Checked while the file still exists, since openHandlesOn has to resolve its path.
    EXPECT_EQ(openHandlesOn(copy.path()), 0);

    // With the file gone, what the index answers below can only come from memory. The read of
    // another language in between must not change the first index either.
    ASSERT_TRUE(QFile::remove(copy.path()));
    const ConceptIndex other = readConceptIndex(fixture("sample"), 2);
    EXPECT_EQ(index.concepts().size(), 58);
    EXPECT_EQ(utf8Picture(index.pictureFor("σπίτι")),
              utf8Picture(QString("Symbols\\A\\oikia.gif")));
    EXPECT_EQ(other.concepts().size(), 57);
    EXPECT_EQ(languages.size(), 5);
}

TEST(LexiconFile, tableAndColumnNamesMatchWithoutRegardToCase)
{
    QByteArray bytes = lexiconFixture("sample");
    ASSERT_TRUE(renameTable(bytes, "NatLangRep", "NATLANGREP"));
    // Each definition is searched by its original column names. Two renames in the same table
    // would need the changed list for the second one, so each table here has just one column
    // renamed.
    ASSERT_TRUE(renameColumn(bytes, kNatLangRepColumns, "Literal", "LITERAL"));
    ASSERT_TRUE(renameColumn(bytes, kPicVidColumns, "PicVidFile", "picvidfile"));
    ASSERT_TRUE(renameTable(bytes, "Language", "language"));
    ASSERT_TRUE(renameColumn(bytes, kLanguageColumns, "NameGR", "namegr"));
    const LexiconCopy copy(bytes);

    const ConceptIndex index = readConceptIndex(copy.path(), 1);
    EXPECT_EQ(utf8(index.concepts()), utf8(kSampleLanguage1Words));
    EXPECT_EQ(utf8Picture(index.pictureFor("σπίτι")),
              utf8Picture(QString("Symbols\\A\\oikia.gif")));
    EXPECT_EQ(readLanguages(copy.path()).first(), (LanguageRow{"1", "Σύμβολα Α", "VIS"}));
}

// Names the read that a case performs; it has nothing to do with the LexiconReader program.
enum class Reader { Languages, Concepts };

struct DamageCase {
    const char* name;
    // A function instead of the bytes, so that the patching runs inside the test. The EXPECT in
    // patched then reports to that test, and the fixture is not loaded while the program starts
    // up.
    std::function<QByteArray()> bytes; // nothing: no file at all
    Reader reader;
    // The end of the message after the quoted path, with its full stop, unlike the complaints
    // handed to lexiconFailure.
    QString complaint;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

// A change returns false when it does not find its place. The case then fails with that reason and
// not only with a puzzling difference between messages.
QByteArray patched(const std::function<bool(QByteArray&)>& change)
{
    QByteArray bytes = lexiconFixture("sample");
    EXPECT_TRUE(change(bytes)) << "the fixture's layout is not what the patch expects";
    return bytes;
}

// The sample with bytes put at a place in it.
QByteArray withBytesAt(qsizetype at, const QByteArray& bytes)
{
    return patched([=](QByteArray& b) {
        // As many bytes are replaced as are put in, so the length of the file stays the same. A
        // string literal given as the bytes ends at its first zero byte, so zeros cannot be
        // written that way.
        b.replace(at, bytes.size(), bytes);
        return true;
    });
}

// The bytes of a page from an offset on, all set to value.
QByteArray overwritten(int page, int offset, int length, char value)
{
    return patched([=](QByteArray& b) {
        b.replace(page * kJetPageSize + offset, length, QByteArray(length, value));
        return true;
    });
}

// The message of the Error that the read throws, or "no error".
std::string failureOf(Reader reader, const QString& path)
{
    // Both reads are reduced to one text, so a case that fails to fail shows up as "no error" in
    // the comparison. Exceptions other than Error pass through.
    try {
        if (reader == Reader::Languages) {
            readLanguages(path);
        } else {
            readConceptIndex(path, 1);
        }
    } catch (const Error& error) {
        return error.message().toStdString();
    }
    return "no error";
}

// The columns of the table catalog, MSysObjects, in the order its definition stores them.
const QStringList kCatalogColumns = {
    "Connect", "Database", "DateCreate",  "DateUpdate",   "Flags",  "ForeignName",
    "Id",      "Lv",       "LvExtra",     "LvModule",     "LvProp", "Name",
    "Owner",   "ParentId", "RmtInfoLong", "RmtInfoShort", "Type"};

qsizetype definitionAt(const QByteArray& bytes, const QStringList& columns)
{
    const int page = definitionPageOf(bytes, columns);
    // The page number is widened before the multiplication, so the byte position does not depend
    // on the range of int. No match gives -1, as every real position is at least 0.
    return page < 0 ? -1 : qsizetype{page} * kJetPageSize;
}

void setInt32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    // Lowest byte first, as the file stores its numbers: 0x01020304 becomes the bytes 04 03 02 01.
    for (int k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xff);
    }
}

bool addToRowCount(QByteArray& bytes, const QStringList& columns, int rows)
{
    const qsizetype at = definitionAt(bytes, columns);
    if (at < 0) {
        return false;
    }
    // A negative number works through unsigned wrap-around: -1 becomes 0xffffffff, and 5 +
    // 0xffffffff gives 4. Only the count changes and the rows stay, so the two disagree.
    setInt32(bytes, at + kDefinitionRowCountAt,
             jetInt32(bytes, at + kDefinitionRowCountAt) + static_cast<uint32_t>(rows));
    return true;
}

// Sets the bit of that page in the map of map pages of the table.
bool nameInMap(QByteArray& bytes, const QStringList& columns, int page)
{
    const int definition = definitionPageOf(bytes, columns);
    // usageMapBytes gives the positions of the map's bytes in the file: the kind first, then four
    // bytes with a page number, then the rest.
    const QList<qsizetype> map =
        definition < 0 ? QList<qsizetype>() : usageMapBytes(bytes, definition);
    // Only a map of kind 1 names a separate page that holds the bits; a map of another kind is
    // left alone and reported as false.
    if (map.size() <= 5 || bytes[map[0]] != 0x01) {
        return false;
    }
    // The bits start after the four-byte header of the map page that the first entry names.
    const qsizetype bits = qsizetype{jetInt32(bytes, map[1])} * kJetPageSize + 4;
    // Eight pages share a byte, lowest bit first: page 37 is bit 5 of byte 4, since 37 = 4 * 8 +
    // 5. Bits that are already set remain.
    bytes[bits + page / 8] = static_cast<char>(bytes[bits + page / 8] | (1 << (page % 8)));
    return true;
}

bool setMapKind(QByteArray& bytes, const QStringList& columns, char kind)
{
    const int definition = definitionPageOf(bytes, columns);
    if (definition < 0) {
        return false;
    }
    // Changes only the kind, the first byte of the map, and leaves what follows as it was.
    bytes[usageMapBytes(bytes, definition).first()] = kind;
    return true;
}

bool placeFixedColumn(QByteArray& bytes, const QStringList& columns, int column, uint16_t offset)
{
    // The position of a fixed column within the row stands as two bytes, lower one first, 21 bytes
    // into its entry. Giving column 1 the offset 0 lays it over a column that already starts
    // there.
    constexpr int fixedOffsetInEntry = 21;
    const QList<ColumnPlace> places = columnPlaces(bytes, columns);
    if (places.isEmpty()) {
        return false;
    }
    const qsizetype at = places[column].typeAt + fixedOffsetInEntry;
    bytes[at] = static_cast<char>(offset & 0xff);
    bytes[at + 1] = static_cast<char>(offset >> 8);
    return true;
}

// The pages whose kind a read relies on: where the tables are defined, where their maps are,
// and every data page of a table.
QList<int> followedPages(const QByteArray& bytes)
{
    // A set, because a page found as part of the structure may turn up again in the search for
    // data pages.
    QSet<int> pages;
    for (const int page : structurePages(bytes)) {
        pages.insert(page);
    }
    pages.remove(1); // the file's own map, which no read follows
    const int count = static_cast<int>(bytes.size() / kJetPageSize);
    for (int page = 1; page < count; ++page) {
        const qsizetype at = qsizetype{page} * kJetPageSize;
        const uint32_t owner = jetInt32(bytes, at + 4);
        // The owner is compared with the number of pages before it is used as a position, since a
        // page of another kind may hold any number there. The page it names must itself be a table
        // definition, kind 0x02.
        if (bytes[at] == kDataPage && owner < static_cast<uint32_t>(count) &&
            bytes[qsizetype{owner} * kJetPageSize] == 0x02) {
            pages.insert(page);
        }
    }
    // QSet has no fixed order, so sorting gives the caller the same sequence on each run.
    QList<int> sorted(pages.begin(), pages.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class DamagedLexicon : public ::testing::TestWithParam<DamageCase> {};

// Some cases expect one read to complain about a table it does not return, such as PicVid for the
// languages: the whole file is checked, not just the table wanted. Page numbers, row counts and
// lengths are those of the sample. It has 44 pages, so half a page more makes 44 * 4096 + 2048 =
// 182272 bytes.
const DamageCase kDamage[] = {
    {"missing", nullptr, Reader::Languages, "does not exist."},
    {"missingForConcepts", nullptr, Reader::Concepts, "does not exist."},
    {"empty", [] { return QByteArray(); }, Reader::Languages, "is empty."},
    {"randomBytes",
     [] {
         QByteArray bytes(3 * kJetPageSize, '\0');
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         QRandomGenerator random(17);
         for (char& byte : bytes) {
             byte = static_cast<char>(random.bounded(256));
         }
         return bytes;
     },
     Reader::Concepts, "is not an Access database."},
    {"text", [] { return QByteArray("ILID,LangID,Literal\r\n101,4,νερό\r\n"); }, Reader::Languages,
     "is not an Access database."},
    {"firstPageOnly", [] { return lexiconFixture("sample").left(kJetPageSize); }, Reader::Concepts,
     "is damaged: it is cut short after 4096 bytes."},
    {"headerOnly", [] { return lexiconFixture("sample").left(0x15); }, Reader::Languages,
     "is damaged: it is cut short after 21 bytes."},
    {"halfAPageMore", [] { return lexiconFixture("sample") + QByteArray(kJetPageSize / 2, '\0'); },
     Reader::Languages, "is damaged: its length of 182272 bytes is not a whole number of pages."},
    {"jet3",
     [] {
         return patched([](QByteArray& b) {
             b[0x14] = 0;
             return true;
         });
     },
     Reader::Languages, "is not an Access 2000 (Jet 4) database."},
    {"ace",
     [] {
         return patched([](QByteArray& b) {
             b.replace(4, 15, "Standard ACE DB");
             b[0x14] = 2;
             return true;
         });
     },
     Reader::Concepts, "is not an Access database."},
    {"withoutLanguage",
     [] { return patched([](QByteArray& b) { return renameTable(b, "Language", "Languagx"); }); },
     Reader::Languages, "has no table \"Language\"."},
    {"withoutPicVid",
     [] { return patched([](QByteArray& b) { return renameTable(b, "PicVid", "PicViX"); }); },
     Reader::Concepts, "has no table \"PicVid\"."},
    {"withoutPicVidFile",
     [] {
         return patched([](QByteArray& b) {
             return renameColumn(b, kPicVidColumns, "PicVidFile", "PicVidFilX");
         });
     },
     Reader::Concepts, "has no column \"PicVidFile\" in its table \"PicVid\"."},
    {"withoutType",
     [] {
         return patched(
             [](QByteArray& b) { return renameColumn(b, kLanguageColumns, "Type", "Typo"); });
     },
     Reader::Languages, "has no column \"Type\" in its table \"Language\"."},
    {"literalAsNumber",
     [] {
         return patched(
             [](QByteArray& b) { return setColumnType(b, kNatLangRepColumns, "Literal", 0x04); });
     },
     Reader::Concepts,
     "has the column \"Literal\" of its table \"NatLangRep\" as Long Integer, where it needs "
     "text."},
    {"idAsText",
     [] {
         return patched(
             [](QByteArray& b) { return setColumnType(b, kLanguageColumns, "ID", 0x0a); });
     },
     Reader::Languages,
     "has the column \"ID\" of its table \"Language\" as Text, where it needs whole numbers."},
    {"visRepIdAsDouble",
     [] {
         return patched(
             [](QByteArray& b) { return setColumnType(b, kPicVidColumns, "VisRepID", 0x07); });
     },
     Reader::Concepts,
     "has the column \"VisRepID\" of its table \"PicVid\" as Double, where it needs whole "
     "numbers."},
    {"typeAsYesNo",
     [] {
         return patched(
             [](QByteArray& b) { return setColumnType(b, kLanguageColumns, "Type", 0x01); });
     },
     Reader::Languages,
     "has the column \"Type\" of its table \"Language\" as Yes/No, where it needs text."},
    {"catalogDefinitionOverwritten",
     [] { return overwritten(kCatalogDefinitionPage, 0, kJetPageSize, '\xff'); }, Reader::Concepts,
     "is damaged: the definition of its table catalog \"MSysObjects\" should be on page 2, which "
     "holds something else."},
    {"catalogColumnsOverwritten",
     [] { return overwritten(kCatalogDefinitionPage, 300, 1000, '\xff'); }, Reader::Languages,
     "is damaged: the definition of its table catalog \"MSysObjects\" describes a column without "
     "a name inconsistently."},
    // libmdb would follow it to a row that is not there, and crash.
    {"catalogUsageMapOverwritten",
     [] { return overwritten(kCatalogDefinitionPage, kDefinitionUsageMapAt, 1, '\xff'); },
     Reader::Languages,
     "is damaged: the usage map of its table catalog \"MSysObjects\" is not on page 6, where it "
     "should be."},
    {"cutAtThirdPage", [] { return lexiconFixture("sample").left(3 * kJetPageSize); },
     Reader::Concepts,
     "is damaged: the usage map of its table catalog \"MSysObjects\" should be on page 6, beyond "
     "its last page 2."},
    // A system table whose pages lay beyond the cut comes first.
    {"cutBeforeTheLanguageTable", [] { return lexiconFixture("sample").left(20 * kJetPageSize); },
     Reader::Languages,
     "is damaged: the usage map of its table \"MSysACEs\" names page 21, beyond its last page "
     "19."},
    {"picVidCountsOneRowMore",
     [] { return patched([](QByteArray& b) { return addToRowCount(b, kPicVidColumns, 1); }); },
     Reader::Languages,
     "is damaged: its table \"PicVid\" holds 169 rows where its definition counts 170."},
    {"languageCountsOneRowLess",
     [] { return patched([](QByteArray& b) { return addToRowCount(b, kLanguageColumns, -1); }); },
     Reader::Concepts,
     "is damaged: its table \"Language\" holds 5 rows where its definition counts 4."},
    {"picVidMapNamesAPageOfVisLangRep",
     [] { return patched([](QByteArray& b) { return nameInMap(b, kPicVidColumns, 37); }); },
     Reader::Concepts,
     "is damaged: the usage map of its table \"PicVid\" names page 37, which holds no rows of "
     "it."},
    {"picVidMapOfAnUnknownKind",
     [] { return patched([](QByteArray& b) { return setMapKind(b, kPicVidColumns, 2); }); },
     Reader::Languages,
     "is damaged: the usage map of its table \"PicVid\" is of an unknown kind (2)."},
    {"picVidDataPageMarkedAsAnIndexPage", [] { return withBytesAt(41 * kJetPageSize, "\x04"); },
     Reader::Concepts,
     "is damaged: the usage map of its table \"PicVid\" names page 41, which holds no rows of "
     "it."},
    {"picVidRowListInconsistent",
     // The second row would end before it begins.
     [] { return withBytesAt(41 * kJetPageSize + 16, "\xff\x0f"); }, Reader::Concepts,
     "is damaged: the list of rows on page 41 of its table \"PicVid\" is inconsistent."},
    {"picVidRowThatDoesNotCrack",
     // The first row (from byte 4063 of its page) would have more columns than bytes.
     [] { return withBytesAt(41 * kJetPageSize + 4063, "\xff\x7f"); }, Reader::Concepts,
     "is damaged: its table \"PicVid\" cannot be read whole; the database library reports "
     "\"warning: Invalid page buffer detected in mdb_crack_row.\"."},
    {"picVidValueOutsideItsRow",
     // The first row's only variable column would begin beyond the row.
     [] { return withBytesAt(42 * kJetPageSize - 5, "\xff\x0f"); }, Reader::Concepts,
     "is damaged: a row of its table \"PicVid\" on page 41 is laid out inconsistently."},
    {"visLangRepRowStartOneByteLater",
     [] {
         return patched([](QByteArray& b) {
             // Its list of rows still adds up, but the second row's first byte goes to the
             // third.
             const qsizetype entry = 37 * kJetPageSize + 16;
             // Page 37 holds two bytes for each row from offset 14 on, so offset 16 is the entry
             // of the second row. Only its lower byte is raised.
             b[entry] = static_cast<char>(b[entry] + 1);
             return true;
         });
     },
     Reader::Concepts,
     "is damaged: a row of its table \"VisLangRep\" on page 37 is laid out inconsistently."},
    {"langIdPlacedOverIlid",
     [] {
         return patched(
             [](QByteArray& b) { return placeFixedColumn(b, kNatLangRepColumns, 1, 0); });
     },
     Reader::Concepts,
     "is damaged: the definition of its table \"NatLangRep\" places its fixed columns "
     "inconsistently."},
};

INSTANTIATE_TEST_SUITE_P(LexiconFile, DamagedLexicon, ::testing::ValuesIn(kDamage));

// The cases a tester saw, read as both windows read them.
INSTANTIATE_TEST_SUITE_P(
    SeenDamage, DamagedLexicon, ::testing::ValuesIn([] {
        // Pairs each seen damage with both reads, which are expected to give the same complaint.
        std::vector<DamageCase> cases;
        for (const SeenDamage& seen : seenDamage()) {
            for (const Reader reader : {Reader::Languages, Reader::Concepts}) {
                cases.push_back({seen.name, seen.bytes, reader, seen.complaint});
            }
        }
        return cases;
    }()),
    [](const auto& info) {
        // Each damage appears twice, so the suffix keeps the names unique, as GoogleTest requires
        // within a suite.
        return std::string(info.param.name) +
               (info.param.reader == Reader::Languages ? "_languages" : "_concepts");
    });

TEST_P(DamagedLexicon, failsWithAMessageNamingTheFileAndTheFault)
{
    const DamageCase& c = GetParam();
    // A case without a function gets no file at all. The copy is built directly inside the
    // optional, because its QTemporaryDir cannot be copied.
    const std::optional<LexiconCopy> copy =
        c.bytes ? std::optional<LexiconCopy>(std::in_place, c.bytes()) : std::nullopt;
    const QString path = copy ? copy->path() : QDir::temp().filePath("halvenrow-no-such/DBUL.MDB");
    // Passing both texts to one arg call replaces the two places in a single step, so a percent
    // sign in the path is not taken for the second place.
    EXPECT_EQ(failureOf(c.reader, path),
              QStringLiteral("The lexicon \"%1\" %2").arg(path, c.complaint).toStdString());
    if (copy) {
        // A refused file must be closed as well, not just one that was read to the end.
        EXPECT_EQ(openHandlesOn(path), 0);
    }
}

// Truncated anywhere, a file is refused: at a page boundary a table's map names pages beyond
// the end, within a page the length gives it away.
struct TruncationCase {
    const char* fixture;
    // Every page boundary from the first, or every stride-th one and the last few.
    int stride;
};

void PrintTo(const TruncationCase& c, std::ostream* out)
{
    *out << c.fixture;
}

class Truncation : public ::testing::TestWithParam<TruncationCase> {};

INSTANTIATE_TEST_SUITE_P(
    LexiconFile, Truncation,
    ::testing::Values(TruncationCase{"sample", 1}, TruncationCase{"empty-language", 1},
                      TruncationCase{"edge-order", 1}, TruncationCase{"many-languages", 1},
                      TruncationCase{"large", 32}),
    [](const auto& info) {
        // GoogleTest allows no hyphen in the name of a parameter, so "edge-order" becomes
        // "edgeorder".
        return QString::fromLatin1(info.param.fixture).remove(QLatin1Char('-')).toStdString();
    });

TEST_P(Truncation, atEveryPageBoundaryAndWithinEveryPageIsRefusedByBothReads)
{
    const QByteArray whole = lexiconFixture(GetParam().fixture);
    const int pages = static_cast<int>(whole.size() / kJetPageSize);
    QList<qsizetype> lengths;
    // Page 0 is left out as a cut, since it would leave an empty file, which has a message of its
    // own.
    for (int page = 1; page < pages; ++page) {
        // Takes each stride-th page and the last three boundaries. With a stride of 32 and 100
        // pages, that would be 32, 64, 96, 97, 98 and 99.
        if (page % GetParam().stride == 0 || page + 3 >= pages) {
            // The second length ends 1000 bytes before the boundary, inside a page: for page 2,
            // the lengths are 8192 and 7192.
            lengths << qsizetype{page} * kJetPageSize << qsizetype{page} * kJetPageSize - 1000;
        }
    }
    for (const qsizetype length : lengths) {
        const LexiconCopy copy(whole.left(length));
        const std::string named =
            QStringLiteral("The lexicon \"%1\" ").arg(copy.path()).toStdString();
        for (const Reader reader : {Reader::Languages, Reader::Concepts}) {
            const std::string failure = failureOf(reader, copy.path());
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the path and "is damaged: ".
            EXPECT_EQ(failure.rfind(named + "is damaged: ", 0), 0U)
                << "cut to " << length << " bytes: " << failure;
            // Page 2, the definition of the catalog, is there from three whole pages on. From then
            // on the complaint has to name a table; shorter files and broken pages are refused for
            // their length.
            if (length % kJetPageSize == 0 && length >= 3 * kJetPageSize) {
                EXPECT_NE(failure.find("table"), std::string::npos)
                    << "cut to " << length << " bytes: " << failure;
            }
        }
    }
}

// A flip of a bit where the file says what it holds is refused by both reads: in the row count
// of a table read, in the kind of a page that a read follows, in a usage map.
TEST(LexiconFile, aFlipWhereTheFileDescribesItselfIsRefusedByBothReads)
{
    const QByteArray sample = lexiconFixture("sample");
    // A single number for a byte and a bit makes neighbouring bits differ by one, even across the
    // border of a byte.
    QList<qsizetype> bits; // byte * 8 + bit
    // The low bits of a number, where a flip gives a number near it, and its top bit.
    const auto flipNumber = [&bits](qsizetype at, int lowBits) {
        for (int bit = 0; bit < lowBits; ++bit) {
            bits << at * 8 + bit;
        }
        // Bit 31 from the start of a little-endian 32-bit number is its top bit: bit 7 of its
        // fourth byte.
        bits << at * 8 + 31;
    };
    for (const QStringList& columns : {kCatalogColumns, kLanguageColumns, kNatLangRepColumns,
                                       kVisLangRepColumns, kPicVidColumns}) {
        const int definition = definitionPageOf(sample, columns);
        ASSERT_GE(definition, 0) << columns.join(',').toStdString();
        const qsizetype at = qsizetype{definition} * kJetPageSize;
        // The low 16 bits give counts near and far from the true one. Together with the top bit,
        // that makes 17 flips for each table.
        flipNumber(at + kDefinitionRowCountAt, 16);
        // The row and the page of the usage map.
        flipNumber(at + kDefinitionUsageMapAt, 16);
        // The map's kind and first page, then each page it names and the pages beside them.
        const QList<qsizetype> map = usageMapBytes(sample, definition);
        flipNumber(map[0], 8);
        flipNumber(map[1], 8);
        for (qsizetype k = 5; k < map.size(); ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((sample[map[k]] >> bit) & 1) {
                    // Clearing a set bit drops a page of the table, and setting the one beside it
                    // names a page too many. For bit 0 the lower neighbour is the top bit of the
                    // byte before, which the single numbering reaches without a special case.
                    bits << map[k] * 8 + bit - 1 << map[k] * 8 + bit << map[k] * 8 + bit + 1;
                }
            }
        }
    }
    for (const int page : followedPages(sample)) {
        // The lowest and the highest bit of the page's kind: a data page, 0x01, turns into 0x00 or
        // 0x81.
        bits << qsizetype{page} * kJetPageSize * 8 << qsizetype{page} * kJetPageSize * 8 + 7;
    }
    // Neighbours of set bits overlap, and unique removes only equal values that stand next to each
    // other, so the sort has to come first.
    std::sort(bits.begin(), bits.end());
    bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
    for (const qsizetype bit : bits) {
        // Starts from the sound sample each time, so the file differs from it in exactly one bit.
        QByteArray flipped = sample;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        const LexiconCopy copy(flipped);
        for (const Reader reader : {Reader::Languages, Reader::Concepts}) {
            // Only the kind of complaint is fixed here, since the flipped bit decides which check
            // notices it first. The page and offset are printed to find the place.
            EXPECT_NE(failureOf(reader, copy.path()).find("is damaged: "), std::string::npos)
                << "byte " << bit / 8 << " (page " << bit / 8 / kJetPageSize << ", offset "
                << bit / 8 % kJetPageSize << "), bit " << bit % 8;
        }
    }
}

// What stands at the lexicon's path, refused before the reader is started: a FIFO would keep
// it, and the bar, waiting until the time limit.
struct NotAFileCase {
    const char* name;
    // Puts it at that path.
    bool (*make)(const QString& path, const QTemporaryDir& folder);
    QString complaint;
};

void PrintTo(const NotAFileCase& c, std::ostream* out)
{
    *out << c.name;
}

bool linkTo(const QString& target, const QString& path)
{
    return QFile::link(target, path);
}

// Links are judged by what they lead to: one to a FIFO or a device is refused like its target, and
// one that leads nowhere counts as a missing file.
const NotAFileCase kNotAFile[] = {
    {"Fifo",
     [](const QString& path, const QTemporaryDir&) {
         return ::mkfifo(QFile::encodeName(path), 0600) == 0;
     },
     "cannot be read: it is not a file."},
    {"LinkToAFifo",
     [](const QString& path, const QTemporaryDir& folder) {
         const QString fifo = folder.filePath("fifo");
         return ::mkfifo(QFile::encodeName(fifo), 0600) == 0 && linkTo(fifo, path);
     },
     "cannot be read: it is not a file."},
    {"Device", [](const QString& path, const QTemporaryDir&) { return linkTo("/dev/zero", path); },
     "cannot be read: it is not a file."},
    {"Socket",
     [](const QString& path, const QTemporaryDir&) {
         const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const QByteArray name = QFile::encodeName(path);
         // The name needs a zero byte after it, so it must be shorter than the array. The address
         // starts out zeroed, which provides that byte after the copy.
         if (listener < 0 || name.size() >= qsizetype{sizeof(address.sun_path)}) {
             return false;
         }
         std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
         const bool bound =
             ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
         ::close(listener);
         // bind leaves the socket's entry in the folder, and closing the descriptor does not
         // remove it, so it is still there for the read.
         return bound;
     },
     "cannot be read: it is not a file."},
    {"Folder", [](const QString& path, const QTemporaryDir&) { return QDir().mkpath(path); },
     "cannot be read: it is a folder."},
    {"DanglingLink",
     [](const QString& path, const QTemporaryDir& folder) {
         return linkTo(folder.filePath("gone"), path);
     },
     "does not exist."},
};

class NotAFile : public ModuleTest, public ::testing::WithParamInterface<NotAFileCase> {};

INSTANTIATE_TEST_SUITE_P(LexiconFile, NotAFile, ::testing::ValuesIn(kNotAFile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NotAFile, isRefusedForBothReadsWithoutStartingTheReader)
{
    const NotAFileCase& c = GetParam();
    // The script only leaves a mark beside itself, which shows afterwards whether it was run.
    const FakeLexiconReader reader(QByteArray("touch \"$0.started\""));
    reader.install(context());
    const QTemporaryDir folder;
    const QString path = folder.filePath("DBUL.MDB");
    // The reason from errno is printed, since a path that could not be set up would otherwise look
    // like a wrong message.
    ASSERT_TRUE(c.make(path, folder)) << std::strerror(errno);
    const std::string expected =
        QStringLiteral("The lexicon \"%1\" %2").arg(path, c.complaint).toStdString();
    EXPECT_EQ(failureOf(Reader::Languages, path), expected);
    EXPECT_EQ(failureOf(Reader::Concepts, path), expected);
    // Checked after both reads, so the missing mark covers the two of them.
    EXPECT_FALSE(QFileInfo::exists(reader.path() + ".started"));
}

TEST(LexiconFile, aLinkToASoundFileIsReadAsTheFile)
{
    const LexiconCopy copy(lexiconFixture("sample"));
    const QTemporaryDir folder;
    const QString link = folder.filePath("DBUL.MDB");
    // The counterpart of the refused links: a link as such is no reason to refuse a lexicon, and
    // both reads follow it to the file.
    ASSERT_TRUE(linkTo(copy.path(), link));
    EXPECT_EQ(readLanguages(link).size(), 5);
    EXPECT_EQ(readConceptIndex(link, 1).concepts().size(), 58);
}

} // namespace
} // namespace halvenrow
