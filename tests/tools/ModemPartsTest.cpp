// The modem's parts that do not need a terminal, driven with made-up instants: error reports,
// console commands, the firmware revision of an image, the wandering signal and the network's
// registration.
#include "ConsoleCommands.h"
#include "ErrorCodes.h"
#include "FirmwareRevision.h"
#include "Network.h"
#include "SignalModel.h"

#include <gtest/gtest.h>

#include <set>

namespace simtest {
namespace {

using namespace modemsim;
using namespace std::chrono_literals;

// One row of the error table: an error, and the line it must produce with numeric reports and with
// verbose reports.
struct ErrorCase {
    const char* name;
    ModemError error;
    std::string numeric;
    std::string verbose;
};

class ErrorReports : public testing::TestWithParam<ErrorCase> {};

// The second argument of errorLine is the report setting. 0 gives a bare ERROR for both families,
// 1 gives the family's prefix with the number, and 2 gives the prefix with the text.
TEST_P(ErrorReports, FollowTheErrorReportSetting) {
    const auto& c = GetParam();
    EXPECT_EQ(errorLine(c.error, 0), "ERROR");
    EXPECT_EQ(errorLine(c.error, 1), c.numeric);
    EXPECT_EQ(errorLine(c.error, 2), c.verbose);
}

// Rows built straight from a family and a number must match the named constants. The last row
// shows that a number with no known text keeps its number, even in verbose mode.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReports,
    testing::Values(
        ErrorCase{"SimNotInserted", {ErrorFamily::Equipment, 10}, "+CME ERROR: 10", "+CME ERROR: SIM not inserted"},
        ErrorCase{"NoNetwork", cme::NoNetworkService, "+CME ERROR: 30", "+CME ERROR: no network service"},
        ErrorCase{"PlmnNotAllowed", cme::PlmnNotAllowed, "+CME ERROR: 111", "+CME ERROR: PLMN not allowed"},
        ErrorCase{"IncorrectParameters", cme::IncorrectParameters, "+CME ERROR: 50",
                  "+CME ERROR: Incorrect parameters"},
        ErrorCase{"InvalidMemoryIndex", cms::InvalidMemoryIndex, "+CMS ERROR: 321", "+CMS ERROR: invalid memory index"},
        ErrorCase{"InvalidPdu", cms::InvalidPduParameter, "+CMS ERROR: 304", "+CMS ERROR: invalid PDU mode parameter"},
        ErrorCase{"SmscUnknown", {ErrorFamily::Message, 330}, "+CMS ERROR: 330", "+CMS ERROR: SMSC address unknown"},
        ErrorCase{"NumberWithoutText", {ErrorFamily::Equipment, 99}, "+CME ERROR: 99", "+CME ERROR: 99"}),
    [](const auto& p) { return std::string(p.param.name); });

struct ConsoleCase {
    const char* name;
    std::string line;
    ConsoleCommand::Kind kind;
    std::string from;
    std::string text;
    int status;
};

class ConsoleLines : public testing::TestWithParam<ConsoleCase> {};

// Fields that a kind does not use stay empty or zero, and each row checks them too.
TEST_P(ConsoleLines, AreUnderstood) {
    const auto& c = GetParam();
    ConsoleCommand command = parseConsoleLine(c.line);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.from, c.from);
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.status, c.status);
}

using Kind = ConsoleCommand::Kind;
// The rows pin down several rules. Blanks around the words and a trailing CR are dropped, but a
// double blank inside the text is kept. An sms line needs text after the sender. A creg status of
// 5 is accepted but 6 is not. Any extra word after reset makes the line Unknown. UTF-8 text passes
// through byte for byte.
INSTANTIATE_TEST_SUITE_P(Table, ConsoleLines,
                         testing::Values(ConsoleCase{"Message", "sms +79161234567 Привет, мир", Kind::Message,
                                                     "+79161234567", "Привет, мир", 0},
                                         ConsoleCase{"MessageWithBlanksAround", "  sms  INFO   two  words \r",
                                                     Kind::Message, "INFO", "two  words", 0},
                                         ConsoleCase{"MessageWithoutText", "sms +7916", Kind::Unknown, "", "", 0},
                                         ConsoleCase{"Registration", "creg 5", Kind::Registration, "", "", 5},
                                         ConsoleCase{"RegistrationOutOfRange", "creg 6", Kind::Unknown, "", "", 0},
                                         ConsoleCase{"Reset", "reset", Kind::Reset, "", "", 0},
                                         ConsoleCase{"ResetWithWords", "reset now", Kind::Unknown, "", "", 0},
                                         ConsoleCase{"Help", "help", Kind::Help, "", "", 0},
                                         ConsoleCase{"BlankLine", "   ", Kind::Empty, "", "", 0},
                                         ConsoleCase{"Unknown", "dial 123", Kind::Unknown, "", "", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RevisionCase {
    const char* name;
    std::string image;
    std::string revision;
};

class FirmwareRevisions : public testing::TestWithParam<RevisionCase> {};

TEST_P(FirmwareRevisions, ComeFromTheImage) {
    EXPECT_EQ(revisionOf(GetParam().image), GetParam().revision);
}

// The revision is the text after REV: up to a line end or the end of the image. A blank right
// after the mark falls back to size and sum: "REV: 1.0" is 8 bytes that sum to 470 = 0x01D6. In
// SumWraps, 300 × 255 = 76500, minus 65536 leaves 10964 = 0x2AD4. So bytes count as unsigned and
// the sum is kept in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareRevisions,
    testing::Values(RevisionCase{"MarkedInside", std::string("\x01\x02REV:7.45.1b\r\nrest"), "7.45.1b"},
                    RevisionCase{"MarkEndsAtTheImage", "xxREV:R2", "R2"},
                    RevisionCase{"ABlankAfterTheMarkIsNoRevision", "REV: 1.0", "image 8 bytes sum 01D6"},
                    // 0x1A fill: 128 bytes of 26 sum to 3328 = 0x0D00.
                    RevisionCase{"SizeAndSum", std::string(128, '\x1a'), "image 128 bytes sum 0D00"},
                    RevisionCase{"SumWraps", std::string(300, '\xff'), "image 300 bytes sum 2AD4"}),
    [](const auto& p) { return std::string(p.param.name); });

// Every instant below is an offset from this epoch, so the models never see the real clock.
const sim::TimePoint T0{};

// The level is checked every 100ms over 200 steps. csq and rxlev are derived from dBm: -109 gives
// csq 2 and -53 gives csq 30. One instant that differs is enough to tell the seeds apart.
TEST(SignalModel, TheSameSeedGivesTheSameWalk) {
    SignalModel a({7, std::nullopt, 100ms}, T0);
    SignalModel b({7, std::nullopt, 100ms}, T0);
    SignalModel other({8, std::nullopt, 100ms}, T0);
    std::set<int> levels;
    bool differs = false;
    for (int step = 0; step < 200; ++step) {
        auto at = T0 + step * 100ms;
        int level = *a.dbm(at);
        EXPECT_EQ(level, *b.dbm(at));
        differs = differs || level != *other.dbm(at);
        EXPECT_GE(level, -109);
        EXPECT_LE(level, -53);
        EXPECT_EQ(a.csq(at), (level + 113) / 2);
        EXPECT_EQ(a.rxlev(at), level + 111);
        levels.insert(level);
    }
    EXPECT_TRUE(differs) << "another seed, another walk";
    EXPECT_GT(levels.size(), 5u) << "the level wanders";
}

// A restart at 1s starts the walk over from that instant, so the level 500ms after it equals the
// level 500ms after construction.
TEST(SignalModel, StartsAgainAfterARestart) {
    SignalModel a({3, std::nullopt, 10ms}, T0);
    const int first = *a.dbm(T0 + 500ms);
    a.restart(T0 + 1s);
    EXPECT_EQ(*a.dbm(T0 + 1500ms), first);
}

// With a fixed csq of 20, dBm is 20 × 2 - 113 = -73 and rxlev is -73 + 111 = 38 at any instant.
// The value 99 means unknown: dbm is empty and the other two report 99.
TEST(SignalModel, AFixedLevelStaysAndNinetyNineIsNotKnown) {
    SignalModel fixed({1, 20, 10ms}, T0);
    EXPECT_EQ(fixed.csq(T0 + 1h), 20);
    EXPECT_EQ(fixed.dbm(T0), -73);
    EXPECT_EQ(fixed.rxlev(T0), 38);
    SignalModel unknown({1, 99, 10ms}, T0);
    EXPECT_FALSE(unknown.dbm(T0));
    EXPECT_EQ(unknown.csq(T0), 99);
    EXPECT_EQ(unknown.rxlev(T0), 99);
}

// This network takes 200ms to register. busy receives how long a selection keeps the modem
// occupied.
class Registration : public testing::Test {
  protected:
    Network network{{5, 200ms, 0ms}, T0};
    sim::Millis busy{0};
};

// With true, registrationLine puts the report mode first, as in 0,1. With false the mode is left
// out, so the line starts with status 1. Area and cell depend on the seed, so only the shape and
// length of the located line are checked.
TEST_F(Registration, IsRegisteredAtHomeFromTheStart) {
    EXPECT_EQ(network.status(), reg::Home);
    EXPECT_EQ(network.registrationLine(0, true), "+CREG: 0,1");
    const std::string located = network.registrationLine(2, false);
    EXPECT_TRUE(located.starts_with("+CREG: 1,\"")) << located;
    EXPECT_EQ(located.size(), std::string("+CREG: 1,\"LLLL\",\"CCCC\",0").size()) << located;
    EXPECT_EQ(network.operatorLine(), "+COPS: 0,0,\"MODEM-SIM NET\",0");
}

// A manual selection returns no error, is busy for 200ms and searches until the deadline. 199ms is
// still short of it, and the change comes at exactly 200ms. The chosen operator is not the home
// one, so the status becomes Roaming.
TEST_F(Registration, AManualChoiceSearchesThenRoams) {
    EXPECT_FALSE(network.select(1, 2, "25098", T0, busy));
    EXPECT_EQ(busy, 200ms);
    EXPECT_EQ(network.status(), reg::Searching);
    EXPECT_EQ(network.deadline(), T0 + 200ms);
    network.tick(T0 + 199ms);
    EXPECT_EQ(network.status(), reg::Searching);
    network.tick(T0 + 200ms);
    EXPECT_EQ(network.status(), reg::Roaming);
    EXPECT_EQ(network.operatorLine(), "+COPS: 1,2,\"25098\",0");
}

// Refused selections leave the status at Home. Mode 4 falls back to automatic when the manual
// choice is unknown, so it reports no error.
TEST_F(Registration, ForbiddenAndUnknownNetworksAreRefused) {
    EXPECT_EQ(network.select(1, 0, "CLOSED NET", T0, busy), cme::PlmnNotAllowed);
    EXPECT_EQ(network.select(1, 0, "NOWHERE", T0, busy), cme::NoNetworkService);
    EXPECT_EQ(network.status(), reg::Home);
    EXPECT_FALSE(network.select(4, 0, "NOWHERE", T0, busy)) << "manual, else automatic";
}

// Deregistering takes effect at once with no busy time, and the +CREG line then carries no
// location. Going back to automatic searches for the full 200ms again.
TEST_F(Registration, DeregisteringAndAutomaticAgain) {
    EXPECT_FALSE(network.select(2, std::nullopt, "", T0, busy));
    EXPECT_EQ(busy, 0ms);
    EXPECT_EQ(network.registrationLine(2, true), "+CREG: 2,0");
    EXPECT_EQ(network.operatorLine(), "+COPS: 2");
    EXPECT_FALSE(network.select(0, std::nullopt, "", T0, busy));
    EXPECT_EQ(busy, 200ms);
    network.tick(T0 + 200ms);
    EXPECT_EQ(network.status(), reg::Home);
}

// Both networks tick in lockstep over 200 instants across 20s, starting from the first cell. The
// upper bound 41 is 40 changes at one every half second plus the first cell.
TEST(RegistrationCells, ChangeNowAndThenTheSameWayForTheSameSeed) {
    Network a({9, 100ms, 1000ms}, T0);
    Network b({9, 100ms, 1000ms}, T0);
    std::set<std::uint32_t> cells{a.cellId()};
    for (auto t = T0; t < T0 + 20s; t += 100ms) {
        a.tick(t);
        b.tick(t);
        ASSERT_EQ(a.cellId(), b.cellId());
        ASSERT_EQ(a.areaCode(), b.areaCode());
        cells.insert(a.cellId());
    }
    EXPECT_GE(cells.size(), 10u); // about one change a second, between half and one and a half
    EXPECT_LE(cells.size(), 41u);
}

} // namespace
} // namespace simtest
