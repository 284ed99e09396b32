/*
 * Checks ParseCommandLine, IsCommandLine and IsRepeatLine against tables of typed lines. The first
 * suite turns each parsed extended command into a "NAME/letter" string so that a case can list its
 * commands as text. It then compares the call, online, prompt and verbose outcomes. The second
 * suite checks, prefix by prefix, which lines count as commands and which as repeats.
 */
#include "analyser/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace analyser::test {
namespace {

struct LineCase {
    std::string name;
    std::string line;
    std::vector<std::string> extended; // "+NAME/form" with form A, S, Q or T
    bool callProgress = false;
    bool goesOnline = false;
    bool prompts = false;
    // Left empty when the line does not change the result format; in the table ATV, ATV0 and
    // ATE0V0 give false, while ATV1, ATZ and AT&F give true.
    std::optional<bool> verbose;
};

char formLetter(CommandForm f) {
    switch (f) {
    case CommandForm::Action:
        return 'A';
    case CommandForm::Set:
        return 'S';
    case CommandForm::Query:
        return 'Q';
    case CommandForm::Test:
        return 'T';
    }
    // Reached only for a value outside the four forms, which then shows as '?' in the failing
    // comparison.
    return '?';
}

// Lets a case give only name, line and commands, with the flags after them in the order
// callProgress, goesOnline, prompts, verbose.
LineCase lineCase(std::string name, std::string line, std::vector<std::string> extended, bool callProgress = false,
                  bool goesOnline = false, bool prompts = false, std::optional<bool> verbose = std::nullopt) {
    return {std::move(name), std::move(line), std::move(extended), callProgress, goesOnline, prompts, verbose};
}

class CommandLineRead : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineRead, GivesNamesFormsAndWhatEndsIt) {
    const LineCase& c = GetParam();
    // ASSERT stops the case before a line the prefix check rejects is parsed.
    ASSERT_TRUE(IsCommandLine(c.line));
    const CommandLine parsed = ParseCommandLine(c.line);
    std::vector<std::string> names;
    for (const ExtendedCommand& e : parsed.extended)
        names.push_back(e.name + "/" + formLetter(e.form));
    EXPECT_EQ(names, c.extended);
    EXPECT_EQ(parsed.callProgress, c.callProgress);
    EXPECT_EQ(parsed.goesOnline, c.goesOnline);
    EXPECT_EQ(parsed.prompts, c.prompts);
    EXPECT_EQ(parsed.verbose, c.verbose);
}

// In the table a semicolon ends a command only outside quotes, and everything after D is dial
// text, so DialTakesTheRest finds no +CSQ and no V0. +CMGS, +CMGW and +CMGC prompt only when set
// or run, not when tested. An S-register value does not hide the V1 that follows it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRead,
    ::testing::Values(lineCase("Bare", "AT", {}), lineCase("Action", "AT+CSQ", {"+CSQ/A"}),
                      lineCase("LowerCase", "at+csq", {"+CSQ/A"}), lineCase("Query", "AT+CREG?", {"+CREG/Q"}),
                      lineCase("Test", "AT+COPS=?", {"+COPS/T"}), lineCase("TestWithSpace", "AT+COPS= ?", {"+COPS/T"}),
                      lineCase("Set", "AT+CMGF=0", {"+CMGF/S"}),
                      lineCase("Concatenated", "AT+CMGF=1;+CMGL=\"ALL\"", {"+CMGF/S", "+CMGL/S"}),
                      lineCase("SemicolonInQuotes", "AT+CPBW=1,\"a;b\";+CSQ", {"+CPBW/S", "+CSQ/A"}),
                      lineCase("MakerPrefix", "AT^SYSINFO", {"^SYSINFO/A"}),
                      lineCase("BasicThenExtended", "ATE0+CMEE=2", {"+CMEE/S"}),
                      lineCase("SmsSend", "AT+CMGS=\"+79161234567\"", {"+CMGS/S"}, false, false, true),
                      lineCase("SmsSendPdu", "AT+CMGS=23", {"+CMGS/S"}, false, false, true),
                      lineCase("SmsWriteAction", "AT+CMGW", {"+CMGW/A"}, false, false, true),
                      lineCase("SmsCommand", "AT+CMGC=2,1", {"+CMGC/S"}, false, false, true),
                      lineCase("SmsSendTestDoesNotPrompt", "AT+CMGS=?", {"+CMGS/T"}),
                      lineCase("SmsReadDoesNotPrompt", "AT+CMGR=1", {"+CMGR/S"}),
                      lineCase("DataDial", "ATD5551234", {}, true, true),
                      lineCase("VoiceDial", "ATD+79161234567;", {}, true, false),
                      lineCase("VoiceDialTrailingSpace", "ATD123; ", {}, true, false),
                      lineCase("DialTakesTheRest", "ATDT123V0+CSQ", {}, true, true),
                      lineCase("PacketDial", "ATD*99#", {}, true, true), lineCase("Answer", "ATA", {}, true, true),
                      lineCase("Online", "ATO", {}, true, true),
                      lineCase("PacketData", "AT+CGDATA=\"PPP\",1", {"+CGDATA/S"}, true, true),
                      lineCase("HangUpIsNoCall", "ATH", {}),
                      lineCase("NumericResults", "ATV0", {}, false, false, false, false),
                      lineCase("VWithoutDigitIsNumeric", "ATV", {}, false, false, false, false),
                      lineCase("VerboseResults", "ATV1", {}, false, false, false, true),
                      lineCase("EchoOffThenNumeric", "ATE0V0", {}, false, false, false, false),
                      lineCase("ResetIsVerbose", "ATZ", {}, false, false, false, true),
                      lineCase("FactoryIsVerbose", "AT&F", {}, false, false, false, true),
                      lineCase("FactoryThenNumeric", "AT&FV0", {}, false, false, false, false),
                      lineCase("SRegisterValueIsNotV", "ATS0=1V1", {}, false, false, false, true),
                      lineCase("SRegisterQuery", "ATS7?", {}), lineCase("SpacesIgnored", "AT + CSQ", {"+CSQ/A"})),
    [](const auto& p) { return p.param.name; });

// Expected answers of IsCommandLine and IsRepeatLine for one line.
struct PrefixCase {
    std::string line;
    bool command;
    bool repeat;
};

class CommandPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(CommandPrefix, TellsCommandAndRepeatLinesFromText) {
    // The streamed line names the failing case.
    EXPECT_EQ(IsCommandLine(GetParam().line), GetParam().command) << GetParam().line;
    EXPECT_EQ(IsRepeatLine(GetParam().line), GetParam().repeat) << GetParam().line;
}

// AT matches in any letter case, but only at the very start, so " AT" fails; a repeat line is
// exactly "A/" or "a/", and "A/x" is neither.
INSTANTIATE_TEST_SUITE_P(Prefixes, CommandPrefix,
                         ::testing::Values(PrefixCase{"AT", true, false}, PrefixCase{"at", true, false},
                                           PrefixCase{"aT+CSQ", true, false}, PrefixCase{"A", false, false},
                                           PrefixCase{"hello", false, false}, PrefixCase{" AT", false, false},
                                           PrefixCase{"A/", false, true}, PrefixCase{"a/", false, true},
                                           PrefixCase{"A/x", false, false}, PrefixCase{"", false, false}));

} // namespace
} // namespace analyser::test
