// The exchange analyser fed any bytes both ways, in pieces of any size, with a clock that steps
// forward, stands still or is given earlier times. Checked after every piece: a command row ends
// at most once and never changes after it ended; at most one command runs; times and durations
// are never negative and a row ends no earlier than it began; ids grow; rows, lines, line lengths
// and SMS texts stay within the limits; no row goes without being counted as dropped.
#include "analyser/ExchangeAnalyser.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <map>

namespace {

using namespace analyser;

struct Seen {
    RowType type;
    std::int64_t startMs;
    std::string command;
    bool finished;
};

void checkRow(const Row& r, const AnalyserLimits& limits) {
    FUZZ_CHECK(r.id > 0);
    FUZZ_CHECK(r.startMs >= 0);
    FUZZ_CHECK(r.lines.size() <= limits.linesPerRow);
    for (const std::string& line : r.lines)
        FUZZ_CHECK(!line.empty() && line.size() <= limits.lineBytes);
    FUZZ_CHECK(r.command.size() <= limits.lineBytes);
    FUZZ_CHECK(r.body.size() <= limits.bodyBytes);
    if (r.type == RowType::Unsolicited) {
        FUZZ_CHECK(r.endMs >= r.startMs);
        FUZZ_CHECK(!r.lines.empty() && r.lines.size() <= 2);
        FUZZ_CHECK(r.command.empty() && r.result == ResultKind::Running);
        return;
    }
    FUZZ_CHECK(r.name.empty());
    FUZZ_CHECK((r.result == ResultKind::Running) == (r.endMs == -1));
    if (r.finished()) {
        FUZZ_CHECK(r.endMs >= r.startMs);
        FUZZ_CHECK(r.durationMs() >= 0);
    } else {
        FUZZ_CHECK(r.durationMs() == -1);
    }
    for (std::int64_t t : {r.promptMs, r.bodyEndMs}) {
        FUZZ_CHECK(t == -1 || t >= r.startMs);
        FUZZ_CHECK(t == -1 || !r.finished() || t <= r.endMs);
    }
    FUZZ_CHECK((r.bodyEnd == BodyEnd::None) == (r.bodyEndMs == -1));
    FUZZ_CHECK(r.resultLine.empty() == (r.result == ResultKind::Running || r.result == ResultKind::Unanswered ||
                                        r.result == ResultKind::Cancelled));
}

AnalyserLimits limitsFrom(std::uint8_t b) {
    AnalyserLimits l;
    if (b & 0x80) { // small limits, to reach them
        l.rows = 1 + (b & 0x07);
        l.linesPerRow = 1 + (b >> 3 & 0x03);
        l.lineBytes = 1 + (b >> 5 & 0x03) * 8;
        l.bodyBytes = 1 + (b >> 5 & 0x03) * 4;
    }
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const AnalyserLimits limits = limitsFrom(in.byte());
    ExchangeAnalyser analyser(limits);
    std::map<std::uint64_t, Seen> seen;
    std::int64_t clock = 0;
    std::uint64_t lastId = 0;
    while (!in.empty()) {
        // op: bit 0 the direction, bits 1-5 the length - 1, bits 6-7 the clock's step.
        const std::uint8_t op = in.byte();
        const std::size_t length = (op >> 1 & 0x1F) + 1;
        switch (op >> 6) {
        case 1:
            clock += 1;
            break;
        case 2:
            clock += std::int64_t{in.byte()} * 100;
            break;
        case 3: // a caller whose times go back must not make anything negative
            clock -= in.byte();
            break;
        default:
            break;
        }
        const std::string_view piece = in.take(length);
        if (op & 1)
            analyser.received(piece, clock);
        else
            analyser.sent(piece, clock);

        std::uint64_t previous = 0;
        for (const Row& r : analyser.takeChanges()) {
            FUZZ_CHECK(r.id > previous);
            previous = r.id;
            checkRow(r, limits);
            auto it = seen.find(r.id);
            if (it != seen.end()) {
                // A command that ended is never handed out again: it ends at most once.
                FUZZ_CHECK(r.type == RowType::Unsolicited || !it->second.finished);
                FUZZ_CHECK(it->second.type == r.type && it->second.startMs == r.startMs);
                FUZZ_CHECK(it->second.command == r.command);
                it->second.finished = r.finished();
            } else {
                FUZZ_CHECK(r.id > lastId);
                seen[r.id] = Seen{r.type, r.startMs, r.command, r.finished()};
            }
            lastId = std::max(lastId, r.id);
        }

        const auto& rows = analyser.rows();
        FUZZ_CHECK(rows.size() <= std::max<std::size_t>(limits.rows, 2));
        int running = 0;
        std::uint64_t id = 0;
        for (const Row& r : rows) {
            FUZZ_CHECK(r.id > id);
            id = r.id;
            if (r.type == RowType::Exchange && !r.finished()) {
                ++running;
                FUZZ_CHECK(r.id == analyser.runningId());
            }
        }
        FUZZ_CHECK(running <= 1);
        // Ids are given in order: the highest seen is at most the rows kept and dropped. (The
        // newest row can be the one dropped, behind a running command kept under a limit of 1.)
        if (!rows.empty())
            lastId = std::max(lastId, rows.back().id);
        FUZZ_CHECK(analyser.droppedRows() + rows.size() >= lastId);
        // Rows drained above and then dropped need not be remembered.
        while (!seen.empty() && !rows.empty() && seen.begin()->first < rows.front().id)
            seen.erase(seen.begin());
    }
    return 0;
}
