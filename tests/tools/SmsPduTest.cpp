// The message codec against octets composed by hand from the coding rules for short messages:
// 7-bit packing (with the extension table and the fill after a header), semi-octet numbers,
// alphanumeric senders, time stamps with their zone, SMS-DELIVER and SMS-SUBMIT, and the
// splitting of long texts into concatenated parts.
#include "SmsPdu.h"
#include "GsmAlphabet.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

namespace simtest {
namespace {

using namespace modemsim;

// Turns a hex literal from the tables into octets. If the literal does not parse, the two fixed
// fallback octets are returned instead, so the check still compares against real octets.
Octets hex(std::string_view digits) {
    return fromHex(digits).value_or(Octets{0xde, 0xad});
}

// One row of the packing table. It holds the text, how many fill bits come before the first
// septet, the expected packed octets in upper-case hex, and the septet count. The count exceeds
// the character count when extension characters need an escape.
struct PackCase {
    const char* name;
    std::u32string text;
    unsigned fill;
    std::string packed;
    std::size_t septets;
};

class SeptetPacking : public testing::TestWithParam<PackCase> {};

TEST_P(SeptetPacking, PacksAndUnpacksTheText) {
    const auto& c = GetParam();
    auto septets = toGsmSeptets(c.text);
    ASSERT_TRUE(septets);
    EXPECT_EQ(septets->size(), c.septets);
    // Packing is checked as hex text, and unpacking starts from that same hex, so each row tests
    // both directions against one literal. Unpacking needs the septet count because the octets
    // alone do not fix it: seven octets can hold seven septets or eight.
    EXPECT_EQ(toHex(packSeptets(*septets, c.fill)), c.packed);
    auto back = unpackSeptets(hex(c.packed), c.septets, c.fill);
    ASSERT_TRUE(back);
    EXPECT_EQ(fromGsmSeptets(*back), c.text);
}

// 'h' is 0x68 and 'e' is 0x65, so the first octet is 0x68 with the low bit of 'e' in bit 7, giving
// E8. Eight septets are 56 bits and fill exactly seven octets. With one fill bit, 'h' shifted left
// gives D0, and 'i' (0x69) starts on the next octet boundary unchanged. '@' is septet 0, so "@a"
// packs to 80 and then 0x61 >> 1 = 30.
INSTANTIATE_TEST_SUITE_P(Table, SeptetPacking,
                         testing::Values(PackCase{"EightLettersInSevenOctets", U"hellohel", 0, "E8329BFD4697D9", 8},
                                         PackCase{"TenLetters", U"hellohello", 0, "E8329BFD4697D9EC37", 10},
                                         PackCase{"ExtensionCharactersTakeTwo", U"[x]", 0, "1B1E7EE303", 5},
                                         PackCase{"AtSignIsZero", U"@a", 0, "8030", 2},
                                         PackCase{"OneFillBitAfterAHeader", U"hi", 1, "D069", 2},
                                         PackCase{"Greek", U"ΔΣ", 0, "100C", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// Cyrillic letters and a tab are in neither the default table nor its extension, so conversion
// returns no value instead of substituting a character.
TEST(GsmAlphabet, ACharacterOutsideBothTablesHasNoSeptets) {
    EXPECT_FALSE(toGsmSeptets(U"Привет"));
    EXPECT_FALSE(toGsmSeptets(U"tab\there"));
}

// Three octets are 24 bits. That is room for three septets (21 bits) but not four (28).
TEST(GsmAlphabet, UnpackingMoreSeptetsThanTheOctetsHoldFails) {
    EXPECT_FALSE(unpackSeptets(hex("E8329B"), 4));
    EXPECT_TRUE(unpackSeptets(hex("E8329B"), 3));
}

// Seven septets in seven octets leave seven spare bits, which would read as an eighth septet. A
// carriage return (0x0D) fills them, so the last octet becomes 0x0D << 1 = 1A. "*100#" is five
// septets in five octets with five spare bits, and gets nothing.
TEST(GsmAlphabet, UssdStringsEndingWithSevenSpareBitsGetACarriageReturn) {
    EXPECT_EQ(toHex(packUssd(*toGsmSeptets(U"1234567"))), "31D98C56B3DD1A");
    EXPECT_EQ(toHex(packUssd(*toGsmSeptets(U"*100#"))), "AA180C3602");
}

// One row of the address table: the number as given, the expected originator field in hex, and the
// address decodeDeliver should return. The type octet in the table is 0x91 for a leading '+', 0x81
// for other digits and 0xd0 for letters.
struct AddressCase {
    const char* name;
    std::string given;
    std::string field; // length, type, value as the TPDU carries an originator
    Address decoded;
};

class Addresses : public testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, EncodeAsTheOriginatorOfADeliver) {
    const auto& c = GetParam();
    Deliver d;
    d.originator = addressFor(c.given);
    // An empty 7-bit user data (DCS 0, no header, length 0) keeps the rest of the PDU fixed, so
    // only the address varies.
    d.data = {0x00, false, 0, {}};
    const std::string pdu = toHex(encodeDeliver(d));
    // The field begins right after the first octet, at hex offset 2.
    EXPECT_EQ(pdu.substr(2, c.field.size()), c.field) << pdu;
    auto back = decodeDeliver(encodeDeliver(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->originator, c.decoded);
}

// For digits the length octet counts digits: eleven give 0B. The digits are swapped in pairs, with
// F filling an odd last nibble (97 61 ... F7), and '*' and '#' are written as A and B, so "*100#"
// gives 1A 00 FB. For letters the length counts semi-octets of the 7-bit packing. "INFO" is 28
// bits, or 7 semi-octets. Eleven letters are 77 bits, rounded up to 20 (0x14), and longer names
// are cut to eleven.
INSTANTIATE_TEST_SUITE_P(
    Table, Addresses,
    testing::Values(AddressCase{"International", "+79161234567", "0B919761214365F7", {"+79161234567", 0x91}},
                    AddressCase{"EvenDigits", "+4412345678", "0A914421436587", {"+4412345678", 0x91}},
                    AddressCase{"ShortNumber", "0611", "04816011", {"0611", 0x81}},
                    AddressCase{"StarAndHash", "*100#", "05811A00FB", {"*100#", 0x81}},
                    AddressCase{"Alphanumeric", "INFO", "07D049A7F109", {"INFO", 0xd0}},
                    AddressCase{"AlphanumericCutToElevenCharacters",
                                "ServiceCentreOne",
                                "14D0D3B2DC9E1E978765371D",
                                {"ServiceCent", 0xd0}}),
    [](const auto& p) { return std::string(p.param.name); });

// Here the length counts octets, including the type octet: six digit octets plus 91 make 07. An
// empty number is the single octet 00. smscFieldLength returns that length plus one and ignores
// whatever follows. It fails when the buffer is shorter than the length claims.
TEST(ServiceCentreField, CountsOctetsNotDigits) {
    EXPECT_EQ(toHex(smscField("+79000000000")), "07919700000000F0");
    EXPECT_EQ(toHex(smscField("")), "00");
    EXPECT_EQ(smscFieldLength(hex("07919700000000F011")), 8u);
    EXPECT_EQ(smscFieldLength(hex("00")), 1u);
    EXPECT_FALSE(smscFieldLength(hex("0791970000")));
}

struct StampCase {
    const char* name;
    TimeStamp stamp;
    std::string octets;
    std::string text;
};

class TimeStamps : public testing::TestWithParam<StampCase> {};

TEST_P(TimeStamps, CarryTheirZoneInQuartersOfAnHour) {
    const auto& c = GetParam();
    Deliver d;
    d.originator = {"+7", 0x91};
    d.serviceCentreTime = c.stamp;
    d.data = {0x00, false, 0, {}};
    const std::string pdu = toHex(encodeDeliver(d));
    // First octet, address 01 91 F7, PID and DCS: the stamp begins at the seventh octet.
    EXPECT_EQ(pdu.substr(12, 14), c.octets) << pdu;
    // textModeTime writes the zone as a signed count of quarter hours.
    EXPECT_EQ(textModeTime(c.stamp), c.text);
    auto back = decodeDeliver(encodeDeliver(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serviceCentreTime, c.stamp);
}

// Each digit pair is swapped, so 24/12/14 becomes 42 21 41 and zone +12 becomes 21. For -20 the
// pair 2,0 swaps to 02, and the sign sets bit 3, giving 0A. +23 quarters (5 h 45 min) becomes 32.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeStamps,
    testing::Values(
        StampCase{"MoscowPlusThreeHours", {24, 12, 14, 10, 55, 3, 12}, "42214101553021", "24/12/14,10:55:03+12"},
        StampCase{"Utc", {7, 1, 2, 3, 4, 5, 0}, "70102030405000", "07/01/02,03:04:05+00"},
        StampCase{"MinusFiveHours", {99, 6, 30, 23, 59, 58, -20}, "9960033295850A", "99/06/30,23:59:58-20"},
        StampCase{"PlusFiveAndThreeQuarters", {25, 3, 1, 0, 0, 0, 23}, "52301000000032", "25/03/01,00:00:00+23"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Deliver, IsLaidOutOctetByOctet) {
    Deliver d;
    d.originator = addressFor("+79161234567");
    d.serviceCentreTime = {24, 12, 14, 10, 55, 3, 12};
    // With reference 0, ten letters fit one 7-bit part, so front() is the whole text.
    d.data = userDataFor(U"hellohello", 0).front();
    EXPECT_EQ(toHex(encodeDeliver(d)), "04"               // SMS-DELIVER, no more messages
                                       "0B919761214365F7" // originator
                                       "00"               // protocol identifier
                                       "00"               // GSM 7-bit
                                       "42214101553021"   // 14.12.24 10:55:03 +3 h
                                       "0A"               // ten septets
                                       "E8329BFD4697D9EC37");
}

// A character outside the 7-bit tables makes the part UCS-2 (DCS 08). There the length field
// counts octets: six letters are twelve octets, each letter one big-endian UTF-16 unit such as
// 041F for П.
TEST(Deliver, CyrillicTextIsCarriedInUcs2) {
    auto parts = userDataFor(U"Привет", 0);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].dcs, 0x08);
    EXPECT_FALSE(parts[0].hasHeader);
    EXPECT_EQ(parts[0].length, 12);
    EXPECT_EQ(toHex(parts[0].octets), "041F04400438043204350442");
    EXPECT_EQ(textOf(parts[0]), U"Привет");
}

struct SplitCase {
    const char* name;
    std::u32string text;
    std::vector<int> lengths; // the length field of each part
};

class LongTexts : public testing::TestWithParam<SplitCase> {};

TEST_P(LongTexts, BecomeNumberedPartsThatReadBackWhole) {
    const auto& c = GetParam();
    // 0x5a is the concatenation reference that every part's header must repeat.
    auto parts = userDataFor(c.text, 0x5a);
    ASSERT_EQ(parts.size(), c.lengths.size());
    std::u32string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].length, c.lengths[i]);
        // A text that fits one message carries no header, so the header is checked only when there
        // are several parts.
        if (parts.size() > 1) {
            ASSERT_TRUE(parts[i].hasHeader);
            // Header length 5; IEI 00 (8-bit reference), 3 octets: reference, total, sequence.
            std::string header =
                "050003" + toHex({0x5a, static_cast<std::uint8_t>(parts.size()), static_cast<std::uint8_t>(i + 1)});
            // The header takes the first six octets, which are twelve hex digits.
            EXPECT_EQ(toHex(parts[i].octets).substr(0, 12), header);
        }
        auto text = textOf(parts[i]);
        ASSERT_TRUE(text);
        // Each part decodes on its own. Joining them must give back the original, which shows no
        // character was cut across a part boundary.
        joined += *text;
    }
    EXPECT_EQ(joined, c.text);
}

// A header is six octets (48 bits), padded to seven septets, which leaves 153 septets of text per
// 7-bit part. The length field counts the header septets too: 161 letters split 153 + 8, giving
// 160 and 15, and 400 split 153, 153, 94. The euro sign is an escape plus a code. After 152 'b'
// only one septet of room is left, so the pair moves on: 159, then 7 + 2 + 10 = 19. In UCS-2 a
// part holds 134 octets of text, or 67 letters, so 150 letters give 140, 140 and 6 + 32 = 38.
INSTANTIATE_TEST_SUITE_P(Table, LongTexts,
                         testing::Values(SplitCase{"OneFullSevenBitMessage", std::u32string(160, U'a'), {160}},
                                         SplitCase{"OneSeptetMoreMakesTwoParts", std::u32string(161, U'a'), {160, 15}},
                                         SplitCase{"ThreeSevenBitParts", std::u32string(400, U'z'), {160, 160, 101}},
                                         SplitCase{"AnEscapeStaysWithItsCode",
                                                   std::u32string(152, U'b') + U"€" + std::u32string(10, U'c'),
                                                   {159, 19}},
                                         SplitCase{"OneFullUcs2Message", std::u32string(70, U'Ж'), {140}},
                                         SplitCase{"ThreeUcs2Parts", std::u32string(150, U'Ж'), {140, 140, 38}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SubmitCase {
    const char* name;
    std::string tpdu;
    bool valid;
    std::string destination;
    std::u32string text;
};

class Submits : public testing::TestWithParam<SubmitCase> {};

TEST_P(Submits, AreReadOrRejected) {
    const auto& c = GetParam();
    auto submit = decodeSubmit(hex(c.tpdu));
    // A row marked invalid must decode to no value. Valid rows also have their destination and
    // text checked.
    ASSERT_EQ(submit.has_value(), c.valid);
    if (!submit)
        return;
    EXPECT_EQ(submit->destination.text, c.destination);
    EXPECT_EQ(textOf(submit->data), c.text);
}

// The first octet selects the type and validity format: 01 is a submit with no validity, 11 adds
// one relative octet (AA), 19 adds a seven-octet absolute stamp, and 31 is relative plus a
// status-report request. 04 carries the deliver type. The next octet is the message reference. The
// user-data length must match exactly: five septets need five octets, two need two, and A1 is 161
// septets. A zero-digit destination and an address cut inside its digits are rejected too.
INSTANTIATE_TEST_SUITE_P(Table, Submits,
                         testing::Values(SubmitCase{"NoValidityPeriod",
                                                    "0100"
                                                    "0B919761214365F7"
                                                    "0000"
                                                    "05E8329BFD06",
                                                    true, "+79161234567", U"hello"},
                                         SubmitCase{"RelativeValidity",
                                                    "1100"
                                                    "0B919761214365F7"
                                                    "0000AA"
                                                    "05E8329BFD06",
                                                    true, "+79161234567", U"hello"},
                                         SubmitCase{"AbsoluteValidity",
                                                    "1900"
                                                    "04816011"
                                                    "0000"
                                                    "42211401553021"
                                                    "02E834",
                                                    true, "0611", U"hi"},
                                         SubmitCase{"Ucs2WithStatusReport",
                                                    "3100"
                                                    "04816011"
                                                    "0008AA"
                                                    "04041F0440",
                                                    true, "0611", U"Пр"},
                                         SubmitCase{"ADeliverIsNotASubmit",
                                                    "0400"
                                                    "04816011"
                                                    "0000"
                                                    "02E834",
                                                    false, "", U""},
                                         SubmitCase{"UserDataShorterThanItsLength",
                                                    "0100"
                                                    "04816011"
                                                    "0000"
                                                    "05E8329B",
                                                    false, "", U""},
                                         SubmitCase{"UserDataLongerThanItsLength",
                                                    "0100"
                                                    "04816011"
                                                    "0000"
                                                    "02E83400",
                                                    false, "", U""},
                                         SubmitCase{"MoreThan160Septets",
                                                    "0100"
                                                    "04816011"
                                                    "0000"
                                                    "A1",
                                                    false, "", U""},
                                         SubmitCase{"NoDestinationDigits",
                                                    "0100"
                                                    "0081"
                                                    "0000"
                                                    "02E834",
                                                    false, "", U""},
                                         SubmitCase{"CutInTheAddress",
                                                    "0100"
                                                    "0B9197",
                                                    false, "", U""}),
                         [](const auto& p) { return std::string(p.param.name); });

// Terminal bytes are read as Windows-1251, where CF F0 E8 are П, р, и and the euro sign is 88. A
// character with no 1251 code (Ω) is written as '?'. An invalid UTF-8 byte decodes to U+FFFD and
// decoding goes on. fromHex fails on an odd number of digits or on a non-hex digit.
TEST(TextCodec, TerminalBytesAreWindows1251AndConsoleTextUtf8) {
    EXPECT_EQ(fromTerminalBytes("\xcf\xf0\xe8"), U"При");
    EXPECT_EQ(toTerminalBytes(U"При€"), "\xcf\xf0\xe8\x88");
    EXPECT_EQ(toTerminalBytes(U"Ω"), "?");
    EXPECT_EQ(fromUtf8("Ж€x"), U"Ж€x");
    EXPECT_EQ(toUtf8(U"Ж€x"), "Ж€x");
    EXPECT_EQ(fromUtf8("\xff"
                       "a"),
              U"\uFFFDa");
    EXPECT_FALSE(fromHex("ABC"));
    EXPECT_FALSE(fromHex("0G"));
}

} // namespace
} // namespace simtest
