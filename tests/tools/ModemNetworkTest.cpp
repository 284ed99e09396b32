// The network side of the modem simulator through its terminal: +CME and +CMS errors in the
// three +CMEE forms, USSD answers in UCS2 and packed 7-bit, unsolicited registration reports,
// a slow command scaled by its option with an unsolicited code before its answer, the signal
// commands and the caller's number on an incoming call.
#include "ModemExchange.h"
#include "RunningModem.h"

#include <gtest/gtest.h>

#include <regex>

namespace simtest {
namespace {

// Drives the network side of the modem simulator through its terminal and checks each answer byte
// for byte or against a pattern. Each test makes a OneModem, which starts a simulator in its own
// temporary directory with a chosen slow-command percentage, and calls open() before using
// terminal(). Commands go through ask(), which waits for a final result. modem().console() injects
// network events such as a registration state, and waitForReport() or drain() show what did or did
// not follow. Parameterized tables vary the command, the +CMEE setting, the USSD requests, the
// scan's time scale and the caller's name.
class OneModem {
  public:
    // slowPercent defaults to 1, so the operator scan (3 to 8 s at 100 %) takes about 30 to 80 ms
    // unless a test asks for more. Members start in declaration order, so dir_ already exists when
    // its path is read here.
    explicit OneModem(int slowPercent = 1) : modem_(options(dir_.pathText(), slowPercent)) {}
    static modemsim::ModemSimOptions options(const std::string& dir, int slowPercent) {
        auto o = fastModemOptions(dir, "net");
        o.modem.timings.slowPercent = slowPercent;
        return o;
    }
    // Each step runs only if the one before it succeeded. Echo is still on when ATE0 arrives, so
    // its answer starts with the echoed command; every later answer starts with the result itself.
    bool open() { return modem_.started() && t_.open(modem_.path()) && ask(t_, "ATE0") == "ATE0\r" + OK; }
    TestTerminal& terminal() { return t_; }
    RunningModem& modem() { return modem_; }

  private:
    TempDir dir_;
    RunningModem modem_;
    TestTerminal t_;
};

struct ErrorCase {
    const char* name;
    std::string command;
    std::string numeric; // the final result under +CMEE=1; ERROR under 0
    std::string verbose; // under +CMEE=2
};

// Each ErrorCase is combined with each +CMEE value 0, 1 and 2, which gives 24 tests.
class ErrorReport : public testing::TestWithParam<std::tuple<ErrorCase, int>> {};

TEST_P(ErrorReport, FollowsTheCmeeSetting) {
    const auto& [c, cmee] = GetParam();
    OneModem m;
    ASSERT_TRUE(m.open());
    ASSERT_EQ(ask(m.terminal(), "AT+CMEE=" + std::to_string(cmee)), OK);
    // Under +CMEE=0 every case ends in plain ERROR. The two plain-error cases carry ERROR in both
    // of their fields, so they match under every setting.
    const std::string expected = "\r\n" +
                                 (cmee == 0   ? std::string("ERROR")
                                  : cmee == 1 ? c.numeric
                                              : c.verbose) +
                                 "\r\n";
    const std::string answer = ask(m.terminal(), c.command, expected);
    // ask stops at the expected result, so the drain catches any second result or stray line sent
    // after it within 20 ms, and that line makes the comparison fail.
    EXPECT_EQ(answer + m.terminal().drain(20ms), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReport,
    testing::Combine(
        testing::Values(
            ErrorCase{"EmptyMessageSlot", "AT+CMGR=7", "+CMS ERROR: 321", "+CMS ERROR: invalid memory index"},
            ErrorCase{"UnknownMemory", "AT+CPMS=\"XX\"", "+CMS ERROR: 302", "+CMS ERROR: operation not allowed"},
            ErrorCase{"ShortPdu", "AT+CMGS=3", "+CMS ERROR: 304", "+CMS ERROR: invalid PDU mode parameter"},
            ErrorCase{"ForbiddenNetwork", "AT+COPS=1,2,\"25097\"", "+CME ERROR: 111", "+CME ERROR: PLMN not allowed"},
            ErrorCase{"UnknownNetwork", "AT+COPS=1,0,\"NOWHERE\"", "+CME ERROR: 30", "+CME ERROR: no network service"},
            ErrorCase{"UssdWithoutNetwork", "AT+COPS=2;+CUSD=1,\"*100#\",15", "+CME ERROR: 30",
                      "+CME ERROR: no network service"},
            ErrorCase{"UnknownCommandIsPlainError", "AT+CXYZ", "ERROR", "ERROR"},
            ErrorCase{"BadValueIsPlainError", "AT+CMEE=3", "ERROR", "ERROR"}),
        testing::Values(0, 1, 2)),
    [](const auto& p) {
        // Names a test by case and setting, for example ShortPdu_Cmee2.
        return std::string(std::get<0>(p.param).name) + "_Cmee" + std::to_string(std::get<1>(p.param));
    });

TEST(ErrorReportForms, InfoBeforeTheErrorAndTheNumericResultForm) {
    OneModem m;
    ASSERT_TRUE(m.open());
    // An information answer on the same line comes before the error, and the error ends the line.
    // The wait is for "321\r\n" because no OK follows.
    EXPECT_EQ(ask(m.terminal(), "AT+CMEE=1;+CSQ;+CMGR=9", "321\r\n"), "\r\n+CSQ: 20,99\r\n\r\n+CMS ERROR: 321\r\n");
    // ATV0 switches to numeric results: OK becomes "0\r", with no leading CR LF.
    EXPECT_EQ(ask(m.terminal(), "ATV0", "0\r"), "0\r");
    // Under V0 the error keeps its trailing CR LF but loses the leading one.
    EXPECT_EQ(ask(m.terminal(), "AT+CMGR=9", "321\r\n"), "+CMS ERROR: 321\r\n");
    // The +CMEE=1 from the first command still holds, and under V0 the information line also loses
    // its leading CR LF.
    EXPECT_EQ(ask(m.terminal(), "AT+CMEE?", "0\r"), "+CMEE: 1\r\n0\r");
}

struct UssdCase {
    const char* name;
    std::vector<std::string> requests; // sent one after the other, each answered
    std::string answer;                // the last unsolicited answer
};

class Ussd : public testing::TestWithParam<UssdCase> {};

TEST_P(Ussd, AnswersOkThenTheNetworksText) {
    OneModem m;
    ASSERT_TRUE(m.open());
    for (const auto& request : GetParam().requests) {
        ASSERT_EQ(ask(m.terminal(), "AT+CUSD=1,\"" + request + "\",15"), OK);
        // Two waits for CR LF: the first ends at the empty line that opens the unsolicited answer,
        // and the second at the end of the +CUSD line.
        std::string line = m.terminal().waitFor("\r\n", 2000ms);
        line += m.terminal().waitFor("\r\n", 2000ms);
        // Compares addresses, so only the last request gets the exact check. Earlier requests only
        // need a +CUSD with status 1, a session still waiting for input.
        if (&request == &GetParam().requests.back())
            EXPECT_EQ(line, "\r\n" + GetParam().answer + "\r\n");
        else
            EXPECT_TRUE(line.starts_with("\r\n+CUSD: 1,\"")) << line;
    }
    // No further unsolicited lines may come within 30 ms.
    EXPECT_EQ(m.terminal().drain(30ms), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ussd,
    testing::Values(
        // "Баланс: 123,45 р." in UCS2
        UssdCase{"BalanceInCyrillic",
                 {"*100#"},
                 "+CUSD: 0,\"04110430043B0430043D0441003A0020003100320033002C0034003500200440002E\",72"},
        // "Balance: 123.45 RUB", 19 characters packed into 17 octets
        UssdCase{"BalanceInSevenBit", {"*102#"}, "+CUSD: 0,\"C2303BEC1E9775A0986CE6A2D540D2AA10\",15"},
        // "1 Баланс\n2 Тариф", the network waits for a choice
        UssdCase{
            "MenuOpens", {"*111#"}, "+CUSD: 1,\"0031002004110430043B0430043D0441000A0032002004220430044004380444\",72"},
        // "Тариф: Базовый"
        UssdCase{
            "MenuChoice", {"*111#", "2"}, "+CUSD: 0,\"04220430044004380444003A0020041104300437043E0432044B0439\",72"},
        UssdCase{"UnknownCode", {"*999#"}, "+CUSD: 4"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UssdReports, AreNotShownAfterCusdZeroAndTheSettingReadsBack) {
    OneModem m;
    ASSERT_TRUE(m.open());
    EXPECT_EQ(ask(m.terminal(), "AT+CUSD=0,\"*100#\",15"), OK);
    // Under +CUSD=0 the request is still answered OK, but no +CUSD line follows within 60 ms.
    EXPECT_EQ(m.terminal().drain(60ms), "");
    EXPECT_EQ(ask(m.terminal(), "AT+CUSD?"), "\r\n+CUSD: 0\r\n" + OK);
    EXPECT_EQ(ask(m.terminal(), "AT+CUSD=?"), "\r\n+CUSD: (0-2)\r\n" + OK);
}

// The group captures the state, 1 or 5. Area and cell are any four hex digits, and the last field
// must be 0.
const std::string Located = R"(\+CREG: ([15]),"[0-9A-F]{4}","[0-9A-F]{4}",0)";

TEST(RegistrationReports, ArriveUnsolicitedWithAreaAndCellUnderCregTwo) {
    OneModem m;
    ASSERT_TRUE(m.open());
    auto& t = m.terminal();
    ASSERT_EQ(ask(t, "AT+CREG=2"), OK);
    EXPECT_TRUE(std::regex_match(ask(t, "AT+CREG?"),
                                 std::regex("\r\n\\+CREG: 2,1,\"[0-9A-F]{4}\",\"[0-9A-F]{4}\",0\r\n" + OK)));
    // OK comes first and the unsolicited +CREG: 0 follows, so ask waits for that line instead of
    // OK.
    EXPECT_EQ(ask(t, "AT+COPS=2", "+CREG: 0\r\n"), OK + "\r\n+CREG: 0\r\n") << "deregistered";
    EXPECT_EQ(ask(t, "AT+CREG?"), "\r\n+CREG: 2,0\r\n" + OK);
    // Automatic registration: searching at once, registered when the command answers.
    std::string answer = ask(t, "AT+COPS=0");
    // +CREG: 2 (searching) must come before the located report, and both must come before OK.
    EXPECT_TRUE(std::regex_match(answer, std::regex("\r\n\\+CREG: 2\r\n\r\n" + Located + "\r\n" + OK))) << answer;
    m.modem().console("creg 5");
    // The wait ends at the ",0" that closes a located report.
    std::string roaming = t.waitFor(",0\r\n");
    EXPECT_TRUE(std::regex_match(roaming, std::regex("\r\n" + Located + "\r\n"))) << roaming;
    // In "\r\n+CREG: 5,..." the state digit is at index 9, after the two-character break and the
    // seven characters of "+CREG: ".
    EXPECT_EQ(roaming.substr(9, 1), "5");
}

TEST(RegistrationReports, CregOneReportsTheStateAlone) {
    OneModem m;
    ASSERT_TRUE(m.open());
    auto& t = m.terminal();
    ASSERT_EQ(ask(t, "AT+CREG=1"), OK);
    m.modem().console("creg 3");
    EXPECT_EQ(t.waitFor("\r\n+CREG: 3\r\n"), "\r\n+CREG: 3\r\n");
    EXPECT_EQ(ask(t, "AT+CREG?"), "\r\n+CREG: 1,3\r\n" + OK);
    ASSERT_EQ(ask(t, "AT+CREG=0"), OK);
    m.modem().console("creg 1");
    // Waiting for the report shows the console command took effect before the drain checks that
    // nothing was written.
    ASSERT_TRUE(m.modem().waitForReport("registration state 1"));
    EXPECT_EQ(t.drain(20ms), "") << "no report under +CREG=0";
}

class SlowCommand : public testing::TestWithParam<int> {};

// The operator scan takes 3 to 8 s at 100 %; the option scales it.
TEST_P(SlowCommand, AnswersAfterItsScaledTime) {
    const int percent = GetParam();
    OneModem m(percent);
    ASSERT_TRUE(m.open());
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = ask(m.terminal(), "AT+COPS=?", OK, 5000ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer, "\r\n+COPS: (2,\"MODEM-SIM NET\",\"MSIM\",\"25099\",0),(1,\"OTHER NET\",\"OTHER\",\"25098\",0),"
                      "(3,\"CLOSED NET\",\"CLOSED\",\"25097\",0),,(0-4),(0-2)\r\n" +
                          OK);
    // Only a lower bound: 3000 ms scaled by the percentage, which gives 30 ms at 1 and 120 ms at
    // 4. At 4 the longest scan is 320 ms, well inside the 5000 ms wait.
    EXPECT_GE(took, Millis(3000 * percent / 100));
}

INSTANTIATE_TEST_SUITE_P(Percent, SlowCommand, testing::Values(1, 4));

TEST(SlowCommands, AnUnsolicitedCodeMayComeBeforeTheAnswerAndTheRestOfTheLineRunsAfterIt) {
    OneModem m(5); // 150 to 400 ms
    ASSERT_TRUE(m.open());
    auto& t = m.terminal();
    ASSERT_EQ(ask(t, "AT+CREG=1"), OK);
    t.send("AT+CSQ;+COPS=?;+CREG?\r");
    // +CSQ is answered before the scan starts, so the console event below arrives while the scan
    // runs.
    EXPECT_EQ(t.waitFor("+CSQ: 20,99\r\n"), "\r\n+CSQ: 20,99\r\n");
    m.modem().console("creg 2");
    EXPECT_EQ(t.waitFor("\r\n+CREG: 2\r\n"), "\r\n+CREG: 2\r\n") << "before the scan's answer";
    const std::string rest = t.waitFor(OK, 3000ms);
    EXPECT_TRUE(rest.starts_with("\r\n+COPS: (")) << rest;
    // After the scan's list, the +CREG? that follows on the line runs and reads the new state 2
    // under setting 1.
    EXPECT_TRUE(rest.ends_with(")\r\n\r\n+CREG: 1,2\r\n" + OK)) << rest;
}

TEST(SlowCommands, ANetworkAnswerAskedForEarlierOnTheLineComesOnce) {
    OneModem m;
    ASSERT_TRUE(m.open());
    m.terminal().send("AT+CUSD=1,\"*102#\",15;+COPS=?\r");
    std::string all = m.terminal().waitFor(OK);
    all += m.terminal().drain(60ms);
    std::size_t answers = 0;
    // Counts each final USSD answer in everything up to OK plus 60 ms more; a repeated answer
    // would make the count 2.
    for (auto at = all.find("+CUSD: 0,"); at != std::string::npos; at = all.find("+CUSD: 0,", at + 1))
        ++answers;
    EXPECT_EQ(answers, 1u) << all;
}

TEST(SignalCommands, ReportTheLevelAndNothingWithoutANetwork) {
    OneModem m;
    ASSERT_TRUE(m.open());
    // After +COPS=2, both signal commands answer with 99 and 255 in place of a level.
    const std::pair<std::string, std::string> steps[] = {
        {"AT+CSQ", "+CSQ: 20,99"},
        {"AT+CESQ", "+CESQ: 38,99,255,255,255,255"}, // -73 dBm
        {"AT+COPS=2;+CSQ", "+CSQ: 99,99"},
        {"AT+CESQ", "+CESQ: 99,99,255,255,255,255"},
    };
    for (const auto& [command, line] : steps)
        EXPECT_EQ(ask(m.terminal(), command), "\r\n" + line + "\r\n" + OK) << command;
}

struct CallerCase {
    const char* name;
    std::string setting;
    std::string callerName;
    std::string rings; // what the called modem shows at the first ring
};

class IncomingCall : public testing::TestWithParam<CallerCase> {};

TEST_P(IncomingCall, ShowsTheCallersNumberAsAsked) {
    const auto& c = GetParam();
    TempDir dir;
    // The caller simulator's name becomes what the called modem shows. A numeric name is shown
    // with a plus sign and type 145, and a plain name as it stands with type 129.
    RunningModem caller(fastModemOptions(dir.pathText(), c.callerName));
    RunningModem called(fastModemOptions(dir.pathText(), "called"));
    TestTerminal a, b;
    ASSERT_TRUE(caller.started() && called.started() && a.open(caller.path()) && b.open(called.path()));
    // The setting travels on the same line as ATE0; an empty setting leaves the command as plain
    // ATE0.
    ASSERT_EQ(ask(b, "ATE0" + c.setting), "ATE0" + c.setting + "\r" + OK);
    // Dials the other simulator by its name.
    a.send("ATDcalled\r");
    EXPECT_EQ(b.waitFor(c.rings), c.rings);
}

INSTANTIATE_TEST_SUITE_P(Table, IncomingCall,
                         testing::Values(CallerCase{"NumberShown", "+CLIP=1", "79161112233",
                                                    "\r\nRING\r\n\r\n+CLIP: \"+79161112233\",145\r\n"},
                                         CallerCase{"NameShown", "+CLIP=1", "office",
                                                    "\r\nRING\r\n\r\n+CLIP: \"office\",129\r\n"},
                                         CallerCase{"NotShown", "", "79161112233", "\r\nRING\r\n"},
                                         CallerCase{"ExtendedRing", "+CRC=1;+CLIP=1", "79161112233",
                                                    "\r\n+CRING: ASYNC\r\n\r\n+CLIP: \"+79161112233\",145\r\n"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace simtest
