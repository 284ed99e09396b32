// The rows of a session, bounded: past the limit the oldest rows are dropped and counted, except
// pinned ones (the running command, a code waiting for its body line), which stay until
// unpinned. Remembers which rows were added or changed since the caller last took them: rows
// added since are known by their ids alone, so only changes of rows taken before are listed.
// Not thread-safe: used from the thread of the analyser that owns it.
#pragma once

#include "analyser/Row.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace analyser {

class RowStore {
  public:
    explicit RowStore(std::size_t limit);

    // Appends `row` with the next id and returns that id.
    std::uint64_t add(Row row);
    // Appends a row with the next id, made in place by `make(Row&)` (it need not set the id), and
    // returns that id. The row may be dropped at once when every other row is pinned.
    template <class Make> std::uint64_t add(Make&& make) {
        make(rows_.emplace_back());
        return added();
    }
    // The row of that id, or nullptr once it was dropped. Valid until the next add().
    Row* find(std::uint64_t id);
    // Marks the row as changed for the next takeChanges().
    void touch(std::uint64_t id);

    void pin(std::uint64_t id);
    void unpin(std::uint64_t id);

    // Copies of the rows added or changed since the last take, each once, in id order.
    std::vector<Row> takeChanges();
    // The same rows handed to `look(const Row&)` as they are, without copies; they count as taken.
    template <class Look> void takeChanges(Look&& look) {
        const std::size_t firstNew = takeTouched();
        for (std::size_t i : touchedAt_)
            look(static_cast<const Row&>(rows_[i]));
        for (std::size_t i = firstNew; i < rows_.size(); ++i)
            look(static_cast<const Row&>(rows_[i]));
    }

    const std::deque<Row>& rows() const { return rows_; }
    std::uint64_t dropped() const { return dropped_; }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t limit);
    // Drops every row that is not pinned (not counted as dropped).
    void clear();

  private:
    std::uint64_t added();
    // The index of the first row whose id is `id` or above (rows_.size() when none).
    std::size_t lowerIndex(std::uint64_t id) const;
    std::size_t indexOf(std::uint64_t id) const; // rows_.size() when absent
    bool pinned(std::uint64_t id) const { return id != 0 && (id == pins_[0] || id == pins_[1]); }
    // Sorts touched_, without repeats and without the rows gone.
    void compactTouched();
    // Puts the indexes of the touched rows (in id order) in touchedAt_, clears touched_, and
    // returns the index of the first row added since the last take; the changes are then taken.
    std::size_t takeTouched();
    // A hint to the processor: nothing changes.
    void fetchAhead() const;
    void trim();

    std::size_t limit_;
    std::deque<Row> rows_;
    std::uint64_t taken_ = 0;            // rows above this id were added since the last take
    std::vector<std::uint64_t> touched_; // rows up to taken_ changed since; may repeat until compacted
    std::size_t compactAt_ = 64;         // touched_ is compacted when it grows to this
    std::vector<std::size_t> touchedAt_; // takeTouched()'s answer, kept for its storage
    std::uint64_t pins_[2] = {0, 0};
    std::uint64_t nextId_ = 1;
    std::uint64_t dropped_ = 0;
};

} // namespace analyser
