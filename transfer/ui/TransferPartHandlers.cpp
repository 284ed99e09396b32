// TransferPart: the handlers of the buttons and boxes of both tabs and both windows.
#include "transfer/ui/TransferPart.h"

#include "transfer/ui/Controls.h"

namespace transfer_ui {

// Turns the chooser's answer into a path. It yields nothing when no chooser is set or the dialog
// returns no name, and each caller then skips its action.
std::optional<std::filesystem::path> TransferPart::choose(const char* dialog, const QString& filter) {
    if (!chooseFile)
        return std::nullopt;
    // The dialog's name goes with the filter, so a scripted chooser can tell the three open
    // dialogs apart.
    const std::optional<QString> path = chooseFile(&context_.window, {QString::fromLatin1(dialog), filter});
    if (!path)
        return std::nullopt;
    return std::filesystem::path(utf8(*path));
}

void TransferPart::ChooseSendFile() {
    if (auto path = choose("OpenDialog3", QStringLiteral("Файлы любых типов|*.*")))
        files_.sender().chooseSendFile(*path);
}

void TransferPart::SpeedButton12Click() {
    files_.sender().offer();
}

void TransferPart::ShowTransferLog() {
    files_.sender().showTransferLog();
}

void TransferPart::ComboBox7Change(const QString& text) {
    files_.setAnswerTimeout(utf8(text));
}

void TransferPart::ComboBox8Change(const QString& text) {
    files_.setFrameTimeout(utf8(text));
}

void TransferPart::AcceptFile() {
    files_.receiver().acceptFile();
}

void TransferPart::RefuseFile() {
    files_.receiver().refuseFile();
}

void TransferPart::CancelSending() {
    files_.sender().cancelSending();
}

void TransferPart::ChooseFirmwareFile() {
    if (auto path = choose("OpenDialog4", QStringLiteral("Файлы для прошивки модема|*.*")))
        loader_.chooseFirmwareFile(*path);
}

void TransferPart::StartFlashing() {
    loader_.startFlashing();
}

void TransferPart::AddGroupFile() {
    const auto path = choose("OpenDialog5", QStringLiteral("Файлы для прошивки в модем|*.*"));
    if (!path)
        return;
    // The group list lives in the tab. It is copied out, changed and written back whole, which is
    // also the list StartGroup reads.
    transfer::GroupList list = programmingTab_.groupList();
    transfer::addGroupFile(list, path->string());
    programmingTab_.setGroupList(list);
}

void TransferPart::RemoveTickedFiles() {
    transfer::GroupList list = programmingTab_.groupList();
    // When removeTickedFiles returns a message, only the message is shown. The edited copy is
    // dropped, so the tab keeps its list as it was.
    if (const auto message = transfer::removeTickedFiles(list)) {
        context_.console.showMessage(terminal::information(*message));
        return;
    }
    programmingTab_.setGroupList(list);
}

void TransferPart::StartGroup() {
    // The group always starts from the tab's list as it stands at the click.
    group_.startGroup(programmingTab_.groupList());
}

} // namespace transfer_ui
