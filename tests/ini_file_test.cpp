/*
 * Checks the two pure functions that read and write a value in the bytes of an INI file, without
 * touching a disk. Two tables of named rows carry the rules: a read row gives content, names and
 * the expected value, a write row gives the whole content before and after. The tests after the
 * tables cover Greek text in code page 1253, text that must be refused, and very long or very
 * large input. Since writeProfileValue returns new bytes and leaves its input alone, one content
 * can serve several checks.
 */
#include "ini/ini_file.h"

#include "codec/cp1253.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <ostream>
#include <string_view>

namespace halvenrow {
namespace {

using namespace std::string_view_literals;

// Passes the length explicitly so that NUL bytes inside the text survive. The rows that contain
// NUL also need the sv suffix, because a plain literal turned into a string_view would end at the
// first NUL.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Differs from the values the rows store, so an empty value that was found cannot be mistaken for
// a key that is absent.
const QString kDefault = QStringLiteral("<default>");

struct ReadCase {
    const char* name;
    std::string_view content;
    QString section;
    QString key;
    // Nothing: the default comes back.
    std::optional<QString> expected;
};

// gtest finds this by the type's namespace and prints the row's name on failure instead of a dump
// of the struct's bytes.
void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, findsTheValueByTheProfileRules)
{
    const ReadCase& row = GetParam();
    // A row without an expected value turns into kDefault here. An expected empty string stays
    // empty, which keeps "Label=" apart from a missing Label.
    EXPECT_EQ(readProfileValue(bytes(row.content), row.section, row.key, kDefault),
              row.expected.value_or(kDefault));
}

// A row may look wrong until its lines are split. In "[P]\rLabel=No\r\n" the lone CR ends nothing,
// so the whole text is one header line, Label=No is ignored as text after the bracket, and the
// default comes back. A byte the code page leaves undefined reads as U+F700 plus the byte, so AA
// becomes U+F7AA. The literal after \xAA is split because a hex escape swallows following hex
// digits, and b is one. Only the first of several sections with the same name is searched, even
// when the key stands in a later one.
const ReadCase kReadCases[] = {
    {"plainKey", "[Config]\r\nActiveForm=DialogHorA\r\n", "Config", "ActiveForm", "DialogHorA"},
    {"sectionNameIgnoresCase", "[CONFIG]\r\nActiveForm=Not\r\n", "config", "ActiveForm", "Not"},
    {"keyNameIgnoresCase", "[Config]\r\nactiveform=Not\r\n", "Config", "ACTIVEFORM", "Not"},
    {"greekNamesIgnoreCase",
     "[\xD1\xf5\xe8\xec\xdf\xf3\xe5\xe9\xf2]\r\n\xd6\xf9\xed\xde=1\r\n"sv, // Ρυθμίσεις, Φωνή
     "ΡΥΘΜΊΣΕΙΣ", "φωνή", "1"},
    {"blanksAroundSectionNameIgnored", "  [ \tConfig  ]  \r\nActiveForm=Not\r\n", "Config",
     "ActiveForm", "Not"},
    {"blanksAroundQueriedNamesIgnored", "[Config]\r\nActiveForm=Not\r\n", " Config\t",
     "  ActiveForm ", "Not"},
    {"blanksAroundKeyAndEqualsDropped", "[Config]\r\n \tActiveForm \t=  \tNot \t\r\n", "Config",
     "ActiveForm", "Not"},
    {"blanksInsideValueKept", "[Parametrs]\r\nLabel= a  b \r\n", "Parametrs", "Label", "a  b"},
    {"sectionNameWithInnerBlank", "[Dialog Hor]\r\nLeft=1\r\n", "dialog hor", "Left", "1"},
    {"textAfterClosingBracketIgnored", "[Config] extra\r\nActiveForm=Not\r\n", "Config",
     "ActiveForm", "Not"},
    {"doubleQuotesRemoved", "[P]\r\nLabel=\"  Yes \"\r\n", "P", "Label", "  Yes "},
    {"singleQuotesRemoved", "[P]\r\nLabel='No'\r\n", "P", "Label", "No"},
    {"quotesOutsideBlanksRemoved", "[P]\r\nLabel=  \"No\"  \r\n", "P", "Label", "No"},
    {"emptyQuotesGiveEmptyValue", "[P]\r\nLabel=\"\"\r\n", "P", "Label", ""},
    {"mismatchedQuotesKept", "[P]\r\nLabel=\"No'\r\n", "P", "Label", "\"No'"},
    {"loneQuoteKept", "[P]\r\nLabel=\"\r\n", "P", "Label", "\""},
    {"quoteOnOneSideKept", "[P]\r\nLabel=\"No\r\n", "P", "Label", "\"No"},
    {"emptyValueIsNotTheDefault", "[P]\r\nLabel=\r\n", "P", "Label", ""},
    {"laterEqualsBelongToValue", "[P]\r\nLabel=a=b\r\n", "P", "Label", "a=b"},
    {"absentKeyGivesDefault", "[P]\r\nOther=1\r\n", "P", "Label", std::nullopt},
    {"absentSectionGivesDefault", "[Q]\r\nLabel=1\r\n", "P", "Label", std::nullopt},
    {"emptyContentGivesDefault", "", "P", "Label", std::nullopt},
    {"keyOfAnotherSectionNotFound", "[Q]\r\nLabel=1\r\n[P]\r\nOther=2\r\n", "P", "Label",
     std::nullopt},
    {"keyBeforeAnySectionNotFound", "Label=1\r\n[P]\r\n", "P", "Label", std::nullopt},
    {"lineWithoutEqualsIsNoKey", "[P]\r\nLabel\r\n", "P", "Label", std::nullopt},
    {"commentLineIgnored", "[P]\r\n;Label=No\r\n", "P", "Label", std::nullopt},
    {"indentedCommentIgnored", "[P]\r\n  ; Label=No\r\nLabel=Yes\r\n", "P", "Label", "Yes"},
    {"commentedSectionIsNoSection", ";[P]\r\nLabel=No\r\n", "P", "Label", std::nullopt},
    {"bracketWithoutCloseIsNoSection", "[P]\r\n[Q\r\nLabel=No\r\n", "P", "Label", "No"},
    {"firstOfDuplicateKeysWins", "[P]\r\nLabel=A\r\nlabel=B\r\n", "P", "Label", "A"},
    {"firstOfDuplicateSectionsWins", "[P]\r\nLabel=A\r\n[p]\r\nLabel=B\r\n", "P", "Label", "A"},
    {"onlyFirstDuplicateSectionSearched", "[P]\r\nX=1\r\n[P]\r\nLabel=B\r\n", "P", "Label",
     std::nullopt},
    {"generalSectionIsOrdinary", "[General]\r\nSupportsScanning=1\r\n[Scanner]\r\n", "General",
     "SupportsScanning", "1"},
    {"lfLineEnds", "[P]\nLabel=No\nOther=1\n", "P", "Other", "1"},
    {"finalLineWithoutLineEnd", "[P]\r\nLabel=No", "P", "Label", "No"},
    {"strayCrBeforeLineEndDropped", "[P]\r\nLabel=No\r\r\n", "P", "Label", "No"},
    {"loneCrDoesNotEndLine", "[P]\rLabel=No\r\n", "P", "Label", std::nullopt},
    {"greekValue", "[P]\r\nText=\xcd\xe5\xf1\xfc\r\n"sv, "P", "Text", "Νερό"},
    {"undefinedByteInValue",
     "[P]\r\nText=a\xAA"
     "b\r\n"sv,
     "P", "Text", "a\uF7AAb"},
    {"nulByteInValue", "[P]\r\nText=a\0b\r\n"sv, "P", "Text", QString::fromUtf16(u"a\0b", 3)},
    {"nulAndUndefinedBytesElsewhere", "\0\xFF\r\n[P]\r\nJunk\0=\x81\r\nText=1\r\n"sv, "P", "Text",
     "1"},
};

INSTANTIATE_TEST_SUITE_P(Rules, IniRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             // gtest needs these names to be unique within the suite and made of
                             // letters and digits, so a new row's name must keep to that.
                             return std::string(info.param.name);
                         });

struct WriteCase {
    const char* name;
    // The complete file content before the call; after holds the complete result, so a change to
    // an unrelated line fails the row.
    std::string_view before;
    QString section;
    QString key;
    QString value;
    std::string_view after;
};

void PrintTo(const WriteCase& row, std::ostream* out)
{
    *out << row.name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, changesOnlyTheKeysLine)
{
    const WriteCase& row = GetParam();
    // Compares bytes and not decoded text, so line ends, NUL bytes and undefined bytes count as
    // well.
    EXPECT_EQ(writeProfileValue(bytes(row.before), row.section, row.key, row.value),
              bytes(row.after));
}

// A new key goes after the last key line of the first matching section, or right after the header
// if the section has no key. In addsAfterLastKeyLine, Z=2 therefore lands behind B=1 and ahead of
// the blank line and the comment that belong to the next section. Added lines end in LF if the
// file uses LF alone, otherwise in CR LF, also for an empty file. In loneCrStaysInItsLine the
// content "[C]\rA=1\r" is a single unterminated header line, so A does not exist yet: the line
// first gets a CR LF, then A=2 follows.
const WriteCase kWriteCases[] = {
    {"replacesValueInPlace", "[Config]\r\nActiveForm=Not\r\n", "Config", "ActiveForm", "DialogHorA",
     "[Config]\r\nActiveForm=DialogHorA\r\n"},
    {"keepsKeySpellingAndDropsBlanks", "[config]\r\n  activeFORM \t= Not  \r\n", "Config",
     "ActiveForm", "DialogVerA", "[config]\r\nactiveFORM=DialogVerA\r\n"},
    {"keepsEveryOtherLine",
     "; settings\r\n\r\n[A]\r\nX=1\r\n; about B\r\n[B]\r\n Y = 2 \r\nnote\r\nZ=3\r\n\r\n"
     "[C]\r\nW=4\r\n; end",
     "B", "Z", "30",
     "; settings\r\n\r\n[A]\r\nX=1\r\n; about B\r\n[B]\r\n Y = 2 \r\nnote\r\nZ=30\r\n\r\n"
     "[C]\r\nW=4\r\n; end"},
    {"keepsEachLinesOwnLineEnd", "[C]\nA=1\r\nB=2\n", "C", "A", "9", "[C]\nA=9\r\nB=2\n"},
    {"replacesFinalLineWithoutLineEnd", "[C]\r\nA=1", "C", "A", "2", "[C]\r\nA=2"},
    {"replacesFirstOfDuplicateKeys", "[C]\r\nA=1\r\na=2\r\n", "C", "A", "9",
     "[C]\r\nA=9\r\na=2\r\n"},
    {"replacesInFirstOfDuplicateSections", "[C]\r\nA=1\r\n[C]\r\nA=2\r\n", "C", "A", "9",
     "[C]\r\nA=9\r\n[C]\r\nA=2\r\n"},
    {"addsToFirstDuplicateSection", "[C]\r\nB=1\r\n[C]\r\nA=2\r\n", "C", "A", "9",
     "[C]\r\nB=1\r\nA=9\r\n[C]\r\nA=2\r\n"},
    {"addsAfterLastKeyLine", "[C]\r\nA=1\r\n;c\r\nB=1\r\n\r\n; about D\r\n[D]\r\n", "C", "Z", "2",
     "[C]\r\nA=1\r\n;c\r\nB=1\r\nZ=2\r\n\r\n; about D\r\n[D]\r\n"},
    {"addsRightAfterHeaderOfSectionWithoutKeys", "[C]\r\n; none yet\r\n\r\n[D]\r\nZ=1\r\n", "c",
     "Z", "2", "[C]\r\nZ=2\r\n; none yet\r\n\r\n[D]\r\nZ=1\r\n"},
    {"lineWithoutEqualsIsNoKey", "[P]\r\nA=1\r\nLabel\r\n", "P", "Label", "No",
     "[P]\r\nA=1\r\nLabel=No\r\nLabel\r\n"},
    {"commentedKeyIsNoKey", "[P]\r\n;Label=Yes\r\n", "P", "Label", "No",
     "[P]\r\nLabel=No\r\n;Label=Yes\r\n"},
    {"addsSectionAtEnd", "[C]\r\nA=1\r\n", "DialogHorSize", "Left", "120",
     "[C]\r\nA=1\r\n[DialogHorSize]\r\nLeft=120\r\n"},
    {"addsSectionAfterCommentAtEnd", "[C]\r\nA=1\r\n; end", "D", "B", "2",
     "[C]\r\nA=1\r\n; end\r\n[D]\r\nB=2\r\n"},
    {"addsSectionToEmptyFile", "", "Config", "ActiveForm", "Not", "[Config]\r\nActiveForm=Not\r\n"},
    {"writesTrimmedNames", "", " Config ", "\tActiveForm ", "Not",
     "[Config]\r\nActiveForm=Not\r\n"},
    {"addsAfterFinalKeyWithoutLineEnd", "[C]\r\nA=1", "C", "B", "2", "[C]\r\nA=1\r\nB=2\r\n"},
    {"addsAfterFinalHeaderWithoutLineEnd", "[C]", "C", "B", "2", "[C]\r\nB=2\r\n"},
    {"lfFileGetsLfKey", "[C]\nA=1\n[D]\n", "C", "B", "2", "[C]\nA=1\nB=2\n[D]\n"},
    {"lfFileGetsLfSection", "[C]\nA=1\n", "D", "B", "2", "[C]\nA=1\n[D]\nB=2\n"},
    {"lfFileWithoutFinalLineEnd", "[C]\nA=1", "C", "B", "2", "[C]\nA=1\nB=2\n"},
    {"mixedLineEndsGetCrLf", "[C]\nA=1\r\n", "C", "B", "2", "[C]\nA=1\r\nB=2\r\n"},
    {"generalSectionWrittenInPlace",
     "[General]\r\nSupportsScanning=1\r\n[Scanner]\r\nDirectedScanning=0\r\n", "General",
     "SupportsScanning", "0",
     "[General]\r\nSupportsScanning=0\r\n[Scanner]\r\nDirectedScanning=0\r\n"},
    {"keepsUndefinedAndNulBytes", "\xFF\0\r\n[C]\r\nX=\xAA\0\x81\r\nA=1\r\n"sv, "C", "A", "2",
     "\xFF\0\r\n[C]\r\nX=\xAA\0\x81\r\nA=2\r\n"sv},
    {"keepsUndefinedBytesOfTheKey", "[C]\r\nK\x98=1\r\n"sv, "C", "K\uF798", "2",
     "[C]\r\nK\x98=2\r\n"sv},
    {"writesGreekInCodePage", "[C]\r\n", "C", "Text", "Νερό", "[C]\r\nText=\xcd\xe5\xf1\xfc\r\n"sv},
    {"loneCrStaysInItsLine", "[C]\rA=1\r", "C", "A", "2", "[C]\rA=1\r\r\nA=2\r\n"},
    {"emptyValue", "[C]\r\nA=1\r\n", "C", "A", "", "[C]\r\nA=\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rules, IniWrite, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(IniFile, greekTextRoundTripsThroughTheCodePage)
{
    const QString section = QStringLiteral("Ρυθμίσεις");
    const QString key = QStringLiteral("Φράση");
    // The last value is a null QString. It compares equal to an empty one, so reading back "key="
    // with nothing after it passes.
    const QString values[] = {QStringLiteral("Θέλω νερό"), QStringLiteral("ΆΈΉΊΌΎΏ ϊϋΐΰ ς σ Σ €"),
                              QStringLiteral("1815"), QString()};
    const QString header = QStringLiteral("; κεφαλίδα\r\n");
    QByteArray content = cp1253::encode(header).bytes;
    for (const QString& value : values) {
        // The result feeds the next round. The first round creates the section and key behind the
        // comment, and the later ones replace the value.
        content = writeProfileValue(content, section, key, value);
        // The names are asked for in the other letter case. This includes the final ς of the
        // section name, which has to match a capital Σ.
        EXPECT_EQ(readProfileValue(content, QStringLiteral("ΡΥΘΜΊΣΕΙΣ"), QStringLiteral("φράση"),
                                   kDefault),
                  value);
        // The names keep the spelling they were written with, not that of the query. A second key
        // line left over from an earlier round would also fail here.
        EXPECT_EQ(
            content,
            cp1253::encode(header + '[' + section + "]\r\n" + key + '=' + value + "\r\n").bytes);
    }
}

TEST(IniFile, writeRefusesTextTheFileCannotHold)
{
    struct Row {
        const char* name;
        QString section;
        QString key;
        QString value;
    };
    // A line break in a value would alter the structure of the file: "1\n[D]" would store A=1 and
    // then open a section D. The rows with a bad name use a section or key that is not in the
    // content, since that is when the name itself has to be written.
    const Row rows[] = {
        {"valueWithLineFeed", "C", "A", "1\n[D]"},
        {"valueWithCarriageReturn", "C", "A", "1\r"},
        {"newKeyWithLineBreak", "C", "B\r\nX", "1"},
        {"newSectionWithLineBreak", "D\nE", "A", "1"},
        {"valueOutsideCodePage", "C", "A", "水"},
        {"valueWithEmoji", "C", "A", "a\U0001F600"},
        {"newKeyOutsideCodePage", "C", "Ключ", "1"},
        {"newSectionOutsideCodePage", "Раздел", "A", "1"},
    };
    const QByteArray content = bytes("[C]\r\nA=0\r\n");
    for (const Row& row : rows) {
        EXPECT_THROW(writeProfileValue(content, row.section, row.key, row.value), Error)
            << row.name;
    }
}

TEST(IniFile, copesWithHugeLines)
{
    const qsizetype size = 100'000;
    // The code page uses one byte per letter, so this is 100,000 bytes long.
    const QByteArray longGreek = cp1253::encode(QString(size, u'ω')).bytes;
    // An opening bracket without a closing one makes no header. The second copy, placed inside
    // [C], must therefore not end the section, or K below it would not be found.
    const QByteArray longJunk(size, '[');
    // The leading semicolon decides: despite its many equals signs this line must not be taken for
    // a key.
    const QByteArray longComment = ';' + QByteArray(size, '=');
    const QByteArray content = longJunk + "\r\n[C]\r\n" + longComment + "\r\n" + longJunk +
                               "\r\nK=" + longGreek + "\r\n" + QByteArray(size, 'x') + "=1\r\n" +
                               QByteArray(size, ' ') + "\r\n";

    EXPECT_EQ(readProfileValue(content, "C", "K", kDefault), QString(size, u'ω'));
    // The stored key is in small letters and the query in capitals, so case-insensitive matching
    // is exercised at full length.
    EXPECT_EQ(readProfileValue(content, "C", QString(size, u'X'), kDefault), "1");
    EXPECT_EQ(readProfileValue(content, "C", "Missing", kDefault), kDefault);

    const QByteArray written = writeProfileValue(content, "C", "K", QString(size, u'α'));
    const QByteArray longAlpha = cp1253::encode(QString(size, u'α')).bytes;
    // Only the line of K may differ from the input; the comment, the junk and the final line of
    // blanks have to come back byte for byte.
    EXPECT_EQ(written, longJunk + "\r\n[C]\r\n" + longComment + "\r\n" + longJunk +
                           "\r\nK=" + longAlpha + "\r\n" + QByteArray(size, 'x') + "=1\r\n" +
                           QByteArray(size, ' ') + "\r\n");
    EXPECT_EQ(readProfileValue(written, "C", "K", kDefault), QString(size, u'α'));
}

TEST(IniFile, copesWithFilesOfSeveralMegabytes)
{
    // About 3 MB: one section of many keys, then many duplicate sections.
    QByteArray content = "[Big]\r\n";
    // Used twice: for the number of keys in [Big] and for the number of [Dup] sections.
    const int keys = 100'000;
    for (int i = 0; i < keys; ++i) {
        content +=
            "Key" + QByteArray::number(i) + "=value number " + QByteArray::number(i) + "\r\n";
    }
    for (int i = 0; i < keys; ++i) {
        content += "[Dup]\r\nK=" + QByteArray::number(i) + "\r\n";
    }
    ASSERT_GT(content.size(), 3'000'000);

    // The last key of the section, so the search has to pass the 99,999 keys before it.
    EXPECT_EQ(readProfileValue(content, "big", "key99999", kDefault), "value number 99999");
    EXPECT_EQ(readProfileValue(content, "Dup", "K", kDefault), "0");
    // The first [Dup] lacks the key, and that settles the answer: later sections of the same name
    // are not consulted.
    EXPECT_EQ(readProfileValue(content, "Dup", "Missing", kDefault), kDefault);
    EXPECT_EQ(readProfileValue(content, "Missing", "K", kDefault), kDefault);

    const QByteArray lastKey = "Key99999=value number 99999\r\n";
    // The position just behind the last key of [Big], which is also where the first [Dup] begins.
    // The new key has to go exactly between them.
    const qsizetype afterLastKey = content.indexOf(lastKey) + lastKey.size();
    QByteArray expected = content;
    EXPECT_EQ(writeProfileValue(content, "Big", "New", "1"),
              expected.insert(afterLastKey, "New=1\r\n"));

    // The insert above changed expected in place, so it starts again from the untouched content.
    expected = content;
    const qsizetype firstDup = content.indexOf("[Dup]\r\nK=0\r\n");
    // The 12 bytes replaced are the first [Dup] section: 7 for the header with its line end and 5
    // for "K=0" with its own. The other 99,999 sections must stay as they are.
    EXPECT_EQ(writeProfileValue(content, "Dup", "K", "x"),
              expected.replace(firstDup, 12, "[Dup]\r\nK=x\r\n"));

    // The content already ends in a line end, so the new section follows directly, with no blank
    // line in between.
    EXPECT_EQ(writeProfileValue(content, "Other", "K", "1"), content + "[Other]\r\nK=1\r\n");
}

} // namespace
} // namespace halvenrow
