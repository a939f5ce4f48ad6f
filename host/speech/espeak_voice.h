#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace halvenrow::host {

// How fast and how loud a text is said: espeak-ng's words a minute and its volume (100 is its
// own, unchanged loudness).
struct VoiceStyle {
    int wordsPerMinute;
    int volume;
};

// The person's messages in espeak-ng's own speed and loudness; the scanner's cues faster and
// quieter, so that they are not taken for a message and pass quickly at a short interval.
inline constexpr VoiceStyle kMessageVoice{175, 100};
inline constexpr VoiceStyle kCueVoice{270, 40};

// espeak-ng's Greek voice in synchronous mode: samples come back to the caller, which plays
// them itself. espeak-ng is one per process and cannot be loaded again once ended, so it is
// loaded once, on first use, and stays loaded; callers on any thread take turns.
class EspeakVoice {
public:
    // espeak-ng's rate for every voice of its own.
    static constexpr int kSampleRate = 22050;

    // Opens the espeak-ng library and loads the Greek voice on the first call, which takes some
    // milliseconds; later calls give the same answer at once. False with the reason in error.
    static bool load(QString* error);

    // Takes each block of samples; false stops the synthesis.
    using BlockHandler = std::function<bool(const int16_t* samples, int count)>;
    // Synthesizes the UTF-8 text in the style on the calling thread, block by block, after a
    // successful load(); returns when the text is said or a block was refused.
    static void synthesize(const QByteArray& text, VoiceStyle style, const BlockHandler& handler);
};

} // namespace halvenrow::host
