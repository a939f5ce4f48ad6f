/*
 * Finds where sound starts and stops in a recording and judges where one text gave way to another.
 * findCut works backwards: the last audible sample marks the end of the new text, the audible
 * length of that text synthesized alone gives its approximate start, and sound between the press
 * and that start is the old text. likeness then compares loudness envelopes, so the cut carries a
 * measure of how well the sound fits.
 */
#include "heard_speech.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halvenrow::testing::heard {

namespace {

constexpr int kEnvelopeMs = 5;

// The limit itself counts as silence: 64 and -64 are inaudible, 65 and -65 are audible.
bool audible(int16_t sample)
{
    return std::abs(int(sample)) > kAudible;
}

// Gives the root mean square of each whole window and drops a shorter rest: 250 samples with a
// window of 110 give two values. Positions outside the samples count as silence, so equal lengths
// give envelopes of equal size.
std::vector<double> envelope(const Samples& samples, std::int64_t from, std::int64_t length,
                             int window)
{
    std::vector<double> rms;
    for (std::int64_t start = from; start + window <= from + length; start += window) {
        double sum = 0;
        for (std::int64_t i = start; i < start + window; ++i) {
            const double value =
                i >= 0 && i < std::int64_t(samples.size()) ? samples[size_t(i)] : 0.0;
            sum += value * value;
        }
        rms.push_back(std::sqrt(sum / window));
    }
    return rms;
}

} // namespace

std::optional<std::int64_t> firstAudible(const Samples& samples, std::int64_t from, std::int64_t to)
{
    to = std::min<std::int64_t>(to, std::int64_t(samples.size()));
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < to; ++i) {
        if (audible(samples[size_t(i)])) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> lastAudible(const Samples& samples, std::int64_t from, std::int64_t to)
{
    from = std::max<std::int64_t>(from, 0);
    for (std::int64_t i = std::min<std::int64_t>(to, std::int64_t(samples.size())) - 1; i >= from;
         --i) {
        if (audible(samples[size_t(i)])) {
            return i;
        }
    }
    return std::nullopt;
}

double likeness(const Samples& a, std::int64_t aFrom, const Samples& b, std::int64_t bFrom,
                std::int64_t length, int sampleRate)
{
    const int window = sampleRate * kEnvelopeMs / 1000;
    const std::vector<double> x = envelope(a, aFrom, length, window);
    const std::vector<double> y = envelope(b, bFrom, length, window);
    if (x.size() < 2) {
        return 0;
    }
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double value : v) {
            sum += value;
        }
        return sum / double(v.size());
    };
    const double mx = mean(x);
    const double my = mean(y);
    double sxy = 0;
    double sxx = 0;
    double syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A flat envelope, such as pure silence, has no variation to correlate and gives 0 instead of
    // a division by zero.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

std::optional<Cut> findCut(const Samples& recording, std::int64_t press, const Samples& newText,
                           int sampleRate)
{
    const auto textFirst = firstAudible(newText, 0, std::int64_t(newText.size()));
    const auto textLast = lastAudible(newText, 0, std::int64_t(newText.size()));
    const auto end = lastAudible(recording, press, std::int64_t(recording.size()));
    if (!textFirst || !textLast || !end) {
        return std::nullopt;
    }
    // The new text ends the sound; its audible length, which varies by a few samples from
    // one synthesis to the next, places its start. A little earlier, so as not to miss it.
    const std::int64_t slack = sampleRate / 200;
    // At 22050 Hz the slack is 110 samples: with the sound ending at 50000 and an audible length
    // of 20000, the search starts at 29890, or at the press if that is later.
    const std::int64_t estimate = *end - (*textLast - *textFirst) - slack;
    const auto newHeard = firstAudible(recording, std::max(estimate, press), *end + 1);
    if (!newHeard) {
        return std::nullopt;
    }
    // Whatever sounded between the press and the new text is the old text.
    const auto oldLast = lastAudible(recording, press, *newHeard);
    Cut cut;
    cut.newHeard = *newHeard;
    cut.oldSilent = oldLast ? *oldLast + 1 : press;
    cut.likeness =
        likeness(recording, *newHeard, newText, *textFirst, *textLast - *textFirst, sampleRate);
    return cut;
}

} // namespace halvenrow::testing::heard
