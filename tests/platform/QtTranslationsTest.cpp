#include "platform/QtTranslations.h"
#include "scripts/ui/FileDialog.h"
#include "tests/support/WholeVantel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Qt's own dialogs speak Russian once the catalogue is loaded, as the programs do at start.
class QtTranslations : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { loaded = platform::installQtTranslations(*qApp); }
    static inline bool loaded = false;
};

TEST_F(QtTranslations, AreInstalledWithThePrograms) {
    EXPECT_TRUE(loaded) << "qtbase_ru.qm missing in " << platform::qtTranslationsDirectory().toStdString();
}

TEST_F(QtTranslations, StandardButtonsOfAMessageBoxAreRussian) {
    ASSERT_TRUE(loaded);
    QMessageBox box(QMessageBox::Question, "Vantel", "?",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QString::fromUtf8("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("Нет"));
}

// Vantel's own open dialog ("Загрузить" of the command list), shown from its window as the user
// sees it: the program's chooser, not a dialog made for the test.
TEST_F(QtTranslations, VantelsFileDialogIsRussian) {
    ASSERT_TRUE(loaded);
    test_support::WholeVantel vantel;
    vantel.options.commandListSettingOff = true;
    ASSERT_TRUE(vantel.dir.isValid());
    vantel.prepareFolder();
    vantel.start();
    vantel.scripts().chooseFile = scripts_ui::chooseWithFileDialog;

    QStringList buttons;
    QString lookIn, fileName;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        look.stop();
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << button->text().remove('&');
        lookIn = dialog->labelText(QFileDialog::LookIn);
        fileName = dialog->labelText(QFileDialog::FileName).remove('&');
        dialog->reject();
    });
    look.start();
    // Whatever else comes up modal is closed, so a wrong window fails the test instead of waiting.
    QTimer::singleShot(10000, [] {
        if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    });
    test_support::child<QPushButton>(vantel.form(), "SpeedButton3")->click();

    EXPECT_THAT(buttons, ::testing::UnorderedElementsAre(QString::fromUtf8("Открыть"), QString::fromUtf8("Отмена")));
    EXPECT_EQ(lookIn, QString::fromUtf8("Перейти к:"));
    EXPECT_EQ(fileName, QString::fromUtf8("Имя файла:"));
}

} // namespace
