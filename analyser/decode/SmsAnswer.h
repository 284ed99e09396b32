// Messages as they come in answers and unsolicited codes: a header line (+CMGR, +CMGL, +CMT,
// +CDS) and its body. PDU mode is recognised from the lines themselves: a header whose fields
// are the PDU-mode ones (a bare status or index where text mode has a quoted status or
// address, at most four fields) ending in a length; the next line is its hexadecimal PDU, and a
// length that does not fit it is reported with the decoding. Anything else is text mode, whose
// body runs to the next header or final result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

bool isMessageHeader(std::string_view name);

// Decodes the message whose header is lines[at]; sets `next` to the first line after its body.
std::string describeMessageAt(const std::vector<std::string>& lines, std::size_t at, std::size_t& next);

} // namespace analyser::decode
