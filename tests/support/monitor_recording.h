#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace halvenrow::testing {

// Records what a sound server's sink plays, from the sink's monitor, on a thread of its own,
// noting when each block arrived. The fragment size it asks for decides the sink's latency
// when no player asks for less: 2 ms pins the sink low, 2 s leaves it to the players.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;

    // Mono, at the sink's rate. The server from PULSE_SERVER.
    MonitorRecording(const QString& source, int sampleRate, int fragmentMs);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Waits until the first block arrived; false with the reason in error when none can.
    bool waitUntilRecording(QString* error);

    int sampleRate() const { return m_sampleRate; }
    // Samples recorded so far.
    std::int64_t sampleCount() const;
    // A copy of the samples from first on.
    std::vector<int16_t> samplesFrom(std::int64_t first) const;
    // When the sample arrived: its block's arrival less the samples after it in the block.
    Clock::time_point arrivalOf(std::int64_t sample) const;
    // Waits until the sample has been recorded; false after the timeout.
    bool waitForSample(std::int64_t sample, std::chrono::milliseconds timeout) const;

    struct Shared;

private:
    int m_sampleRate;
    std::shared_ptr<Shared> m_shared;
};

} // namespace halvenrow::testing
