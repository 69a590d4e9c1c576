// The account replies unpack arbitrary bytes: the first byte picks the class (the cash statement
// of "ACCVIEWP", "CASHQRYP", "STOCQRYP", and the request the simulator reads), the rest is the
// body. An Unpack either fails or stops inside the bytes, and a successful one packs again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "pelk/common/account_messages.h"

namespace {

using namespace pelk::common;
using namespace pelk::common::accounts;

template <typename Msg>
void Run(ConstBytes body) {
    Msg msg;
    int offset = 0;
    if (msg.Unpack(body, &offset) < 0) {
        return;
    }
    if (static_cast<size_t>(offset) > body.size()) {
        __builtin_trap();
    }
    std::vector<uint8_t> out(body.size() + 64);
    if (offset > 0 && msg.Pack(out) <= 0 && body.size() <= 1024) {
        __builtin_trap();
    }
    std::ostringstream dump;
    msg.Dump(dump);
}

using Runner = void (*)(ConstBytes);
constexpr Runner kRunners[] = {
    &Run<TCashSettled>,       &Run<TCashQueryResponse>,       &Run<TStockQueryResponse>,
    &Run<TInvAccountviewReq>, &Run<TMarginStatementResponse>, &Run<TPayInOutStkSummaryResponse>,
    &Run<TAuctionDetResp>,    &Run<TMfDpHoldingResp>,         &Run<TStockAndAuctionDetResp>,
    &Run<TStockStmtResponse>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    kRunners[data[0] % std::size(kRunners)](ConstBytes(data + 1, size - 1));
    return 0;
}
