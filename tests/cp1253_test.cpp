/*
 * Checks the Greek code page codec in both directions: text to bytes with encode, bytes to text
 * with decode. Bytes the code page defines must map to real characters, and the undefined ones to
 * private-use characters that still encode back to the same byte, so that no byte sequence is lost
 * on a round trip. In the other direction loss is allowed but must be reported: encode puts a
 * question mark and lists the position, and canEncode has to agree with that list.
 */
#include "codec/cp1253.h"

#include <gtest/gtest.h>

#include <QSet>

#include <QByteArray>
#include <QList>
#include <QString>

namespace halvenrow::cp1253 {
namespace {

// Splits the byte range between two tests: one skips these values, the other runs through them
// alone. A value missing here would be expected to decode to an ordinary character.
const QList<int> kUndefinedBytes = {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                    0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};

TEST(Cp1253, greekTextRoundTripsThroughItsBytes)
{
    const QString text = QStringLiteral("Θέλω νερό, ΆΈΉΊΌΎΏ ϊϋΐΰ ς σ Σ € … «»");
    const Encoded encoded = encode(text);
    EXPECT_TRUE(encoded.unencodable.isEmpty());
    // Holds because each character of this text is a single UTF-16 unit and takes one byte.
    EXPECT_EQ(encoded.bytes.size(), text.size());
    EXPECT_EQ(decode(encoded.bytes), text);
    EXPECT_TRUE(canEncode(text));
}

TEST(Cp1253, greekLettersHaveTheirCodePageBytes)
{
    struct Row {
        char16_t character;
        unsigned char byte;
    };
    const Row rows[] = {
        {u'Ά', 0xA2}, {u'Έ', 0xB8}, {u'Ώ', 0xBF}, {u'ΐ', 0xC0},  {u'Α', 0xC1},
        {u'Σ', 0xD3}, {u'ά', 0xDC}, {u'ς', 0xF2}, {u'σ', 0xF3},  {u'ώ', 0xFE},
        {u'€', 0x80}, {u'’', 0x92}, {u'a', 0x61}, {u'\r', 0x0D}, {u'\0', 0x00},
    };
    for (const Row& row : rows) {
        const QString text(QChar(row.character));
        const QByteArray bytes(1, static_cast<char>(row.byte));
        // The byte is printed as an int, since an unsigned char would appear as a raw character.
        EXPECT_EQ(encode(text).bytes, bytes) << int(row.byte);
        EXPECT_EQ(decode(bytes), text) << int(row.byte);
    }
}

TEST(Cp1253, everyDefinedByteRoundTrips)
{
    for (int value = 0; value < 256; ++value) {
        if (kUndefinedBytes.contains(value)) {
            continue;
        }
        const QByteArray byte(1, static_cast<char>(value));
        const QString text = decode(byte);
        // Fatal on purpose: at(0) below needs a character to exist.
        ASSERT_EQ(text.size(), 1);
        EXPECT_NE(text.at(0), QChar(u'\uFFFD')) << value;
        const Encoded encoded = encode(text);
        EXPECT_EQ(encoded.bytes, byte) << value;
        EXPECT_TRUE(encoded.unencodable.isEmpty()) << value;
    }
}

// A line nobody changed is written back with the bytes it was read with, and a name in such
// bytes can still be opened.
TEST(Cp1253, undefinedBytesDecodeToCharactersOfTheirOwnThatEncodeBackToThem)
{
    QSet<QChar> characters;
    for (const int value : kUndefinedBytes) {
        // The undefined byte stands between two defined ones, so the test also shows that it
        // neither swallows nor shifts its neighbours.
        const QByteArray bytes = QByteArray("A") + char(value) + QByteArray("\xE1");
        const QString text = decode(bytes);
        ASSERT_EQ(text.size(), 3) << value;
        EXPECT_EQ(text.at(1), QChar(undefinedByteCharacter(static_cast<unsigned char>(value))));
        EXPECT_EQ(text.at(1).category(), QChar::Other_PrivateUse) << value;
        characters.insert(text.at(1));
        const Encoded encoded = encode(text);
        EXPECT_EQ(encoded.bytes, bytes) << value;
        EXPECT_TRUE(encoded.unencodable.isEmpty()) << value;
    }
    // A set drops duplicates, so equal sizes prove that no two undefined bytes share a character.
    EXPECT_EQ(characters.size(), kUndefinedBytes.size()) << "one character for each byte";
    EXPECT_EQ(decode(QByteArray()), QString());
}

TEST(Cp1253, everyByteSequenceDecodesAndEncodesBackToItself)
{
    QByteArray all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    EXPECT_EQ(encode(decode(all)).bytes, all);
}

TEST(Cp1253, unencodableCharactersBecomeQuestionMarksAtReportedPositions)
{
    // Positions count UTF-16 units of the text, not bytes of the result. In the row with two emoji
    // the units are x at 0, a pair at 1 and 2, y at 3 and a pair at 4 and 5, so the second is
    // reported at 4 although its question mark is byte 3.
    struct Row {
        QString text;
        QByteArray bytes;
        QList<qsizetype> unencodable;
    };
    const QList<Row> rows = {
        {QStringLiteral("Νερό"), QByteArray("\xCD\xE5\xF1\xFC"), {}},
        {QStringLiteral("aшb"), QByteArray("a?b"), {1}},
        {QStringLiteral("日本"), QByteArray("??"), {0, 1}},
        // A surrogate pair is one character: one '?', reported at its first code unit.
        {QStringLiteral("x\U0001F600y\U0001F600"), QByteArray("x?y?"), {1, 4}},
        // A lone surrogate is a character of its own.
        {QString(QChar(0xD800)) + QStringLiteral("z"), QByteArray("?z"), {0}},
        {QStringLiteral("a\uFFFD"), QByteArray("a?"), {1}},
        // The private-use characters of defined bytes are no characters of the code page.
        {QString(QChar(undefinedByteCharacter(0xE1))), QByteArray("?"), {0}},
        {QString(), QByteArray(), {}},
    };
    for (const Row& row : rows) {
        const Encoded encoded = encode(row.text);
        EXPECT_EQ(encoded.bytes, row.bytes) << row.text.toStdString();
        EXPECT_EQ(encoded.unencodable, row.unencodable) << row.text.toStdString();
        EXPECT_EQ(canEncode(row.text), row.unencodable.isEmpty()) << row.text.toStdString();
    }
}

} // namespace
} // namespace halvenrow::cp1253
