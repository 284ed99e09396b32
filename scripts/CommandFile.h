// The records of a script builder command file (*.atc). Line 1 of the file holds N, the number
// of records; the lines after it (ModeCommandLines) are numbered from 0. A record, by offset
// from its first line: 0 name, 1 R (record length), 2 D (first description line), 3 command
// text C, 4 P (parameter count), then for each parameter its value count and its values,
// description lines D to R-2, and a last line R-1 that is not read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

inline constexpr int ValueBoxCount = 5;

// The command file split into N and ModeCommandLines. False, with no lines, when line 1 is
// missing or not a number.
bool splitCommandFile(const std::vector<std::string>& fileLines, int& n, std::vector<std::string>& modeCommandLines);

// The names of the records, walked from number 0 by each record's R. `complete` is false when
// the walk ran into a missing line, an R that is not a number, or an R of 0 or less; the names
// found before stay. An N of 0 or less walks every record there is and ends incomplete.
struct CommandNames {
    std::vector<std::string> names;
    bool complete = false;
};
CommandNames walkCommandNames(int n, const std::vector<std::string>& modeCommandLines);

// A parsed record. Fields stay empty until read.
struct ParsedCommand {
    std::optional<int> R;
    std::optional<int> D;
    std::optional<std::string> C;
    std::optional<int> P;
    std::array<std::vector<std::string>, ValueBoxCount> values;
    std::vector<std::string> description;
    // How many value boxes to enable (the others disabled); empty leaves them as they are.
    std::optional<int> enabledValueBoxes;
};

// Parses, in line order, every record whose name line equals `name` exactly, adding values and
// description lines to `record`. Stops at the first malformed field (not a number, a negative
// count, an offset outside the file) and returns false; what was read before stays. Records
// that keep more lines or bytes in all than the file holds (a name recurring as the lines of
// overlapping records) are malformed too: what the record keeps never outgrows the file.
bool parseCommandRecords(const std::vector<std::string>& modeCommandLines, std::string_view name,
                         ParsedCommand& record);

} // namespace scripts
