// Two Vantels in one process, each started in a folder of its own while the process's current
// directory is a third one: every file each of them writes lands in its own folder, whatever the
// other one did last, and closing one does not end the other.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "scripts/ui/EditorForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace scripts_ui_test {

using namespace test_support;
namespace {

const QString LogFile = QStringLiteral("Logs/WorkChar/WorkCharLog_14-12-2026_10-55-03.atl");

// A Vantel whose every file dialog is cancelled.
struct StartedVantel : WholeVantel {
    StartedVantel() {
        options.show = true;
        prepareFolder();
        start();
        boxes.clear(); // the start-up note that the command-list setting is missing
    }
    scripts_ui::EditorForm& listEditor() { return *static_cast<scripts_ui::EditorForm*>(app->windows().Form2.get()); }
    void click(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // "Создать список", a relative name and one command typed in, "Сохранить".
    void saveNewList(const char* name) {
        click(&form(), "SpeedButton1");
        scripts_ui::EditorForm& editor = listEditor();
        ASSERT_TRUE(editor.isVisible());
        QTest::keyClicks(editor.Edit1, name);
        QTest::keyClicks(editor.Memo1, "ATI");
        click(&editor, "SpeedButton2");
        EXPECT_FALSE(editor.isVisible()) << name;
    }
    QStringList files(const QString& folder = {}) const { return QDir(dir.filePath(folder)).entryList(QDir::Files); }
};

TEST(StartFolders, TwoVantelsInOneProcessEachWriteOnlyIntoTheirOwnFolder) {
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    {
        StartedVantel a;
        StartedVantel b;
        for (StartedVantel* v : {&a, &b}) {
            test_support::child<QComboBox>(v->form(), "ComboBox1")->setEditText("virtual0");
            ASSERT_TRUE(v->form().session().isOpen());
        }
        a.cable->inject(0, {'O', 'K', '-', 'A'});
        b.cable->inject(0, {'O', 'K', '-', 'B'});
        ASSERT_TRUE(waitFor(
            [&] { return a.form().session().receivedBytes() == 4 && b.form().session().receivedBytes() == 4; }));

        // B opens and cancels a dialog of its own folder, then A saves a list by a relative
        // name: it goes to A's folder, not to the folder B looked at last.
        b.click(&b.form(), "SpeedButton2");
        a.saveNewList("mine.atl");
        a.click(&a.form(), "SpeedButton2");
        b.saveNewList("theirs.atl");
        a.form().flushWorkCharLog();
        b.form().flushWorkCharLog();

        EXPECT_TRUE(a.files().contains("mine.atl"));
        EXPECT_FALSE(a.files().contains("theirs.atl"));
        EXPECT_TRUE(b.files().contains("theirs.atl"));
        EXPECT_FALSE(b.files().contains("mine.atl"));
        QFile logA(a.dir.filePath(LogFile));
        QFile logB(b.dir.filePath(LogFile));
        ASSERT_TRUE(logA.open(QIODevice::ReadOnly));
        ASSERT_TRUE(logB.open(QIODevice::ReadOnly));
        EXPECT_TRUE(logA.readAll().contains("OK-A"));
        EXPECT_TRUE(logB.readAll().contains("OK-B"));
        EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << "nothing lands in the process's current directory";
        for (StartedVantel* v : {&a, &b})
            for (const auto& box : v->boxes.boxes)
                ADD_FAILURE() << box.text.toStdString();

        a.form().close();
        EXPECT_EQ(a.quits, 1);
        EXPECT_EQ(b.quits, 0) << "closing one Vantel leaves the other running";
        EXPECT_TRUE(b.form().isVisible());
    }
    QDir::setCurrent(before);
}

} // namespace
} // namespace scripts_ui_test
