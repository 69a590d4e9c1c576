/*
 * Checks that a new array reports the size it was asked for and starts zeroed, and which sizes
 * give null.
 */
#include "pelk/platform/safearray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Row {
    int32_t number;
    char16_t* text;
    double price;
};

TEST(SafeArrayTest, ElementsStartZeroed) {
    platform::SafeArray* array = platform::SafeArrayCreate(sizeof(Row), 100);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count, 100u);
    EXPECT_EQ(array->elementSize, sizeof(Row));
    EXPECT_EQ(array->lowerBound, 0);
    const auto* rows = static_cast<const Row*>(array->data);
    for (uint32_t i = 0; i < array->count; ++i) {
        EXPECT_EQ(rows[i].number, 0);
        EXPECT_EQ(rows[i].text, nullptr);
    }
    platform::SafeArrayDestroy(array);
}

TEST(SafeArrayTest, ImpossibleSizesGiveNull) {
    EXPECT_EQ(platform::SafeArrayCreate(0, 10), nullptr);
    // The product is close to 2^64 bytes, which cannot be allocated; cut to 32 bits it would wrap
    // to 1 and look harmless.
    EXPECT_EQ(platform::SafeArrayCreate(0xFFFFFFFFu, 0xFFFFFFFFu), nullptr);
    // A count of zero is valid, unlike an element size of zero: it gives a real array to destroy.
    platform::SafeArray* empty = platform::SafeArrayCreate(sizeof(Row), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count, 0u);
    platform::SafeArrayDestroy(empty);
    platform::SafeArrayDestroy(nullptr);
}

}  // namespace
