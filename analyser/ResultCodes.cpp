/*
 * Decides whether a received line is a final result code, and of which kind. ClassifyResult
 * chooses by the first character: digits are read as the numeric form only when `numeric` is set;
 * '+' matches only +CME ERROR or +CMS ERROR, keeping the argument; CONNECT may carry an argument;
 * other lines must equal one word form exactly. Any other line is no result. IsCallProgress and
 * IsError group the kinds for callers.
 */
#include "analyser/ResultCodes.h"

#include <array>
#include <utility>

namespace analyser {

namespace {

// The line must start with `prefix`. The argument is what follows it, without leading spaces:
// "+CME ERROR: 10" gives "10".
std::string_view afterPrefix(std::string_view line, std::string_view prefix) {
    line.remove_prefix(prefix.size());
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    return line;
}

std::optional<FinalResult> numericResult(std::string_view line) {
    // Only one to three digits without a leading zero are accepted: "0" and "12" pass, but "05"
    // and "1000" do not.
    if (line.empty() || line.size() > 3 || (line.size() > 1 && line.front() == '0'))
        return std::nullopt;
    int code = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        code = code * 10 + (c - '0');
    }
    // Any number not listed below, such as 1, 5 or 12, is read as a CONNECT.
    ResultKind kind = ResultKind::Connect; // 1, and the makers' CONNECT <rate> numbers
    switch (code) {
    case 0:
        kind = ResultKind::Ok;
        break;
    case 2:
        // 2 is RING, an unsolicited code rather than a final result.
        return std::nullopt; // RING
    case 3:
        kind = ResultKind::NoCarrier;
        break;
    case 4:
        kind = ResultKind::Error;
        break;
    case 6:
        kind = ResultKind::NoDialtone;
        break;
    case 7:
        kind = ResultKind::Busy;
        break;
    case 8:
        kind = ResultKind::NoAnswer;
        break;
    default:
        break;
    }
    return FinalResult{kind, {}, true};
}

} // namespace

std::optional<FinalResult> ClassifyResult(std::string_view line, bool numeric) {
    static constexpr std::array<std::pair<std::string_view, ResultKind>, 7> Exact{{
        {"OK", ResultKind::Ok},
        {"ERROR", ResultKind::Error},
        {"NO CARRIER", ResultKind::NoCarrier},
        {"BUSY", ResultKind::Busy},
        {"NO ANSWER", ResultKind::NoAnswer},
        {"NO DIALTONE", ResultKind::NoDialtone},
        {"NO DIAL TONE", ResultKind::NoDialtone},
    }};
    if (line.empty())
        return std::nullopt;
    const char first = line.front();
    // In word mode a line of digits is never a result, so a value like "23" stays an answer line.
    if (first >= '0' && first <= '9')
        return numeric ? numericResult(line) : std::nullopt;
    if (first == '+') {
        if (line.starts_with("+CME ERROR:"))
            return FinalResult{ResultKind::CmeError, afterPrefix(line, "+CME ERROR:"), false};
        if (line.starts_with("+CMS ERROR:"))
            return FinalResult{ResultKind::CmsError, afterPrefix(line, "+CMS ERROR:"), false};
        return std::nullopt;
    }
    // "CONNECT" on its own or followed by a space matches, but "CONNECTED" does not.
    if (line.starts_with("CONNECT") && (line.size() == 7 || line[7] == ' '))
        return FinalResult{ResultKind::Connect, afterPrefix(line, "CONNECT"), false};
    // The comparison is exact and case-sensitive, so "ok" or "OK " is not a result.
    for (const auto& [text, kind] : Exact)
        if (line == text)
            return FinalResult{kind, {}, false};
    return std::nullopt;
}

bool IsCallProgress(ResultKind kind) {
    return kind == ResultKind::Connect || kind == ResultKind::NoCarrier || kind == ResultKind::Busy ||
           kind == ResultKind::NoAnswer || kind == ResultKind::NoDialtone;
}

bool IsError(ResultKind kind) {
    return kind == ResultKind::Error || kind == ResultKind::CmeError || kind == ResultKind::CmsError;
}

} // namespace analyser
