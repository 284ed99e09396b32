/*
 * Reads and writes the auto-load setting file and loads the list it names at start-up.
 * LoadStartupCommandList tries the name converted from Windows-1251, then as stored, and writes
 * the off form when neither loads. CheckBox3Click writes the off form when cleared; when ticked by
 * the user it empties the file, asks for a list and records its name. ApplyingStartupList, set
 * only around the start-up tick, keeps that tick from reaching the dialog.
 */
#include "scripts/AutoLoadSetting.h"

#include "scripts/ByteFiles.h"
#include "scripts/CommandList.h"
#include "scripts/PathText.h"
#include "scripts/TextLines.h"
#include "scripts/Texts.h"

namespace scripts {
namespace {

// (AutoLoadOff, AutoLoadNoFile) gives "NoLoadATCommandList\r\nNoFile\r\n".
std::string settingBytes(std::string_view first, std::string_view second) {
    std::string bytes(first);
    bytes += "\r\n";
    bytes += second;
    bytes += "\r\n";
    return bytes;
}

} // namespace

AutoLoadSetting::AutoLoadSetting(std::filesystem::path startDirectory) : base_(std::move(startDirectory)) {}

std::filesystem::path AutoLoadSetting::settingFile() const {
    return base_ / AutoLoadSettingPath;
}

// The system's reason is dropped; callers show only a fixed message.
bool AutoLoadSetting::writeSetting(std::string_view bytes) {
    std::string reason;
    return writeFileBytes(settingFile(), bytes, reason);
}

bool AutoLoadSetting::LoadStartupCommandList(std::vector<std::string>& entries,
                                             const std::function<void()>& tickCheckBox3, MessageSink& messages) {
    std::string bytes;
    std::string reason;
    if (!readFileBytes(settingFile(), bytes, reason)) {
        messages.showMessage(information(texts::StartupSettingMissing));
        return false;
    }
    const std::vector<std::string> lines = readTextLines(bytes);
    // An empty file, or any first line other than AutoLoadOn, means off: it returns false with no
    // message and entries untouched.
    if (lines.empty() || lines[0] != AutoLoadOn)
        return false;

    // A missing second line is taken as an empty name.
    const std::string written = lines.size() > 1 ? lines[1] : std::string();
    std::vector<std::string> loaded;
    // The name is kept in Windows-1251; a file from an earlier version may hold it in UTF-8.
    const auto load = [&](const std::string& name) {
        return loadCommandList(resolveIn(base_, std::filesystem::path(name)), loaded, reason);
    };
    const std::string listName = pathFromCp1251(written);
    // The stored bytes are tried as a name only when converting them changed them; otherwise the
    // same path would be loaded twice.
    if (!load(listName) && (listName == written || !load(written))) {
        messages.showMessage(information(texts::StartupListMissing));
        // After the off form is written, the next start reads the setting as off. If even that
        // write fails, the missing-setting message follows.
        if (!writeSetting(settingBytes(AutoLoadOff, AutoLoadNoFile)))
            messages.showMessage(information(texts::StartupSettingMissing));
        return false;
    }
    // entries is replaced only on success, so a failed load leaves the caller's list as it was.
    entries = std::move(loaded);
    // The flag brackets the tick, so the CheckBox3Click it triggers returns without the dialog or
    // a write; it is cleared before returning.
    ApplyingStartupList = true;
    if (tickCheckBox3)
        tickCheckBox3();
    ApplyingStartupList = false;
    return true;
}

void AutoLoadSetting::CheckBox3Click(bool ticked, const ListFileChooser& chooseListFile, MessageSink& messages) {
    if (ticked) {
        if (!ApplyingStartupList)
            chooseAndRecord(chooseListFile, messages);
        return;
    }
    if (!writeSetting(settingBytes(AutoLoadOff, AutoLoadNoFile)))
        messages.showMessage(information(texts::SettingNotWritten));
}

void AutoLoadSetting::chooseAndRecord(const ListFileChooser& chooseListFile, MessageSink& messages) {
    // The file is emptied before the dialog: a cancelled choice leaves it empty, read as off.
    if (!writeSetting({})) {
        messages.showMessage(information(texts::SettingNotWritten));
        return;
    }
    // An empty chooser counts as a cancelled dialog and leaves the file empty.
    const std::optional<std::filesystem::path> chosen = chooseListFile ? chooseListFile() : std::nullopt;
    if (!chosen)
        return;
    // No name comes back when the path holds a character without a Windows-1251 byte.
    const std::optional<std::string> name = pathToCp1251(chosen->string());
    if (!name) {
        // Left empty, that is off: a changed name would only fail at the next start.
        messages.showMessage(information(std::string(texts::NameOutsideCodePage) + "\n" + chosen->string()));
        return;
    }
    if (!writeSetting(settingBytes(AutoLoadOn, *name)))
        messages.showMessage(information(texts::SettingNotWritten));
}

} // namespace scripts
