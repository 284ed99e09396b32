// An unsolicited code that arrives inside an answer is kept apart and the answer stays whole:
// the code is put at every byte of the echo and between every two lines of the answer, and
// each resulting stream is cut into two reads at every byte, and read byte by byte.
#include "Session.h"

#include <gtest/gtest.h>

namespace analyser::test {
namespace {

struct InsertCase {
    std::string name;
    std::string command;
    std::string answer; // after the echo
    std::string code;   // with its CR LF framing
    std::string exchange;
    std::string unsolicited;
};

bool lineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where a modem can put a code: anywhere in the echo (typed keys are echoed one by one), and
// in the answer only where a line ends, never inside a line's text.
std::vector<std::size_t> insertionPoints(const std::string& echo, const std::string& answer) {
    std::vector<std::size_t> points;
    for (std::size_t p = 0; p < echo.size(); ++p)
        points.push_back(p);
    for (std::size_t p = 0; p <= answer.size(); ++p)
        if (p == 0 || p == answer.size() || lineEnd(answer[p - 1]) || lineEnd(answer[p]))
            points.push_back(echo.size() + p);
    return points;
}

class CodeInAnswer : public ::testing::TestWithParam<InsertCase> {};

TEST_P(CodeInAnswer, IsKeptApartWhereverItComesAndHoweverItIsRead) {
    const InsertCase& c = GetParam();
    const std::string echo = c.command + "\r";
    const std::string whole = echo + c.answer;
    const Lines expected{c.exchange, c.unsolicited};
    const auto points = insertionPoints(echo, c.answer);
    ASSERT_GT(points.size(), echo.size() + 3);
    for (std::size_t at : points) {
        const std::string stream = whole.substr(0, at) + c.code + whole.substr(at);
        for (std::size_t cut = 0; cut <= stream.size() + 1; ++cut) {
            Session s;
            s.send(c.command + "\r", 100);
            if (cut <= stream.size())
                s.answerInReads(stream, {cut}, 130);
            else
                s.answerByteByByte(stream, 130);
            ASSERT_EQ(describe(s.analyser.rows()), expected)
                << "code at " << at << ", " << (cut <= stream.size() ? "cut at " + std::to_string(cut) : "bytewise");
            ASSERT_EQ(s.analyser.rows().front().durationMs(), 30);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodeInAnswer,
    ::testing::Values(
        InsertCase{"Ring", "AT+CSQ", "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", "\r\nRING\r\n", "AT+CSQ => +CSQ: 14,99 / OK",
                   "~ RING"},
        InsertCase{"NewMessage", "AT+CPMS?", "\r\n+CPMS: \"SM\",2,20,\"SM\",2,20,\"SM\",2,20\r\n\r\nOK\r\n",
                   "\r\n+CMTI: \"SM\",3\r\n", "AT+CPMS? => +CPMS: \"SM\",2,20,\"SM\",2,20,\"SM\",2,20 / OK",
                   "~ +CMTI: \"SM\",3"},
        InsertCase{"RegistrationDuringItsQuery", "AT+CREG?", "\r\n+CREG: 2,1,\"1A2B\",\"0000C3D4\",7\r\n\r\nOK\r\n",
                   "\r\n+CREG: 5,\"1A2C\",\"0000C3D5\",7\r\n", "AT+CREG? => +CREG: 2,1,\"1A2B\",\"0000C3D4\",7 / OK",
                   "~ +CREG: 5,\"1A2C\",\"0000C3D5\",7"},
        InsertCase{"MessageWithBodyInAList", "AT+CMGL=4",
                   "\r\n+CMGL: 1,1,,22\r\n0791974101000070040B919761214365F700004250100100000003C8341B\r\n\r\nOK\r\n",
                   "\r\n+CMT: ,22\r\n0791974101000070040B919761214365F700004250100100002103C3301B\r\n",
                   "AT+CMGL=4 => +CMGL: 1,1,,22 / "
                   "0791974101000070040B919761214365F700004250100100000003C8341B / OK",
                   "~ +CMT: ,22 / 0791974101000070040B919761214365F700004250100100002103C3301B"},
        InsertCase{"CallEndedDuringACommand", "AT+CSQ", "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", "\r\nNO CARRIER\r\n",
                   "AT+CSQ => +CSQ: 14,99 / OK", "~ NO CARRIER"},
        InsertCase{"NetworksAnswerDuringTheRequest", "AT+CUSD=1,\"*100#\",15", "\r\nOK\r\n",
                   "\r\n+CUSD: 0,\"Balance 10.00\",15\r\n", "AT+CUSD=1,\"*100#\",15 => OK",
                   "~ +CUSD: 0,\"Balance 10.00\",15"},
        InsertCase{"ForeignName", "AT+CGACT=1,1", "\r\nOK\r\n", "\r\n+CGEV: ME PDN ACT 1\r\n", "AT+CGACT=1,1 => OK",
                   "~ +CGEV: ME PDN ACT 1"},
        InsertCase{"CallerDuringItsQuery", "AT+CLIP?", "\r\n+CLIP: 1,1\r\n\r\nOK\r\n",
                   "\r\n+CLIP: \"+79161234567\",145,,,,0\r\n", "AT+CLIP? => +CLIP: 1,1 / OK",
                   "~ +CLIP: \"+79161234567\",145,,,,0"},
        InsertCase{"LongAnswer", "ATI", "\r\nModem X\r\nRevision 1.0\r\nIMEI 490154203237518\r\n\r\nOK\r\n",
                   "\r\n+CRING: VOICE\r\n", "ATI => Modem X / Revision 1.0 / IMEI 490154203237518 / OK",
                   "~ +CRING: VOICE"}),
    [](const auto& p) { return p.param.name; });

} // namespace
} // namespace analyser::test
