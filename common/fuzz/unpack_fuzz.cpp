// Every message class unpacks arbitrary bytes: the first byte picks the class, the rest is the
// body. An Unpack either fails or stops inside the bytes, and a successful one packs again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/req_header.h"
#include "pelk/common/trade_notification.h"

namespace {

using namespace pelk::common;

template <typename Msg>
void Run(ConstBytes body) {
    Msg msg;
    int offset = 0;
    while (msg.Unpack(body, &offset) > 0) {
        if (static_cast<size_t>(offset) > body.size()) {
            __builtin_trap();
        }
        std::array<uint8_t, 1024> out{};
        if (msg.Pack(out) <= 0) {
            __builtin_trap();
        }
        std::ostringstream dump;
        msg.Dump(dump);
    }
}

using Runner = void (*)(ConstBytes);
constexpr Runner kRunners[] = {
    &Run<TReqHeader>,
    &Run<TEquityOrderAddRequest>,
    &Run<TEquityOrderAddResponse>,
    &Run<TEquityOrderAddRejectResponse>,
    &Run<TEquityOrderModRequest>,
    &Run<TEquityOrderModAccept>,
    &Run<TEquityOrderCancelRequest>,
    &Run<TEquityOrderCancelResponse>,
    &Run<TEquityOrderCancelAccept>,
    &Run<TEquityOrderCancelResp>,
    &Run<TEquityOrderBulkDeleteRequest>,
    &Run<TEquityOrderRejectionRes>,
    &Run<TEquityOrderRejectionResponse>,
    &Run<TTradeNotification>,
    &Run<TConvertToDelivery>,
    &Run<TConvertToDlvyRsp>,
    &Run<TConvertToDlvyConf>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    kRunners[data[0] % std::size(kRunners)](ConstBytes(data + 1, size - 1));
    return 0;
}
