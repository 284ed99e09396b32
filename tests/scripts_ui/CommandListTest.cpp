/*
 * Tests the command list group of the scripts page. At start the program reads
 * Config/ATComm/ATList.nee; when its first line is LoadATCommandList, it fills ComboBox6 from the
 * list file named on the second line. CheckBox3 rewrites that setting file through an open dialog,
 * and SpeedButton3 loads a list into the box at once. SpeedButton4 sends the box's shown text with
 * a CR to the port and echoes it. StartupList writes its files in prepare, before the program
 * starts, so each start-up result can be checked case by case.
 */
#include "tests/support/WholeVantel.h"

#include "platform/Cp1251.h"
#include "scripts/ui/CommandListGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using scripts_ui::CommandListGroup;

const char* const SettingFile = "Config/ATComm/ATList.nee";
// What the setting file holds when automatic loading is off; start-up also writes it back when the
// remembered list cannot be loaded.
const std::string OffForm = "NoLoadATCommandList\r\nNoFile\r\n";
const char* const ListPrompt = "Выбирете команду";

// Start-up with the setting file as given; "$LIST" stands for the list file's full path.
struct StartupCase {
    const char* title;
    std::optional<std::string> setting; // nothing: no Config/ATComm at all
    bool listExists;
    // The number of entries ComboBox6 must hold after start-up.
    int entries;
    bool ticked;
    const char* message;                     // empty: no box
    std::optional<std::string> settingAfter; // nothing: unchanged
    friend void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.title; }
};

class StartupList : public VantelTest, public ::testing::WithParamInterface<StartupCase> {
  protected:
    // Writes the files that start-up reads. The list has four lines, one of them blank, so loading
    // it gives four entries.
    void prepare() override {
        const StartupCase& c = GetParam();
        if (c.listExists)
            write("lists/my.atl", "AT\r\nAT+CFUN=1\r\n\r\n" + cp("at+cmgs=\"тест\"") + "\r\n");
        if (c.setting)
            write(SettingFile, expand(*c.setting));
        else
            QDir(path("Config/ATComm")).removeRecursively();
    }
    // Replaces the first $LIST, five characters long, with the list file's full path so the
    // setting file can name it.
    std::string expand(std::string text) const {
        const std::string list = path("lists/my.atl").toStdString();
        if (const auto at = text.find("$LIST"); at != std::string::npos)
            text.replace(at, 5, list);
        return text;
    }
};

TEST_P(StartupList, LoadsTheRememberedListOrSaysWhy) {
    const StartupCase& c = GetParam();
    auto& list = scripts().commandList();
    EXPECT_EQ(list.ComboBox6->count(), c.entries);
    // Loading fills the entries without selecting one, so the editable text keeps the prompt.
    EXPECT_EQ(list.ComboBox6->currentText(), u(ListPrompt)) << "the shown text stays the prompt";
    EXPECT_EQ(list.CheckBox3->isChecked(), c.ticked);
    std::vector<QString> texts;
    for (const auto& box : startupBoxes)
        texts.push_back(box.text);
    // Start-up boxes are compared as a whole: none when the case has no message, otherwise exactly
    // that one.
    EXPECT_EQ(texts, *c.message == '\0' ? std::vector<QString>{} : std::vector<QString>{u(c.message)});
    if (c.setting) {
        // Without settingAfter the file must be unchanged; with it, the file must now hold that
        // text.
        EXPECT_EQ(read(SettingFile), expand(c.settingAfter.value_or(*c.setting)));
    }
    EXPECT_TRUE(dialogs.empty());
}

// Only the exact first line LoadATCommandList turns loading on, so a trailing blank counts as off.
// A list that is missing or not named makes start-up rewrite the setting to OffForm. A missing
// folder gives manual entry and no rewrite.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupList,
    ::testing::Values(
        StartupCase{"OnWithAValidList", "LoadATCommandList\r\n$LIST\r\n", true, 4, true, "", std::nullopt},
        StartupCase{"Off", OffForm, true, 0, false, "", std::nullopt},
        StartupCase{"OnWithTrailingBlankCountsAsOff", "LoadATCommandList \r\n$LIST\r\n", true, 0, false, "",
                    std::nullopt},
        StartupCase{"OnWithAMissingList", "LoadATCommandList\r\n$LIST\r\n", false, 0, false,
                    "Нет файла AT команд или не правильно указан путь к данному файлу. Попробуйте выбрать заново.",
                    OffForm},
        StartupCase{"OnWithoutASecondLine", "LoadATCommandList\r\n", true, 0, false,
                    "Нет файла AT команд или не правильно указан путь к данному файлу. Попробуйте выбрать заново.",
                    OffForm},
        StartupCase{"NoSettingFile", std::nullopt, true, 0, false,
                    "Не хватает файла конфигурации для составления списка АТ команд, режим ручного ввода.",
                    std::nullopt}),
    [](const auto& p) { return std::string(p.param.title); });

class StartupListEntries : public VantelTest {
  protected:
    void prepare() override {
        write("my.atl", "AT\r\n\r\n" + cp("at+cmgs=\"тест\"") + "\r\n");
        write(SettingFile, "LoadATCommandList\r\n" + path("my.atl").toStdString() + "\r\n");
    }
};

TEST_F(StartupListEntries, KeepBlankLinesAndRussianTexts) {
    QComboBox* box = scripts().commandList().ComboBox6;
    // Three lines give three entries: the blank line stays an entry and the encoded Cyrillic line
    // reads back as the original text.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "AT");
    EXPECT_EQ(box->itemText(1), "");
    EXPECT_EQ(box->itemText(2), u("at+cmgs=\"тест\""));
}

class CommandList : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        // The folder must exist for CheckBox3 to write the setting file;
        // CheckBox3WithoutTheConfigFolderSaysSo removes it again.
        QDir(dir.path()).mkpath("Config/ATComm");
        write("my.atl", "AT\r\n\r\n" + cp("at+cmgs=\"тест\"") + "\r\n");
        boxes.clear();
    }
    CommandListGroup& list() { return scripts().commandList(); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_F(CommandList, CheckBox3RecordsTheChoiceInTheSettingFile) {
    // Two answers for two dialogs: the first tick chooses my.atl and the third tick's dialog is
    // cancelled. Unticking opens no dialog.
    answers = {path("my.atl"), std::nullopt};
    list().CheckBox3->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "OpenDialog1");
    EXPECT_EQ(dialogs[0].filter, u("Файл списка АТ команд|*.atl"));
    EXPECT_EQ(dialogs[0].initialDirectory, dir.path());
    EXPECT_EQ(read(SettingFile), "LoadATCommandList\r\n" + path("my.atl").toStdString() + "\r\n");
    EXPECT_EQ(list().ComboBox6->count(), 0) << "the list loads at the next start";

    // Unticking writes OffForm without asking.
    list().CheckBox3->click();
    EXPECT_EQ(read(SettingFile), OffForm);

    list().CheckBox3->click(); // the dialog is cancelled: an empty file, read as off
    EXPECT_TRUE(list().CheckBox3->isChecked());
    EXPECT_EQ(read(SettingFile), "");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CommandList, ACyrillicListChosenForAutoLoadIsWrittenInWindows1251AndLoadsAtTheNextStart) {
    write(u("списки/мой.atl"), "AT\r\n" + cp("тест") + "\r\n");
    answers = {path(u("списки/мой.atl"))};
    QTest::mouseClick(list().CheckBox3, Qt::LeftButton);
    // The path is stored in the bytes cp1251::encode gives for it, so the next start can read it
    // back.
    EXPECT_EQ(read(SettingFile), "LoadATCommandList\r\n" + cp1251::encode(path(u("списки/мой.atl"))) + "\r\n");

    // Destroying and starting the program again re-reads the setting, which loads the two-line
    // list without any box.
    app.reset(); // the next start
    start();
    EXPECT_TRUE(startupBoxes.empty());
    EXPECT_TRUE(list().CheckBox3->isChecked());
    ASSERT_EQ(list().ComboBox6->count(), 2);
    EXPECT_EQ(list().ComboBox6->itemText(1), u("тест"));
}

TEST_F(CommandList, CheckBox3WithoutTheConfigFolderSaysSo) {
    QDir(path("Config/ATComm")).removeRecursively();
    // Ticking and then unticking without the folder each give the same box.
    list().CheckBox3->click();
    list().CheckBox3->click();
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{u("Нету файла списка АТ команд"), u("Нету файла списка АТ команд")}));
    EXPECT_TRUE(dialogs.empty()) << "the file is emptied before the dialog";
}

TEST_F(CommandList, LoadReplacesTheEntriesAndKeepsTheShownText) {
    write("one.atl", "ATI\r\n");
    // Four answers for four loads: my.atl, one.atl, a cancelled dialog and a file that does not
    // exist.
    answers = {path("my.atl"), path("one.atl"), std::nullopt, path("missing.atl")};
    click(list().SpeedButton3);
    ASSERT_EQ(list().ComboBox6->count(), 3);
    EXPECT_EQ(list().ComboBox6->itemText(2), u("at+cmgs=\"тест\""));
    EXPECT_EQ(list().ComboBox6->currentText(), u(ListPrompt));

    // The third entry is shown. The next load must keep that text even though the entry itself is
    // gone.
    list().ComboBox6->setCurrentIndex(2);
    click(list().SpeedButton3);
    ASSERT_EQ(list().ComboBox6->count(), 1);
    EXPECT_EQ(list().ComboBox6->itemText(0), "ATI");
    EXPECT_EQ(list().ComboBox6->currentText(), u("at+cmgs=\"тест\"")) << "the shown text stays";

    click(list().SpeedButton3); // cancelled
    click(list().SpeedButton3); // unreadable: the error box, the entries stay
    EXPECT_EQ(list().ComboBox6->count(), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(dialogs[0].initialDirectory, "") << "Загрузить leaves the folder to the last use";
}

TEST_F(CommandList, SendTakesTheShownTextEchoesItInBlueAndAddsCr) {
    ASSERT_TRUE(openPort());
    clearMessages();
    // Before any list is loaded the shown text is the prompt, so the prompt goes out, followed by
    // CR.
    click(list().SpeedButton4);
    EXPECT_EQ(sentNow(), cp(ListPrompt) + "\r") << "nothing chosen yet: the prompt goes out";
    EXPECT_EQ(screenLine(0), cp(ListPrompt));
    EXPECT_EQ(form().screen().cursorY(), 12) << "the echoed CR ends the line";

    answers.push_back(path("my.atl"));
    click(list().SpeedButton3);
    // Sending the blank entry puts out a lone CR.
    list().ComboBox6->setCurrentIndex(1); // the blank entry
    click(list().SpeedButton4);
    EXPECT_EQ(sentNow(), "\r");
    list().ComboBox6->setCurrentIndex(2);
    click(list().SpeedButton4);
    // The Cyrillic entry goes out as the bytes cp gives for it, then CR.
    EXPECT_EQ(sentNow(), cp("at+cmgs=\"тест\"") + "\r");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CommandList, SendWithoutAPortEchoesAndReportsTheFailedWrite) {
    // No port is open, yet the text is echoed first and the failed write is then reported in one
    // box.
    click(list().SpeedButton4);
    EXPECT_EQ(screenLine(0), cp(ListPrompt));
    EXPECT_EQ(boxes.texts(), std::vector<QString>{u("Oшибка записи в порт")});
}

TEST_F(CommandList, TypingInTheListKeepsTheKeysThereUntilEnterHandsTheKeyboardBack) {
    ASSERT_TRUE(openPort());
    clearMessages();
    form().show();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // With focus in ComboBox6, typed keys stay in the box. Return hands the keyboard back to the
    // form, which sends keys straight to the modem.
    list().ComboBox6->setFocus();
    ASSERT_TRUE(list().ComboBox6->hasFocus());
    QTest::keyClick(list().ComboBox6, Qt::Key_X);
    QTest::keyClick(list().ComboBox6, Qt::Key_Z);
    EXPECT_TRUE(list().ComboBox6->hasFocus()) << "a command is typed whole into the list";
    EXPECT_TRUE(list().ComboBox6->currentText().endsWith("xz")) << "the characters stay in the box";
    EXPECT_EQ(sentNow(), "");
    QTest::keyClick(list().ComboBox6, Qt::Key_Return);
    EXPECT_FALSE(list().ComboBox6->hasFocus());
    QTest::keyClick(&form(), Qt::Key_Y);
    EXPECT_EQ(sentNow(), "y") << "the next key goes to the modem";
}

} // namespace
} // namespace scripts_ui_test
