// The GSM 7-bit alphabet and the packing of septets, against octets worked out by hand and the
// test's own bit-by-bit packer.
#include "PduComposer.h"

#include "analyser/decode/Gsm7.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace analyser::decode {
namespace {

struct Packed {
    const char* text;
    unsigned fill;
    const char* hex;
};

void PrintTo(const Packed& p, std::ostream* os) {
    *os << '"' << p.text << "\" fill " << p.fill;
}

class KnownPacking : public ::testing::TestWithParam<Packed> {};

TEST_P(KnownPacking, PacksAndUnpacksToTheOctetsWorkedOutByHand) {
    const Packed& p = GetParam();
    const pdu::Octets septets = pdu::gsmSeptets(p.text);
    const auto octets = packSeptets(septets, p.fill);
    EXPECT_EQ(pdu::hex(octets), p.hex);
    EXPECT_EQ(unpackSeptets(octets, septets.size(), p.fill), septets);
}

// "h" 1101000 fills bits 0-6 of the first octet and the low bit of "e" its bit 7: E8, and so
// on; "INFO" is 1001001 1001110 1000110 1001111 → 49 A7 F1 09; "A" after one fill bit is 82;
// seven septets leave seven spare bits in their seventh octet.
INSTANTIATE_TEST_SUITE_P(Gsm7, KnownPacking,
                         ::testing::Values(Packed{"hellohello", 0, "E8329BFD4697D9EC37"}, Packed{"INFO", 0, "49A7F109"},
                                           Packed{"A", 1, "82"}, Packed{"AB", 6, "405008"}, Packed{"", 0, ""},
                                           Packed{"1234567", 0, "31D98C56B3DD00"},
                                           Packed{"12345678", 0, "31D98C56B3DD70"}));

class FillBits : public ::testing::TestWithParam<unsigned> {};

TEST_P(FillBits, EveryLengthPacksLikeTheBitByBitPackerAndComesBack) {
    const unsigned fill = GetParam();
    const std::string alphabet = "The quick brown fox jumps over the lazy dog 0123456789";
    for (std::size_t n = 0; n <= alphabet.size(); ++n) {
        const pdu::Octets septets = pdu::gsmSeptets(alphabet.substr(0, n));
        const auto octets = packSeptets(septets, fill);
        ASSERT_EQ(pdu::hex(octets), pdu::hex(pdu::pack(septets, fill))) << n << " septets";
        EXPECT_EQ(unpackSeptets(octets, n, fill), septets) << n << " septets";
        // Seven spare bits at the end read as one more (zero) septet.
        const auto all = unpackAllSeptets(octets, fill);
        ASSERT_EQ(all.size(), (octets.size() * 8 - fill) / 7) << n << " septets";
        EXPECT_TRUE(std::equal(septets.begin(), septets.end(), all.begin())) << n << " septets";
    }
}

INSTANTIATE_TEST_SUITE_P(Gsm7, FillBits, ::testing::Range(0u, 7u));

TEST(Gsm7, UnpackingStopsWhereTheOctetsEnd) {
    const std::uint8_t two[] = {0xE8, 0x32};
    // Sixteen bits hold two whole septets; a third would need five more bits.
    EXPECT_EQ(unpackSeptets(two, 10).size(), 2u);
    EXPECT_EQ(unpackSeptets(two, 10, 3).size(), 1u);
    EXPECT_TRUE(unpackSeptets({}, 5).empty());
}

struct Character {
    std::vector<std::uint8_t> septets;
    const char* utf8;
};

class Alphabet : public ::testing::TestWithParam<Character> {};

TEST_P(Alphabet, SeptetsReadAsTheirCharacters) {
    EXPECT_EQ(gsm7ToUtf8(GetParam().septets), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(DefaultTable, Alphabet,
                         ::testing::Values(Character{{0x00}, "@"}, Character{{0x01}, "£"}, Character{{0x02}, "$"},
                                           Character{{0x03}, "¥"}, Character{{0x09}, "Ç"}, Character{{0x0A}, "\n"},
                                           Character{{0x0D}, "\r"}, Character{{0x10}, "Δ"}, Character{{0x11}, "_"},
                                           Character{{0x18}, "Σ"}, Character{{0x1C}, "Æ"}, Character{{0x1E}, "ß"},
                                           Character{{0x1F}, "É"}, Character{{0x24}, "¤"}, Character{{0x40}, "¡"},
                                           Character{{0x5B}, "Ä"}, Character{{0x5F}, "§"}, Character{{0x60}, "¿"},
                                           Character{{0x7B}, "ä"}, Character{{0x7F}, "à"},
                                           Character{{0x48, 0x69}, "Hi"}));

// After an escape: the extension table; a code it lacks shows as the default character, an
// escape at the very end shows nothing.
INSTANTIATE_TEST_SUITE_P(ExtensionTable, Alphabet,
                         ::testing::Values(Character{{0x1B, 0x65}, "€"}, Character{{0x1B, 0x14}, "^"},
                                           Character{{0x1B, 0x28}, "{"}, Character{{0x1B, 0x29}, "}"},
                                           Character{{0x1B, 0x2F}, "\\"}, Character{{0x1B, 0x3C}, "["},
                                           Character{{0x1B, 0x3D}, "~"}, Character{{0x1B, 0x3E}, "]"},
                                           Character{{0x1B, 0x40}, "|"}, Character{{0x1B, 0x0A}, "\f"},
                                           Character{{0x1B, 0x41}, "A"}, Character{{0x41, 0x1B}, "A"},
                                           Character{{0x1B, 0x1B, 0x41}, " A"}));

TEST(Gsm7, EncodesExtensionCharactersAsEscapePairs) {
    const auto septets = utf8ToGsm7("€[x]");
    ASSERT_TRUE(septets.has_value());
    EXPECT_EQ(*septets, (std::vector<std::uint8_t>{0x1B, 0x65, 0x1B, 0x3C, 0x78, 0x1B, 0x3E}));
    EXPECT_EQ(gsm7ToUtf8(*septets), "€[x]");
}

TEST(Gsm7, RefusesTextOutsideItsTables) {
    EXPECT_FALSE(utf8ToGsm7("Привет").has_value());
    EXPECT_FALSE(utf8ToGsm7("\xC3").has_value()); // a cut UTF-8 sequence
    EXPECT_TRUE(utf8ToGsm7("").has_value());
    EXPECT_EQ(utf8ToGsm7("@ $"), (std::vector<std::uint8_t>{0x00, 0x20, 0x02}));
}

} // namespace
} // namespace analyser::decode
