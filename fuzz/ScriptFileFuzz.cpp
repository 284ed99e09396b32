// AT script files (*.ats) read and run by the script runner. Checked: the lines are the
// file's text up to a Ctrl-Z, cut at each LF with every CR dropped; a run writes exactly the
// non-empty lines, each followed by CR, in order, and nothing else; no written command holds
// a line end or a Ctrl-Z; the progress never passes its maximum; the run ends.
#include "fuzz/FuzzSupport.h"
#include "scripts/ScriptRunner.h"
#include "tests/scripts/FakeHost.h"

#include <atomic>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::clearScratch();
    const std::filesystem::path base = fuzz::scratchDirectory();
    std::filesystem::create_directories(base / "Logs");
    fuzz::writeFile(base / "run.ats", bytes);

    scripts_test::FakeHost host;
    std::atomic<std::uint64_t> replies{0};
    scripts::ScriptRunner runner(host, host, replies, base);
    runner.StartScriptRun({"run.ats", "run.ats"});
    FUZZ_CHECK(host.messages.empty());

    // The reference: text before Ctrl-Z, CRs dropped, cut at LF; a final LF adds no line.
    std::string text(bytes.substr(0, bytes.find('\x1A')));
    std::erase(text, '\r');
    std::string joined;
    for (const std::string& line : runner.scriptLines()) {
        FUZZ_CHECK(line.find_first_of("\r\n\x1A") == std::string::npos);
        joined += line;
        joined.push_back('\n');
    }
    if (!joined.empty() && !text.ends_with('\n'))
        joined.pop_back();
    FUZZ_CHECK(joined == text || (joined == text + "\n" && runner.scriptLines().back().empty()));

    std::vector<std::string> expected;
    for (const std::string& line : runner.scriptLines())
        if (!line.empty())
            expected.push_back(line + "\r");
    const std::size_t steps = runner.scriptLines().size();
    for (std::size_t i = 0; i <= steps + 1 && host.timer; ++i) {
        ++replies;
        runner.RunScriptStep();
        FUZZ_CHECK(host.gaugePosition <= host.gaugeMax);
    }
    FUZZ_CHECK(!host.timer);
    FUZZ_CHECK(host.writtenTexts() == expected);
    FUZZ_CHECK(host.messages.empty());
    return 0;
}
