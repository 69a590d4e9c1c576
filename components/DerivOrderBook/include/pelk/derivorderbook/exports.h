#pragma once
// The entry points of libDerivOrderBook.so as its binders declare them. Bind by name
// (platform::BindProc); never link the library.

#include <cstdint>

namespace pelk::derivorderbook {

using InitialiseDerivOrderBookFn = int32_t();
using UnInitialiseDerivOrderBookFn = int32_t();
// GetOrderTime(order reference): the exchange time of the cached order's last change, 0 when it
// is not cached or has no exchange time yet.
using GetOrderTimeFn = int32_t(const char* orderRef);
// IsOrderCached(order reference): 1 when the cache holds the order, else 0.
using IsOrderCachedFn = int32_t(const char* orderRef);

// The first parameter of the NOTIFY that follows each order row.
inline constexpr uintptr_t kNotifyOrderRow = 1001;

}  // namespace pelk::derivorderbook
