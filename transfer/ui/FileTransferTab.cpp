/*
 * Builds the file-transfer tab's labels, edits and buttons at fixed positions on the sheet. The
 * two time-out boxes are received already made and are only placed and given their starting text.
 * showState copies the sender tab's file and size text into the two edits and leaves everything
 * else untouched.
 */
#include "transfer/ui/FileTransferTab.h"

#include "transfer/ui/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace transfer_ui {
namespace {

// The label wraps at the left, and the box sits to its right, 6 px lower to line up with the text.
void placeTimeout(QWidget* sheet, QComboBox* box, const QString& caption, const QString& initial, int y) {
    QLabel* label = addLabel(sheet, caption, {6, y, 222, 34});
    label->setWordWrap(true);
    box->setGeometry(232, y + 6, 100, 22);
    const QSignalBlocker quiet(box); // the setting already holds this value
    // The blocker lives until the function returns, so only this setEditText is silent. Later
    // edits by the user still signal.
    box->setEditText(initial);
}

} // namespace

FileTransferTab::FileTransferTab(QWidget* sheet, QComboBox* answerTimeout, QComboBox* frameTimeout)
    : ComboBox7(answerTimeout), ComboBox8(frameTimeout) {
    addLabel(sheet, QStringLiteral("Имя файла: "), {6, 6, 200, 20});
    Edit5 = addEdit(sheet, "Edit5", {6, 26, 326, 22}, false);
    addLabel(sheet, QStringLiteral("Размер:"), {6, 56, 60, 20});
    Edit6 = addEdit(sheet, "Edit6", {68, 54, 120, 22}, false);
    addLabel(sheet, QStringLiteral("байт"), {194, 56, 40, 20});
    SpeedButton11 = addButton(sheet, "SpeedButton11", QStringLiteral("Выбрать файл"), {6, 86, 160, 28});
    SpeedButton12 = addButton(sheet, "SpeedButton12", QStringLiteral("Передать файл"), {172, 86, 160, 28});
    SpeedButton13 = addButton(sheet, "SpeedButton13", QStringLiteral("Просмотр протокола передачи последнего файла"),
                              {6, 120, 326, 28});
    // The boxes start showing 90000 and 60000 ms.
    placeTimeout(sheet, ComboBox7, QStringLiteral("Интервал времени на передачу пакета(мс):"), QStringLiteral("90000"),
                 160);
    placeTimeout(sheet, ComboBox8, QStringLiteral("Интервал времни на прием всего пакета(мс):"),
                 QStringLiteral("60000"), 202);
}

void FileTransferTab::showState(const transfer::SendTab& tab) {
    showText(Edit5, tab.fileText);
    showText(Edit6, tab.sizeText);
}

} // namespace transfer_ui
