// The file dialogs of this part (OpenDialog1, OpenDialog2 and the windows' SaveDialog1). Each
// keeps its filter, default extension and initial directory; showing it goes through one
// chooser function, the Qt dialog in the program and a scripted answer in tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace scripts_ui {

enum class DialogKind { Open, Save };

struct FileDialogRequest {
    QString owner; // objectName of the window the dialog belongs to
    QString name;  // the dialog's component name, e.g. "OpenDialog2"
    DialogKind kind = DialogKind::Open;
    QString filter;           // "Description|*.ext"
    QString defaultExtension; // without the dot; empty for none
    QString initialDirectory; // empty: wherever the system starts
};

// Shows a dialog; the chosen full path, or nothing when the operator cancels.
using FileChooser = std::function<std::optional<QString>(QWidget* parent, const FileDialogRequest& request)>;

// The chooser of the program: a modal QFileDialog.
std::optional<QString> chooseWithFileDialog(QWidget* parent, const FileDialogRequest& request);

class FileDialog {
  public:
    FileDialog(const FileChooser& chooser, FileDialogRequest request);

    void setInitialDir(const QString& directory) { request_.initialDirectory = directory; }
    const FileDialogRequest& request() const { return request_; }
    // Execute: shows the dialog over `parent`.
    std::optional<QString> Execute(QWidget* parent) const;

  private:
    const FileChooser& chooser_;
    FileDialogRequest request_;
};

} // namespace scripts_ui
