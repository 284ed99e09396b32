/*
 * Checks ClassifyUnsolicited, which decides whether a received line is an unsolicited code. It
 * works from the line, the running command line (parsed by ParseCommandLine, or null for none) and
 * whether numeric results are in use. When it is a code, it gives the code's name, its kind and
 * whether a body line follows. Listed codes are codes whatever runs, except when the running
 * command shares their name and the line has the shape of its answer. Other prefixed codes are
 * Foreign unless a command of that name is running. CodeName takes the prefixed name before a
 * colon.
 */
#include "analyser/UnsolicitedCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace analyser::test {
namespace {

// kind and hasBody are checked only when unsolicited is true.
struct CodeCase {
    std::string line;
    std::string running; // the command line in progress; empty for none
    bool unsolicited;
    std::string name;
    UnsolicitedKind kind = UnsolicitedKind::Listed;
    bool hasBody = false;
};

class CodeLine : public ::testing::TestWithParam<CodeCase> {};

// Ambiguous cases for a query: '+CREG: 0,1', or the form that starts with a mode, is the answer. A
// lone '+CREG: 5', or '+CREG: 1' followed by a location, is a code. A =? answer in parentheses is
// the answer. '+CUSD: 0,"..."' is a code even during AT+CUSD? or AT+CUSD=..., while '+CUSD: 1'
// answers AT+CUSD?.
TEST_P(CodeLine, IsUnsolicitedOrBelongsToTheCommand) {
    const CodeCase& c = GetParam();
    const CommandLine running = ParseCommandLine(c.running);
    // Numeric results are off here, so a bare digit is never a code.
    const auto m = ClassifyUnsolicited(c.line, c.running.empty() ? nullptr : &running, false);
    ASSERT_EQ(m.has_value(), c.unsolicited) << c.line << " during " << c.running;
    if (!m)
        return;
    EXPECT_EQ(m->name, c.name);
    EXPECT_EQ(m->kind, c.kind);
    EXPECT_EQ(m->hasBody, c.hasBody);
}

const auto Foreign = UnsolicitedKind::Foreign;

// Listed codes are codes with or without a command running. +CMT, +CBM and the one-number +CDS say
// a body line follows. The long +CDS relies on the defaults: Listed, with no body.
INSTANTIATE_TEST_SUITE_P(
    ByNature, CodeLine,
    ::testing::Values(
        CodeCase{"RING", "", true, "RING", UnsolicitedKind::Listed, false},
        CodeCase{"RING", "AT+CSQ", true, "RING", UnsolicitedKind::Listed, false},
        CodeCase{"+CRING: VOICE", "", true, "+CRING", UnsolicitedKind::Listed, false},
        CodeCase{"+CMTI: \"SM\",3", "AT+CMGL=4", true, "+CMTI", UnsolicitedKind::Listed, false},
        CodeCase{"+CMT: ,24", "", true, "+CMT", UnsolicitedKind::Listed, true},
        CodeCase{"+CMT: \"+79161234567\",,\"24/05/01,10:00:00+12\"", "", true, "+CMT", UnsolicitedKind::Listed, true},
        CodeCase{"+CBM: 88", "", true, "+CBM", UnsolicitedKind::Listed, true},
        CodeCase{"+CDS: 25", "", true, "+CDS", UnsolicitedKind::Listed, true},
        CodeCase{"+CDS: 6,12,\"+7916\",145,\"24/05/01,10:00:00+12\",\"24/05/01,10:00:05+12\",0", "", true, "+CDS"},
        CodeCase{"+CDSI: \"SR\",1", "", true, "+CDSI", UnsolicitedKind::Listed, false},
        CodeCase{"+CUSD: 0,\"Balance 10\",15", "", true, "+CUSD", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: 1", "", true, "+CREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CGREG: 5,\"1A2B\",\"0000C3D4\",7", "", true, "+CGREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CEREG: 1,\"1A2B\",\"0C3D4E5F\",7", "AT+CSQ", true, "+CEREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CLIP: \"+79161234567\",145", "", true, "+CLIP", UnsolicitedKind::Listed, false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// A code with the running command's name is its answer, in any letter case and also as a later
// command of a compound line. With another command running, or none, it is Foreign, and the ^
// prefix behaves like +.
INSTANTIATE_TEST_SUITE_P(
    ByName, CodeLine,
    ::testing::Values(CodeCase{"+CSQ: 14,99", "AT+CSQ", false, "", UnsolicitedKind::Listed, false},
                      CodeCase{"+csq: 14,99", "AT+CSQ", false, "", UnsolicitedKind::Listed, false},
                      CodeCase{"+CSQ: 14,99", "AT+CREG?", true, "+CSQ", Foreign, false},
                      CodeCase{"+CSQ: 14,99", "", true, "+CSQ", Foreign, false},
                      CodeCase{"+CMGL: 1,0,,24", "AT+CMGF=0;+CMGL=4", false, "", UnsolicitedKind::Listed, false},
                      CodeCase{"^SYSINFO: 2,3,0,5,1", "AT^SYSINFO", false, "", UnsolicitedKind::Listed, false},
                      CodeCase{"^RSSI: 17", "AT^SYSINFO", true, "^RSSI", Foreign, false},
                      CodeCase{"+CMGS: 12", "AT+CMGS=23", false, "", UnsolicitedKind::Listed, false},
                      CodeCase{"+COPS: (2,\"MTS\",\"MTS\",\"25001\",2),,(0-4),(0-2)", "AT+COPS=?", false, "",
                               UnsolicitedKind::Listed, false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// A code of the running command's own name is told apart by its shape.
INSTANTIATE_TEST_SUITE_P(
    Ambiguous, CodeLine,
    ::testing::Values(
        CodeCase{"+CREG: 0,1", "AT+CREG?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: 2,1,\"1A2B\",\"0000C3D4\",7", "AT+CREG?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: 1,\"1A2B\",\"0000C3D4\",7", "AT+CREG?", true, "+CREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: 5", "AT+CREG?", true, "+CREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: 1", "AT+CREG=1", true, "+CREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CREG: (0-2)", "AT+CREG=?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CGREG: 0,1", "AT+CGREG?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CGREG: 1,\"1A2B\",\"0000C3D4\"", "AT+CGREG?", true, "+CGREG", UnsolicitedKind::Listed, false},
        CodeCase{"+CEREG: 2,1,\"1A2B\",\"0C3D4E5F\",7", "AT+CEREG?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CLIP: 1,1", "AT+CLIP?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CLIP: \"+79161234567\",145,,,,0", "AT+CLIP?", true, "+CLIP", UnsolicitedKind::Listed, false},
        CodeCase{"+CLIP: (0,1)", "AT+CLIP=?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CUSD: 1", "AT+CUSD?", false, "", UnsolicitedKind::Listed, false},
        CodeCase{"+CUSD: 0,\"Balance 10\",15", "AT+CUSD?", true, "+CUSD", UnsolicitedKind::Listed, false},
        CodeCase{"+CUSD: 0,\"Balance 10\",15", "AT+CUSD=1,\"*100#\",15", true, "+CUSD", UnsolicitedKind::Listed, false},
        CodeCase{"+CUSD: 4", "AT+CUSD=1,\"*100#\",15", true, "+CUSD", UnsolicitedKind::Listed, false}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// Final results, error reports, plain text, a name without a colon, a bare '+' or '+:', and digits
// are never codes.
INSTANTIATE_TEST_SUITE_P(NotCodes, CodeLine,
                         ::testing::Values(CodeCase{"OK", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"+CME ERROR: 10", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"Call Ready", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"+CLAC", "AT+CLAC", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"+", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"+:", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"0791", "", false, "", UnsolicitedKind::Listed, false},
                                           CodeCase{"2", "", false, "", UnsolicitedKind::Listed, false}),
                         [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(NumericRing, TwoIsRingOnlyAfterV0) {
    ASSERT_TRUE(ClassifyUnsolicited("2", nullptr, true).has_value());
    EXPECT_EQ(ClassifyUnsolicited("2", nullptr, true)->name, "RING");
    EXPECT_FALSE(ClassifyUnsolicited("2", nullptr, false).has_value());
}

// A name needs a + or ^ prefix and a colon with no space before it; the space after the colon is
// optional.
TEST(CodeNames, AreThePrefixedNameBeforeTheColon) {
    EXPECT_EQ(CodeName("+CSQ: 1,2"), "+CSQ");
    EXPECT_EQ(CodeName("^RSSI:17"), "^RSSI");
    EXPECT_EQ(CodeName("+CME ERROR: 1"), "");
    EXPECT_EQ(CodeName("CSQ: 1"), "");
    EXPECT_EQ(CodeName("+CSQ"), "");
}

} // namespace
} // namespace analyser::test
