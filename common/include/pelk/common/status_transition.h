#pragma once
// The order caches' rule for an add notification about an order they already hold: the order
// keeps the rank of the status it first entered with, and a later add notification is applied
// only when the pair (stored rank, new rank) allows it. DerivOrderBook and SpreadOrderBook use
// this one rule.

#include <cstdint>

namespace pelk::common {

// No rank: a status outside the ranked ones, or an order that entered through another message.
// It counts as lower than every rank.
inline constexpr int32_t kNoStatusRank = 0;

// The rank of an order status index of the shared order status table: requested 1, modify
// requested 2, pending (0 and 10) 3, partially executed 4, fully executed 5, cancel requested 6,
// canceled 7, rejected 8, frozen 9, expired 10, ownership changed 11; any other index none.
constexpr int32_t StatusRank(int32_t statusIndex) {
    switch (statusIndex) {
        case 7:
            return 1;
        case 9:
            return 2;
        case 0:
        case 10:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        case 4:
            return 6;
        case 3:
            return 7;
        case 5:
            return 8;
        case 6:
            return 9;
        case 8:
            return 10;
        case 12:
            return 11;
        default:
            return kNoStatusRank;
    }
}

// Whether an add notification of rank newRank may overwrite an order stored with storedRank.
constexpr bool CheckStatusTransition(int32_t storedRank, int32_t newRank) {
    switch (storedRank) {
        case 1:
            return newRank > 1 && newRank != 8;
        case 3:
            return newRank == 4 || newRank == 5 || newRank == 10;
        case 4:
            return newRank == 5 || newRank == 10;
        case 5:
            return false;
        case 8:
            return newRank == 4 || newRank == 5;
        case 9:
            return newRank == 4 || newRank == 5 || newRank == 8;
        case 10:
            return newRank == 3 || newRank == 4 || newRank == 5;
        default:  // 2, 6, 7, 11 and none
            return true;
    }
}

}  // namespace pelk::common
