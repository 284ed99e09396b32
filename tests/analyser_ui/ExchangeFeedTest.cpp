// The feed between the writers and the analyser: order kept across threads, one wake-up per
// burst, the typed line tracked, and a writer that outlives the feed harmless.
#include "analyser/ui/ExchangeFeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace analyser_ui {
namespace {

// The feed's clock is the lambda reading nowMs, so a test sets the time by assigning nowMs before
// a write. wakes counts calls of the wake function.
class Feed : public ::testing::Test {
  protected:
    std::int64_t nowMs = 1000;
    analyser::ExchangeAnalyser analyser;
    ExchangeFeed feed{analyser, [this] { return nowMs; }};
    int wakes = 0;

    // Goes through the writer the feed hands out, as writing code does; receive is the modem's
    // side.
    void write(const std::string& bytes) {
        feed.writer()(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    void receive(const std::string& bytes) {
        feed.received(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
};

// The command is written at 1000 and the answer received at 1120, so the row starts at the write's
// stamp and lasts 1120 − 1000 = 120 ms.
TEST_F(Feed, ACommandWrittenBeforeTheAnswerIsPairedWithIt) {
    write("AT+CSQ\r");
    nowMs = 1120;
    receive("AT+CSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n");
    ASSERT_EQ(analyser.rows().size(), 1u);
    const analyser::Row& row = analyser.rows().front();
    EXPECT_EQ(row.command, "AT+CSQ");
    EXPECT_EQ(row.result, analyser::ResultKind::Ok);
    EXPECT_EQ(row.lines, std::vector<std::string>{"+CSQ: 14,99"});
    EXPECT_EQ(row.startMs, 1000) << "stamped when written, not when drained";
    EXPECT_EQ(row.durationMs(), 120);
}

// Only the first write after a drain wakes: three writes before the drain give one wake-up, and a
// write after it gives the second. An empty wake function stops wake-ups.
TEST_F(Feed, WakesOncePerBurstOfWrites) {
    feed.setWake([this] { ++wakes; });
    write("A");
    write("T");
    write("\r");
    EXPECT_EQ(wakes, 1);
    feed.drain();
    write("AT\r");
    EXPECT_EQ(wakes, 2) << "a new burst after the drain";
    feed.setWake({});
    feed.drain();
    write("AT\r");
    EXPECT_EQ(wakes, 2) << "no wake-up once it is taken away";
}

// Each step drains before checking. "AT+C" leaves a line open, and CR, Ctrl-Z (0x1A) or ESC (0x1B)
// close it. A lone LF after a CR leaves it closed, and an empty write changes nothing.
TEST_F(Feed, KnowsWhenALineIsHalfTyped) {
    struct Step {
        const char* bytes;
        bool open;
    };
    const Step steps[] = {{"", false},     {"AT+C", true},  {"SQ\r", false}, {"\n", false},
                          {"hello", true}, {"\x1A", false}, {"x", true},     {"\x1B", false}};
    for (const Step& step : steps) {
        write(step.bytes);
        feed.drain();
        EXPECT_EQ(feed.lineOpen(), step.open) << "after \"" << step.bytes << "\"";
    }
}

// Each of four threads writes 200 lines through its own copy of the writer, so 4 × 200 = 800 rows
// are expected. A block split or merged with another would change that count.
TEST_F(Feed, KeepsEveryBlockOfSeveralWritingThreadsWhole) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([writer = feed.writer(), t] {
            for (int i = 0; i < 200; ++i) {
                const std::string line = "AT+T" + std::to_string(t) + "=" + std::to_string(i) + "\r";
                writer(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
            }
        });
    for (auto& w : writers)
        w.join();
    feed.drain();
    // Every line was sent whole: each closes the one before as unanswered, none is mixed.
    ASSERT_EQ(analyser.rows().size(), 800u);
    for (const analyser::Row& row : analyser.rows())
        EXPECT_EQ(row.command.rfind("AT+T", 0), 0u) << row.command;
}

// The shared counter stays alive after the feed goes, so it can still be read afterwards. A write
// through the kept copy of the writer after the feed and analyser are destroyed must not call the
// wake function.
TEST(FeedLifetime, AWriterThatOutlivesTheFeedNeitherWakesNorTouchesItsAnalyser) {
    auto wakes = std::make_shared<int>(0);
    ExchangeFeed::Writer writer;
    {
        analyser::ExchangeAnalyser analyser;
        ExchangeFeed feed(analyser, steadyMs);
        feed.setWake([wakes] { ++*wakes; });
        writer = feed.writer();
    }
    // A write finishing after the part went (the sanitizer watches the memory).
    const std::uint8_t bytes[] = {'A', 'T', '\r'};
    writer(bytes, sizeof bytes);
    EXPECT_EQ(*wakes, 0);
}

} // namespace
} // namespace analyser_ui
