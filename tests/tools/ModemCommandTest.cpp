// The modem simulator's command mode, over its pseudo-terminal: each command with its answer,
// with echo on and off, and the quick commands the terminal program's panel sends.
#include "RunningModem.h"
#include "TestTerminal.h"

#include <gtest/gtest.h>

#include <fstream>

namespace simtest {
namespace {

const std::string OK = "\r\nOK\r\n";
const std::string ERROR = "\r\nERROR\r\n";
// Information text is framed by CR LF on both sides, as the expected answers below are.
std::string info(const std::string& line) {
    return "\r\n" + line + "\r\n";
}

struct Exchange {
    const char* name;
    std::string command; // sent with CR
    std::string answer;  // after the echo
};

class ModemSession {
  public:
    // dir_ is declared before modem_ and is therefore built first, so options() can use its path
    // here.
    explicit ModemSession(bool echo) : modem_(options(dir_.pathText(), echo)) {}

    static modemsim::ModemSimOptions options(const std::string& dir, bool echo) {
        auto o = fastModemOptions(dir, "cmd");
        o.modem.profile.echo = echo;
        return o;
    }
    bool open() { return modem_.started() && terminal_.open(modem_.path()); }
    // Sends `command` + CR and returns what came back once `expected` bytes have arrived
    // and the line has been quiet for a moment.
    std::string ask(const std::string& command, std::size_t expected) {
        terminal_.send(command + "\r");
        std::string got = terminal_.receive(expected);
        return got + terminal_.drain(30ms);
    }
    // Sends `command` + CR and returns what came back up to the end of `finalLine`.
    std::string askUntil(const std::string& command, const std::string& finalLine) {
        terminal_.send(command + "\r");
        return terminal_.waitFor(finalLine);
    }
    TestTerminal& terminal() { return terminal_; }
    RunningModem& modem() { return modem_; }

  private:
    TempDir dir_;
    RunningModem modem_;
    TestTerminal terminal_;
};

// Every row runs with echo on and off. Points the rows show: extended commands chain with ';'
// while basic ones chain without a separator. An error stops the rest of the line after earlier
// output has been sent. S-registers read back as three digits (45 gives "045"). Blanks are
// ignored. AT+CFUN=1 gives OK before its two unsolicited lines.
const Exchange commandTable[] = {
    {"Attention", "AT", OK},
    {"LowerCasePrefix", "at", OK},
    {"MixedCasePrefix", "aT", OK},
    {"Identification", "ATI", info("MODEM-SIM GSM modem simulator\r\nRevision: modem-sim 1.0") + OK},
    {"Manufacturer", "AT+CGMI", info("MODEM-SIM") + OK},
    {"LowerCaseManufacturer", "at+cgmi", info("MODEM-SIM") + OK},
    {"SignalQuality", "AT+CSQ", info("+CSQ: 20,99") + OK},
    {"Registration", "AT+CREG?", info("+CREG: 0,1") + OK},
    {"SpeedSlow", "AT+IPR=9600", OK},
    {"SpeedFast", "AT+IPR=115200", OK},
    {"SpeedIsRemembered", "AT+IPR=9600;+IPR?", info("+IPR: 9600") + OK},
    {"SpeedNotSupported", "AT+IPR=12345", ERROR},
    {"SpeedNotANumber", "AT+IPR=fast", ERROR},
    {"SaveProfile", "AT&W", OK},
    {"DtrIgnored", "AT&D0", OK},
    {"DtrWatched", "AT&D1", OK},
    {"DtrBadValue", "AT&D7", ERROR},
    {"FlowControlOn", "AT+IFC=2,2", OK},
    {"FlowControlOffIsRemembered", "AT+IFC=0,0;+IFC?", info("+IFC: 0,0") + OK},
    {"FlowControlBadValue", "AT+IFC=3,0", ERROR},
    {"TextMessages", "AT+CMGF=1;+CMGF?", info("+CMGF: 1") + OK},
    {"MessageFormatBadValue", "AT+CMGF=2", ERROR},
    {"ApplicationStart", "AT@OKVSTART", info("+OKV: APPLICATION STARTED") + OK},
    {"ApplicationStop", "AT@OKVSTOP", info("+OKV: APPLICATION STOPPED") + OK},
    {"Restart", "AT+CFUN=1", OK + info("+CFUN: 1") + info("+CPIN: READY")},
    {"UnknownExtended", "AT+FOO", ERROR},
    {"UnknownBasic", "ATY", ERROR},
    {"EchoBadValue", "ATE2", ERROR},
    {"BasicCommandsChained", "ATE1V1Q0", OK},
    {"ErrorStopsTheLine", "AT+CSQ;+FOO", info("+CSQ: 20,99") + ERROR},
    {"RegisterReadBack", "ATS7=45S7?", info("045") + OK},
    {"UnknownCallName", "ATDnobody", "\r\nNO CARRIER\r\n"},
    {"BlanksIgnored", "AT + CSQ ", info("+CSQ: 20,99") + OK},
};

class CommandAnswer : public testing::TestWithParam<std::tuple<Exchange, bool>> {};

TEST_P(CommandAnswer, AnswersAsAModemDoes) {
    // When echo is on, the echo is the command and its CR, followed by the answer.
    const auto& [exchange, echo] = GetParam();
    ModemSession session(echo);
    ASSERT_TRUE(session.open());
    std::string expected = (echo ? exchange.command + "\r" : "") + exchange.answer;
    EXPECT_EQ(session.ask(exchange.command, expected.size()), expected);
}

// Combine pairs every exchange with both echo settings, and the suffix keeps the test names
// distinct.
INSTANTIATE_TEST_SUITE_P(Table, CommandAnswer, testing::Combine(testing::ValuesIn(commandTable), testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_EchoOn" : "_EchoOff");
                         });

// The panel's 22 commands, byte for byte as the panel sends them (with trailing blanks).
const Exchange quickCommands[] = {
    {"okvdeb", "at@okvdeb     ", info("+OKV: INITIALISED") + OK},
    {"cfun", "at+cfun=1      ", OK + info("+CFUN: 1") + info("+CPIN: READY")},
    {"wopen0", "at+wopen=0   ", OK},
    {"wopen1", "at+wopen=1   ", OK},
    {"wopen3", "at+wopen=3   ", OK},
    {"wopen4", "at+wopen=4   ", OK},
    {"wdwl", "at+wdwl        ", info("+WDWL: 0") + "\x15"},
    {"wind", "at+wind=0     ", OK},
    {"wfm", "at+wfm=1,61  ", OK},
    {"ifc22", "at+ifc=2,2      ", OK},
    {"ifc00", "at+ifc=0,0      ", OK},
    {"d0", "at&d0", OK},
    {"d1", "at&d1", OK},
    {"w", "at&w", OK},
    {"whcnf00", "at+whcnf=0,0 ", OK},
    {"whcnf30", "at+whcnf=3,0 ", OK},
    {"wgprs", "at+wgprs=9,1 ", OK},
    {"wcps", "at+wcps=0,1  ", OK},
    {"okvstart", "at@okvstart    ", info("+OKV: APPLICATION STARTED") + OK},
    {"cbst", "at+cbst=71,0,1", OK},
    {"stsf", "at+stsf=2,\"1C1ADADC4E3468021F\"", OK},
    {"okvstop", "at@okvstop    ", info("+OKV: APPLICATION STOPPED") + OK},
};

class QuickCommand : public testing::TestWithParam<Exchange> {};

// The panel sessions have echo on. The wdwl row ends in a single control byte with no OK, and the
// trailing blanks are part of the command sent.
TEST_P(QuickCommand, GetsItsAnswer) {
    ModemSession session(true);
    ASSERT_TRUE(session.open());
    const auto& exchange = GetParam();
    std::string expected = exchange.command + "\r" + exchange.answer;
    EXPECT_EQ(session.ask(exchange.command, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Panel, QuickCommand, testing::ValuesIn(quickCommands),
                         [](const auto& p) { return std::string(p.param.name); });

// ATE0 is still echoed, while ATE1 is not; the change applies from the next line.
TEST(ModemCommandMode, EchoFollowsTheEchoCommandFromTheNextLine) {
    ModemSession session(true);
    ASSERT_TRUE(session.open());
    EXPECT_EQ(session.askUntil("ATE0", OK), "ATE0\r" + OK);
    EXPECT_EQ(session.askUntil("AT", OK), OK);
    EXPECT_EQ(session.askUntil("ATE1", OK), OK);
    EXPECT_EQ(session.askUntil("AT", OK), "AT\r" + OK);
}

// &W saves E0. ATE1 changes only the current setting, and the restart reloads the saved profile,
// so AT comes back without echo.
TEST(ModemCommandMode, RestartRestoresTheSavedProfile) {
    ModemSession session(true);
    ASSERT_TRUE(session.open());
    session.askUntil("ATE0&W", OK);
    session.askUntil("ATE1", OK);
    std::string lastLine = info("+CPIN: READY");
    EXPECT_EQ(session.askUntil("AT+CFUN=1", lastLine), "AT+CFUN=1\r" + OK + info("+CFUN: 1") + lastLine);
    EXPECT_EQ(session.askUntil("AT", OK), OK) << "echo is off again, as saved";
}

// After V0, results are single digits ended by one CR (0 for OK, 4 for ERROR). Information lines
// lose their leading CR LF but keep their trailing one.
TEST(ModemCommandMode, NumericResultCodesAfterV0) {
    ModemSession session(false);
    ASSERT_TRUE(session.open());
    EXPECT_EQ(session.askUntil("ATV0", "\r"), "0\r");
    EXPECT_EQ(session.askUntil("AT+FOO", "\r"), "4\r");
    EXPECT_EQ(session.askUntil("AT+CSQ", "0\r"), "+CSQ: 20,99\r\n0\r");
}

// Bytes before "AT" are skipped and the backspace deletes the X, giving AT+CSQ. "A/" repeats the
// last line at once, without a CR.
TEST(ModemCommandMode, LineEditingAndRepeat) {
    ModemSession session(false);
    ASSERT_TRUE(session.open());
    session.terminal().send("xyz AT+CSX\bQ\r");
    EXPECT_EQ(session.terminal().waitFor(OK), info("+CSQ: 20,99") + OK) << "noise before AT is ignored";
    session.terminal().send("A/");
    EXPECT_EQ(session.terminal().waitFor(OK), info("+CSQ: 20,99") + OK);
}

// In text mode each CR inside the message gives a new "> " prompt. Ctrl-Z sends the message and
// records a report with the CR turned into a newline. Escape abandons the message with OK and adds
// no report.
TEST(ModemCommandMode, TextMessageIsSentOnCtrlZAndAbandonedOnEscape) {
    ModemSession session(true);
    ASSERT_TRUE(session.open());
    session.askUntil("AT+CMGF=1", OK);
    EXPECT_EQ(session.askUntil("AT+CMGS=\"+7900\"", "> "), "AT+CMGS=\"+7900\"\r\r\n> ");
    session.terminal().send("Hi\rthere\x1a");
    EXPECT_EQ(session.terminal().waitFor(OK), "Hi\r\n> there" + info("+CMGS: 1") + OK);
    EXPECT_EQ(session.modem().reports(), std::vector<std::string>{"message to +7900: Hi\nthere"});
    session.askUntil("AT+CMGS=\"1\"", "> ");
    session.terminal().send("never\x1b");
    EXPECT_EQ(session.terminal().waitFor(OK), "never" + OK);
    EXPECT_EQ(session.modem().reports().size(), 1u);
}

// The line is 602 characters long. Echo is off, so ERROR is the whole reply.
TEST(ModemCommandMode, AnOverlongLineIsAnError) {
    ModemSession session(false);
    ASSERT_TRUE(session.open());
    EXPECT_EQ(session.askUntil("AT" + std::string(600, 'E'), ERROR), ERROR);
}

// The block ends the modem before the log is read. Control characters are logged in escaped form,
// and each direction is marked: "tty>" for bytes received from the terminal, "tty< " for bytes
// sent to it.
TEST(ModemTrafficLog, RecordsBothDirections) {
    TempDir dir;
    auto options = fastModemOptions(dir.pathText(), "log");
    options.logPath = dir.pathText() + "/traffic.log";
    {
        RunningModem modem(options);
        TestTerminal terminal;
        ASSERT_TRUE(modem.started() && terminal.open(modem.path()));
        terminal.send("AT\r");
        ASSERT_EQ(terminal.waitFor(OK), "AT\r" + OK);
    }
    std::ifstream in(options.logPath);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(" tty> AT\\r\n"), std::string::npos) << text;
    auto answer = text.find("\\r\\nOK\\r\\n\n");
    ASSERT_NE(answer, std::string::npos) << text;
    // The line holding the answer has "tty< " right after its first nine characters: rfind gives
    // the newline before that line, and adding 10 skips past it.
    EXPECT_EQ(text.substr(text.rfind('\n', answer) + 10, 5), "tty< ") << text;
}

} // namespace
} // namespace simtest
