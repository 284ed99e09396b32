/*
 * Turns the answer lines of an exchange, or the lines of an unsolicited code, into readable
 * descriptions joined by newlines. describeLines() skips blanks, OK and the echoed command, tries
 * an error explanation first, lets a message header take its following lines, and otherwise sends
 * the line by its name to the decoder for it. decodeAnswer() and decodeUnsolicited() differ only
 * in the echo given.
 */
#include "analyser/decode/AnswerDecoder.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Battery.h"
#include "analyser/decode/CallCodes.h"
#include "analyser/decode/Clock.h"
#include "analyser/decode/MessageStorage.h"
#include "analyser/decode/Operator.h"
#include "analyser/decode/Registration.h"
#include "analyser/decode/SimState.h"
#include "analyser/decode/SmsAnswer.h"
#include "analyser/decode/Ussd.h"

namespace analyser::decode {
namespace {

// One information line by its name; empty when the name is not one the decoders know.
std::string describeInfo(const InfoLine& info) {
    // Names are compared exactly, so case matters here.
    const std::string& n = info.name;
    if (n == "+CSQ")
        return describeCsq(info.rest);
    if (n == "+CESQ")
        return describeCesq(info.rest);
    if (n == "+CREG" || n == "+CGREG" || n == "+CEREG") {
        // A registration line that does not parse gets an empty description.
        const auto r = parseRegistration(n, info.rest);
        return r ? describeRegistration(*r) : std::string();
    }
    if (n == "+COPS")
        return describeOperator(info.rest);
    if (n == "+CPIN")
        return describeSimState(info.rest);
    if (n == "+CBC")
        return describeBattery(info.rest);
    if (n == "+CCLK")
        return describeClock(info.rest);
    if (n == "+CUSD")
        return describeUssd(info.rest);
    if (n == "+CRING" || n == "+CLIP" || n == "+CCWA")
        return describeCallCode(n, info.rest);
    // Every name not matched above goes to the storage-code decoder.
    return describeStorageCode(n, info.rest);
}

std::string describeLines(std::string_view command, const std::vector<std::string>& lines) {
    std::string out;
    // Empty descriptions are left out, so no blank lines appear between the others.
    const auto add = [&out](const std::string& s) {
        if (!s.empty())
            out += (out.empty() ? "" : "\n") + s;
    };
    // The echoed command is skipped without regard to case; an empty command skips nothing.
    const std::string_view echo = trimmed(command);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = trimmed(lines[i]);
        if (line.empty() || line == "OK" || (!echo.empty() && equalsNoCase(line, echo))) {
            ++i;
            continue;
        }
        if (const std::string error = explainError(line); !error.empty()) {
            add(error);
            ++i;
            continue;
        }
        const InfoLine info = splitInfo(line);
        if (isMessageHeader(info.name)) {
            // next starts just after the header; describeMessageAt() moves it past the lines it
            // used as the message's.
            std::size_t next = i + 1;
            add(describeMessageAt(lines, i, next));
            i = next;
            continue;
        }
        // A line without a "+NAME:" part goes to the call-result decoder.
        add(info.name.empty() ? describeCallResult(line) : describeInfo(info));
        ++i;
    }
    return out;
}

} // namespace

std::string decodeAnswer(std::string_view command, const std::vector<std::string>& lines) {
    return describeLines(command, lines);
}

std::string decodeUnsolicited(const std::vector<std::string>& lines) {
    // No command is given, so no line is skipped as echo.
    return describeLines({}, lines);
}

} // namespace analyser::decode
