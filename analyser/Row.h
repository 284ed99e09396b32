// One record of the analysed exchange: a command with its answer and final result, or an
// unsolicited result code kept apart. Texts are the port's bytes (Windows-1251), without CR/LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace analyser {

enum class RowType {
    Exchange,    // a command line sent and what the modem answered to it
    Unsolicited, // a code or line the modem sent on its own
};

// How an exchange ended.
enum class ResultKind {
    Running, // no final result yet
    Ok,
    Error,
    CmeError, // +CME ERROR: <n|text>
    CmsError, // +CMS ERROR: <n|text>
    NoCarrier,
    Busy,
    NoAnswer,
    NoDialtone,
    Connect,    // CONNECT[ <rate>]
    Unanswered, // the next command line was sent before any final result came
    Cancelled,  // an SMS text ended with Esc, then the next command came before a final result
};

// Why a line was taken as unsolicited.
enum class UnsolicitedKind {
    Listed,  // a code that is unsolicited by nature: RING, +CMTI, +CREG: <stat>, NO CARRIER outside a call ...
    Foreign, // a +NAME: line whose name is not one of the running command's
    Stray,   // any other line while no command runs (a start-up banner, a late OK)
};

// How the text sent after the "> " prompt of +CMGS/+CMGW/+CMGC ended.
enum class BodyEnd {
    None,   // no text, or not ended yet
    CtrlZ,  // 0x1A: the text is to be sent or stored
    Escape, // 0x1B: the text was cancelled
};

struct Row {
    std::uint64_t id = 0; // 1, 2, 3 ... in the order rows began; never reused
    RowType type = RowType::Exchange;

    // Exchange: the time of the command's CR (of the '/' of A/). Unsolicited: of its first line.
    std::int64_t startMs = 0;
    // Exchange: the time of the final result, or of the command that closed it unanswered;
    // -1 while running. Unsolicited: the time of its last line.
    std::int64_t endMs = -1;

    // Exchange: the answer lines, without the echo and the final result. Unsolicited: its lines
    // (the header, and for +CMT, +CBM and a PDU-mode +CDS the body line after it).
    std::vector<std::string> lines;
    std::size_t droppedLines = 0; // lines past the per-row limit, not kept

    // Exchange only.
    std::string command; // the line as sent, up to its CR, after the modem's backspace editing
    std::string repeats; // for "A/": the command line it repeats (empty if none was sent before)
    ResultKind result = ResultKind::Running;
    std::string resultLine;     // the final result as received ("OK", "+CME ERROR: 10", "0")
    std::string resultArgument; // +CME/+CMS ERROR: the <n|text>; CONNECT: the rate; else empty
    bool numericResult = false; // the result came as a number (after ATV0)

    // Exchange of +CMGS, +CMGW or +CMGC: the "> " prompt and the text sent after it.
    std::int64_t promptMs = -1; // the first prompt; -1 if none came
    std::string body;           // bytes sent after the command up to Ctrl-Z or Esc (CRs kept)
    BodyEnd bodyEnd = BodyEnd::None;
    std::int64_t bodyEndMs = -1;
    bool bodyTruncated = false; // the text was longer than the limit; its start is kept

    // Unsolicited only.
    std::string name; // "RING", "NO CARRIER", "+CMTI", "+XYZ"; empty for a stray line
    UnsolicitedKind unsolicited = UnsolicitedKind::Stray;

    bool finished() const { return type == RowType::Unsolicited || result != ResultKind::Running; }
    // Milliseconds from start to end; -1 while running.
    std::int64_t durationMs() const { return endMs < 0 ? -1 : endMs - startMs; }
};

// The Russian name of an ending without a result line ("без ответа", "отменено",
// "выполняется"), or the result code's own text (UTF-8).
std::string_view ResultKindText(ResultKind kind);

} // namespace analyser
