// The open dialogs of the transfer tabs (OpenDialog3, OpenDialog4, OpenDialog5). Showing one goes
// through a chooser function: the Qt dialog in the program, a scripted answer in tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace transfer_ui {

struct OpenDialogRequest {
    QString name;   // the dialog's component name, e.g. "OpenDialog3"
    QString filter; // "Description|*.*"
};

// The chosen full path, or nothing when the user cancels.
using FileChooser = std::function<std::optional<QString>(QWidget* parent, const OpenDialogRequest& request)>;

// The program's chooser: a modal QFileDialog for an existing file.
std::optional<QString> chooseWithOpenDialog(QWidget* parent, const OpenDialogRequest& request);

} // namespace transfer_ui
