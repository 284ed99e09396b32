// The exchange analyser alone over a long generated session (echo, answers with PDUs, SMS
// texts, unsolicited codes, reads of port-like sizes), its rows taken every 64 pieces as a
// window would: MB/s of session bytes (sent and received) and rows per second.
#include "GeneratedSession.h"
#include "analyser/ExchangeAnalyser.h"

#include <chrono>
#include <cstdio>

#ifdef VZ_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

constexpr std::size_t SessionBytes = 8u << 20;

struct Outcome {
    std::size_t rows = 0;
    std::size_t exchanges = 0;
};

Outcome analyse(const analyser::bench::GeneratedSession& session) {
    analyser::ExchangeAnalyser a;
    Outcome out;
    std::size_t n = 0;
    auto take = [&] {
        for (const analyser::Row& r : a.takeChanges()) {
            if (r.finished())
                ++out.rows;
            if (r.type == analyser::RowType::Exchange && r.finished())
                ++out.exchanges;
        }
    };
    for (const auto& p : session.pieces) {
        if (p.sent)
            a.sent(p.bytes, p.ms);
        else
            a.received(p.bytes, p.ms);
        if (++n % 64 == 0)
            take();
    }
    take();
    return out;
}

} // namespace

#ifdef VZ_HAVE_BENCHMARK

static void BM_AnalyseSession(benchmark::State& st) {
    const auto session = analyser::bench::MakeSession(SessionBytes);
    Outcome last;
    for (auto _ : st) {
        last = analyse(session);
        benchmark::DoNotOptimize(last);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * session.bytes));
    st.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(st.iterations() * last.rows), benchmark::Counter::kIsRate);
    st.counters["commands"] = static_cast<double>(session.commands);
    st.counters["exchanges"] = static_cast<double>(last.exchanges);
}
BENCHMARK(BM_AnalyseSession)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

#else

int main() {
    const auto session = analyser::bench::MakeSession(SessionBytes);
    constexpr int rounds = 5;
    Outcome last;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        last = analyse(session);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("session: %zu bytes in %zu pieces, %zu commands; %zu exchanges and %zu rows in all\n", session.bytes,
                session.pieces.size(), session.commands, last.exchanges, last.rows);
    std::printf("%.1f MB/s, %.0f rows/s (%d rounds in %.3f s)\n", rounds * session.bytes / s / 1e6,
                rounds * last.rows / s, rounds, s);
    return 0;
}

#endif
