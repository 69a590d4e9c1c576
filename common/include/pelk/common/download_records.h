/*
 * Describes the two records as plain data: a field struct holds the values, a constexpr table of
 * field descriptors gives each value its wire kind, width and place, and a layout joins the table
 * to the class name. The message classes are templates over the struct and the layout, so packing,
 * unpacking and Dump follow the table and no code here handles single fields. Table order is
 * therefore the wire format, while declaration order in the structs has no effect on the bytes. A
 * new or moved field has to be changed in the table, in the size constant and, for the order, in
 * the separate Dump list.
 */
#pragma once
// The records of the start-of-day order and trade downloads: one order of an "ORBDLDRP" block
// (TDownLoadOrderResponse, 263 bytes) and one trade of a "TRDDLDRP" block
// (TDownloadTradeResponse, 249 bytes). Both read in place; the order also writes in place.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

// Host-side values of one order. The initialisers give a fresh record a known state: empty texts,
// zero for plain numbers, and -1 for the fields that the table reads through a code table. Keep
// that split for a new field, so that a code that was never set stays apart from code number 0.
struct DownLoadOrderFields {
    // Text arrays are one char longer than their place on the wire, which leaves room for a
    // terminator: 19 here gives 18 bytes in the record, and 22 for m_DispSymbol gives 21. Text
    // takes its width from the array when none is passed, so resizing an array changes the record
    // length and shifts each field packed after it.
    char m_OrderID[19]{};
    char m_ClOrdID[21]{};
    char m_ExchRefNo[31]{};
    int16_t m_LegNo = 0;
    int16_t m_OrderLegNo = 0;
    char m_OnbehalfOfUser[13]{};
    char m_LastModifyUserId[13]{};
    char m_Symbol[13]{};
    char m_DispSymbol[22]{};
    // This field and the others that start at -1 hold numbers from the code tables, not the
    // characters sent. The Code or CodeChar entry in the field table names the code table that
    // translates them.
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    int32_t m_OrderType = -1;
    int32_t m_OrderVerb = -1;
    // Prices, like quantities, are 32-bit integers, and the accessors apply no scale or rounding,
    // so the caller must already hold the value in the unit the record uses.
    int32_t m_Price = 0;
    int32_t m_StopPx = 0;
    int32_t m_MktPercentage = 0;
    int32_t m_TotalQty = 0;
    int32_t m_RemainQty = 0;
    int32_t m_DispQty = 0;
    int32_t m_DispRemain = 0;
    int32_t m_ExecutedQty = 0;
    int32_t m_AvgPrice = 0;
    int32_t m_MinQty = 0;
    int32_t m_TimeInForce = -1;
    int32_t m_ExpiryDate = 0;
    int32_t m_RejectionCode = 0;
    int32_t m_OrderStatus = -1;
    // Translated through kOrderStatus, the same code table as m_OrderStatus, so the numbers of the
    // two fields can be compared directly.
    int32_t m_SubOrderStatus = -1;
    char m_AccountNo[13]{};
    int32_t m_SettlementNo = 0;
    // Declared before the exchange's date and time but packed after them and after m_BrokerType,
    // at byte 231. The Dump list restores the declared place.
    char m_Referenceid[21]{};
    int32_t m_ExchLmDate = 0;
    int32_t m_ExchLmTime = 0;
    int32_t m_LastModifiedDate = 0;
    // TDownLoadRequest has accessors of the same name and the same 64-bit type, so the value of a
    // record can go into a request without conversion.
    int64_t m_EightByteValue = 0;
    char m_ExtraText[13]{};
    int32_t m_BrokerType = -1;

    // The text getters return views, not copies. A view is good only while the record exists and
    // the field is unchanged; copy it into a std::string before the record is reused for the next
    // one of a block.
    std::string_view GetOrderID() const { return GetText(m_OrderID); }
    // The text setters go through SetText, which cuts the value to what the array can hold. An id
    // of 21 characters given here keeps its first 18, with no error reported, so check lengths
    // beforehand where a shortened id would matter.
    void SetOrderID(std::string_view v) { SetText(m_OrderID, v); }
    std::string_view GetClOrdID() const { return GetText(m_ClOrdID); }
    void SetClOrdID(std::string_view v) { SetText(m_ClOrdID, v); }
    std::string_view GetExchRefNo() const { return GetText(m_ExchRefNo); }
    void SetExchRefNo(std::string_view v) { SetText(m_ExchRefNo, v); }
    int16_t GetLegNo() const { return m_LegNo; }
    void SetLegNo(int16_t v) { m_LegNo = v; }
    int16_t GetOrderLegNo() const { return m_OrderLegNo; }
    void SetOrderLegNo(int16_t v) { m_OrderLegNo = v; }
    std::string_view GetOnbehalfOfUser() const { return GetText(m_OnbehalfOfUser); }
    void SetOnbehalfOfUser(std::string_view v) { SetText(m_OnbehalfOfUser, v); }
    std::string_view GetLastModifyUserId() const { return GetText(m_LastModifyUserId); }
    void SetLastModifyUserId(std::string_view v) { SetText(m_LastModifyUserId, v); }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    std::string_view GetDispSymbol() const { return GetText(m_DispSymbol); }
    void SetDispSymbol(std::string_view v) { SetText(m_DispSymbol, v); }
    int32_t GetProduct() const { return m_Product; }
    // The number setters store what they are given without a range check. For a coded field such
    // as this one, the number has to be an entry of its code table, here kProduct, to mean
    // anything when the record is packed.
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    int32_t GetCashMargin() const { return m_CashMargin; }
    void SetCashMargin(int32_t v) { m_CashMargin = v; }
    int32_t GetOrderType() const { return m_OrderType; }
    void SetOrderType(int32_t v) { m_OrderType = v; }
    int32_t GetOrderVerb() const { return m_OrderVerb; }
    void SetOrderVerb(int32_t v) { m_OrderVerb = v; }
    int32_t GetPrice() const { return m_Price; }
    void SetPrice(int32_t v) { m_Price = v; }
    int32_t GetStopPx() const { return m_StopPx; }
    void SetStopPx(int32_t v) { m_StopPx = v; }
    int32_t GetMktPercentage() const { return m_MktPercentage; }
    void SetMktPercentage(int32_t v) { m_MktPercentage = v; }
    int32_t GetTotalQty() const { return m_TotalQty; }
    void SetTotalQty(int32_t v) { m_TotalQty = v; }
    int32_t GetRemainQty() const { return m_RemainQty; }
    void SetRemainQty(int32_t v) { m_RemainQty = v; }
    int32_t GetDispQty() const { return m_DispQty; }
    void SetDispQty(int32_t v) { m_DispQty = v; }
    int32_t GetDispRemain() const { return m_DispRemain; }
    void SetDispRemain(int32_t v) { m_DispRemain = v; }
    int32_t GetExecutedQty() const { return m_ExecutedQty; }
    void SetExecutedQty(int32_t v) { m_ExecutedQty = v; }
    int32_t GetAvgPrice() const { return m_AvgPrice; }
    void SetAvgPrice(int32_t v) { m_AvgPrice = v; }
    int32_t GetMinQty() const { return m_MinQty; }
    void SetMinQty(int32_t v) { m_MinQty = v; }
    int32_t GetTimeInForce() const { return m_TimeInForce; }
    void SetTimeInForce(int32_t v) { m_TimeInForce = v; }
    int32_t GetExpiryDate() const { return m_ExpiryDate; }
    void SetExpiryDate(int32_t v) { m_ExpiryDate = v; }
    int32_t GetRejectionCode() const { return m_RejectionCode; }
    void SetRejectionCode(int32_t v) { m_RejectionCode = v; }
    int32_t GetOrderStatus() const { return m_OrderStatus; }
    void SetOrderStatus(int32_t v) { m_OrderStatus = v; }
    int32_t GetSubOrderStatus() const { return m_SubOrderStatus; }
    void SetSubOrderStatus(int32_t v) { m_SubOrderStatus = v; }
    std::string_view GetAccountNo() const { return GetText(m_AccountNo); }
    void SetAccountNo(std::string_view v) { SetText(m_AccountNo, v); }
    int32_t GetSettlementNo() const { return m_SettlementNo; }
    void SetSettlementNo(int32_t v) { m_SettlementNo = v; }
    std::string_view GetReferenceid() const { return GetText(m_Referenceid); }
    void SetReferenceid(std::string_view v) { SetText(m_Referenceid, v); }
    int32_t GetExchLmDate() const { return m_ExchLmDate; }
    void SetExchLmDate(int32_t v) { m_ExchLmDate = v; }
    int32_t GetExchLmTime() const { return m_ExchLmTime; }
    void SetExchLmTime(int32_t v) { m_ExchLmTime = v; }
    int32_t GetLastModifiedDate() const { return m_LastModifiedDate; }
    void SetLastModifiedDate(int32_t v) { m_LastModifiedDate = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
    std::string_view GetExtraText() const { return GetText(m_ExtraText); }
    void SetExtraText(std::string_view v) { SetText(m_ExtraText, v); }
    int32_t GetBrokerType() const { return m_BrokerType; }
    void SetBrokerType(int32_t v) { m_BrokerType = v; }
};

// Entries stand in wire order, and the widths add up: Text is the array less one, Short 2, Long 4,
// Int64 8, CodeChar 1, and Code the number given. m_OrderID thus fills bytes 0 to 17 and m_ClOrdID
// starts at 18. The numbers in the trailing comments are positions that the Dump list refers to,
// so inserting an entry means renumbering that list as well as changing the format.
inline constexpr FieldDesc kDownLoadOrderFields[] = {
    Text<&DownLoadOrderFields::m_OrderID>("m_OrderID"),  // 0
    Text<&DownLoadOrderFields::m_ClOrdID>("m_ClOrdID"),
    Text<&DownLoadOrderFields::m_ExchRefNo>("m_ExchRefNo"),
    Short<&DownLoadOrderFields::m_LegNo>("m_LegNo"),
    Short<&DownLoadOrderFields::m_OrderLegNo>("m_OrderLegNo"),
    Text<&DownLoadOrderFields::m_OnbehalfOfUser>("m_OnbehalfOfUser"),  // 5
    Text<&DownLoadOrderFields::m_LastModifyUserId>("m_LastModifyUserId"),
    Text<&DownLoadOrderFields::m_Symbol>("m_Symbol"),
    Text<&DownLoadOrderFields::m_DispSymbol>("m_DispSymbol"),
    Code<&DownLoadOrderFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&DownLoadOrderFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),  // 10
    Code<&DownLoadOrderFields::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    CodeChar<&DownLoadOrderFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&DownLoadOrderFields::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&DownLoadOrderFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&DownLoadOrderFields::m_Price>("m_Price"),  // 15
    Long<&DownLoadOrderFields::m_StopPx>("m_StopPx"),
    Long<&DownLoadOrderFields::m_MktPercentage>("m_MktPercentage"),
    Long<&DownLoadOrderFields::m_TotalQty>("m_TotalQty"),
    Long<&DownLoadOrderFields::m_RemainQty>("m_RemainQty"),
    Long<&DownLoadOrderFields::m_DispQty>("m_DispQty"),  // 20
    Long<&DownLoadOrderFields::m_DispRemain>("m_DispRemain"),
    Long<&DownLoadOrderFields::m_ExecutedQty>("m_ExecutedQty"),
    Long<&DownLoadOrderFields::m_AvgPrice>("m_AvgPrice"),
    Long<&DownLoadOrderFields::m_MinQty>("m_MinQty"),
    CodeChar<&DownLoadOrderFields::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),  // 25
    Long<&DownLoadOrderFields::m_ExpiryDate>("m_ExpiryDate"),
    Long<&DownLoadOrderFields::m_RejectionCode>("m_RejectionCode"),
    Code<&DownLoadOrderFields::m_OrderStatus>(kOrderStatus, 2, "m_OrderStatus"),
    Code<&DownLoadOrderFields::m_SubOrderStatus>(kOrderStatus, 2, "m_SubOrderStatus"),
    Text<&DownLoadOrderFields::m_AccountNo>("m_AccountNo"),  // 30
    Long<&DownLoadOrderFields::m_SettlementNo>("m_SettlementNo"),
    Long<&DownLoadOrderFields::m_ExchLmDate>("m_ExchLmDate"),
    Long<&DownLoadOrderFields::m_ExchLmTime>("m_ExchLmTime"),
    NoDump(Text<&DownLoadOrderFields::m_ExtraText>("m_ExtraText")),
    CodeChar<&DownLoadOrderFields::m_BrokerType>(kBrokerType, "m_BrokerType"),  // 35
    Labelled(Text<&DownLoadOrderFields::m_Referenceid>("m_Referenceid"), " m_Referenceid "),
    Long<&DownLoadOrderFields::m_LastModifiedDate>("m_LastModifiedDate"),
    NoDump(Int64<&DownLoadOrderFields::m_EightByteValue>("m_EightByteValue")),
};
// The Dump keeps the declaration order: the reference id before the exchange's times.
inline constexpr uint8_t kDownLoadOrderDump[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                 26, 27, 28, 29, 30, 31, 36, 32, 33, 35, 37};
// Passes an explicit Dump order as third argument because wire order and print order differ here.
// The list has 37 of the 39 positions: 34 and 38, m_ExtraText and m_EightByteValue, are left out,
// which agrees with their NoDump marks. Position 36 stands between 31 and 32 to bring the
// reference id forward.
inline constexpr MessageLayout kDownLoadOrderLayout{"TDownLoadOrderResponse", kDownLoadOrderFields,
                                                    kDownLoadOrderDump};
// Written by hand, not derived from the table, so the two must be changed together. The sum is 169
// bytes of text, 18 of codes, 4 for the two shorts, 64 for sixteen longs and 8 for the 64-bit
// value, which makes 263. No field has a variable length, so the size holds for each order.
inline constexpr size_t kDownLoadOrderSize = 263;

// Has no members of its own: values and accessors come from the field struct, and the wire work
// from the base. InPlaceMessageOf, where the trade has MessageOf, is what gives the order in-place
// writing as well as reading.
class TDownLoadOrderResponse final
    : public InPlaceMessageOf<DownLoadOrderFields, kDownLoadOrderLayout> {};

// Host-side values of one trade, with the same conventions as the order: spare terminator char,
// zero for numbers, -1 for codes. It carries no client order id, leg numbers or statuses, so a
// trade is tied to its order through m_OrderID or m_ExchRefNo, which have the same widths in both
// records.
struct DownloadTradeFields {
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
    int32_t m_TotalTradedToday = 0;
    int32_t m_CashMargin = -1;
    // Takes the same four-byte form as the order's m_SettlementNo, but under a different name,
    // which the accessors follow with a small s.
    int32_t m_settlNo = 0;
    int32_t m_Brokerage = 0;
    char m_Referenceid[21]{};
    int32_t m_ExchLmDate = 0;
    int32_t m_ExchLmTime = 0;
    int32_t m_LastModifiedDate = 0;
    int64_t m_EightByteValue = 0;
    char m_ExtraText[13]{};
    char m_ContractorId[13]{};
    int32_t m_BrokerType = -1;

    std::string_view GetOrderID() const { return GetText(m_OrderID); }
    void SetOrderID(std::string_view v) { SetText(m_OrderID, v); }
    std::string_view GetTradeId() const { return GetText(m_TradeId); }
    void SetTradeId(std::string_view v) { SetText(m_TradeId, v); }
    std::string_view GetExchRefNo() const { return GetText(m_ExchRefNo); }
    void SetExchRefNo(std::string_view v) { SetText(m_ExchRefNo, v); }
    std::string_view GetExchTradeRefNo() const { return GetText(m_ExchTradeRefNo); }
    void SetExchTradeRefNo(std::string_view v) { SetText(m_ExchTradeRefNo, v); }
    std::string_view GetOnbehalfOfUser() const { return GetText(m_OnbehalfOfUser); }
    void SetOnbehalfOfUser(std::string_view v) { SetText(m_OnbehalfOfUser, v); }
    std::string_view GetLastModifyUserId() const { return GetText(m_LastModifyUserId); }
    void SetLastModifyUserId(std::string_view v) { SetText(m_LastModifyUserId, v); }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    std::string_view GetDispSymbol() const { return GetText(m_DispSymbol); }
    void SetDispSymbol(std::string_view v) { SetText(m_DispSymbol, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    int32_t GetOrderVerb() const { return m_OrderVerb; }
    void SetOrderVerb(int32_t v) { m_OrderVerb = v; }
    int32_t GetTradeQty() const { return m_TradeQty; }
    void SetTradeQty(int32_t v) { m_TradeQty = v; }
    int32_t GetTradePrice() const { return m_TradePrice; }
    void SetTradePrice(int32_t v) { m_TradePrice = v; }
    int32_t GetTotalTradedToday() const { return m_TotalTradedToday; }
    void SetTotalTradedToday(int32_t v) { m_TotalTradedToday = v; }
    int32_t GetCashMargin() const { return m_CashMargin; }
    void SetCashMargin(int32_t v) { m_CashMargin = v; }
    int32_t GetsettlNo() const { return m_settlNo; }
    void SetsettlNo(int32_t v) { m_settlNo = v; }
    int32_t GetBrokerage() const { return m_Brokerage; }
    void SetBrokerage(int32_t v) { m_Brokerage = v; }
    std::string_view GetReferenceid() const { return GetText(m_Referenceid); }
    void SetReferenceid(std::string_view v) { SetText(m_Referenceid, v); }
    int32_t GetExchLmDate() const { return m_ExchLmDate; }
    void SetExchLmDate(int32_t v) { m_ExchLmDate = v; }
    int32_t GetExchLmTime() const { return m_ExchLmTime; }
    void SetExchLmTime(int32_t v) { m_ExchLmTime = v; }
    int32_t GetLastModifiedDate() const { return m_LastModifiedDate; }
    void SetLastModifiedDate(int32_t v) { m_LastModifiedDate = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
    std::string_view GetExtraText() const { return GetText(m_ExtraText); }
    void SetExtraText(std::string_view v) { SetText(m_ExtraText, v); }
    std::string_view GetContractorId() const { return GetText(m_ContractorId); }
    void SetContractorId(std::string_view v) { SetText(m_ContractorId, v); }
    int32_t GetBrokerType() const { return m_BrokerType; }
    void SetBrokerType(int32_t v) { m_BrokerType = v; }
};

// Wire order of the trade. It starts like the order with m_OrderID, but the second field is
// already different, so a block must be read with the class for its kind. The exchange is
// translated through kExchange3, as in the order, whereas the equity order messages use kExchange;
// compare those tables before copying m_ExDestination between the two families.
inline constexpr FieldDesc kDownloadTradeFields[] = {
    Text<&DownloadTradeFields::m_OrderID>("m_OrderID"),
    Text<&DownloadTradeFields::m_TradeId>("m_TradeId"),
    Text<&DownloadTradeFields::m_ExchRefNo>("m_ExchRefNo"),
    Text<&DownloadTradeFields::m_ExchTradeRefNo>("m_ExchTradeRefNo"),
    Text<&DownloadTradeFields::m_OnbehalfOfUser>("m_OnbehalfOfUser"),
    Text<&DownloadTradeFields::m_LastModifyUserId>("m_LastModifyUserId"),
    Text<&DownloadTradeFields::m_Symbol>("m_Symbol"),
    Text<&DownloadTradeFields::m_DispSymbol>("m_DispSymbol"),
    Code<&DownloadTradeFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&DownloadTradeFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&DownloadTradeFields::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    CodeChar<&DownloadTradeFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&DownloadTradeFields::m_TradeQty>("m_TradeQty"),
    Long<&DownloadTradeFields::m_TradePrice>("m_TradePrice"),
    Long<&DownloadTradeFields::m_TotalTradedToday>("m_TotalTradedToday"),
    CodeChar<&DownloadTradeFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Long<&DownloadTradeFields::m_settlNo>("m_settlNo"),
    Long<&DownloadTradeFields::m_Brokerage>("m_Brokerage"),
    NoDump(Text<&DownloadTradeFields::m_ExtraText>("m_ExtraText")),
    Labelled(Text<&DownloadTradeFields::m_ContractorId>("m_ContractorId"), " m_ContractorId "),
    CodeChar<&DownloadTradeFields::m_BrokerType>(kBrokerType, "m_BrokerType"),
    Labelled(Text<&DownloadTradeFields::m_Referenceid>("m_Referenceid"), " m_Referenceid "),
    Long<&DownloadTradeFields::m_ExchLmDate>("m_ExchLmDate"),
    Long<&DownloadTradeFields::m_ExchLmTime>("m_ExchLmTime"),
    Long<&DownloadTradeFields::m_LastModifiedDate>("m_LastModifiedDate"),
    NoDump(Int64<&DownloadTradeFields::m_EightByteValue>("m_EightByteValue")),
};
// No separate Dump list is passed, unlike the order's layout. Moving an entry of the table
// therefore needs no renumbering here, and the NoDump marks alone single out m_ExtraText and
// m_EightByteValue.
inline constexpr MessageLayout kDownloadTradeLayout{"TDownloadTradeResponse", kDownloadTradeFields};
// Also kept by hand: 197 bytes of text, 12 of codes, 32 for eight longs and 8 for the 64-bit value
// make 249. That is 14 less than an order, so stepping through a block with the wrong constant
// would misplace the second record onwards.
inline constexpr size_t kDownloadTradeSize = 249;

// Reads in place exactly as Unpack; it has no PackInPlace.
class TDownloadTradeResponse final : public MessageOf<DownloadTradeFields, kDownloadTradeLayout> {
public:
    // Hands both arguments on and returns the result of Unpack unchanged, so the offset moves and
    // failures are reported the same way through either call. Code that reads orders and trades in
    // place can thus treat them alike.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
};

}  // namespace pelk::common
