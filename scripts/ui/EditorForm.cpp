/*
 * Implements the list and script editor dialog: a file name line with a "Дерево" save dialog, a
 * plain text memo and a save button. openEmpty and openFile clear or fill the fields and show the
 * window application-modal. openFile keeps what it loaded in loaded_. SpeedButton2Click hands the
 * name, the memo's bytes and loaded_ to saveEditorFile, and closes the dialog only when that
 * succeeds.
 */
#include "scripts/ui/EditorForm.h"

#include "scripts/EditorFiles.h"
#include "scripts/ui/WidgetText.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace scripts_ui {

// Without a parent the dialog is its own top-level window. Its object name and first title come
// from the kind, and openEmpty or openFile replace the title.
EditorForm::EditorForm(const EditorKind& kind, const terminal::PartContext& context, const FileChooser& chooser)
    : QDialog(nullptr), SaveDialog1(chooser, {QString::fromLatin1(kind.objectName),
                                              QStringLiteral("SaveDialog1"),
                                              DialogKind::Save,
                                              kind.filter,
                                              kind.defaultExtension,
                                              {}}),
      context_(context), messages_(context.boxes, this) {
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(QString::fromLatin1(kind.objectName));
    setFont(context.window.font());
    setFixedSize(440, 420);
    buildControls(kind);
    connect(SpeedButton1, &QPushButton::clicked, this, &EditorForm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &EditorForm::SpeedButton2Click);
}

void EditorForm::buildControls(const EditorKind& kind) {
    Label1 = named(new QLabel(kind.fileLabel, this), "Label1");
    Label1->setGeometry(8, 6, 200, 18);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(8, 24, 330, 24);
    SpeedButton1 = named(new QPushButton(QStringLiteral("Дерево"), this), "SpeedButton1");
    SpeedButton1->setGeometry(344, 24, 88, 24);
    // Neither button takes focus, so clicking one leaves the keyboard in the file name line or the
    // memo.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    Label2 = named(new QLabel(QStringLiteral("Редактор команд:"), this), "Label2");
    Label2->setGeometry(8, 56, 200, 18);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(8, 74, 424, 304);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, a long command stays on one visual row.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    SpeedButton2 = named(new QPushButton(QStringLiteral("Сохранить в файл"), this), "SpeedButton2");
    SpeedButton2->setGeometry(8, 386, 424, 26);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
}

void EditorForm::showModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void EditorForm::openEmpty(const QString& title) {
    setWindowTitle(title);
    Edit1->clear();
    Memo1->clear();
    // No loaded file is remembered, so a later save carries nothing over from an earlier openFile.
    loaded_.reset();
    showModal();
}

bool EditorForm::openFile(const QString& title, const QString& path) {
    setWindowTitle(title);
    Edit1->setText(path);
    std::string text;
    scripts::LoadedFile loaded;
    // On a load failure the title and file name are already set, but the memo keeps its old text
    // and the window is not shown.
    if (!scripts::loadEditorText(path.toStdString(), text, loaded, messages_))
        return false;
    Memo1->setPlainText(fromBytes(text));
    // What the widget gives back for the file, so that an unedited text saves the file unchanged.
    loaded.shownText = toBytes(memoText(Memo1));
    loaded_ = std::move(loaded);
    showModal();
    return true;
}

void EditorForm::SpeedButton1Click() {
    SaveDialog1.setInitialDir(context_.startDirectory.path());
    if (const std::optional<QString> chosen = SaveDialog1.Execute(this))
        Edit1->setText(*chosen);
}

void EditorForm::SpeedButton2Click() {
    // A relative name is taken from the start folder, where the dialogs open.
    if (scripts::saveEditorFile(context_.startDirectory.path().toStdString(), Edit1->text().toStdString(),
                                toBytes(memoText(Memo1)), loaded_, messages_))
        accept();
}

} // namespace scripts_ui
