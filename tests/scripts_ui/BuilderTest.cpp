/*
 * Drives the AT-command script builder, TForm7, through the whole program started by VantelTest,
 * clicking buttons and picking combo entries with QTest. SetUp writes the mode list and three
 * command files. Choosing a mode loads that mode's records into the command box, and choosing a
 * command enables one value box per parameter. The add button appends a command line to Memo2, and
 * the save button writes Memo2 to a file picked in the save dialog. Failures are checked through
 * the message boxes the fixture records.
 */
#include "tests/support/WholeVantel.h"

#include "scripts/ui/OKVCreateATcommandScriptForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using scripts_ui::TForm7;

const char* const ModeFileMissing = "Не хватает файла конфигурации \"Настроек, для данного режима\"";

// Joins the items, each passed through cp and followed by CRLF, into the bytes of a configuration
// file.
std::string lines(std::initializer_list<const char*> items) {
    std::string out;
    for (const char* item : items)
        out += cp(item) + "\r\n";
    return out;
}

class Builder : public VantelTest {
  public:
    // As the tests read them, a command file starts with its record count. Each record holds a
    // name, two numbers, the command, a parameter count, then a value count and the values for
    // each parameter, then a description and a ---- separator.
    void SetUp() override {
        VantelTest::SetUp();
        // The tests pick index 0 for COMconf.atc, 1 for DINconf.atc and 3 for SMSconf.atc; indexes
        // 4 and 5 lead to the missing-file message.
        write("Config/ATScript/ScriptMode.amd",
              lines({"Настрйки COM порта модема", "Режим работы модема с динамическими-глобальными адресами",
                     "Режим работы модема со статичскими-локальными адрсами", "Режим работы модема через SMS сообщения",
                     "Режим работы модем - интернет", "Лишний режим"}));
        // Two records: one parameter of six values, and none.
        write("Config/ATScript/COMconf.atc", lines({"2",
                                                    "Скорость обмена порта",
                                                    "14",
                                                    "12",
                                                    "AT+IPR",
                                                    "1",
                                                    "6",
                                                    "0",
                                                    "1200",
                                                    "2400",
                                                    "9600",
                                                    "57600",
                                                    "115200",
                                                    "Скорость порта модема, бит/с.",
                                                    "----",
                                                    "Сохранить настройки",
                                                    "7",
                                                    "5",
                                                    "AT&W",
                                                    "0",
                                                    "Записывает настройки.",
                                                    "----"}));
        // Two parameters.
        write("Config/ATScript/SMSconf.atc", lines({"1", "Формат SMS", "13", "11", "AT+CMGF", "2", "2", "0", "1", "2",
                                                    "1", "GSM", "Формат сообщений.", "----"}));
        // A record whose value count is not a number.
        write("Config/ATScript/DINconf.atc", lines({"1", "Плохая", "8", "6", "AT+X", "1", "два", "----"}));
        // Boxes raised while the program started are dropped, so each test sees only its own.
        boxes.clear();
    }
    // The builder is the program's Form7 window, held as a base pointer and cast back here.
    TForm7& builder() { return *static_cast<TForm7*>(app->windows().Form7.get()); }
    void open() { QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton6"), Qt::LeftButton); }
    void add() { QTest::mouseClick(builder().SpeedButton1, Qt::LeftButton); }
    // The k-th of the five parameter boxes; at() throws on an index past them.
    QComboBox* value(std::size_t k) { return builder().valueBoxes.at(k); }
    // One flag per value box, in order, so the enabled state can be compared in one expectation.
    std::vector<bool> enabled() {
        std::vector<bool> out;
        for (QComboBox* box : builder().valueBoxes)
            out.push_back(box->isEnabled());
        return out;
    }
};

TEST_F(Builder, OpensResetWithTheModeList) {
    EXPECT_EQ(builder().windowTitle(), u("Создание скрипта AT команд при помощи формы"));
    EXPECT_EQ(builder().ComboBox2->currentText(), u("Выбирете команду"));
    EXPECT_EQ(value(0)->currentText(), u("Выбирете значение"));
    builder().Memo2->setPlainText("old script");
    // Opening clears Memo2's old script, empties the command box, hides the add button and
    // disables all five value boxes; the last box shows a prompt of its own.
    open();
    EXPECT_TRUE(builder().isVisible());
    EXPECT_TRUE(builder().isModal());
    EXPECT_EQ(builder().ComboBox1->count(), 6);
    EXPECT_EQ(builder().ComboBox1->itemText(4), u("Режим работы модем - интернет"));
    EXPECT_EQ(builder().ComboBox1->currentText(), u("Выбирете режим работы модема"));
    EXPECT_EQ(builder().ComboBox2->count(), 0);
    EXPECT_EQ(builder().ComboBox2->currentText(), "");
    EXPECT_TRUE(builder().SpeedButton1->isHidden());
    EXPECT_EQ(enabled(), std::vector<bool>(5, false));
    EXPECT_EQ(value(4)->currentText(), u("Выберите параметр"));
    EXPECT_TRUE(builder().Memo2->toPlainText().isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Builder, PicksAModeACommandAndValuesAddsLinesAndSaves) {
    open();
    // Mode 0 loads COMconf.atc, whose two records fill the command box.
    builder().ComboBox1->setCurrentIndex(0);
    ASSERT_EQ(builder().ComboBox2->count(), 2);
    EXPECT_EQ(builder().ComboBox2->itemText(1), u("Сохранить настройки"));
    EXPECT_EQ(builder().ComboBox2->currentText(), u("Выберите команду"));

    // The first record has one parameter, so only the first value box is enabled; it is filled
    // with the six values and Memo1 shows the description.
    builder().ComboBox2->setCurrentIndex(0);
    EXPECT_FALSE(builder().SpeedButton1->isHidden());
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(value(0)->count(), 6);
    EXPECT_EQ(value(0)->currentText(), u("Выберите значение"));
    EXPECT_EQ(builder().Memo1->toPlainText(), u("Скорость порта модема, бит/с."));
    // Index 5 is the last value, 115200, so add appends AT+IPR=115200.
    value(0)->setCurrentIndex(5);
    add();

    // AT&W has no parameters, so every value box is disabled and add appends the bare command with
    // no equals sign.
    builder().ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(enabled(), std::vector<bool>(5, false));
    add();

    builder().ComboBox1->setCurrentIndex(3); // SMS: quoted values
    builder().ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(value(1)->itemText(1), "GSM");
    // Index 1 of the first box is 1. The second box is left alone, so add quotes both values and
    // takes the prompt text as the second one.
    value(0)->setCurrentIndex(1);
    add(); // the second box still shows its prompt
    EXPECT_EQ(builder().Memo2->toPlainText(), u("AT+IPR=115200\nAT&W\nAT+CMGF=\"1\",\"Выберите значение\""));
    EXPECT_TRUE(boxes.boxes.empty());

    // The queued answer is the path the save dialog returns. Memo2's lines are written with CRLF
    // between them and none after the last.
    answers.push_back(path("built.ats"));
    QTest::mouseClick(builder().SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "SaveDialog1");
    EXPECT_EQ(dialogs[0].filter, u("Файл скрипта AT соманд|*.ats"));
    EXPECT_EQ(dialogs[0].defaultExtension, "ats");
    EXPECT_EQ(dialogs[0].initialDirectory, dir.path());
    EXPECT_EQ(read("built.ats"), "AT+IPR=115200\r\nAT&W\r\n" + cp("AT+CMGF=\"1\",\"Выберите значение\""));
    EXPECT_TRUE(builder().isVisible()) << "the builder stays open";
}

TEST_F(Builder, AnEmptyScriptIsSavedAsAnEmptyFile) {
    // With Memo2 empty, saving still creates the file, with no bytes in it.
    open();
    answers.push_back(path("empty.ats"));
    QTest::mouseClick(builder().SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(read("empty.ats"), "");
}

TEST_F(Builder, ChangingTheModeKeepsTheOldRecordForAdding) {
    open();
    // AT&W is picked, then mode 3 replaces the commands and shows the prompt, yet add still uses
    // the AT&W record.
    builder().ComboBox1->setCurrentIndex(0);
    builder().ComboBox2->setCurrentIndex(1);
    builder().ComboBox1->setCurrentIndex(3);
    EXPECT_EQ(builder().ComboBox2->currentText(), u("Выберите команду"));
    add();
    EXPECT_EQ(builder().Memo2->toPlainText(), "AT&W");
}

// An action that makes the builder fail, the box text it expects (an empty text is not checked)
// and the box icon.
struct Failure {
    const char* title;
    std::function<void(Builder&)> act;
    const char* message;
    platform::BoxIcon icon;
    // Lets gtest print a case by its title.
    friend void PrintTo(const Failure& f, std::ostream* out) { *out << f.title; }
};

class BuilderFailures : public Builder, public ::testing::WithParamInterface<Failure> {};

TEST_P(BuilderFailures, AreReported) {
    // Each case must raise at least one box. The last box is checked, and the builder must still
    // be open afterwards.
    GetParam().act(*this);
    ASSERT_FALSE(boxes.boxes.empty());
    if (*GetParam().message != '\0') {
        EXPECT_EQ(boxes.boxes.back().text, u(GetParam().message));
    }
    EXPECT_EQ(boxes.boxes.back().icon, GetParam().icon);
    EXPECT_TRUE(builder().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuilderFailures,
    ::testing::Values(Failure{"NoModeList",
                              [](Builder& fixture) {
                                  // The mode list file is removed before opening, which raises a
                                  // configuration message of its own.
                                  QFile::remove(fixture.path("Config/ATScript/ScriptMode.amd"));
                                  fixture.open();
                              },
                              "Не хватает файла конфигурации \"Списка режимов\"", platform::BoxIcon::None},
                      Failure{"ModeWithoutCommandFile",
                              [](Builder& fixture) {
                                  fixture.open();
                                  // The sixth mode has no command file in this setup.
                                  fixture.builder().ComboBox1->setCurrentIndex(5);
                              },
                              ModeFileMissing, platform::BoxIcon::None},
                      Failure{"TypedMode",
                              [](Builder& fixture) {
                                  fixture.open();
                                  // Typing into the editable mode box gives a mode outside the
                                  // list, reported like a missing command file.
                                  QTest::keyClicks(fixture.builder().ComboBox1->lineEdit(), "x");
                              },
                              ModeFileMissing, platform::BoxIcon::None},
                      Failure{"MissingCommandFile",
                              [](Builder& fixture) {
                                  fixture.open();
                                  // The fifth mode's command file is not written in SetUp.
                                  fixture.builder().ComboBox1->setCurrentIndex(4);
                              },
                              ModeFileMissing, platform::BoxIcon::None},
                      Failure{"MalformedRecord",
                              [](Builder& fixture) {
                                  fixture.open();
                                  fixture.builder().ComboBox1->setCurrentIndex(1);
                                  // DINconf.atc loads, but picking its record fails at the value
                                  // count that is not a number.
                                  fixture.builder().ComboBox2->setCurrentIndex(0);
                              },
                              "Не правильно описаны команды в файле конфигурации", platform::BoxIcon::None},
                      Failure{"AddWithoutRecord",
                              [](Builder& fixture) {
                                  fixture.open();
                                  // The add button is shown by hand with no command chosen, so add
                                  // has no record to use; only the error icon is checked.
                                  fixture.builder().SpeedButton1->show();
                                  fixture.add();
                              },
                              "", platform::BoxIcon::Error}),
    [](const auto& p) { return std::string(p.param.title); });

} // namespace
} // namespace scripts_ui_test
