/*
 * Describes a fixed 3712-byte record by byte offsets and copies single fields in and out of it,
 * with no struct laid over the buffer. A caller passes the record's start and one of the offsets,
 * adding entry and field offsets for the arrays. The helpers check no bounds, so the buffer must
 * hold the whole field. Bytes are copied unswapped, so the values come out right on a
 * little-endian host.
 */
#pragma once
// Offsets of the 3712-byte price record on "STKINF" that the live update reads, and the
// little-endian field access it goes through.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scripmaster {
namespace stock_info {

inline constexpr size_t kSize = 3712;
inline constexpr size_t kBidCount = 0;
inline constexpr size_t kOfferCount = 4;
// Single-byte fields start here and run to offset 28; 21 and 22 have no constant.
inline constexpr size_t kBidFragment = 8;
inline constexpr size_t kIpoFragment = 9;
inline constexpr size_t kOfferFragment = 10;
inline constexpr size_t kVolumeFragment = 11;
inline constexpr size_t kTradeFragment = 12;
inline constexpr size_t kAvgFragment = 13;
inline constexpr size_t kOIFragment = 14;
inline constexpr size_t kOpenFragment = 15;
inline constexpr size_t kCloseFragment = 16;
inline constexpr size_t kHighFragment = 17;
inline constexpr size_t kLowFragment = 18;
inline constexpr size_t kWeek52Fragment = 19;
inline constexpr size_t kCircuitFragment = 20;
inline constexpr size_t kEverOIFragment = 23;
inline constexpr size_t kDayTradeFragment = 24;
inline constexpr size_t kForeignFragment = 25;
inline constexpr size_t kSellAvgFragment = 26;
inline constexpr size_t kBuyAvgFragment = 27;
inline constexpr size_t kTickerFragment = 28;
inline constexpr size_t kToken = 29;
// 29 + 15 = 44, where kSequence starts, so a text of full width has no terminator and must be
// bounded by this width.
inline constexpr size_t kTokenWidth = 15;
inline constexpr size_t kSequence = 44;
inline constexpr size_t kExchange = 48;
inline constexpr size_t kProduct = 52;
inline constexpr size_t kLastUpdated = 56;
// Level i starts at 60 + 16 * i, so the price of level 2 is at 60 + 32 + 4 = 96.
inline constexpr size_t kBidLevels = 60;       // 100 x 16: price +4, quantity +8, orders +12
inline constexpr size_t kIpoPositions = 1664;  // 5 x 24: price +4, quantity +8 (64), bids +16
// 100 entries of 16 bytes again: 1784 + 1600 = 3384, the start of kTotals.
inline constexpr size_t kOfferLevels = 1784;
inline constexpr size_t kTotals = 3384;  // traded, buy, sell quantity
inline constexpr size_t kTrade = 3396;   // quantity, price, time, net change, percentage
inline constexpr size_t kAvg = 3416;
inline constexpr size_t kOI = 3420;
inline constexpr size_t kOpen = 3432;
inline constexpr size_t kClose = 3436;  // close, previous close
inline constexpr size_t kHigh = 3444;
inline constexpr size_t kLow = 3448;
inline constexpr size_t kWeek52 = 3452;
inline constexpr size_t kCircuit = 3460;
inline constexpr size_t kEverOI = 3648;
inline constexpr size_t kTotalTrades = 3656;
inline constexpr size_t kTotalValue = 3664;
inline constexpr size_t kForeign = 3672;
// Five 4-byte values, ending at 3700 where kSellAvg begins.
inline constexpr size_t kTicker = 3680;  // quantity, price, time, net change, direction
inline constexpr size_t kSellAvg = 3700;
inline constexpr size_t kBuyAvg = 3704;

}  // namespace stock_info

// memcpy allows any alignment of p + offset, which a cast to int32_t* would not.
inline int32_t ReadI32(const uint8_t* p, size_t offset) {
    int32_t v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}
inline int16_t ReadI16(const uint8_t* p, size_t offset) {
    int16_t v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}
inline int64_t ReadI64(const uint8_t* p, size_t offset) {
    int64_t v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}
inline void WriteI32(uint8_t* p, size_t offset, int32_t v) {
    std::memcpy(p + offset, &v, sizeof v);
}

}  // namespace scripmaster
