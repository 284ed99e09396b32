// +CUSD answers: the result code and the string in each form a modem gives it (plain text,
// 7-bit packed hexadecimal, UCS2 hexadecimal), chosen by the coding scheme.
#include "PduComposer.h"

#include "analyser/decode/Ussd.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// Turns ASCII text into GSM septets, packs them and writes the bytes as hex digits, which is how a
// modem sends a 7-bit packed +CUSD string.
std::string packedHex(const std::string& ascii) {
    return pdu::hex(pdu::pack(pdu::gsmSeptets(ascii)));
}

// Turns UTF-8 text into UCS2 and writes it as hex digits, the form a modem uses under a UCS2
// scheme.
std::string ucs2Hex(const std::string& utf8) {
    return pdu::hex(pdu::ucs2(utf8));
}

// One table case: a name for printing and for the test's own name, the +CUSD fields after the
// colon, and the whole description expected back.
struct Described {
    const char* name;
    std::string fields;
    std::string text;
};

// Googletest prints a failing parameter through this; printing only the name keeps the message
// readable instead of dumping the fields' bytes.
void PrintTo(const Described& d, std::ostream* os) {
    *os << d.name;
}

class UssdAnswers : public ::testing::TestWithParam<Described> {};

// The whole description is compared, so both the line for the result code and the text line must
// match.
TEST_P(UssdAnswers, AreDescribed) {
    EXPECT_EQ(describeUssd(GetParam().fields), GetParam().text);
}

// The line for result code 0, which opens the description of every case whose fields start with 0.
const std::string Done = "USSD: дальнейших действий не требуется";

// Hex-looking text under scheme 15 ("1234", "CAFE") stays as it is, hex under 72 that is not hex
// at all falls back to plain text, and an empty or non-numeric result code gives an empty
// description. The final lambda names each instantiated test after its case, so case names must be
// unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ussd, UssdAnswers,
    ::testing::Values(
        Described{"PlainText", "0,\"Balance 100 RUB\",15", Done + "\nТекст: Balance 100 RUB"},
        Described{"Packed", "0,\"" + packedHex("Balance 100 RUB") + "\",15",
                  Done + "\nТекст (7 бит, упакованный): Balance 100 RUB"},
        // Seven characters leave seven spare bits, which hold a CR.
        Described{"PackedWithCarriageReturnFill", "0,\"" + packedHex("Balance\r") + "\",15",
                  Done + "\nТекст (7 бит, упакованный): Balance"},
        Described{"PackedLowerCaseHex", "0,\"e8329bfd4697d9ec37\",15",
                  Done + "\nТекст (7 бит, упакованный): hellohello"},
        Described{"Ucs2", "0,\"" + ucs2Hex("Баланс: 100 руб.") + "\",72", Done + "\nТекст (UCS2): Баланс: 100 руб."},
        Described{"Ucs2GeneralGroupWithClass", "1,\"" + ucs2Hex("Введите код") + "\",88",
                  "USSD: сеть ждёт ответа пользователя\nТекст (UCS2): Введите код"},
        // 08 announces 7 bits in a language; what came is plainly UCS2.
        Described{"Ucs2UnderALanguageScheme", "0,\"" + ucs2Hex("Баланс") + "\",8", Done + "\nТекст (UCS2): Баланс"},
        Described{"PackedUnderALanguageScheme", "0,\"" + packedHex("Guten Tag") + "\",0",
                  Done + "\nТекст (7 бит, упакованный): Guten Tag"},
        Described{"Ucs2WithLanguage", "0,\"" + pdu::hex(pdu::pack(pdu::gsmSeptets("ru"))) + ucs2Hex("Да") + "\",17",
                  Done + "\nТекст (UCS2) на языке «ru»: Да"},
        Described{"Gsm7WithLanguage", "0,\"en\rHello\",16", Done + "\nТекст на языке «en»: Hello"},
        Described{"Ucs2NotHex", "0,\"Plain words\",72", Done + "\nТекст: Plain words"},
        Described{"DigitsStayDigits", "0,\"1234\",15", Done + "\nТекст: 1234"},
        Described{"HexLookingWordStaysAWord", "0,\"CAFE\",15", Done + "\nТекст: CAFE"},
        Described{"EightBit", "0,\"Data 1\",68", Done + "\nТекст: Data 1"},
        Described{"Cp1251Text", "0,\"\xC1\xE0\xEB\xE0\xED\xF1\",15", Done + "\nТекст: Баланс"},
        Described{"NoCodingScheme", "2,\"Bye\"", "USSD: сеанс USSD завершён сетью\nТекст: Bye"},
        Described{"ResultOnly", "2", "USSD: сеанс USSD завершён сетью"},
        Described{"NotSupported", "4", "USSD: операция не поддерживается"},
        Described{"TimedOut", "5", "USSD: истекло время ожидания сети"},
        Described{"OtherClient", "3", "USSD: ответил другой клиент модема"},
        Described{"UnknownResult", "9", "USSD: результат 9"},
        Described{"ControlCharactersShown", "0,\"a\tb\",15", Done + "\nТекст: a␉b"}, Described{"Empty", "", ""},
        Described{"NotANumber", "x,\"y\",15", ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Besides the text, decodeUssdString reports through packed and ucs2Hex how the string came. With
// no scheme (nullopt) the string is taken as it stands and neither flag is set.
TEST(Ussd, TellsHowTheStringCame) {
    const UssdText packed = decodeUssdString(packedHex("Top up"), 15);
    EXPECT_TRUE(packed.packed);
    EXPECT_FALSE(packed.ucs2Hex);
    EXPECT_EQ(packed.text, "Top up");
    const UssdText ucs2 = decodeUssdString(ucs2Hex("Ок"), 72);
    EXPECT_TRUE(ucs2.ucs2Hex);
    EXPECT_EQ(ucs2.text, "Ок");
    const UssdText plain = decodeUssdString("Top up", std::nullopt);
    EXPECT_FALSE(plain.packed || plain.ucs2Hex);
    EXPECT_EQ(plain.text, "Top up");
}

} // namespace
} // namespace analyser::decode
