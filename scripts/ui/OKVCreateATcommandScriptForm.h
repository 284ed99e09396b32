// TForm7: the script builder. The operator picks a modem mode, a command of that mode and a
// value for each of its parameters, adds the composed line to the script and saves it.
#pragma once

#include "scripts/ScriptBuilder.h"
#include "scripts/ui/FileDialog.h"
#include "terminal/ConsoleMessage.h"
#include "terminal/PartContext.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace scripts_ui {

class TForm7 final : public QDialog {
    Q_OBJECT
  public:
    TForm7(const terminal::PartContext& context, const FileChooser& chooser);

    void OpenScriptBuilder(); // "При помощи формы" on the main window
    void LoadModeCommands();  // change of ComboBox1
    void LoadCommandRecord(); // change of ComboBox2
    void ComposeScriptLine(); // "Добавить в скрипт"
    void SpeedButton2Click(); // "Сохранить в файл"

    QComboBox* ComboBox1 = nullptr;                              // mode
    QComboBox* ComboBox2 = nullptr;                              // command
    QPlainTextEdit* Memo1 = nullptr;                             // description
    std::array<QComboBox*, scripts::ValueBoxCount> valueBoxes{}; // ComboBox3 .. ComboBox7
    QPushButton* SpeedButton1 = nullptr;                         // "Добавить в скрипт"
    QPlainTextEdit* Memo2 = nullptr;                             // the script
    QPushButton* SpeedButton2 = nullptr;                         // "Сохранить в файл"
    FileDialog SaveDialog1;

    const scripts::ScriptBuilder& builder() const { return builder_; }

  private:
    void buildControls();
    QComboBox* addBox(const char* name, const QString& label, const QString& prompt, int y, int labelWidth);
    void applyRecord(const scripts::ParsedCommand& record);

    terminal::PartContext context_;
    terminal::WindowMessages messages_;
    scripts::ScriptBuilder builder_;
};

} // namespace scripts_ui
