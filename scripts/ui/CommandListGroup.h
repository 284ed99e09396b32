// The group "СПИСОК КОМАНД:" on the main window's first tab: the loaded command list and its
// sending, the list editor buttons, the auto-load check box and the quick panel button.
#pragma once

#include "scripts/AutoLoadSetting.h"
#include "scripts/ui/FileDialog.h"
#include "terminal/PartContext.h"

#include <QObject>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace scripts_ui {

class TForm2;
class TForm8;

class CommandListGroup final : public QObject {
    Q_OBJECT
  public:
    CommandListGroup(const terminal::PartContext& context, const FileChooser& chooser, QWidget* tab);

    // The windows it opens, once they exist.
    void attach(TForm2* editor, TForm8* quickPanel);

    void LoadStartupCommandList();
    void CheckBox3Click(bool ticked);
    void SpeedButton1Click();  // "Создать"
    void SpeedButton2Click();  // "Редактировать"
    void SpeedButton3Click();  // "Загрузить"
    void SendListCommand();    // "Послать"
    void SpeedButton24Click(); // "Панель быстрых команд"

    QGroupBox* GroupBox2 = nullptr; // "СПИСОК КОМАНД:"
    QCheckBox* CheckBox3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton24 = nullptr;
    FileDialog OpenDialog1;

  private:
    void buildControls(QWidget* sheet);
    void connectControls();
    void showEntries(const std::vector<std::string>& entries);

    terminal::PartContext context_;
    terminal::Console& console_;
    scripts::AutoLoadSetting setting_;
    TForm2* editor_ = nullptr;
    TForm8* quickPanel_ = nullptr;
};

} // namespace scripts_ui
