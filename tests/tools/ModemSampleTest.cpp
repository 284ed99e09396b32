// The sample command list and script installed with the terminal program, run line by line
// against the modem simulator the way the program reads them: every command gets OK and each
// question its answer, so a user trying the samples on the simulator sees no ERROR.
#include "RunningModem.h"
#include "TestTerminal.h"

#include "scripts/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace simtest {
namespace {

struct Sample {
    const char* title;
    const char* file;
    std::vector<std::string> (*lines)(std::string_view bytes);
};

const Sample samples[] = {
    {"Script", "GSMcheck.ats", scripts::readTextLines},
    {"CommandList", "GSMcommands.atl", scripts::splitListLines},
};

std::string readSample(const char* name) {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/data/vantel/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A command that asks for something: a read form, or one of the execute forms that report.
bool asks(const std::string& command) {
    static const std::vector<std::string> reporting = {"ATI",     "AT+CGMI", "AT+CGMM", "AT+CGMR",
                                                       "AT+CGSN", "AT+CIMI", "AT+CSQ",  "AT&V"};
    return command.ends_with('?') || std::find(reporting.begin(), reporting.end(), command) != reporting.end();
}

class ModemSample : public testing::TestWithParam<Sample> {};

TEST_P(ModemSample, EveryLineIsAnsweredWithoutError) {
    const std::vector<std::string> lines = GetParam().lines(readSample(GetParam().file));
    ASSERT_GE(lines.size(), 5u) << GetParam().file;

    TempDir dir;
    RunningModem modem(fastModemOptions(dir.pathText(), "samples"));
    TestTerminal terminal;
    ASSERT_TRUE(modem.started() && terminal.open(modem.path()));
    for (const std::string& line : lines) {
        if (line.empty())
            continue; // an empty step sends nothing
        terminal.send(line + "\r");
        std::string answer = terminal.waitFor("\r\nOK\r\n", 2000ms);
        answer += terminal.drain(30ms); // anything after the OK, read after it
        SCOPED_TRACE(line);
        EXPECT_TRUE(answer.ends_with("\r\nOK\r\n")) << answer;
        EXPECT_EQ(answer.find("ERROR"), std::string::npos) << answer;
        if (asks(line)) {
            // Echo, then at least one line of information before the OK.
            const std::size_t echo = answer.starts_with(line + "\r") ? line.size() + 1 : 0;
            EXPECT_GT(answer.size(), echo + std::string("\r\nOK\r\n").size() + 4) << answer;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Installed, ModemSample, testing::ValuesIn(samples),
                         [](const auto& p) { return std::string(p.param.title); });

TEST(ModemSampleAnswers, SubscriberAndPacketAttachment) {
    TempDir dir;
    RunningModem modem(fastModemOptions(dir.pathText(), "imsi"));
    TestTerminal terminal;
    ASSERT_TRUE(modem.started() && terminal.open(modem.path()));
    terminal.send("ATE0\r");
    terminal.waitFor("\r\nOK\r\n");
    const std::pair<const char*, const char*> exchanges[] = {
        {"AT+CIMI", "\r\n250990000000001\r\n\r\nOK\r\n"},
        {"AT+CGATT?", "\r\n+CGATT: 1\r\n\r\nOK\r\n"},
        {"AT+CGATT=0", "\r\nOK\r\n"},
        {"AT+CGATT?", "\r\n+CGATT: 0\r\n\r\nOK\r\n"},
        {"AT+CGATT=?", "\r\n+CGATT: (0,1)\r\n\r\nOK\r\n"},
        {"AT+CGATT=2", "\r\nERROR\r\n"},
    };
    for (const auto& [command, answer] : exchanges) {
        terminal.send(std::string(command) + "\r");
        // Up to the final result however long the simulator takes, then nothing more.
        const std::string_view expected(answer);
        const std::string_view final = expected.ends_with("ERROR\r\n") ? "ERROR\r\n" : "OK\r\n";
        const std::string got = terminal.waitFor(final);
        EXPECT_EQ(got + terminal.drain(30ms), answer) << command;
    }
}

} // namespace
} // namespace simtest
