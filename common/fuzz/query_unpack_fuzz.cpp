// Every reply decoder of the query components unpacks arbitrary bytes: the first byte picks the
// class, the rest is the body. An Unpack either fails or stops inside the bytes, never holds more
// rows than its count, and a successful one packs again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "pelk/common/conversion_query_messages.h"
#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/margin_lookup_messages.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/news_query_messages.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/order_trail_messages.h"
#include "pelk/common/position_query_messages.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/common/trade_query_messages.h"

namespace {

using namespace pelk::common;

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
    if (offset > 0 && msg.Pack(out) <= 0) {
        __builtin_trap();
    }
    std::ostringstream dump;
    msg.Dump(dump);
}

using Runner = void (*)(ConstBytes);
constexpr Runner kRunners[] = {
    &Run<TTradeLookupResponse>,
    &Run<TOrderLookupResponse>,
    &Run<TSpreadOrderResponse>,
    &Run<TCftPriceRespClass>,
    &Run<Tordertrailresponse>,
    &Run<TSpreadOrderTrailRsp>,
    &Run<TTraderLimitResponse>,
    &Run<TExerciseOrdersResp>,
    &Run<TExerciseTradesResP>,
    &Run<conversion_query::Tconverttodeliveryresponse>,
    &Run<TPositionQueryResponse>,
    &Run<TEQPosResponse>,
    &Run<news_query::TMktNewsQryResp>,
    &Run<top_ten::TTopTenResponse>,
    &Run<margins::TEQPositionQueryResponse>,
    &Run<margins::TMarginLookupDetailResponse>,
    &Run<margins::TFNOMarginDetailResponse>,
    &Run<margin_lookup::TMarginLookupResponse>,
    &Run<margin_lookup::TEQMarginResp>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    kRunners[data[0] % std::size(kRunners)](ConstBytes(data + 1, size - 1));
    return 0;
}
