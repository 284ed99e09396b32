// Messages in text mode: the header layouts of +CMGR, +CMGL, +CMT and +CDS (short and with the
// fields +CSDH=1 adds), status reports, and bodies in the modem's UCS2 character set.
#include "analyser/decode/SmsText.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// One text-mode case: the result-code prefix, the fields after it on the header line, the body
// lines that follow, and the expected description. An empty expected text means the input is not
// taken as a message.
struct Message {
    const char* name;
    const char* header;
    const char* fields;
    // Each body line is a separate entry, and lines are joined with newlines in the description.
    std::vector<std::string> body;
    const char* text;
};

void PrintTo(const Message& m, std::ostream* os) {
    *os << m.name;
}

class TextMode : public ::testing::TestWithParam<Message> {};

// +CMT bodies of several lines keep their spaces. Senders and bodies that arrive as UCS2 hex are
// decoded and the text is marked "(UCS2)". +CMGL lines begin with an index, shown as the message
// number. A time that cannot be read is quoted as given.
TEST_P(TextMode, HeadersAndBodiesAreDescribed) {
    const Message& m = GetParam();
    // Too few fields, a +CMGL line whose first field is not an index, and a result code that is
    // not a message all produce an empty string rather than a partial description.
    EXPECT_EQ(describeTextModeSms(m.header, m.fields, m.body), m.text);
}

// +CMGR appears with three fields or in the longer form with name, types of number, first octet,
// protocol, coding, centre and length. Coding 8 makes the body UCS2 hex, read four digits to a
// character. Stored messages without a time are outgoing and name a recipient. Status reports
// (first octet 6) carry the reference, recipient, two times and status; status 70 is decimal for
// 0x46.
INSTANTIATE_TEST_SUITE_P(
    Sms, TextMode,
    ::testing::Values(
        Message{"ReadShortHeader",
                "+CMGR",
                "\"REC UNREAD\",\"+79001234567\",,\"24/05/01,12:34:56+12\"",
                {"Hello"},
                "принятое, не прочитано. SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст: Hello"},
        Message{"ReadLongHeaderUcs2",
                "+CMGR",
                "\"REC READ\",\"+79001234567\",\"Ivan\",\"24/05/01,12:34:56+12\",145,4,0,8,\"+79991234567\",145,6",
                {"041F04400438"},
                "принятое, прочитано. SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567 (Ivan)\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Кодировка: UCS2 (16 бит)\n"
                "Центр SMS: +79991234567\n"
                "Текст (UCS2): При"},
        Message{"ReadStoredToSend",
                "+CMGR",
                "\"STO UNSENT\",\"+79001234567\",\"\",129,17,0,0,167,\"+79991234567\",145,5",
                {"Hello"},
                "сохранённое, не отправлено. SMS (текстовый режим), исходящее\n"
                "Получатель: +79001234567\n"
                "Кодировка: 7 бит (алфавит GSM)\n"
                "Центр SMS: +79991234567\n"
                "Текст: Hello"},
        Message{"ReadStatusReport",
                "+CMGR",
                "\"REC READ\",6,42,\"+79001234567\",145,\"24/05/01,12:34:56+12\",\"24/05/01,12:35:10+12\",0",
                {},
                "принятое, прочитано. SMS-STATUS-REPORT (отчёт о доставке), ссылка 42\n"
                "Получатель: +79001234567\n"
                "Принято центром SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Время состояния: 01.05.2024 12:35:10 UTC+03:00\n"
                "Состояние: сообщение доставлено получателю"},
        Message{"StatusReportArriving",
                "+CDS",
                "6,42,\"+79001234567\",145,\"24/05/01,12:34:56+12\",\"24/05/01,12:35:10+12\",70",
                {},
                "SMS-STATUS-REPORT (отчёт о доставке), ссылка 42\n"
                "Получатель: +79001234567\n"
                "Принято центром SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Время состояния: 01.05.2024 12:35:10 UTC+03:00\n"
                "Состояние: постоянная ошибка, сообщение не доставлено: истёк срок хранения сообщения"},
        Message{"ArrivingOnTwoLines",
                "+CMT",
                "\"+79001234567\",\"\",\"24/05/01,12:34:56+12\"",
                {"Line one", "Line two"},
                "SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст: Line one\nLine two"},
        Message{"ArrivingInUcs2CharacterSet",
                "+CMT",
                "\"002B0037003900300030\",\"\",\"24/05/01,12:34:56+12\"",
                {"041F04400438043204350442"},
                "SMS (текстовый режим), входящее\n"
                "Отправитель: +7900\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст (UCS2): Привет"},
        Message{"ArrivingInCp1251",
                "+CMT",
                "\"+79001234567\",,\"24/05/01,12:34:56+12\"",
                {"\xCF\xF0\xE8\xE2\xE5\xF2"},
                "SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст: Привет"},
        Message{"ListedReceived",
                "+CMGL",
                "1,\"REC READ\",\"+79001234567\",\"\",\"24/05/01,12:34:56+12\"",
                {"Hi"},
                "Сообщение № 1: принятое, прочитано. SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст: Hi"},
        Message{"ListedStored",
                "+CMGL",
                "2,\"STO UNSENT\",\"+79001234567\",\"\",,145,5",
                {"Draft"},
                "Сообщение № 2: сохранённое, не отправлено. SMS (текстовый режим), исходящее\n"
                "Получатель: +79001234567\n"
                "Текст: Draft"},
        Message{"ListedStatusReport",
                "+CMGL",
                "3,\"REC UNREAD\",6,42,\"+79001234567\",145,\"24/05/01,12:34:56+12\",\"24/05/01,12:35:10+12\",0",
                {},
                "Сообщение № 3: принятое, не прочитано. SMS-STATUS-REPORT (отчёт о доставке), ссылка 42\n"
                "Получатель: +79001234567\n"
                "Принято центром SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Время состояния: 01.05.2024 12:35:10 UTC+03:00\n"
                "Состояние: сообщение доставлено получателю"},
        Message{"TextKeepsItsSpaces",
                "+CMT",
                "\"+79001234567\",,\"24/05/01,12:34:56+12\"",
                {"  indented ", " x"},
                "SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: 01.05.2024 12:34:56 UTC+03:00\n"
                "Текст:   indented \n x"},
        Message{"GarbledTime",
                "+CMT",
                "\"+79001234567\",,\"yesterday\"",
                {"x"},
                "SMS (текстовый режим), входящее\n"
                "Отправитель: +79001234567\n"
                "Время центра SMS: «yesterday»\n"
                "Текст: x"},
        Message{"TooFewFields", "+CMGR", "\"REC READ\"", {"x"}, ""},
        Message{"ListWithoutIndex", "+CMGL", "\"REC READ\",\"+7\",\"\"", {"x"}, ""},
        Message{"NotAMessage", "+CSQ", "14,99", {}, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// storageStatusText accepts both the text-mode words and the PDU-mode digits: 1 is a read received
// message and 2 an unsent stored one. The list filter "ALL" and the digit 4 give an empty string,
// meaning no single storage status.
TEST(SmsText, StorageStatusesInBothModes) {
    EXPECT_EQ(storageStatusText("REC UNREAD"), "принятое, не прочитано");
    EXPECT_EQ(storageStatusText("1"), "принятое, прочитано");
    EXPECT_EQ(storageStatusText("STO SENT"), "сохранённое, отправлено");
    EXPECT_EQ(storageStatusText("2"), "сохранённое, не отправлено");
    EXPECT_EQ(storageStatusText("ALL"), "");
    EXPECT_EQ(storageStatusText("4"), "");
}

} // namespace
} // namespace analyser::decode
