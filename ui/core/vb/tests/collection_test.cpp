/*
 * Pins down how CCollectionEx stores, finds, places and releases shared objects. Each test builds
 * its own list of small integers through Obj and reads them back by position or key through
 * ValueAt, so order and misses can be compared as plain numbers.
 */
#include <gtest/gtest.h>

#include "core/vb/CCollectionEx.h"
#include "core/vb/VbError.h"

namespace {

using vb::CCollectionEx;

std::shared_ptr<const int> Obj(int value) {
    return std::make_shared<const int>(value);
}

// The cast holds because the objects stored in these tests come from Obj. A miss gives -1, a value
// that no test stores.
int ValueAt(const CCollectionEx& list, const vb::CollectionIndex& index) {
    const auto object = list.Item(index);
    return object ? *std::static_pointer_cast<const int>(object) : -1;
}

TEST(CollectionTest, AppendsInOrderAndMissesAnswerNoObject) {
    CCollectionEx list;
    EXPECT_EQ(list.Count(), 0);
    list.Add(Obj(1));
    list.Add(Obj(2));
    list.Add(Obj(3), QStringLiteral("three"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(ValueAt(list, 1), 1);
    EXPECT_EQ(ValueAt(list, 3), 3);
    // The key was added in lower case, so the lookup has to ignore case.
    EXPECT_EQ(ValueAt(list, QStringLiteral("THREE")), 3);
    for (const vb::CollectionIndex& miss :
         {vb::CollectionIndex(0), vb::CollectionIndex(4), vb::CollectionIndex(-1),
          vb::CollectionIndex(QStringLiteral("four")), vb::CollectionIndex(QString())}) {
        EXPECT_EQ(list.Item(miss), nullptr);
    }
}

TEST(CollectionTest, PlacesBeforeAndAfterWithAfterWinning) {
    CCollectionEx list;
    list.Add(Obj(1), QStringLiteral("a"));
    list.Add(Obj(3), QStringLiteral("c"));
    list.Add(Obj(2), std::nullopt, vb::CollectionIndex(QStringLiteral("c")));
    // Both places are given: before 1 would yield 4, 1, 2, 3, after 3 yields 1, 2, 3, 4. The
    // expected order shows that "after" decides.
    list.Add(Obj(4), std::nullopt, vb::CollectionIndex(1), vb::CollectionIndex(3));
    std::vector<int> order;
    for (int i = 1; i <= list.Count(); ++i) {
        order.push_back(ValueAt(list, i));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CollectionTest, FailedAddsRaiseAndChangeNothing) {
    CCollectionEx list;
    list.Add(Obj(1), QStringLiteral("k"));
    try {
        // "K" must collide with "k". If nothing is thrown, FAIL ends the test at once.
        list.Add(Obj(2), QStringLiteral("K"));
        FAIL() << "a duplicate key was taken";
    } catch (const err::VbError& e) {
        EXPECT_EQ(e.number(), 457);
    }
    EXPECT_THROW(list.Add(Obj(2), std::nullopt, vb::CollectionIndex(5)), err::VbError);
    EXPECT_THROW(
        list.Add(Obj(2), std::nullopt, std::nullopt, vb::CollectionIndex(QStringLiteral("x"))),
        err::VbError);
    // Still the one entry from the start, so none of the three refused calls left its object
    // behind.
    EXPECT_EQ(list.Count(), 1);
}

TEST(CollectionTest, RemoveOfMissingEntryAndClearAreQuietAndReleaseObjects) {
    CCollectionEx list;
    auto held = Obj(7);
    list.Add(held, QStringLiteral("seven"));
    list.Add(Obj(8));
    // Positions count from 1, so 0 and 3 lie just outside the two entries.
    list.Remove(0);
    list.Remove(3);
    list.Remove(QStringLiteral("none"));
    EXPECT_EQ(list.Count(), 2);
    list.Remove(QStringLiteral("Seven"));
    // Back to the test's own reference: the list must let go of the object on removal, not when it
    // is destroyed itself.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(ValueAt(list, 1), 8);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
