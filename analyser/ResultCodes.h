// Final result codes in their verbose (V1) and numeric (V0) forms.
//
// Verbose: OK, ERROR, +CME ERROR: <n|text>, +CMS ERROR: <n|text>, NO CARRIER, BUSY, NO ANSWER,
// NO DIALTONE (also written NO DIAL TONE), CONNECT and CONNECT <rate>. Numeric: 0 OK, 1 CONNECT,
// 3 NO CARRIER, 4 ERROR, 6 NO DIALTONE, 7 BUSY, 8 NO ANSWER (2 is RING, an unsolicited code).
// The numbers a modem gives to CONNECT with a rate are its maker's own: every other number up to
// three digits without a leading zero (5, 9, 10, ...) is read as CONNECT with an unknown rate.
#pragma once

#include "analyser/Row.h"

#include <optional>
#include <string_view>

namespace analyser {

struct FinalResult {
    ResultKind kind = ResultKind::Ok;
    std::string_view argument; // the <n|text> of +CME/+CMS ERROR, the rate of CONNECT (a view into the line)
    bool numeric = false;
};

// The final result `line` is (spaces around it already removed), or nothing. Numeric forms are
// read only when `numeric` is set (after ATV0): otherwise a bare number is an answer, like the
// value of ATS0?. Words are read in both formats.
std::optional<FinalResult> ClassifyResult(std::string_view line, bool numeric);

// CONNECT, NO CARRIER, BUSY, NO ANSWER, NO DIALTONE: results of a call command only; anywhere
// else they report a call on their own.
bool IsCallProgress(ResultKind kind);
// ERROR, +CME ERROR, +CMS ERROR.
bool IsError(ResultKind kind);

} // namespace analyser
