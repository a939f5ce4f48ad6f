#include "lexicon/lexicon_reader.h"

#include "files/native_file.h"
#include "lexicon/lexicon_answer.h"
#include "module/module_services.h"

#include <halvenrow/error.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QProcessEnvironment>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

namespace halvenrow {
namespace {

const QString kProgramName = QStringLiteral("halvenrow-lexicon-reader");
// Long enough for the system to end a killed process.
constexpr int kReapMilliseconds = 5000;

[[noreturn]] void fail(const QString& nativeFile, const QString& what)
{
    throw Error(lexiconFailure(nativeFile, QStringLiteral("cannot be read: ") + what));
}

// Before the reader starts: a FIFO at the path would keep it waiting to the time limit, and the
// bar with it.
void refuseWhatIsNotAFile(const QString& nativeFile)
{
    if (const std::optional<QString> complaint = notReadableAsLexicon(nativeFile)) {
        throw Error(lexiconFailure(nativeFile, *complaint));
    }
}

// The file, opened here by its own bytes, goes to the reader as an open descriptor: no argument
// could carry a name in Windows-1253 bytes, and the reader reads what was looked at.
std::unique_ptr<ReadableFile> openForTheReader(const QString& nativeFile)
{
    refuseWhatIsNotAFile(nativeFile);
    try {
        return std::make_unique<ReadableFile>(nativeFile);
    } catch (const FileReadError& error) {
        fail(nativeFile, error.reason());
    }
}

QString argumentFor(const ReadableFile& file)
{
    return QStringLiteral("/dev/fd/%1").arg(file.descriptor());
}

[[noreturn]] void failUnderstanding(const QString& nativeFile)
{
    fail(nativeFile,
         QStringLiteral("the answer of the program that reads it cannot be understood"));
}

QString inSeconds(std::chrono::milliseconds limit)
{
    if (limit == std::chrono::seconds(1)) {
        return QStringLiteral("1 second");
    }
    return QString::number(static_cast<double>(limit.count()) / 1000) + QStringLiteral(" seconds");
}

int millisecondsLeft(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

// Ends the reader and whatever it started (its process group, see answer()) and reaps it.
void killGroup(QProcess& process)
{
    if (const qint64 pid = process.processId(); pid > 0) {
        ::kill(static_cast<pid_t>(-pid), SIGKILL);
    }
    process.kill();
    process.waitForFinished(kReapMilliseconds);
}

[[noreturn]] void failOnTime(QProcess& process, const QString& nativeFile,
                             std::chrono::milliseconds timeLimit)
{
    killGroup(process);
    fail(nativeFile, QStringLiteral("the program that reads it did not answer within %1, perhaps "
                                    "because the file is damaged")
                         .arg(inSeconds(timeLimit)));
}

} // namespace

std::optional<QString> notReadableAsLexicon(const QString& nativeFile)
{
    switch (fileKind(nativeFile)) {
    case FileKind::File:
        return std::nullopt;
    case FileKind::Nothing:
    case FileKind::BrokenLink:
        return QStringLiteral("does not exist");
    case FileKind::Folder:
        return QStringLiteral("cannot be read: it is a folder");
    case FileKind::Other:
        break;
    }
    return QStringLiteral("cannot be read: it is not a file");
}

LexiconReader LexiconReader::current()
{
    static const QString installed = installedWithThisCode();
    // Without a loaded component, as the benchmarks and the fuzz targets read, the defaults.
    const ModuleServices* context = loadedModuleServices();
    if (context == nullptr) {
        return LexiconReader(installed, kLexiconTimeLimit);
    }
    return LexiconReader(context->lexiconReader().value_or(installed),
                         context->lexiconTimeLimit().value_or(kLexiconTimeLimit));
}

QString LexiconReader::installedWithThisCode()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // The library's file; or, where the code is linked into the program, the program's, or the
    // relative name it was started by, which the current folder no longer finds once it changed.
    Dl_info info{};
    if (dladdr(&kProgramName, &info) != 0 && info.dli_fname != nullptr) {
        const QFileInfo file(QFile::decodeName(info.dli_fname));
        if (file.isAbsolute() && file.canonicalFilePath() != program) {
            return QDir::cleanPath(file.absolutePath() +
                                   QStringLiteral("/" HALVENROW_READER_FROM_LIBRARY "/") +
                                   kProgramName);
        }
    }
    return QDir::cleanPath(QFileInfo(program).absolutePath() +
                           QStringLiteral("/" HALVENROW_READER_FROM_PROGRAM "/") + kProgramName);
}

LexiconReader::LexiconReader(QString program, std::chrono::milliseconds timeLimit,
                             qint64 answerLimit)
    : m_program(std::move(program))
    , m_timeLimit(timeLimit)
    , m_answerLimit(answerLimit)
{
}

QList<LanguageRow> LexiconReader::languages(const QString& nativeFile) const
{
    const std::unique_ptr<ReadableFile> file = openForTheReader(nativeFile);
    std::optional<LanguagesAnswer> parsed = parseLanguagesAnswer(
        answer({QStringLiteral("languages"), argumentFor(*file)}, nativeFile, file.get()));
    if (!parsed) {
        failUnderstanding(nativeFile);
    }
    if (parsed->fault) {
        throw Error(lexiconFailure(nativeFile, *parsed->fault));
    }
    return std::move(parsed->rows);
}

PictureTables LexiconReader::pictures(const QString& nativeFile, int16_t visLangId) const
{
    const std::unique_ptr<ReadableFile> file = openForTheReader(nativeFile);
    std::optional<PicturesAnswer> parsed = parsePicturesAnswer(
        answer({QStringLiteral("pictures"), argumentFor(*file), QString::number(visLangId)},
               nativeFile, file.get()));
    if (!parsed) {
        failUnderstanding(nativeFile);
    }
    if (parsed->fault) {
        throw Error(lexiconFailure(nativeFile, *parsed->fault));
    }
    return std::move(parsed->tables);
}

QByteArray LexiconReader::answer(const QStringList& arguments, const QString& nativeFile,
                                 const ReadableFile* handedOver) const
{
    const QDeadlineTimer deadline(m_timeLimit);
    QProcess process;
    // libmdb's warnings and a sanitizer's reports go where the component's own go.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The reader dies with this process. Strictly, the kernel ends it with the thread that
    // starts it: the user-interface thread, which lasts as long as the component.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kLexiconParentVariable),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    // A group of its own, so that a kill on time also ends what the reader started.
    const int descriptor = handedOver != nullptr ? handedOver->descriptor() : -1;
    process.setChildProcessModifier([descriptor] {
        ::setpgid(0, 0);
        if (descriptor >= 0) {
            ::fcntl(descriptor, F_SETFD, 0); // kept open across the reader's exec
        }
    });
    process.start(m_program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(millisecondsLeft(deadline))) {
        if (process.error() == QProcess::FailedToStart) {
            fail(nativeFile, QStringLiteral("the program that reads it cannot be started. It was "
                                            "looked for at \"%1\"")
                                 .arg(QDir::toNativeSeparators(m_program)));
        }
        failOnTime(process, nativeFile, m_timeLimit);
    }

    // Read while waiting, so that a full pipe never stops the reader and the answer's size is
    // known all along.
    QByteArray out;
    for (;;) {
        out += process.readAllStandardOutput();
        if (out.size() > m_answerLimit) {
            killGroup(process);
            fail(nativeFile, QStringLiteral("the program that reads it gave an answer of more "
                                            "than %1 MB")
                                 .arg(m_answerLimit >> 20));
        }
        if (process.state() == QProcess::NotRunning) {
            break;
        }
        if (deadline.hasExpired()) {
            failOnTime(process, nativeFile, m_timeLimit);
        }
        if (!process.waitForReadyRead(millisecondsLeft(deadline)) &&
            process.state() != QProcess::NotRunning) {
            // Its output ended before it did, or the time is up.
            process.waitForFinished(millisecondsLeft(deadline));
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        fail(nativeFile, QStringLiteral("the program that reads it stopped unexpectedly, perhaps "
                                        "because the file is damaged"));
    }
    return out;
}

} // namespace halvenrow
