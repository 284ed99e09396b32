// Windows-1251 <-> UTF-8 for the texts the cores put on the wire, in files and on the screen.
// The cores hold messages and names as UTF-8 and send or store single-byte text.
#pragma once

#include <string>
#include <string_view>

namespace transfer {

// Characters the code page lacks, and malformed UTF-8, become '?'.
std::string toCp1251(std::string_view utf8);
// Every byte has a character, so this is exact and reversible.
std::string fromCp1251(std::string_view bytes);
// The code point of one Windows-1251 byte.
char32_t cp1251CodePoint(unsigned char byte);

} // namespace transfer
