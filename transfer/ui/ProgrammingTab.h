// The controls of the "ПРОГРАММИРОВАНИЕ МОДЕМА" tab: one firmware file with its counters and
// gauges, and the ticked list of files uploaded as a group.
#pragma once

#include "transfer/FirmwareLoader.h"
#include "transfer/GroupList.h"

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace transfer_ui {

struct ProgrammingTab {
    explicit ProgrammingTab(QWidget* sheet);

    void showState(const transfer::FirmwareTab& tab);
    // The check list is the group list; these read and rewrite it.
    transfer::GroupList groupList() const;
    void setGroupList(const transfer::GroupList& list);

    QLineEdit* Edit7 = nullptr;           // "Имя файла:"
    QLineEdit* Edit8 = nullptr;           // "Размер:"
    QPushButton* SpeedButton14 = nullptr; // "Выбрать файл"
    QPushButton* SpeedButton15 = nullptr; // "Прошить", shown once the modem is ready
    QLineEdit* Edit9 = nullptr;           // "Количество переданных пакетов:"
    QLineEdit* Edit10 = nullptr;          // "Всего пакетов:"
    QLineEdit* Edit11 = nullptr;          // "Количество повторов:"
    QProgressBar* Gauge2 = nullptr;       // blocks sent, vertical
    QProgressBar* Gauge3 = nullptr;       // the block number, 0 to 255
    QListWidget* CheckListBox1 = nullptr; // "ПРОШИВАНИЕ ГРУППЫ ФАЙЛОВ:  "
    QPushButton* SpeedButton17 = nullptr; // "Добавить"
    QPushButton* SpeedButton18 = nullptr; // "Удалить"
    QPushButton* SpeedButton16 = nullptr; // "Прошить группу файлов", shown once the modem is ready

  private:
    // While an upload runs the counters and gauges take every value at once but are drawn only
    // once per frame: a block every few hundred microseconds would otherwise repaint each time.
    void holdRepaints(bool hold);
    void repaintHeld();
    QTimer* frame_ = nullptr;
    bool holding_ = false;
};

} // namespace transfer_ui
