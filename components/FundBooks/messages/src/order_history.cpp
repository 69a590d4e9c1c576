// The order history reply and its event record.
#include "pelk/fundbooks/order_history.h"

namespace pelk::fundbooks {

using namespace common;

namespace {

using E = MfOrderHisRecFields;
constexpr FieldDesc kEventRows[] = {
    NoDump(Int64<&E::m_Amount>("m_Amount")),
    NoDump(Int64<&E::m_Units>("m_Units")),
    Text<&E::m_UserCode>("m_UserCode"),
    Text<&E::m_RejectRemarks>("m_RejectRemarks"),
    Code<&E::m_OrderEvent>(kFundOrderEvent, 2, "m_OrderEvent"),
    Long<&E::m_PelkDate>("m_PelkDate"),
    Int64<&E::m_PelkTime>("m_PelkTime"),
    Long<&E::m_ExchDate>("m_ExchDate"),
    Int64<&E::m_ExchTime>("m_ExchTime"),
};
static_assert(FixedWireSize(kEventRows) == 154);

using H = MfOrderHisRspFields;
constexpr FieldDesc kHeadRows[] = {
    CodeChar<&H::m_QueryType>(kFundQueryType, "m_QueryType"),
    Code<&H::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Text<&H::m_OrderCode>("m_OrderCode"),
    Char<&H::m_Flag>("m_Flag"),
    Text<&H::m_ExchangeRefNo>("m_ExchangeRefNo"),
    Char<&H::m_EndOfBlock>("m_EndOfBlock"),
    Short<&H::m_NoOfRecords>("m_NoOfRecords"),
};
static_assert(FixedWireSize(kHeadRows) == 46);

}  // namespace

const MessageLayout kMfOrderHisRecLayout{"TMfOrderHisRec", kEventRows};
const MessageLayout kMfOrderHisRspLayout{"TMfOrderHisRsp", kHeadRows};

}  // namespace pelk::fundbooks
