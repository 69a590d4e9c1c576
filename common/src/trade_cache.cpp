/*
 * Binds the lookup functions a trade cache calls in other libraries and checks the arguments of a
 * snapshot request.
 */
#include "pelk/common/trade_cache.h"

#include "pelk/platform/library.h"

namespace pelk::common {

// A failed load clears orderTime, while an empty name leaves it as it was; both return 0.
uint32_t TradeCacheLookups::Bind(std::string_view orderBook) {
    scrip.Bind();
    settings.Bind();
    if (orderBook.empty()) {
        return 0;
    }
    const uint32_t orders = platform::LoadLibrary(orderBook);
    orderTime = orders == 0 ? nullptr : platform::BindProc<GetOrderTimeFn>(orders, "GetOrderTime");
    return orders;
}

int32_t TradeCacheLookups::OrderTime(const std::string& orderNo) const {
    // One load into a local keeps the null test and the call on the same pointer even if Bind
    // stores another in between.
    GetOrderTimeFn* fn = orderTime.load();
    return fn == nullptr ? 0 : fn(orderNo.c_str());
}

std::optional<TradeSnapshotRequest> TradeSnapshotRequestOf(const void* data, intptr_t rowCallback) {
    if (data == nullptr || rowCallback == 0) {
        return std::nullopt;
    }
    auto ask = TradeSnapshotAskOf(data);
    if (!ask) {
        return std::nullopt;
    }
    return TradeSnapshotRequest{std::move(*ask),
                                reinterpret_cast<records::SnapshotRowCallback>(rowCallback)};
}

}  // namespace pelk::common
