/*
 * Runs a private sound server as a child process and points this process's clients at it.
 * PulseDaemon derives every path, the socket's included, from one temporary folder, so the address
 * stays the same across restarts. start() returns success only once a trial connection is
 * accepted. PulseServerForProcess then publishes the address through the environment, so it has to
 * be created before the clients that should use it connect.
 */
#include "pulse_daemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace halvenrow::testing {

namespace {

constexpr int kStartPatienceMs = 10000;

QString socketIn(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("native"));
}

// Whether a server listens at the socket.
bool listens(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero, which the cleared structure supplies:
    // with Linux's 108 bytes, 107 fit and 108 are refused.
    if (size_t(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Only an accepted connection counts, as a socket file can remain after its server died.
    const bool connected =
        probe >= 0 &&
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) {
        close(probe);
    }
    return connected;
}

} // namespace

PulseDaemon::PulseDaemon() = default;

PulseDaemon::~PulseDaemon()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        // The daemon is asked to end first and killed only if it has not gone after 5 seconds.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            kill();
        }
    }
}

bool PulseDaemon::start(QString* error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString home = m_folder.filePath(QStringLiteral("home"));
    const QString runtime = m_folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A daemon ended by kill() had no chance to remove its socket.
    QFile::remove(socketIn(m_folder));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // This process may have the variable set by PulseServerForProcess; the daemon should not
    // inherit it.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    // No session bus to look for, and none to start.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    m_daemon.setProcessEnvironment(environment);
    // A test that crashes leaves no daemon behind: it would never end on its own.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.setStandardOutputFile(m_folder.filePath(QStringLiteral("daemon.log")),
                                   QIODevice::Append);
    // The default script is skipped, so just the two modules named here are loaded. The idle time
    // of -1 keeps the daemon running while no client is connected.
    m_daemon.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
         QStringLiteral("-n"),
         QStringLiteral("--load=module-null-sink sink_name=null rate=%1").arg(kSampleRate),
         QStringLiteral("--load=module-native-protocol-unix socket=%1 "
                        "auth-anonymous=1")
             .arg(socketIn(m_folder))});
    if (!m_daemon.waitForStarted()) {
        *error = QStringLiteral("pulseaudio cannot be started (package pulseaudio): %1")
                     .arg(m_daemon.errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartPatienceMs);
    while (!deadline.hasExpired()) {
        if (listens(socketIn(m_folder))) {
            return true;
        }
        if (m_daemon.state() == QProcess::NotRunning) {
            break;
        }
        QThread::msleep(5);
    }
    // The log is appended to across restarts, so its last 2000 bytes are the ones that concern
    // this attempt.
    QFile log(m_folder.filePath(QStringLiteral("daemon.log")));
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("pulseaudio did not take clients: %1")
                 .arg(QString::fromLocal8Bit(log.readAll().right(2000)));
    return false;
}

void PulseDaemon::kill()
{
    m_daemon.kill();
    // Waiting here lets a following start() find the process object free again.
    m_daemon.waitForFinished(5000);
}

QByteArray PulseDaemon::address() const
{
    return "unix:" + QFile::encodeName(socketIn(m_folder));
}

PulseServerForProcess::PulseServerForProcess(const QByteArray& address)
    : m_wasSet(qEnvironmentVariableIsSet("PULSE_SERVER"))
    , m_previous(qgetenv("PULSE_SERVER"))
{
    qputenv("PULSE_SERVER", address);
}

PulseServerForProcess::~PulseServerForProcess()
{
    if (m_wasSet) {
        qputenv("PULSE_SERVER", m_previous);
    } else {
        qunsetenv("PULSE_SERVER");
    }
}

} // namespace halvenrow::testing
