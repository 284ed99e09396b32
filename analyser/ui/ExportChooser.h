// The save dialog of the exchange export. Showing it goes through a chooser function: the Qt
// dialog in the program, a scripted answer in tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace analyser_ui {

struct SaveDialogRequest {
    QString name;             // the dialog's component name
    QString filter;           // "Description (*.ext)"
    QString defaultExtension; // without the dot
    QString initialDirectory;
};

// The chosen full path, or nothing when the user cancels.
using SaveChooser = std::function<std::optional<QString>(QWidget* parent, const SaveDialogRequest& request)>;

// The program's chooser: a modal QFileDialog asking for a file to write.
std::optional<QString> chooseWithSaveDialog(QWidget* parent, const SaveDialogRequest& request);

} // namespace analyser_ui
