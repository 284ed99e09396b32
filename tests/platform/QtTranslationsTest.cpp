#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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

TEST_F(QtTranslations, TheFileDialogIsRussian) {
    ASSERT_TRUE(loaded);
    QFileDialog dialog(nullptr, "Vantel");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove('&'), QString::fromUtf8("Открыть"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("Перейти к:"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName).remove('&'), QString::fromUtf8("Имя файла:"));
}

} // namespace
