// TForm6, "Передача файла": the progress of a transfer and its "Отмена " button.
#pragma once

#include "transfer/FileSender.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace transfer_ui {

class TForm6 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm6(const QFont& font);

    // Shows the sender's values; shows or hides the window as the sender says.
    void showState(const transfer::SendWindow& state);

    QLineEdit* Edit1 = nullptr; // "Файл:"
    QLineEdit* Edit2 = nullptr; // "Размер:"
    QLineEdit* Edit4 = nullptr; // "Количество пакетов:"
    QLineEdit* Edit3 = nullptr; // "Пакет №:"
    QLineEdit* Edit5 = nullptr; // "Количество повторов:"
    QLineEdit* Edit6 = nullptr; // "Время передачи:"
    QProgressBar* Gauge1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "Отмена "
};

} // namespace transfer_ui
