// The auto-load setting Config/ATComm/ATList.nee and the list it names, read at start-up.
// Checked: the list is loaded, and the check box ticked once with the start-up flag set,
// exactly when line 1 is "LoadATCommandList" and the list named on line 2 can be read; its
// entries are then the list's lines; a named list that cannot be read rewrites the setting
// to the off form; any other first line leaves the setting file as it was.
#include "fuzz/FuzzSupport.h"
#include "scripts/AutoLoadSetting.h"
#include "scripts/TextLines.h"

#include <vector>

namespace {

class Messages final : public scripts::MessageSink {
  public:
    void showMessage(const scripts::Message&) override { ++count; }
    int count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // The setting file, then the list file it may name (list.atl in the start directory).
    const std::string_view setting = in.until('\0');
    const std::string_view list = in.rest();
    const std::vector<std::string> settingLines = scripts::readTextLines(setting);
    const std::string named = settingLines.size() > 1 ? settingLines[1] : std::string();
    // The fuzzer must not reach files outside its scratch directory through the named path.
    if (named.find('/') != std::string::npos || named == "." || named == "..")
        return 0;

    fuzz::clearScratch();
    const std::filesystem::path base = fuzz::scratchDirectory();
    const std::filesystem::path settingFile = base / scripts::AutoLoadSettingPath;
    fuzz::writeFile(settingFile, setting);
    fuzz::writeFile(base / "list.atl", list);

    scripts::AutoLoadSetting autoLoad(base);
    std::vector<std::string> entries{"before"};
    int ticks = 0;
    Messages messages;
    const bool loaded = autoLoad.LoadStartupCommandList(
        entries,
        [&] {
            FUZZ_CHECK(autoLoad.applyingStartupList());
            ++ticks;
        },
        messages);
    FUZZ_CHECK(!autoLoad.applyingStartupList());

    const bool on = !settingLines.empty() && settingLines[0] == scripts::AutoLoadOn;
    const bool listReadable = named == "list.atl";
    FUZZ_CHECK(loaded == (on && listReadable));
    FUZZ_CHECK(ticks == (loaded ? 1 : 0));
    if (loaded) {
        FUZZ_CHECK(entries == scripts::splitListLines(list));
        FUZZ_CHECK(messages.count == 0);
    } else {
        FUZZ_CHECK(entries == std::vector<std::string>{"before"});
    }
    const std::string after = fuzz::readFile(settingFile);
    if (on && !listReadable) {
        FUZZ_CHECK(after == "NoLoadATCommandList\r\nNoFile\r\n");
        FUZZ_CHECK(messages.count == 1);
    } else {
        FUZZ_CHECK(after == setting);
    }
    return 0;
}
