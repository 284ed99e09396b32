#include "analyser/RowStore.h"

#include <algorithm>
#include <utility>

namespace analyser {

RowStore::RowStore(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}

std::uint64_t RowStore::add(Row row) {
    rows_.push_back(std::move(row));
    return added();
}

std::uint64_t RowStore::added() {
    const std::uint64_t id = nextId_++;
    rows_.back().id = id;
    fetchAhead();
    trim();
    return id;
}

Row* RowStore::find(std::uint64_t id) {
    const std::size_t i = indexOf(id);
    return i < rows_.size() ? &rows_[i] : nullptr;
}

void RowStore::touch(std::uint64_t id) {
    if (id > taken_)
        return; // new since the last take: handed out anyway
    if (!touched_.empty() && touched_.back() == id)
        return;
    if (indexOf(id) == rows_.size())
        return;
    touched_.push_back(id);
    // Rows touched again and again between takes, or dropped, would pile up otherwise.
    if (touched_.size() >= compactAt_) {
        compactTouched();
        compactAt_ = 2 * touched_.size() + 64;
    }
}

void RowStore::pin(std::uint64_t id) {
    if (pinned(id))
        return;
    if (pins_[0] == 0)
        pins_[0] = id;
    else
        pins_[1] = id;
}

void RowStore::unpin(std::uint64_t id) {
    for (std::uint64_t& p : pins_)
        if (p == id)
            p = 0;
    trim();
}

std::vector<Row> RowStore::takeChanges() {
    std::vector<Row> out;
    const std::size_t firstNew = takeTouched();
    out.reserve(touchedAt_.size() + (rows_.size() - firstNew));
    for (std::size_t i : touchedAt_)
        out.push_back(rows_[i]);
    out.insert(out.end(), rows_.begin() + static_cast<std::ptrdiff_t>(firstNew), rows_.end());
    return out;
}

std::size_t RowStore::takeTouched() {
    compactTouched();
    touchedAt_.clear();
    for (std::uint64_t id : touched_)
        touchedAt_.push_back(indexOf(id));
    touched_.clear();
    compactAt_ = 64;
    const std::size_t firstNew = lowerIndex(taken_ + 1);
    taken_ = nextId_ - 1;
    return firstNew;
}

void RowStore::compactTouched() {
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    std::erase_if(touched_, [this](std::uint64_t id) { return indexOf(id) == rows_.size(); });
}

void RowStore::setLimit(std::size_t limit) {
    limit_ = limit < 1 ? 1 : limit;
    trim();
}

void RowStore::clear() {
    std::erase_if(rows_, [this](const Row& r) { return !pinned(r.id); });
    std::erase_if(touched_, [this](std::uint64_t id) { return indexOf(id) == rows_.size(); });
}

std::size_t RowStore::lowerIndex(std::uint64_t id) const {
    if (rows_.empty() || id <= rows_.front().id)
        return 0;
    if (id > rows_.back().id)
        return rows_.size();
    // Ids grow by one along the deque except after rows kept pinned, and the rows asked for are
    // nearly always the last ones: count back from the end first.
    const std::uint64_t fromBack = rows_.back().id - id;
    if (fromBack < rows_.size()) {
        const std::size_t i = rows_.size() - 1 - static_cast<std::size_t>(fromBack);
        if (rows_[i].id == id)
            return i;
    }
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), id,
                                     [](const Row& r, std::uint64_t value) { return r.id < value; });
    return static_cast<std::size_t>(it - rows_.begin());
}

std::size_t RowStore::indexOf(std::uint64_t id) const {
    const std::size_t i = lowerIndex(id);
    return i < rows_.size() && rows_[i].id == id ? i : rows_.size();
}

void RowStore::fetchAhead() const {
#if defined(__GNUC__)
    // The rows dropped next were added long ago and are out of the cache: fetch them a few
    // drops ahead, the row first, then its lines, then the text of its first line.
    if (rows_.size() <= limit_ || rows_.size() <= 16)
        return;
    const char* row = reinterpret_cast<const char*>(&rows_[12]);
    for (std::size_t at = 0; at < sizeof(Row); at += 64)
        __builtin_prefetch(row + at);
    if (!rows_[6].lines.empty())
        __builtin_prefetch(rows_[6].lines.data());
    if (!rows_[3].lines.empty())
        __builtin_prefetch(rows_[3].lines.front().data());
#endif
}

void RowStore::trim() {
    std::size_t i = 0;
    while (rows_.size() > limit_ && i < rows_.size()) {
        if (pinned(rows_[i].id)) {
            ++i;
            continue;
        }
        if (i == 0)
            rows_.pop_front();
        else
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
        ++dropped_;
    }
}

} // namespace analyser
