/*
 * Parameterised tests run the same checks on the list editor and the script editor, each opened
 * from the main window by one button for an empty editor and another for an existing file.
 * EditorCase holds each editor's button names, expected titles, dialog filters and label text, and
 * editor() picks the matching window from the case's title. Each test clicks through the UI with
 * QTest and queues dialog answers in answers. It then checks the message boxes and dialogs the
 * fixture recorded and the files written in the test directory.
 */
#include "tests/support/WholeVantel.h"

#include "scripts/ui/EditorForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using scripts_ui::EditorForm;

// Which editor, and the main window button that opens it empty or with a file.
struct EditorCase {
    // Also the test name suffix; editor() maps exactly "ListEditor" to Form2 and any other title
    // to Form3.
    const char* title;
    const char* createButton;
    const char* editButton;
    const char* createTitle;
    const char* editTitle;
    const char* openDialogFilter;
    const char* saveDialogFilter;
    const char* extension;
    const char* fileLabel;
    // Lets gtest print a case by its title in failure output instead of dumping raw pointers.
    friend void PrintTo(const EditorCase& c, std::ostream* out) { *out << c.title; }
};

const EditorCase ListEditor{"ListEditor",
                            "SpeedButton1",
                            "SpeedButton2",
                            "Создание списка AT команд",
                            "Редактирование списка AT команд",
                            "Файл списка АТ команд|*.atl",
                            "Файл списка АТ команд|*.atl",
                            "atl",
                            "Имя файла:"};
// The script editor's save filter and its file label differ in spelling from the list editor's, so
// each case spells its own text exactly.
const EditorCase ScriptEditor{"ScriptEditor",
                              "SpeedButton5",
                              "SpeedButton7",
                              "Создание скрипта AT команд",
                              "Редактирование скрипта AT команд",
                              "Файл скрипта АТ команд|*.ats",
                              "файл скриптов АТ команд|*.ats",
                              "ats",
                              "Имя файла"};

class Editors : public VantelTest, public ::testing::WithParamInterface<EditorCase> {
  protected:
    // The static_cast has no check: it holds only while Form2 and Form3 are EditorForm instances.
    EditorForm& editor() {
        QWidget* window =
            std::string(GetParam().title) == "ListEditor" ? app->windows().Form2.get() : app->windows().Form3.get();
        return *static_cast<EditorForm*>(window);
    }
    // Looks the button up by object name among the main form's children, so a renamed button fails
    // the lookup rather than clicking something else.
    void clickMain(const char* name) { QTest::mouseClick(child<QPushButton>(&form(), name), Qt::LeftButton); }
    void clickEditor(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_P(Editors, CreateOpensEmptyWithItsTitleAndDefaultCaptionBefore) {
    // Before any click the window still shows the default title naming the form object; the create
    // button replaces it.
    EXPECT_EQ(editor().windowTitle(), std::string(GetParam().title) == "ListEditor" ? "Form2" : "Form3");
    EXPECT_EQ(editor().Label1->text(), u(GetParam().fileLabel));
    // Leftover text from an earlier use must be cleared by the create button, not merely absent on
    // a fresh window.
    editor().Edit1->setText("left over");
    editor().Memo1->setPlainText("left over");
    clickMain(GetParam().createButton);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_TRUE(editor().isModal());
    EXPECT_EQ(editor().windowTitle(), u(GetParam().createTitle));
    EXPECT_TRUE(editor().Edit1->text().isEmpty());
    EXPECT_TRUE(editor().Memo1->toPlainText().isEmpty());
}

struct SaveCase {
    const char* name;
    const char* text;
};

TEST_P(Editors, SavingWithAnEmptyFieldWarnsAndKeepsTheEditorOpen) {
    clickMain(GetParam().createButton);
    // Both fields empty, text empty, name empty: each must give exactly one warning and write
    // nothing.
    const SaveCase cases[] = {{"", ""}, {"x.atl", ""}, {"", "AT"}};
    for (const SaveCase& c : cases) {
        // Cleared on each pass so the count of one belongs to this save alone.
        boxes.clear();
        editor().Edit1->setText(c.name);
        editor().Memo1->setPlainText(c.text);
        clickEditor(editor().SpeedButton2);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name << "|" << c.text;
        EXPECT_EQ(boxes.boxes[0].caption, u("Предупреждение"));
        EXPECT_EQ(boxes.boxes[0].text, u("Не все поля заполнены "));
        EXPECT_EQ(boxes.boxes[0].icon, platform::BoxIcon::Warning);
        EXPECT_EQ(boxes.boxes[0].buttons, platform::BoxButtons::Ok);
        EXPECT_TRUE(editor().isVisible());
    }
    // The name was given, but its text was empty, so no file may appear.
    EXPECT_FALSE(QFile::exists(path("x.atl")));
}

TEST_P(Editors, SavingWritesTheTextWithCrLfAndCloses) {
    clickMain(GetParam().createButton);
    // A full path inside the test directory, so read("out.txt") finds what the editor wrote.
    editor().Edit1->setText(path("out.txt"));
    editor().Memo1->setPlainText(u("AT\n\nat+cmgs=\"тест\""));
    clickEditor(editor().SpeedButton2);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(editor().isVisible());
    // Each typed newline becomes CRLF, the blank line survives as an empty step, and the Cyrillic
    // text is compared in the bytes cp() yields.
    EXPECT_EQ(read("out.txt"), "AT\r\n\r\n" + cp("at+cmgs=\"тест\""));
}

TEST_P(Editors, AFileOpenedAndSavedUneditedComesBackByteForByte) {
    // Trailing empty steps, no final line end, bare LF, bare CR, Cyrillic text and no-break spaces
    // must all come back unchanged when saved unedited, so the editor keeps each file's own line
    // ends instead of writing CRLF as it does for typed text.
    const std::string files[] = {
        "AT\r\nAT+CFUN=1\r\n\r\n", // the empty step waits for the modem's "+CFUN: 1"
        "AT\r\n\r\n\r\n",
        "AT\r\nATI",
        "AT\nATI\n\n",
        "AT\rATI\r",
        cp("AT+CMGS=\"тест\"\r\nПривет, мир\r\n"),
        "\xa0"
        "AT\xa0\r\n", // no-break spaces stay what they are
    };
    for (const std::string& bytes : files) {
        write("f.txt", bytes);
        // The queued answer is the path the open dialog returns for the edit button.
        answers = {path("f.txt")};
        clickMain(GetParam().editButton);
        ASSERT_TRUE(editor().isVisible());
        clickEditor(editor().SpeedButton2);
        EXPECT_FALSE(editor().isVisible());
        EXPECT_EQ(read("f.txt"), bytes);
    }
    // Checked once after the loop: none of the files may raise any box.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(Editors, TypingIntoALoadedFileKeepsItsTrailingEmptyStep) {
    write("s.txt", "AT\r\nAT+CFUN=1\r\n\r\n");
    answers = {path("s.txt")};
    clickMain(GetParam().editButton);
    editor().Memo1->setFocus();
    // Ctrl+Home puts the cursor at the very start, so the typed line goes in before the first
    // step.
    QTest::keyClick(editor().Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(editor().Memo1, "ATE0");
    QTest::keyClick(editor().Memo1, Qt::Key_Return);
    clickEditor(editor().SpeedButton2);
    EXPECT_FALSE(editor().isVisible());
    // The new line gets CRLF, and the final "\r\n\r\n" stays after the edit, so the trailing empty
    // step is not lost.
    EXPECT_EQ(read("s.txt"), "ATE0\r\nAT\r\nAT+CFUN=1\r\n\r\n");
}

TEST_P(Editors, TreeButtonPutsTheChosenNameIntoTheField) {
    clickMain(GetParam().createButton);
    // The first click gets the path; nullopt makes the second dialog cancel.
    answers = {path("chosen"), std::nullopt};
    clickEditor(editor().SpeedButton1);
    EXPECT_EQ(editor().Edit1->text(), path("chosen"));
    clickEditor(editor().SpeedButton1);
    EXPECT_EQ(editor().Edit1->text(), path("chosen")) << "cancelling keeps the name";
    // Both clicks opened a dialog, even though the second was cancelled.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].name, "SaveDialog1");
    EXPECT_EQ(dialogs[0].kind, scripts_ui::DialogKind::Save);
    EXPECT_EQ(dialogs[0].filter, u(GetParam().saveDialogFilter));
    EXPECT_EQ(dialogs[0].defaultExtension, GetParam().extension);
    // dir is the test's own directory, which the dialog must start in.
    EXPECT_EQ(dialogs[0].initialDirectory, dir.path());
}

TEST_P(Editors, EditLoadsTheChosenFile) {
    write("old.txt", "AT\r\n" + cp("привет") + "\r\n");
    // The first edit click cancels its dialog; the second chooses old.txt.
    answers = {std::nullopt, path("old.txt")};
    clickMain(GetParam().editButton);
    EXPECT_FALSE(editor().isVisible()) << "a cancelled dialog opens nothing";
    clickMain(GetParam().editButton);
    // dialogs[0] is the cancelled dialog, so the open dialog that loaded the file is dialogs[1].
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].filter, u(GetParam().openDialogFilter));
    EXPECT_EQ(dialogs[1].initialDirectory, dir.path());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().windowTitle(), u(GetParam().editTitle));
    EXPECT_EQ(editor().Edit1->text(), path("old.txt"));
    EXPECT_EQ(editor().Memo1->toPlainText(), u("AT\nпривет\n")) << "the final line end shows as a last empty line";
}

TEST_P(Editors, EditOfAnUnreadableFileReportsAndDoesNotOpen) {
    answers = {path("missing.txt")};
    clickMain(GetParam().editButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(boxes.boxes[0].text,
              u("Не удалось прочитать файл \"") + path("missing.txt") + u("\"\n(No such file or directory)"));
    EXPECT_FALSE(editor().isVisible());
}

// The name generator uses the title, so each test is reported once as ListEditor and once as
// ScriptEditor.
INSTANTIATE_TEST_SUITE_P(Both, Editors, ::testing::Values(ListEditor, ScriptEditor),
                         [](const auto& p) { return std::string(p.param.title); });

} // namespace
} // namespace scripts_ui_test
