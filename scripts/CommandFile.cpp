#include "scripts/CommandFile.h"

#include "scripts/DecimalText.h"

#include <algorithm>
#include <cstdint>

namespace scripts {
namespace {

using Index = std::int64_t; // record offsets come from the file; sums must not overflow

class Lines {
  public:
    explicit Lines(const std::vector<std::string>& lines) : lines_(lines) {}
    bool has(Index i) const { return i >= 0 && i < static_cast<Index>(lines_.size()); }
    const std::string& at(Index i) const { return lines_[static_cast<std::size_t>(i)]; }
    bool number(Index i, int& value) const { return has(i) && parseDecimal(at(i), value); }

  private:
    const std::vector<std::string>& lines_;
};

// What one LoadCommandRecord may keep: no more lines and bytes than the file holds. A name
// that recurs as a line (a count, say) starts a record there too; such records overlap, and
// without this bound a small file would have its lines kept over and over.
class Budget {
  public:
    explicit Budget(const std::vector<std::string>& lines) : lines_(lines.size()) {
        for (const std::string& line : lines)
            bytes_ += line.size();
    }
    bool keep(const std::string& line, std::vector<std::string>& into) {
        if (lines_ == 0 || bytes_ < line.size())
            return false;
        --lines_;
        bytes_ -= line.size();
        into.push_back(line);
        return true;
    }

  private:
    std::size_t lines_ = 0;
    std::size_t bytes_ = 0;
};

bool readValues(const Lines& lines, Index& pos, std::vector<std::string>& values, Budget& budget) {
    int count = 0;
    if (!lines.number(pos, count) || count < 0)
        return false;
    for (Index j = 1; j <= count; ++j) {
        if (!lines.has(pos + j))
            return false;
        if (!budget.keep(lines.at(pos + j), values))
            return false;
    }
    pos += Index(count) + 1;
    return true;
}

bool readDescription(const Lines& lines, Index start, int d, int r, std::vector<std::string>& description,
                     Budget& budget) {
    if (d < 0 && Index(d) <= Index(r) - 2)
        return false; // a negative offset points before the record
    for (Index off = d; off <= Index(r) - 2; ++off) {
        if (!lines.has(start + off))
            return false;
        if (!budget.keep(lines.at(start + off), description))
            return false;
    }
    return true;
}

bool parseOne(const Lines& lines, Index start, ParsedCommand& record, Budget& budget) {
    int r = 0, d = 0, p = 0;
    if (!lines.number(start + 1, r))
        return false;
    record.R = r;
    if (!lines.number(start + 2, d))
        return false;
    record.D = d;
    if (!lines.has(start + 3))
        return false;
    record.C = lines.at(start + 3);
    if (!lines.number(start + 4, p) || p < 0)
        return false;
    record.P = p;
    // Above five parameters only five boxes exist: all of them are used.
    const int used = std::min(p, ValueBoxCount);
    record.enabledValueBoxes = used;
    Index pos = start + 5;
    for (int k = 0; k < used; ++k)
        if (!readValues(lines, pos, record.values[static_cast<std::size_t>(k)], budget))
            return false;
    return readDescription(lines, start, d, r, record.description, budget);
}

} // namespace

bool splitCommandFile(const std::vector<std::string>& fileLines, int& n, std::vector<std::string>& modeCommandLines) {
    modeCommandLines.clear();
    if (fileLines.empty() || !parseDecimal(fileLines.front(), n))
        return false;
    modeCommandLines.assign(fileLines.begin() + 1, fileLines.end());
    return true;
}

CommandNames walkCommandNames(int n, const std::vector<std::string>& modeCommandLines) {
    const Lines lines(modeCommandLines);
    CommandNames result;
    Index pos = 0;
    for (Index count = 0; n <= 0 || count < n; ++count) {
        if (!lines.has(pos))
            return result;
        result.names.push_back(lines.at(pos));
        int r = 0;
        // R of 0 or less would walk in place or backwards for ever.
        if (!lines.number(pos + 1, r) || r <= 0)
            return result;
        pos += r;
    }
    result.complete = true;
    return result;
}

bool parseCommandRecords(const std::vector<std::string>& modeCommandLines, std::string_view name,
                         ParsedCommand& record) {
    const Lines lines(modeCommandLines);
    Budget budget(modeCommandLines);
    for (Index i = 0; lines.has(i); ++i)
        if (lines.at(i) == name && !parseOne(lines, i, record, budget))
            return false;
    return true;
}

} // namespace scripts
