/*
 * Exercises the separate reader program together with the code that starts it, limits its time and
 * output, and turns what it writes into rows or an Error. Several tests install a shell script as
 * the reader and compare the error a read then gives; others run the installed program on a large
 * lexicon, with wrong arguments, or under a parent that goes away. A fake has to be installed in
 * the fixture's context before the read that should use it. The process tests have a script write
 * a process ID to a file and look it up under /proc, so they need Linux.
 */
#include "lexicon/lexicon.h"
#include "lexicon/lexicon_answer.h"
#include "lexicon/lexicon_reader.h"
#include "support/byte_names.h"
#include "support/fake_lexicon_reader.h"
#include "support/module_fixture.h"

#include <halvenrow/error.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace halvenrow {
namespace {

using namespace halvenrow::testing;

QString fixture(const char* name)
{
    return QStringLiteral(HALVENROW_TEST_DATA "/lexicon/%1/DBUL.MDB").arg(QLatin1String(name));
}

// The message of the Error that the call throws, or "no error".
template <typename Call> std::string failureOf(Call call)
{
    // Only Error is caught; an exception of another type leaves this function and fails the test.
    try {
        call();
    } catch (const Error& error) {
        return error.message().toStdString();
    }
    return "no error";
}

qint64 pidIn(const QString& file)
{
    QFile pid(file);
    // A file that is missing, still empty or not a number gives 0, which is no valid process ID
    // here, so callers can poll until it is positive. Trimming removes the line feed that echo
    // adds.
    return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
}

// GoogleTest builds a new fixture object for each test, so the sample is put in place before each
// test body runs.
class LexiconReaderTest : public ModuleTest {
protected:
    LexiconReaderTest() { QFile::copy(fixture("sample"), lexicon()); }
    QString lexicon() const { return nativeFile(QStringLiteral("DBUL.MDB")); }
};

// WithParamInterface adds only the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one ModuleTest already has.
class LexiconReaderFault : public LexiconReaderTest,
                           public ::testing::WithParamInterface<ReaderFaultCase> {};

INSTANTIATE_TEST_SUITE_P(LexiconReader, LexiconReaderFault, ::testing::ValuesIn(readerFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LexiconReaderFault, becomesAnErrorNamingTheFileForEveryRead)
{
    const ReaderFaultCase& c = GetParam();
    const FakeLexiconReader reader(c.script);
    reader.install(context());
    // The message is built from the paths of both the lexicon and the reader, as a case may name
    // either.
    const std::string expected = c.message(lexicon(), reader.path()).toStdString();
    EXPECT_EQ(failureOf([&] { readLanguages(lexicon()); }), expected);
    EXPECT_EQ(failureOf([&] { readConceptIndex(lexicon(), 1); }), expected);
    EXPECT_EQ(failureOf([&] { readPictureTables(lexicon(), 2); }), expected);
}

// A folder copied byte for byte from the platform these files come from has a Windows-1253 name
// that no argument of the reader could carry: the file goes to it open.
TEST_F(LexiconReaderTest, aLexiconInAFolderNamedInTheCodePageIsRead)
{
    // The folder's name is Γλωσσάρια in Windows-1253, one byte a letter, which is not valid UTF-8.
    // The bytes are appended after encodeName and go straight to mkdir, so no conversion touches
    // them.
    const QByteArray folder = QFile::encodeName(base()) + "/\xC3\xEB\xF9\xF3\xF3\xDC\xF1\xE9\xE1";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    writeByBytes(folder + "/DBUL.MDB", readFile(QStringLiteral("DBUL.MDB")));
    const QString path = base() + QStringLiteral("/Γλωσσάρια/DBUL.MDB");
    // If Qt could find the file by this name, the read below would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(path)) << "Qt cannot name it";

    const QList<LanguageRow> languages = LexiconReader::current().languages(path);
    ASSERT_EQ(languages.size(), 5);
    // Language 4 comes first because the reader keeps stored order; readLanguages is what moves
    // the symbol languages to the front.
    EXPECT_EQ(languages.first(), (LanguageRow{"4", "Ελληνικά", "NAT"}));
    EXPECT_FALSE(LexiconReader::current().pictures(path, 2).picVid.isEmpty());
}

TEST_F(LexiconReaderTest, aReaderOnTimeIsKilledAndReaped)
{
    // The exec replaces the shell with sleep under the same process ID, so the ID written by $$ is
    // that of the process to be killed. Its 30 seconds are far beyond the 0.3 seconds in the
    // message.
    const FakeLexiconReader reader(QByteArray("echo $$ > \"$0.pid\"\nexec sleep 30"));
    reader.install(context());
    EXPECT_EQ(failureOf([&] { readLanguages(lexicon()); }),
              lexiconFailure(lexicon(), "cannot be read: the program that reads it did not answer "
                                        "within 0.3 seconds, perhaps because the file is damaged")
                  .toStdString());
    const qint64 pid = pidIn(reader.path() + ".pid");
    ASSERT_GT(pid, 0);
    // A killed child that nobody has waited for remains a zombie and keeps its /proc entry, so the
    // missing entry shows both the kill and the reaping.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) << "left unreaped";
}

TEST_F(LexiconReaderTest, whatTheReaderStartedEndsWithIt)
{
    // $! is the background sleep, a grandchild of this process, and wait keeps the shell alive
    // until it is stopped. Killing the shell alone would leave the sleep running.
    const FakeLexiconReader reader(QByteArray("sleep 30 &\necho $! > \"$0.pid\"\nwait"));
    reader.install(context());
    EXPECT_NE(failureOf([&] { readConceptIndex(lexicon(), 1); }), "no error");
    const qint64 pid = pidIn(reader.path() + ".pid");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(processEnds(pid)) << "the reader's own child still runs";
}

TEST_F(LexiconReaderTest, anAnswerBeyondItsLimitIsCutOff)
{
    const FakeLexiconReader fake(QByteArray("exec yes"));
    // The script writes without end, so the limit of 1 << 20 bytes, the 1 MB of the message, is
    // reached long before the ten seconds.
    const LexiconReader reader(fake.path(), std::chrono::seconds(10), qint64{1} << 20);
    EXPECT_EQ(failureOf([&] {
                  reader.answer({QStringLiteral("languages"), lexicon()}, lexicon());
              }),
              lexiconFailure(lexicon(),
                             "cannot be read: the program that reads it gave an answer of more "
                             "than 1 MB")
                  .toStdString());
}

TEST_F(LexiconReaderTest, theComponentsReaderIsTheInstalledOneByDefault)
{
    const QFileInfo installed(LexiconReader::installedWithThisCode());
    EXPECT_TRUE(installed.isExecutable()) << installed.filePath().toStdString();
    EXPECT_EQ(installed.fileName(), QStringLiteral("halvenrow-lexicon-reader"));
    EXPECT_EQ(LexiconReader::current().program(), installed.filePath());
    // The path is only compared and not started, so nothing needs to exist there. Setting nullopt
    // below brings the installed reader back.
    context().setLexiconReader(QStringLiteral("/elsewhere/reader"));
    EXPECT_EQ(LexiconReader::current().program(), QStringLiteral("/elsewhere/reader"));
    context().setLexiconReader(std::nullopt);
    EXPECT_EQ(LexiconReader::current().program(), installed.filePath());
}

TEST_F(LexiconReaderTest, theReaderAnswersInTheFormatAndRefusesWhatItIsNotAskedProperly)
{
    const LexiconReader reader(LexiconReader::installedWithThisCode(), kLexiconTimeLimit);
    const std::optional<LanguagesAnswer> languages =
        parseLanguagesAnswer(reader.answer({QStringLiteral("languages"), lexicon()}, lexicon()));
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->rows.size(), 5);
    EXPECT_EQ(languages->rows.first(), (LanguageRow{"4", "Ελληνικά", "NAT"})) << "stored order";

    const std::string stopped =
        lexiconFailure(lexicon(), "cannot be read: the program that reads it stopped "
                                  "unexpectedly, perhaps because the file is damaged")
            .toStdString();
    // In turn: a language that is no number, one beyond 16 bits, a missing language, a missing
    // file, an unknown command and no arguments at all. Each is reported like a reader that
    // stopped by itself.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("pictures"), lexicon(), QStringLiteral("one")},
          QStringList{QStringLiteral("pictures"), lexicon(), QStringLiteral("70000")},
          QStringList{QStringLiteral("pictures"), lexicon()},
          QStringList{QStringLiteral("languages")},
          QStringList{QStringLiteral("tables"), lexicon()}, QStringList{}}) {
        EXPECT_EQ(failureOf([&] { reader.answer(arguments, lexicon()); }), stopped)
            << arguments.join(' ').toStdString();
    }
}

// Whether the process waits in the kernel to write into a full pipe.
bool blockedWriting(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    // A /proc file that cannot be opened counts as not blocked, so a process that has already
    // ended gives false.
    const bool inPipe = wchan.open(QIODevice::ReadOnly) && wchan.readAll().startsWith("pipe");
    // 1 is write on x86-64, where wchan may read as 0.
    return inPipe || (syscall.open(QIODevice::ReadOnly) && syscall.readAll().startsWith("1 "));
}

// The real reader, started by a shell that stands in for the component, blocked writing an
// answer that nobody reads. Killing the shell must end it too: by then it belongs to no
// component, and without a parent to end it it would wait forever.
TEST_F(LexiconReaderTest, aBlockedReaderEndsWhenTheProcessThatStartedItIsKilled)
{
    const QString fifo = nativeFile(QStringLiteral("answer"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Held open for reading and never read: the reader's writes fill it and then wait.
    const int held = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
    // Opening with O_RDWR does not wait for a writer on Linux, where O_RDONLY would block here
    // before the reader is even started.
    ASSERT_GE(held, 0);
    const QString pidFile = nativeFile(QStringLiteral("reader.pid"));
    QProcess component;
    // The shell receives the reader as $0, the lexicon as $1, the FIFO as $2 and the ID file as
    // $3. $$ remains the shell's own ID in the background job, so the variable names the reader's
    // true parent, and wait keeps that parent alive.
    component.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("%1=$$ \"$0\" pictures \"$1\" 1 > \"$2\" & "
                                    "echo $! > \"$3\"; wait")
                         .arg(QLatin1String(kLexiconParentVariable)),
                     LexiconReader::installedWithThisCode(), fixture("large"), fifo, pidFile});
    ASSERT_TRUE(component.waitForStarted());
    qint64 reader = 0;
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    // The loop ends only once the ID is known and the reader is stuck in its write; killing the
    // shell earlier would test a reader that is still working.
    while (!deadline.hasExpired() && (reader == 0 || !blockedWriting(reader))) {
        reader = pidIn(pidFile);
        QThread::msleep(10);
    }
    ASSERT_GT(reader, 0);
    EXPECT_TRUE(blockedWriting(reader)) << "the reader never blocked";

    // QProcess::kill sends SIGKILL, so the shell has no chance to pass a signal on to the reader.
    component.kill();
    component.waitForFinished();
    // This is decided while the FIFO is still held open. Closing its reading end first would end
    // the reader's write with SIGPIPE and hide a reader that outlives its parent.
    const bool ended = processEnds(reader);
    if (!ended) {
        ::kill(static_cast<pid_t>(reader), SIGKILL);
    }
    ::close(held);
    EXPECT_TRUE(ended) << "the reader outlived the process that started it";
}

TEST_F(LexiconReaderTest, aReaderWhoseParentIsNotTheOneNamedEndsWithoutAnswering)
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The component that started it has ended, and another process took it over.
    environment.insert(QLatin1String(kLexiconParentVariable), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    reader.start(LexiconReader::installedWithThisCode(), {QStringLiteral("languages"), lexicon()});
    ASSERT_TRUE(reader.waitForFinished());
    // The reader must leave by itself with a failure code and no output, not by a signal.
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(reader.exitCode(), 0);
    EXPECT_TRUE(reader.readAllStandardOutput().isEmpty());
}

TEST_F(LexiconReaderTest, anAnswerLargerThanAPipeHoldsIsReadWhole)
{
    // About 2 MB of rows for the large lexicon's first symbol language.
    const ConceptIndex index = readConceptIndex(fixture("large"), 1);
    // A Linux pipe holds 64 KiB by default, so the output has to be drained while the reader runs;
    // waiting for its exit first would leave both sides waiting for each other.
    EXPECT_EQ(index.concepts().size(), 22500);
    EXPECT_TRUE(index.pictureFor(index.concepts().last()).has_value());
}

} // namespace
} // namespace halvenrow
