#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace halvenrow::testing {

// A PulseAudio daemon of the caller's own with one null sink, "null", and its monitor,
// "null.monitor", reached at a socket in a temporary folder with no authentication. It keeps
// to that folder (its home and runtime folder are there), so it meets no other sound server
// and works for root as for anyone else.
class PulseDaemon {
public:
    static constexpr int kSampleRate = 22050;

    PulseDaemon();
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    // Starts the daemon and waits until it takes clients; false with the reason in error.
    // Starting again after kill() gives the same address.
    bool start(QString* error);
    // Ends the daemon as a crash would, its clients finding the connection gone.
    void kill();

    // For PULSE_SERVER: "unix:" and the socket's path.
    QByteArray address() const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
};

// Sets PULSE_SERVER for the lifetime of the object, and restores what it was.
class PulseServerForProcess {
public:
    explicit PulseServerForProcess(const QByteArray& address);
    ~PulseServerForProcess();
    PulseServerForProcess(const PulseServerForProcess&) = delete;
    PulseServerForProcess& operator=(const PulseServerForProcess&) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace halvenrow::testing
