/*
 * Tests the file service on real files under the fixture's base folder: existence checks, writing
 * lines, listing a folder and reading lines. Paths are given with backslashes and at times in
 * another letter case than the names on disk. Together the tests settle that writing takes effect
 * at Close(), that a reader works from the content held since it was opened, and that failures
 * arrive as Error.
 */
#include "file_system/file_system_object.h"

#include "support/module_fixture.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace halvenrow {
namespace {

class FileSystemServiceTest : public testing::ModuleTest {
protected:
    FileSystemService m_fso;
};

TEST_F(FileSystemServiceTest, fileExistsOnlyForFiles)
{
    writeFile("Dialog Sets/Halven/a.set", "");
    EXPECT_TRUE(m_fso.FileExists(componentPath("\\Dialog Sets\\Halven\\a.set")));
    // The names on disk are in another letter case, and the lookup has to find them all the same.
    EXPECT_TRUE(m_fso.FileExists(componentPath("\\dialog sets\\halven\\A.SET")));
    EXPECT_FALSE(m_fso.FileExists(componentPath("\\Dialog Sets\\Halven")));
    EXPECT_FALSE(m_fso.FileExists(componentPath("\\Dialog Sets\\Halven\\")));
    EXPECT_FALSE(m_fso.FileExists(componentPath("\\Dialog Sets\\Halven\\b.set")));
}

TEST_F(FileSystemServiceTest, writtenLinesReachTheDiskAtCloseInCp1253WithCrLf)
{
    writeFile("Dialog Sets/Halven/a.set.lab", "old\r\n");
    // Differs in case from the existing file, so the writer has to settle on that one; a second
    // file beside it would show in the folder's entry list below.
    auto writer = m_fso.CreateTextFile(componentPath("\\dialog sets\\halven\\A.set.lab"), true);
    writer->WriteLine(QStringLiteral("Νερό"));
    writer->WriteLine(QString());
    writer->WriteLine(QStringLiteral("Τουαλέτα "));
    // Lines are held back until Close(), so the old content still stands here.
    EXPECT_EQ(readFile("Dialog Sets/Halven/a.set.lab"), QByteArray("old\r\n"));

    writer->Close();

    // One byte for each Greek letter: the four of the first word are CD, E5, F1 and FC. The null
    // string becomes an empty line, and the space at the end of the third line is kept.
    EXPECT_EQ(readFile("Dialog Sets/Halven/a.set.lab"),
              QByteArray("\xCD\xE5\xF1\xFC\r\n\r\n\xD4\xEF\xF5\xE1\xEB\xDD\xF4\xE1 \r\n"));
    EXPECT_EQ(QDir(nativeFile("Dialog Sets/Halven")).entryList(QDir::Files),
              QStringList{"a.set.lab"});
}

TEST_F(FileSystemServiceTest, closingWithoutLinesEmptiesTheFile)
{
    writeFile("a.set.col", "255\r\n");
    m_fso.CreateTextFile(componentPath("\\a.set.col"), true)->Close();
    EXPECT_TRUE(fileExists("a.set.col"));
    EXPECT_EQ(readFile("a.set.col"), QByteArray());
}

TEST_F(FileSystemServiceTest, createWithoutOverwriteRefusesAnExistingFile)
{
    writeFile("a.set.col", "255\r\n");
    // The refusal comes at creation, not at Close(), and leaves the old content as it was.
    EXPECT_THROW(m_fso.CreateTextFile(componentPath("\\a.set.col"), false), Error);
    EXPECT_EQ(readFile("a.set.col"), QByteArray("255\r\n"));

    auto writer = m_fso.CreateTextFile(componentPath("\\b.set.col"), false);
    writer->WriteLine(QStringLiteral("0"));
    writer->Close();
    EXPECT_EQ(readFile("b.set.col"), QByteArray("0\r\n"));
}

TEST_F(FileSystemServiceTest, closeFailsWhenTheFileCannotBeWritten)
{
    // Creating the writer succeeds although the folder is missing. The failure shows only in
    // Close(), so a caller has to expect Error there too.
    auto intoMissingFolder = m_fso.CreateTextFile(componentPath("\\Missing\\a.set.lab"), true);
    intoMissingFolder->WriteLine(QStringLiteral("x"));
    EXPECT_THROW(intoMissingFolder->Close(), Error);

    // A folder of the same name stands in the way. Closing fails even with no line written, and
    // the folder must survive the attempt.
    QDir(base()).mkdir(QStringLiteral("a.set.lab"));
    auto overFolder = m_fso.CreateTextFile(componentPath("\\a.set.lab"), true);
    EXPECT_THROW(overFolder->Close(), Error);
    EXPECT_TRUE(QFileInfo(nativeFile("a.set.lab")).isDir());
}

TEST_F(FileSystemServiceTest, folderFileNamesAreEveryFileSortedByTheirBytes)
{
    for (const char* name :
         {"b.set", "a.set", "B.set", "Άλλο.set", "a.set.lab", ".hidden", "X.SET", "_.set"}) {
        writeFile(QStringLiteral("Dialog Sets/Halven/") + QString::fromUtf8(name), "");
    }
    // A folder with a file's ending, to show that the list goes by kind and not by name.
    QDir(base()).mkpath(QStringLiteral("Dialog Sets/Halven/folder.set"));

    // Byte order, not a language's order: the dot is 2E, B is 42, X is 58, the underscore is 5F
    // and a is 61, while the Greek letter comes last because its bytes lie above 7F. The hidden
    // file is listed too.
    EXPECT_EQ(m_fso.GetFolderFileNames(componentPath("\\dialog sets\\Halven")),
              (QStringList{".hidden", "B.set", "X.SET", "_.set", "a.set", "a.set.lab", "b.set",
                           "Άλλο.set"}));
}

TEST_F(FileSystemServiceTest, folderFileNamesOfAnEmptyOrMissingFolder)
{
    QDir(base()).mkpath(QStringLiteral("Dialog Sets/Halven/sub"));
    // Holding only a subfolder counts as empty and gives an empty list, whereas a missing folder
    // or a plain file in its place is an error.
    EXPECT_EQ(m_fso.GetFolderFileNames(componentPath("\\Dialog Sets\\Halven")), QStringList());
    EXPECT_THROW(m_fso.GetFolderFileNames(componentPath("\\Dialog Sets\\Missing")), Error);
    writeFile("plain", "");
    EXPECT_THROW(m_fso.GetFolderFileNames(componentPath("\\plain")), Error);
}

TEST_F(FileSystemServiceTest, readerGivesEveryLineThenFailsPastTheEnd)
{
    // Mixes the line ends: CR LF and a lone LF both close a line, a line of spaces keeps its
    // spaces, and the last line counts without an end. Four lines come out.
    writeFile("Dialog Sets/Halven/a.set",
              "\\Glossaria\\\xCD\xE5\xF1\xFC.gif\r\n  \r\n\nlast without end");
    auto reader = m_fso.OpenTextFileForReading(componentPath("\\Dialog Sets\\HALVEN\\a.set"));

    QStringList lines;
    while (!reader->AtEndOfStream()) {
        lines.append(reader->ReadLine());
    }
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("\\Glossaria\\Νερό.gif"), "  ", "", "last without end"}));
    EXPECT_THROW(reader->ReadLine(), Error);
    reader->Close();
}

TEST_F(FileSystemServiceTest, readerHoldsTheContentOfTheMomentItWasOpened)
{
    writeFile("a.set.lab", "one\r\ntwo\r\n");
    auto reader = m_fso.OpenTextFileForReading(componentPath("\\a.set.lab"));
    // Nothing stays open: the file can go while its lines are still being read.
    ASSERT_TRUE(QFile::remove(nativeFile("a.set.lab")));
    EXPECT_EQ(reader->ReadLine(), QStringLiteral("one"));
    EXPECT_EQ(reader->ReadLine(), QStringLiteral("two"));
    EXPECT_TRUE(reader->AtEndOfStream());
}

TEST_F(FileSystemServiceTest, readingAnEmptyFileIsAtItsEndAtOnce)
{
    writeFile("empty.set", "");
    auto reader = m_fso.OpenTextFileForReading(componentPath("\\empty.set"));
    // No bytes means no lines, not one empty line.
    EXPECT_TRUE(reader->AtEndOfStream());
    EXPECT_THROW(reader->ReadLine(), Error);
}

TEST_F(FileSystemServiceTest, openingAMissingFileOrAFolderFails)
{
    QDir(base()).mkdir(QStringLiteral("Dialog Sets"));
    EXPECT_THROW(m_fso.OpenTextFileForReading(componentPath("\\missing.set")), Error);
    // A folder exists under this path but cannot be read as text, so it fails just as a missing
    // file does.
    EXPECT_THROW(m_fso.OpenTextFileForReading(componentPath("\\Dialog Sets")), Error);
}

} // namespace
} // namespace halvenrow
