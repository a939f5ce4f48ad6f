#include "speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QFileInfo>
#include <QtEndian>

#include <chrono>

namespace halvenrow::host {

namespace {

constexpr char kVoice[] = "el";
constexpr char kDictionary[] = "el_dict";
constexpr int kWavHeaderBytes = 44;
// Milliseconds of samples a block: the first audio waits for one block to be synthesized.
// espeak-ng does not go below about 50 ms.
constexpr int kBlockMs = 20;
// How long a device that neither plays nor fails is waited for.
constexpr auto kProbePatience = std::chrono::seconds(2);

// The started Speech, for espeak-ng's callback, which is one per process. The mutex keeps a
// Speech from going away while the callback uses it.
std::mutex g_runningMutex;
Speech* g_running = nullptr;
// Never used twice in the process, so no block of an earlier Speech passes for a later one's.
std::atomic<std::uintptr_t> g_lastUtterance{0};

template <typename T> QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

QByteArray wavHeader(int sampleRate, quint32 dataBytes)
{
    const auto frameBytes = quint16(sizeof(int16_t));
    const QByteArray header =
        "RIFF" + littleEndian<quint32>(kWavHeaderBytes - 8 + dataBytes) + "WAVE" +
        // format: PCM, mono, frames a second, bytes a second, bytes a frame, bits a sample
        "fmt " + littleEndian<quint32>(16) + littleEndian<quint16>(1) + littleEndian<quint16>(1) +
        littleEndian<quint32>(quint32(sampleRate)) +
        littleEndian<quint32>(quint32(sampleRate) * frameBytes) + littleEndian(frameBytes) +
        littleEndian<quint16>(16) + "data" + littleEndian(dataBytes);
    Q_ASSERT(header.size() == kWavHeaderBytes);
    return header;
}

QString dataPath()
{
    const char* path = nullptr;
    espeak_Info(&path);
    return path != nullptr ? QString::fromLocal8Bit(path) : QStringLiteral("(unknown)");
}

QString statusText(espeak_ng_STATUS status)
{
    char text[256] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

QString missingData()
{
    return QStringLiteral("espeak-ng found no voice data in %1 (package espeak-ng-data)")
        .arg(dataPath());
}

// Why the Greek voice cannot speak, or nothing when it can.
QString missingVoice()
{
    // Without its dictionary the voice loads all the same and spells every word out.
    if (espeak_ng_SetVoiceByName(kVoice) == ENS_OK &&
        QFileInfo::exists(dataPath() + QLatin1Char('/') + QLatin1String(kDictionary))) {
        return {};
    }
    return QStringLiteral("espeak-ng has no Greek voice \"%1\" in %2 (package espeak-ng-data)")
        .arg(QLatin1String(kVoice), dataPath());
}

// Whether events of playback report sound being played.
bool reportsSound(const espeak_EVENT* events)
{
    for (const espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_MSG_TERMINATED && event->type != espeakEVENT_SAMPLERATE) {
            return true;
        }
    }
    return false;
}

} // namespace

bool GrowingWav::open(const QString& path, int sampleRate, QString* error)
{
    m_file.close();
    m_file.setFileName(path);
    m_sampleRate = sampleRate;
    m_dataBytes = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        m_file.write(wavHeader(sampleRate, 0)) != kWavHeaderBytes || !m_file.flush()) {
        *error = QStringLiteral("cannot write the WAV file %1: %2").arg(path, m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

void GrowingWav::append(const int16_t* samples, int count)
{
    if (!m_file.isOpen() || count <= 0) {
        return;
    }
    QByteArray block(qsizetype(count) * qsizetype(sizeof(int16_t)), Qt::Uninitialized);
    qToLittleEndian<int16_t>(samples, count, block.data());
    const quint32 dataBytes = m_dataBytes + quint32(block.size());
    if (m_file.write(block) != block.size() || !m_file.seek(0) ||
        m_file.write(wavHeader(m_sampleRate, dataBytes)) != kWavHeaderBytes ||
        !m_file.seek(kWavHeaderBytes + qint64(dataBytes)) || !m_file.flush()) {
        // The file keeps what was written before; speaking goes on without it.
        qWarning("halvenrow-host: writing the WAV file %s failed, it ends here: %s",
                 qPrintable(m_file.fileName()), qPrintable(m_file.errorString()));
        m_file.close();
        return;
    }
    m_dataBytes = dataBytes;
}

// espeak-ng, loaded once per process: it cannot be loaded again after espeak_Terminate (its
// queue thread's flags outlive it, and the next cancel waits forever), so it stays loaded until
// the process ends, Speech objects take turns on it, and a failed load is not tried again.
//
// With an audio device it plays on its own threads; their cancel waits for the device, which is
// why only the speaking thread calls it. Without one it runs synchronously on the speaking
// thread, which the callback cuts off.
class EspeakEngine {
public:
    static bool isLoaded() { return s_loaded; }
    static bool playsAudio() { return s_playsAudio; }
    static int sampleRate() { return s_sampleRate; }

    // samplesWanted: hand the samples to the callback even when an audio device works.
    static bool load(bool samplesWanted, QString* error)
    {
        if (!s_tried) {
            s_tried = true;
            s_failure = loadOnce(samplesWanted);
        }
        if (!s_loaded) {
            *error = s_failure;
        }
        return s_loaded;
    }

    // On the speaking thread. Without an audio device this returns when the text is said or
    // cut off.
    static void say(const QByteArray& text, std::uintptr_t utterance)
    {
        if (s_playsAudio) {
            espeak_Cancel();
        }
        if (utterance == 0) {
            return;
        }
        const espeak_ERROR result =
            espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, reinterpret_cast<void*>(utterance));
        if (result != EE_OK) {
            qWarning("halvenrow-host: espeak-ng cannot speak \"%s\" (error %d)", text.constData(),
                     int(result));
        }
    }

private:
    // Why it could not be loaded, or nothing.
    static QString loadOnce(bool samplesWanted)
    {
        const int sampleRate =
            espeak_Initialize(samplesWanted ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_PLAYBACK,
                              kBlockMs, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0) {
            return missingData();
        }
        if (const QString missing = missingVoice(); !missing.isEmpty()) {
            return missing;
        }
        const bool playsAudio = !samplesWanted && audioDeviceWorks();
        if (!samplesWanted && !playsAudio) {
            const espeak_ng_STATUS status =
                espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBlockMs, nullptr);
            if (status != ENS_OK) {
                return QStringLiteral("espeak-ng cannot synthesize without an audio device: %1")
                    .arg(statusText(status));
            }
        }
        espeak_SetSynthCallback(&deliver);
        s_loaded = true;
        s_playsAudio = playsAudio;
        s_sampleRate = sampleRate;
        return {};
    }

    // Speaks nothing and watches: on a working device espeak-ng reports the text's events
    // within milliseconds, without one it drops the text and reports nothing.
    static bool audioDeviceWorks()
    {
        espeak_SetSynthCallback(&noteProbeEvent);
        if (espeak_Synth("", 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK) {
            return false;
        }
        // espeak_Synth returns once the text is being worked on, so espeak_IsPlaying turns 0
        // only when espeak-ng is done with it.
        const auto giveUp = std::chrono::steady_clock::now() + kProbePatience;
        while (!s_probeEvent.load()) {
            if (espeak_IsPlaying() == 0 || std::chrono::steady_clock::now() > giveUp) {
                return s_probeEvent.load();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static int noteProbeEvent(short* /*samples*/, int /*count*/, espeak_EVENT* /*events*/)
    {
        s_probeEvent.store(true);
        return 0;
    }

    // Returning 1 makes espeak-ng drop the rest of the text, so a text that a newer one
    // replaced stops within one block.
    static int deliver(short* samples, int count, espeak_EVENT* events)
    {
        const std::lock_guard lock(g_runningMutex);
        Speech* speech = g_running;
        const auto utterance = reinterpret_cast<std::uintptr_t>(events->user_data);
        if (speech == nullptr || utterance == 0 || utterance != speech->m_utterance.load()) {
            return 1;
        }
        const bool audible = s_playsAudio ? reportsSound(events) : count > 0;
        if (audible && speech->m_heardUtterance != utterance) {
            speech->m_heardUtterance = utterance;
            emit speech->firstAudio();
        }
        if (samples != nullptr && count > 0) {
            speech->m_wav.append(samples, count);
        }
        return 0;
    }

    // Set on the UI thread before any Speech's thread runs; the callback reads them only after.
    static inline bool s_tried = false;
    static inline QString s_failure;
    static inline bool s_loaded = false;
    static inline bool s_playsAudio = false;
    static inline int s_sampleRate = 0;
    static inline std::atomic<bool> s_probeEvent{false};
};

Speech::Speech(QObject* parent)
    : QObject(parent)
{
}

Speech::~Speech()
{
    if (!m_started) {
        return;
    }
    m_utterance.store(0);
    {
        const std::lock_guard lock(m_inboxMutex);
        m_quit = true;
    }
    m_inboxChanged.notify_one();
    m_speaker.join();
    const std::lock_guard lock(g_runningMutex);
    g_running = nullptr;
}

void Speech::setWavFile(const QString& path)
{
    m_wavPath = path;
}

bool Speech::start(QString* error)
{
    if (m_started) {
        return true;
    }
    const std::lock_guard lock(g_runningMutex);
    if (g_running != nullptr) {
        *error = QStringLiteral("espeak-ng is already in use by another speech engine");
        return false;
    }
    const bool samplesWanted = !m_wavPath.isEmpty();
    if (!EspeakEngine::isLoaded() && !EspeakEngine::load(samplesWanted, error)) {
        return false;
    }
    if (samplesWanted && EspeakEngine::playsAudio()) {
        *error = QStringLiteral("espeak-ng already plays on the audio device, so it cannot also "
                                "write the WAV file %1")
                     .arg(m_wavPath);
        return false;
    }
    if (samplesWanted && !m_wav.open(m_wavPath, EspeakEngine::sampleRate(), error)) {
        return false;
    }
    m_playsAudio = EspeakEngine::playsAudio();
    g_running = this;
    m_speaker = std::thread(&Speech::sayRequests, this);
    m_started = true;
    return true;
}

void Speech::speak(const QString& text)
{
    if (!m_started) {
        return;
    }
    const std::uintptr_t utterance = g_lastUtterance.fetch_add(1) + 1;
    m_utterance.store(utterance);
    post({text.toUtf8(), utterance});
}

void Speech::stop()
{
    if (!m_started) {
        return;
    }
    m_utterance.store(0);
    post({});
}

void Speech::post(Request request)
{
    {
        const std::lock_guard lock(m_inboxMutex);
        m_request = std::move(request);
    }
    m_inboxChanged.notify_one();
}

void Speech::sayRequests()
{
    std::unique_lock lock(m_inboxMutex);
    for (;;) {
        m_inboxChanged.wait(lock, [this] { return m_quit || m_request.has_value(); });
        if (m_quit) {
            return;
        }
        const Request request = *std::exchange(m_request, std::nullopt);
        lock.unlock();
        EspeakEngine::say(request.text, request.utterance);
        lock.lock();
    }
}

} // namespace halvenrow::host
