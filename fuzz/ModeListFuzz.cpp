// The script builder's mode list Config/ATScript/ScriptMode.amd. Checked: the mode box gets
// the file's lines, in order, cut at each LF with CRs dropped and ended by a Ctrl-Z; a line
// has a command file exactly when it spells one of the five mode names (read as
// Windows-1251), and only the first of them writes its parameters unquoted.
#include "fuzz/FuzzSupport.h"
#include "scripts/ScriptBuilder.h"
#include "scripts/ScriptModes.h"
#include "transfer/Cp1251Text.h"

#include <algorithm>

namespace {

class Messages final : public scripts::MessageSink {
  public:
    void showMessage(const scripts::Message&) override { ++count; }
    int count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::clearScratch();
    const std::filesystem::path base = fuzz::scratchDirectory();
    fuzz::writeFile(base / scripts::ScriptModeListPath, bytes);

    scripts::ScriptBuilder builder(base);
    Messages messages;
    const std::vector<std::string> modes = builder.loadModeList(messages);
    FUZZ_CHECK(messages.count == 0);

    std::string text(bytes.substr(0, bytes.find('\x1A')));
    std::erase(text, '\r');
    std::string joined;
    for (const std::string& mode : modes) {
        FUZZ_CHECK(mode.find_first_of("\r\n\x1A") == std::string::npos);
        joined += mode + "\n";
    }
    if (!joined.empty() && !text.ends_with('\n'))
        joined.pop_back();
    FUZZ_CHECK(joined == text || (joined == text + "\n" && modes.back().empty()));

    for (const std::string& mode : modes) {
        const std::string shown = transfer::fromCp1251(mode); // the box's text as the window gives it
        const auto known = std::find_if(scripts::ScriptModes.begin(), scripts::ScriptModes.end(),
                                        [&](const scripts::ScriptMode& m) { return m.name == shown; });
        const auto file = scripts::commandFileForMode(shown);
        FUZZ_CHECK(file.has_value() == (known != scripts::ScriptModes.end()));
        if (file) {
            FUZZ_CHECK(*file == known->commandFile);
            FUZZ_CHECK(file->starts_with("Config/ATScript/") && file->ends_with(".atc"));
        }
        const bool unquoted = scripts::lineFormForMode(shown) == scripts::ScriptLineForm::Unquoted;
        FUZZ_CHECK(unquoted == (known == scripts::ScriptModes.begin()));
    }
    return 0;
}
