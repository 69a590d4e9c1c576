#pragma once
// The entry points of libScripMaster.so as its binders declare them. Bind by name
// (platform::BindProc); never link the library. The records the market windows pull, and the
// capacities of their caller buffers, are those of pelk/records/instruments.h.

#include <cstddef>
#include <cstdint>

#include "pelk/records/instruments.h"

namespace pelk::scripmaster {

// MarketWatchCallBack(serviceId, record, status): the window's next queued record; status is
// the number of records still queued, or -1 when none was delivered.
using MarketWatchCallBackFn = int32_t(int32_t serviceId, void* record, int32_t* status);
using GetWindowHandleFn = int32_t(int32_t window);
using SetProcessIDScripMasterFn = int32_t(int32_t processId);
using InitialiseScripMasterFn = int32_t();
using UnInitialiseScripMasterFn = int32_t();
using ResetScripMasterFn = int32_t();
// GetMarketTickLoss(unused, &buffer, status): "<unique>|<exchange>|<product>|<lost>|...;" into
// a buffer of kTickLossTextCapacity bytes.
using GetMarketTickLossFn = int32_t(int32_t unused, char** text, int32_t* status);
using GetstkopenpriceFn = int32_t(char* symbol);

// Text lookups take the caller's zero-terminated text (trailing blanks are removed in place)
// and return a text the caller copies at once (it stays valid for the next 15 text lookups of
// the same thread); number lookups return the number.
using TextLookupFn = const char*(char* text);
using NumberLookupFn = int32_t(char* text);
using TextByProductFn = const char*(char* text, int32_t product);
using NumberByProductFn = int32_t(char* text, int32_t product);
using TextByProductExchangeFn = const char*(char* text, int32_t product, int32_t exchange);
using NumberByProductExchangeFn = int32_t(char* text, int32_t product, int32_t exchange);
using CharByProductExchangeFn = char(char* text, int32_t product, int32_t exchange);
struct NumDemValues {
    int32_t values[5];  // the four value factors, then the contract multiplier (1)
};
using NumDemByProductFn = NumDemValues(char* text, int32_t product);
using NumDemByProductExchangeFn = NumDemValues(char* text, int32_t product, int32_t exchange);

inline constexpr size_t kTickLossTextCapacity = 1024;

// NOTIFY codes (first parameter; the second is the window's service identifier).
inline constexpr int32_t kNotifyMarketWatch = 9999;
inline constexpr int32_t kNotifyDepth = 9998;
inline constexpr int32_t kNotifyOptionChain = 9997;
inline constexpr int32_t kNotifyTwoExchangeDepth = 9996;
inline constexpr int32_t kNotifyIpoDepth = 9995;
inline constexpr int32_t kNotifyIpoWatch = 9994;
inline constexpr int32_t kNotifySpreadDepth = 9993;
inline constexpr int32_t kNotifyTicker = 9992;

}  // namespace pelk::scripmaster
