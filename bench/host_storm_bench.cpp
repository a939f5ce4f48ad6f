#include "bench_base.h"
#include "fakes/declining_prompts.h"
#include "fakes/recording_host.h"
#include "support/host_storm.h"

#include "host_prompts.h"
#include <halvenrow/component.h>
#include <halvenrow/error.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace halvenrow {
namespace {

// Resident memory of the process in KiB, once the allocator gave back what it keeps free.
double residentKiB()
{
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// A loaded component on a copy of the shipped sample, whose host components are the recording
// fakes, and the host that storms it.
class StormComponent {
public:
    StormComponent()
    {
        testing::registerRecordingHost(m_module.hostComponents(), m_log);
        installHostPrompts(std::make_unique<testing::DecliningPrompts>());
    }

    bool ready() const { return m_base.ready(); }
    testing::HostStorm& storm() { return m_storm; }

private:
    bench::CurrentSampleBase m_base;
    Module m_module;
    testing::HostLog m_log;
    testing::HostStorm m_storm{m_module, m_log, 20261224};
};

// Each iteration is one round of 10 000 random host calls, keys and clicks while the host's
// components fail and recover at random, ended by closing everything. The counters give the
// resident memory after the first and the last round and the growth between them, and the growth
// over the second half of the rounds: a leak grows it round after round, a flat component keeps
// it within the allocator's noise.
void BM_HostStormResidentMemory(benchmark::State& state)
{
    StormComponent component;
    if (!component.ready()) {
        state.SkipWithError("the sample could not be copied");
        return;
    }
    constexpr int kCallsPerRound = 10000;
    std::vector<double> resident;
    int64_t failed = 0;
    for (auto _ : state) {
        for (int call = 0; call < kCallsPerRound; ++call) {
            try {
                component.storm().randomCall();
            } catch (const Error&) {
                ++failed; // the host's to see
            }
            if (call % 50 == 0) {
                QApplication::processEvents();
            }
        }
        component.storm().endRound();
        resident.push_back(residentKiB());
    }
    if (resident.empty()) {
        return;
    }
    const double middle = resident.at(resident.size() / 2);
    state.counters["rss_first_round_KiB"] = resident.front();
    state.counters["rss_last_round_KiB"] = resident.back();
    state.counters["rss_growth_KiB"] = resident.back() - resident.front();
    // Caches of Qt and of the allocator fill during the first rounds; a leak keeps growing.
    state.counters["rss_growth_second_half_KiB"] = resident.back() - middle;
    state.counters["failed_calls_per_round"] =
        static_cast<double>(failed) / static_cast<double>(resident.size());
}
BENCHMARK(BM_HostStormResidentMemory)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvenrow
