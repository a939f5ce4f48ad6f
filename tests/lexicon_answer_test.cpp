/*
 * Pins down the line-based text format that carries the rows of a lexicon, or a fault, from a
 * writer to a parser. Hand-written answers are compared byte for byte with the writers' output,
 * and that output is then fed to the parsers and compared with the rows it came from. A table of
 * malformed answers, many of them a well-formed one altered in a single place, must give an empty
 * optional from the parser of the case's kind. Small builder functions put the header and the end
 * line around the rows a test hands them.
 */
#include "lexicon/lexicon_answer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace halvenrow {

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace. It therefore stands outside the one below; moved inside, a failing comparison would
// no longer print rows as text.
void PrintTo(const LanguageRow& row, std::ostream* out)
{
    *out << "{" << row.id.toStdString() << ", " << row.nameGR.toStdString() << ", "
         << row.type.toStdString() << "}";
}

namespace {

// Texts that the escapes must carry: every separator of the format inside a field.
const QString kAwkward = QStringLiteral("a\tb\nc\rd\\e\\\\t\\n$ Σύμβολα");

// The second row has three empty fields and keeps all three tabs, so the number of fields stays
// fixed. The last line counts the rows only, not the header: two here. Many malformed cases below
// are cut or replaced out of this text, so changing it can leave them without their fault.
const QByteArray kLanguages = "halvenrow-lexicon 1 languages\n"
                              "Language\t1\tΣύμβολα Α\tVIS\n"
                              "Language\t\t\t\n"
                              "end\t2\n";
// The end line counts the rows of all tables together: 1 + 2 + 2 = 5. The four backslashes in the
// source are two in the answer, which stand for one in the path. The VisLangRep row with the
// extreme numbers holds both ends of the 32-bit range.
const QByteArray kPictures = "halvenrow-lexicon 1 pictures\n"
                             "NatLangRep\t101\t4\tνερό\n"
                             "VisLangRep\t101\t1\t1001\n"
                             "VisLangRep\t-2147483648\t1\t2147483647\n"
                             "PicVid\t1001\tSymbols\\\\A\\\\nero.gif\n"
                             "PicVid\t0\t\n"
                             "end\t5\n";

TEST(LexiconAnswer, isWrittenAsDocumentedLineByLine)
{
    // Both sides become std::string so that a mismatch is printed as text.
    EXPECT_EQ(writeLanguagesAnswer({{"1", "Σύμβολα Α", "VIS"}, {"", "", ""}}).toStdString(),
              kLanguages.toStdString());
    PictureTables tables;
    tables.natLangRep = {{101, 4, "νερό"}};
    tables.visLangRep = {
        {101, 1, 1001},
        {std::numeric_limits<int32_t>::min(), 1, std::numeric_limits<int32_t>::max()}};
    tables.picVid = {{1001, "Symbols\\A\\nero.gif"}, {0, ""}};
    EXPECT_EQ(writePicturesAnswer(tables).toStdString(), kPictures.toStdString());
    // The error line is not a row, so a fault answer ends with a count of 0.
    EXPECT_EQ(writeFaultAnswer(AnswerKind::Pictures, "is empty").toStdString(),
              "halvenrow-lexicon 1 pictures\nerror\tis empty\nend\t0\n");
    // An answer without rows still has its header and end line, which tells an empty table from an
    // answer that was cut off.
    EXPECT_EQ(writeLanguagesAnswer({}).toStdString(), "halvenrow-lexicon 1 languages\nend\t0\n");
}

TEST(LexiconAnswer, readsBackWhatWasWritten)
{
    // IDs of languages are text in this format, so an empty one and "-3" must both survive
    // unchanged.
    const QList<LanguageRow> languages = {{"1", kAwkward, "VIS"}, {"", "", ""}, {"-3", "x", "NAT"}};
    const std::optional<LanguagesAnswer> parsedLanguages =
        parseLanguagesAnswer(writeLanguagesAnswer(languages));
    // An ASSERT, because the lines after it dereference the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(parsedLanguages);
    EXPECT_EQ(parsedLanguages->rows, languages);
    EXPECT_FALSE(parsedLanguages->fault);

    PictureTables tables;
    tables.natLangRep = {{1, 4, kAwkward}, {-1, 4, ""}};
    tables.visLangRep = {{0, 0, 0}, {std::numeric_limits<int32_t>::min(), -7, 12}};
    // Two rows share the ID 12: rows are carried as they are, neither merged nor reordered.
    tables.picVid = {{12, "Photos\\x.jpg"}, {12, kAwkward}};
    const std::optional<PicturesAnswer> parsedPictures =
        parsePicturesAnswer(writePicturesAnswer(tables));
    ASSERT_TRUE(parsedPictures);
    EXPECT_EQ(parsedPictures->tables, tables);
    EXPECT_FALSE(parsedPictures->fault);

    EXPECT_TRUE(parsePicturesAnswer(writePicturesAnswer({})).has_value());
}

TEST(LexiconAnswer, aFaultIsReadAsTheReaderSaidIt)
{
    // The tab and line feed in this text would split the error line into more fields and lines if
    // the writer did not escape them.
    const std::optional<LanguagesAnswer> languages =
        parseLanguagesAnswer(writeFaultAnswer(AnswerKind::Languages, kAwkward));
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->fault, kAwkward);
    EXPECT_TRUE(languages->rows.isEmpty());
    const std::optional<PicturesAnswer> pictures =
        parsePicturesAnswer(writeFaultAnswer(AnswerKind::Pictures, "has no table \"PicVid\""));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->fault, QStringLiteral("has no table \"PicVid\""));
}

TEST(LexiconAnswer, theMessageNamesTheFileThenTheComplaint)
{
    // The complaint is passed without a full stop; lexiconFailure puts the path in quotes and adds
    // the stop itself.
    EXPECT_EQ(lexiconFailure("/base/Glossaria/DBUL.MDB", "is empty"),
              QStringLiteral("The lexicon \"/base/Glossaria/DBUL.MDB\" is empty."));
}

struct MalformedCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // Chooses the parser, which need not match the answer's own header: "otherKind" hands a
    // languages answer to the pictures parser.
    AnswerKind kind;
    QByteArray answer;
};

void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray languagesWith(const QByteArray& rows, int count)
{
    // The count is not derived from the rows, so a case can state a wrong one: no rows with -1
    // gives "end\t-1". The rows must bring their own line feeds.
    return "halvenrow-lexicon 1 languages\n" + rows + "end\t" + QByteArray::number(count) + "\n";
}

QByteArray picturesWith(const QByteArray& rows, int count)
{
    return "halvenrow-lexicon 1 pictures\n" + rows + "end\t" + QByteArray::number(count) + "\n";
}

QByteArray visLangRep(const QByteArray& ilid)
{
    // The text lands in the first integer field as it is. For example, "0101" gives the row
    // "VisLangRep\t0101\t1\t1001", whose other fields are well formed.
    return picturesWith("VisLangRep\t" + ilid + "\t1\t1001\n", 1);
}

QByteArray nameGR(const QByteArray& text)
{
    // The text is not escaped here, so callers write escapes themselves and can write wrong ones.
    // With "ab\\" the single backslash stands directly before the tab that ends the field.
    return languagesWith("Language\t1\t" + text + "\tVIS\n", 1);
}

class MalformedAnswer : public ::testing::TestWithParam<MalformedCase> {};

// The cuts and replacements read kLanguages and kPictures, which must stay defined above this
// table to be initialised before it. Replacing works on a QByteArray copy because it changes the
// array in place. Cutting two bytes off kPictures leaves "end\t" with neither number nor line
// feed. Of the byte sequences, C0 AF is an overlong "/" and ED A0 80 encodes the surrogate U+D800,
// both forbidden in UTF-8.
const MalformedCase kMalformed[] = {
    {"nothing", AnswerKind::Languages, ""},
    {"headerOnly", AnswerKind::Languages, "halvenrow-lexicon 1 languages\n"},
    {"noLastLineFeed", AnswerKind::Languages, kLanguages.chopped(1)},
    {"cutAfterARow", AnswerKind::Languages, kLanguages.left(kLanguages.indexOf("Language\t\t"))},
    {"cutInsideARow", AnswerKind::Pictures, kPictures.left(kPictures.indexOf("nero") + 2)},
    {"cutInsideTheEnd", AnswerKind::Pictures, kPictures.chopped(2)},
    {"otherVersion", AnswerKind::Languages,
     QByteArray(kLanguages).replace("lexicon 1", "lexicon 2")},
    {"otherProgram", AnswerKind::Languages, QByteArray(kLanguages).replace("halvenrow", "other")},
    {"otherKind", AnswerKind::Pictures, kLanguages},
    {"headerWithCarriageReturn", AnswerKind::Languages,
     QByteArray(kLanguages).replace("languages\n", "languages\r\n")},
    {"carriageReturnLineEnds", AnswerKind::Languages, QByteArray(kLanguages).replace("\n", "\r\n")},
    {"countTooHigh", AnswerKind::Languages, QByteArray(kLanguages).replace("end\t2", "end\t3")},
    {"countTooLow", AnswerKind::Languages, QByteArray(kLanguages).replace("end\t2", "end\t1")},
    {"countNegative", AnswerKind::Languages, languagesWith("", -1)},
    {"countWithLeadingZero", AnswerKind::Languages,
     QByteArray(kLanguages).replace("end\t2", "end\t02")},
    {"countWithPlus", AnswerKind::Languages, QByteArray(kLanguages).replace("end\t2", "end\t+2")},
    {"countWithBlank", AnswerKind::Languages, QByteArray(kLanguages).replace("end\t2", "end\t2 ")},
    {"countHuge", AnswerKind::Languages,
     QByteArray(kLanguages).replace("end\t2", "end\t99999999999999999999")},
    {"countMissing", AnswerKind::Languages, QByteArray(kLanguages).replace("end\t2", "end")},
    {"endWithAnotherField", AnswerKind::Languages,
     QByteArray(kLanguages).replace("end\t2", "end\t2\t2")},
    {"lineAfterTheEnd", AnswerKind::Languages, kLanguages + "Language\t3\tx\tVIS\n"},
    {"secondEnd", AnswerKind::Languages, kLanguages + "end\t2\n"},
    {"blankLine", AnswerKind::Languages, languagesWith("\n", 1)},
    {"rowWithTooFewFields", AnswerKind::Languages, languagesWith("Language\t1\tx\n", 1)},
    {"rowWithTooManyFields", AnswerKind::Languages, languagesWith("Language\t1\tx\tVIS\t\n", 1)},
    {"unknownTable", AnswerKind::Languages, languagesWith("Languages\t1\tx\tVIS\n", 1)},
    {"languageInPictures", AnswerKind::Pictures, picturesWith("Language\t1\tx\tVIS\n", 1)},
    {"pictureInLanguages", AnswerKind::Languages, languagesWith("PicVid\t1\tx\n", 1)},
    {"tablesOutOfOrder", AnswerKind::Pictures,
     picturesWith("VisLangRep\t101\t1\t1001\nNatLangRep\t101\t4\tx\n", 2)},
    {"picVidWithTooManyFields", AnswerKind::Pictures, picturesWith("PicVid\t1\t2\tx\n", 1)},
    {"integerEmpty", AnswerKind::Pictures, visLangRep("")},
    {"integerWithLetters", AnswerKind::Pictures, visLangRep("10l")},
    {"integerMinusZero", AnswerKind::Pictures, visLangRep("-0")},
    {"integerMinusAlone", AnswerKind::Pictures, visLangRep("-")},
    {"integerWithLeadingZero", AnswerKind::Pictures, visLangRep("0101")},
    {"integerWithPlus", AnswerKind::Pictures, visLangRep("+101")},
    {"integerWithBlank", AnswerKind::Pictures, visLangRep(" 101")},
    {"integerAbove32Bits", AnswerKind::Pictures, visLangRep("2147483648")},
    {"integerBelow32Bits", AnswerKind::Pictures, visLangRep("-2147483649")},
    {"integerOfElevenDigits", AnswerKind::Pictures, visLangRep("10000000000")},
    {"literalIdInPictures", AnswerKind::Pictures, picturesWith("PicVid\tx\tf.gif\n", 1)},
    {"unknownEscape", AnswerKind::Languages, nameGR("a\\qb")},
    {"backslashAtTheEnd", AnswerKind::Languages, nameGR("ab\\")},
    {"rawCarriageReturn", AnswerKind::Languages, nameGR("a\rb")},
    {"invalidUtf8", AnswerKind::Languages, nameGR("\xff\xfe")},
    {"cutUtf8Sequence", AnswerKind::Languages, nameGR("\xce")},
    {"overlongUtf8", AnswerKind::Languages, nameGR("\xc0\xaf")},
    {"encodedSurrogate", AnswerKind::Languages, nameGR("\xed\xa0\x80")},
    {"errorWithRows", AnswerKind::Languages,
     languagesWith("error\tis empty\nLanguage\t1\tx\tVIS\n", 1)},
    {"errorCounted", AnswerKind::Languages, languagesWith("error\tis empty\n", 1)},
    {"errorEmpty", AnswerKind::Pictures, picturesWith("error\t\n", 0)},
    {"errorWithoutText", AnswerKind::Pictures, picturesWith("error\n", 0)},
    {"errorTwice", AnswerKind::Pictures, picturesWith("error\tis empty\nerror\tis empty\n", 0)},
    {"errorWithTwoFields", AnswerKind::Pictures, picturesWith("error\tis\tempty\n", 0)},
    {"errorBadlyEscaped", AnswerKind::Pictures, picturesWith("error\tis \\empty\n", 0)},
};

INSTANTIATE_TEST_SUITE_P(LexiconAnswer, MalformedAnswer, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MalformedAnswer, cannotBeUnderstood)
{
    const MalformedCase& c = GetParam();
    if (c.kind == AnswerKind::Languages) {
        // The answer is printed on failure, since a parser that wrongly accepts it gives no other
        // hint.
        EXPECT_FALSE(parseLanguagesAnswer(c.answer).has_value()) << c.answer.toStdString();
    } else {
        EXPECT_FALSE(parsePicturesAnswer(c.answer).has_value()) << c.answer.toStdString();
    }
}

TEST(LexiconAnswer, theWellFormedNeighboursOfTheMalformedAreUnderstood)
{
    // So that each malformed case fails for its own fault and not for the frame around it.
    EXPECT_TRUE(parseLanguagesAnswer(kLanguages));
    EXPECT_TRUE(parsePicturesAnswer(kPictures));
    EXPECT_TRUE(parsePicturesAnswer(visLangRep("101")));
    // A minus sign is accepted before a number other than zero, which sets this apart from "-" and
    // "-0" in the table.
    EXPECT_TRUE(parsePicturesAnswer(visLangRep("-101")));
    EXPECT_TRUE(parsePicturesAnswer(visLangRep("0")));
    // In the answer these are the four escapes for backslash, tab, line feed and carriage return;
    // the q follows a complete escape, unlike in "unknownEscape".
    EXPECT_TRUE(parseLanguagesAnswer(nameGR("a\\\\q\\tb\\n\\r")));
    // The emoji lies beyond U+FFFF: four bytes in UTF-8 and a surrogate pair in a QString, which
    // is valid where an encoded single surrogate is not.
    EXPECT_TRUE(parseLanguagesAnswer(nameGR("Σύμβολα 😀")));
    // A table may be left out as long as the others keep their order; the count 2 spans both
    // tables.
    EXPECT_TRUE(parsePicturesAnswer(picturesWith("NatLangRep\t101\t4\tx\nPicVid\t1\tx\n", 2)));
    EXPECT_TRUE(parsePicturesAnswer(picturesWith("error\tis empty\n", 0)));
}

} // namespace
} // namespace halvenrow
