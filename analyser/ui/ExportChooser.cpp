/*
 * Runs the program's save chooser. It builds a modal QFileDialog in save mode from the request's
 * name, filter, suffix and start directory, and returns the first selected path, or nothing when
 * the dialog is cancelled or comes back empty.
 */
#include "analyser/ui/ExportChooser.h"

#include <QFileDialog>

namespace analyser_ui {

std::optional<QString> chooseWithSaveDialog(QWidget* parent, const SaveDialogRequest& request) {
    QFileDialog dialog(parent, QStringLiteral("Экспорт таблицы обмена"), request.initialDirectory, request.filter);
    dialog.setObjectName(request.name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace analyser_ui
