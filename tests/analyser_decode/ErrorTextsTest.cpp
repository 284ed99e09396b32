// The modem's error results explained: numbered and verbose +CME and +CMS errors, codes the
// tables lack by their range, and lines that are no error at all.
#include "analyser/decode/ErrorTexts.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// An error line as the modem might send it, with its expected explanation.
struct Explained {
    const char* line;
    const char* text; // "" when the line is no error result
};

// The line is printed in quotes, so cases that differ only in spaces, case or CR LF stay
// distinguishable in failure output.
void PrintTo(const Explained& e, std::ostream* os) {
    *os << '"' << e.line << '"';
}

class ErrorLines : public ::testing::TestWithParam<Explained> {};

TEST_P(ErrorLines, AreExplainedInRussian) {
    // explainError gets a single raw line. It must both recognise an error result and word it, and
    // return "" for any other line.
    EXPECT_EQ(explainError(GetParam().line), GetParam().text);
}

// Codes are looked up separately for +CME and +CMS, so 10 means different things in each. The last
// two cases show that the space after the colon is optional, and that a lower-case prefix, padding
// and a trailing CR LF are accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbered, ErrorLines,
    ::testing::Values(Explained{"+CME ERROR: 10", "Ошибка модема 10: SIM-карта не вставлена"},
                      Explained{"+CME ERROR: 0", "Ошибка модема 0: отказ модема"},
                      Explained{"+CME ERROR: 3", "Ошибка модема 3: операция не разрешена"},
                      Explained{"+CME ERROR: 11", "Ошибка модема 11: требуется PIN-код SIM-карты"},
                      Explained{"+CME ERROR: 30", "Ошибка модема 30: нет обслуживания сетью"},
                      Explained{"+CME ERROR: 100", "Ошибка модема 100: неизвестная ошибка"},
                      Explained{"+CME ERROR: 107", "Ошибка модема 107: услуги GPRS не разрешены (причина 7)"},
                      Explained{"+CME ERROR: 148", "Ошибка модема 148: ошибка GPRS без указания причины"},
                      Explained{"+CMS ERROR: 321", "Ошибка SMS 321: недопустимый номер ячейки памяти"},
                      Explained{"+CMS ERROR: 330", "Ошибка SMS 330: адрес центра SMS неизвестен"},
                      Explained{"+CMS ERROR: 500", "Ошибка SMS 500: неизвестная ошибка"},
                      Explained{"+CMS ERROR: 42", "Ошибка SMS 42: перегрузка сети"},
                      Explained{"+CMS ERROR: 1", "Ошибка SMS 1: номер не назначен"},
                      Explained{"+CMS ERROR: 208", "Ошибка SMS 208: память SMS на SIM-карте заполнена"},
                      Explained{"+CMS ERROR: 197", "Ошибка SMS 197: сообщение отклонено как повторное"},
                      // The same code means different things in the two tables.
                      Explained{"+CMS ERROR: 10", "Ошибка SMS 10: вызов запрещён"},
                      Explained{"+CME ERROR:22", "Ошибка модема 22: не найдено"},
                      Explained{"  +cme error:  23 \r\n", "Ошибка модема 23: сбой памяти"}));

// Codes missing from the tables are explained by the range they fall in. For +CMS, codes below 128
// are network cause values and 128–255 are transfer failure values. Codes of 512 and above, like
// +CME 256 and 764, are the modem maker's own. A prefix with no code at all gets its own wording.
INSTANTIATE_TEST_SUITE_P(
    Unlisted, ErrorLines,
    ::testing::Values(Explained{"+CME ERROR: 99", "Ошибка модема 99: код, не описанный стандартом"},
                      Explained{"+CME ERROR: 256", "Ошибка модема 256: код производителя модема"},
                      Explained{"+CME ERROR: 764", "Ошибка модема 764: код производителя модема"},
                      Explained{"+CMS ERROR: 5", "Ошибка SMS 5: сеть отклонила сообщение (причина 5)"},
                      Explained{"+CMS ERROR: 131",
                                "Ошибка SMS 131: ошибка передачи сообщения, не описанная стандартом"},
                      Explained{"+CMS ERROR: 230", "Ошибка SMS 230: ошибка, определённая приложением получателя"},
                      Explained{"+CMS ERROR: 400", "Ошибка SMS 400: код, не описанный стандартом"},
                      Explained{"+CMS ERROR: 512", "Ошибка SMS 512: код производителя модема"},
                      Explained{"+CME ERROR:", "Ошибка модема: код не указан"}));

// Verbose texts are matched to their code regardless of letter case and surrounding quotes, and
// several wordings may lead to one code (310). A +CME wording under +CMS keeps its Russian text
// but gets no number. An unknown text is quoted back, and text in a single-byte encoding is
// expected to be converted before quoting.
INSTANTIATE_TEST_SUITE_P(
    Verbose, ErrorLines,
    ::testing::Values(
        Explained{"+CME ERROR: SIM not inserted", "Ошибка модема 10: SIM-карта не вставлена"},
        Explained{"+CME ERROR: sim not inserted", "Ошибка модема 10: SIM-карта не вставлена"},
        Explained{"+CME ERROR: \"SIM PIN required\"", "Ошибка модема 11: требуется PIN-код SIM-карты"},
        Explained{"+CME ERROR: PH-SIM PIN required",
                  "Ошибка модема 5: требуется PIN-код привязки модема к SIM-карте (PH-SIM)"},
        Explained{"+CME ERROR: network not allowed - emergency calls only",
                  "Ошибка модема 32: сеть не разрешена, только экстренные вызовы"},
        Explained{"+CME ERROR: Incorrect parameters", "Ошибка модема 50: неверные параметры"},
        Explained{"+CMS ERROR: invalid memory index", "Ошибка SMS 321: недопустимый номер ячейки памяти"},
        Explained{"+CMS ERROR: (U)SIM not inserted", "Ошибка SMS 310: SIM-карта не вставлена"},
        Explained{"+CMS ERROR: SIM not inserted", "Ошибка SMS 310: SIM-карта не вставлена"},
        Explained{"+CMS ERROR: SMSC address unknown", "Ошибка SMS 330: адрес центра SMS неизвестен"},
        // A message error worded with the equipment's text.
        Explained{"+CMS ERROR: incorrect password", "Ошибка SMS: неверный пароль"},
        Explained{"+CME ERROR: Flux capacitor", "Ошибка модема: «Flux capacitor» (текст не из стандартных таблиц)"},
        Explained{"+CME ERROR: \xCE\xF8\xE8\xE1\xEA\xE0", "Ошибка модема: «Ошибка» (текст не из стандартных таблиц)"}));

// Only whole error results count: "ERRORS" and "+CMEE: 1" only look like one. A bare ERROR is
// explained with a hint on how to switch on numbered codes.
INSTANTIATE_TEST_SUITE_P(
    NotErrors, ErrorLines,
    ::testing::Values(Explained{"OK", ""}, Explained{"+CSQ: 14,99", ""}, Explained{"", ""}, Explained{"NO CARRIER", ""},
                      Explained{"ERRORS", ""}, Explained{"+CMEE: 1", ""},
                      Explained{"ERROR", "Ошибка: команда не выполнена (коды ошибок включаются командой AT+CMEE=1 "
                                         "или AT+CMEE=2)"}));

// A standard English wording, the code it must map to, and the table it belongs to.
struct Verbose {
    ErrorFamily family;
    long code;
    const char* text; // as the standard words it
};

// The case is named by its family prefix and code, because the English text may contain characters
// that read poorly in a test label.
void PrintTo(const Verbose& v, std::ostream* os) {
    *os << (v.family == ErrorFamily::Equipment ? "+CME " : "+CMS ") << v.code;
}

class VerboseTexts : public ::testing::TestWithParam<Verbose> {};

// Both directions are checked. The text must map back to its code, and that code must have a
// non-empty Russian text. The Russian wording itself is not compared here.
TEST_P(VerboseTexts, NameTheirCodeWhichHasARussianText) {
    const Verbose& v = GetParam();
    EXPECT_EQ(errorCodeOfVerbose(v.family, v.text), v.code);
    const auto text = errorCodeText(v.family, v.code);
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->empty());
}

using F = ErrorFamily;
// Each pair is one entry of the standard tables, so a misspelled English key or a code missing
// from the Russian table fails its own case.
INSTANTIATE_TEST_SUITE_P(
    Standard, VerboseTexts,
    ::testing::Values(
        Verbose{F::Equipment, 0, "phone failure"}, Verbose{F::Equipment, 1, "no connection to phone"},
        Verbose{F::Equipment, 2, "phone-adaptor link reserved"}, Verbose{F::Equipment, 4, "operation not supported"},
        Verbose{F::Equipment, 6, "PH-FSIM PIN required"}, Verbose{F::Equipment, 7, "PH-FSIM PUK required"},
        Verbose{F::Equipment, 12, "SIM PUK required"}, Verbose{F::Equipment, 13, "SIM failure"},
        Verbose{F::Equipment, 14, "SIM busy"}, Verbose{F::Equipment, 15, "SIM wrong"},
        Verbose{F::Equipment, 16, "incorrect password"}, Verbose{F::Equipment, 17, "SIM PIN2 required"},
        Verbose{F::Equipment, 18, "SIM PUK2 required"}, Verbose{F::Equipment, 20, "memory full"},
        Verbose{F::Equipment, 21, "invalid index"}, Verbose{F::Equipment, 24, "text string too long"},
        Verbose{F::Equipment, 25, "invalid characters in text string"},
        Verbose{F::Equipment, 26, "dial string too long"},
        Verbose{F::Equipment, 27, "invalid characters in dial string"}, Verbose{F::Equipment, 31, "network timeout"},
        Verbose{F::Equipment, 40, "network personalization PIN required"},
        Verbose{F::Equipment, 47, "corporate personalization PUK required"}, Verbose{F::Equipment, 103, "Illegal MS"},
        Verbose{F::Equipment, 106, "Illegal ME"}, Verbose{F::Equipment, 111, "PLMN not allowed"},
        Verbose{F::Equipment, 112, "Location area not allowed"},
        Verbose{F::Equipment, 113, "Roaming not allowed in this location area"},
        Verbose{F::Equipment, 132, "service option not supported"},
        Verbose{F::Equipment, 133, "requested service option not subscribed"},
        Verbose{F::Equipment, 134, "service option temporarily out of order"},
        Verbose{F::Equipment, 149, "PDP authentication failure"}, Verbose{F::Message, 300, "ME failure"},
        Verbose{F::Message, 301, "SMS service of ME reserved"}, Verbose{F::Message, 302, "operation not allowed"},
        Verbose{F::Message, 303, "operation not supported"}, Verbose{F::Message, 304, "invalid PDU mode parameter"},
        Verbose{F::Message, 305, "invalid text mode parameter"}, Verbose{F::Message, 311, "(U)SIM PIN required"},
        Verbose{F::Message, 312, "PH-(U)SIM PIN required"}, Verbose{F::Message, 313, "(U)SIM failure"},
        Verbose{F::Message, 316, "(U)SIM PUK required"}, Verbose{F::Message, 320, "memory failure"},
        Verbose{F::Message, 322, "memory full"}, Verbose{F::Message, 331, "no network service"},
        Verbose{F::Message, 332, "network timeout"}, Verbose{F::Message, 340, "no +CNMA acknowledgement expected"},
        Verbose{F::Message, 500, "unknown error"}));

} // namespace
} // namespace analyser::decode
