// The auto-load setting of the command list: Config/ATComm/ATList.nee under the start
// directory, two lines ended by CR LF. Line 1 "LoadATCommandList" (exact, case-sensitive)
// means on, with the list's full path on line 2 (in Windows-1251, like all the program's files);
// anything else means off.
#pragma once

#include "scripts/Message.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

inline constexpr std::string_view AutoLoadSettingPath = "Config/ATComm/ATList.nee";
inline constexpr std::string_view AutoLoadOn = "LoadATCommandList";
inline constexpr std::string_view AutoLoadOff = "NoLoadATCommandList";
inline constexpr std::string_view AutoLoadNoFile = "NoFile";

// Shows OpenDialog1 in the start directory; the chosen full path, or nothing when cancelled.
using ListFileChooser = std::function<std::optional<std::filesystem::path>()>;

class AutoLoadSetting {
  public:
    explicit AutoLoadSetting(std::filesystem::path startDirectory);

    // LoadStartupCommandList, once at start-up. When the setting is on and its list loads,
    // fills `entries` with the list's lines and calls `tickCheckBox3` with ApplyingStartupList
    // set, so the click handler that the tick runs leaves the file alone; returns true.
    // A missing list gives "Нет файла AT команд ..." and rewrites the file to the off form;
    // a missing or unreadable setting file gives "Не хватает файла конфигурации ...".
    bool LoadStartupCommandList(std::vector<std::string>& entries, const std::function<void()>& tickCheckBox3,
                                MessageSink& messages);

    // CheckBox3 click with the box's new state. Ticked: the file is truncated, the dialog shown,
    // and the on form with the chosen path written (cancel leaves the file empty, read as off).
    // A name the code page cannot hold is reported and leaves the file empty.
    // Cleared: the off form is written. A file that cannot be written gives
    // "Нету файла списка АТ команд". Does nothing while ApplyingStartupList is set.
    void CheckBox3Click(bool ticked, const ListFileChooser& chooseListFile, MessageSink& messages);

    bool applyingStartupList() const { return ApplyingStartupList; }
    std::filesystem::path settingFile() const;

  private:
    bool writeSetting(std::string_view bytes);
    void chooseAndRecord(const ListFileChooser& chooseListFile, MessageSink& messages);

    std::filesystem::path base_;
    bool ApplyingStartupList = false;
};

} // namespace scripts
