// The one entry point of the decoders: what the modem's answers, unsolicited codes and the
// messages the program sends mean, in Russian.
//
// Input lines are the modem's bytes (Windows-1251), without their CR LF; output is UTF-8, one
// fact a line ('\n' between lines), with control characters of decoded texts made visible.
// Every function is pure and may be called from any thread; none throws on any input.
#pragma once

#include "analyser/decode/ErrorTexts.h"
#include "analyser/decode/SignalQuality.h"

#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

// Russian UTF-8 meaning of a finished exchange's answer lines; empty when nothing to say. The
// echo of the command and "OK" are skipped; error results are explained.
std::string decodeAnswer(std::string_view command, const std::vector<std::string>& lines);
// The same for an unsolicited code (one or two lines, e.g. +CMT header + PDU/text body).
std::string decodeUnsolicited(const std::vector<std::string>& lines);
// The PDU/text the program sent after the "> " prompt of AT+CMGS/AT+CMGW (PDU mode: hex). The
// body may end with its Ctrl-Z; an Esc in it means the message was abandoned.
std::string decodeSubmitted(std::string_view command, std::string_view body);

// explainError() and signalFrom() are declared in the headers above.

} // namespace analyser::decode
