// The script builder's command files (*.atc): the walk over the record names for the command
// box and the record parse for each chosen name. Checked: the walk lists no more names than
// the file has lines, every name is a line of the file, a complete walk of N records lists N;
// a parsed record enables 0 to 5 value boxes, and what it keeps (values and description
// lines, over every record of that name) never passes the file's lines or bytes.
#include "fuzz/FuzzSupport.h"
#include "scripts/CommandFile.h"
#include "scripts/TextLines.h"

#include <algorithm>
#include <set>

namespace {

void checkRecord(const scripts::ParsedCommand& record, std::size_t fileLines, std::size_t fileBytes) {
    std::size_t lines = record.description.size();
    std::size_t bytes = 0;
    for (const auto& line : record.description)
        bytes += line.size();
    for (const auto& values : record.values) {
        lines += values.size();
        for (const auto& v : values)
            bytes += v.size();
    }
    FUZZ_CHECK(lines <= fileLines);
    FUZZ_CHECK(bytes <= fileBytes);
    if (record.enabledValueBoxes)
        FUZZ_CHECK(*record.enabledValueBoxes >= 0 && *record.enabledValueBoxes <= scripts::ValueBoxCount);
    if (record.P)
        FUZZ_CHECK(*record.P >= 0);
    // No values without a parameter count read (boxes past the enabled ones may hold values of
    // an earlier record of the same name).
    if (!record.P)
        for (const auto& values : record.values)
            FUZZ_CHECK(values.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> fileLines = scripts::readTextLines(bytes);
    int n = 0;
    std::vector<std::string> lines;
    if (!scripts::splitCommandFile(fileLines, n, lines)) {
        FUZZ_CHECK(lines.empty());
        return 0;
    }
    FUZZ_CHECK(lines.size() + 1 == fileLines.size());
    std::size_t fileBytes = 0;
    for (const auto& line : lines)
        fileBytes += line.size();

    const scripts::CommandNames walked = scripts::walkCommandNames(n, lines);
    FUZZ_CHECK(walked.names.size() <= lines.size());
    if (walked.complete)
        FUZZ_CHECK(n > 0 && walked.names.size() == static_cast<std::size_t>(n));

    // The first names of the command box, and the file's first and last lines typed in.
    std::set<std::string> names;
    for (std::size_t i = 0; i < walked.names.size() && names.size() < 4; ++i)
        names.insert(walked.names[i]);
    if (!lines.empty()) {
        names.insert(lines.front());
        names.insert(lines.back());
    }
    for (const std::string& name : names) {
        FUZZ_CHECK(std::find(lines.begin(), lines.end(), name) != lines.end());
        scripts::ParsedCommand record;
        scripts::parseCommandRecords(lines, name, record);
        checkRecord(record, lines.size(), fileBytes);
    }
    return 0;
}
