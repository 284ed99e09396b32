/*
 * Checks RowStore, which numbers added rows from 1, drops the oldest unpinned rows beyond its
 * limit and counts them in dropped(). pin() keeps a row through drops until unpin(). takeChanges()
 * hands out each row added or touched since the last take once, in id order, either as copies or
 * by visiting them in place. It forgets rows dropped before the take.
 */
#include "analyser/RowStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace analyser::test {
namespace {

// Ids of the copied rows, in their order.
std::vector<std::uint64_t> ids(const std::vector<Row>& rows) {
    std::vector<std::uint64_t> out;
    for (const Row& r : rows)
        out.push_back(r.id);
    return out;
}

// Ids of the rows the store still keeps.
std::vector<std::uint64_t> kept(const RowStore& store) {
    std::vector<std::uint64_t> out;
    for (const Row& r : store.rows())
        out.push_back(r.id);
    return out;
}

// Limit 3 and five adds: ids 1 and 2 go, so 3, 4 and 5 stay, two drops are counted, and find(2)
// gives null.
TEST(RowStore, NumbersRowsAndDropsTheOldestPastTheLimit) {
    RowStore store(3);
    for (int i = 0; i < 5; ++i)
        store.add(Row{});
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(store.dropped(), 2u);
    EXPECT_EQ(store.find(2), nullptr);
    ASSERT_NE(store.find(4), nullptr);
    EXPECT_EQ(store.find(4)->id, 4u);
}

TEST(RowStore, KeepsPinnedRowsUntilUnpinned) {
    RowStore store(2);
    const auto running = store.add(Row{});
    store.pin(running);
    for (int i = 0; i < 4; ++i)
        store.add(Row{});
    // Row 1 is pinned, so only one of rows 2 to 5 fits beside it: row 5. After unpin and row 6,
    // row 1 goes too, and the drops are 2, 3, 4 and 1.
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{1, 5}));
    store.unpin(running);
    store.add(Row{});
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{5, 6}));
    EXPECT_EQ(store.dropped(), 4u);
}

TEST(RowStore, HandsOutEachChangedRowOnceInIdOrder) {
    RowStore store(10);
    const auto a = store.add(Row{});
    const auto b = store.add(Row{});
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{a, b}));
    EXPECT_TRUE(store.takeChanges().empty());
    const auto c = store.add(Row{});
    store.find(a)->lines.push_back("x");
    // Two touches of a give one entry, and a comes before c by id even though c was added after
    // it.
    store.touch(a);
    store.touch(a);
    const auto changes = store.takeChanges();
    EXPECT_EQ(ids(changes), (std::vector<std::uint64_t>{a, c}));
    EXPECT_EQ(changes[0].lines, (std::vector<std::string>{"x"}));
}

TEST(RowStore, ForgetsChangesOfRowsDroppedBeforeTheyWereTaken) {
    RowStore store(2);
    for (int i = 0; i < 1000; ++i)
        store.add(Row{});
    // Only the two kept rows report their adds.
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{999, 1000}));
}

TEST(RowStore, ClearKeepsPinnedRowsWithoutCountingDrops) {
    RowStore store(10);
    store.add(Row{});
    const auto running = store.add(Row{});
    store.add(Row{});
    store.pin(running);
    store.clear();
    // Clearing removes rows without counting them as drops; the pinned row is still reported
    // because it was never taken.
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{running}));
    EXPECT_EQ(store.dropped(), 0u);
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{running}));
}

TEST(RowStore, ARowTakenThenChangedComesAgainOnlyWhileItIsKept) {
    RowStore store(3);
    const auto a = store.add(Row{});
    const auto b = store.add(Row{});
    store.takeChanges();
    store.touch(b);
    store.touch(a);
    store.touch(b);
    // Touch order b, a, b still comes out once each, in id order.
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{a, b}));
    // a is touched, then three adds with limit 3 drop it and b, so only the new rows come.
    store.touch(a);
    for (int i = 0; i < 3; ++i)
        store.add(Row{});
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{3, 4, 5})) << "a was dropped";
}

// Rows behind a pinned row leave a gap in the ids: they are still found, and their changes come.
TEST(RowStore, FindsRowsAroundTheGapAPinnedRowLeaves) {
    RowStore store(2);
    const auto running = store.add(Row{});
    store.pin(running);
    for (int i = 0; i < 5; ++i)
        store.add(Row{});
    // Rows 2 to 5 were dropped, leaving ids 1 and 6.
    ASSERT_EQ(kept(store), (std::vector<std::uint64_t>{1, 6}));
    store.takeChanges();
    for (std::uint64_t id = 0; id <= 7; ++id)
        EXPECT_EQ(store.find(id) != nullptr, id == 1 || id == 6) << id;
    store.touch(running);
    // Touching the dropped id 4 adds nothing; adding 7 pushes 6 out beside the pinned row.
    store.touch(4);
    const auto next = store.add(Row{});
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{running, next}));
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{running, next}));
}

// Looked at in place, the changes are the rows takeChanges() would copy, and count as taken.
TEST(RowStore, LooksAtTheSameRowsItWouldCopy) {
    // What is done to two stores alike between takes: add a row (0) or touch the row that many
    // ids back from the newest (n > 0).
    const std::vector<std::vector<int>> steps = {{0, 0, 0}, {2, 0, 1, 2}, {}, {0, 0, 0, 0, 0, 5}, {1, 1}, {0}};
    // Both stores get the same steps; one takes copies, the other visits rows in place.
    RowStore copied(4);
    RowStore looked(4);
    for (const std::vector<int>& step : steps) {
        for (int what : step) {
            for (RowStore* store : {&copied, &looked}) {
                if (what == 0) {
                    store->add([](Row& r) { r.lines.push_back("line"); });
                } else if (Row* row = store->find(store->rows().back().id - static_cast<std::uint64_t>(what))) {
                    row->lines.push_back("more");
                    store->touch(row->id);
                }
            }
        }
        const std::vector<Row> copies = copied.takeChanges();
        std::vector<std::uint64_t> seen;
        std::vector<std::size_t> lineCounts;
        // The visitor gets each changed row by reference; its line count must match the copy's.
        looked.takeChanges([&](const Row& r) {
            seen.push_back(r.id);
            lineCounts.push_back(r.lines.size());
        });
        EXPECT_EQ(seen, ids(copies));
        std::vector<std::size_t> copiedCounts;
        for (const Row& r : copies)
            copiedCounts.push_back(r.lines.size());
        EXPECT_EQ(lineCounts, copiedCounts);
        EXPECT_TRUE(looked.takeChanges().empty()) << "taken by the look";
    }
    EXPECT_EQ(kept(looked), kept(copied));
}

TEST(RowStore, ALowerLimitDropsAtOnce) {
    RowStore store(10);
    for (int i = 0; i < 6; ++i)
        store.add(Row{});
    store.setLimit(2);
    // Lowering the limit from 10 to 2 with six rows drops rows 1 to 4 at once.
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{5, 6}));
    EXPECT_EQ(store.dropped(), 4u);
}

} // namespace
} // namespace analyser::test
