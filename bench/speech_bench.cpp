// What the person hears: the host's voice and the yardstick's, through a PulseAudio daemon of
// the benchmark's own whose null sink's monitor is recorded. Press times are taken as the
// press goes into the program's standard input; sound times from the recording.

#include "bench_base.h"
#include "speakers.h"
#include "speech/espeak_voice.h"
#include "support/heard_speech.h"
#include "support/monitor_recording.h"
#include "support/pulse_daemon.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace halvenrow::bench {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecording;
using testing::PulseDaemon;
namespace heard = testing::heard;

constexpr int kRate = PulseDaemon::kSampleRate;
constexpr int kRuns = 7;
// The word is cut in after this much of the long text.
constexpr auto kCutAfter = 300ms;
// How long a sink left to itself renders ahead, and so how far a recording with 2 s fragments
// lags: everything is waited for this long beyond its end.
constexpr auto kSinkAhead = 2s;
// Silence between runs, so that each press comes after silence.
constexpr auto kQuiet = 400ms;

// The sink's two conditions: a recorder with small fragments keeps it at low latency, with
// large ones it runs at the latency the players ask for.
enum class Sink { Low, AtPlayers };

int fragmentMs(Sink sink)
{
    return sink == Sink::Low ? 2 : 2000;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The text as the voice says it alone; empty when the voice cannot be loaded here.
heard::Samples synthesized(Text text)
{
    heard::Samples samples;
    QString error;
    if (!host::EspeakVoice::load(&error)) {
        return samples;
    }
    host::EspeakVoice::synthesize(textOf(text).toUtf8(), host::kMessageVoice,
                                  [&](const int16_t* block, int count) {
                                      samples.insert(samples.end(), block, block + count);
                                      return true;
                                  });
    return samples;
}

// The figures of one measure over the runs, in milliseconds.
struct Figures {
    std::vector<double> values;

    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n == 0 ? 0 : n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

// Host and yardstick figures of each measure, reported as counters: min, median and max of
// each, and the ratio of the host's median to each yardstick's: "yard" gives <measure>_ratio,
// another yardstick <measure>_ratio_<name>.
class Comparison {
public:
    void add(const std::string& measure, const std::string& speaker, double milliseconds)
    {
        m_figures[measure][speaker].values.push_back(milliseconds);
    }

    void report(benchmark::State& state) const
    {
        for (const auto& [measure, bySpeaker] : m_figures) {
            for (const auto& [speaker, figures] : bySpeaker) {
                const auto [low, high] =
                    std::minmax_element(figures.values.begin(), figures.values.end());
                state.counters[measure + "_" + speaker + "_min"] = *low;
                state.counters[measure + "_" + speaker + "_med"] = figures.median();
                state.counters[measure + "_" + speaker + "_max"] = *high;
            }
            const auto host = bySpeaker.find("host");
            if (host == bySpeaker.end()) {
                continue;
            }
            for (const auto& [yardstick, suffix] : kYardsticks) {
                const auto found = bySpeaker.find(yardstick);
                if (found != bySpeaker.end() && found->second.median() > 0) {
                    state.counters[measure + "_ratio" + suffix] =
                        host->second.median() / found->second.median();
                }
            }
        }
    }

private:
    static constexpr std::pair<const char*, const char*> kYardsticks[] = {{"yard", ""},
                                                                          {"text", "_text"}};

    std::map<std::string, std::map<std::string, Figures>> m_figures;
};

// A daemon, its monitor recorded, and the sample copy the host runs on.
class Rig {
public:
    bool start(Sink sink, benchmark::State& state)
    {
        QString error;
        if (!m_base.ready() || !writeSpeakerDialogSet(m_base.path())) {
            state.SkipWithError("the sample could not be copied");
            return false;
        }
        if (!m_daemon.start(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            return false;
        }
        m_server = std::make_unique<testing::PulseServerForProcess>(m_daemon.address());
        m_recording = std::make_unique<MonitorRecording>(QStringLiteral("null.monitor"), kRate,
                                                         fragmentMs(sink));
        if (!m_recording->waitUntilRecording(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            return false;
        }
        m_sink = sink;
        return true;
    }

    Sink sink() const { return m_sink; }
    MonitorRecording& recording() { return *m_recording; }
    QByteArray server() const { return m_daemon.address(); }
    QString base() const { return m_base.path(); }

    // Waits until what sounded by now, and the silence after it, is recorded.
    void settle(std::chrono::milliseconds sounding) const
    {
        std::this_thread::sleep_for(sounding + kQuiet +
                                    (m_sink == Sink::AtPlayers ? kSinkAhead : 0ms));
    }

    // Where the next sound begins to be looked for: past everything recorded so far.
    std::int64_t cursor() const { return m_recording->sampleCount(); }

private:
    SampleBase m_base;
    PulseDaemon m_daemon;
    std::unique_ptr<testing::PulseServerForProcess> m_server;
    std::unique_ptr<MonitorRecording> m_recording;
    Sink m_sink = Sink::Low;
};

// Maps samples of the recording to moments: at low latency by when they arrived, otherwise
// by their count from a reference press after silence, which counts as heard at its press.
class Timeline {
public:
    Timeline(const Rig& rig, MonitorRecording& recording)
        : m_low(rig.sink() == Sink::Low)
        , m_recording(recording)
    {
    }

    void anchor(std::int64_t sample, Clock::time_point at)
    {
        m_anchorSample = sample;
        m_anchorAt = at;
    }

    Clock::time_point at(std::int64_t sample) const
    {
        if (m_low) {
            return m_recording.arrivalOf(sample);
        }
        return m_anchorAt +
               std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double>(double(sample - m_anchorSample) / kRate));
    }

    // The sample playing at a moment: at low latency what had arrived by then (sampleThen).
    std::int64_t sampleAt(Clock::time_point at, std::int64_t sampleThen) const
    {
        if (m_low) {
            return sampleThen;
        }
        return m_anchorSample +
               std::int64_t(std::chrono::duration<double>(at - m_anchorAt).count() * kRate);
    }

private:
    bool m_low;
    MonitorRecording& m_recording;
    std::int64_t m_anchorSample = 0;
    Clock::time_point m_anchorAt;
};

std::chrono::milliseconds lengthOf(const heard::Samples& samples)
{
    return std::chrono::milliseconds(std::int64_t(samples.size()) * 1000 / kRate);
}

// One speaker's run: the word after silence, then the long text cut off by the word.
// False with the reason when something was not heard.
bool measureRun(Rig& rig, SpeakerProcess& speaker, const std::string& name,
                const heard::Samples& word, Comparison& comparison, std::string* error)
{
    MonitorRecording& recording = rig.recording();
    Timeline timeline(rig, recording);

    const std::int64_t quietFrom = rig.cursor();
    const Clock::time_point pressed = speaker.press(Text::Word);
    rig.settle(lengthOf(word));
    heard::Samples samples = recording.samplesFrom(0);
    const auto first = heard::firstAudible(samples, quietFrom, std::int64_t(samples.size()));
    if (!first) {
        *error = name + ": the word after silence was not heard";
        return false;
    }
    timeline.anchor(*first, pressed);
    if (rig.sink() == Sink::Low) {
        comparison.add("press", name, millisecondsBetween(pressed, timeline.at(*first)));
    }

    const std::int64_t longFrom = rig.cursor();
    speaker.press(Text::Long);
    std::this_thread::sleep_for(kCutAfter);
    const std::int64_t cutThen = recording.sampleCount();
    const Clock::time_point cutPressed = speaker.press(Text::Word);
    rig.settle(lengthOf(word));
    samples = recording.samplesFrom(0);
    const std::int64_t cutSample = timeline.sampleAt(cutPressed, cutThen);
    const auto longHeard = heard::firstAudible(samples, longFrom, cutSample);
    if (!longHeard) {
        *error = name + ": the long text was not heard before the cut";
        return false;
    }
    const std::optional<heard::Cut> cut = heard::findCut(samples, cutSample, word, kRate);
    if (!cut || cut->likeness < 0.8) {
        *error = name + ": what followed the cut does not sound like the word";
        return false;
    }
    comparison.add("cut_silent", name,
                   millisecondsBetween(cutPressed, timeline.at(cut->oldSilent)));
    comparison.add("cut_heard", name, millisecondsBetween(cutPressed, timeline.at(cut->newHeard)));
    return true;
}

// Press after silence → first audible sample (at low latency), and a cutting press → the old
// text silent and the new one audible, for the host and the yardstick in turns.
void BM_SpeechHeard(benchmark::State& state)
{
    const Sink sink = state.range(0) == 0 ? Sink::Low : Sink::AtPlayers;
    Rig rig;
    if (!rig.start(sink, state)) {
        return;
    }
    QString startError;
    const heard::Samples word = synthesized(Text::Word);
    SpeakerProcess host(hostSpeaker(rig.base()), rig.server());
    SpeakerProcess yardstick(yardstickSpeaker(), rig.server());
    if (!host.start(&startError) || !yardstick.start(&startError)) {
        state.SkipWithError(startError.toStdString().c_str());
        return;
    }
    // Past what the sink rendered ahead before the players came.
    std::this_thread::sleep_for(kSinkAhead + kQuiet);
    Comparison comparison;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            for (auto& [speaker, name] :
                 {std::pair<SpeakerProcess*, std::string>{&host, "host"}, {&yardstick, "yard"}}) {
                std::string error;
                if (!measureRun(rig, *speaker, name, word, comparison, &error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
            }
        }
    }
    comparison.report(state);
    state.SetLabel(sink == Sink::Low
                       ? "sink at 2 ms (monitor in 2 ms fragments)"
                       : "sink at the players' latency (monitor in 2 s fragments); times from a "
                         "reference press after silence taken as heard at once");
}
BENCHMARK(BM_SpeechHeard)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first press in the seconds after start-up, while the sink still renders ahead what it
// rendered before the player came: pressed at several delays after the program is ready.
void BM_SpeechFirstPressAfterStart(benchmark::State& state)
{
    Rig rig;
    if (!rig.start(Sink::AtPlayers, state)) {
        return;
    }
    const heard::Samples word = synthesized(Text::Word);
    const std::chrono::milliseconds delays[] = {0ms, 500ms, 1000ms, 1500ms, 2000ms};
    Comparison comparison;
    for (auto _ : state) {
        for (const std::chrono::milliseconds delay : delays) {
            for (const SpeakerKind& kind : {hostSpeaker(rig.base()), yardstickSpeaker()}) {
                const std::string name = kind.name == QLatin1String("host") ? "host" : "yard";
                MonitorRecording& recording = rig.recording();
                Timeline timeline(rig, recording);
                const std::int64_t quietFrom = rig.cursor();
                SpeakerProcess speaker(kind, rig.server());
                QString startError;
                if (!speaker.start(&startError)) {
                    state.SkipWithError(startError.toStdString().c_str());
                    return;
                }
                std::this_thread::sleep_for(delay);
                const Clock::time_point firstPressed = speaker.press(Text::Word);
                // Long enough for the sink to have caught up, then the reference.
                std::this_thread::sleep_for(kSinkAhead + lengthOf(word) + kQuiet);
                const Clock::time_point referencePressed = speaker.press(Text::Word);
                rig.settle(lengthOf(word));
                const heard::Samples samples = recording.samplesFrom(0);
                const auto first =
                    heard::firstAudible(samples, quietFrom, std::int64_t(samples.size()));
                const auto firstEnd =
                    first ? heard::lastAudible(samples, *first,
                                               *first + std::int64_t(word.size()) + kRate / 10)
                          : std::nullopt;
                const auto reference = firstEnd ? heard::firstAudible(samples, *firstEnd + 1,
                                                                      std::int64_t(samples.size()))
                                                : std::nullopt;
                if (!reference) {
                    state.SkipWithError((name + ": a press after start-up was not heard").c_str());
                    return;
                }
                timeline.anchor(*reference, referencePressed);
                comparison.add("first_press", name,
                               millisecondsBetween(firstPressed, timeline.at(*first)));
            }
            // The players are gone: the sink goes back to rendering far ahead.
            std::this_thread::sleep_for(kSinkAhead + kQuiet);
        }
    }
    comparison.report(state);
    state.SetLabel("sink at the players' latency; presses 0-2 s after ready, timed from a later "
                   "reference press taken as heard at once");
}
BENCHMARK(BM_SpeechFirstPressAfterStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// From starting the host to its bar painted, against a Qt program that shows one empty window
// and against the same window showing a line of text in the bar's label font, which loads the
// fonts as the bar's labels do; all with the sound server there. The component alone, its bar in
// a bare Qt program, shows what share of the time is the host's.
void BM_HostStartToBarPainted(benchmark::State& state)
{
    Rig rig;
    if (!rig.start(Sink::Low, state)) {
        return;
    }
    const std::pair<SpeakerKind, std::string> programs[] = {{hostSpeaker(rig.base()), "host"},
                                                            {oneWindow(), "yard"},
                                                            {textWindow(), "text"},
                                                            {barOnly(rig.base()), "bar"}};
    Comparison comparison;
    for (auto _ : state) {
        for (int run = 0; run < 2 * kRuns; ++run) {
            for (const auto& [kind, name] : programs) {
                SpeakerProcess program(kind, rig.server());
                QString error;
                if (!program.start(&error)) {
                    state.SkipWithError(error.toStdString().c_str());
                    return;
                }
                comparison.add("painted", name,
                               millisecondsBetween(program.startedAt(), program.readyAt()));
            }
        }
    }
    comparison.report(state);
    state.SetLabel("yard = one empty Qt window, text = one showing a line of text, bar = the "
                   "component's bar alone");
}
BENCHMARK(BM_HostStartToBarPainted)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow::bench
