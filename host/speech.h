#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace halvenrow::host {

// A mono 16-bit PCM WAV file that grows as samples are appended. Its header is rewritten with
// every block, so whoever reads the file at any moment finds a complete WAV.
class GrowingWav {
public:
    // Creates or empties the file; false with the reason in error.
    bool open(const QString& path, int sampleRate, QString* error);
    void append(const int16_t* samples, int count);

private:
    QFile m_file;
    int m_sampleRate = 0;
    quint32 m_dataBytes = 0;
};

// The host's voice: speaks each text in Greek with espeak-ng, a new text cutting off the one
// being spoken, since the person waits for the latest button. espeak-ng is one per process:
// the first start() loads it and it stays loaded, and one started Speech at a time uses it.
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject* parent = nullptr);
    ~Speech() override;

    // Every text spoken from start() on is appended to this WAV file as well. Taken at start():
    // espeak-ng hands out its samples only when it does not play them itself, so with a WAV
    // file the speech goes to the file and not to the audio device.
    void setWavFile(const QString& path);

    // Loads espeak-ng and its Greek voice, once per process, so that speaking starts at once
    // later. Plays on the audio device when one works, otherwise synthesizes without playing.
    // False with the reason in error (no voice data, no Greek voice, the WAV file cannot be
    // written, another Speech is started).
    bool start(QString* error);
    // True when the speech is heard on an audio device.
    bool playsAudio() const { return m_playsAudio; }

    // Cuts off what is being spoken and has the text spoken on the speaking thread; the caller
    // only hands the text over. Does nothing before a successful start().
    void speak(const QString& text);
    // Cuts off what is being spoken.
    void stop();

signals:
    // A text's first audio is out: its first samples synthesized, or on an audio device its
    // first sound played. Emitted on a thread of espeak-ng's: an automatic connection to a
    // receiver on the UI thread is queued.
    void firstAudio();

private:
    friend class EspeakEngine;

    // A text for the speaking thread; no text with utterance 0 only cuts off.
    struct Request {
        QByteArray text;
        std::uintptr_t utterance = 0;
    };

    void post(Request request);
    // The speaking thread: says the latest request, then waits for the next.
    void sayRequests();

    QString m_wavPath;
    GrowingWav m_wav; // written by espeak-ng's callback only, once started
    bool m_started = false;
    bool m_playsAudio = false;
    // The text being spoken now, 0 for none: the callback cuts off blocks of any other.
    std::atomic<std::uintptr_t> m_utterance{0};
    std::uintptr_t m_heardUtterance = 0; // the callback's own

    // The speaking thread's inbox holds the latest request only: an older one waiting there is
    // replaced, as it would be cut off at once anyway.
    std::mutex m_inboxMutex;
    std::condition_variable m_inboxChanged;
    std::optional<Request> m_request;
    bool m_quit = false;
    std::thread m_speaker;
};

} // namespace halvenrow::host
