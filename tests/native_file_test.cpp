// Files as the file system holds them: what stands at a path, names in either encoding, lines
// read only as far as they are used, and replacements that leave the old file whole.

#include "codec/cp1253.h"
#include "files/file_replacement.h"
#include "files/line_file.h"
#include "files/native_file.h"
#include "support/byte_names.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace halvenrow {
namespace {

// Returns the message of the Error that the call throws, or an empty string if it throws nothing.
// An empty string contains neither a path nor a reason, so the checks made on the result fail when
// an expected error does not come. An exception of another type passes through and fails the test.
QString errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

class NativeFiles : public ::testing::Test {
protected:
    ~NativeFiles() override { testing::removeEverythingBelow(m_dir.path()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Joins the name as raw bytes, so that one which is not valid UTF-8 reaches the system
    // unchanged. path() builds the same place from a QString and leaves the encoding of the name
    // to the code under test.
    QByteArray bytesPath(const QByteArray& name) const
    {
        return QFile::encodeName(m_dir.path()) + '/' + name;
    }

    void writeBytes(const QByteArray& nativeName, const QByteArray& content) const
    {
        testing::writeByBytes(bytesPath(nativeName), content);
    }
    QByteArray contentOf(const QByteArray& nativeName) const
    {
        return testing::readByBytes(bytesPath(nativeName));
    }
    // The target is stored in the link as given. A relative one such as "file" is looked up from
    // the folder the link stands in, and one that does not exist makes a link to nothing. A failed
    // ASSERT leaves only this helper, and the test goes on.
    void link(const QByteArray& target, const QByteArray& name) const
    {
        ASSERT_EQ(::symlink(target.constData(), bytesPath(name).constData()), 0);
    }
    void fifo(const QByteArray& name) const
    {
        ASSERT_EQ(::mkfifo(bytesPath(name).constData(), 0600), 0);
    }
    // A null device of the test's own, so that a fault replaces nothing outside the test.
    QByteArray device(const QByteArray& name) const
    {
        if (::geteuid() != 0) {
            return "/dev/null";
        }
        const QByteArray node = bytesPath(name);
        EXPECT_EQ(::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        return node;
    }
    QStringList entries() const
    {
        QStringList names = folderEntryNames(m_dir.path());
        // The file system lists names in no fixed order. Sorting goes by code unit, so a leading
        // dot comes before letters and Latin names come before Greek ones.
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
};

// --- What stands at a path ---------------------------------------------------------------------

TEST_F(NativeFiles, tellsWhatStandsAtAPathWithoutOpeningIt)
{
    writeBytes("file", "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    fifo("fifo");
    link("file", "linkToFile");
    link("folder", "linkToFolder");
    // Two ways for a link to lead nowhere: "nowhere" is not there, and "loop" names itself, so
    // following it does not end. In both the link itself exists, which sets them apart from
    // "missing".
    link("nowhere", "dangling");
    link("loop", "loop");
    link(device("device"), "linkToDevice");

    const struct {
        const char* name;
        FileKind kind;
    } rows[] = {
        {"file", FileKind::File},           {"linkToFile", FileKind::File},
        {"folder", FileKind::Folder},       {"linkToFolder", FileKind::Folder},
        {"fifo", FileKind::Other},          {"linkToDevice", FileKind::Other},
        {"dangling", FileKind::BrokenLink}, {"loop", FileKind::BrokenLink},
        {"missing", FileKind::Nothing},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fileKind(path(QLatin1String(row.name))), row.kind) << row.name;
    }
}

TEST_F(NativeFiles, anythingButARegularFileIsRefusedAtOnceWhenRead)
{
    fifo("fifo");
    link(device("device"), "linkToDevice");
    link("nowhere", "dangling");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* name;
        const char* reason;
    } rows[] = {
        {"fifo", "it is not a file"},
        {"linkToDevice", "it is not a file"},
        {"folder", "it is a folder"},
        {"dangling", "No such file or directory"},
        {"missing", "No such file or directory"},
    };
    for (const auto& row : rows) {
        // A FIFO opened for reading would wait here for a writer that never comes.
        const QString message = errorOf([&] { ReadableFile file(path(QLatin1String(row.name))); });
        EXPECT_TRUE(message.contains(path(QLatin1String(row.name)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(row.reason))) << message.toStdString();
    }
}

// --- Names -------------------------------------------------------------------------------------

// A name copied from the platform these files come from, byte for byte: Windows-1253.
const QByteArray kCodePageName = "\xC1\xed\xdc\xe3\xea\xe5\xf2.set"; // Ανάγκες.set

TEST_F(NativeFiles, aNameInTheCodePageIsListedReadAndReplacedByItsOwnBytes)
{
    writeBytes(kCodePageName, "old\r\n");
    writeBytes("utf8.set", "x");
    const QString name = QStringLiteral("Ανάγκες.set");

    EXPECT_EQ(entries(), (QStringList{QStringLiteral("utf8.set"), name}));
    EXPECT_EQ(fileNameText(kCodePageName), name);
    // The path is given in Unicode, yet the bytes that come back are those of the entry on disk,
    // since no file with the UTF-8 form of the name exists here.
    EXPECT_EQ(fileNameBytes(path(name)), bytesPath(kCodePageName));
    EXPECT_EQ(fileKind(path(name)), FileKind::File);
    EXPECT_EQ(readTextLines(path(name), 10), QStringList{QStringLiteral("old")});

    // Had the content gone to a file with the UTF-8 name, both names would decode to the same
    // text: the listing would show it twice and the old bytes would still hold the old content.
    replaceFile(path(name), "new\r\n");
    EXPECT_EQ(contentOf(kCodePageName), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("utf8.set"), name})) << "no second file";
}

TEST_F(NativeFiles, aUtf8NameIsPreferredAndANewFileIsNamedInUtf8)
{
    const QString name = QStringLiteral("Ανάγκες.set");
    writeBytes(kCodePageName, "code page");
    writeBytes(name.toUtf8(), "utf-8");
    EXPECT_EQ(readWholeFile(path(name), 100), QByteArray("utf-8"));

    const QString fresh = QStringLiteral("Νέο.set");
    EXPECT_EQ(fileNameBytes(path(fresh)), bytesPath(fresh.toUtf8()));
}

TEST_F(NativeFiles, aNameWithBytesTheCodePageLeavesUndefinedComesBackToTheSameBytes)
{
    // The bytes AA and D2 have no character in Windows-1253, and the name is not valid UTF-8
    // either. The test leaves open what text stands for them and asks only that the text leads
    // back to the same bytes.
    const QByteArray name = "h\xAA\xD2lp.svg";
    writeBytes(name, "<svg/>");
    const QString text = fileNameText(name);
    EXPECT_EQ(fileNameBytes(path(text)), bytesPath(name));
    EXPECT_EQ(readWholeFile(path(text), 100), QByteArray("<svg/>"));
}

// --- Lines read as far as they are used ---------------------------------------------------------

QList<QByteArray> streamedLines(const QString& file, qsizetype longest)
{
    ReadableFile readable(file);
    LineStream stream(readable, longest);
    QList<QByteArray> lines;
    // The loop ends at the empty optional and not at an empty line, which comes as an optional
    // holding an empty array.
    while (const std::optional<QByteArray> line = stream.next()) {
        lines.append(*line);
    }
    return lines;
}

TEST_F(NativeFiles, streamedLinesAreTheLinesOfTheWholeContent)
{
    const QByteArray rows[] = {
        "",
        "a",
        "a\r\nb",
        "a\r\n",
        "a\nb\r\n\r\n",
        "x\r",
        "x\r\r\ny",
        "\r\n\r\n",
        "a\rb\n",
        QByteArray(200'000, 'z') + "\r\nnext", // lines across blocks
    };
    for (const QByteArray& content : rows) {
        writeBytes("lines", content);
        // The whole content split at once is the measure for the stream. The stream cuts lines at
        // kLongestLine, so the expected lines are cut as well; truncate() leaves shorter ones as
        // they are.
        EXPECT_EQ(streamedLines(path(QStringLiteral("lines")), kLongestLine), [&] {
            QList<QByteArray> lines = splitLines(content);
            for (QByteArray& line : lines) {
                line.truncate(kLongestLine);
            }
            return lines;
        }()) << content.left(20).toStdString();
    }
}

TEST_F(NativeFiles, aLongLineIsCutAndItsCarriageReturnBeyondTheCutIsNoLineEnd)
{
    // With a limit of 4 bytes, "abcde" loses its e and reading goes on after the LF. In
    // "abc\r\r\n" the last CR belongs to the line end and the first one is the fourth byte of the
    // line. In "abcd\rtail\n" the CR lies past the cut with no LF behind it, so it goes with the
    // tail.
    const struct {
        QByteArray content;
        QList<QByteArray> lines;
    } rows[] = {
        {"abcd\r\nx", {"abcd", "x"}},
        {"abcde\r\nx", {"abcd", "x"}},
        {"abc\r\r\nx", {"abc\r", "x"}},
        {"abcd\rtail\nx", {"abcd", "x"}},
    };
    for (const auto& row : rows) {
        writeBytes("lines", row.content);
        EXPECT_EQ(streamedLines(path(QStringLiteral("lines")), 4), row.lines)
            << row.content.toStdString();
    }
}

// A sparse file of a terabyte of NULs: its lines end where reading them would never end.
TEST_F(NativeFiles, aFileOfOneEndlessLineIsNotReadToItsEnd)
{
    writeBytes("sparse", "Need 1\r\n");
    // Growing a file this way leaves a hole that reads as NULs and takes up almost no disk. The 1
    // is a qint64 because an int cannot be shifted by 40 bits.
    ASSERT_EQ(::truncate(bytesPath("sparse").constData(), qint64{1} << 40), 0);
    const QStringList lines = readTextLines(path(QStringLiteral("sparse")), 10);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("Need 1"));
    EXPECT_EQ(lines.at(1), QString(kLongestLine, QChar(0)));
}

TEST_F(NativeFiles, aWholeFileIsReadOnlyWithinItsLimit)
{
    writeBytes("small", "12345");
    EXPECT_EQ(readWholeFile(path(QStringLiteral("small")), 5), QByteArray("12345"));
    // The limit itself is allowed: 5 bytes pass at 5. One byte too many is an error and not a
    // shortened result.
    const QString message = errorOf([&] { readWholeFile(path(QStringLiteral("small")), 4); });
    EXPECT_TRUE(message.contains(QLatin1String("larger than 4 bytes"))) << message.toStdString();
}

// --- Replacing a file --------------------------------------------------------------------------

TEST_F(NativeFiles, aLinkToARegularFileIsFollowedAndStaysALink)
{
    QTemporaryDir elsewhere;
    const QByteArray target = QFile::encodeName(elsewhere.filePath(QStringLiteral("Halven.ini")));
    QFile file(QString::fromUtf8(target));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    link(target, "Halven.ini");

    replaceFile(path(QStringLiteral("Halven.ini")), "new");

    struct stat info {};
    // lstat() describes the link itself, where stat() would follow it and report the regular file
    // behind it.
    ASSERT_EQ(::lstat(bytesPath("Halven.ini").constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(contentOf("Halven.ini"), QByteArray("new"));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Halven.ini")})
        << "the temporary file went beside the target and is gone";
}

TEST_F(NativeFiles, anythingButARegularFileOrNothingIsNeverReplaced)
{
    fifo("fifo");
    const QByteArray node = device("device");
    link(node, "linkToDevice");
    link("nowhere", "dangling");
    link("loop", "loop");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before = entries();
    const struct {
        const char* name;
        const char* reason;
    } rows[] = {
        {"fifo", "it is not a file"},      {"linkToDevice", "it is not a file"},
        {"dangling", "a link to nothing"}, {"loop", "a link to nothing"},
        {"folder", "it is a folder"},
    };
    for (const auto& row : rows) {
        const QString message =
            errorOf([&] { replaceFile(path(QLatin1String(row.name)), "replaced"); });
        EXPECT_TRUE(message.contains(path(QLatin1String(row.name)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(row.reason))) << message.toStdString();
    }
    EXPECT_EQ(entries(), before) << "nothing created, nothing left behind";
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(bytesPath("nowhere"))));
    struct stat info {};
    ASSERT_EQ(::stat(node.constData(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device is still a device";
}

TEST_F(NativeFiles, aReplacedFileKeepsItsPermissions)
{
    writeBytes("file", "old");
    // 0640 is neither the 0600 that temporary files usually get nor the common default 0644, so a
    // replacement that does not carry the mode over shows. chmod() is not subject to the umask.
    ASSERT_EQ(::chmod(bytesPath("file").constData(), 0640), 0);
    replaceFile(path(QStringLiteral("file")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(bytesPath("file").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

// A leftover counts as one of this file's when its name is a dot, the file's name, the mark and
// eight characters. Of the names below, only the one ending in ab12cd34 for Urgent.set.lab both
// fits and is unlocked. The seven characters of ab12cd3 are one too few.
TEST_F(NativeFiles, leftoversOfAKilledSaveGoAtTheNextSaveOfTheSameFile)
{
    writeBytes("Urgent.set.lab", "old");
    writeBytes(".Urgent.set.lab.~halvenrow-save~ab12cd34", "left by a killed save");
    writeBytes(".Other.set.lab.~halvenrow-save~ab12cd34", "another file's");
    writeBytes("Urgent.set.lab.OowVfL", "a carer's file");
    writeBytes(".Urgent.set.lab.~halvenrow-save~ab12cd3", "not our template");
    // A save of the same file that is still running holds its temporary file locked.
    writeBytes(".Urgent.set.lab.~halvenrow-save~running0", "being written");
    const int running =
        ::open(bytesPath(".Urgent.set.lab.~halvenrow-save~running0").constData(), O_RDONLY);
    ASSERT_GE(running, 0);
    // An flock() lock belongs to the open file and not to the process, so a second open of the
    // same file within this test meets it as another program's would. It has to be held until
    // replaceFile() is done, because close() releases it.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    replaceFile(path(QStringLiteral("Urgent.set.lab")), "new");
    ::close(running);

    EXPECT_EQ(entries(), (QStringList{QStringLiteral(".Other.set.lab.~halvenrow-save~ab12cd34"),
                                      QStringLiteral(".Urgent.set.lab.~halvenrow-save~ab12cd3"),
                                      QStringLiteral(".Urgent.set.lab.~halvenrow-save~running0"),
                                      QStringLiteral("Urgent.set.lab"),
                                      QStringLiteral("Urgent.set.lab.OowVfL")}));
    EXPECT_EQ(contentOf("Urgent.set.lab"), QByteArray("new"));
}

// --- Replacing the first lines of a file -------------------------------------------------------

TEST_F(NativeFiles, leadingLinesAreReplacedAndEveryOtherByteIsKept)
{
    // std::nullopt leaves a line as it is, while a value replaces it and ends it with CR LF, even
    // where the old line ended in a lone LF. If the file has too few lines, empty ones are added:
    // a file of one line with a third line given becomes three lines. With no lines given, the
    // file does not even get a closing line end.
    const struct {
        const char* name;
        QByteArray content;
        QList<std::optional<QByteArray>> lines;
        QByteArray expected;
    } rows[] = {
        {"oneLineReplaced",
         "\\a.png\r\n\\old.png\r\n \\c.png \r\n",
         {std::nullopt, "\\b.png"},
         "\\a.png\r\n\\b.png\r\n \\c.png \r\n"},
        // Undefined bytes, lone LFs, a lone CR and what follows the tenth line: as they were.
        {"otherBytesKept",
         "h\xAA\xD2lp.svg\n2\r\n3\r4\r\nextra line \xAA kept\xD2",
         {"\\new.png"},
         "\\new.png\r\n2\r\n3\r4\r\nextra line \xAA kept\xD2"},
        {"paddedUpToTheLastLineGiven",
         "\\a.png",
         {std::nullopt, std::nullopt, "\\c.png"},
         "\\a.png\r\n\r\n\\c.png\r\n"},
        {"emptyFile", "", {std::nullopt, ""}, "\r\n\r\n"},
        {"nothingGiven", "a\nb", {}, "a\nb"},
    };
    for (const auto& row : rows) {
        writeBytes("set", row.content);
        replaceLeadingLines(path(QStringLiteral("set")), row.lines);
        EXPECT_EQ(contentOf("set"), row.expected) << row.name;
    }
}

TEST_F(NativeFiles, aLongTailIsCopiedWhole)
{
    QByteArray tail;
    // Every third line ends in LF and the others in CR LF, so evened-out line ends would show. The
    // tail comes to over half a million bytes.
    for (int k = 0; k < 50'000; ++k) {
        tail += "line " + QByteArray::number(k) + (k % 3 == 0 ? "\n" : "\r\n");
    }
    writeBytes("set", "\\old.png\r\n" + tail);
    replaceLeadingLines(path(QStringLiteral("set")), {"\\new.png"});
    EXPECT_EQ(contentOf("set"), "\\new.png\r\n" + tail);
}

} // namespace
} // namespace halvenrow
