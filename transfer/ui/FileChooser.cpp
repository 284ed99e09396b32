/*
 * Turns the request's filter into Qt's form and runs a modal open dialog that accepts only an
 * existing file, returning its path or nothing.
 */
#include "transfer/ui/FileChooser.h"

#include <QFileDialog>

namespace transfer_ui {

std::optional<QString> chooseWithOpenDialog(QWidget* parent, const OpenDialogRequest& request) {
    // "Description|*.*" is written "Description (*.*)" for Qt.
    QString filter = request.filter;
    // Only the first bar is rewritten, so "Text|*.txt" becomes "Text (*.txt)". A filter without a
    // bar is passed on unchanged.
    if (const qsizetype bar = filter.indexOf(QLatin1Char('|')); bar >= 0)
        filter = filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QStringLiteral(")");
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setObjectName(request.name);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling, or accepting with nothing selected, both give nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace transfer_ui
