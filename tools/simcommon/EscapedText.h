// Printable renderings of raw bytes and the reverse, used by traffic logs and script files.
// Escapes: \r \n \t \\ and \xHH for any other byte outside 0x20..0x7e.
#pragma once

#include <string>
#include <string_view>

namespace sim {

std::string escapeBytes(std::string_view bytes);

// Replaces the escapes above with their bytes. Returns false for a malformed escape (a lone
// backslash at the end, \x without two hex digits, or an unknown letter).
bool unescapeBytes(std::string_view text, std::string& out);

} // namespace sim
