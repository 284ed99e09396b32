// The CSV export's bytes: the mark, the separator, quoting and line ends a spreadsheet expects.
#include "analyser/ui/ExchangeCsv.h"

#include <gtest/gtest.h>

namespace analyser_ui {
namespace {

// The text handed to csvField and the exact field expected back, quotes included.
struct Quoted {
    const char* text;
    const char* field;
};

class Fields : public ::testing::TestWithParam<Quoted> {};

// Every field is quoted, even an empty one or one without a separator. An inner quote is doubled,
// so AT+CMGS="+7916" becomes "AT+CMGS=""+7916""", while semicolons and line breaks stay inside the
// quotes unchanged.
TEST_P(Fields, AreQuotedWithInnerQuotesDoubled) {
    EXPECT_EQ(csvField(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Table, Fields,
                         ::testing::Values(Quoted{"", "\"\""}, Quoted{"OK", "\"OK\""},
                                           Quoted{"AT+CMGS=\"+7916\"", "\"AT+CMGS=\"\"+7916\"\"\""},
                                           Quoted{"a;b", "\"a;b\""}, Quoted{"one\ntwo", "\"one\ntwo\""},
                                           Quoted{"Уровень -85 дБм", "\"Уровень -85 дБм\""}));

// The file starts with the UTF-8 byte order mark EF BB BF, then the header. Fields are joined by
// semicolons and every line, the header included, ends with CR LF.
TEST(CsvFile, IsUtf8WithAMarkAHeaderAndCrLfLines) {
    const QByteArray file = csvFile({{"10:55:03.120", "AT+CSQ", "OK", "120", "Сигнал", "+CSQ: 14,99"}});
    const std::string expected =
        "\xEF\xBB\xBF"
        "\"Время\";\"Команда\";\"Результат\";\"Длительность, мс\";\"Расшифровка\";\"Строки\"\r\n"
        "\"10:55:03.120\";\"AT+CSQ\";\"OK\";\"120\";\"Сигнал\";\"+CSQ: 14,99\"\r\n";
    EXPECT_EQ(file.toStdString(), expected);
}

// With no records the file is the mark and the header. The only CR LF sits two bytes before the
// end, so the header is the single line.
TEST(CsvFile, WithoutRecordsHoldsTheHeaderOnly) {
    const std::string file = csvFile({}).toStdString();
    EXPECT_EQ(file.rfind("\xEF\xBB\xBF\"Время\";", 0), 0u);
    EXPECT_EQ(file.find("\r\n"), file.size() - 2);
}

} // namespace
} // namespace analyser_ui
