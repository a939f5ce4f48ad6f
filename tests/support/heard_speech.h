#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// What a recording of a sink tells about the texts played into it. espeak-ng does not give the
// same samples twice for a text (its noise differs), so texts are recognised by their length
// and the shape of their loudness, not sample by sample.
namespace halvenrow::testing::heard {

using Samples = std::vector<int16_t>;

// Louder than this is audible: about -54 dBFS.
constexpr int kAudible = 64;

// The first audible sample in [from, to), or nothing.
std::optional<std::int64_t> firstAudible(const Samples& samples, std::int64_t from,
                                         std::int64_t to);
// The last audible sample in [from, to), or nothing.
std::optional<std::int64_t> lastAudible(const Samples& samples, std::int64_t from, std::int64_t to);

// How alike the loudness of a and b is over length samples from the given starts: the
// correlation of their 5 ms envelopes, 1 for the same shape.
double likeness(const Samples& a, std::int64_t aFrom, const Samples& b, std::int64_t bFrom,
                std::int64_t length, int sampleRate);

// A cutting press in a recording: a text was playing when another one was asked for.
struct Cut {
    std::int64_t oldSilent; // the sample after the old text's last audible one, or the press
    std::int64_t newHeard;  // the new text's first audible sample
    double likeness;        // of what was heard from newHeard on to the new text
};

// Finds the cut after the press (a sample index of the recording), given the new text as
// synthesized alone. The new text is the last sound of the recording, which must run on past
// it into silence. Nothing when no sound follows the press.
std::optional<Cut> findCut(const Samples& recording, std::int64_t press, const Samples& newText,
                           int sampleRate);

} // namespace halvenrow::testing::heard
