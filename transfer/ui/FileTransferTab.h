// The controls of the "ПЕРЕДАЧА ФАЙЛОВ" tab: the file to send, its size, the three buttons and
// the two time-out boxes the main window creates (ComboBox7, ComboBox8), placed here.
#pragma once

#include "transfer/FileSender.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace transfer_ui {

struct FileTransferTab {
    FileTransferTab(QWidget* sheet, QComboBox* answerTimeout, QComboBox* frameTimeout);

    void showState(const transfer::SendTab& tab);

    QLineEdit* Edit5 = nullptr;           // "Имя файла: "
    QLineEdit* Edit6 = nullptr;           // "Размер:"
    QPushButton* SpeedButton11 = nullptr; // "Выбрать файл"
    QPushButton* SpeedButton12 = nullptr; // "Передать файл"
    QPushButton* SpeedButton13 = nullptr; // "Просмотр протокола передачи последнего файла"
    QComboBox* ComboBox7 = nullptr; // AnswerTimeout
    QComboBox* ComboBox8 = nullptr; // FrameTimeout
};

} // namespace transfer_ui
