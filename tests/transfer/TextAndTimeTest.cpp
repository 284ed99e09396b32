/*
 * Tests the CP1251 conversion both ways, the day-clock formatting of elapsed milliseconds, and the
 * virtual timers and stopwatch the transfer tests run on. The timer tests pin down re-arming and
 * the order in which expiries fire.
 */
#include "transfer/Cp1251Text.h"
#include "transfer/ElapsedTime.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

struct CodeCase {
    std::string utf8;
    std::string cp1251;
};

class Cp1251 : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Cp1251, EncodesAndDecodesTheSameCharacters) {
    EXPECT_EQ(toCp1251(GetParam().utf8), GetParam().cp1251);
    EXPECT_EQ(fromCp1251(GetParam().cp1251), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1251,
    ::testing::Values(CodeCase{"Пакет №: 1", "\xCF\xE0\xEA\xE5\xF2 \xB9: 1"},
                      CodeCase{"АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8"}, CodeCase{"€‚„…—™", "\x88\x82\x84\x85\x97\x99"},
                      CodeCase{"ЂЏђџЎўЈҐґЄєЇїІі", "\x80\x8F\x90\x9F\xA1\xA2\xA3\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3"},
                      CodeCase{"plain\r", "plain\r"}));

// All 256 byte values are decoded and encoded again, so each byte must have a UTF-8 form that
// converts back to it.
TEST(Cp1251Text, EveryByteDecodesAndEncodesBackToItself) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
}

TEST(Cp1251Text, CharactersTheCodePageLacksAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(toCp1251("日本"), "??");
    // A lone lead byte with no continuation, and a byte that never occurs in UTF-8, each become
    // one question mark.
    EXPECT_EQ(toCp1251("a\xD0"), "a?");
    EXPECT_EQ(toCp1251("\xFF"
                       "b"),
              "?b");
}

struct ElapsedCase {
    long long milliseconds;
    std::string shown;
};

class Elapsed : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, IsShownAsATimeOfDay) {
    EXPECT_EQ(formatElapsed(Millis{GetParam().milliseconds}), GetParam().shown);
}

// 999 ms rounds down to 00:00:00. 86'405'000 ms is one day and 5 s, and the hours wrap at 24 to
// show 00:00:05.
INSTANTIATE_TEST_SUITE_P(Table, Elapsed,
                         ::testing::Values(ElapsedCase{0, "00:00:00"}, ElapsedCase{999, "00:00:00"},
                                           ElapsedCase{1000, "00:00:01"}, ElapsedCase{59'000, "00:00:59"},
                                           ElapsedCase{3'599'000, "00:59:59"}, ElapsedCase{36'000'000, "10:00:00"},
                                           ElapsedCase{86'400'000 + 5'000, "00:00:05"}));

TEST(StopwatchTime, MeasuresFromItsStart) {
    sim::VirtualTimers time;
    Stopwatch watch(time);
    // Time that passes before start is not counted.
    time.advance(5s);
    watch.start();
    time.advance(1500ms);
    EXPECT_EQ(watch.elapsed(), 1500ms);
}

TEST(VirtualTime, ArmingARunningTimerWithTheSameIntervalDoesNotRestartIt) {
    sim::VirtualTimers time;
    int fired = 0;
    auto timer = time.create("T", [&] { ++fired; });
    arm(*timer, 100ms);
    time.advance(60ms);
    // The same interval keeps the first deadline, so the timer fires at 100 ms rather than 160 ms.
    arm(*timer, 100ms);
    time.advance(40ms);
    EXPECT_EQ(fired, 1);
    // Re-armed at 100 ms with 50 ms, it next fires at 150 ms.
    arm(*timer, 50ms); // another interval restarts it
    time.advance(49ms);
    EXPECT_EQ(fired, 1);
    time.advance(1ms);
    EXPECT_EQ(fired, 2);
}

TEST(VirtualTime, TimersAndEventsFireInTimeOrder) {
    sim::VirtualTimers time;
    std::string order;
    auto slow = time.create("slow", [&] { order += 's'; });
    auto fast = time.create("fast", [&] { order += 'f'; });
    slow->start(30ms);
    fast->start(20ms);
    time.schedule(25ms, [&] { order += 'e'; });
    // Due times: fast at 20, 40 and 60 ms; the event at 25 ms; slow at 30 and 60 ms.
    time.advance(60ms);
    EXPECT_EQ(order, "fesfsf"); // at 60 ms the timer due first since its last expiry goes first
}

} // namespace
} // namespace transfer::test
