/*
 * Checks the quick command panel and the main form's modem buttons. PanelButtons restates each
 * panel button's caption, description and the exact bytes it sends, and the tests compare the live
 * widgets against that table. The panel's buttons and descriptions vectors hold the rows in order,
 * so a button's index finds its description. The send tests open the virtual port, then read what
 * went out with sentNow() and what was echoed with screenLine(). ModemAppButtons sends only once
 * CTS has been raised and Timer1Timer has run.
 */
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "scripts/ui/QwickCommnds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using scripts_ui::TForm8;

struct PanelButton {
    const char* name;
    // Blanks are kept: some buttons send them, while others send a trimmed command, for example
    // SpeedButton11 sends only "at&d0\r".
    const char* caption; // with its trailing blanks
    const char* description;
    std::string bytes; // what goes to the modem
};

// Declared again here, so that a changed caption or command fails the test.
const PanelButton PanelButtons[] = {
    {"SpeedButton19", "at@okvdeb     ", "Первичная инициализация модема", "at@okvdeb     \r"},
    {"SpeedButton5", "at+cfun=1      ", "Программная перезагрузка", "at+cfun=1      \r"},
    {"SpeedButton6", "at+wdwl        ", "Начать прошивку ", "at+wdwl        \r"},
    {"SpeedButton11", "at&d0              ", "Отключить реакцию на DTR", "at&d0\r"},
    {"SpeedButton12", "at&d1              ", "Включить реакции на DTR", "at&d1\r"},
    {"SpeedButton13", "at&w               ", "Сохранить настройки", "at&w\r"},
    {"SpeedButton20", "at+cbst=71,0,1", "Режим CSD V.110 9.6 Кб/с", "at+cbst=71,0,1\r"},
    {"SpeedButton21", "at+stsf=2,\"1C1ADADC4E3468021F\"", "Для Beeline", "at+stsf=2,\"1C1ADADC4E3468021F\"\r"},
    {"SpeedButton18", "at@okvstop    ", "Пользовательское ПО: Command mode", "at@okvstop    \r"},
};

class QuickPanel : public VantelTest {
  protected:
    TForm8& panel() { return *static_cast<TForm8*>(app->windows().Form8.get()); }
    QPushButton* button(const char* name) { return child<QPushButton>(&panel(), name); }
};

TEST_F(QuickPanel, HasItsTitleSizeAndTwentyTwoRowsTopToBottom) {
    EXPECT_EQ(panel().windowTitle(), u("Панель быстрых команд"));
    // The panel has a fixed size.
    EXPECT_EQ(panel().size(), QSize(351, 540));
    const auto buttons = panel().findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), 22);
    // buttons is in row order, so each row must lie strictly below the one before.
    for (std::size_t row = 1; row < panel().buttons.size(); ++row)
        EXPECT_GT(panel().buttons[row]->y(), panel().buttons[row - 1]->y());
    EXPECT_EQ(panel().buttons.front()->objectName(), "SpeedButton19");
    EXPECT_EQ(panel().buttons.back()->objectName(), "SpeedButton18");
}

TEST_F(QuickPanel, ButtonsSendTheirExactBytesAndEchoThemInBlue) {
    ASSERT_TRUE(openPort());
    clearMessages();
    for (const PanelButton& b : PanelButtons) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(button(b.name)->text(), u(b.caption));
        // A caption containing & must not turn into a keyboard shortcut.
        EXPECT_TRUE(button(b.name)->shortcut().isEmpty()) << "an & in a caption is no mnemonic";
        const int line = form().screen().cursorY() / 12;
        QTest::mouseClick(button(b.name), Qt::LeftButton);
        EXPECT_EQ(sentNow(), b.bytes);
        // The echo leaves out the final CR and the trailing blanks: "at+cfun=1      \r" is shown
        // as "at+cfun=1".
        std::string shown = b.bytes.substr(0, b.bytes.size() - 1);
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(screenLine(line), shown);
        EXPECT_EQ(form().screen().cursorY(), (line + 1) * 12) << "the echoed CR ends the line";
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(QuickPanel, DescriptionsStandBesideTheirButtons) {
    for (const PanelButton& b : PanelButtons) {
        QPushButton* at = button(b.name);
        // A button missing from buttons gives the end index, 22, which the next assertion rejects.
        const auto row = std::find(panel().buttons.begin(), panel().buttons.end(), at) - panel().buttons.begin();
        ASSERT_LT(row, 22);
        QLineEdit* field = panel().descriptions[static_cast<std::size_t>(row)];
        EXPECT_EQ(field->text(), u(b.description));
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_EQ(field->y(), at->y());
        // The field begins to the right of the button's last pixel column.
        EXPECT_GT(field->x(), at->x() + at->width() - 1);
    }
}

TEST_F(QuickPanel, WithoutAPortTheEchoStaysAndTheFailureIsReported) {
    // No port was opened, so the write fails, but the echo still appears.
    QTest::mouseClick(button("SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(screenLine(0), "at+cfun=1");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{u("Oшибка записи в порт")});
}

TEST_F(QuickPanel, OpensWithoutBlockingClosesOnADoubleClickAndHidesOnOtherTabs) {
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton24"), Qt::LeftButton);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_FALSE(panel().isModal());
    // Double-clicks the panel itself near its bottom-right corner.
    QTest::mouseDClick(&panel(), Qt::LeftButton, {}, QPoint(panel().width() - 2, panel().height() - 2));
    EXPECT_FALSE(panel().isVisible());

    // Each of tabs 1 to 3 must hide a panel that was shown from tab 0.
    const int tabs[] = {1, 2, 3};
    for (int tab : tabs) {
        test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(0);
        panel().showPanel();
        test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(tab);
        EXPECT_FALSE(panel().isVisible()) << "tab " << tab;
    }
    panel().showPanel();
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(0);
    EXPECT_TRUE(panel().isVisible()) << "the first tab leaves it shown";
}

struct AppButton {
    const char* name;
    std::string command;
    friend void PrintTo(const AppButton& b, std::ostream* out) { *out << b.name; }
};
// Commands are stored without CR; the test appends "\r" for the bytes sent.
const AppButton AppButtons[] = {
    {"SpeedButton_Start", "AT@OKVSTART"},
    {"SpeedButton_Reset", "AT+CFUN=1"},
    {"SpeedButton_Stop", "AT@OKVSTOP"},
};

class ModemAppButtons : public VantelTest, public ::testing::WithParamInterface<AppButton> {};

TEST_P(ModemAppButtons, DoNothingWithoutCtsAndSendTheirCommandWithIt) {
    ASSERT_TRUE(openPort());
    clearMessages();
    QPushButton* b = child<QPushButton>(&form(), GetParam().name);
    QTest::mouseClick(b, Qt::LeftButton);
    // Before CTS the click sends and echoes nothing.
    EXPECT_EQ(sentNow(), "");
    EXPECT_EQ(form().screen().cursorX(), 0) << "nothing echoed";

    // Raises the first modem line on port 0, then runs Timer1Timer directly so the form sees the
    // new line state.
    cable->setModemLines(0, {true, false, false, false});
    form().Timer1Timer();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(sentNow(), GetParam().command + "\r");
    EXPECT_EQ(screenLine(0), GetParam().command);
    EXPECT_EQ(form().screen().cursorY(), 0) << "the echo has no CR";
    // 8 px per character, so "AT+CFUN=1" leaves the cursor at 72.
    EXPECT_EQ(form().screen().cursorX(), static_cast<int>(GetParam().command.size()) * 8);
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(All, ModemAppButtons, ::testing::ValuesIn(AppButtons),
                         [](const auto& p) { return std::string(p.param.name).substr(12); });

TEST_F(QuickPanel, StartWithCtsButAFailingWriteReportsIt) {
    ASSERT_TRUE(openPort());
    clearMessages();
    cable->setModemLines(0, {true, false, false, false});
    form().Timer1Timer();
    // The write failure is set after CTS, so the click reaches the write.
    cable->setFailure(0, serial::Operation::Write, EIO);
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton_Start"), Qt::LeftButton);
    // The echo is drawn even though the write then fails.
    EXPECT_EQ(screenLine(0), "AT@OKVSTART");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{u("Oшибка записи в порт")});
}

} // namespace
} // namespace scripts_ui_test
