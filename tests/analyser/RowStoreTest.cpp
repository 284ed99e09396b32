#include "analyser/RowStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace analyser::test {
namespace {

std::vector<std::uint64_t> ids(const std::vector<Row>& rows) {
    std::vector<std::uint64_t> out;
    for (const Row& r : rows)
        out.push_back(r.id);
    return out;
}

std::vector<std::uint64_t> kept(const RowStore& store) {
    std::vector<std::uint64_t> out;
    for (const Row& r : store.rows())
        out.push_back(r.id);
    return out;
}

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
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{999, 1000}));
}

TEST(RowStore, ClearKeepsPinnedRowsWithoutCountingDrops) {
    RowStore store(10);
    store.add(Row{});
    const auto running = store.add(Row{});
    store.add(Row{});
    store.pin(running);
    store.clear();
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{running}));
    EXPECT_EQ(store.dropped(), 0u);
    EXPECT_EQ(ids(store.takeChanges()), (std::vector<std::uint64_t>{running}));
}

TEST(RowStore, ALowerLimitDropsAtOnce) {
    RowStore store(10);
    for (int i = 0; i < 6; ++i)
        store.add(Row{});
    store.setLimit(2);
    EXPECT_EQ(kept(store), (std::vector<std::uint64_t>{5, 6}));
    EXPECT_EQ(store.dropped(), 4u);
}

} // namespace
} // namespace analyser::test
