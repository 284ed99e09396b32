// The text editor window shared by the command list editor (TForm2) and the script editor
// (TForm3): a file name field with "Дерево", the text, and "Сохранить в файл". Shown modally
// without blocking the caller; the caller sets its title.
#pragma once

#include "scripts/EditorFiles.h"
#include "scripts/ui/FileDialog.h"
#include "terminal/ConsoleMessage.h"
#include "terminal/PartContext.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace scripts_ui {

struct EditorKind {
    const char* objectName;   // "Form2" or "Form3"
    QString fileLabel;        // the label over Edit1
    QString filter;           // SaveDialog1's filter
    QString defaultExtension; // SaveDialog1's extension
};

class EditorForm : public QDialog {
    Q_OBJECT
  public:
    EditorForm(const EditorKind& kind, const terminal::PartContext& context, const FileChooser& chooser);

    // "Создать": empty fields, then shown.
    void openEmpty(const QString& title);
    // "Редактировать": the file's full path and its lines, then shown; a file that cannot be
    // read is reported and the editor is not shown.
    bool openFile(const QString& title, const QString& path);

    void SpeedButton1Click(); // "Дерево"
    void SpeedButton2Click(); // "Сохранить в файл"

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    FileDialog SaveDialog1;

  private:
    void buildControls(const EditorKind& kind);
    void showModal();

    terminal::PartContext context_;
    terminal::WindowMessages messages_;
    std::optional<scripts::LoadedFile> loaded_; // the file "Редактировать" opened, if any
};

} // namespace scripts_ui
