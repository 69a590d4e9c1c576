#pragma once
// The order history reply: the events of one fund order, in blocks. Reads are bounded as in
// book_requests.h.

#include "pelk/common/list_message.h"
#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

// The order events, two letters on the wire; no match gives 25, the blank.
inline constexpr std::string_view kFundOrderEventRows[] = {
    "EN", "MQ", "AC", "SA", "FR", "CQ", "CA", "DQ", "DE", "UP", "RJ", "TE", "XP",
    "ST", "AM", "EA", "EJ", "CR", "BR", "PQ", "PA", "PR", "SR", "AP", "RR", " "};
inline constexpr common::CodeTable kFundOrderEvent{kFundOrderEventRows, 26, 25};

struct MfOrderHisRecFields {
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_TEXT(UserCode, 12)
    PELK_FUND_TEXT(RejectRemarks, 100)
    PELK_FUND_VALUE(int32_t, OrderEvent, -1)
    PELK_FUND_VALUE(int32_t, PelkDate, 0)
    PELK_FUND_VALUE(int64_t, PelkTime, 0)
    PELK_FUND_VALUE(int32_t, ExchDate, 0)
    PELK_FUND_VALUE(int64_t, ExchTime, 0)
};
extern const common::MessageLayout kMfOrderHisRecLayout;
// One event: 154 bytes.
class TMfOrderHisRec final
    : public common::InPlaceMessageOf<MfOrderHisRecFields, kMfOrderHisRecLayout> {};

struct MfOrderHisRspFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, -1)
    PELK_FUND_TEXT(OrderCode, 18)
    PELK_FUND_VALUE(char, Flag, 0)
    PELK_FUND_TEXT(ExchangeRefNo, 20)
    PELK_FUND_VALUE(char, EndOfBlock, 0)  // 'N': another block follows
    PELK_FUND_VALUE(int16_t, NoOfRecords, 0)
};
extern const common::MessageLayout kMfOrderHisRspLayout;
// 46 bytes and 154 for each event.
class TMfOrderHisRsp final
    : public common::ListMessage<
          common::InPlaceMessageOf<MfOrderHisRspFields, kMfOrderHisRspLayout>, TMfOrderHisRec,
          &MfOrderHisRspFields::m_NoOfRecords, common::PackEntries::Held, false, 100> {};

}  // namespace pelk::fundbooks
