// The group "СКРИПТЫ:" on the main window's first tab: the script editor and builder buttons,
// the run buttons, the protocol replay and the three script slots.
#pragma once

#include "terminal/PartContext.h"

#include "scripts/ui/FileDialog.h"

#include <QObject>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace scripts {
class ScriptRunner;
}

namespace scripts_ui {

class TForm3;
class TForm7;

struct ScriptSlot {
    QLineEdit* Edit = nullptr;   // Edit_Script_n
    QPushButton* Open = nullptr; // SpeedButton_Script_n_Open
    QPushButton* Run = nullptr;  // SpeedButton_Script_n_RUN
};

class ScriptsGroup final : public QObject {
    Q_OBJECT
  public:
    ScriptsGroup(const terminal::PartContext& context, scripts::ScriptRunner& runner, QWidget* tab,
                 const FileChooser& chooser);

    void attach(TForm3* editor, TForm7* builder);

    void SpeedButton5Click(); // "В ручную" in "Создать:"
    void SpeedButton6Click(); // "При помощи формы"
    void SpeedButton7Click(); // "В ручную" in "Редактировать"
    void SpeedButton8Click(); // "Выполнить скрипт"
    void BitBtn_Send_Selected_ScriptClick();
    void SpeedButton9Click(); // "Просмотр протокола последнего скрипта"
    void slotOpenClick(std::size_t slot);
    void slotRunClick(std::size_t slot);

    QGroupBox* GroupBox3 = nullptr; // "СКРИПТЫ:"
    QGroupBox* GroupBox4 = nullptr; // "Создать:"
    QGroupBox* GroupBox5 = nullptr; // "Редактировать"
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* SpeedButton6 = nullptr;
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* SpeedButton8 = nullptr;
    QPushButton* BitBtn_Send_Selected_Script = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    std::array<ScriptSlot, 3> scriptSlots{};
    FileDialog OpenDialog2;

  private:
    void buildControls(QWidget* sheet);
    void buildSlots(QWidget* group, int top);
    void connectControls();

    terminal::PartContext context_;
    terminal::Console& console_;
    scripts::ScriptRunner& runner_;
    TForm3* editor_ = nullptr;
    TForm7* builder_ = nullptr;
};

} // namespace scripts_ui
