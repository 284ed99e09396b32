// Command list files (*.atl), read into the list box and into the list editor. Checked: no
// entry holds a line end; the entries are the file's lines in order (each CR LF, LF or CR
// ends one, a final line end adds none); the editor shows the same lines, and saving the
// editor's text, unedited or as an edited text, and reading the file again gives the same entries.
#include "fuzz/FuzzSupport.h"
#include "scripts/CommandList.h"
#include "scripts/EditorFiles.h"
#include "scripts/TextLines.h"

#include <optional>
#include <vector>

namespace {

class Messages final : public scripts::MessageSink {
  public:
    void showMessage(const scripts::Message&) override { ++count; }
    int count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = fuzz::scratchDirectory() / "list.atl";
    fuzz::writeFile(file, bytes);

    std::vector<std::string> entries;
    std::string reason;
    FUZZ_CHECK(scripts::loadCommandList(file, entries, reason));

    // The same lines, counted from the line ends.
    std::string rebuilt;
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++ends;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            rebuilt.push_back('\n');
        } else {
            rebuilt.push_back(bytes[i]);
        }
    }
    const bool openLast = !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
    FUZZ_CHECK(entries.size() == ends + (openLast ? 1 : 0));
    std::string joined;
    for (const std::string& e : entries) {
        FUZZ_CHECK(e.find_first_of("\r\n") == std::string::npos);
        joined += e;
        joined.push_back('\n');
    }
    if (openLast)
        joined.pop_back();
    FUZZ_CHECK(joined == rebuilt);

    // The editor's round trip: load, save unchanged (byte for byte) or as an edited text (CR LF
    // for each LF), read the list again.
    Messages messages;
    std::string memo;
    scripts::LoadedFile loaded;
    FUZZ_CHECK(scripts::loadEditorText(file, memo, loaded, messages));
    const std::filesystem::path saved = fuzz::scratchDirectory() / "saved.atl";
    for (const bool edited : {false, true}) {
        const std::optional<scripts::LoadedFile> from = edited ? std::nullopt : std::optional(loaded);
        FUZZ_CHECK(scripts::saveEditorFile(fuzz::scratchDirectory(), "saved.atl", memo, from, messages) ||
                   memo.empty());
        if (!memo.empty()) {
            std::vector<std::string> again;
            FUZZ_CHECK(scripts::loadCommandList(saved, again, reason));
            FUZZ_CHECK(again == entries);
        }
    }
    FUZZ_CHECK(messages.count == 0 || memo.empty());
    return 0;
}
