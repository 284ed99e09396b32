// The window "Анализ обмена" in a whole Vantel, through a user's input: opened from the menu
// bar, commands typed on the main window and answered by the modem at the cable's far end, the
// filter typed and ticked, a row clicked, the signal chart, the periodic query and the export.
#include "analyser/ui/ExchangePart.h"
#include "analyser/ui/SignalChart.h"
#include "tests/support/Child.h"
#include "tests/support/TextFit.h"
#include "tests/support/WholeVantel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace analyser_ui_test {
namespace {

using namespace test_support;

// The modem's answers, with CR LF around each line as a modem sends them.
const std::string Csq14 = "AT+CSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n";
// Each answer starts with the modem's echo of the command. Here the CME error line is itself the
// final result, with no OK after it.
const std::string PinError = "AT+CPIN?\r\r\n+CME ERROR: 10\r\n";
const std::string CregHome = "AT+CREG?\r\r\n+CREG: 0,1\r\n\r\nOK\r\n";

// Each test starts with the main window shown and exposed and the port open, so typed commands
// reach the modem at once.
class ExchangeWindow : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        ASSERT_TRUE(openPort());
        clearMessages();
    }

    QWidget& window() { return formExchange(); }
    // Finds a child of the exchange window by its object name.
    template <typename W> W* in(const char* name) { return child<W>(window(), name); }
    QTableView* table() { return in<QTableView>("TableExchanges"); }

    // The menu bar's item, clicked like a user.
    void openFromMenu() {
        // The click lands on the centre of the item's place in the menu bar, so it goes through
        // the bar's own handling the way a user's click does.
        QMenuBar* bar = form().menuBar();
        QAction* item = child<QAction>(form(), "Exchange1");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
        ASSERT_TRUE(waitFor([&] { return window().isVisible(); }));
    }
    // Keys on the main window with no control focused go to the modem.
    void typeOnMainWindow(const char* keys) {
        // Keys reach the modem only when the main window is active and no control holds them.
        // Otherwise a focused control would take the typed text.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        form().clearActiveControl();
        QTest::keyClicks(&form(), keys);
        QTest::keyClick(&form(), Qt::Key_Return);
    }
    // A command typed and answered.
    void exchangeWithModem(const char* command, const std::string& answerBytes) {
        typeOnMainWindow(command);
        // Takes exactly the command's length plus one byte, the CR the Return key gives. This
        // confirms the command left before the answer is put on the line.
        ASSERT_EQ(sent(std::strlen(command) + 1), std::string(command) + "\r");
        answer(answerBytes);
    }
    int shownRows() { return table()->model()->rowCount(); }
    // Rows appear after the feed is read, not at once, so the count is polled.
    bool waitForRows(int count) {
        return waitFor([&] { return shownRows() == count; });
    }
    std::string cell(int row, int column) {
        return table()->model()->index(row, column).data().toString().toStdString();
    }
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        for (int r = 0; r < shownRows(); ++r)
            out.push_back(cell(r, analyser_ui::ExchangeTableModel::Command));
        return out;
    }
    void clickBox(const char* name) {
        auto* box = in<QCheckBox>(name);
        // The point sits 8 pixels in from the box's left edge at half its height, inside the box
        // and not on empty space to its right.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    void clickRow(int row) {
        // Column 1 is the Command cell. Its centre must be inside the viewport for the click to
        // reach the row.
        const QRect place = table()->visualRect(table()->model()->index(row, 1));
        ASSERT_TRUE(table()->viewport()->rect().contains(place.center()));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, place.center());
    }
    std::string detail() { return in<QPlainTextEdit>("MemoDetail")->toPlainText().toStdString(); }
};

// The Command cell text of an unsolicited row in the window.
const std::string Marker = "незапрошенный";

// Checks that the window starts hidden, that its menu item comes just before AltX1, and that it
// opens non-modal with no modal widget active. Typing AT afterwards still sends "AT\r", three
// bytes.
TEST_F(ExchangeWindow, OpensFromItsMenuItemHiddenBeforeAndNotModal) {
    EXPECT_FALSE(window().isVisible()) << "created hidden at start-up";
    const QList<QAction*> items = form().menuBar()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[items.size() - 2]->text(), u("Анализ обмена")) << "just before the exit";
    EXPECT_EQ(items.back()->objectName(), "AltX1");

    openFromMenu();
    EXPECT_EQ(window().windowTitle(), u("Анализ обмена"));
    EXPECT_EQ(window().objectName(), "FormExchange");
    EXPECT_EQ(window().windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    typeOnMainWindow("AT");
    EXPECT_EQ(sent(3), "AT\r") << "the main window still takes the keys";
    saveScreenshot(&window(), "exchange_window_empty");
}

// Clicking AltX1 quits once and takes the exchange window down with the main window.
TEST_F(ExchangeWindow, GoesWithTheMainWindowWhenThatIsClosed) {
    openFromMenu();
    QMenuBar* bar = form().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(child<QAction>(form(), "AltX1")).center());
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window().isVisible());
}

// A row limit of 1 makes the second exchange drop the first, giving the status its "старых
// отброшено: 1" part. A filter matching nothing adds "показано: 0", together the longest status
// line. Every text is then checked against its widget's size.
TEST_F(ExchangeWindow, EveryTextFitsItsWidgetWithTheLongestStatusLine) {
    openFromMenu();
    exchange().analyser().setRowLimit(1);
    exchangeWithModem("AT+CSQ", Csq14);
    exchangeWithModem("AT+CPIN?", PinError);
    auto* filter = in<QLineEdit>("EditFilter");
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::keyClicks(filter, "nothing like this");
    ASSERT_TRUE(waitFor([&] {
        const QString status = in<QLabel>("LabelStatus")->text();
        return status.contains(u("старых отброшено: 1")) && status.contains(u("показано: 0"));
    })) << in<QLabel>("LabelStatus")->text().toStdString();
    const std::vector<vz_test::Misfit> misfits = vz_test::misfits(&window());
    EXPECT_TRUE(misfits.empty()) << vz_test::describe(misfits);
}

// The time cell must read hh:mm:ss.mmm from 10:55:0 on, and the duration must be whole digits. The
// error row's foreground differs from the OK row's.
TEST_F(ExchangeWindow, TypedCommandsAndTheModemsAnswersBecomeRowsWithTheirMeaning) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    exchangeWithModem("AT+CPIN?", PinError);
    ASSERT_TRUE(waitForRows(2)) << shownRows();
    using C = analyser_ui::ExchangeTableModel;
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+CSQ", "AT+CPIN?"}));
    EXPECT_EQ(cell(0, C::Result), "OK");
    EXPECT_EQ(cell(1, C::Result), "+CME ERROR: 10");
    EXPECT_TRUE(QRegularExpression("^10:55:0\\d\\.\\d{3}$").match(QString::fromStdString(cell(0, C::Time))).hasMatch())
        << cell(0, C::Time);
    EXPECT_TRUE(QRegularExpression("^\\d+$").match(QString::fromStdString(cell(0, C::Duration))).hasMatch())
        << cell(0, C::Duration);
    EXPECT_NE(cell(0, C::Meaning).find("-85 дБм"), std::string::npos) << cell(0, C::Meaning);
    EXPECT_NE(cell(1, C::Meaning).find("SIM"), std::string::npos) << cell(1, C::Meaning);
    EXPECT_NE(table()->model()->index(1, 0).data(Qt::ForegroundRole),
              table()->model()->index(0, 0).data(Qt::ForegroundRole))
        << "an error stands out";
}

TEST_F(ExchangeWindow, UnsolicitedCodesBetweenTheLinesOfAnAnswerAreMarkedRowsOfTheirOwn) {
    openFromMenu();
    typeOnMainWindow("AT+COPS?");
    // Takes "AT+COPS?" and its CR, 8 + 1 bytes.
    sent(9);
    // The answer comes in three pieces, with RING and +CMTI between the +COPS line and OK. The
    // command's row still ends with OK, and each code becomes a row after it.
    answer("AT+COPS?\r\r\n+COPS: 0,0,\"MegaFon\"\r\n");
    answer("\r\nRING\r\n\r\n+CMTI: \"SM\",3\r\n");
    answer("\r\nOK\r\n");
    ASSERT_TRUE(waitForRows(3)) << shownRows();
    using C = analyser_ui::ExchangeTableModel;
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+COPS?", Marker, Marker}));
    EXPECT_EQ(cell(0, C::Result), "OK") << "the codes do not end the command";
    EXPECT_EQ(cell(1, C::Result), "RING");
    EXPECT_EQ(cell(2, C::Result), "+CMTI: \"SM\",3");
    EXPECT_FALSE(cell(2, C::Meaning).empty()) << "the new message is explained";
    EXPECT_TRUE(table()->model()->index(1, 0).data(Qt::BackgroundRole).isValid()) << "a colour of their own";

    // Ticking the box that hides unsolicited rows leaves only the command's row.
    clickBox("CheckBoxHideUnsolicited");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(commands(), std::vector<std::string>{"AT+COPS?"});
}

// Lower-case "creg" still finds AT+CREG?. Ctrl+A then Backspace empties the field and brings all
// three rows back. The errors box leaves only AT+CPIN?, and unticking it restores three.
TEST_F(ExchangeWindow, TheFilterFollowsWhatIsTypedAndTicked) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    exchangeWithModem("AT+CPIN?", PinError);
    exchangeWithModem("AT+CREG?", CregHome);
    ASSERT_TRUE(waitForRows(3));

    auto* filter = in<QLineEdit>("EditFilter");
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::keyClicks(filter, "creg");
    ASSERT_TRUE(waitForRows(1)) << shownRows();
    EXPECT_EQ(commands(), std::vector<std::string>{"AT+CREG?"});
    EXPECT_TRUE(in<QLabel>("LabelStatus")->text().contains(u("показано: 1")));

    QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(filter, Qt::Key_Backspace);
    ASSERT_TRUE(waitForRows(3));
    clickBox("CheckBoxErrors");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(commands(), std::vector<std::string>{"AT+CPIN?"});
    clickBox("CheckBoxErrors");
    EXPECT_TRUE(waitForRows(3));
    // Nothing typed into the filter reaches the modem, since the field has focus.
    EXPECT_TRUE(sentNow().empty()) << "typing into the filter sends nothing to the modem";
}

// Nothing shows before a click. Row 0 shows "Команда:", the raw lines indented by two spaces and a
// "Расшифровка:" section. Clicking row 1 replaces that text entirely, so no +CSQ is left.
TEST_F(ExchangeWindow, ARowClickedShowsItsRawLinesAndItsWholeDecoding) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    exchangeWithModem("AT+CREG?", CregHome);
    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(detail().empty());
    clickRow(0);
    EXPECT_NE(detail().find("Команда: AT+CSQ"), std::string::npos) << detail();
    EXPECT_NE(detail().find("  +CSQ: 14,99"), std::string::npos) << detail();
    EXPECT_NE(detail().find("Расшифровка:"), std::string::npos) << detail();
    EXPECT_NE(detail().find("-85 дБм"), std::string::npos) << detail();
    clickRow(1);
    EXPECT_NE(detail().find("  +CREG: 0,1"), std::string::npos) << detail();
    EXPECT_EQ(detail().find("+CSQ"), std::string::npos) << detail();
    saveScreenshot(&window(), "exchange_window_detail");
}

// Four values arrive. CSQ 14 gives −85, CSQ 99 is unknown and gives no point, the +CESQ gives −91
// and CSQ 24 gives −65, so three points are kept in arrival order.
TEST_F(ExchangeWindow, TheChartHasAPointForEverySignalValueSeen) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    exchangeWithModem("AT+CSQ", "AT+CSQ\r\r\n+CSQ: 99,99\r\n\r\nOK\r\n"); // not known: no point
    answer("\r\n+CESQ: 99,99,255,255,20,50\r\n");                         // a code with LTE values
    exchangeWithModem("AT+CSQ", "AT+CSQ\r\r\n+CSQ: 24,99\r\n\r\nOK\r\n");
    auto* chart = in<analyser_ui::SignalChart>("ChartSignal");
    ASSERT_TRUE(waitFor([&] { return exchange().signal().points().size() == 3; }));
    std::vector<int> dBm;
    for (const auto& p : exchange().signal().points())
        dBm.push_back(p.sample.dBm);
    EXPECT_EQ(dBm, (std::vector<int>{-85, -91, -65}));
    // In widget coordinates y grows downwards, so a weaker signal means a larger y and a later
    // point a larger x.
    const std::vector<QPointF> dots = chart->dotPositions();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_LT(dots[0].x(), dots[2].x()) << "time to the right";
    EXPECT_GT(dots[1].y(), dots[0].y()) << "a weaker signal lower";
    EXPECT_LT(dots[2].y(), dots[0].y()) << "a stronger signal higher";
    EXPECT_TRUE(chart->rect().contains(dots[0].toPoint()) && chart->rect().contains(dots[2].toPoint()));
    EXPECT_TRUE(in<QLabel>("LabelStatus")->text().contains(u("точек уровня: 3")));
    saveScreenshot(&window(), "exchange_window_chart");
}

// The window is closed before the exchange, the "Call Ready" line and the +CESQ arrive.
TEST_F(ExchangeWindow, TheChartFollowsSignalValuesWhileItIsClosed) {
    openFromMenu();
    window().close();
    ASSERT_FALSE(window().isVisible());
    exchangeWithModem("AT+CSQ", Csq14);
    answer("\r\nCall Ready\r\n\r\n+CESQ: 99,99,255,255,20,50\r\n");
    // The refresh the hidden window's timer makes, without waiting a second for it.
    ASSERT_TRUE(waitFor([&] {
        exchange().refresh();
        return exchange().signal().points().size() == 2;
    }));
    std::vector<int> dBm;
    for (const auto& p : exchange().signal().points())
        dBm.push_back(p.sample.dBm);
    EXPECT_EQ(dBm, (std::vector<int>{-85, -91}));
    // On reopening, the three rows are there and the chart still holds two points, so opening
    // reads nothing a second time.
    openFromMenu();
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+CSQ", Marker, Marker}));
    EXPECT_EQ(exchange().signal().points().size(), 2u) << "no value read twice";
}

// Rows from the exchange and the RING that came while the window was closed are all shown on
// reopening, after the earlier row.
TEST_F(ExchangeWindow, RowsThatCameWhileItWasClosedAreThereWhenItOpensAgain) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    ASSERT_TRUE(waitForRows(1));
    window().close();
    ASSERT_FALSE(window().isVisible());
    exchangeWithModem("AT+CREG?", CregHome);
    answer("\r\nRING\r\n");
    openFromMenu();
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+CSQ", "AT+CREG?", Marker}));
}

// A row is clicked first so the detail pane has text. Clear must empty the table, the chart's
// points and that pane, and a later exchange still appears as one row.
TEST_F(ExchangeWindow, ClearStartsTheTableAndTheChartAfresh) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(waitFor([&] { return !exchange().signal().points().empty(); }));
    clickRow(0);
    QTest::mouseClick(in<QPushButton>("ButtonClear"), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 0);
    EXPECT_TRUE(exchange().signal().points().empty());
    EXPECT_TRUE(detail().empty());
    exchangeWithModem("AT+CREG?", CregHome);
    EXPECT_TRUE(waitForRows(1));
}

TEST_F(ExchangeWindow, ExportWritesTheRowsShownAsUtf8CsvForASpreadsheet) {
    openFromMenu();
    exchangeWithModem("AT+CSQ", Csq14);
    answer("\r\n+CMTI: \"SM\",3\r\n");
    exchangeWithModem("AT+CPIN?", PinError);
    ASSERT_TRUE(waitForRows(3));
    // answers holds the file name the next save dialog returns. The third export, with none
    // queued, is cancelled.
    answers.push_back(path("exchange.csv"));
    QTest::mouseClick(in<QPushButton>("ButtonExport"), Qt::LeftButton);
    ASSERT_EQ(exportDialogs.size(), 1u);
    EXPECT_EQ(exportDialogs[0].defaultExtension, "csv");

    const std::string bytes = read("exchange.csv");
    // The three-byte mark is cut off and the rest split on CR LF. An empty last piece shows the
    // final line ended with CR LF, and 4 lines are the header and three rows.
    ASSERT_TRUE(bytes.rfind("\xEF\xBB\xBF", 0) == 0) << "UTF-8 with its mark";
    const QString file = QString::fromUtf8(bytes.substr(3));
    QStringList lines = file.split("\r\n");
    ASSERT_EQ(lines.takeLast(), "") << "every line ends with CR LF";
    ASSERT_EQ(lines.size(), 4) << file.toStdString();
    EXPECT_EQ(lines[0], u("\"Время\";\"Команда\";\"Результат\";\"Длительность, мс\";\"Расшифровка\";\"Строки\""));
    const QRegularExpression time("^\"10:55:0\\d\\.\\d{3}\";");
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(time.match(lines[i]).hasMatch()) << lines[i].toStdString();
    // The CSQ row: command, result, a duration of digits, a meaning containing −85 дБм and the raw
    // line, each quoted and joined by semicolons.
    EXPECT_TRUE(lines[1].contains(
        QRegularExpression(u("\"AT\\+CSQ\";\"OK\";\"\\d+\";\"[^\"]*-85 дБм[^\"]*\";\"\\+CSQ: 14,99\"$"))))
        << lines[1].toStdString();
    // The quotes inside +CMTI are doubled, and the unsolicited row's duration is an empty quoted
    // field.
    EXPECT_TRUE(lines[2].contains(u(";\"незапрошенный\";\"+CMTI: \"\"SM\"\",3\";\"\";\""))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(u(";\"AT+CPIN?\";\"+CME ERROR: 10\";\""))) << lines[3].toStdString();

    // Export writes only the rows shown. With only errors shown that is the header and one row,
    // two CR LFs.
    clickBox("CheckBoxErrors");
    ASSERT_TRUE(waitForRows(1));
    answers.push_back(path("errors.csv"));
    QTest::mouseClick(in<QPushButton>("ButtonExport"), Qt::LeftButton);
    EXPECT_EQ(QString::fromUtf8(read("errors.csv")).count("\r\n"), 2) << "the header and the one row shown";

    QTest::mouseClick(in<QPushButton>("ButtonExport"), Qt::LeftButton); // cancelled: nothing written
    EXPECT_EQ(exportDialogs.size(), 3u);
    // No message box appears for the cancelled dialog.
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
} // namespace analyser_ui_test
