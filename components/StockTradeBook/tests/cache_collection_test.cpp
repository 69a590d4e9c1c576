// The caches' collection base and the add-notification rule, without the bus.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/cache_collection.h"
#include "pelk/common/status_transition.h"
#include "pelk/orders/testing/row_sink.h"

namespace {

namespace pc = pelk::common;
using pelk::orders::testing::RowSink;

struct Row {
    std::string key;
    int32_t value = 0;
};

// One delivery copied by value, so a test can check it after the row handed to the callback is
// gone.
struct Seen {
    int32_t asker;
    std::string key;
    int32_t value;
};

class Collection;
Collection* gCollection = nullptr;
RowSink<Seen> gSeen;
// Row count read from inside the latest delivery. It is atomic because deliveries run on several
// threads at once in the concurrent test.
std::atomic<size_t> gReentrantCount{0};

void Callback(int32_t asker, void* row) {
    const auto* r = static_cast<const Row*>(row);
    gSeen.Push({asker, r->key, r->value});
}
// Negating the asker shows which function delivered a row: asker 7 arrives as 7 through Callback
// and as -7 through this one.
void OtherCallback(int32_t asker, void* row) {
    Callback(-asker, row);
}

class Collection final : public pc::CacheCollection<Row> {
protected:
    // Replaces the bus delivery with a direct call of the registered callback, on whichever thread
    // made the change or asked for the rows.
    void SendToUI(const Delivery& d) override {
        // The lock is free here: a delivery may ask the collection again.
        gReentrantCount = RowCount();
        // The callback type takes a plain void*, hence the cast; the callbacks here only read the
        // row.
        d.callback(d.asker, const_cast<Row*>(&d.row));
    }
};

class ValueAtLeast final : public pc::CacheFilter<Row> {
public:
    explicit ValueAtLeast(int32_t floor) : floor_(floor) {}
    bool Match(const Row& row) const override { return row.value >= floor_; }

private:
    int32_t floor_;
};

std::vector<Seen> TakeSeen() {
    return gSeen.Take();
}

class CacheCollectionTest : public ::testing::Test {
protected:
    // The sink is global and outlives the fixture, so rows left by an earlier test are dropped
    // before each one.
    void SetUp() override {
        gCollection = &c_;
        TakeSeen();
    }
    void Add(const std::string& key, int32_t value) {
        c_.Locked([&](Collection::Book& book) { book.AddClient(key, Row{key, value}); });
    }
    Collection c_;
};

TEST_F(CacheCollectionTest, ARegistrationReceivesTheMatchingRowsAtOnceThenEveryChange) {
    Add("a", 1);
    Add("b", 5);
    c_.AddToFilter(7, &Callback, std::make_unique<ValueAtLeast>(3));
    auto seen = TakeSeen();
    // Of the values 1 and 5 only 5 reaches the floor of 3, so "b" comes alone.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, "b");
    EXPECT_EQ(seen[0].asker, 7);
    // Both rows are counted although one was delivered: the count was taken by RowCount from
    // within SendToUI.
    EXPECT_EQ(gReentrantCount, 2u);

    Add("c", 9);
    c_.Locked([](Collection::Book& book) {
        Row* a = book.Find("a");
        // A failed ASSERT here leaves only the lambda; the test body after Locked still runs.
        ASSERT_NE(a, nullptr);
        // Raising the value from 1 to 4 lifts the row over the floor, so offering it now delivers
        // a row the registration has not seen before.
        a->value = 4;
        book.UpdateUI(*a);
        a->value = 0;  // a change after the offer does not reach the delivered copy
    });
    seen = TakeSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, "c");
    EXPECT_EQ(seen[1].key, "a");
    EXPECT_EQ(seen[1].value, 4);
}

TEST_F(CacheCollectionTest, ASecondRegistrationKeepsTheFirstCallbackAndTakesTheNewFilter) {
    Add("a", 1);
    Add("b", 5);
    c_.AddToFilter(7, &Callback, std::make_unique<ValueAtLeast>(3));
    TakeSeen();
    c_.AddToFilter(7, &OtherCallback, std::make_unique<ValueAtLeast>(0));
    EXPECT_EQ(c_.RegistrationCount(), 1u);
    // The new filter is applied at once through the callback of this request.
    auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].asker, -7);
    // Later changes go through the first callback, with the new filter.
    Add("c", 0);
    // The value 0 would fail the old floor of 3 and passes the new one, and the asker is 7, not
    // -7. Together they show the new filter working with the old callback.
    seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].asker, 7);
}

TEST_F(CacheCollectionTest, RemovalAndClearing) {
    Add("a", 1);
    c_.AddToFilter(7, &Callback, std::make_unique<ValueAtLeast>(0));
    EXPECT_FALSE(c_.RemoveFromFilter(8));
    EXPECT_EQ(c_.RegistrationCount(), 1u);
    c_.ClearClients();
    EXPECT_EQ(c_.RowCount(), 0u);
    EXPECT_FALSE(c_.FindCopy("a"));
    EXPECT_EQ(c_.RegistrationCount(), 1u);
    EXPECT_TRUE(c_.RemoveFromFilter(7));
    // The sink is emptied first. The row added next would pass the floor of 0, so an empty sink
    // afterwards can only mean that the registration is gone.
    TakeSeen();
    Add("b", 1);
    EXPECT_TRUE(TakeSeen().empty());
}

TEST_F(CacheCollectionTest, RowsRemovedByKeyLeaveTheListAndTheIndex) {
    Add("a", 1);
    Add("b", 2);
    c_.Locked([](Collection::Book& book) { EXPECT_TRUE(book.RemoveClient("a")); });
    EXPECT_EQ(c_.RowCount(), 1u);
    EXPECT_FALSE(c_.FindCopy("a"));
    // "b" stood behind the removed row, so this lookup also shows that the index still leads to
    // the right row after the removal.
    EXPECT_EQ(c_.FindCopy("b")->value, 2);
}

// Updates, snapshots and removals from several threads: every row a registration saw is a row
// that existed, and each thread's own updates reach a registered book in the order made.
TEST_F(CacheCollectionTest, ConcurrentUpdatesAndSnapshotsStayConsistent) {
    constexpr int kWriters = 4;
    constexpr int kRows = 500;
    // Registered while the book is empty and before the threads start, so each added row must
    // reach asker 1 as a live change.
    c_.AddToFilter(1, &Callback, std::make_unique<ValueAtLeast>(0));
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([this, w] {
            for (int i = 0; i < kRows; ++i) {
                // Values encode their writer: writer 2, row 10 gives key "2-10" and value 2 * 500
                // + 10 = 1010, and 1010 / 500 gives back 2.
                Add(std::to_string(w) + "-" + std::to_string(i), w * kRows + i);
            }
        });
    }
    threads.emplace_back([this] {
        for (int i = 0; i < 20; ++i) {
            // Asker 2 marks the rows of these one-time snapshots, so the check below can leave
            // them out; how many arrive depends on timing.
            c_.ApplyFilterOnce(2, &Callback, ValueAtLeast(0));
        }
    });
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(c_.RowCount(), static_cast<size_t>(kWriters * kRows));
    std::map<int, int> lastOfWriter;
    size_t live = 0;
    for (const Seen& s : TakeSeen()) {
        if (s.asker != 1) {
            continue;
        }
        ++live;
        const int writer = s.value / kRows;
        const auto it = lastOfWriter.find(writer);
        // Writers may interleave, but within one writer the values must rise strictly, so a
        // swapped or repeated delivery fails.
        EXPECT_TRUE(it == lastOfWriter.end() || it->second < s.value);
        lastOfWriter[writer] = s.value;
    }
    // With the strict rise above, a total of 4 * 500 = 2000 means that no row was lost or
    // delivered twice.
    EXPECT_EQ(live, static_cast<size_t>(kWriters * kRows));
}

// (stored rank, new rank) -> applied, for every pair of the rule's table.
TEST(StatusTransition, TheAddNotificationRule) {
    struct Case {
        int32_t stored;
        // The new ranks that may replace the stored one; a rank from 0 to 11 that is not listed
        // must be refused.
        std::vector<int32_t> accepted;
    };
    const Case cases[] = {
        {1, {2, 3, 4, 5, 6, 7, 9, 10, 11}},
        {3, {4, 5, 10}},
        {4, {5, 10}},
        {5, {}},
        {8, {4, 5}},
        {9, {4, 5, 8}},
        {10, {3, 4, 5}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {pc::kNoStatusRank, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        // All twelve ranks are tried, so refusals are tested too: for stored rank 3 the new ranks
        // 4, 5 and 10 must pass and the other nine must fail.
        for (int32_t next = 0; next <= 11; ++next) {
            const bool expected =
                std::find(c.accepted.begin(), c.accepted.end(), next) != c.accepted.end();
            EXPECT_EQ(pc::CheckStatusTransition(c.stored, next), expected)
                << "stored " << c.stored << " new " << next;
        }
    }
    // The ranks of the status indexes: requested 7 is 1, pending 0 and 10 are 3, unknown none.
    const std::pair<int32_t, int32_t> ranks[] = {{7, 1},  {9, 2},   {0, 3},  {10, 3}, {1, 4},
                                                 {2, 5},  {4, 6},   {3, 7},  {5, 8},  {6, 9},
                                                 {8, 10}, {12, 11}, {11, 0}, {13, 0}};
    for (const auto& [status, rank] : ranks) {
        EXPECT_EQ(pc::StatusRank(status), rank) << status;
    }
}

}  // namespace
