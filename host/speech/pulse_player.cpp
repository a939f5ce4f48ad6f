#include "pulse_player.h"

#include "shared_library.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace halvenrow::host {

namespace {

using namespace std::chrono_literals;

constexpr int kChunkMs = 5;
// What the server holds ahead of the sound: little, so a new text is heard soon after it
// flushed the old one, yet enough that a busy machine does not break the sound up.
constexpr int kTargetMs = 30;
// How far synthesis may run ahead of playback, which bounds the memory a long text takes.
constexpr int kAheadMs = 1000;
constexpr auto kReconnectInterval = 1s;
// While nothing plays, how often the stream is asked whether its server is still there.
constexpr auto kIdleCheckInterval = 1s;
// How long the destructor waits for a player thread that a hung server holds.
constexpr auto kStopPatience = 2s;
// How long a chunk handed to the server may still sound: the stream's target, and the sink's
// own latency beyond it.
constexpr auto kHeardAfterWrite = std::chrono::milliseconds(kTargetMs) + 30ms;

using Clock = std::chrono::steady_clock;

enum class Link { Connecting, Connected, Lost };

// The sound server's functions, opened with libpulse-simple on the player's thread.
struct PulseSimple {
    decltype(pa_simple_new)* open = nullptr;
    decltype(pa_simple_free)* free = nullptr;
    decltype(pa_simple_write)* write = nullptr;
    decltype(pa_simple_flush)* flush = nullptr;
    decltype(pa_simple_get_latency)* latency = nullptr;
    decltype(pa_strerror)* describe = nullptr; // libpulse's, which libpulse-simple brings
    // Why the functions cannot be had; empty when they can.
    QString failure;
};

PulseSimple openPulseSimple()
{
    SharedLibrary library("libpulse-simple.so.0", "libpulse0");
    PulseSimple pulse;
    pulse.open = library.function<decltype(pa_simple_new)>("pa_simple_new");
    pulse.free = library.function<decltype(pa_simple_free)>("pa_simple_free");
    pulse.write = library.function<decltype(pa_simple_write)>("pa_simple_write");
    pulse.flush = library.function<decltype(pa_simple_flush)>("pa_simple_flush");
    pulse.latency = library.function<decltype(pa_simple_get_latency)>("pa_simple_get_latency");
    pulse.describe = library.function<decltype(pa_strerror)>("pa_strerror");
    pulse.failure = library.error();
    return pulse;
}

// Opened once for the process, by the first player's thread.
const PulseSimple& pulseSimple()
{
    static const PulseSimple pulse = openPulseSimple();
    return pulse;
}

int bytesOf(int sampleRate, int milliseconds)
{
    return sampleRate * milliseconds / 1000 * int(sizeof(int16_t));
}

QString serverError(const PulseSimple& pulse, const char* what, int error)
{
    return QStringLiteral("the sound server %1 (%2)")
        .arg(QLatin1String(what), QString::fromLocal8Bit(pulse.describe(error)));
}

} // namespace

// Everything the player thread touches: it may outlive the player when a hung server holds it.
struct PulsePlayer::Shared {
    int sampleRate = 0;
    AvailabilityHandler onAvailability;
    const PulseSimple* pulse = nullptr; // opened by the player's thread before it connects

    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool finished = false;
    Link link = Link::Connecting;
    Utterance utterance = 0;
    std::deque<int16_t> queued; // of the utterance, not yet handed to the server
    bool flushWanted = false;
    // Until when what the server was last given of the utterance may sound.
    Clock::time_point audibleUntil;

    void run();
    pa_simple* connect();
    // Plays until the server goes away or the player ends.
    void play(pa_simple* stream);
    // Under the lock: reports a change of link, unless the player is ending.
    void setLink(Link next, const QString& reason);
};

void PulsePlayer::Shared::setLink(Link next, const QString& reason)
{
    const bool wasHeard = link != Link::Lost;
    link = next;
    if (next == Link::Lost) {
        queued.clear();
        changed.notify_all();
    }
    const bool heard = next != Link::Lost;
    if (heard != wasHeard && !quit) {
        onAvailability(heard, reason);
    }
}

pa_simple* PulsePlayer::Shared::connect()
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(sampleRate), 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(bytesOf(sampleRate, kTargetMs));
    // Playback starts, and starts again after a flush or a pause, with the first chunk.
    buffer.prebuf = uint32_t(bytesOf(sampleRate, kChunkMs));
    buffer.minreq = uint32_t(bytesOf(sampleRate, kChunkMs));
    buffer.fragsize = uint32_t(-1);
    int error = 0;
    pa_simple* stream = pulse->open(nullptr, "Halvenrow host", PA_STREAM_PLAYBACK, nullptr,
                                    "speech", &spec, nullptr, &buffer, &error);
    const std::lock_guard lock(mutex);
    if (stream == nullptr) {
        setLink(Link::Lost, serverError(*pulse, "cannot be reached", error));
    } else {
        setLink(Link::Connected, {});
    }
    return stream;
}

void PulsePlayer::Shared::run()
{
    pulse = &pulseSimple();
    if (!pulse->failure.isEmpty()) {
        // For good: there is nothing to connect with.
        const std::lock_guard lock(mutex);
        setLink(Link::Lost, pulse->failure);
        finished = true;
        changed.notify_all();
        return;
    }
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (quit) {
                break;
            }
        }
        if (pa_simple* stream = connect()) {
            play(stream);
            pulse->free(stream);
        } else {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, kReconnectInterval, [this] { return quit; });
        }
    }
    const std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
}

void PulsePlayer::Shared::play(pa_simple* stream)
{
    const size_t chunkSamples = size_t(sampleRate * kChunkMs / 1000);
    std::vector<int16_t> chunk;
    chunk.reserve(chunkSamples);
    for (;;) {
        bool idle = false;
        bool flush = false;
        {
            std::unique_lock lock(mutex);
            idle = !changed.wait_for(lock, kIdleCheckInterval,
                                     [this] { return quit || flushWanted || !queued.empty(); });
            if (quit) {
                return;
            }
            flush = std::exchange(flushWanted, false);
            const size_t taken = std::min(chunkSamples, queued.size());
            chunk.assign(queued.begin(), queued.begin() + std::ptrdiff_t(taken));
            queued.erase(queued.begin(), queued.begin() + std::ptrdiff_t(taken));
            changed.notify_all(); // room for the synthesis
        }
        int error = 0;
        // While nothing plays, the stream answers from what its server last said, and fails
        // once the connection is gone.
        const bool failed =
            (idle && pulse->latency(stream, &error) == pa_usec_t(-1)) ||
            (flush && pulse->flush(stream, &error) < 0) ||
            (!chunk.empty() &&
             pulse->write(stream, chunk.data(), chunk.size() * sizeof(int16_t), &error) < 0);
        if (failed) {
            const std::lock_guard lock(mutex);
            setLink(Link::Lost, serverError(*pulse, "went away", error));
            return;
        }
        if (!chunk.empty()) {
            const std::lock_guard lock(mutex);
            audibleUntil = Clock::now() + kHeardAfterWrite;
        }
    }
}

PulsePlayer::PulsePlayer(int sampleRate, AvailabilityHandler onAvailability)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->sampleRate = sampleRate;
    m_shared->onAvailability = std::move(onAvailability);
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

PulsePlayer::~PulsePlayer()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->changed.notify_all();
    // A server that hangs can hold the thread in a write or a connection; it then ends on its
    // own, keeping what it shares, and the handlers are not called any more.
    m_shared->changed.wait_for(lock, kStopPatience, [this] { return m_shared->finished; });
}

void PulsePlayer::cut(Utterance utterance)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->utterance = utterance;
    m_shared->queued.clear();
    m_shared->flushWanted = true;
    m_shared->audibleUntil = Clock::time_point();
    m_shared->changed.notify_all();
}

bool PulsePlayer::stillPlaying(Utterance utterance) const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->utterance == utterance &&
           (!m_shared->queued.empty() || Clock::now() < m_shared->audibleUntil);
}

bool PulsePlayer::write(Utterance utterance, const int16_t* samples, int count)
{
    Shared& shared = *m_shared;
    const size_t ahead = size_t(shared.sampleRate * kAheadMs / 1000);
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&] {
        return shared.quit || shared.utterance != utterance || shared.link == Link::Lost ||
               shared.queued.size() < ahead;
    });
    if (shared.quit || shared.utterance != utterance || shared.link == Link::Lost) {
        return false;
    }
    shared.queued.insert(shared.queued.end(), samples, samples + count);
    shared.changed.notify_all();
    return true;
}

} // namespace halvenrow::host
