// How a stored message is shown: in PDU mode its length and hex digits, in text mode its
// originator, time stamp and text (GSM 7-bit text as the terminal's characters, UCS2 and
// 8-bit data as hex digits), each under the +CSCS character set.
#pragma once

#include "GsmAlphabet.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

// What follows the status in +CMGR and +CMGL, and the prefix in +CMT:
//   PDU mode:  ",<length>" CR LF <hex>             (the length of the TPDU, without the SMSC)
//   text mode: "\"<oa>\",,\"<scts>\"" CR LF <data>
std::string messageBody(const Octets& pdu, bool textMode, const std::string& charset);

// Text typed or shown under a character set: "UCS2" as hex digits, else the terminal's bytes.
std::string terminalText(std::u32string_view text, const std::string& charset);
std::optional<std::u32string> textFromTerminal(std::string_view bytes, const std::string& charset);

} // namespace modemsim
