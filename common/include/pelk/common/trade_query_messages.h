#pragma once
// The trade query: the request "TRDQRYRQ" (44 bytes) and the reply "TRDQRYRP", a 5-byte head and
// 245 bytes per trade. Shared by TradeLookup and pelksim, which packs the replies.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct TradeLookupRequestFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    char m_Symbol[13]{};
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    int32_t m_BoardID = -1;
    int32_t m_Date = 0;
    int64_t m_Time = 0;
};
inline constexpr FieldDesc kTradeLookupRequestFields[] = {
    Code<&TradeLookupRequestFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&TradeLookupRequestFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Long<&TradeLookupRequestFields::m_StartDate>("m_StartDate"),
    Long<&TradeLookupRequestFields::m_EndDate>("m_EndDate"),
    Text<&TradeLookupRequestFields::m_Symbol>("m_Symbol"),
    Code<&TradeLookupRequestFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&TradeLookupRequestFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Code<&TradeLookupRequestFields::m_BoardID>(kBoard, 2, "m_BoardID"),
    Long<&TradeLookupRequestFields::m_Date>("m_Date"),
    NoDump(Int64<&TradeLookupRequestFields::m_Time>("m_Time")),
};
inline constexpr MessageLayout kTradeLookupRequestLayout{"TTradeLookupRequest",
                                                         kTradeLookupRequestFields};
static_assert(FixedWireSize(kTradeLookupRequestFields) == 44);
class TTradeLookupRequest final
    : public MessageOf<TradeLookupRequestFields, kTradeLookupRequestLayout> {};

struct TradeRecFields {
    char m_OrderID[19]{};
    char m_TradeId[19]{};
    char m_ExchRefNo[31]{};
    char m_ExchTradeRefNo[31]{};
    char m_OnbehalfOfUser[13]{};
    char m_LastModifyUserId[13]{};
    char m_Symbol[13]{};
    char m_DispSymbol[22]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_TradeQty = 0;
    int32_t m_TradePrice = 0;
    int32_t m_CashMargin = -1;
    int32_t m_settlNo = 0;
    int32_t m_Brokerage = 0;
    char m_SettlorId[13]{};
    char m_ContractorId[13]{};
    int32_t m_BrokerType = -1;
    char m_ReferenceId[21]{};
    int32_t m_ExchLmDate = 0;
    int32_t m_ExchLmTime = 0;
    int32_t m_LastModifiedDate = 0;
    int64_t m_LastModifiedTime = 0;
};
inline constexpr FieldDesc kTradeRecFields[] = {
    Text<&TradeRecFields::m_OrderID>("m_OrderID"),
    Text<&TradeRecFields::m_TradeId>("m_TradeId"),
    Text<&TradeRecFields::m_ExchRefNo>("m_ExchRefNo"),
    Text<&TradeRecFields::m_ExchTradeRefNo>("m_ExchTradeRefNo"),
    Text<&TradeRecFields::m_OnbehalfOfUser>("m_OnbehalfOfUser"),
    Text<&TradeRecFields::m_LastModifyUserId>("m_LastModifyUserId"),
    Text<&TradeRecFields::m_Symbol>("m_Symbol"),
    Text<&TradeRecFields::m_DispSymbol>("m_DispSymbol"),
    Code<&TradeRecFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&TradeRecFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&TradeRecFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&TradeRecFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&TradeRecFields::m_TradeQty>("m_TradeQty"),
    Long<&TradeRecFields::m_TradePrice>("m_TradePrice"),
    CodeChar<&TradeRecFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Long<&TradeRecFields::m_settlNo>("m_settlNo"),
    Long<&TradeRecFields::m_Brokerage>("m_Brokerage"),
    Text<&TradeRecFields::m_SettlorId>("m_SettlorId"),
    Labelled(Text<&TradeRecFields::m_ContractorId>("m_ContractorId"), " m_ContractorId"),
    CodeChar<&TradeRecFields::m_BrokerType>(kBrokerType, "m_BrokerType"),
    Labelled(Text<&TradeRecFields::m_ReferenceId>("m_ReferenceId"), " m_ReferenceId "),
    Long<&TradeRecFields::m_ExchLmDate>("m_ExchLmDate"),
    Long<&TradeRecFields::m_ExchLmTime>("m_ExchLmTime"),
    Long<&TradeRecFields::m_LastModifiedDate>("m_LastModifiedDate"),
    Int64<&TradeRecFields::m_LastModifiedTime>("m_LastModifiedTime"),
};
// Dump order: the texts, the codes and numbers, then the contractor, broker and reference; the
// settlor and the stamp are not dumped.
inline constexpr uint8_t kTradeRecDumpOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                 12, 13, 14, 15, 16, 21, 22, 23, 18, 19, 20};
inline constexpr MessageLayout kTradeRecLayout{"TTradeRec", kTradeRecFields, kTradeRecDumpOrder};
inline constexpr size_t kTradeRecSize = FixedWireSize(kTradeRecFields);
static_assert(kTradeRecSize == 245);
class TTradeRec final : public InPlaceMessageOf<TradeRecFields, kTradeRecLayout> {};

struct TradeLookupResponseFields {
    int32_t m_BoardID = -1;
    char m_EndOfDld = 0;  // 'N': more rows follow
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kTradeLookupResponseFields[] = {
    Code<&TradeLookupResponseFields::m_BoardID>(kBoard, 2, "m_BoardID"),
    Char<&TradeLookupResponseFields::m_EndOfDld>("m_EndOfDld"),
    Short<&TradeLookupResponseFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kTradeLookupResponseLayout{"TTradeLookupResponse",
                                                          kTradeLookupResponseFields};
static_assert(FixedWireSize(kTradeLookupResponseFields) == 5);
inline constexpr std::string_view kTradeRecRowLabel = "m_TradeRec";
class TTradeLookupResponse final
    : public ListMessage<InPlaceMessageOf<TradeLookupResponseFields, kTradeLookupResponseLayout>,
                         TTradeRec, &TradeLookupResponseFields::m_NoOfRecords, PackEntries::Held,
                         true, 100, &kTradeRecRowLabel> {};

}  // namespace pelk::common
