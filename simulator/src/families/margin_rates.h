#pragma once
// The margins the simulator's markets ask, in whole percent of a position's value: the contract
// details of a derivative give these, the margin queries charge them, and the indicative margin
// page lists them.

#include <cstdint>

namespace pelk::sim {

// A derivative contract: carried forward, intraday, and the exposure margin on top.
inline constexpr int32_t kCarryForwardMarginPercent = 12;
inline constexpr int32_t kIntradayMarginPercent = 6;
inline constexpr int32_t kExposureMarginPercent = 3;
inline constexpr int32_t kTotalMarginPercent = kCarryForwardMarginPercent + kExposureMarginPercent;
// An equity or contract position's margin: a rate of its own in this range, by its token.
inline constexpr int32_t kLeastPositionMarginPercent = 10;
inline constexpr int32_t kMostPositionMarginPercent = 25;

}  // namespace pelk::sim
