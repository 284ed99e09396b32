// The Windows-1251 code page as a table: every byte has a code point (0x98, unassigned in the
// code page, keeps its own C1 code so all 256 bytes survive a round trip). No Qt, so the plain
// C++ cores share it with the windows.
#pragma once

#include <cstdint>

namespace cp1251 {

// Byte written for a character the code page lacks.
inline constexpr char Replacement = '?';

char16_t toUnicode(std::uint8_t byte);
// Returns false (and sets `byte` to Replacement) when the code page lacks the character.
bool fromUnicode(char32_t codePoint, std::uint8_t& byte);

} // namespace cp1251
