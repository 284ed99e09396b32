#include "analyser/RowStore.h"

#include <algorithm>
#include <utility>

namespace analyser {

RowStore::RowStore(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}

std::uint64_t RowStore::add(Row row) {
    row.id = nextId_++;
    const std::uint64_t id = row.id;
    rows_.push_back(std::move(row));
    changed_.push_back(true);
    changes_.push_back(id);
    trim();
    // Ids of rows dropped before anyone took them would pile up in a session nobody drains.
    if (changes_.size() > 2 * rows_.size() + 64)
        std::erase_if(changes_, [this](std::uint64_t i) { return indexOf(i) == rows_.size(); });
    return id;
}

Row* RowStore::find(std::uint64_t id) {
    const std::size_t i = indexOf(id);
    return i < rows_.size() ? &rows_[i] : nullptr;
}

void RowStore::touch(std::uint64_t id) {
    const std::size_t i = indexOf(id);
    if (i < rows_.size() && !changed_[i]) {
        changed_[i] = true;
        changes_.push_back(id);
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
    std::sort(changes_.begin(), changes_.end());
    std::vector<Row> out;
    out.reserve(changes_.size());
    for (std::uint64_t id : changes_) {
        const std::size_t i = indexOf(id);
        if (i < rows_.size()) {
            out.push_back(rows_[i]);
            changed_[i] = false;
        }
    }
    changes_.clear();
    return out;
}

void RowStore::setLimit(std::size_t limit) {
    limit_ = limit < 1 ? 1 : limit;
    trim();
}

void RowStore::clear() {
    for (std::size_t i = rows_.size(); i-- > 0;)
        if (!pinned(rows_[i].id)) {
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    std::erase_if(changes_, [this](std::uint64_t i) { return indexOf(i) == rows_.size(); });
}

std::size_t RowStore::indexOf(std::uint64_t id) const {
    // Ids grow along the deque; the rows asked for are nearly always the last ones.
    if (rows_.empty() || id < rows_.front().id || id > rows_.back().id)
        return rows_.size();
    if (rows_.back().id == id)
        return rows_.size() - 1;
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), id,
                                     [](const Row& r, std::uint64_t value) { return r.id < value; });
    return it != rows_.end() && it->id == id ? static_cast<std::size_t>(it - rows_.begin()) : rows_.size();
}

void RowStore::erase(std::size_t index) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(index));
    ++dropped_;
}

void RowStore::trim() {
    std::size_t i = 0;
    while (rows_.size() > limit_ && i < rows_.size()) {
        if (pinned(rows_[i].id))
            ++i;
        else
            erase(i);
    }
}

} // namespace analyser
