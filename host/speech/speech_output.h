#pragma once

#include <QString>

#include <cstdint>

namespace halvenrow::host {

// Numbers the texts of a process; 0 is silence.
using Utterance = std::uint64_t;

// Where the synthesized samples of the current text go: the sound server or a WAV file.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;

    // Called once on the speaking thread before the first write, which may block (a WAV path
    // may be a FIFO). False with the reason in error.
    virtual bool prepare(QString* /*error*/) { return true; }

    // From now on only the utterance's samples count (none for 0): whatever is still queued
    // of an earlier one is dropped. Returns at once.
    virtual void cut(Utterance utterance) = 0;
    // Samples of the utterance, mono at the voice's rate. False when it was cut off or cannot
    // be heard, so that synthesis stops. May wait while enough is queued ahead of playback.
    virtual bool write(Utterance utterance, const int16_t* samples, int count) = 0;
    // Whether samples of the utterance that were written are still to be heard. Returns at once.
    virtual bool stillPlaying(Utterance /*utterance*/) const { return false; }
};

} // namespace halvenrow::host
