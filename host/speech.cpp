#include "speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace halvenrow::host {

namespace {

constexpr char kVoice[] = "el";
constexpr char kDictionary[] = "el_dict";
constexpr int kWavHeaderBytes = 44;
// Milliseconds of samples a block: the first audio waits for one block to be synthesized.
// espeak-ng does not go below about 50 ms.
constexpr int kBlockMs = 20;

// The started Speech, for espeak-ng's callback: espeak-ng has one callback per process.
std::atomic<Speech*> g_running{nullptr};
std::atomic<std::uintptr_t> g_lastUtterance{0};

QByteArray wavHeader(int sampleRate, quint32 dataBytes)
{
    QByteArray header(kWavHeaderBytes, '\0');
    char* at = header.data();
    std::memcpy(at, "RIFF", 4);
    qToLittleEndian<quint32>(kWavHeaderBytes - 8 + dataBytes, at + 4);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, at + 16);                                 // format block size
    qToLittleEndian<quint16>(1, at + 20);                                  // PCM
    qToLittleEndian<quint16>(1, at + 22);                                  // mono
    qToLittleEndian<quint32>(quint32(sampleRate), at + 24);                // frames a second
    qToLittleEndian<quint32>(quint32(sampleRate) * sizeof(int16_t), at + 28); // bytes a second
    qToLittleEndian<quint16>(sizeof(int16_t), at + 32);                    // bytes a frame
    qToLittleEndian<quint16>(16, at + 34);                                 // bits a sample
    std::memcpy(at + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, at + 40);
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

// Whether an event of playback reports sound that is being played.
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

// espeak-ng, loaded once per process: its asynchronous modes cannot be started again after
// espeak_Terminate (the queue thread's flags outlive it, and the next cancel waits forever), so
// the engine stays loaded until the process ends and Speech objects take turns on it.
class EspeakEngine {
public:
    static bool isLoaded() { return s_loaded; }
    static bool playsAudio() { return s_playsAudio; }
    static int sampleRate() { return s_sampleRate; }

    // samplesWanted: hand the samples to the callback even when an audio device works.
    static bool load(bool samplesWanted, QString* error)
    {
        const auto fail = [error](const QString& reason) {
            espeak_Terminate();
            *error = reason;
            return false;
        };
        // Synchronous playback first: it starts no thread, so a failure here can be undone, and
        // speaking nothing in it tells whether an audio device works.
        const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCH_PLAYBACK, 0, nullptr,
                                                 espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0) {
            return fail(QStringLiteral("espeak-ng found no voice data in %1 (package "
                                       "espeak-ng-data)")
                            .arg(dataPath()));
        }
        // Without its dictionary the voice loads all the same and spells every word out.
        if (espeak_ng_SetVoiceByName(kVoice) != ENS_OK ||
            !QFileInfo::exists(dataPath() + QLatin1Char('/') + QLatin1String(kDictionary))) {
            return fail(QStringLiteral("espeak-ng has no Greek voice \"%1\" in %2 (package "
                                       "espeak-ng-data)")
                            .arg(QLatin1String(kVoice), dataPath()));
        }
        const bool playsAudio = !samplesWanted && espeak_ng_Synthesize("", 1, 0, POS_CHARACTER, 0,
                                                                       espeakCHARS_UTF8, nullptr,
                                                                       nullptr) == ENS_OK;
        // Both modes synthesize on espeak-ng's own thread; without playback the samples come
        // back to the callback.
        const espeak_ng_STATUS output =
            playsAudio ? espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr)
                       : espeak_ng_InitializeOutput(espeak_ng_OUTPUT_MODE(0), kBlockMs, nullptr);
        if (output != ENS_OK) {
            return fail(
                QStringLiteral("espeak-ng cannot start its output: %1").arg(statusText(output)));
        }
        espeak_SetSynthCallback(&deliver);
        s_loaded = true;
        s_playsAudio = playsAudio;
        s_sampleRate = sampleRate;
        return true;
    }

private:
    // On espeak-ng's thread. Returning 1 makes espeak-ng drop the rest of the text, so a text
    // that a newer one replaced stops within one block.
    static int deliver(short* samples, int count, espeak_EVENT* events)
    {
        Speech* speech = g_running.load();
        const auto utterance = reinterpret_cast<std::uintptr_t>(events->user_data);
        if (speech == nullptr || utterance != speech->m_utterance.load()) {
            return 1;
        }
        const bool audible = s_playsAudio ? reportsSound(events) : count > 0;
        if (audible && speech->m_heardUtterance.exchange(utterance) != utterance) {
            emit speech->firstAudio();
        }
        if (samples != nullptr && count > 0) {
            speech->m_wav.append(samples, count);
        }
        return 0;
    }

    // Set on the UI thread before espeak-ng's thread starts.
    static inline bool s_loaded = false;
    static inline bool s_playsAudio = false;
    static inline int s_sampleRate = 0;
};

Speech::Speech(QObject* parent)
    : QObject(parent)
{
}

Speech::~Speech()
{
    if (m_started) {
        stop();
        g_running.store(nullptr);
    }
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
    Speech* none = nullptr;
    if (!g_running.compare_exchange_strong(none, this)) {
        *error = QStringLiteral("espeak-ng is already in use by another speech engine");
        return false;
    }
    const auto fail = [] {
        g_running.store(nullptr);
        return false;
    };
    const bool samplesWanted = !m_wavPath.isEmpty();
    if (!EspeakEngine::isLoaded() && !EspeakEngine::load(samplesWanted, error)) {
        return fail();
    }
    if (samplesWanted && EspeakEngine::playsAudio()) {
        *error = QStringLiteral("espeak-ng already plays on the audio device, so it cannot also "
                                "write the WAV file %1")
                     .arg(m_wavPath);
        return fail();
    }
    if (samplesWanted && !m_wav.open(m_wavPath, EspeakEngine::sampleRate(), error)) {
        return fail();
    }
    m_playsAudio = EspeakEngine::playsAudio();
    m_started = true;
    return true;
}

void Speech::speak(const QString& text)
{
    if (!m_started) {
        return;
    }
    // Numbered before the cancel, so the callback already drops the old text's blocks and
    // espeak_Cancel does not wait for the old text to be synthesized to its end. Numbers are
    // never used twice in the process, so no block of an earlier Speech passes for this one's.
    const std::uintptr_t utterance = g_lastUtterance.fetch_add(1) + 1;
    m_utterance.store(utterance);
    espeak_Cancel();
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result =
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, reinterpret_cast<void*>(utterance));
    if (result != EE_OK) {
        qWarning("halvenrow-host: espeak-ng cannot speak \"%s\" (error %d)", qPrintable(text),
                 int(result));
    }
}

void Speech::stop()
{
    if (!m_started) {
        return;
    }
    m_utterance.store(0);
    espeak_Cancel();
}

} // namespace halvenrow::host
