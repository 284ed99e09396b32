// The table's rows follow the analyser (new rows added, changed rows updated, dropped rows gone
// from the top), their cells read as an engineer expects, and the filter picks rows by text,
// errors and kind.
#include "analyser/ui/ExchangeTableModel.h"

#include "analyser/ExchangeAnalyser.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace analyser_ui {
namespace {

class Table : public ::testing::Test {
  protected:
    // The time scale maps 0 ms to 10:55:03, so a row sent at 120 ms shows 10:55:03.120.
    Table() { model.setTimeScale(TimeScale(QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3)), 0)); }
    analyser::ExchangeAnalyser analyser;
    ExchangeTableModel model;

    // Sends the command at `at` and gives the whole answer at `answered`, so the row's duration is
    // answered − at.
    void exchange(const std::string& sent, const std::string& received, std::int64_t at, std::int64_t answered) {
        analyser.sent(sent, at);
        analyser.received(received, answered);
    }
    // Passes the analyser's pending changes and the id of the oldest row it still keeps
    // (UINT64_MAX when it keeps none), so the model can drop rows the analyser no longer holds.
    void update() {
        const std::uint64_t first = analyser.rows().empty() ? UINT64_MAX : analyser.rows().front().id;
        model.apply(analyser.takeChanges(), first);
    }
    // The display text of column c for every row, top to bottom.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (int i = 0; i < model.rowCount(); ++i)
            out.push_back(model.data(model.index(i, c)).toString().toStdString());
        return out;
    }
};

// Sent at 120 and answered at 245, the duration shows 245 − 120 = 125. The meaning column turns
// +CSQ: 14 into a level in dBm.
TEST_F(Table, ShowsTimeCommandResultDurationAndMeaning) {
    exchange("AT+CSQ\r", "AT+CSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 120, 245);
    update();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(column(ExchangeTableModel::Time), std::vector<std::string>{"10:55:03.120"});
    EXPECT_EQ(column(ExchangeTableModel::Command), std::vector<std::string>{"AT+CSQ"});
    EXPECT_EQ(column(ExchangeTableModel::Result), std::vector<std::string>{"OK"});
    EXPECT_EQ(column(ExchangeTableModel::Duration), std::vector<std::string>{"125"});
    EXPECT_NE(column(ExchangeTableModel::Meaning)[0].find("-85 дБм"), std::string::npos)
        << column(ExchangeTableModel::Meaning)[0];
}

// The +CMTI arriving before the final result becomes its own row, after the command's row. The
// +CME ERROR ends the command and its meaning mentions the SIM. Only the unsolicited row gets a
// background colour.
TEST_F(Table, MarksUnsolicitedCodesAndExplainsErrors) {
    exchange("AT+CPIN?\r", "\r\n+CMTI: \"SM\",3\r\n\r\n+CME ERROR: 10\r\n", 0, 40);
    update();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(column(ExchangeTableModel::Command),
              (std::vector<std::string>{"AT+CPIN?", UnsolicitedMarker.toStdString()}));
    EXPECT_EQ(column(ExchangeTableModel::Result), (std::vector<std::string>{"+CME ERROR: 10", "+CMTI: \"SM\",3"}));
    EXPECT_NE(column(ExchangeTableModel::Meaning)[0].find("SIM"), std::string::npos)
        << column(ExchangeTableModel::Meaning)[0];
    EXPECT_TRUE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid()) << "a colour of its own";
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
}

// While running, the row's result reads "выполняется". The later answer updates that same row (one
// dataChanged) and RING adds one row (one rowsInserted). The finished row lasts 25000 − 0 = 25000
// ms, and the unsolicited row has an empty duration.
TEST_F(Table, UpdatesARunningRowInPlaceAndAddsNewOnes) {
    analyser.sent("AT+COPS=?\r", 0);
    update();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(column(ExchangeTableModel::Result), std::vector<std::string>{"выполняется"});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    analyser.received("\r\n+COPS: (2,\"MegaFon\",\"MegaFon\",\"25002\",2)\r\n\r\nOK\r\n", 25000);
    analyser.received("\r\nRING\r\n", 26000);
    update();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(column(ExchangeTableModel::Result), (std::vector<std::string>{"OK", "RING"}));
    EXPECT_EQ(column(ExchangeTableModel::Duration), (std::vector<std::string>{"25000", ""}));
}

// With a limit of 3, the analyser keeps only the last three of five rows. The model drops the
// first two plain AT rows from its top, leaving the third AT, ATI3 and ATI4. A full reset from the
// analyser's rows gives the same list, so the incremental path and the rebuild agree.
TEST_F(Table, LetsRowsTheAnalyserDroppedGoFromTheTop) {
    analyser.setRowLimit(3);
    for (int i = 0; i < 3; ++i)
        exchange("AT\r", "\r\nOK\r\n", i * 10, i * 10 + 5);
    update();
    for (int i = 3; i < 5; ++i)
        exchange("ATI" + std::to_string(i) + "\r", "\r\nOK\r\n", i * 10, i * 10 + 5);
    update();
    EXPECT_EQ(column(ExchangeTableModel::Command), (std::vector<std::string>{"AT", "ATI3", "ATI4"}));
    model.reset(analyser.rows());
    EXPECT_EQ(column(ExchangeTableModel::Command), (std::vector<std::string>{"AT", "ATI3", "ATI4"}));
}

struct FilterCase {
    const char* name;
    RowFilter filter;
    std::vector<std::string> commands; // the Command cells that pass
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses the Table fixture and takes a FilterCase as its parameter.
class Filters : public Table, public ::testing::WithParamInterface<FilterCase> {};

// Four rows: AT+CSQ answered OK, AT+CPIN? with a CME error, an unsolicited +CMTI, and AT+CMGR=3
// with a CMS error. The filter's fields go in the order text, errors only, hide unsolicited. The
// cases show the text matched without regard to case against the command, raw lines, result and
// decoding.
TEST_P(Filters, PickRows) {
    exchange("AT+CSQ\r", "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 0, 10);
    exchange("AT+CPIN?\r", "\r\n+CME ERROR: 10\r\n", 20, 30);
    analyser.received("\r\n+CMTI: \"SM\",3\r\n", 40);
    exchange("AT+CMGR=3\r", "\r\n+CMS ERROR: 321\r\n", 50, 60);
    update();
    std::vector<std::string> passed;
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.matches(i, GetParam().filter))
            passed.push_back(model.cell(i, ExchangeTableModel::Command).toStdString());
    EXPECT_EQ(passed, GetParam().commands);
}

// The Command cell text of an unsolicited row.
const std::string Marker = UnsolicitedMarker.toStdString();

INSTANTIATE_TEST_SUITE_P(
    Table, Filters,
    ::testing::Values(FilterCase{"nothing", {}, {"AT+CSQ", "AT+CPIN?", Marker, "AT+CMGR=3"}},
                      FilterCase{"errors", {{}, true, false}, {"AT+CPIN?", "AT+CMGR=3"}},
                      FilterCase{"no unsolicited", {{}, false, true}, {"AT+CSQ", "AT+CPIN?", "AT+CMGR=3"}},
                      FilterCase{"command text, case aside", {QStringLiteral("cpin"), false, false}, {"AT+CPIN?"}},
                      FilterCase{"raw answer line", {QStringLiteral("14,99"), false, false}, {"AT+CSQ"}},
                      FilterCase{"result", {QStringLiteral("CMTI"), false, false}, {Marker}},
                      FilterCase{"decoding", {QStringLiteral("дБм"), false, false}, {"AT+CSQ"}},
                      FilterCase{"text and errors", {QStringLiteral("AT+C"), true, false}, {"AT+CPIN?", "AT+CMGR=3"}}),
    [](const ::testing::TestParamInfo<FilterCase>& c) {
        // Googletest accepts only letters, digits and underscores in test names, so other
        // characters are dropped: "text and errors" becomes "textanderrors".
        std::string name;
        for (const char* p = c.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

} // namespace
} // namespace analyser_ui
