// TForm5, "Прием файла": the offered file, the user's answer and the progress of the reception.
#pragma once

#include "transfer/FileReceiver.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace transfer_ui {

class TForm5 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm5(const QFont& font);

    // Shows the receiver's values; shows or hides the window as the receiver says.
    void showState(const transfer::ReceiveWindow& state);

    QLineEdit* Edit1 = nullptr; // "Файл:", editable: the name used when accepting
    QLineEdit* Edit2 = nullptr; // "Размер:", editable: the size used when accepting
    QLineEdit* Edit4 = nullptr; // "Количество пакетов:"
    QLineEdit* Edit3 = nullptr; // "Пакет №:"
    QLineEdit* Edit6 = nullptr; // "Время приема:"
    QProgressBar* Gauge1 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "Принять"
    QPushButton* SpeedButton2 = nullptr; // "Отмена"
};

} // namespace transfer_ui
