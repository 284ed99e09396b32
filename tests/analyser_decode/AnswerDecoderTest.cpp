// The entry point: whole answers of finished exchanges, unsolicited codes with their bodies,
// and the messages sent after the "> " prompt, in PDU and text mode.
#include "PduComposer.h"

#include "analyser/decode/AnswerDecoder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace analyser::decode {
namespace {

using pdu::Octets;
using pdu::operator+;

// The TPDU of a received "hellohello" from +79001234567 (28 octets), and one with the service
// centre in front.
const Octets DeliverTpdu = Octets{0x04} + pdu::tpAddress("+79001234567") + Octets{0x00, 0x00} +
                           pdu::timestamp(24, 5, 1, 12, 34, 56, 12) + pdu::userData7("hellohello");
// The hex line joins the service-centre address to the TPDU. The length printed in +CMGR, +CMGL
// and +CMT headers counts only TPDU octets, so DeliverLength is taken from DeliverTpdu and not
// from the whole PDU. The ReadPdu cases write 28 literally, which has to match this.
const std::string Deliver = pdu::hex(pdu::scAddress("+79991234567") + DeliverTpdu);
const std::string DeliverLength = std::to_string(DeliverTpdu.size());

// A sent message stored in memory: SMS-SUBMIT with reference 7, no validity period.
const Octets SubmitTpdu =
    Octets{0x01, 0x07} + pdu::tpAddress("+79001234567") + Octets{0x00, 0x00} + pdu::userData7("Sent");
// The leading 0x00 octet is an empty service-centre field. The expected SubmitText shows it as the
// centre taken from the modem's settings, not as an address.
const std::string Submit = pdu::hex(Octets{0x00} + SubmitTpdu);
const std::string SubmitLength = std::to_string(SubmitTpdu.size());

// This is a status report with reference 7 and two timestamps: the centre's receipt time, then the
// status time. The closing 0x00 octet appears in the expected text as status 00.
const Octets ReportTpdu = Octets{0x06, 0x07} + pdu::tpAddress("+79001234567") +
                          pdu::timestamp(24, 5, 1, 12, 34, 56, 12) + pdu::timestamp(24, 5, 1, 12, 35, 10, 12) +
                          Octets{0x00};
const std::string Report = pdu::hex(Octets{0x00} + ReportTpdu);

// This is the expected decoding of Deliver, reused as the tail of the ReadPdu, ListPdu and
// MessagePdu cases. The timestamp's zone argument 12 counts quarter hours: 12 × 15 min = 3 h,
// which prints as UTC+03:00.
const std::string DeliverText = "SMS-DELIVER (входящее сообщение)\n"
                                "Центр SMS: +79991234567\n"
                                "Отправитель: +79001234567\n"
                                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                                "Кодировка: 7 бит (алфавит GSM)\n"
                                "Текст: hellohello";
// The SMS-SUBMIT text has no time line. The TPDU carries no validity period and no centre
// timestamp, so only the reference, recipient, coding and text remain.
const std::string SubmitText = "SMS-SUBMIT (исходящее сообщение), ссылка 7\n"
                               "Центр SMS: из настроек модема\n"
                               "Получатель: +79001234567\n"
                               "Кодировка: 7 бит (алфавит GSM)\n"
                               "Текст: Sent";

// One recorded exchange: the command as typed, the answer split into lines (it may start with the
// echo and contain blank lines), and the expected explanation, which is "" when the decoder has
// nothing to add.
struct Exchange {
    const char* name;
    std::string command;
    std::vector<std::string> lines;
    std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a parameter in
// failure messages. Printing only the name keeps long hex PDUs out of the report.
void PrintTo(const Exchange& e, std::ostream* os) {
    *os << e.name;
}

class ExchangeAnswers : public ::testing::TestWithParam<Exchange> {};

// decodeAnswer takes the command and all answer lines at once, so it has to skip the echo, blank
// lines and the final result by itself.
TEST_P(ExchangeAnswers, MeanWhatTheyShould) {
    EXPECT_EQ(decodeAnswer(GetParam().command, GetParam().lines), GetParam().text);
}

// The name generator uses each case's name field, so names must be unique identifiers. Worked
// numbers: +CSQ 14 gives −113 + 2×14 = −85 dBm, and 31 is the top step, "−51 dBm and above". The
// LAC 1A2B hex is 6699 and the cell C3D4 is 50132. The MCC/MNC 25001 splits into 250 and 01.
// ReadTextThatSaysOk has a body that is itself "OK", so only the last OK may be taken as the
// result. With a single OK, that OK is the result and no text line is printed.
INSTANTIATE_TEST_SUITE_P(
    Decoder, ExchangeAnswers,
    ::testing::Values(
        Exchange{"SignalWithEcho",
                 "AT+CSQ",
                 {"AT+CSQ", "", "+CSQ: 14,99", "", "OK"},
                 "Сигнал: -85 дБм, уровень 3 из 5; ошибки (BER): нет данных"},
        Exchange{"EquipmentError", "AT+CPIN?", {"+CME ERROR: 10"}, "Ошибка модема 10: SIM-карта не вставлена"},
        Exchange{"PlainError",
                 "AT+XYZ",
                 {"ERROR"},
                 "Ошибка: команда не выполнена (коды ошибок включаются командой AT+CMEE=1 или AT+CMEE=2)"},
        Exchange{"OkOnly", "AT", {"AT", "OK"}, ""},
        Exchange{"NothingToSay", "ATI", {"Manufacturer", "Model 1", "OK"}, ""},
        Exchange{"UnknownInformation", "AT+XYZ?", {"+XYZ: 1,2", "OK"}, ""},
        Exchange{"Registration",
                 "AT+CREG?",
                 {"+CREG: 2,1,\"1A2B\",\"C3D4\",0", "OK"},
                 "Регистрация в сети: зарегистрирован в домашней сети; LAC 1A2B (6699); сота C3D4 (50132); GSM; режим "
                 "2 (извещения о смене состояния и соты)"},
        Exchange{"SeveralAnswers",
                 "AT+CSQ;+CPIN?;+CBC",
                 {"+CSQ: 31,0", "+CPIN: READY", "+CBC: 0,80", "OK"},
                 "Сигнал: -51 дБм и выше, уровень 5 из 5; ошибки (BER): 0 (менее 0,2 %)\n"
                 "SIM-карта: SIM-карта готова, код не требуется\n"
                 "Питание: питание от батареи; заряд 80 %"},
        Exchange{"OperatorList",
                 "AT+COPS=?",
                 {"+COPS: (2,\"Net One\",\"One\",\"25001\",7),,(0-4),(0-2)", "OK"},
                 "Найдено сетей: 1\nтекущая: Net One (MCC 250, MNC 01), E-UTRAN (LTE)"},
        Exchange{"Clock",
                 "AT+CCLK?",
                 {"+CCLK: \"24/05/01,12:34:56+12\"", "OK"},
                 "Часы модема: 01.05.2024 12:34:56 UTC+03:00"},
        Exchange{"MessageSent", "AT+CMGS=28", {"+CMGS: 12", "OK"}, "Сообщение принято центром SMS, ссылка 12"},
        Exchange{"MessageWritten", "AT+CMGW", {"+CMGW: 4", "OK"}, "Сообщение записано в ячейку 4"},
        Exchange{"MessageError", "AT+CMGS=28", {"+CMS ERROR: 330"}, "Ошибка SMS 330: адрес центра SMS неизвестен"},
        Exchange{"StorageQuery",
                 "AT+CPMS?",
                 {"+CPMS: \"SM\",3,30,\"ME\",0,100,\"SM\",3,30", "OK"},
                 "Память SMS: чтение и удаление (SIM-карта): 3 из 30; запись и отправка (память модема): 0 из 100; "
                 "приём (SIM-карта): 3 из 30"},
        Exchange{"StorageSet",
                 "AT+CPMS=\"SM\"",
                 {"+CPMS: 3,30,3,30,3,30", "OK"},
                 "Память SMS: чтение и удаление: 3 из 30; запись и отправка: 3 из 30; приём: 3 из 30"},
        Exchange{"ServiceCentre", "AT+CSCA?", {"+CSCA: \"79991234567\",145", "OK"}, "Центр SMS: +79991234567"},
        Exchange{"MessageMode", "AT+CMGF?", {"+CMGF: 0", "OK"}, "Режим SMS: PDU"},
        Exchange{"ReadPdu", "AT+CMGR=1", {"+CMGR: 1,,28", Deliver, "OK"}, "принятое, прочитано. " + DeliverText},
        Exchange{"ReadPduWithAlpha",
                 "AT+CMGR=1",
                 {"+CMGR: 0,\"Ivan\"," + DeliverLength, Deliver, "OK"},
                 "принятое, не прочитано. «Ivan» " + DeliverText},
        Exchange{"ReadPduWithoutAnyLine",
                 "AT+CMGR=1",
                 {"+CMGR: 1,,28", "OK"},
                 "принятое, прочитано. SMS в режиме PDU: нет шестнадцатеричных данных после заголовка"},
        Exchange{"ListPdu",
                 "AT+CMGL=4",
                 {"+CMGL: 1,1,," + DeliverLength, Deliver, "+CMGL: 2,3,," + SubmitLength, Submit, "OK"},
                 "Сообщение № 1: принятое, прочитано. " + DeliverText + "\nСообщение № 2: сохранённое, отправлено. " +
                     SubmitText},
        Exchange{"ListText",
                 "AT+CMGL=\"ALL\"",
                 {"+CMGL: 1,\"REC READ\",\"+79001234567\",\"\",\"24/05/01,12:34:56+12\"", "First", "and more",
                  "+CMGL: 2,\"STO UNSENT\",\"+79001234567\",\"\",", "Second", "", "OK"},
                 "Сообщение № 1: принятое, прочитано. SMS (текстовый режим), входящее\n"
                 "Отправитель: +79001234567\n"
                 "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                 "Текст: First\nand more\n"
                 "Сообщение № 2: сохранённое, не отправлено. SMS (текстовый режим), исходящее\n"
                 "Получатель: +79001234567\n"
                 "Текст: Second"},
        Exchange{"ReadTextThatSaysOk",
                 "AT+CMGR=2",
                 {"+CMGR: \"REC READ\",\"+79001234567\",,\"24/05/01,12:34:56+12\"", "OK", "", "OK"},
                 "принятое, прочитано. SMS (текстовый режим), входящее\n"
                 "Отправитель: +79001234567\n"
                 "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                 "Текст: OK"},
        Exchange{"ReadTextFollowedByItsResultOnly",
                 "AT+CMGR=2",
                 {"+CMGR: \"REC READ\",\"+79001234567\",,\"24/05/01,12:34:56+12\"", "OK"},
                 "принятое, прочитано. SMS (текстовый режим), входящее\n"
                 "Отправитель: +79001234567\n"
                 "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00"},
        Exchange{"ListEmpty", "AT+CMGL=4", {"OK"}, ""},
        Exchange{"DialBusy", "ATD+79001234567;", {"BUSY"}, "Вызываемый номер занят"},
        Exchange{"DialConnect", "ATD777", {"CONNECT 9600"}, "Соединение установлено, скорость 9600"},
        Exchange{"DialNoDialtone", "ATD777", {"NO DIALTONE"}, "Нет сигнала готовности сети (гудка)"},
        Exchange{"DialNoAnswer", "ATD777", {"NO ANSWER"}, "Вызываемый абонент не ответил"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// An unsolicited code with its body lines, if any (+CMT and +CDS carry the PDU or text on the next
// line), and the expected explanation.
struct Unsolicited {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
};

// As above, this names the case in failure output instead of dumping its lines.
void PrintTo(const Unsolicited& u, std::ostream* os) {
    *os << u.name;
}

class UnsolicitedCodes : public ::testing::TestWithParam<Unsolicited> {};

TEST_P(UnsolicitedCodes, MeanWhatTheyShould) {
    // decodeUnsolicited gets no command, so it must tell the code apart by its first line alone.
    // An empty list or a lone empty line is expected to give "".
    EXPECT_EQ(decodeUnsolicited(GetParam().lines), GetParam().text);
}

// RegistrationChange traces a long LTE cell ID. 01C3D4E5 hex is 29611237. Dropping its last octet
// gives the eNB, 01C3D4 = 115668, and that octet, E5 = 229, is the sector. For +CLIP, type 145
// puts a "+" before a number that lacks one, while 129 leaves 89001234567 as it is. An empty
// number with 128 and a final 1 is reported as hidden. Codes the decoder does not know, such as
// +QIND, yield "".
INSTANTIATE_TEST_SUITE_P(
    Decoder, UnsolicitedCodes,
    ::testing::Values(
        Unsolicited{"Ring", {"RING"}, "Входящий вызов"},
        Unsolicited{"CallType", {"+CRING: VOICE"}, "Входящий вызов: голосовой"},
        Unsolicited{"CallTypeData", {"+CRING: REL ASYNC"}, "Входящий вызов: передача данных (REL ASYNC)"},
        Unsolicited{"Caller", {"+CLIP: \"+79001234567\",145,,,,0"}, "Номер вызывающего: +79001234567"},
        Unsolicited{
            "CallerInternationalWithoutPlus", {"+CLIP: \"79001234567\",145"}, "Номер вызывающего: +79001234567"},
        Unsolicited{
            "CallerWithName", {"+CLIP: \"89001234567\",129,\"\",,\"Ivan\",0"}, "Номер вызывающего: 89001234567 (Ivan)"},
        Unsolicited{
            "CallerHidden", {"+CLIP: \"\",128,,,,1"}, "Номер вызывающего: номер не передан; номер скрыт вызывающим"},
        Unsolicited{"CallWaiting", {"+CCWA: \"+79001234567\",145,1"}, "Ожидающий вызов от +79001234567"},
        Unsolicited{"NoCarrier", {"NO CARRIER"}, "Соединение разорвано или не установлено (нет несущей)"},
        Unsolicited{"NewMessage", {"+CMTI: \"SM\",3"}, "Новое SMS: SIM-карта, ячейка 3"},
        Unsolicited{"NewReport", {"+CDSI: \"SR\",1"}, "Новый отчёт о доставке: отчёты о доставке, ячейка 1"},
        Unsolicited{"NewMessageOddMemory", {"+CMTI: \"XX\",1"}, "Новое SMS: память «XX», ячейка 1"},
        Unsolicited{"MessagePdu", {"+CMT: ," + DeliverLength, Deliver}, DeliverText},
        Unsolicited{"MessageText",
                    {"+CMT: \"+79001234567\",,\"24/05/01,12:34:56+12\"", "Hi"},
                    "SMS (текстовый режим), входящее\n"
                    "Отправитель: +79001234567\n"
                    "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                    "Текст: Hi"},
        Unsolicited{"ReportPdu",
                    {"+CDS: " + std::to_string(ReportTpdu.size()), Report},
                    "SMS-STATUS-REPORT (отчёт о доставке), ссылка 7\n"
                    "Центр SMS: из настроек модема\n"
                    "Получатель: +79001234567\n"
                    "Принято центром SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                    "Время состояния: 01.05.2024 12:35:10 UTC+03:00\n"
                    "Состояние 00: сообщение доставлено получателю"},
        Unsolicited{"RegistrationChange",
                    {"+CREG: 1,\"1A2B\",\"01C3D4E5\",7"},
                    "Регистрация в сети: зарегистрирован в домашней сети; LAC 1A2B (6699); сота 01C3D4E5 (29611237), "
                    "eNB 115668, сектор 229; E-UTRAN (LTE)"},
        Unsolicited{"Ussd",
                    {"+CUSD: 0,\"e8329bfd4697d9ec37\",15"},
                    "USSD: дальнейших действий не требуется\nТекст (7 бит, упакованный): hellohello"},
        Unsolicited{"Unknown", {"+QIND: \"csq\",20,99"}, ""}, Unsolicited{"Nothing", {}, ""},
        Unsolicited{"EmptyLine", {""}, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The message the program sent after "> ", as the exchange recorded it.
const Octets SentTpdu =
    Octets{0x11, 0x00} + pdu::tpAddress("+79001234567") + Octets{0x00, 0x00, 0xA7} + pdu::userData7("See you at 5");
// SentLength counts the TPDU only, as AT+CMGS expects. SentHex adds the empty service-centre
// octet, so the whole PDU is one octet longer. That is why PduWrongLength expects SentTpdu.size()
// + 1 in its warning.
const std::string SentLength = std::to_string(SentTpdu.size());
const std::string SentHex = pdu::hex(Octets{0x00} + SentTpdu);
// The second TPDU octet, 0x00, is the reference, shown as "ссылка 0"; SubmitTpdu puts 7 in the
// same place.
const std::string SentText = "SMS-SUBMIT (исходящее сообщение), ссылка 0\n"
                             "Центр SMS: из настроек модема\n"
                             "Получатель: +79001234567\n"
                             "Срок хранения: 24 часа\n"
                             "Кодировка: 7 бит (алфавит GSM)\n"
                             "Текст: See you at 5";

// The command line that asked for the "> " prompt, the body typed after it, and the expected
// explanation. The body normally ends with Ctrl-Z (0x1A) to send it, or Esc (0x1B) to abandon it.
struct Submitted {
    const char* name;
    std::string command;
    std::string body;
    std::string text;
};

void PrintTo(const Submitted& s, std::ostream* os) {
    *os << s.name;
}

class SentMessages : public ::testing::TestWithParam<Submitted> {};

TEST_P(SentMessages, AreDecoded) {
    // decodeSubmitted reads the mode from the command's argument: a bare length means PDU mode,
    // and a quoted address means text mode. A command that takes no message body, such as AT+CSQ,
    // gives "".
    EXPECT_EQ(decodeSubmitted(GetParam().command, GetParam().body), GetParam().text);
}

// Each char is cast to unsigned char before std::tolower, because passing a negative char value
// other than EOF is undefined. PduLowerCase uses this to show that lower-case hex digits and a
// lower-case command are still accepted.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The ten letters are repeated until there are at least n characters, then cut to exactly n. For n
// = 161 that is 17 repetitions, 170 characters, resized to 161. All are single GSM characters,
// which makes the 160/161 part boundary exact.
std::string longText(std::size_t n) {
    std::string s;
    while (s.size() < n)
        s += "abcdefghij";
    s.resize(n);
    return s;
}

// PduOverTwoLines breaks the hex with CR LF and still decodes, so line breaks inside a PDU body
// are dropped. TextOnTwoLines counts 8 + 1 + 8 = 17, since the CR is one character and is shown as
// a line break. In TextExtensionCountsTwice, "[1]" counts 2 + 1 + 2 = 5, because each bracket is
// an escaped GSM extension character. 160 characters fit one part and 161 need two. The expected
// wording switches "знаков" to "знак" for 161 and 1. With an AT+CMGW that has no address, the
// recipient line is left out.
INSTANTIATE_TEST_SUITE_P(
    Decoder, SentMessages,
    ::testing::Values(
        Submitted{"PduWithCtrlZ", "AT+CMGS=" + SentLength, SentHex + "\x1A", "Отправка SMS (PDU)\n" + SentText},
        Submitted{"PduWithoutCtrlZ", "AT+CMGS=" + SentLength, SentHex, "Отправка SMS (PDU)\n" + SentText},
        Submitted{"PduOverTwoLines", "AT+CMGS=" + SentLength + "\r",
                  SentHex.substr(0, 10) + "\r\n" + SentHex.substr(10) + "\x1A", "Отправка SMS (PDU)\n" + SentText},
        Submitted{"PduLowerCase", "at+cmgs=" + SentLength, lower(SentHex) + "\x1A", "Отправка SMS (PDU)\n" + SentText},
        Submitted{"PduWrongLength", "AT+CMGS=5", SentHex + "\x1A",
                  "Отправка SMS (PDU)\n" + SentText + "\nВнимание: длина PDU (" + std::to_string(SentTpdu.size() + 1) +
                      " октетов) не сходится с указанной длиной 5"},
        Submitted{"PduWritten", "AT+CMGW=" + SentLength + ",2", SentHex + "\x1A",
                  "Запись SMS в память (PDU)\n" + SentText},
        Submitted{"PduNotHex", "AT+CMGS=12", "hello\x1A", "Отправка SMS (PDU): не шестнадцатеричные данные"},
        Submitted{"Abandoned", "AT+CMGS=" + SentLength, SentHex.substr(0, 8) + "\x1B", "Отправка SMS отменена (Esc)"},
        Submitted{"Text", "AT+CMGS=\"+79001234567\"", "See you at 5\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +79001234567\nТекст: See you at 5\n"
                  "12 знаков алфавита GSM, частей SMS: 1"},
        Submitted{"TextOnTwoLines", "AT+CMGS=\"+79001234567\",145", "Line one\rLine two\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +79001234567\nТекст: Line one\nLine two\n"
                  "17 знаков алфавита GSM, частей SMS: 1"},
        Submitted{"TextCyrillic", "AT+CMGS=\"+79001234567\"", "\xCF\xF0\xE8\xE2\xE5\xF2\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +79001234567\nТекст: Привет\n"
                  "6 знаков UCS2, частей SMS: 1"},
        Submitted{"TextOf160", "AT+CMGS=\"+7\"", longText(160) + "\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +7\nТекст: " + longText(160) +
                      "\n160 знаков алфавита GSM, частей SMS: 1"},
        Submitted{"TextOf161", "AT+CMGS=\"+7\"", longText(161) + "\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +7\nТекст: " + longText(161) +
                      "\n161 знак алфавита GSM, частей SMS: 2"},
        Submitted{"TextExtensionCountsTwice", "AT+CMGS=\"+7\"", "[1]\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +7\nТекст: [1]\n5 знаков алфавита GSM, частей SMS: 1"},
        Submitted{"TextInUcs2CharacterSet", "AT+CMGS=\"002B0037\"", "041F04400438043204350442\x1A",
                  "Отправка SMS (текстовый режим)\nПолучатель: +7\nТекст (UCS2): Привет\n6 знаков UCS2, частей SMS: 1"},
        Submitted{
            "TextWritten", "AT+CMGW=\"+7\"", "x\x1A",
            "Запись SMS в память (текстовый режим)\nПолучатель: +7\nТекст: x\n1 знак алфавита GSM, частей SMS: 1"},
        Submitted{"TextWrittenWithoutAddress", "AT+CMGW", "x\x1A",
                  "Запись SMS в память (текстовый режим)\nТекст: x\n1 знак алфавита GSM, частей SMS: 1"},
        Submitted{"OtherCommand", "AT+CSQ", "x", ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace analyser::decode
