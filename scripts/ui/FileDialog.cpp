/*
 * Builds a modal QFileDialog from a FileDialogRequest, and lets FileDialog send each Execute
 * through whatever chooser it was given, so the program shows the real dialog and other callers
 * can give their own answer. Filters arrive as "Description|*.ext" and are converted before Qt
 * sees them.
 */
#include "scripts/ui/FileDialog.h"

#include <QFileDialog>

namespace scripts_ui {
namespace {

// "Description|*.ext" as Qt writes it: "Description (*.ext)".
QString qtFilter(const QString& filter) {
    // Only the first bar splits: "Script file|*.ats" becomes "Script file (*.ats)", and a filter
    // with no bar reaches Qt unchanged.
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QStringLiteral(")");
}

} // namespace

std::optional<QString> chooseWithFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, QString(), request.initialDirectory, qtFilter(request.filter));
    dialog.setObjectName(request.name);
    const bool save = request.kind == DialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    // A cancel and an accept with nothing selected both give an empty result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Only a reference to the chooser is kept, so that function object must outlive this dialog.
FileDialog::FileDialog(const FileChooser& chooser, FileDialogRequest request)
    : chooser_(chooser), request_(std::move(request)) {}

std::optional<QString> FileDialog::Execute(QWidget* parent) const {
    // An empty chooser shows nothing and reads as a cancel.
    if (!chooser_)
        return std::nullopt;
    return chooser_(parent, request_);
}

} // namespace scripts_ui
