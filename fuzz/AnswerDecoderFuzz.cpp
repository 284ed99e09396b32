// The decoders of the modem's answers, unsolicited codes and sent messages, fed any lines.
// Input: a command line, then answer lines (each ended by LF), the same lines once more as an
// unsolicited code and as the body after the "> " prompt, and the lines' bytes as an SMS PDU.
// Checked: every text is well-formed UTF-8 with no control character but LF; a signal sample
// stays in its measure's range with the level its thresholds give; an error is explained
// exactly when the line is an error result; septets packed and unpacked come back.
#include "analyser/decode/AnswerDecoder.h"
#include "analyser/decode/Gsm7.h"
#include "analyser/decode/SmsDescription.h"
#include "analyser/decode/SmsPdu.h"
#include "fuzz/FuzzSupport.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace analyser::decode;

// Well-formed UTF-8; unless `controls`, with no control character but LF.
bool wellFormed(std::string_view s, bool controls = false) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (!controls && ((c < 0x20 && c != '\n') || c == 0x7F))
                return false;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool startsNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

std::string_view trimmedLine(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isErrorResult(std::string_view line) {
    line = trimmedLine(line);
    return (line.size() == 5 && startsNoCase(line, "ERROR")) || startsNoCase(line, "+CME ERROR") ||
           startsNoCase(line, "+CMS ERROR");
}

void checkSample(std::string_view line) {
    const auto sample = signalFrom(line);
    if (!sample)
        return;
    FUZZ_CHECK(sample->level >= 0 && sample->level <= 5);
    FUZZ_CHECK(sample->level == signalLevel(sample->measure, sample->dBm));
    switch (sample->measure) {
    case SignalMeasure::Rssi:
        FUZZ_CHECK(sample->dBm >= -113 && sample->dBm <= -48);
        break;
    case SignalMeasure::Rscp:
        FUZZ_CHECK(sample->dBm >= -121 && sample->dBm <= -25);
        break;
    case SignalMeasure::Rsrp:
        FUZZ_CHECK(sample->dBm >= -141 && sample->dBm <= -44);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string command(in.until('\n'));
    std::vector<std::string> lines;
    std::string body;
    while (!in.empty()) {
        const std::string_view line = in.until('\n');
        lines.emplace_back(line);
        body += line;
        body += '\r';
    }

    FUZZ_CHECK(wellFormed(decodeAnswer(command, lines)));
    FUZZ_CHECK(wellFormed(decodeUnsolicited(lines)));
    FUZZ_CHECK(wellFormed(decodeSubmitted(command, body)));
    FUZZ_CHECK(wellFormed(decodeSubmitted("AT+CMGS=" + std::to_string(body.size() / 2), body)));
    FUZZ_CHECK(wellFormed(decodeSubmitted("AT+CMGW=\"" + command + "\"", body)));
    for (const std::string& line : lines) {
        const std::string explained = explainError(line);
        FUZZ_CHECK(wellFormed(explained));
        FUZZ_CHECK(explained.empty() != isErrorResult(line));
        checkSample(line);
    }

    // The raw bytes as a PDU each way, with and without a length to check the centre field by.
    const std::span<const std::uint8_t> octets(data, size);
    for (const SmsDirection direction : {SmsDirection::ToModem, SmsDirection::FromModem}) {
        const SmsPdu a = parseSmsPdu(octets, direction);
        FUZZ_CHECK(wellFormed(describeSms(a)));
        FUZZ_CHECK(a.tpduLength <= size);
        const std::size_t length = size > 0 ? data[0] : 0;
        const SmsPdu b = parseSmsPdu(octets, direction, length);
        FUZZ_CHECK(wellFormed(describeSms(b)));
        FUZZ_CHECK(b.scFieldPresent || b.tpduLength == size);
    }

    std::vector<std::uint8_t> septets;
    for (const std::uint8_t byte : octets)
        septets.push_back(byte & 0x7F);
    const unsigned fill = size > 0 ? data[0] % 7 : 0;
    FUZZ_CHECK(unpackSeptets(packSeptets(septets, fill), septets.size(), fill) == septets);
    // The alphabet's own controls (LF, CR, form feed) stay in the raw text.
    FUZZ_CHECK(wellFormed(gsm7ToUtf8(septets), true));
    return 0;
}
