// ReplyRouter and NoticeRouter on the real bus, with the components that take what they publish
// loaded behind them: each input is one server message as the link delivers it on "RESMSG".
// The first byte is a switch: bit 0 states the true length in the header, bit 1 compresses the
// body as the servers do (so that mutations reach the inflated bytes too).
#include <cstdint>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/fuzz/server_road.h"

namespace {

using pelk::common::ConstBytes;

const pelk::fuzz::ServerRoad& Road() {
    static const pelk::fuzz::ServerRoad road({
        {"LoginGate", "InitialiseLoginGate"},
        {"StockOrders", "InitialiseStockOrders"},
        {"StockTradeBook", "InitialiseTradeCache"},
        {"ConversionStore", "InitialiseConversionStore"},
        {"DerivOrderBook", "InitialiseDerivOrderBook"},
        {"DerivTradeBook", "InitialiseDerivTradeBook"},
        {"DerivHoldings", "InitialiseDerivHoldings"},
        {"CarryOverStore", "InitialiseCarryOverStore"},
        {"SpreadOrderBook", "InitialiseSPDerivOrderBook"},
        {"TickReplay", "InitialiseTickReplay"},
        {"OtherMarketOrders", "InitialiseOtherMktOrderCache"},
    });
    return road;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr auto kHeader = static_cast<size_t>(pelk::common::kAppHeaderBytes);
    if (size < 1 + kHeader) {
        return 0;
    }
    const uint8_t flags = data[0];
    const ConstBytes message(data + 1, size - 1);
    if ((flags & 3) == 0) {
        Road().Deliver(message);
        return 0;
    }
    pelk::common::TAPPHeader header;
    int offset = 0;
    header.Unpack(message, &offset);
    const ConstBytes body = message.subspan(kHeader);
    if ((flags & 2) != 0) {
        Road().Deliver(pelk::fuzz::ServerMessage(header.GetAppMsgType(), header.GetResponseCode(),
                                                 body, true));
        return 0;
    }
    std::vector<uint8_t> fixed(message.begin(), message.end());
    header.SetMsgLength(static_cast<int32_t>(fixed.size()));
    header.Pack(fixed);
    Road().Deliver(fixed);
    return 0;
}
