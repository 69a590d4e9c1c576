#pragma once
// The trade notification "TRDEXCNO": one execution of an equity order, 225 bytes.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct TradeNotificationFields {
    char m_PelkOrderCode[19]{};
    char m_ExchangeOrderNo[31]{};
    char m_ClOrdID[21]{};
    char m_PelkTradeNo[19]{};
    char m_ExchangeTradeNo[31]{};
    char m_OnBehalfOfUser[13]{};
    char m_Symbol[13]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_Exchange = -1;
    int32_t m_CashMargin = -1;
    int32_t m_TradePrice = 0;
    int32_t m_AvgPrice = 0;
    int32_t m_TradeQuantity = 0;
    int32_t m_LeavesQty = 0;
    int32_t m_CumQty = 0;
    int32_t m_OrderType = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_Capacity = -1;
    int32_t m_TimeInForce = -1;
    int32_t m_OrderStatus = -1;
    int32_t m_SettlementNo = 0;
    char m_Settid[13]{};
    char m_ContractorId[13]{};
    int32_t m_BrokerType = -1;
    int32_t m_ExchgLMDate = 0;
    int32_t m_ExchgLMTime = 0;
    int32_t m_TransDate = 0;
    int64_t m_Timestamp = 0;

    std::string_view GetPelkOrderCode() const { return GetText(m_PelkOrderCode); }
    void SetPelkOrderCode(std::string_view v) { SetText(m_PelkOrderCode, v); }
    std::string_view GetExchangeOrderNo() const { return GetText(m_ExchangeOrderNo); }
    void SetExchangeOrderNo(std::string_view v) { SetText(m_ExchangeOrderNo, v); }
    std::string_view GetClOrdID() const { return GetText(m_ClOrdID); }
    void SetClOrdID(std::string_view v) { SetText(m_ClOrdID, v); }
    std::string_view GetPelkTradeNo() const { return GetText(m_PelkTradeNo); }
    void SetPelkTradeNo(std::string_view v) { SetText(m_PelkTradeNo, v); }
    std::string_view GetExchangeTradeNo() const { return GetText(m_ExchangeTradeNo); }
    void SetExchangeTradeNo(std::string_view v) { SetText(m_ExchangeTradeNo, v); }
    std::string_view GetOnBehalfOfUser() const { return GetText(m_OnBehalfOfUser); }
    void SetOnBehalfOfUser(std::string_view v) { SetText(m_OnBehalfOfUser, v); }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExchange() const { return m_Exchange; }
    void SetExchange(int32_t v) { m_Exchange = v; }
    int32_t GetCashMargin() const { return m_CashMargin; }
    void SetCashMargin(int32_t v) { m_CashMargin = v; }
    int32_t GetTradePrice() const { return m_TradePrice; }
    void SetTradePrice(int32_t v) { m_TradePrice = v; }
    int32_t GetAvgPrice() const { return m_AvgPrice; }
    void SetAvgPrice(int32_t v) { m_AvgPrice = v; }
    int32_t GetTradeQuantity() const { return m_TradeQuantity; }
    void SetTradeQuantity(int32_t v) { m_TradeQuantity = v; }
    int32_t GetLeavesQty() const { return m_LeavesQty; }
    void SetLeavesQty(int32_t v) { m_LeavesQty = v; }
    int32_t GetCumQty() const { return m_CumQty; }
    void SetCumQty(int32_t v) { m_CumQty = v; }
    int32_t GetOrderType() const { return m_OrderType; }
    void SetOrderType(int32_t v) { m_OrderType = v; }
    int32_t GetOrderVerb() const { return m_OrderVerb; }
    void SetOrderVerb(int32_t v) { m_OrderVerb = v; }
    int32_t GetCapacity() const { return m_Capacity; }
    void SetCapacity(int32_t v) { m_Capacity = v; }
    int32_t GetTimeInForce() const { return m_TimeInForce; }
    void SetTimeInForce(int32_t v) { m_TimeInForce = v; }
    int32_t GetOrderStatus() const { return m_OrderStatus; }
    void SetOrderStatus(int32_t v) { m_OrderStatus = v; }
    int32_t GetSettlementNo() const { return m_SettlementNo; }
    void SetSettlementNo(int32_t v) { m_SettlementNo = v; }
    std::string_view GetSettid() const { return GetText(m_Settid); }
    void SetSettid(std::string_view v) { SetText(m_Settid, v); }
    std::string_view GetContractorId() const { return GetText(m_ContractorId); }
    void SetContractorId(std::string_view v) { SetText(m_ContractorId, v); }
    int32_t GetBrokerType() const { return m_BrokerType; }
    void SetBrokerType(int32_t v) { m_BrokerType = v; }
    int32_t GetExchgLMDate() const { return m_ExchgLMDate; }
    void SetExchgLMDate(int32_t v) { m_ExchgLMDate = v; }
    int32_t GetExchgLMTime() const { return m_ExchgLMTime; }
    void SetExchgLMTime(int32_t v) { m_ExchgLMTime = v; }
    int32_t GetTransDate() const { return m_TransDate; }
    void SetTransDate(int32_t v) { m_TransDate = v; }
    int64_t GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(int64_t v) { m_Timestamp = v; }
    void SetTimestamp(uint32_t low, int32_t high) { m_Timestamp = JoinHalves(low, high); }
};

inline constexpr FieldDesc kTradeNotificationFields[] = {
    Text<&TradeNotificationFields::m_PelkOrderCode>("m_PelkOrderCode"),
    Text<&TradeNotificationFields::m_ExchangeOrderNo>("m_ExchangeOrderNo"),
    Text<&TradeNotificationFields::m_ClOrdID>("m_ClOrdID"),
    Text<&TradeNotificationFields::m_PelkTradeNo>("m_PelkTradeNo"),
    Text<&TradeNotificationFields::m_ExchangeTradeNo>("m_ExchangeTradeNo"),
    Text<&TradeNotificationFields::m_OnBehalfOfUser>("m_OnBehalfOfUser"),
    Text<&TradeNotificationFields::m_Symbol>("m_Symbol"),
    Code<&TradeNotificationFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&TradeNotificationFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&TradeNotificationFields::m_Exchange>(kExchange, 4, "m_Exchange"),
    CodeChar<&TradeNotificationFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Long<&TradeNotificationFields::m_TradePrice>("m_TradePrice"),
    Long<&TradeNotificationFields::m_AvgPrice>("m_AvgPrice"),
    Long<&TradeNotificationFields::m_TradeQuantity>("m_TradeQuantity"),
    Long<&TradeNotificationFields::m_LeavesQty>("m_LeavesQty"),
    Long<&TradeNotificationFields::m_CumQty>("m_CumQty"),
    CodeChar<&TradeNotificationFields::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&TradeNotificationFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    CodeChar<&TradeNotificationFields::m_Capacity>(kCapacity, "m_Capacity"),
    CodeChar<&TradeNotificationFields::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),
    Code<&TradeNotificationFields::m_OrderStatus>(kOrderStatus, 2, "m_OrderStatus"),
    Long<&TradeNotificationFields::m_SettlementNo>("m_SettlementNo"),
    Text<&TradeNotificationFields::m_Settid>("m_Settid"),
    Text<&TradeNotificationFields::m_ContractorId>("m_ContractorId"),
    CodeChar<&TradeNotificationFields::m_BrokerType>(kBrokerType, "m_BrokerType"),
    Long<&TradeNotificationFields::m_ExchgLMDate>("m_ExchgLMDate"),
    Long<&TradeNotificationFields::m_ExchgLMTime>("m_ExchgLMTime"),
    Long<&TradeNotificationFields::m_TransDate>("m_TransDate"),
    Int64<&TradeNotificationFields::m_Timestamp>("m_Timestamp"),
};

// The Dump leaves out the settlement number, the settlor and the time stamp, and prints the
// exchange's dates before the contractor and the broker type.
inline constexpr uint8_t kTradeNotificationDumpOrder[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 23, 24};
inline constexpr MessageLayout kTradeNotificationLayout{
    "TTradeNotification", kTradeNotificationFields, kTradeNotificationDumpOrder};

class TTradeNotification final
    : public MessageOf<TradeNotificationFields, kTradeNotificationLayout> {};

}  // namespace pelk::common
