#pragma once
// The convert-to-delivery messages: the request "CTODACRQ" (39 bytes), the response "CTODACRP"
// (116 bytes) and the confirmation "CTODACNO" (126 bytes). Each class packs and unpacks the same
// layout, so the simulator can use them as its codec.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct ConvertToDeliveryFields {
    char m_Symbol[13]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExchangeId = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_ConvertQty = 0;
    char m_ForcedFlag = 0;
    int32_t m_Date = 0;
    int64_t m_Timestamp = 0;

    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExchangeId() const { return m_ExchangeId; }
    void SetExchangeId(int32_t v) { m_ExchangeId = v; }
    int32_t GetOrderVerb() const { return m_OrderVerb; }
    void SetOrderVerb(int32_t v) { m_OrderVerb = v; }
    int32_t GetConvertQty() const { return m_ConvertQty; }
    void SetConvertQty(int32_t v) { m_ConvertQty = v; }
    char GetForcedFlag() const { return m_ForcedFlag; }
    void SetForcedFlag(char v) { m_ForcedFlag = v; }
    int32_t GetDate() const { return m_Date; }
    void SetDate(int32_t v) { m_Date = v; }
    int64_t GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(int64_t v) { m_Timestamp = v; }
    void SetTimestamp(uint32_t low, int32_t high) { m_Timestamp = JoinHalves(low, high); }
};

inline constexpr FieldDesc kConvertToDeliveryFields[] = {
    Text<&ConvertToDeliveryFields::m_Symbol>("m_Symbol"),
    Code<&ConvertToDeliveryFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ConvertToDeliveryFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&ConvertToDeliveryFields::m_ExchangeId>(kExchange, 4, "m_ExchangeId"),
    CodeChar<&ConvertToDeliveryFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&ConvertToDeliveryFields::m_ConvertQty>("m_ConvertQty"),
    Char<&ConvertToDeliveryFields::m_ForcedFlag>("m_ForcedFlag"),
    Long<&ConvertToDeliveryFields::m_Date>("m_Date"),
    NoDump(Int64<&ConvertToDeliveryFields::m_Timestamp>("m_Timestamp")),
};
struct ConvertToDeliveryAnswerFields {
    char m_PelkOrderCode[19]{};
    char m_UserCode[13]{};
    char m_ExchgUniqueSymbolID[13]{};
    char m_ExchangeID[5]{};
    int32_t m_OrderSide = -1;
    int32_t m_ConvertQty = 0;
    int32_t m_ConvertedQty = 0;
    int32_t m_TradeDate = 0;
    char m_Status[3]{};
    int32_t m_StlNo = 0;
    int32_t m_TransactDate = 0;
    int64_t m_Timestamp = 0;
    int32_t m_Product = -1;
    char m_CTODRemarks[51]{};

    std::string_view GetPelkOrderCode() const { return GetText(m_PelkOrderCode); }
    void SetPelkOrderCode(std::string_view v) { SetText(m_PelkOrderCode, v); }
    std::string_view GetUserCode() const { return GetText(m_UserCode); }
    void SetUserCode(std::string_view v) { SetText(m_UserCode, v); }
    std::string_view GetExchgUniqueSymbolID() const { return GetText(m_ExchgUniqueSymbolID); }
    void SetExchgUniqueSymbolID(std::string_view v) { SetText(m_ExchgUniqueSymbolID, v); }
    std::string_view GetExchangeID() const { return GetText(m_ExchangeID); }
    void SetExchangeID(std::string_view v) { SetText(m_ExchangeID, v); }
    int32_t GetOrderSide() const { return m_OrderSide; }
    void SetOrderSide(int32_t v) { m_OrderSide = v; }
    int32_t GetConvertQty() const { return m_ConvertQty; }
    void SetConvertQty(int32_t v) { m_ConvertQty = v; }
    int32_t GetConvertedQty() const { return m_ConvertedQty; }
    void SetConvertedQty(int32_t v) { m_ConvertedQty = v; }
    int32_t GetTradeDate() const { return m_TradeDate; }
    void SetTradeDate(int32_t v) { m_TradeDate = v; }
    std::string_view GetStatus() const { return GetText(m_Status); }
    void SetStatus(std::string_view v) { SetText(m_Status, v); }
    int32_t GetStlNo() const { return m_StlNo; }
    void SetStlNo(int32_t v) { m_StlNo = v; }
    int32_t GetTransactDate() const { return m_TransactDate; }
    void SetTransactDate(int32_t v) { m_TransactDate = v; }
    int64_t GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(int64_t v) { m_Timestamp = v; }
    void SetTimestamp(uint32_t low, int32_t high) { m_Timestamp = JoinHalves(low, high); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    std::string_view GetCTODRemarks() const { return GetText(m_CTODRemarks); }
    void SetCTODRemarks(std::string_view v) { SetText(m_CTODRemarks, v); }
};

inline constexpr FieldDesc kConvertToDlvyRspFields[] = {
    Text<&ConvertToDeliveryAnswerFields::m_PelkOrderCode>("m_PelkOrderCode"),
    Text<&ConvertToDeliveryAnswerFields::m_ExchgUniqueSymbolID>("m_ExchgUniqueSymbolID"),
    Text<&ConvertToDeliveryAnswerFields::m_ExchangeID>("m_ExchangeID"),
    CodeChar<&ConvertToDeliveryAnswerFields::m_OrderSide>(kOrderVerb, "m_OrderSide"),
    Long<&ConvertToDeliveryAnswerFields::m_ConvertQty>("m_ConvertQty"),
    Long<&ConvertToDeliveryAnswerFields::m_TransactDate>("m_TransactDate"),
    NoDump(Int64<&ConvertToDeliveryAnswerFields::m_Timestamp>("m_Timestamp")),
    Labelled(Text<&ConvertToDeliveryAnswerFields::m_UserCode>("m_UserCode"), " m_UserCode- "),
    Code<&ConvertToDeliveryAnswerFields::m_Product>(kProduct, 3, "m_Product"),
    Labelled(Text<&ConvertToDeliveryAnswerFields::m_CTODRemarks>("m_CTODRemarks"),
             " m_CTODRemarks"),
};
inline constexpr FieldDesc kConvertToDlvyConfFields[] = {
    Text<&ConvertToDeliveryAnswerFields::m_UserCode>("m_UserCode"),
    Text<&ConvertToDeliveryAnswerFields::m_PelkOrderCode>("m_PelkOrderCode"),
    Text<&ConvertToDeliveryAnswerFields::m_ExchgUniqueSymbolID>("m_ExchgUniqueSymbolID"),
    Text<&ConvertToDeliveryAnswerFields::m_ExchangeID>("m_ExchangeID"),
    CodeChar<&ConvertToDeliveryAnswerFields::m_OrderSide>(kOrderVerb, "m_OrderSide"),
    Long<&ConvertToDeliveryAnswerFields::m_ConvertedQty>("m_ConvertedQty"),
    Long<&ConvertToDeliveryAnswerFields::m_TradeDate>("m_TradeDate"),
    Text<&ConvertToDeliveryAnswerFields::m_Status>("m_Status"),
    Long<&ConvertToDeliveryAnswerFields::m_StlNo>("m_StlNo"),
    Long<&ConvertToDeliveryAnswerFields::m_TransactDate>("m_TransactDate"),
    NoDump(Int64<&ConvertToDeliveryAnswerFields::m_Timestamp>("m_Timestamp")),
    Code<&ConvertToDeliveryAnswerFields::m_Product>(kProduct, 3, "m_Product"),
    Labelled(Text<&ConvertToDeliveryAnswerFields::m_CTODRemarks>("m_CTODRemarks"),
             " m_CTODRemarks"),
};

inline constexpr MessageLayout kConvertToDeliveryLayout{"TConvertToDelivery",
                                                        kConvertToDeliveryFields};
inline constexpr MessageLayout kConvertToDlvyRspLayout{"TConvertToDlvyRsp",
                                                       kConvertToDlvyRspFields};
inline constexpr MessageLayout kConvertToDlvyConfLayout{"TConvertToDlvyConf",
                                                        kConvertToDlvyConfFields};

class TConvertToDelivery final
    : public MessageOf<ConvertToDeliveryFields, kConvertToDeliveryLayout> {};
// The two answers also read in place (UnpackInPlace) and write in place (PackInPlace).
class TConvertToDlvyRsp final
    : public InPlaceMessageOf<ConvertToDeliveryAnswerFields, kConvertToDlvyRspLayout> {};
class TConvertToDlvyConf final
    : public InPlaceMessageOf<ConvertToDeliveryAnswerFields, kConvertToDlvyConfLayout> {};

}  // namespace pelk::common
