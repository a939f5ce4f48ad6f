#include "espeak_voice.h"

#include "shared_library.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QFileInfo>

#include <mutex>

namespace halvenrow::host {

namespace {

constexpr char kVoice[] = "el";
constexpr char kDictionary[] = "el_dict";
// Milliseconds of samples a block: the first sound waits for one block to be synthesized.
constexpr int kBlockMs = 10;

// espeak-ng's functions, opened with the library on the first load.
struct Espeak {
    decltype(espeak_Initialize)* initialize = nullptr;
    decltype(espeak_Info)* info = nullptr;
    decltype(espeak_ng_SetVoiceByName)* setVoiceByName = nullptr;
    decltype(espeak_SetSynthCallback)* setSynthCallback = nullptr;
    decltype(espeak_Synth)* synth = nullptr;
    decltype(espeak_SetParameter)* setParameter = nullptr;
};

Espeak g_espeak;

// The library and its functions; why not, when it cannot be opened.
QString openEspeak()
{
    SharedLibrary library("libespeak-ng.so.1", "libespeak-ng1");
    g_espeak.initialize = library.function<decltype(espeak_Initialize)>("espeak_Initialize");
    g_espeak.info = library.function<decltype(espeak_Info)>("espeak_Info");
    g_espeak.setVoiceByName =
        library.function<decltype(espeak_ng_SetVoiceByName)>("espeak_ng_SetVoiceByName");
    g_espeak.setSynthCallback =
        library.function<decltype(espeak_SetSynthCallback)>("espeak_SetSynthCallback");
    g_espeak.synth = library.function<decltype(espeak_Synth)>("espeak_Synth");
    g_espeak.setParameter = library.function<decltype(espeak_SetParameter)>("espeak_SetParameter");
    return library.error();
}

QString dataPath()
{
    const char* path = nullptr;
    g_espeak.info(&path);
    return path != nullptr ? QString::fromLocal8Bit(path) : QStringLiteral("(unknown)");
}

// Why the Greek voice cannot speak, or nothing when it can.
QString missingVoice()
{
    // Without its dictionary the voice loads all the same and spells every word out.
    if (g_espeak.setVoiceByName(kVoice) == ENS_OK &&
        QFileInfo::exists(dataPath() + QLatin1Char('/') + QLatin1String(kDictionary))) {
        return {};
    }
    return QStringLiteral("espeak-ng has no Greek voice \"%1\" in %2 (package espeak-ng-data)")
        .arg(QLatin1String(kVoice), dataPath());
}

std::once_flag g_loading;
QString g_loadFailure;
bool g_loaded = false;
// One synthesis at a time: espeak-ng's state and its callback are the process's.
std::mutex g_synthesizing;
const EspeakVoice::BlockHandler* g_handler = nullptr;

// Returning 1 makes espeak-ng drop the rest of the text.
int deliver(short* samples, int count, espeak_EVENT* /*events*/)
{
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    return (*g_handler)(samples, count) ? 0 : 1;
}

QString loadOnce()
{
    if (QString error = openEspeak(); !error.isEmpty()) {
        return error;
    }
    const int sampleRate = g_espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBlockMs, nullptr,
                                               espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0) {
        return QStringLiteral("espeak-ng found no voice data in %1 (package espeak-ng-data)")
            .arg(dataPath());
    }
    if (sampleRate != EspeakVoice::kSampleRate) {
        return QStringLiteral("espeak-ng speaks at %1 Hz, not %2 Hz")
            .arg(sampleRate)
            .arg(EspeakVoice::kSampleRate);
    }
    if (QString missing = missingVoice(); !missing.isEmpty()) {
        return missing;
    }
    g_espeak.setSynthCallback(&deliver);
    return {};
}

} // namespace

bool EspeakVoice::load(QString* error)
{
    std::call_once(g_loading, [] {
        g_loadFailure = loadOnce();
        g_loaded = g_loadFailure.isEmpty();
    });
    if (!g_loaded) {
        *error = g_loadFailure;
    }
    return g_loaded;
}

void EspeakVoice::synthesize(const QByteArray& text, VoiceStyle style, const BlockHandler& handler)
{
    const std::lock_guard lock(g_synthesizing);
    // Synchronous synthesis takes the parameters at once, for the text that follows.
    g_espeak.setParameter(espeakRATE, style.wordsPerMinute, 0);
    g_espeak.setParameter(espeakVOLUME, style.volume, 0);
    g_handler = &handler;
    const espeak_ERROR result =
        g_espeak.synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                       espeakCHARS_UTF8, nullptr, nullptr);
    g_handler = nullptr;
    if (result != EE_OK) {
        qWarning("halvenrow-host: espeak-ng cannot speak \"%s\" (error %d)", text.constData(),
                 int(result));
    }
}

} // namespace halvenrow::host
