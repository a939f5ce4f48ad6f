#pragma once

#include "espeak_voice.h"
#include "speech_output.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace halvenrow::host {

// The host's voice: speaks each text in Greek, a new text cutting off the one being spoken at
// once, since the person waits for the latest button. It also speaks the scanner's cues, faster
// and quieter than the messages; a cue never cuts off a message. espeak-ng synthesizes on a
// thread of the voice's own and the samples are played through the sound server (or written to
// a WAV file), so nothing of it runs on the caller's thread but handing texts over.
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject* parent = nullptr);
    ~Speech() override;
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Every text spoken goes to this WAV file instead of the sound server. Set before start().
    void setWavFile(const QString& path);

    // Returns at once: the sound server is reached on the player's thread and the voice loads on
    // the speaking thread, each opening its library there. As soon as it can, since a stream
    // opened while the server's sink had none waits behind the silence the sink rendered ahead
    // meanwhile, up to two seconds. A text handed over before the voice is ready, or before
    // this, is spoken as soon as it is (the latest of them).
    void start();

    // Cuts off what is being spoken, including what the sound server holds of it, and has
    // the text spoken.
    void speak(const QString& text);
    // Speaks the text in the cue voice, cutting off a cue being spoken; nothing while a message
    // is still to be heard, which the person waited for.
    void cue(const QString& text);
    // Cuts off a cue being spoken; a message goes on.
    void cutCue();

    // The signals come from the voice's threads: an automatic connection to a receiver on
    // the user-interface thread is queued.
signals:
    // The voice is loaded and speaks from now on.
    void ready();
    // Speech cannot be heard: no voice, no WAV file, no sound server. Once until available().
    void unavailable(const QString& reason);
    // The sound server is back after unavailable().
    void available();

private:
    // A text for the speaking thread; no text only cuts off.
    struct Request {
        QByteArray text;
        Utterance utterance = 0;
        VoiceStyle style = kMessageVoice;
    };

    // Cuts off what is being spoken and has the text said in the style (none: silence).
    void say(const QString& text, VoiceStyle style, bool isCue);
    bool messageToBeHeard() const;
    void post(Request request);
    // The speaking thread: loads the voice, then says the latest request, then waits.
    void sayRequests();
    void setAvailable(bool heard, const QString& reason);

    QString m_wavPath;
    std::unique_ptr<SpeechOutput> m_output;
    // The last text handed over, on the caller's thread, and whether it is a cue.
    Utterance m_latest = 0;
    bool m_latestIsCue = false;
    // The last utterance whose synthesis ended, on the speaking thread.
    std::atomic<Utterance> m_synthesized{0};
    bool m_started = false;
    std::atomic<bool> m_heard{true};
    std::atomic<bool> m_voiceMissing{false};

    // The speaking thread's inbox holds the latest request only: an older one waiting there is
    // replaced, as it would be cut off at once anyway.
    std::mutex m_inboxMutex;
    std::condition_variable m_inboxChanged;
    std::optional<Request> m_request;
    bool m_quit = false;
    std::thread m_speaker;
};

} // namespace halvenrow::host
