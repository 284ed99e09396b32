// +CSQ and +CESQ: the chart's samples (dBm and level) and the Russian descriptions, with the
// "not known" values and values out of their ranges.
#include "analyser/decode/SignalQuality.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// `line` is the whole line with its prefix. `sample` is empty when the line gives no chart point.
struct Sampled {
    const char* line;
    std::optional<SignalSample> sample;
};

void PrintTo(const Sampled& s, std::ostream* os) {
    *os << '"' << s.line << '"';
}

class Samples : public ::testing::TestWithParam<Sampled> {};

TEST_P(Samples, ComeFromTheLine) {
    EXPECT_EQ(signalFrom(GetParam().line), GetParam().sample);
}

constexpr auto Rssi = SignalMeasure::Rssi;
constexpr auto Rscp = SignalMeasure::Rscp;
constexpr auto Rsrp = SignalMeasure::Rsrp;

// dBm = -113 + 2·RSSI: 14 → -85, 31 → -51. 99 (not known) and 32 are refused, and so is a BER
// above 7 other than 99. A missing BER, a negative or non-numeric RSSI, a missing '+' or another
// command are refused too, while a missing space after the colon is accepted. The adjacent rows 13
// (-87 → level 2) and 14 (-85 → level 3) sit on either side of a threshold.
INSTANTIATE_TEST_SUITE_P(
    Csq, Samples,
    ::testing::Values(
        Sampled{"+CSQ: 0,0", SignalSample{-113, 0, Rssi}}, Sampled{"+CSQ: 1,99", SignalSample{-111, 0, Rssi}},
        Sampled{"+CSQ: 4,99", SignalSample{-105, 1, Rssi}}, Sampled{"+CSQ: 9,99", SignalSample{-95, 2, Rssi}},
        Sampled{"+CSQ: 14,99", SignalSample{-85, 3, Rssi}}, Sampled{"+CSQ: 13,99", SignalSample{-87, 2, Rssi}},
        Sampled{"+CSQ: 19,3", SignalSample{-75, 4, Rssi}}, Sampled{"+CSQ: 24,0", SignalSample{-65, 5, Rssi}},
        Sampled{"+CSQ: 31,7", SignalSample{-51, 5, Rssi}}, Sampled{"+CSQ:14,99", SignalSample{-85, 3, Rssi}},
        Sampled{"+CSQ: 99,99", std::nullopt}, Sampled{"+CSQ: 32,99", std::nullopt}, Sampled{"+CSQ: 14,8", std::nullopt},
        Sampled{"+CSQ: -1,99", std::nullopt}, Sampled{"+CSQ: 14", std::nullopt}, Sampled{"+CSQ: x,99", std::nullopt},
        Sampled{"+CSQ: ", std::nullopt}, Sampled{"CSQ: 14,99", std::nullopt}, Sampled{"+CREG: 14,99", std::nullopt}));

// The fields are RXLEV, BER, RSCP, Ec/Io, RSRQ and RSRP, with 99 or 255 meaning not known. RSRP
// gives dBm = code - 141 (0 → -141, 97 → -44), RSCP gives code - 121 (40 → -81) and RXLEV gives
// code - 111 (30 → -81). One field out of range refuses the whole line even when others are valid:
// RSRQ 35, Ec/Io 50, RSRP 98. Five fields are refused.
INSTANTIATE_TEST_SUITE_P(
    Cesq, Samples,
    ::testing::Values(
        // LTE: RSRP 45 is -96 dBm.
        Sampled{"+CESQ: 99,99,255,255,20,45", SignalSample{-96, 3, Rsrp}},
        Sampled{"+CESQ: 99,99,255,255,34,97", SignalSample{-44, 5, Rsrp}},
        Sampled{"+CESQ: 99,99,255,255,0,0", SignalSample{-141, 0, Rsrp}},
        Sampled{"+CESQ: 99,99,255,255,10,21", SignalSample{-120, 1, Rsrp}},
        // UMTS: RSCP 40 is -81 dBm.
        Sampled{"+CESQ: 99,99,40,30,255,255", SignalSample{-81, 4, Rscp}},
        // GSM: RXLEV 30 is -81 dBm.
        Sampled{"+CESQ: 30,0,255,255,255,255", SignalSample{-81, 3, Rssi}},
        // The most advanced network reported wins.
        Sampled{"+CESQ: 30,0,40,30,20,45", SignalSample{-96, 3, Rsrp}},
        Sampled{"+CESQ: 99,99,255,255,255,255", std::nullopt}, Sampled{"+CESQ: 99,99,255,255,20,98", std::nullopt},
        Sampled{"+CESQ: 64,99,255,255,255,255", std::nullopt}, Sampled{"+CESQ: 99,99,97,255,255,255", std::nullopt},
        Sampled{"+CESQ: 99,99,255,255,35,45", std::nullopt}, Sampled{"+CESQ: 99,99,255,50,20,45", std::nullopt},
        Sampled{"+CESQ: 99,99,255,255,20", std::nullopt}));

struct Level {
    SignalMeasure measure;
    int dBm;
    int level;
};

class Levels : public ::testing::TestWithParam<Level> {};

TEST_P(Levels, ChangeAtTheirThresholds) {
    EXPECT_EQ(signalLevel(GetParam().measure, GetParam().dBm), GetParam().level);
}

// RSSI levels step every 10 dB: -65 and up is 5, -75 is 4, -85 is 3, -95 is 2, -105 is 1, and
// below that 0. RSCP is 5 from -75 and 1 down to -115. RSRP is 5 from -80, 3 from -100 and 1 from
// -120. Values above the top threshold stay at 5 (-30).
INSTANTIATE_TEST_SUITE_P(Thresholds, Levels,
                         ::testing::Values(Level{Rssi, -65, 5}, Level{Rssi, -66, 4}, Level{Rssi, -75, 4},
                                           Level{Rssi, -76, 3}, Level{Rssi, -85, 3}, Level{Rssi, -86, 2},
                                           Level{Rssi, -95, 2}, Level{Rssi, -96, 1}, Level{Rssi, -105, 1},
                                           Level{Rssi, -106, 0}, Level{Rscp, -75, 5}, Level{Rscp, -76, 4},
                                           Level{Rscp, -115, 1}, Level{Rscp, -116, 0}, Level{Rsrp, -80, 5},
                                           Level{Rsrp, -81, 4}, Level{Rsrp, -100, 3}, Level{Rsrp, -101, 2},
                                           Level{Rsrp, -120, 1}, Level{Rsrp, -121, 0}, Level{Rsrp, -30, 5}));

struct Described {
    const char* fields;
    const char* text;
};

void PrintTo(const Described& d, std::ostream* os) {
    *os << '"' << d.fields << '"';
}

// Both suites share `Described` but call different describers, so they are separate fixtures.
class CsqTexts : public ::testing::TestWithParam<Described> {};
class CesqTexts : public ::testing::TestWithParam<Described> {};

TEST_P(CsqTexts, SayLevelAndErrors) {
    EXPECT_EQ(describeCsq(GetParam().fields), GetParam().text);
}

TEST_P(CesqTexts, SayEveryKnownMeasure) {
    EXPECT_EQ(describeCesq(GetParam().fields), GetParam().text);
}

// The end codes 0 and 31 cover everything beyond them, so they read as "and below" and "and
// above". Each BER code is shown with its percentage range, and 99 means no data. RSSI 40 or an
// empty line gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Signal, CsqTexts,
    ::testing::Values(Described{"14,99", "Сигнал: -85 дБм, уровень 3 из 5; ошибки (BER): нет данных"},
                      Described{"0,0", "Сигнал: -113 дБм и ниже, уровень 0 из 5; ошибки (BER): 0 (менее 0,2 %)"},
                      Described{"31,7", "Сигнал: -51 дБм и выше, уровень 5 из 5; ошибки (BER): 7 (более 12,8 %)"},
                      Described{"99,99", "Сигнал: нет данных; ошибки (BER): нет данных"},
                      Described{"20,2", "Сигнал: -73 дБм, уровень 4 из 5; ошибки (BER): 2 (0,4–0,8 %)"},
                      Described{"40,99", ""}, Described{"", ""}));

// Each code is shown as the range it covers. RSRQ n is -20 + n/2 up to -19.5 + n/2: 20 → -10 to
// -9.5. RSRP n is -141 + n up to -140 + n: 45 → -96 to -95. Ec/Io n is -24.5 + n/2: 30 → -9.5 to
// -9. The end codes read as "below" or "and above". Measures that are not known are left out, all
// of them unknown reads as no data, and five fields give empty text.
INSTANTIATE_TEST_SUITE_P(
    Signal, CesqTexts,
    ::testing::Values(
        Described{"99,99,255,255,20,45",
                  "Сигнал: LTE RSRQ: от -10 до -9,5 дБ; LTE RSRP: от -96 до -95 дБм, уровень 3 из 5"},
        Described{"99,99,255,255,0,97", "Сигнал: LTE RSRQ: ниже -19,5 дБ; LTE RSRP: -44 дБм и выше, уровень 5 из 5"},
        Described{"99,99,255,255,34,0", "Сигнал: LTE RSRQ: -3 дБ и выше; LTE RSRP: ниже -140 дБм, уровень 0 из 5"},
        Described{"99,99,40,30,255,255",
                  "Сигнал: UMTS RSCP: от -81 до -80 дБм, уровень 4 из 5; Ec/Io: от -9,5 до -9 дБ"},
        Described{"99,99,0,0,255,255", "Сигнал: UMTS RSCP: ниже -120 дБм, уровень 0 из 5; Ec/Io: ниже -24 дБ"},
        Described{"99,99,96,49,255,255", "Сигнал: UMTS RSCP: -25 дБм и выше, уровень 5 из 5; Ec/Io: 0 дБ и выше"},
        Described{"99,99,255,1,255,255", "Сигнал: Ec/Io: от -24 до -23,5 дБ"},
        Described{"30,0,255,255,255,255", "Сигнал: GSM RXLEV: от -81 до -80 дБм, уровень 3 из 5; BER: 0 (менее 0,2 %)"},
        Described{"0,99,255,255,255,255", "Сигнал: GSM RXLEV: ниже -110 дБм, уровень 0 из 5"},
        Described{"63,99,255,255,255,255", "Сигнал: GSM RXLEV: -48 дБм и выше, уровень 5 из 5"},
        Described{"99,99,255,255,255,255", "Сигнал: нет данных"}, Described{"99,99,255,255,255", ""}));

} // namespace
} // namespace analyser::decode
