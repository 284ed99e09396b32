// UTF-8 output of the decoders: code points appended one at a time, Windows-1251 bytes from the
// port converted whole. Every function here gives well-formed UTF-8 whatever its input.
#pragma once

#include <string>
#include <string_view>

namespace analyser::decode {

// Code points past U+10FFFF and surrogates become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
// Every byte has a character in the code page, so nothing is lost.
std::string fromCp1251(std::string_view bytes);
// Control characters other than LF become a visible mark, so a decoded text cannot break the
// lines of a table cell or hide part of itself.
std::string printable(std::string_view utf8);

} // namespace analyser::decode
