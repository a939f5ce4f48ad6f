#include "speech.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace halvenrow::host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(5);

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A started engine that notes the moment a text's first audio is out, on the thread that reports
// it, so that no event loop stands in between.
class HeardSpeech {
public:
    struct Timing {
        double toFirstAudio; // seconds from calling speak() to the first audio
        double speakCall;    // seconds that speak() itself took
    };

    HeardSpeech()
    {
        QObject::connect(
            &m_speech, &Speech::firstAudio, &m_speech,
            [this] {
                const std::lock_guard lock(m_mutex);
                m_heardAt = Clock::now();
                m_heard = true;
                m_changed.notify_all();
            },
            Qt::DirectConnection);
        QString error;
        if (!m_speech.start(&error)) {
            m_error = error.toStdString();
        }
    }

    // False, with the benchmark skipped, when the engine did not start.
    bool started(benchmark::State& state)
    {
        if (!m_error.empty()) {
            state.SkipWithError(m_error.c_str());
            return false;
        }
        state.SetLabel(m_speech.playsAudio() ? "audio device" : "no audio device");
        return true;
    }

    // Speaks the text and waits for its first audio; nothing when none came.
    std::optional<Timing> speakUntilHeard(const QString& text)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_heard = false;
        }
        const Clock::time_point begin = Clock::now();
        m_speech.speak(text);
        const Clock::time_point returned = Clock::now();
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, kPatience, [this] { return m_heard; })) {
            return std::nullopt;
        }
        return Timing{secondsBetween(begin, m_heardAt), secondsBetween(begin, returned)};
    }

    void stop() { m_speech.stop(); }

private:
    Speech m_speech;
    std::string m_error;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_heard = false;
    Clock::time_point m_heardAt;
};

// From speak() to the first audio of a word, the engine warm and silent before.
void BM_SpeechFirstAudio(benchmark::State& state)
{
    HeardSpeech speech;
    if (!speech.started(state)) {
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const std::optional<HeardSpeech::Timing> timing =
            speech.speakUntilHeard(QStringLiteral("Νερό"));
        if (!timing) {
            state.SkipWithError("no audio came");
            return;
        }
        state.SetIterationTime(timing->toFirstAudio);
        worst = std::max(worst, timing->toFirstAudio);
        speech.stop();
    }
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_SpeechFirstAudio)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same while a long text is being spoken, which the word cuts off; speak_us is how long
// speak() held its caller.
void BM_SpeechFirstAudioCuttingOff(benchmark::State& state)
{
    HeardSpeech speech;
    if (!speech.started(state)) {
        return;
    }
    const QString longText = QStringLiteral(
        "Θέλω να πάω στην τουαλέτα. Πονάει το κεφάλι μου. Κρυώνω, φέρε μου μια κουβέρτα. "
        "Διψάω, θέλω ένα ποτήρι νερό. Είμαι κουρασμένος και θέλω να ξαπλώσω.");
    double speakCalls = 0;
    double worst = 0;
    for (auto _ : state) {
        const std::optional<HeardSpeech::Timing> talking = speech.speakUntilHeard(longText);
        const std::optional<HeardSpeech::Timing> timing =
            talking ? speech.speakUntilHeard(QStringLiteral("Βοήθεια")) : std::nullopt;
        if (!timing) {
            state.SkipWithError("no audio came");
            return;
        }
        state.SetIterationTime(timing->toFirstAudio);
        worst = std::max(worst, timing->toFirstAudio);
        speakCalls += timing->speakCall;
        speech.stop();
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["speak_us"] =
        benchmark::Counter(speakCalls * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpeechFirstAudioCuttingOff)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow::host
