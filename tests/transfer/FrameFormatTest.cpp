/*
 * Checks the exact bytes the frame:: builders produce, how fieldText reads a fixed-width field,
 * and which texts parseDigits, parseWholeNumber and parseCount accept. Expected frames are written
 * out as tag, zero-padded fields, then tag, so each test states the width of every field.
 */
#include "transfer/FrameFormat.h"
#include "TransferTestSupport.h"
#include "transfer/WholeNumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace transfer::test {
namespace {

frame::NameField nameField(std::string_view name) {
    // Value-initialised, so the bytes after the copied text stay zero, which is the padding the
    // expected frames spell out.
    frame::NameField field{};
    std::copy(name.begin(), name.end(), field.begin());
    return field;
}

frame::SizeField sizeField(std::string_view size) {
    frame::SizeField field{};
    std::copy(size.begin(), size.end(), field.begin());
    return field;
}

TEST(FrameFormat, AnnouncementCarriesNameAndSizeBetweenItsTags) {
    // Name field 10 + 40 = 50 bytes, size field 5 + 15 = 20 bytes.
    const std::string expected = "FNFN0" + std::string("report.bin") + zeros(40) + "40000" + zeros(15) + "FNFN1";
    EXPECT_EQ(text(frame::announcement(nameField("report.bin"), sizeField("40000"))), expected);
}

TEST(FrameFormat, AnswersAreTheTwoFixedFrames) {
    EXPECT_EQ(text(frame::answer("RECEIVEOK")), "FOFO0RECEIVEOKFOFO1");
    EXPECT_EQ(text(frame::answer("RECEIVENO")), "FOFO0RECEIVENOFOFO1");
}

TEST(FrameFormat, ErrorReportsAreTheTwoFixedFrames) {
    EXPECT_EQ(text(frame::errorReport("FILENAME")), "ERER0FILENAMEERER1");
    EXPECT_EQ(text(frame::errorReport("DATASEND")), "ERER0DATASENDERER1");
}

TEST(FrameFormat, AcknowledgementWritesTheNumberFromTheFieldStart) {
    EXPECT_EQ(text(frame::packetAck(1)), "DODO0" + std::string("1") + zeros(9) + "DODO1");
    EXPECT_EQ(text(frame::packetAck(65536)), "DODO0" + std::string("65536") + zeros(5) + "DODO1");
}

TEST(FrameFormat, OneBytePacketIsTwentyNineBytes) {
    // Every byte starts as 0xEE and the data byte is placed at offset 23 (5 + 10 + 8) before
    // framing. The expected text therefore shows that framePacket writes all the tags and fields
    // around the data, in place.
    Bytes packet(29, 0xEE);
    packet[23] = 'x';
    frame::framePacket(packet, 1, 1);
    EXPECT_EQ(text(packet), "DTDT0" + std::string("1") + zeros(9) + "1" + zeros(7) + "x" + "DTDT1");
}

// Reading 10 bytes from offset 5 stops at the first zero, at the field width when digits run on,
// and at the frame's end when the frame is shorter. It gives empty text when the offset lies past
// the end.
TEST(FrameFormat, FieldTextStopsAtZeroAtFieldEndAndAtFrameEnd) {
    const Bytes frame = bytes("DODO0" + std::string("12") + zeros(8) + "DODO1");
    EXPECT_EQ(frame::fieldText(frame, 5, 10), "12");
    const Bytes full = bytes("DODO01234567890123DODO1");
    EXPECT_EQ(frame::fieldText(full, 5, 10), "1234567890");
    const Bytes cut = bytes("DODO0123");
    EXPECT_EQ(frame::fieldText(cut, 5, 10), "123");
    EXPECT_EQ(frame::fieldText(cut, 20, 10), "");
}

struct DigitsCase {
    std::string digits;
    std::optional<std::int32_t> value;
};

class FrameNumber : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FrameNumber, IsReadOnlyFromPlainDecimalDigits) {
    EXPECT_EQ(parseDigits(GetParam().digits), GetParam().value);
}

// Leading zeros are accepted. Empty text, a sign, a space, a letter and 2147483648, one past the
// largest int32, are all rejected.
INSTANTIATE_TEST_SUITE_P(Table, FrameNumber,
                         ::testing::Values(DigitsCase{"1", 1}, DigitsCase{"0010", 10}, DigitsCase{"", std::nullopt},
                                           DigitsCase{"12a", std::nullopt}, DigitsCase{"-1", std::nullopt},
                                           DigitsCase{" 1", std::nullopt}, DigitsCase{"2147483647", 2147483647},
                                           DigitsCase{"2147483648", std::nullopt}));

// parseWholeNumber allows surrounding spaces and a minus sign but not a letter O in place of a
// zero. parseCount rejects negatives but accepts zero.
TEST(WholeNumberText, AcceptsSignAndSpacesButCountsMustNotBeNegative) {
    EXPECT_EQ(parseWholeNumber(" 90000 "), 90000);
    EXPECT_EQ(parseWholeNumber("-5"), -5);
    EXPECT_EQ(parseWholeNumber("9O000"), std::nullopt);
    EXPECT_EQ(parseCount("-5"), std::nullopt);
    EXPECT_EQ(parseCount("0"), 0);
    EXPECT_EQ(conversionError("abc"), "'abc' не является целым числом");
}

} // namespace
} // namespace transfer::test
