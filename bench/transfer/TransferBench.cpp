// Figures of the file transfer and the firmware loader. They print; they never fail a build.
//   PacedTransfer: a 1 MiB file between two cores over a simulated 115200 bit/s link (11520
//     bytes/s, time simulated), effective bytes per second and the share of the link used.
//   UnpacedTransfer: the cores' own speed with an instant link (real time).
//   XmodemAgainstSx: 1 MiB to lrzsz's rx by the loader and by lrzsz's sx, and their ratio.
#include "LinkedTransfer.h"
#include "XmodemRace.h"

#include <cstdio>

namespace {

using namespace transfer::bench;

constexpr double LinkBytesPerSecond = 115200.0 / 10.0; // 8 data bits, start and stop bit
constexpr std::size_t PacedSize = 1 << 20;
constexpr std::size_t UnpacedSize = 16 << 20;
constexpr std::size_t FirmwareSize = 1 << 20;

struct Figures {
    bool ok = false;
    double seconds = 0;
    double bytesPerSecond = 0;
    double extra = 0; // share of the link, or the ratio to sx
    std::string note;
    std::size_t heldTooLong = 0; // the relay's 200 ms waits for rx (should stay 0)
};

Figures paced() {
    const LinkedTransferResult r = runLinkedTransfer(PacedSize, LinkBytesPerSecond, 1152);
    Figures f{r.identical, r.simulatedSeconds, PacedSize / r.simulatedSeconds, 0, {}, 0};
    f.extra = f.bytesPerSecond / LinkBytesPerSecond;
    return f;
}

Figures unpaced() {
    const LinkedTransferResult r = runLinkedTransfer(UnpacedSize, 0, 0);
    return {r.identical, r.wallSeconds, UnpacedSize / r.wallSeconds, 0, {}, 0};
}

Figures xmodem(double& sxBytesPerSecond) {
    const XmodemRace race = runXmodemRace(FirmwareSize);
    if (!race.skipped.empty())
        return {false, 0, 0, 0, race.skipped, 0};
    Figures f{race.loader.ok && race.sx.ok, race.loader.seconds, 0, 0, race.loader.error + race.sx.error, 0};
    f.bytesPerSecond = FirmwareSize / race.loader.seconds;
    sxBytesPerSecond = FirmwareSize / race.sx.seconds;
    f.extra = f.bytesPerSecond / sxBytesPerSecond;
    f.heldTooLong = race.loader.heldTooLong + race.sx.heldTooLong;
    return f;
}

} // namespace

#ifdef VZ_HAVE_BENCHMARK
#include <benchmark/benchmark.h>

namespace {

void report(benchmark::State& state, const Figures& f) {
    if (!f.ok)
        state.SkipWithError(f.note.empty() ? "the transfer failed" : f.note.c_str());
    state.SetIterationTime(f.seconds);
}

void PacedTransfer(benchmark::State& state) {
    for (auto _ : state) {
        const Figures f = paced();
        report(state, f);
        state.counters["effective_Bps"] = f.bytesPerSecond;
        state.counters["link_share_pct"] = f.extra * 100;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(PacedSize * state.iterations()));
}

void UnpacedTransfer(benchmark::State& state) {
    for (auto _ : state) {
        report(state, unpaced());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(UnpacedSize * state.iterations()));
}

void XmodemAgainstSx(benchmark::State& state) {
    for (auto _ : state) {
        double sx = 0;
        const Figures f = xmodem(sx);
        report(state, f);
        state.counters["loader_Bps"] = f.bytesPerSecond;
        state.counters["sx_Bps"] = sx;
        state.counters["loader_to_sx"] = f.extra;
        state.counters["held_too_long"] = static_cast<double>(f.heldTooLong);
    }
}

} // namespace

BENCHMARK(PacedTransfer)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(UnpacedTransfer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(XmodemAgainstSx)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

#else

int main() {
    const Figures p = paced();
    std::printf("PacedTransfer   %s  %.3f s simulated  %.1f bytes/s  %.2f %% of the link\n", p.ok ? "ok" : "FAILED",
                p.seconds, p.bytesPerSecond, p.extra * 100);
    const Figures u = unpaced();
    std::printf("UnpacedTransfer %s  %.3f s  %.1f bytes/s\n", u.ok ? "ok" : "FAILED", u.seconds, u.bytesPerSecond);
    double sx = 0;
    const Figures x = xmodem(sx);
    if (!x.ok && x.bytesPerSecond == 0)
        std::printf("XmodemAgainstSx skipped: %s\n", x.note.c_str());
    else
        std::printf("XmodemAgainstSx %s  loader %.1f bytes/s  sx %.1f bytes/s  ratio %.3f\n", x.ok ? "ok" : "FAILED",
                    x.bytesPerSecond, sx, x.extra);
    return 0;
}

#endif
