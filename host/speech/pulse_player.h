#pragma once

#include "speech_output.h"

#include <QString>

#include <functional>
#include <memory>

namespace halvenrow::host {

// Plays the voice through the sound server (PulseAudio, or PipeWire through pipewire-pulse)
// with one stream that stays open from start to end, since a stream opened anew waits behind
// whatever the server rendered ahead while it had none. The stream holds 30 ms; a thread of
// its own writes 5 ms chunks, and a new text flushes what the server still holds of the old
// one. A server that goes away is reported and connected again once a second.
class PulsePlayer final : public SpeechOutput {
public:
    // heard: whether speech can be heard now; reason: why not.
    using AvailabilityHandler = std::function<void(bool heard, const QString& reason)>;

    // Opens libpulse-simple and connects on the player's thread, so it returns at once. The
    // handler runs on that thread, never after the player is destroyed.
    PulsePlayer(int sampleRate, AvailabilityHandler onAvailability);
    ~PulsePlayer() override;
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    void cut(Utterance utterance) override;
    bool write(Utterance utterance, const int16_t* samples, int count) override;
    bool stillPlaying(Utterance utterance) const override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace halvenrow::host
