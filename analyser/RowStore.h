// The rows of a session, bounded: past the limit the oldest rows are dropped and counted, except
// pinned ones (the running command, a code waiting for its body line), which stay until
// unpinned. Remembers which rows were added or changed since the caller last took them. Not
// thread-safe: used from the thread of the analyser that owns it.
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
    // The row of that id, or nullptr once it was dropped. Valid until the next add().
    Row* find(std::uint64_t id);
    // Marks the row as changed for the next takeChanges().
    void touch(std::uint64_t id);

    void pin(std::uint64_t id);
    void unpin(std::uint64_t id);

    // Copies of the rows added or changed since the last call, each once, in id order.
    std::vector<Row> takeChanges();

    const std::deque<Row>& rows() const { return rows_; }
    std::uint64_t dropped() const { return dropped_; }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t limit);
    // Drops every row that is not pinned (not counted as dropped).
    void clear();

  private:
    std::size_t indexOf(std::uint64_t id) const; // rows_.size() when absent
    bool pinned(std::uint64_t id) const { return id != 0 && (id == pins_[0] || id == pins_[1]); }
    void erase(std::size_t index);
    void trim();

    std::size_t limit_;
    std::deque<Row> rows_;
    std::deque<bool> changed_; // beside rows_: the row is in changes_
    std::vector<std::uint64_t> changes_;
    std::uint64_t pins_[2] = {0, 0};
    std::uint64_t nextId_ = 1;
    std::uint64_t dropped_ = 0;
};

} // namespace analyser
