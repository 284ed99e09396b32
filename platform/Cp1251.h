// Windows-1251 codec. Files and port traffic stay bytes; texts are converted only where they
// meet a widget. All 256 bytes decode to distinct code points and encode back to themselves.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp1251 {

// Byte written for a character the code page lacks.
inline constexpr char Replacement = '?';

char16_t toUnicode(std::uint8_t byte);
// Returns false (and sets `byte` to Replacement) when the code page lacks the character.
bool fromUnicode(char32_t codePoint, std::uint8_t& byte);

QString decode(std::string_view bytes);
std::string encode(const QString& text);

} // namespace cp1251
