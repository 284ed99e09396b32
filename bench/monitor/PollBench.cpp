// Pushes a long device log through the filter, the frame cutter and the device state in
// 4096-byte reads (a full driver input queue per poll) and reports frames and bytes per second.
#include <chrono>
#include <cstdio>

#include "DeviceLog.h"
#include "monitor/FramePump.h"

#ifdef VZ_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

constexpr std::size_t ReadSize = 4096;

// Feeds the whole log once; returns a value that depends on the result.
int feedLog(const monitor::bench::DeviceLog& log) {
    monitor::DeviceState state;
    monitor::LampBlinks blinks;
    monitor::NullFrameSink sink;
    monitor::FramePump pump;
    std::string_view rest = log.bytes;
    while (!rest.empty()) {
        const std::string_view read = rest.substr(0, ReadSize);
        rest.remove_prefix(read.size());
        pump.feed(read, {state, blinks, sink});
    }
    return state.Line + state.Mode + state.Capacitance;
}

} // namespace

#ifdef VZ_HAVE_BENCHMARK

static void BM_PollDeviceLog(benchmark::State& st) {
    const auto log = monitor::bench::MakeDeviceLog(16u << 20);
    for (auto _ : st)
        benchmark::DoNotOptimize(feedLog(log));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * log.bytes.size()));
    st.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(st.iterations() * log.frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PollDeviceLog)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

#else

int main() {
    const auto log = monitor::bench::MakeDeviceLog(16u << 20);
    const auto start = std::chrono::steady_clock::now();
    int sink = 0;
    constexpr int rounds = 5;
    for (int i = 0; i < rounds; ++i)
        sink += feedLog(log);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("device log: %zu bytes, %zu frames, %d rounds in %.3f s\n", log.bytes.size(), log.frames, rounds, s);
    std::printf("%.1f MB/s, %.0f frames/s (%d)\n", rounds * log.bytes.size() / s / 1e6, rounds * log.frames / s,
                sink & 1);
    return 0;
}

#endif
