#include "speech.h"

#include "espeak_voice.h"
#include "growing_wav.h"
#include "pulse_player.h"

namespace halvenrow::host {

namespace {

// Never used twice in the process, so no sample of an earlier text passes for a later one's.
std::atomic<Utterance> g_lastUtterance{0};

// The samples of the current text, appended to a WAV file as fast as they are synthesized.
class WavOutput final : public SpeechOutput {
public:
    explicit WavOutput(QString path)
        : m_path(std::move(path))
    {
    }

    bool prepare(QString* error) override
    {
        return m_wav.open(m_path, EspeakVoice::kSampleRate, error);
    }

    void cut(Utterance utterance) override
    {
        const std::lock_guard lock(m_mutex);
        m_utterance = utterance;
    }

    bool write(Utterance utterance, const int16_t* samples, int count) override
    {
        const std::lock_guard lock(m_mutex);
        if (utterance != m_utterance) {
            return false;
        }
        m_wav.append(samples, count);
        return true;
    }

private:
    QString m_path;
    std::mutex m_mutex;
    GrowingWav m_wav;
    Utterance m_utterance = 0;
};

} // namespace

Speech::Speech(QObject* parent)
    : QObject(parent)
{
}

Speech::~Speech()
{
    if (!m_started) {
        return;
    }
    // Unblocks a synthesis that waits for room at the output.
    m_output->cut(0);
    {
        const std::lock_guard lock(m_inboxMutex);
        m_quit = true;
    }
    m_inboxChanged.notify_one();
    m_speaker.join();
    m_output.reset();
}

void Speech::setWavFile(const QString& path)
{
    m_wavPath = path;
}

void Speech::start()
{
    if (m_started) {
        return;
    }
    if (m_wavPath.isEmpty()) {
        m_output = std::make_unique<PulsePlayer>(
            EspeakVoice::kSampleRate,
            [this](bool heard, const QString& reason) { setAvailable(heard, reason); });
    } else {
        m_output = std::make_unique<WavOutput>(m_wavPath);
    }
    // The text handed over before, if any, is the one to be heard.
    m_output->cut(m_latest);
    m_speaker = std::thread(&Speech::sayRequests, this);
    m_started = true;
}

void Speech::speak(const QString& text)
{
    say(text, kMessageVoice, false);
}

void Speech::cue(const QString& text)
{
    if (!messageToBeHeard()) {
        say(text, kCueVoice, true);
    }
}

void Speech::cutCue()
{
    if (m_latestIsCue && m_latest != 0) {
        say(QString(), kCueVoice, true);
    }
}

bool Speech::messageToBeHeard() const
{
    if (m_latest == 0 || m_latestIsCue) {
        return false;
    }
    return m_synthesized.load() < m_latest || (m_output && m_output->stillPlaying(m_latest));
}

void Speech::say(const QString& text, VoiceStyle style, bool isCue)
{
    const Utterance utterance = g_lastUtterance.fetch_add(1) + 1;
    m_latest = utterance;
    m_latestIsCue = isCue;
    if (m_output) {
        m_output->cut(utterance);
    }
    // Before start() the text waits in the inbox for the speaking thread.
    post({text.toUtf8(), utterance, style});
}

void Speech::post(Request request)
{
    {
        const std::lock_guard lock(m_inboxMutex);
        m_request = std::move(request);
    }
    m_inboxChanged.notify_one();
}

void Speech::setAvailable(bool heard, const QString& reason)
{
    if (m_voiceMissing.load() || m_heard.exchange(heard) == heard) {
        return;
    }
    if (heard) {
        emit available();
    } else {
        emit unavailable(reason);
    }
}

void Speech::sayRequests()
{
    QString error;
    const bool loaded = EspeakVoice::load(&error) && m_output->prepare(&error);
    if (loaded) {
        emit ready();
    } else {
        // For good: the sound server coming back does not make up for it.
        m_voiceMissing.store(true);
        emit unavailable(error);
    }
    std::unique_lock lock(m_inboxMutex);
    for (;;) {
        m_inboxChanged.wait(lock, [this] { return m_quit || m_request.has_value(); });
        if (m_quit) {
            return;
        }
        const Request request = *std::exchange(m_request, std::nullopt);
        lock.unlock();
        if (loaded && !request.text.isEmpty()) {
            EspeakVoice::synthesize(request.text, request.style,
                                    [&](const int16_t* samples, int count) {
                                        return m_output->write(request.utterance, samples, count);
                                    });
        }
        m_synthesized.store(request.utterance);
        lock.lock();
    }
}

} // namespace halvenrow::host
