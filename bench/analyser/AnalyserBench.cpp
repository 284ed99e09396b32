// The exchange analyser alone, fed as the program feeds it:
// - a long generated session (echo, answers with PDUs, SMS texts, unsolicited codes, reads of
//   port-like sizes), its rows taken every 64 pieces as the open window would;
// - random text with no command (every line a stray row) as it streams in at 921600 bit/s: its
//   rows taken every 23 KB as the open window does four times a second, or every 92 KB as the
//   hidden one does once a second for the signal chart.
// MB/s of session bytes (sent and received) and rows (or lines) per second.
#include "GeneratedSession.h"
#include "analyser/ExchangeAnalyser.h"

#include <chrono>
#include <cstdio>

#ifdef VZ_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

constexpr std::size_t SessionBytes = 8u << 20;
constexpr std::size_t StrayBytes = 8u << 20;

struct Outcome {
    std::size_t rows = 0;
    std::size_t exchanges = 0;
};

// How the rows are taken: copies for the open window's table, or only looked at for the chart.
enum class Take { Copies, Look };

Outcome analyse(const analyser::bench::GeneratedSession& session, Take how, std::size_t every) {
    analyser::ExchangeAnalyser a;
    Outcome out;
    std::size_t n = 0;
    auto count = [&out](const analyser::Row& r) {
        if (r.finished())
            ++out.rows;
        if (r.type == analyser::RowType::Exchange && r.finished())
            ++out.exchanges;
    };
    auto take = [&] {
        if (how == Take::Copies) {
            for (const analyser::Row& r : a.takeChanges())
                count(r);
        } else {
            a.takeChanges(count);
        }
    };
    for (const auto& p : session.pieces) {
        if (p.sent)
            a.sent(p.bytes, p.ms);
        else
            a.received(p.bytes, p.ms);
        if (++n % every == 0)
            take();
    }
    take();
    return out;
}

struct Case {
    const char* name;
    Take how;
    std::size_t every;
};

constexpr Case Session{"session, window open", Take::Copies, 64};
// Stray text comes in pieces of 1.9 KB on average.
constexpr Case StrayOpen{"stray text, window open", Take::Copies, 12};
constexpr Case StrayHidden{"stray text, window hidden", Take::Look, 48};

} // namespace

#ifdef VZ_HAVE_BENCHMARK

namespace {

void run(benchmark::State& st, const analyser::bench::GeneratedSession& session, const Case& c) {
    Outcome last;
    for (auto _ : st) {
        last = analyse(session, c.how, c.every);
        benchmark::DoNotOptimize(last);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * session.bytes));
    st.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(st.iterations() * last.rows), benchmark::Counter::kIsRate);
    if (session.commands > 0) {
        st.counters["commands"] = static_cast<double>(session.commands);
        st.counters["exchanges"] = static_cast<double>(last.exchanges);
    }
}

const analyser::bench::GeneratedSession& session() {
    static const auto s = analyser::bench::MakeSession(SessionBytes);
    return s;
}

const analyser::bench::GeneratedSession& strayText() {
    static const auto s = analyser::bench::MakeStrayText(StrayBytes, 1);
    return s;
}

} // namespace

static void BM_AnalyseSession(benchmark::State& st) {
    run(st, session(), Session);
}
static void BM_StrayTextWindowOpen(benchmark::State& st) {
    run(st, strayText(), StrayOpen);
}
static void BM_StrayTextWindowHidden(benchmark::State& st) {
    run(st, strayText(), StrayHidden);
}
BENCHMARK(BM_AnalyseSession)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrayTextWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrayTextWindowHidden)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

#else

namespace {

void report(const analyser::bench::GeneratedSession& session, const Case& c) {
    constexpr int rounds = 5;
    Outcome last;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        last = analyse(session, c.how, c.every);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu bytes in %zu pieces, %zu commands; %zu exchanges and %zu rows in all\n", c.name, session.bytes,
                session.pieces.size(), session.commands, last.exchanges, last.rows);
    std::printf("  %.1f MB/s, %.0f rows/s (%d rounds in %.3f s)\n", rounds * session.bytes / s / 1e6,
                rounds * last.rows / s, rounds, s);
}

} // namespace

int main() {
    const auto session = analyser::bench::MakeSession(SessionBytes);
    const auto stray = analyser::bench::MakeStrayText(StrayBytes, 1);
    report(session, Session);
    report(stray, StrayOpen);
    report(stray, StrayHidden);
    return 0;
}

#endif
