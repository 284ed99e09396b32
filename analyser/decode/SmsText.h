// Messages in text mode (AT+CMGF=1): the headers of +CMGR, +CMGL, +CMT and +CDS with the text
// lines that follow them. Which layout a header has is read from the header itself: a status
// report has a bare first-octet number where a message has its quoted address. The text is
// hexadecimal UCS2 when the header's coding scheme says so or, without one, when it can only be
// that (the modem's "UCS2" character set, which writes the address the same way).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

// `name` is "+CMGR", "+CMGL", "+CMT" or "+CDS", `fields` what follows the colon, `body` the text
// lines after the header (none for a status report). Empty when the header does not parse.
std::string describeTextModeSms(std::string_view name, std::string_view fields, const std::vector<std::string>& body);

// "REC UNREAD", 0 ... as Russian; empty for anything else.
std::string storageStatusText(std::string_view stat);

} // namespace analyser::decode
