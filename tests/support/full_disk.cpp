/*
 * Runs one test of this binary again in a child process where writing soon fails for want of room.
 * The parent first probes whether it can mount in a namespace, passes the chosen mode and the
 * test's name through the environment, and judges the child by its exit and its output. In the
 * child the same test recognises itself by isFullDiskChildFor, fills the disk and compares errors
 * with fullDiskReason, which follows the same mode.
 */
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace halvenrow::testing {

namespace {

const char* const kChildVariable = "HALVENROW_FULL_DISK_TEST";
const char* const kModeVariable = "HALVENROW_FULL_DISK_MODE";
const QString kMounted = QStringLiteral("mounted");
const QString kLimited = QStringLiteral("limited");

// Room for a base directory with its dialog sets, and little more.
const QString kFileSystemSize = QStringLiteral("2m");

QStringList namespaceCommand()
{
    QStringList command{QStringLiteral("unshare")};
    // A user who is not root needs a user namespace that maps them to root before they may mount.
    if (::geteuid() != 0) {
        command << QStringLiteral("--map-root-user");
    }
    // Private propagation keeps the child's mount from appearing outside its namespace.
    command << QStringLiteral("--mount") << QStringLiteral("--propagation")
            << QStringLiteral("private");
    return command;
}

// Tries a tiny mount for real, since whether it is allowed depends on the system. The mount goes
// with the probe's namespace, so the folder is left as it was.
bool canMountInANamespace(const QString& mountPoint)
{
    QProcess probe;
    QStringList command = namespaceCommand();
    command << QStringLiteral("mount") << QStringLiteral("-t") << QStringLiteral("tmpfs")
            << QStringLiteral("-o") << QStringLiteral("size=64k") << QStringLiteral("probe")
            << mountPoint;
    // The list is passed by reference, so start sees it after takeFirst has removed the program's
    // name.
    probe.start(command.takeFirst(), command);
    return probe.waitForFinished(10'000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

QString thisProgram()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

} // namespace

std::optional<QString> runOnAFullDisk(const QString& childTest)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return QStringLiteral("no temporary folder for the child");
    }
    const bool mounted = canMountInANamespace(folder.path());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), childTest);
    environment.insert(QString::fromLatin1(kModeVariable), mounted ? kMounted : kLimited);
    // Temporary files of the child go to this folder, and so onto the small file system once it is
    // mounted there.
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child runs its one test whatever shard of the suite this process is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));

    const QStringList testArguments{thisProgram(), QStringLiteral("--gtest_filter=") + childTest};
    QStringList command;
    if (mounted) {
        command = namespaceCommand();
        // The shell gets "sh" as its $0 and the folder as $1. It mounts there, shifts the folder
        // away and then replaces itself with the test program, so the test runs inside the mount's
        // namespace.
        command << QStringLiteral("sh") << QStringLiteral("-c")
                << QStringLiteral("mount -t tmpfs -o size=%1,mode=0700 halvenrow-full \"$1\" && "
                                  "shift && exec \"$@\"")
                       .arg(kFileSystemSize)
                << QStringLiteral("sh") << folder.path();
    }
    command << testArguments;

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.takeFirst(), command);
    if (!child.waitForFinished(120'000)) {
        // Every step of the command replaces itself with the next, so the process killed here is
        // the test and not a wrapper around it.
        child.kill();
        child.waitForFinished();
        return QStringLiteral("the child did not finish:\n") +
               QString::fromLocal8Bit(child.readAll());
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // An exit code of 0 is not enough: a filter that matches no test, or a test that skips itself,
    // gives 0 as well.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        output.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                        !output.contains(QStringLiteral("[  SKIPPED ]"));
    if (!passed) {
        // The output is filled in last, because a marker such as "%2" in it would otherwise take a
        // later argument.
        return QStringLiteral("mode %1, exit %2:\n%3")
            .arg(mounted ? kMounted : kLimited)
            .arg(child.exitCode())
            .arg(output);
    }
    return std::nullopt;
}

bool isFullDiskChildFor(const QString& testName)
{
    // Without the variable the value is empty, which equals no real test name.
    return qEnvironmentVariable(kChildVariable) == testName;
}

void fillTheDisk(qint64 spareBytes)
{
    if (qEnvironmentVariable(kModeVariable) == kLimited) {
        // Every write past spareBytes of a file now fails; the signal would end the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for each file by itself, not for all of them together: with 0 spare
        // bytes no file can grow at all.
        const rlimit limit{static_cast<rlim_t>(spareBytes), RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
        return;
    }
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/filling"));
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    const QByteArray block(4096, 'F');
    qint64 size = 0;
    for (;;) {
        // Near the end a write may store part of the block, which still counts; only the next one
        // fails with ENOSPC.
        const ssize_t written = ::write(descriptor, block.constData(), block.size());
        if (written <= 0) {
            ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
            break;
        }
        size += written;
    }
    // Shortening the file gives the spare bytes back, and the rest of it stays to keep the disk
    // full. The lower bound of 0 covers a request for more than was written.
    ASSERT_EQ(::ftruncate(descriptor, std::max<qint64>(0, size - spareBytes)), 0);
    ::close(descriptor);
}

QString fullDiskReason()
{
    // The two modes fail with different errors: EFBIG at a size limit, ENOSPC on a full file
    // system.
    return QString::fromLocal8Bit(
        std::strerror(qEnvironmentVariable(kModeVariable) == kLimited ? EFBIG : ENOSPC));
}

} // namespace halvenrow::testing
