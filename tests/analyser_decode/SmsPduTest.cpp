// SMS PDUs composed by hand from the field layouts of the standards: SMS-DELIVER with and
// without a service centre, UCS2 Cyrillic, alphanumeric senders, concatenated parts, status
// reports and SMS-SUBMIT with each validity period format.
#include "PduComposer.h"

#include "analyser/decode/SmsDescription.h"
#include "analyser/decode/SmsPdu.h"
#include "analyser/decode/SmsTime.h"

#include <gtest/gtest.h>

#include <optional>

namespace analyser::decode {
namespace {

using pdu::Octets;
using pdu::operator+;

// Every octet written out by hand:
//   07 91 97 99 21 43 65 F7   service centre +79991234567 (7 octets follow, international)
//   04                        SMS-DELIVER, no more messages waiting
//   0B 91 97 00 21 43 65 F7   originator +79001234567 (11 digits)
//   00 00                     protocol 0, GSM 7-bit
//   42 50 10 21 43 65 21      24-05-01 12:34:56, zone +12 quarters
//   0A E8 32 9B FD 46 97 D9 EC 37   ten septets "hellohello"
constexpr const char* HandDeliver = "07919799214365F7040B919700214365F70000425010214365210AE8329BFD4697D9EC37";
// The hand-made PDU has 36 octets, and the service-centre field takes 8 of them: the length octet
// 07 plus seven more. That leaves 28, the length of the TPDU alone.
constexpr std::size_t HandTpduLength = 28;

// Converts the hex string two characters at a time. HandDeliver has an even count of hex digits,
// so no half octet is left over.
Octets handDeliver() {
    Octets out;
    const std::string hex = HandDeliver;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A shared timestamp, used as deliverTpdu's default and as the first time in every status report.
// A zone of 12 quarter-hours produces the UTC+03:00 seen in the expected texts.
const Octets Time = pdu::timestamp(24, 5, 1, 12, 34, 56, 12);

// Builds an SMS-DELIVER TPDU with no centre field. Its layout is the first octet, the originator
// address, protocol 00, the coding scheme, the timestamp, and the user data with its length octet.
// The default first octet 04 sets only the no-more-messages bit, so moreMessages stays false.
Octets deliverTpdu(const Octets& sender, std::uint8_t dcs, const Octets& userData, std::uint8_t first = 0x04,
                   const Octets& time = Time) {
    return Octets{first} + sender + Octets{0x00, dcs} + time + userData;
}

// Compares the composer with the hand-written octets, so every other test that uses the composer
// rests on a layout checked once by hand.
TEST(SmsPdu, TheComposerWritesTheHandMadePdu) {
    const Octets composed = pdu::scAddress("+79991234567") +
                            deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, pdu::userData7("hellohello"));
    EXPECT_EQ(pdu::hex(composed), HandDeliver);
}

TEST(SmsPdu, DescribesTheHandMadeDeliverLineByLine) {
    // A TPDU length of 28, smaller than the 36 octets passed, tells the parser that a centre field
    // comes first.
    const SmsPdu p = parseSmsPdu(handDeliver(), SmsDirection::ToModem, HandTpduLength);
    EXPECT_EQ(describeSms(p), "SMS-DELIVER (входящее сообщение)\n"
                              "Центр SMS: +79991234567\n"
                              "Отправитель: +79001234567\n"
                              "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                              "Кодировка: 7 бит (алфавит GSM)\n"
                              "Текст: hellohello");
}

// One SMS-DELIVER case for the parameterised test: its octets, the length handed to the parser,
// and every decoded field that is expected back.
struct Deliver {
    const char* name;
    Octets octets;
    // When this is nullopt, no length is passed, and the parser must decide from the octets alone
    // whether a centre field is present.
    std::optional<std::size_t> tpduLength;
    // scField says whether a centre length octet exists at all. It differs from centre, which is
    // also empty when that octet is 00.
    bool scField;
    std::optional<std::string> centre;
    std::string sender;
    // The type of number as decoded: 1 for international, 5 for alphanumeric and 0 for unknown in
    // these cases.
    int senderType;
    Alphabet alphabet;
    std::string text;
    std::string time;
    // Only set when the coding scheme carries a class, as the flash case's coding 10 does.
    std::optional<int> messageClass = std::nullopt;
};

// Makes GoogleTest print a failing case by its name instead of dumping the octet vector.
void PrintTo(const Deliver& d, std::ostream* os) {
    *os << d.name;
}

std::vector<Deliver> deliverCases() {
    const Octets sc = pdu::scAddress("+79991234567");
    const Octets hello = deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, pdu::userData7("hellohello"));
    // EmptyCentre has a centre field of length zero, so the field exists but names no centre.
    // NoCentreField passes the full size as the TPDU length, so its first octet is read as the
    // TPDU's. CentreWithoutLength must find the centre unaided. WestOfGreenwich uses -14
    // quarter-hours, printed as UTC-03:30, with year 99 read as 2099. EightBitData (coding 04)
    // expects its octets back as hex. FlashMessage (coding 10) expects class 0.
    return {
        {"HandMade", handDeliver(), HandTpduLength, true, "+79991234567", "+79001234567", 1, Alphabet::Gsm7,
         "hellohello", "01.05.2024 12:34:56 UTC+03:00"},
        {"EmptyCentre", Octets{0x00} + hello, hello.size(), true, std::nullopt, "+79001234567", 1, Alphabet::Gsm7,
         "hellohello", "01.05.2024 12:34:56 UTC+03:00"},
        {"NoCentreField", hello, hello.size(), false, std::nullopt, "+79001234567", 1, Alphabet::Gsm7, "hellohello",
         "01.05.2024 12:34:56 UTC+03:00"},
        {"CentreWithoutLength", sc + hello, std::nullopt, true, "+79991234567", "+79001234567", 1, Alphabet::Gsm7,
         "hellohello", "01.05.2024 12:34:56 UTC+03:00"},
        {"Ucs2Cyrillic", sc + deliverTpdu(pdu::tpAddress("+79001234567"), 0x08, pdu::userData16("Привет, мир! Ёж")),
         std::nullopt, true, "+79991234567", "+79001234567", 1, Alphabet::Ucs2, "Привет, мир! Ёж",
         "01.05.2024 12:34:56 UTC+03:00"},
        {"AlphanumericSender", sc + deliverTpdu(pdu::alphanumericAddress("INFO"), 0x00, pdu::userData7("Balance 100")),
         std::nullopt, true, "+79991234567", "INFO", 5, Alphabet::Gsm7, "Balance 100", "01.05.2024 12:34:56 UTC+03:00"},
        {"AlphanumericSenderOfSixLetters",
         sc + deliverTpdu(pdu::alphanumericAddress("MyBank"), 0x00, pdu::userData7("Code 4711")), std::nullopt, true,
         "+79991234567", "MyBank", 5, Alphabet::Gsm7, "Code 4711", "01.05.2024 12:34:56 UTC+03:00"},
        {"AlphanumericSenderOfEightLetters",
         sc + deliverTpdu(pdu::alphanumericAddress("Operator"), 0x00, pdu::userData7("x")), std::nullopt, true,
         "+79991234567", "Operator", 5, Alphabet::Gsm7, "x", "01.05.2024 12:34:56 UTC+03:00"},
        {"UnknownTypeNumberWithOddDigits", sc + deliverTpdu(pdu::tpAddress("890012345"), 0x00, pdu::userData7("odd")),
         std::nullopt, true, "+79991234567", "890012345", 0, Alphabet::Gsm7, "odd", "01.05.2024 12:34:56 UTC+03:00"},
        {"WestOfGreenwich",
         sc + deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, pdu::userData7("late"), 0x04,
                          pdu::timestamp(99, 12, 31, 23, 59, 59, -14)),
         std::nullopt, true, "+79991234567", "+79001234567", 1, Alphabet::Gsm7, "late",
         "31.12.2099 23:59:59 UTC-03:30"},
        {"EightBitData", sc + deliverTpdu(pdu::tpAddress("+79001234567"), 0x04, Octets{3, 0x01, 0x02, 0xFF}),
         std::nullopt, true, "+79991234567", "+79001234567", 1, Alphabet::EightBit, "0102FF",
         "01.05.2024 12:34:56 UTC+03:00"},
        {"FlashMessage", sc + deliverTpdu(pdu::tpAddress("+79001234567"), 0x10, pdu::userData7("Now")), std::nullopt,
         true, "+79991234567", "+79001234567", 1, Alphabet::Gsm7, "Now", "01.05.2024 12:34:56 UTC+03:00", 0},
        {"EmptyText", sc + deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, Octets{0}), std::nullopt, true,
         "+79991234567", "+79001234567", 1, Alphabet::Gsm7, "", "01.05.2024 12:34:56 UTC+03:00"},
    };
}

class Delivers : public ::testing::TestWithParam<Deliver> {};

// For every case, moreMessages is false and there is no concatenation, because each case uses
// first octet 04 and none has a user-data header.
TEST_P(Delivers, DecodeEveryField) {
    const Deliver& d = GetParam();
    const SmsPdu p = parseSmsPdu(d.octets, SmsDirection::ToModem, d.tpduLength);
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.type, SmsType::Deliver);
    EXPECT_EQ(p.scFieldPresent, d.scField);
    // ASSERT stops the test before it dereferences an absent centre.
    ASSERT_EQ(p.serviceCentre.has_value(), d.centre.has_value());
    if (d.centre) {
        EXPECT_EQ(p.serviceCentre->text, *d.centre);
    }
    ASSERT_TRUE(p.address.has_value());
    EXPECT_EQ(p.address->text, d.sender);
    EXPECT_EQ(p.address->typeOfNumber, d.senderType);
    EXPECT_EQ(p.coding.alphabet, d.alphabet);
    EXPECT_EQ(p.coding.messageClass, d.messageClass);
    EXPECT_EQ(p.userData.text, d.text);
    ASSERT_TRUE(p.serviceCentreTime.has_value());
    EXPECT_EQ(timestampText(*p.serviceCentreTime), d.time);
    EXPECT_FALSE(moreMessages(p));
    EXPECT_FALSE(p.userData.concatenation.has_value());
}

// The generator names each instantiated test after the case's name field, so those names must stay
// unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(SmsPdu, Delivers, ::testing::ValuesIn(deliverCases()),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(SmsPdu, NamesTheSenderAndCodingInItsDescription) {
    // First octet 24 adds the status-report-indication bit to 04, which the description reports as
    // the sender having asked for a report. Coding 08 selects UCS2.
    const Octets alpha = pdu::scAddress("+79991234567") +
                         deliverTpdu(pdu::alphanumericAddress("INFO"), 0x08, pdu::userData16("Баланс"), 0x24);
    const std::string text = describeSms(parseSmsPdu(alpha, SmsDirection::ToModem));
    EXPECT_NE(text.find("Отправитель: «INFO» (буквенно-цифровой)"), std::string::npos) << text;
    EXPECT_NE(text.find("Кодировка: UCS2 (16 бит)"), std::string::npos) << text;
    EXPECT_NE(text.find("Отправитель запросил отчёт о доставке"), std::string::npos) << text;
    EXPECT_NE(text.find("Текст: Баланс"), std::string::npos) << text;

    // This case has a centre length of 00, a number without '+', and first octet 00. The cleared
    // no-more-messages bit makes the description say that more messages wait at the centre, and
    // the number is described as being of unknown type.
    const Octets empty = Octets{0x00} + deliverTpdu(pdu::tpAddress("89001234567"), 0x00, pdu::userData7("a"), 0x00);
    const std::string second = describeSms(parseSmsPdu(empty, SmsDirection::ToModem));
    EXPECT_NE(second.find("Центр SMS: из настроек модема"), std::string::npos) << second;
    EXPECT_NE(second.find("Отправитель: 89001234567 (тип номера неизвестен)"), std::string::npos) << second;
    EXPECT_NE(second.find("В центре SMS ждут ещё сообщения"), std::string::npos) << second;
}

// A long text cut into parts the way a sender does: 153 septets or 67 UCS2 characters a part.
std::vector<std::string> cut(const std::string& text, std::size_t size) {
    // Splits by bytes, not characters. Multi-byte UTF-8 text stays whole only when size is a
    // multiple of the character width.
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < text.size(); i += size)
        parts.push_back(text.substr(i, size));
    return parts;
}

TEST(SmsPdu, EachPartOfAThreePartMessageKnowsItsPlaceAndText) {
    std::string text;
    // Builds 326 characters (153 + 153 + 20), so the cut gives two full parts and a short third.
    for (int i = 0; text.size() < 2 * 153 + 20; ++i)
        text += "Part text " + std::to_string(i) + ". ";
    text.resize(2 * 153 + 20);
    const auto pieces = cut(text, 153);
    ASSERT_EQ(pieces.size(), 3u);
    std::string joined;
    for (int i = 0; i < 3; ++i) {
        // A six-octet header (UDHL 05, element 00) takes 48 bits: seven septets and one fill bit.
        const Octets ud = pdu::userData7(pieces[i], pdu::concat8(0x42, 3, i + 1));
        // The user-data length counts septets, header included, so a 153-character part gives 160.
        ASSERT_EQ(ud[0], 7 + pieces[i].size());
        const Octets whole =
            pdu::scAddress("+79991234567") + deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, ud, 0x44);
        const SmsPdu p = parseSmsPdu(whole, SmsDirection::ToModem);
        EXPECT_EQ(p.problem, "");
        ASSERT_TRUE(p.userData.concatenation.has_value()) << "part " << i + 1;
        // The last Concatenation field is false for a one-octet reference; it becomes true with
        // concat16 below.
        EXPECT_EQ(*p.userData.concatenation, (Concatenation{0x42, 3, i + 1, false}));
        EXPECT_EQ(p.userData.text, pieces[i]) << "part " << i + 1;
        joined += p.userData.text;
        // The description shows reference 0x42 in decimal, as 66.
        EXPECT_NE(describeSms(p).find("Часть " + std::to_string(i + 1) + " из 3 (ссылка 66)"), std::string::npos);
    }
    // Joining the decoded parts in order gives back the original text, showing that no septet is
    // lost at the header boundary.
    EXPECT_EQ(joined, text);
}

TEST(SmsPdu, SixteenBitReferencesAndUcs2PartsDecodeToo) {
    // Cyrillic letters are two UTF-8 octets each: 67 characters a part.
    std::string text;
    // 150 letters of two UTF-8 octets each make 300 octets. Cutting at 134 keeps every letter
    // whole and gives parts of 134, 134 and 32 octets.
    for (int i = 0; i < 150; ++i)
        text += i % 2 ? "я" : "Ж";
    const auto pieces = cut(text, 67 * 2);
    ASSERT_EQ(pieces.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Octets ud = pdu::userData16(pieces[i], pdu::concat16(0x1234, 3, i + 1));
        // This has no centre field, coding 08 for UCS2, and first octet 44 for the header.
        const Octets whole = Octets{0x00} + deliverTpdu(pdu::tpAddress("+79001234567"), 0x08, ud, 0x44);
        const SmsPdu p = parseSmsPdu(whole, SmsDirection::ToModem);
        ASSERT_TRUE(p.userData.concatenation.has_value());
        EXPECT_EQ(*p.userData.concatenation, (Concatenation{0x1234, 3, i + 1, true}));
        EXPECT_EQ(p.userData.text, pieces[i]);
    }
}

TEST(SmsPdu, SevenBitTextAfterASixteenBitReferenceNeedsNoFillBits) {
    // UDHL 06 and a seven-octet header: 56 bits, exactly eight septets.
    const Octets ud = pdu::userData7("Tail", pdu::concat16(0xBEEF, 2, 2));
    // The length is 8 header septets plus 4 text septets, with no fill bit.
    ASSERT_EQ(ud[0], 8 + 4);
    const SmsPdu p =
        parseSmsPdu(Octets{0x00} + deliverTpdu(pdu::tpAddress("+79001234567"), 0x00, ud, 0x44), SmsDirection::ToModem);
    EXPECT_EQ(p.userData.text, "Tail");
    EXPECT_EQ(*p.userData.concatenation, (Concatenation{0xBEEF, 2, 2, true}));
}

TEST(SmsPdu, OtherHeaderElementsAreListedAndPortsRead) {
    // Element 05 carries four octets: 0B84 and 23F0, read high octet first as 2948 and 9200.
    // Element 70 carries one octet, AA, and is listed raw.
    const Octets header = Octets{0x05, 0x04, 0x0B, 0x84, 0x23, 0xF0} + Octets{0x70, 0x01, 0xAA};
    // With 8-bit coding (04), the length counts octets: the header-length octet, nine header
    // octets and two data octets make 12.
    const Octets ud =
        Octets{static_cast<std::uint8_t>(1 + header.size() + 2), static_cast<std::uint8_t>(header.size())} + header +
        Octets{0xC0, 0xFF};
    const SmsPdu p =
        parseSmsPdu(Octets{0x00} + deliverTpdu(pdu::tpAddress("+79001234567"), 0x04, ud, 0x44), SmsDirection::ToModem);
    EXPECT_EQ(p.userData.destinationPort, 2948);
    EXPECT_EQ(p.userData.originatorPort, 9200);
    // The data octets after the header come back as hex, because 8-bit data is not turned into
    // text.
    EXPECT_EQ(p.userData.text, "C0FF");
    const std::string text = describeSms(p);
    EXPECT_NE(text.find("Порт приложения: 2948 (от порта 9200)"), std::string::npos) << text;
    EXPECT_NE(text.find("Элемент заголовка 70: AA"), std::string::npos) << text;
}

TEST(SmsPdu, AHeaderElementLongerThanItsHeaderIsReported) {
    // The user-data length is 6 and the header length 5, followed by an element whose length octet
    // claims nine octets though only three remain in the header. The header is flagged, and no
    // concatenation is taken from it.
    const Octets ud = Octets{6, 5, 0x00, 0x09, 1, 2, 3};
    const SmsPdu p =
        parseSmsPdu(Octets{0x00} + deliverTpdu(pdu::tpAddress("+79001234567"), 0x04, ud, 0x44), SmsDirection::ToModem);
    EXPECT_TRUE(p.userData.badHeader);
    EXPECT_FALSE(p.userData.concatenation.has_value());
    EXPECT_NE(describeSms(p).find("Заголовок данных повреждён"), std::string::npos);
}

// Builds the status report after a centre field. The first octet 06 is message type 2 plus the
// no-more-messages bit. Then come the reference, the recipient, the centre time, a status time 14
// seconds later, the status, and any optional fields. Reference and status are cast to one octet,
// so only values 0 to 255 round-trip.
Octets statusReport(int reference, int status, const Octets& optional = {}) {
    return pdu::scAddress("+79991234567") + Octets{0x06, static_cast<std::uint8_t>(reference)} +
           pdu::tpAddress("+79001234567") + Time + pdu::timestamp(24, 5, 1, 12, 35, 10, 12) +
           Octets{static_cast<std::uint8_t>(status)} + optional;
}

TEST(SmsPdu, AStatusReportGivesTheReferenceTimesAndStatus) {
    const SmsPdu p = parseSmsPdu(statusReport(42, 0x00), SmsDirection::ToModem);
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.type, SmsType::StatusReport);
    EXPECT_EQ(p.messageReference, 42);
    EXPECT_EQ(p.address->text, "+79001234567");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(describeSms(p), "SMS-STATUS-REPORT (отчёт о доставке), ссылка 42\n"
                              "Центр SMS: +79991234567\n"
                              "Получатель: +79001234567\n"
                              "Принято центром SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                              "Время состояния: 01.05.2024 12:35:10 UTC+03:00\n"
                              "Состояние 00: сообщение доставлено получателю");
}

TEST(SmsPdu, AStatusReportMayCarryItsOwnText) {
    // Parameter indicator 06: a coding scheme and user data follow.
    const SmsPdu p =
        parseSmsPdu(statusReport(7, 0x46, Octets{0x06, 0x00} + pdu::userData7("Expired")), SmsDirection::ToModem);
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.status, 0x46);
    EXPECT_EQ(p.userData.text, "Expired");
    EXPECT_NE(describeSms(p).find("истёк срок хранения сообщения"), std::string::npos);
}

struct Status {
    int status;
    const char* text;
};

class DeliveryStatuses : public ::testing::TestWithParam<Status> {};

TEST_P(DeliveryStatuses, ReadAsTheirMeaning) {
    // The cases probe the edges of each range that the expectations show: 00–02 have their own
    // texts, 03 is reserved, 1F is a centre-specific delivered code, 20–3F are temporary errors
    // with retries, 40–5F are permanent errors, 60–7F are temporary errors without retries, and 80
    // upward is reserved. Codes with no meaning of their own, such as 4A and 66, give only the
    // range text.
    EXPECT_EQ(deliveryStatusText(GetParam().status), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    SmsPdu, DeliveryStatuses,
    ::testing::Values(Status{0x00, "сообщение доставлено получателю"},
                      Status{0x01, "сообщение передано получателю, доставка не подтверждена"},
                      Status{0x02, "сообщение заменено центром SMS"}, Status{0x03, "зарезервированное состояние"},
                      Status{0x1F, "сообщение доставлено (код центра SMS)"},
                      Status{0x20, "временная ошибка, центр SMS продолжает попытки: перегрузка"},
                      Status{0x25, "временная ошибка, центр SMS продолжает попытки: ошибка у получателя"},
                      Status{0x31, "временная ошибка, центр SMS продолжает попытки: код центра SMS"},
                      Status{0x40, "постоянная ошибка, сообщение не доставлено: ошибка удалённой процедуры"},
                      Status{0x43, "постоянная ошибка, сообщение не доставлено: номер недоступен"},
                      Status{0x49, "постоянная ошибка, сообщение не доставлено: сообщение не существует"},
                      Status{0x4A, "постоянная ошибка, сообщение не доставлено"},
                      Status{0x5A, "постоянная ошибка, сообщение не доставлено: код центра SMS"},
                      Status{0x61, "временная ошибка, центр SMS прекратил попытки: получатель занят"},
                      Status{0x66, "временная ошибка, центр SMS прекратил попытки"},
                      Status{0x7F, "временная ошибка, центр SMS прекратил попытки: код центра SMS"},
                      Status{0x80, "зарезервированное состояние"}, Status{0xFF, "зарезервированное состояние"}));

// SMS-SUBMIT: first octet 01 plus the validity period format in bits 4 and 3.
Octets submit(std::uint8_t vpf, const Octets& vp, const Octets& ud = pdu::userData7("Hi")) {
    // The layout is centre length 00, then first octet 01 with the format shifted into bits 4 and
    // 3 (format 2 gives 11). After that come reference 00, the recipient, protocol 00, coding 00,
    // the period octets and the user data. Format 0 with an empty vp leaves no period field.
    return Octets{0x00, static_cast<std::uint8_t>(0x01 | vpf << 3), 0x00} + pdu::tpAddress("+79001234567") +
           Octets{0x00, 0x00} + vp + ud;
}

// One validity case: the format value, the period octets exactly as they are placed in the PDU,
// and the text expected after "Срок хранения: ".
struct Validity {
    const char* name;
    std::uint8_t format;
    Octets vp;
    const char* text; // "" when there is no period
};

void PrintTo(const Validity& v, std::ostream* os) {
    *os << v.name;
}

class ValidityPeriods : public ::testing::TestWithParam<Validity> {};

TEST_P(ValidityPeriods, ReadInTheirFormat) {
    const Validity& v = GetParam();
    // With FromModem, message type 1 is read as a submit.
    const SmsPdu p = parseSmsPdu(submit(v.format, v.vp), SmsDirection::FromModem);
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.type, SmsType::Submit);
    EXPECT_EQ(p.userData.text, "Hi");
    const std::string text = describeSms(p);
    // An empty expected text means the description must not mention a period at all.
    if (*v.text) {
        EXPECT_NE(text.find(std::string("Срок хранения: ") + v.text + "\n"), std::string::npos) << text;
    } else {
        EXPECT_EQ(text.find("Срок хранения"), std::string::npos) << text;
    }
}

// The format 2 cases follow a rule their texts bear out. A value n up to 143 gives (n+1)×5
// minutes; 144–167 give 12 hours plus (n−143) half-hours; 168–196 give n−166 days; higher values
// give n−192 weeks. So 167 is 24 hours and 213 is 21 weeks. Format 1 uses seven octets, whose
// first picks the layout: 1 relative, 2 seconds, 3 digit-swapped semi-octets (10 03 00 gives
// 01:30:00), 0 none, 5 reserved and shown raw. Bit 40 adds single-shot delivery.
INSTANTIATE_TEST_SUITE_P(
    SmsPdu, ValidityPeriods,
    ::testing::Values(
        Validity{"None", 0, {}, ""}, Validity{"FiveMinutes", 2, {0x00}, "5 минут"},
        Validity{"TwelveHours", 2, {143}, "12 часов"}, Validity{"TwelveAndAHalfHours", 2, {144}, "12 часов 30 минут"},
        Validity{"OneDay", 2, {167}, "24 часа"}, Validity{"TwoDays", 2, {168}, "2 дня"},
        Validity{"ThirtyDays", 2, {196}, "30 дней"}, Validity{"FiveWeeks", 2, {197}, "5 недель"},
        Validity{"SixtyThreeWeeks", 2, {255}, "63 недели"}, Validity{"TwentyOneWeeks", 2, {213}, "21 неделя"},
        Validity{"Absolute", 3, pdu::timestamp(24, 5, 2, 12, 0, 0, 12), "до 02.05.2024 12:00:00 UTC+03:00"},
        Validity{"AbsoluteGarbled", 3, {0xFF, 0, 0, 0, 0, 0, 0}, "до неверное время (FF000000000000)"},
        Validity{"EnhancedRelative", 1, {0x01, 167, 0, 0, 0, 0, 0}, "24 часа"},
        Validity{"EnhancedSeconds", 1, {0x02, 30, 0, 0, 0, 0, 0}, "30 секунд"},
        Validity{"EnhancedTime", 1, {0x03, 0x10, 0x03, 0x00, 0, 0, 0}, "01:30:00"},
        Validity{"EnhancedSingleShot", 1, {0x42, 21, 0, 0, 0, 0, 0}, "21 секунда, одна попытка доставки"},
        Validity{"EnhancedNone", 1, {0x00, 0, 0, 0, 0, 0, 0}, "срок не указан"},
        Validity{"EnhancedReserved", 1, {0x05, 1, 2, 3, 4, 5, 6}, "зарезервированный формат (05010203040506)"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(SmsPdu, ASubmitNamesItsReferenceRecipientAndRequests) {
    // Centre length 00 comes first, then first octet 35: submit, reject duplicates, relative
    // period and a status-report request. Next are reference 2A = 42, the recipient, protocol 00,
    // coding 08, and period A7 = 167, which reads as 24 hours.
    const Octets whole =
        Octets{0x00, 0x35, 0x2A} + pdu::tpAddress("+79001234567") + Octets{0x00, 0x08, 0xA7} + pdu::userData16("Ок");
    // The length leaves out only the leading centre octet, so the parser takes the centre field as
    // present and empty.
    const SmsPdu p = parseSmsPdu(whole, SmsDirection::FromModem, whole.size() - 1);
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.messageReference, 42);
    EXPECT_TRUE(statusReportFlag(p));
    EXPECT_TRUE(rejectDuplicates(p));
    EXPECT_EQ(describeSms(p), "SMS-SUBMIT (исходящее сообщение), ссылка 42\n"
                              "Центр SMS: из настроек модема\n"
                              "Получатель: +79001234567\n"
                              "Срок хранения: 24 часа\n"
                              "Кодировка: UCS2 (16 бит)\n"
                              "Запрошен отчёт о доставке\n"
                              "Повторы отклонять\n"
                              "Текст: Ок");
}

TEST(SmsPdu, TheTypeDependsOnTheDirection) {
    // The type comes from the low two bits of the octet after the empty centre field. The same
    // octets read as different types depending on the direction.
    const Octets mti0 = Octets{0x00, 0x00} + Octets(20, 0);
    EXPECT_EQ(parseSmsPdu(mti0, SmsDirection::ToModem).type, SmsType::Deliver);
    EXPECT_EQ(parseSmsPdu(mti0, SmsDirection::FromModem).type, SmsType::DeliverReport);
    const Octets mti2 = Octets{0x00, 0x02} + Octets(20, 0);
    EXPECT_EQ(parseSmsPdu(mti2, SmsDirection::ToModem).type, SmsType::StatusReport);
    EXPECT_EQ(parseSmsPdu(mti2, SmsDirection::FromModem).type, SmsType::Command);
    // Type 3 is reported as reserved even with nothing after the first octet.
    EXPECT_EQ(parseSmsPdu(Octets{0x00, 0x03}, SmsDirection::ToModem).type, SmsType::Reserved);
}

TEST(SmsPdu, ALengthThatFitsNeitherLayoutIsReported) {
    // 27 matches neither 28 (centre field present) nor 36 (no centre field). The parser reports
    // the mismatch and decodes as if the field were present.
    const SmsPdu p = parseSmsPdu(handDeliver(), SmsDirection::ToModem, HandTpduLength - 1);
    EXPECT_NE(p.problem.find("не сходится с указанной длиной 27"), std::string::npos) << p.problem;
    EXPECT_EQ(p.userData.text, "hellohello"); // still decoded, with the field taken as present
}

class Truncated : public ::testing::TestWithParam<const char*> {};

TEST_P(Truncated, EveryShorterPrefixIsReportedNotMisread) {
    const std::string kind = GetParam();
    // Only the submit is read from the modem's side; the deliver and the status report go to the
    // modem.
    const SmsDirection direction = kind == "submit" ? SmsDirection::FromModem : SmsDirection::ToModem;
    // The status report is the default, and the other two kinds replace it.
    Octets whole = statusReport(1, 0);
    if (kind == "deliver")
        whole = handDeliver();
    else if (kind == "submit")
        whole = submit(3, pdu::timestamp(24, 5, 2, 12, 0, 0, 12), pdu::userData16("Да"));
    // The whole PDU must first parse without a problem, so any problem on a prefix comes from the
    // cut alone.
    ASSERT_EQ(parseSmsPdu(whole, direction).problem, "");
    // Every prefix, from empty up to one octet short, must give a problem text rather than a
    // partly decoded message.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const SmsPdu p = parseSmsPdu(std::span(whole).first(n), direction);
        EXPECT_FALSE(p.problem.empty()) << n << " of " << whole.size() << " octets";
    }
}

INSTANTIATE_TEST_SUITE_P(SmsPdu, Truncated, ::testing::Values("deliver", "submit", "status"));

} // namespace
} // namespace analyser::decode
