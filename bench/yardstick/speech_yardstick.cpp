// The speech benchmark's yardstick: the shortest way from a text to the sound server. espeak-ng
// synthesizes in synchronous mode into a queue; one pa_simple stream, opened at start and kept
// open, holds 30 ms; a player thread writes 5 ms chunks, and a new text flushes the stream.
// Reads one text a line from standard input, says "ready" on standard output once it can take
// one, and ends at the end of its input.

#include <espeak-ng/speak_lib.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kChunkMs = 5;
constexpr int kTargetMs = 30;

std::mutex g_mutex;
std::condition_variable g_changed;
std::deque<int16_t> g_queue;
bool g_flush = false;
bool g_quit = false;
unsigned g_text = 0; // the text being said; the callback drops blocks of any other

int queueBlock(short* samples, int count, espeak_EVENT* events)
{
    const std::lock_guard lock(g_mutex);
    if (reinterpret_cast<uintptr_t>(events->user_data) != g_text) {
        return 1;
    }
    if (samples != nullptr && count > 0) {
        g_queue.insert(g_queue.end(), samples, samples + count);
        g_changed.notify_all();
    }
    return 0;
}

void play(pa_simple* stream, size_t chunkSamples)
{
    std::vector<int16_t> chunk;
    for (;;) {
        bool flush = false;
        {
            std::unique_lock lock(g_mutex);
            g_changed.wait(lock, [] { return g_quit || g_flush || !g_queue.empty(); });
            if (g_quit) {
                return;
            }
            flush = std::exchange(g_flush, false);
            const size_t taken = std::min(chunkSamples, g_queue.size());
            chunk.assign(g_queue.begin(), g_queue.begin() + std::ptrdiff_t(taken));
            g_queue.erase(g_queue.begin(), g_queue.begin() + std::ptrdiff_t(taken));
        }
        int error = 0;
        if ((flush && pa_simple_flush(stream, &error) < 0) ||
            (!chunk.empty() &&
             pa_simple_write(stream, chunk.data(), chunk.size() * 2, &error) < 0)) {
            std::fprintf(stderr, "speech-yardstick: %s\n", pa_strerror(error));
            return;
        }
    }
}

} // namespace

int main()
{
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 10, nullptr, 0);
    if (rate <= 0 || espeak_SetVoiceByName("el") != EE_OK) {
        std::fprintf(stderr, "speech-yardstick: no Greek voice\n");
        return 1;
    }
    espeak_SetSynthCallback(&queueBlock);
    const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(rate), 1};
    const uint32_t chunkBytes = uint32_t(rate * kChunkMs / 1000 * 2);
    const pa_buffer_attr buffer{uint32_t(-1), uint32_t(rate * kTargetMs / 1000 * 2), chunkBytes,
                                chunkBytes, uint32_t(-1)};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "speech yardstick", PA_STREAM_PLAYBACK, nullptr,
                                      "speech", &spec, nullptr, &buffer, &error);
    if (stream == nullptr) {
        std::fprintf(stderr, "speech-yardstick: %s\n", pa_strerror(error));
        return 1;
    }
    std::thread player(play, stream, size_t(rate * kChunkMs / 1000));
    std::printf("ready\n");
    std::fflush(stdout);

    std::string text;
    while (std::getline(std::cin, text)) {
        unsigned id = 0;
        {
            const std::lock_guard lock(g_mutex);
            id = ++g_text;
            g_queue.clear();
            g_flush = true;
            g_changed.notify_all();
        }
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     reinterpret_cast<void*>(uintptr_t(id)));
    }
    {
        const std::lock_guard lock(g_mutex);
        g_quit = true;
        g_changed.notify_all();
    }
    player.join();
    pa_simple_free(stream);
    return 0;
}
