// The chart's points: one per known +CSQ/+CESQ value of a finished row, read once, in time order,
// bounded.
#include "analyser/ui/SignalSeries.h"

#include <gtest/gtest.h>

namespace analyser_ui {
namespace {

using analyser::ResultKind;
using analyser::Row;
using analyser::RowType;

// Builds an exchange row. A negative end time marks it still running; any other end time finishes
// it with Ok.
Row exchange(std::uint64_t id, std::int64_t start, std::int64_t end, std::vector<std::string> lines) {
    Row r;
    r.id = id;
    r.type = RowType::Exchange;
    r.command = "AT+CSQ";
    r.startMs = start;
    r.endMs = end;
    r.result = end < 0 ? ResultKind::Running : ResultKind::Ok;
    r.lines = std::move(lines);
    return r;
}

// Builds an unsolicited code row that starts and ends at the same time.
Row code(std::uint64_t id, std::int64_t at, std::string line) {
    Row r;
    r.id = id;
    r.type = RowType::Unsolicited;
    r.startMs = r.endMs = at;
    r.lines = {std::move(line)};
    return r;
}

std::vector<int> dBm(const SignalSeries& s) {
    std::vector<int> out;
    for (const SignalPoint& p : s.points())
        out.push_back(p.sample.dBm);
    return out;
}

TEST(SignalSeries, TakesAnAnswerOnceWhenItHasFinished) {
    SignalSeries series;
    // A running row gives no point, and the same id taken again after it has finished gives none
    // either.
    EXPECT_FALSE(series.take(exchange(1, 100, -1, {"+CSQ: 14,99"}))) << "still running";
    EXPECT_TRUE(series.take(exchange(1, 100, 150, {"+CSQ: 14,99"})));
    EXPECT_FALSE(series.take(exchange(1, 100, 150, {"+CSQ: 14,99"}))) << "the same row again";
    ASSERT_EQ(series.points().size(), 1u);
    EXPECT_EQ(series.points()[0].ms, 150) << "the answer's time";
    // -85 = -113 + 2 × 14. The point carries the row's end time, 150, not its start.
    EXPECT_EQ(series.points()[0].sample.dBm, -85);
}

TEST(SignalSeries, ReadsCodesAndAnswersOfBothKindsAndSkipsUnknownValues) {
    SignalSeries series;
    series.take(exchange(1, 0, 10, {"+CSQ: 99,99"}));
    series.take(exchange(2, 20, 30, {"+CESQ: 99,99,255,255,20,50"}));
    series.take(code(3, 40, "+CSQ: 31,0"));
    series.take(exchange(4, 50, 60, {"+CREG: 0,1"}));
    // The +CSQ value 99 is unknown and skipped. The +CESQ row yields -91, the +CSQ code 31 yields
    // -51, and the +CREG answer gives nothing.
    EXPECT_EQ(dBm(series), (std::vector<int>{-91, -51}));
}

TEST(SignalSeries, KeepsTimeOrderWhenAnAnswerEndsAfterALaterCode) {
    SignalSeries series;
    series.take(code(2, 500, "+CSQ: 20,99"));
    series.take(exchange(1, 100, 300, {"+CSQ: 10,99"}));
    series.take(exchange(3, 600, 700, {"+CSQ: 5,99"}));
    // Points are sorted by time, not by arrival: the exchange that ends at 300 (-93) comes before
    // the code at 500 (-73).
    EXPECT_EQ(dBm(series), (std::vector<int>{-93, -73, -103}));
}

TEST(SignalSeries, DropsTheOldestPastItsLimitAndClears) {
    SignalSeries series(3);
    for (std::uint64_t id = 1; id <= 5; ++id)
        series.take(code(id, static_cast<std::int64_t>(id) * 100, "+CSQ: " + std::to_string(id) + ",99"));
    // With a limit of 3, ids 1 and 2 are dropped, and ids 3, 4 and 5 give -107, -105 and -103.
    EXPECT_EQ(dBm(series), (std::vector<int>{-107, -105, -103}));
    series.forgetBelow(5);
    // forgetBelow(5) keeps id 5 remembered, so that row is refused again. clear() forgets the ids
    // as well as the points, so the same row is then taken once more.
    EXPECT_FALSE(series.take(code(5, 500, "+CSQ: 5,99"))) << "a kept row is still remembered";
    series.clear();
    EXPECT_TRUE(series.points().empty());
    EXPECT_TRUE(series.take(code(5, 500, "+CSQ: 5,99")));
}

} // namespace
} // namespace analyser_ui
