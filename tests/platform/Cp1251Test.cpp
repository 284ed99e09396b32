/*
 * Checks the Windows-1251 conversion against glibc's iconv for every assigned byte, then a
 * byte-for-byte round trip of all 256 values, known Cyrillic text in both directions, and the '?'
 * written for characters the code page lacks.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// glibc's converter is an independent reference for every assigned byte.
std::u32string referenceDecode(std::uint8_t byte) {
    // Opens a fresh converter for each byte; a failed open and a failed conversion both return an
    // empty string, which the caller treats as an unassigned byte.
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char in = static_cast<char>(byte);
    char32_t out[2] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return {};
    // The number of UTF-32 units produced is the bytes consumed from the output buffer divided by
    // four, so an assigned byte gives exactly one.
    return std::u32string(out, (sizeof out - outLeft) / sizeof(char32_t));
}

TEST(Cp1251, EveryAssignedByteDecodesAsTheCodePageDefinesIt) {
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        std::u32string expected = referenceDecode(static_cast<std::uint8_t>(b));
        if (expected.empty())
            continue; // unassigned in glibc's table (0x98)
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(static_cast<char32_t>(cp1251::toUnicode(static_cast<std::uint8_t>(b))), expected[0]) << "byte " << b;
        ++compared;
    }
    // At most one byte may be skipped; if iconv could not be opened, every byte would be skipped
    // and this check fails instead of passing with nothing compared.
    EXPECT_GE(compared, 255);
}

TEST(Cp1251, AllBytesSurviveARoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    QString text = cp1251::decode(bytes);
    ASSERT_EQ(text.size(), 256);
    // Decoding gives one character per byte, the unassigned byte included, so encoding restores
    // all 256 bytes in order.
    EXPECT_EQ(cp1251::encode(text), bytes);
}

TEST(Cp1251, CyrillicLettersAndSigns) {
    const QString text = QString::fromUtf8("АЯаяЁё№ Привет");
    const std::string expected("\xC0\xDF\xE0\xFF\xA8\xB8\xB9\x20\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(cp1251::encode(text), expected);
    EXPECT_EQ(cp1251::decode(expected), text);
}

TEST(Cp1251, CharactersTheCodePageLacksBecomeTheReplacement) {
    std::uint8_t byte = 0;
    EXPECT_FALSE(cp1251::fromUnicode(U'\u00E9', byte)); // é
    EXPECT_EQ(byte, '?');
    EXPECT_FALSE(cp1251::fromUnicode(U'\U0001F600', byte));
    EXPECT_EQ(cp1251::encode(QString::fromUtf8("a\u00E9\U0001F600b")), std::string("a??b"));
}

} // namespace
