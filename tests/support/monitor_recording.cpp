/*
 * A detached thread reads the monitor in small blocks and appends them to a state it shares with
 * the MonitorRecording object. Every access to that state after the thread starts holds its mutex,
 * and the condition variable wakes waiters on new samples and at the thread's end. Sample
 * positions count from the start of the recording, and the block list maps them to arrival times.
 */
#include "monitor_recording.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace halvenrow::testing {

// Owned jointly by the object and the thread, so a thread still stuck in a read after the
// destructor gave up waiting does not touch freed memory.
struct MonitorRecording::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool finished = false;
    QString error;
    std::vector<int16_t> samples;
    // Blocks are appended in order, so their ends ascend, which the binary search in arrivalOf()
    // needs.
    struct Block {
        std::int64_t end; // one past the block's last sample
        Clock::time_point arrived;
    };
    std::vector<Block> blocks;
};

MonitorRecording::MonitorRecording(const QString& source, int sampleRate, int fragmentMs)
    : m_sampleRate(sampleRate)
    , m_shared(std::make_shared<Shared>())
{
    const QByteArray device = source.toUtf8();
    std::thread([shared = m_shared, device, sampleRate, fragmentMs] {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(sampleRate), 1};
        // The division comes before the doubling, which keeps the size a whole number of two-byte
        // samples: 22050 Hz and 2 ms give 44 samples, 88 bytes.
        const uint32_t fragmentBytes = uint32_t(sampleRate * fragmentMs / 1000 * 2);
        pa_buffer_attr buffer{};
        // The value of all ones leaves the choice to the server.
        buffer.maxlength = uint32_t(-1);
        buffer.fragsize = fragmentBytes;
        int error = 0;
        pa_simple* stream =
            pa_simple_new(nullptr, "Halvenrow monitor", PA_STREAM_RECORD, device.constData(),
                          "monitor", &spec, nullptr, &buffer, &error);
        // Blocks of at most 2 ms, so that a block's arrival dates its samples closely; with
        // large fragments only the sample count tells time.
        std::vector<int16_t> block(size_t(std::max(1, sampleRate * 2 / 1000)));
        for (;;) {
            {
                const std::lock_guard lock(shared->mutex);
                // Reached with no stream both when opening failed and when a read failed below, so
                // one place reports either reason.
                if (stream == nullptr) {
                    shared->error = QStringLiteral("the monitor %1 cannot be recorded: %2")
                                        .arg(QString::fromUtf8(device),
                                             QString::fromLocal8Bit(pa_strerror(error)));
                }
                if (shared->quit || stream == nullptr) {
                    break;
                }
            }
            // The lock is not held during this blocking call, so the other methods can read the
            // samples meanwhile.
            if (pa_simple_read(stream, block.data(), block.size() * sizeof(int16_t), &error) < 0) {
                pa_simple_free(stream);
                stream = nullptr;
                continue;
            }
            const Clock::time_point arrived = Clock::now();
            const std::lock_guard lock(shared->mutex);
            shared->samples.insert(shared->samples.end(), block.begin(), block.end());
            shared->blocks.push_back({std::int64_t(shared->samples.size()), arrived});
            shared->changed.notify_all();
        }
        if (stream != nullptr) {
            pa_simple_free(stream);
        }
        // Set on every way out of the loop; the destructor and waitForSample() stop waiting on it.
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->changed.notify_all();
    }).detach();
}

MonitorRecording::~MonitorRecording()
{
    // The thread sees quit only between reads, hence the wait; its limit keeps a stalled server
    // from hanging the test.
    std::unique_lock lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->changed.wait_for(lock, std::chrono::seconds(5),
                               [this] { return m_shared->finished; });
}

bool MonitorRecording::waitUntilRecording(QString* error)
{
    std::unique_lock lock(m_shared->mutex);
    const bool recording = m_shared->changed.wait_for(lock, std::chrono::seconds(10), [this] {
        return !m_shared->samples.empty() || !m_shared->error.isEmpty();
    });
    if (!m_shared->error.isEmpty() || !recording) {
        *error = recording ? m_shared->error
                           : QStringLiteral("the monitor gave no sound for 10 seconds");
        return false;
    }
    return true;
}

std::int64_t MonitorRecording::sampleCount() const
{
    const std::lock_guard lock(m_shared->mutex);
    return std::int64_t(m_shared->samples.size());
}

std::vector<int16_t> MonitorRecording::samplesFrom(std::int64_t first) const
{
    const std::lock_guard lock(m_shared->mutex);
    // A negative position gives the whole recording, one past the end an empty copy.
    const auto begin = m_shared->samples.begin() +
                       std::ptrdiff_t(std::clamp<std::int64_t>(first, 0, m_shared->samples.size()));
    return {begin, m_shared->samples.end()};
}

MonitorRecording::Clock::time_point MonitorRecording::arrivalOf(std::int64_t sample) const
{
    const std::lock_guard lock(m_shared->mutex);
    const auto& blocks = m_shared->blocks;
    // Finds the first block that ends after the sample. With ends 44 and 88, sample 43 is in the
    // first block and sample 44 in the second.
    const auto block =
        std::upper_bound(blocks.begin(), blocks.end(), sample,
                         [](std::int64_t value, const Shared::Block& b) { return value < b.end; });
    if (block == blocks.end()) {
        // A sample not recorded yet counts as arriving later than any real time.
        return Clock::time_point::max();
    }
    // At 22050 Hz, sample 44 in a block ending at 88 has 43 samples after it, so it is dated about
    // 1.95 ms before the block's arrival.
    const auto later =
        std::chrono::duration<double>(double(block->end - 1 - sample) / m_sampleRate);
    return block->arrived - std::chrono::duration_cast<Clock::duration>(later);
}

bool MonitorRecording::waitForSample(std::int64_t sample, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_shared->mutex);
    // The thread's end also stops the wait, so the count is compared again, still under the lock,
    // to decide the result.
    return m_shared->changed.wait_for(lock, timeout, [&] {
        return std::int64_t(m_shared->samples.size()) > sample || m_shared->finished;
    }) && std::int64_t(m_shared->samples.size()) > sample;
}

} // namespace halvenrow::testing
