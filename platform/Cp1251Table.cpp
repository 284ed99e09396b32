/*
 * Maps bytes to UTF-16 in three ranges: below 0x80 to itself, 0xC0..0xFF linearly onto
 * U+0410..U+044F, and 0x80..0xBF through the High table. fromUnicode inverts the same ranges,
 * searching the table linearly.
 */
#include "platform/Cp1251Table.h"

#include <array>

namespace cp1251 {
namespace {

// 0x80..0xBF; 0x98 is unassigned in the code page and maps to the C1 control U+0098 so that
// every byte survives a round trip.
constexpr std::array<char16_t, 64> High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

char16_t toUnicode(std::uint8_t byte) {
    if (byte < 0x80)
        return byte;
    // Byte 0xC0 gives U+0410 and 0xFF gives U+044F: 64 letters in the same order as the bytes.
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return High[byte - 0x80];
}

bool fromUnicode(char32_t codePoint, std::uint8_t& byte) {
    if (codePoint < 0x80) {
        byte = static_cast<std::uint8_t>(codePoint);
        return true;
    }
    if (codePoint >= 0x0410 && codePoint <= 0x044F) {
        byte = static_cast<std::uint8_t>(0xC0 + (codePoint - 0x0410));
        return true;
    }
    // The 64 entries are searched in order and the index gives the byte, e.g. High[8] = U+20AC
    // encodes as 0x88.
    for (std::size_t i = 0; i < High.size(); ++i) {
        if (High[i] == codePoint) {
            byte = static_cast<std::uint8_t>(0x80 + i);
            return true;
        }
    }
    // Code points outside all three ranges, including surrogates and anything above U+FFFF, end
    // here.
    byte = static_cast<std::uint8_t>(Replacement);
    return false;
}

} // namespace cp1251
