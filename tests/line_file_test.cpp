/*
 * Tests the splitting and joining of lines as raw bytes, and the reading and writing of text files
 * in code page 1253. The byte-level cases need no disk, while the file cases run in a temporary
 * folder and compare raw bytes, so a wrong encoding or line end shows up. Failure cases turn a
 * thrown Error into its message and check that it names the path concerned.
 */
#include "files/file_replacement.h"
#include "files/line_file.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace halvenrow {
namespace {

// Gives an empty array for a file that can't be opened, so a missing file and an empty one look
// the same to the caller.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void writeRaw(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the calling test, which runs on without the
    // file. It also requires the helper to return void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The error's message, or an empty text when call did not throw Error.
template <class Call> QString errorOf(Call call)
{
    try {
        // Exceptions of other types pass through and fail the test.
        call();
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

TEST(SplitLines, splitsAtLineEndsAndKeepsEveryLineExactly)
{
    struct Row {
        const char* name;
        QByteArray content;
        QList<QByteArray> lines;
    };
    // LF ends a line and takes at most one CR before it along: "a\r\r\n" gives "a\r". A final line
    // end opens no further line, so "a\r\nb\r\n" gives two lines, not three.
    const QList<Row> rows = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"lone CR stays in its line", "a\rb\r\nc\r", {"a\rb", "c\r"}},
        {"only the CR before LF is a line end", "a\r\r\n", {"a\r"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty content", "", {}},
        {"one empty line", "\r\n", {""}},
        {"empty lines kept", "\r\n\r\nx\r\n\n", {"", "", "x", ""}},
        {"trailing blanks kept", "  a  \r\n\t\r\n", {"  a  ", "\t"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(splitLines(row.content), row.lines) << row.name;
    }
}

TEST(JoinLines, endsEveryLineWithCrLf)
{
    EXPECT_EQ(joinLines({"a", "", " b "}), QByteArray("a\r\n\r\n b \r\n"));
    EXPECT_EQ(joinLines({}), QByteArray());
    // "x\r" is written as "x\r\r\n", and splitting drops just the last CR, so the line survives
    // the round trip.
    EXPECT_EQ(splitLines(joinLines({"x\r", "", "y"})), (QList<QByteArray>{"x\r", "", "y"}));
}

class LineFile : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // GoogleTest builds a new fixture for each test, so no files carry over; the folder is removed
    // with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(LineFile, readsGreekLinesWithTheirBlanks)
{
    writeRaw(path("a.set.lab"), "\xCD\xE5\xF1\xFC \r\n\r\n\xD6\xE1\xE3\xE7\xF4\xFC\nlast");
    EXPECT_EQ(readTextLines(path("a.set.lab"), 10),
              (QStringList{QStringLiteral("Νερό "), QString(), QStringLiteral("Φαγητό"),
                           QStringLiteral("last")}));
}

TEST_F(LineFile, readingAMissingFileOrAFolderNamesIt)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    for (const QString& name : {QStringLiteral("missing.col"), QStringLiteral("folder")}) {
        const QString message = errorOf([&] { readTextLines(path(name), 10); });
        EXPECT_TRUE(message.contains(path(name))) << message.toStdString();
    }
}

TEST_F(LineFile, writesCp1253WithCrLfAndReplacesTheOldFile)
{
    writeRaw(path("a.set.col"), "old content that is longer than the new one\r\n");
    // The Cyrillic letter has no place in code page 1253 and is expected as "?", not as an error.
    writeTextLines(path("a.set.col"), {QStringLiteral("Ψωμί"), QString(), QStringLiteral(" 255 "),
                                       QStringLiteral("ш")});
    EXPECT_EQ(contentOf(path("a.set.col")), QByteArray("\xD8\xF9\xEC\xDF\r\n\r\n 255 \r\n?\r\n"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"a.set.col"});
}

TEST_F(LineFile, failedWriteLeavesWhatStoodThereWhole)
{
    // A folder in the file's place cannot be replaced by a file.
    QDir(m_dir.path()).mkpath(QStringLiteral("a.set.lab"));
    // A file inside keeps the folder from being removed as an empty one, and shows that its
    // content survives.
    writeRaw(path("a.set.lab/inside"), "kept\r\n");

    const QString message = errorOf([&] { writeTextLines(path("a.set.lab"), {"new"}); });

    EXPECT_TRUE(message.contains(path("a.set.lab"))) << message.toStdString();
    EXPECT_TRUE(QFileInfo(path("a.set.lab")).isDir());
    EXPECT_EQ(contentOf(path("a.set.lab/inside")), QByteArray("kept\r\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"a.set.lab"});
}

TEST_F(LineFile, writingIntoAMissingFolderFailsNamingTheFile)
{
    const QString target = path("no such folder/a.set.col");
    const QString message = errorOf([&] { replaceFile(target, "1\r\n"); });
    EXPECT_TRUE(message.contains(target)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(LineFile, writesRawBytesUnchanged)
{
    // The explicit length of 9 keeps the zero byte and the 0xFF after it; without it the array
    // would end at the zero.
    const QByteArray content("a\rb\nc\r\n\x00\xFF", 9);
    replaceFile(path("raw"), content);
    EXPECT_EQ(contentOf(path("raw")), content);
}

} // namespace
} // namespace halvenrow
