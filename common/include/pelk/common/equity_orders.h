/*
 * Defines the equity order messages as tables over one shared field struct. Small arrays of field
 * descriptors are joined at compile time into a table for each wire layout, a MessageLayout pairs
 * that table with a class name, and the message class binds the layout to the struct. A sender
 * fills fields through the inherited setters and packs; a receiver unpacks and reads the getters,
 * and in both cases the table alone decides which fields take part and in what order. A change to
 * a shared array therefore changes the format of each message that joins it.
 */
#pragma once
// The equity order messages of StockOrders: four requests it packs and eight answers it
// unpacks. All twelve share one field struct (a field has the same kind in every class that
// carries it); each class has its own wire layout and Dump selection.

#include <array>
#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

// Superset of the fields of all the messages, so setters exist on each class even for fields its
// layout does not carry. Such a call compiles and stores the value, but packing leaves it out:
// m_CancelQty set on a TEquityOrderCancelRequest stays local. Check the class's table before
// relying on a field. Each object also holds the 501-char rejection text, even where the message
// is as short as the 57-byte bulk delete.
struct EquityOrderFields {
    // Text arrays keep one char for the terminator, so 19 here means 18 bytes on the wire. Array
    // sizes set wire widths unless the table passes a width, as the cancel request does for
    // m_SecondaryOrderID.
    char m_PelkOrderID[19]{};
    char m_SecondaryOrderID[31]{};
    char m_ClOrdID[21]{};
    // Used by the two add answers only, in the place where the other answers have m_ClOrdID. Both
    // are 20 bytes wide, so code that matches answers to requests has to pick the getter by
    // message class; the other one returns an empty text.
    char m_OrderID[21]{};
    char m_OrigClOrdID[21]{};
    char m_ClientID[13]{};
    int16_t m_LegNo = 0;
    int16_t m_OrderLegNo = 0;
    // Separate from m_OrderLegNo: the add answers fill that one, while the requests with legs and
    // the other answers use this one. Reading the wrong one gives the default 0, not an error.
    int16_t m_OrderLegNumber = 0;
    char m_Symbol[13]{};
    // Coded fields start at -1 and hold numbers from the code tables; plain quantities, prices and
    // dates start at 0. A coded field that is still -1 after unpacking may simply not belong to
    // that message's layout.
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    int32_t m_OrderType = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_Price = 0;
    int32_t m_StopPx = 0;
    // Carried by the add answers and the modify request, while the add request has m_MktPercentage
    // after the stop price instead. They are two members, so setting one does not set the other.
    int32_t m_MktProtection = 0;
    int32_t m_MktPercentage = 0;
    int32_t m_OrderQty = 0;
    int32_t m_LeavesQty = 0;
    int32_t m_CumQty = 0;
    int32_t m_MaxFloor = 0;
    int32_t m_MinQty = 0;
    int32_t m_CancelQty = 0;
    int32_t m_ExecInst = -1;
    int32_t m_Capacity = -1;
    int32_t m_TimeInForce = -1;
    int32_t m_ExpiryDate = 0;
    int32_t m_ExchSubmitDate = 0;
    int32_t m_ClientAppType = -1;
    // A single raw character, sent through Char without a code table. Its default is the zero
    // character, not a letter or a blank, so set it before packing a request that carries it.
    char m_PriceProtect = 0;
    char m_Settid[13]{};
    char m_Referenceid[21]{};
    int32_t m_Date = 0;
    int32_t m_Time = 0;
    int32_t m_LastTransDate = 0;
    int64_t m_Timestamp = 0;
    int32_t m_RejectCode = 0;
    char m_RejectBy = 0;
    int32_t m_RejectResponse = -1;
    // Length of m_RejectText and packed with it as one counted field. The two must agree;
    // SetRejectText keeps them so, whereas SetRejectTextLength changes the count and leaves the
    // text alone.
    int16_t m_RejectTextLength = 0;
    char m_RejectText[501]{};
    int32_t m_OrderStatus = -1;
    int32_t m_SubOrderStatus = -1;
    int32_t m_ShortByQty = 0;
    int64_t m_ShortByValue = 0;
    int32_t m_ExchgLMDate = 0;
    int32_t m_ExchgLMTime = 0;
    int32_t m_ExchDate = 0;
    int32_t m_ExchTime = 0;
    int32_t m_BrokerType = -1;
    char m_InvestorID[13]{};
    char m_DealerID[13]{};
    char m_SenderLocationID[7]{};
    int32_t m_OrderCollectFlag = -1;
    int32_t m_BulkDeleteAction = -1;
    int32_t m_BoardID = -1;

    // The text getters return views into this object, so they do not outlive it and change meaning
    // once the message is unpacked again.
    std::string_view GetPelkOrderID() const { return GetText(m_PelkOrderID); }
    void SetPelkOrderID(std::string_view v) { SetText(m_PelkOrderID, v); }
    std::string_view GetSecondaryOrderID() const { return GetText(m_SecondaryOrderID); }
    void SetSecondaryOrderID(std::string_view v) { SetText(m_SecondaryOrderID, v); }
    std::string_view GetClOrdID() const { return GetText(m_ClOrdID); }
    void SetClOrdID(std::string_view v) { SetText(m_ClOrdID, v); }
    std::string_view GetOrderID() const { return GetText(m_OrderID); }
    void SetOrderID(std::string_view v) { SetText(m_OrderID, v); }
    std::string_view GetOrigClOrdID() const { return GetText(m_OrigClOrdID); }
    void SetOrigClOrdID(std::string_view v) { SetText(m_OrigClOrdID, v); }
    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
    int16_t GetLegNo() const { return m_LegNo; }
    void SetLegNo(int16_t v) { m_LegNo = v; }
    int16_t GetOrderLegNo() const { return m_OrderLegNo; }
    void SetOrderLegNo(int16_t v) { m_OrderLegNo = v; }
    int16_t GetOrderLegNumber() const { return m_OrderLegNumber; }
    void SetOrderLegNumber(int16_t v) { m_OrderLegNumber = v; }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetProduct() const { return m_Product; }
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
    int32_t GetMktProtection() const { return m_MktProtection; }
    void SetMktProtection(int32_t v) { m_MktProtection = v; }
    int32_t GetMktPercentage() const { return m_MktPercentage; }
    void SetMktPercentage(int32_t v) { m_MktPercentage = v; }
    int32_t GetOrderQty() const { return m_OrderQty; }
    void SetOrderQty(int32_t v) { m_OrderQty = v; }
    int32_t GetLeavesQty() const { return m_LeavesQty; }
    void SetLeavesQty(int32_t v) { m_LeavesQty = v; }
    int32_t GetCumQty() const { return m_CumQty; }
    void SetCumQty(int32_t v) { m_CumQty = v; }
    int32_t GetMaxFloor() const { return m_MaxFloor; }
    void SetMaxFloor(int32_t v) { m_MaxFloor = v; }
    int32_t GetMinQty() const { return m_MinQty; }
    void SetMinQty(int32_t v) { m_MinQty = v; }
    int32_t GetCancelQty() const { return m_CancelQty; }
    void SetCancelQty(int32_t v) { m_CancelQty = v; }
    int32_t GetExecInst() const { return m_ExecInst; }
    void SetExecInst(int32_t v) { m_ExecInst = v; }
    int32_t GetCapacity() const { return m_Capacity; }
    void SetCapacity(int32_t v) { m_Capacity = v; }
    int32_t GetTimeInForce() const { return m_TimeInForce; }
    void SetTimeInForce(int32_t v) { m_TimeInForce = v; }
    int32_t GetExpiryDate() const { return m_ExpiryDate; }
    void SetExpiryDate(int32_t v) { m_ExpiryDate = v; }
    int32_t GetExchSubmitDate() const { return m_ExchSubmitDate; }
    void SetExchSubmitDate(int32_t v) { m_ExchSubmitDate = v; }
    int32_t GetClientAppType() const { return m_ClientAppType; }
    void SetClientAppType(int32_t v) { m_ClientAppType = v; }
    char GetPriceProtect() const { return m_PriceProtect; }
    void SetPriceProtect(char v) { m_PriceProtect = v; }
    std::string_view GetSettid() const { return GetText(m_Settid); }
    void SetSettid(std::string_view v) { SetText(m_Settid, v); }
    std::string_view GetReferenceid() const { return GetText(m_Referenceid); }
    void SetReferenceid(std::string_view v) { SetText(m_Referenceid, v); }
    int32_t GetDate() const { return m_Date; }
    void SetDate(int32_t v) { m_Date = v; }
    int32_t GetTime() const { return m_Time; }
    void SetTime(int32_t v) { m_Time = v; }
    int32_t GetLastTransDate() const { return m_LastTransDate; }
    void SetLastTransDate(int32_t v) { m_LastTransDate = v; }
    int64_t GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(int64_t v) { m_Timestamp = v; }
    // Takes the low half first. Only the high half is signed, so the low half adds its full
    // unsigned value: low 5 and high 1 give 4294967301, and swapping the two arguments gives a
    // different number without a compile error.
    void SetTimestamp(uint32_t low, int32_t high) { m_Timestamp = JoinHalves(low, high); }
    int32_t GetRejectCode() const { return m_RejectCode; }
    void SetRejectCode(int32_t v) { m_RejectCode = v; }
    char GetRejectBy() const { return m_RejectBy; }
    void SetRejectBy(char v) { m_RejectBy = v; }
    int32_t GetRejectResponse() const { return m_RejectResponse; }
    void SetRejectResponse(int32_t v) { m_RejectResponse = v; }
    int32_t GetOrderStatus() const { return m_OrderStatus; }
    void SetOrderStatus(int32_t v) { m_OrderStatus = v; }
    int32_t GetSubOrderStatus() const { return m_SubOrderStatus; }
    void SetSubOrderStatus(int32_t v) { m_SubOrderStatus = v; }
    int32_t GetShortByQty() const { return m_ShortByQty; }
    void SetShortByQty(int32_t v) { m_ShortByQty = v; }
    int64_t GetShortByValue() const { return m_ShortByValue; }
    void SetShortByValue(int64_t v) { m_ShortByValue = v; }
    // Same argument order as the split SetTimestamp, low half before high. A negative amount has a
    // negative high half: low 4294967295 with high -1 is -1.
    void SetShortByValue(uint32_t low, int32_t high) { m_ShortByValue = JoinHalves(low, high); }
    int32_t GetExchgLMDate() const { return m_ExchgLMDate; }
    void SetExchgLMDate(int32_t v) { m_ExchgLMDate = v; }
    int32_t GetExchgLMTime() const { return m_ExchgLMTime; }
    void SetExchgLMTime(int32_t v) { m_ExchgLMTime = v; }
    int32_t GetExchDate() const { return m_ExchDate; }
    void SetExchDate(int32_t v) { m_ExchDate = v; }
    int32_t GetExchTime() const { return m_ExchTime; }
    void SetExchTime(int32_t v) { m_ExchTime = v; }
    int32_t GetBrokerType() const { return m_BrokerType; }
    void SetBrokerType(int32_t v) { m_BrokerType = v; }
    std::string_view GetInvestorID() const { return GetText(m_InvestorID); }
    void SetInvestorID(std::string_view v) { SetText(m_InvestorID, v); }
    std::string_view GetDealerID() const { return GetText(m_DealerID); }
    void SetDealerID(std::string_view v) { SetText(m_DealerID, v); }
    std::string_view GetSenderLocationID() const { return GetText(m_SenderLocationID); }
    void SetSenderLocationID(std::string_view v) { SetText(m_SenderLocationID, v); }
    int32_t GetOrderCollectFlag() const { return m_OrderCollectFlag; }
    void SetOrderCollectFlag(int32_t v) { m_OrderCollectFlag = v; }
    int32_t GetBulkDeleteAction() const { return m_BulkDeleteAction; }
    void SetBulkDeleteAction(int32_t v) { m_BulkDeleteAction = v; }
    int32_t GetBoardID() const { return m_BoardID; }
    void SetBoardID(int32_t v) { m_BoardID = v; }
    int16_t GetRejectTextLength() const { return m_RejectTextLength; }
    void SetRejectTextLength(int16_t v) { m_RejectTextLength = v; }
    std::string_view GetRejectText() const { return GetText(m_RejectText); }
    // Sets the text and its length together, cut to the 500 characters of the field.
    void SetRejectText(std::string_view v) {
        // The text has to be stored first, because the next line measures what was kept, not what
        // was passed in.
        SetText(m_RejectText, v);
        // Reading the stored text back makes the length match after a cut: 620 characters in give
        // 500 kept and a length of 500. Using v.size() would announce 620 and make the count
        // disagree with the text. At most 500, the value fits int16_t easily, and an empty text
        // gives 0.
        m_RejectTextLength = static_cast<int16_t>(GetText(m_RejectText).size());
    }
};

// The wire layouts. Runs of fields that several classes carry in the same order are written
// once and joined.
namespace equity_layout {

using F = EquityOrderFields;

// Kept as a constant so that the messages carrying it print the same label. The blanks around the
// name are part of that label.
inline constexpr FieldDesc kReferenceId =
    Labelled(Text<&F::m_Referenceid>("m_Referenceid"), " m_Referenceid ");
// Marked NoDump here once, so each layout that uses the constant leaves the timestamp out of its
// Dump while still sending its eight bytes.
inline constexpr FieldDesc kTimestamp = NoDump(Int64<&F::m_Timestamp>("m_Timestamp"));
// The one field of variable length: a two-byte length and then that many characters. Those two
// bytes are already counted in the fixed sizes given at the classes, so an empty text adds
// nothing. What follows this field in a layout has no fixed offset.
inline constexpr FieldDesc kRejectText =
    NoDump(CountedText<&F::m_RejectTextLength, &F::m_RejectText>("m_RejectText"));

// Together 32 bytes: 12 for the symbol, 2, 3 and 4 for the codes, three single characters and two
// longs. It goes into the add request, both add answers and the confirmations, so an edit here
// affects requests and answers alike. The modify request lacks three of these fields and spells
// out its own list.
inline constexpr std::array<FieldDesc, 9> kInstrumentAndPrice{{
    Text<&F::m_Symbol>("m_Symbol"),
    Code<&F::m_Product>(kProduct, 2, "m_Product"),
    Code<&F::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&F::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&F::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&F::m_Price>("m_Price"),
    Long<&F::m_StopPx>("m_StopPx"),
}};
// Twenty bytes, five longs. The add request does not use this run, since it has no m_LeavesQty or
// m_CumQty to send and lists the other three itself.
inline constexpr std::array<FieldDesc, 5> kQuantities{{
    Long<&F::m_OrderQty>("m_OrderQty"),
    Long<&F::m_LeavesQty>("m_LeavesQty"),
    Long<&F::m_CumQty>("m_CumQty"),
    Long<&F::m_MaxFloor>("m_MaxFloor"),
    Long<&F::m_MinQty>("m_MinQty"),
}};
// Seven bytes: three single-character codes and one long. The order of validity after quantities
// is common to the layouts, but the cancel accept puts m_CancelQty between them.
inline constexpr std::array<FieldDesc, 4> kValidity{{
    CodeChar<&F::m_ExecInst>(kExecInst, "m_ExecInst"),
    CodeChar<&F::m_Capacity>(kCapacity, "m_Capacity"),
    CodeChar<&F::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),
    Long<&F::m_ExpiryDate>("m_ExpiryDate"),
}};
// The order's numbers as the answers carry them, with the client and the legs.
inline constexpr std::array<FieldDesc, 6> kAnswerIds{{
    Text<&F::m_PelkOrderID>("m_PelkOrderID"),
    Text<&F::m_SecondaryOrderID>("m_SecondaryOrderID"),
    Text<&F::m_ClOrdID>("m_ClOrdID"),
    Text<&F::m_ClientID>("m_ClientID"),
    Short<&F::m_LegNo>("m_LegNo"),
    Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
}};
// The 29 fields that open both add answers; they name the order by m_OrderID.
inline constexpr auto kAddAnswerHead = JoinFields(
    std::array{
        Text<&F::m_PelkOrderID>("m_PelkOrderID"),
        Text<&F::m_SecondaryOrderID>("m_SecondaryOrderID"),
        Text<&F::m_OrderID>("m_OrderID"),
        Text<&F::m_ClientID>("m_ClientID"),
        Short<&F::m_LegNo>("m_LegNo"),
        Short<&F::m_OrderLegNo>("m_OrderLegNo"),
    },
    kInstrumentAndPrice, std::array{Long<&F::m_MktProtection>("m_MktProtection")}, kQuantities,
    kValidity,
    std::array{
        Long<&F::m_ExchSubmitDate>("m_ExchSubmitDate"),
        Long<&F::m_RejectCode>("m_RejectCode"),
        Code<&F::m_OrderStatus>(kOrderStatus, 2, "m_OrderStatus"),
        Code<&F::m_SubOrderStatus>(kOrderStatus, 2, "m_SubOrderStatus"),
    });
// The 20 fields that open the modify accept and the three cancel confirmations.
inline constexpr auto kConfirmHead = JoinFields(kAnswerIds, kInstrumentAndPrice, kQuantities);
// The 14 fields that open both rejection responses.
inline constexpr auto kRejectionHead =
    JoinFields(kAnswerIds, std::array{
                               Code<&F::m_Product>(kProduct, 2, "m_Product"),
                               Code<&F::m_ExDestination>(kExchange, 4, "m_ExDestination"),
                               Char<&F::m_RejectBy>("m_RejectBy"),
                               Long<&F::m_RejectCode>("m_RejectCode"),
                               CodeChar<&F::m_RejectResponse>(kRejectResponse, "m_RejectResponse"),
                               Code<&F::m_OrderStatus>(kOrderStatus, 2, "m_OrderStatus"),
                               Long<&F::m_ShortByQty>("m_ShortByQty"),
                               NoDump(Int64<&F::m_ShortByValue>("m_ShortByValue")),
                           });
// The text stands last, so the dates and the timestamp keep fixed offsets within this tail: 0, 4,
// 8 and 12, with the length at 20 and the characters from 22.
inline constexpr auto kRejectionTail = std::array{
    Long<&F::m_ExchDate>("m_ExchDate"),
    Long<&F::m_ExchTime>("m_ExchTime"),
    Long<&F::m_Date>("m_Date"),
    kTimestamp,
    kRejectText,
};
// The exchange's last change and the order's status, as the confirmations end.
inline constexpr auto kStatusTail = std::array{
    Code<&F::m_OrderStatus>(kOrderStatus, 2, "m_OrderStatus"),
    Code<&F::m_SubOrderStatus>(kOrderStatus, 2, "m_SubOrderStatus"),
};

}  // namespace equity_layout

namespace equity_layout {

// Starts with m_ClOrdID, as the request has no field for m_PelkOrderID, which the answers bring.
// The sizes add up to 134: 36 for ids and legs, 32 for instrument and price, 16 for percentage and
// quantities, 7 for validity and 43 for the rest. This is also the one layout with m_Time.
inline constexpr auto kAddRequest = JoinFields(
    std::array{
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
        Short<&F::m_LegNo>("m_LegNo"),
        Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
    },
    kInstrumentAndPrice,
    std::array{
        Long<&F::m_MktPercentage>("m_MktPercentage"),
        Long<&F::m_OrderQty>("m_OrderQty"),
        Long<&F::m_MaxFloor>("m_MaxFloor"),
        Long<&F::m_MinQty>("m_MinQty"),
    },
    kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        NoDump(Text<&F::m_Settid>("m_Settid")),
        kReferenceId,
        Long<&F::m_Date>("m_Date"),
        Long<&F::m_Time>("m_Time"),
    });

// The shared head takes 159 bytes and the fields added here 53, which gives 212. From byte 159 on
// the accept and the reject differ: this one goes straight to m_Settid, so neither class can read
// the other's message.
inline constexpr auto kAddResponse =
    JoinFields(kAddAnswerHead, std::array{
                                   NoDump(Text<&F::m_Settid>("m_Settid")),
                                   CodeChar<&F::m_BrokerType>(kBrokerType, "m_BrokerType"),
                                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                                   kReferenceId,
                                   Long<&F::m_LastTransDate>("m_LastTransDate"),
                                   kTimestamp,
                               });

// Puts m_ShortByQty and m_ShortByValue before m_Settid, which moves that field from byte 159 to
// 171. m_RejectBy comes after the variable text, so its place depends on the length: the text
// starts at 225, and with 40 characters m_RejectBy is at 265 and the message is 266 bytes long.
// The reference id is wrapped in NoDump here, so it is sent but not printed, unlike in the accept.
inline constexpr auto kAddRejectResponse =
    JoinFields(kAddAnswerHead, std::array{
                                   Long<&F::m_ShortByQty>("m_ShortByQty"),
                                   NoDump(Int64<&F::m_ShortByValue>("m_ShortByValue")),
                                   NoDump(Text<&F::m_Settid>("m_Settid")),
                                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                                   NoDump(kReferenceId),
                                   Long<&F::m_LastTransDate>("m_LastTransDate"),
                                   kTimestamp,
                                   kRejectText,
                                   Char<&F::m_RejectBy>("m_RejectBy"),
                               });

// Names the order three ways: by m_PelkOrderID, by the client number it had in m_OrigClOrdID, and
// by m_ClOrdID. Product, instrument class and exchange are not carried, so setting them on this
// request has no effect on the wire. It does carry m_LastTransDate and the timestamp, which the
// add answers also have.
inline constexpr auto kModRequest = JoinFields(
    std::array{
        Text<&F::m_PelkOrderID>("m_PelkOrderID"),
        Text<&F::m_OrigClOrdID>("m_OrigClOrdID"),
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
        Short<&F::m_LegNo>("m_LegNo"),
        Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
        Text<&F::m_Symbol>("m_Symbol"),
        CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
        CodeChar<&F::m_OrderType>(kOrderType, "m_OrderType"),
        CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
        Long<&F::m_Price>("m_Price"),
        Long<&F::m_StopPx>("m_StopPx"),
        Long<&F::m_MktProtection>("m_MktProtection"),
    },
    kQuantities, kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        kReferenceId,
        Long<&F::m_LastTransDate>("m_LastTransDate"),
        kTimestamp,
    });

// Ends with the same fields as kCancelTail but written out, because here m_ExchgLMTime is printed.
// The length is 191 bytes, equal to that of the cancel accept, so length cannot tell them apart:
// bytes 136 to 146 hold validity and submit date here, but cancelled quantity and validity there.
inline constexpr auto kModAccept =
    JoinFields(kConfirmHead, kValidity, std::array{Long<&F::m_ExchSubmitDate>("m_ExchSubmitDate")},
               kStatusTail,
               std::array{
                   kReferenceId,
                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                   Long<&F::m_Date>("m_Date"),
                   kTimestamp,
               });

// A plain array, since nothing is joined to it. The explicit 20 overrides the 30 that the array
// size of m_SecondaryOrderID would give; without it the request would grow from 88 to 98 bytes and
// each field from m_ClOrdID on would shift by ten. It carries no symbol, price or quantity, so the
// ids alone name the order.
inline constexpr FieldDesc kCancelRequest[] = {
    Text<&F::m_PelkOrderID>("m_PelkOrderID"),
    Text<&F::m_SecondaryOrderID>("m_SecondaryOrderID", 20),
    Text<&F::m_ClOrdID>("m_ClOrdID"),
    Text<&F::m_ClientID>("m_ClientID"),
    Short<&F::m_LegNo>("m_LegNo"),
    Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
    Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
    Long<&F::m_Date>("m_Date"),
    kTimestamp,
};

// The end of the cancel confirmations: the exchange's time of the change is not printed.
inline constexpr auto kCancelTail = std::array{
    kReferenceId,
    Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
    NoDump(Long<&F::m_ExchgLMTime>("m_ExchgLMTime")),
    Long<&F::m_Date>("m_Date"),
    kTimestamp,
};

// Has m_CancelQty right after the shared 136-byte head, so validity starts at 140. It has no
// m_BrokerType, which stays at -1 after unpacking.
inline constexpr auto kCancelAccept =
    JoinFields(kConfirmHead, std::array{Long<&F::m_CancelQty>("m_CancelQty")}, kValidity,
               kStatusTail, kCancelTail);

// Leaves out the four bytes of m_CancelQty and adds the one byte of m_BrokerType after the
// statuses, hence 188 bytes against 191 for the cancel accept. GetCancelQty on a message with this
// layout returns the default 0, which does not mean that nothing was cancelled.
inline constexpr auto kCancelResponse =
    JoinFields(kConfirmHead, kValidity, kStatusTail,
               std::array{CodeChar<&F::m_BrokerType>(kBrokerType, "m_BrokerType")}, kCancelTail);

// Carries no order number: the orders are described by user, location and instrument values.
// Exchange comes before product and verb before cash margin, the reverse of kInstrumentAndPrice,
// so the shared run cannot be used here. The widths add up to 57 bytes, of which
// m_SenderLocationID takes 6.
inline constexpr FieldDesc kBulkDeleteRequest[] = {
    Text<&F::m_InvestorID>("m_InvestorID"),
    Text<&F::m_DealerID>("m_DealerID"),
    Text<&F::m_SenderLocationID>("m_SenderLocationID"),
    Code<&F::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    Code<&F::m_Product>(kProduct, 2, "m_Product"),
    Code<&F::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Text<&F::m_Symbol>("m_Symbol"),
    CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&F::m_OrderCollectFlag>(kOrderCollectFlag, "m_OrderCollectFlag"),
    CodeChar<&F::m_BulkDeleteAction>(kBulkDeleteAction, "m_BulkDeleteAction"),
    Code<&F::m_BoardID>(kBoard, 2, "m_BoardID"),
};

// Head of 110 bytes, reference id of 20, then the tail with 20 bytes of dates and timestamp and
// the two-byte length: 152 before the text.
inline constexpr auto kRejectionRes =
    JoinFields(kRejectionHead, std::array{kReferenceId}, kRejectionTail);
// The same without the reference id, so m_ExchDate lies at byte 110 and not 130. Reading one form
// with the other class shifts the whole tail by 20 bytes, including the length that says how much
// text follows.
inline constexpr auto kRejectionResponse = JoinFields(kRejectionHead, kRejectionTail);

}  // namespace equity_layout

// The layouts pair each table with the name of its message class. The string is not tied to the
// class by the compiler, so renaming a class means changing it here by hand.
inline constexpr MessageLayout kEquityOrderAddRequestLayout{"TEquityOrderAddRequest",
                                                            equity_layout::kAddRequest};
inline constexpr MessageLayout kEquityOrderAddResponseLayout{"TEquityOrderAddResponse",
                                                             equity_layout::kAddResponse};
inline constexpr MessageLayout kEquityOrderAddRejectResponseLayout{
    "TEquityOrderAddRejectResponse", equity_layout::kAddRejectResponse};
inline constexpr MessageLayout kEquityOrderModRequestLayout{"TEquityOrderModRequest",
                                                            equity_layout::kModRequest};
inline constexpr MessageLayout kEquityOrderModAcceptLayout{"TEquityOrderModAccept",
                                                           equity_layout::kModAccept};
inline constexpr MessageLayout kEquityOrderCancelRequestLayout{"TEquityOrderCancelRequest",
                                                               equity_layout::kCancelRequest};
// Shares its table with kEquityOrderCancelRespLayout below, so an edit of kCancelResponse changes
// both messages at once.
inline constexpr MessageLayout kEquityOrderCancelResponseLayout{"TEquityOrderCancelResponse",
                                                                equity_layout::kCancelResponse};
inline constexpr MessageLayout kEquityOrderCancelAcceptLayout{"TEquityOrderCancelAccept",
                                                              equity_layout::kCancelAccept};
// "OROWCHNO" has the layout of the cancel response under a name of its own.
inline constexpr MessageLayout kEquityOrderCancelRespLayout{"TEquityOrderCancelResp",
                                                            equity_layout::kCancelResponse};
inline constexpr MessageLayout kEquityOrderBulkDeleteRequestLayout{
    "TEquityOrderBulkDeleteRequest", equity_layout::kBulkDeleteRequest};
// The names of this layout and the next differ by a few letters only, yet their tables differ by
// the reference id. Pair them with the right class when adding a message.
inline constexpr MessageLayout kEquityOrderRejectionResLayout{"TEquityOrderRejectionRes",
                                                              equity_layout::kRejectionRes};
inline constexpr MessageLayout kEquityOrderRejectionResponseLayout{
    "TEquityOrderRejectionResponse", equity_layout::kRejectionResponse};

// "EQORADRQ", 134 bytes.
class TEquityOrderAddRequest final
    : public MessageOf<EquityOrderFields, kEquityOrderAddRequestLayout> {};
// "EQORADRP", "EQORADNO", "EQORTGNO", 212 bytes.
class TEquityOrderAddResponse final
    : public MessageOf<EquityOrderFields, kEquityOrderAddResponseLayout> {};
// "EQORARNO", 226 bytes plus the rejection text.
class TEquityOrderAddRejectResponse final
    : public MessageOf<EquityOrderFields, kEquityOrderAddRejectResponseLayout> {};
// "EQORMORQ", 163 bytes.
class TEquityOrderModRequest final
    : public MessageOf<EquityOrderFields, kEquityOrderModRequestLayout> {};
// "EQORMORP", "EQORMONO", 191 bytes.
class TEquityOrderModAccept final
    : public MessageOf<EquityOrderFields, kEquityOrderModAcceptLayout> {};
// "EQORCARQ", 88 bytes.
class TEquityOrderCancelRequest final
    : public MessageOf<EquityOrderFields, kEquityOrderCancelRequestLayout> {
public:
    // This request carries the secondary number in 20 characters, not 30.
    void SetSecondaryOrderID(std::string_view v) {
        // Cuts the value before storing, so the getter returns just what will be sent. A shorter
        // or empty text passes through whole, as substr from 0 accepts it. The setter hides the
        // inherited one and is not virtual: called through an EquityOrderFields reference, the
        // inherited version runs and can keep 30 characters, of which the layout has room for 20.
        EquityOrderFields::SetSecondaryOrderID(v.substr(0, 20));
    }
};
// "EQORCARP", 188 bytes.
class TEquityOrderCancelResponse final
    : public MessageOf<EquityOrderFields, kEquityOrderCancelResponseLayout> {};
// "EQORCANO", 191 bytes.
class TEquityOrderCancelAccept final
    : public MessageOf<EquityOrderFields, kEquityOrderCancelAcceptLayout> {};
// "OROWCHNO", 188 bytes.
class TEquityOrderCancelResp final
    : public MessageOf<EquityOrderFields, kEquityOrderCancelRespLayout> {};
// "BULKDLRQ", 57 bytes.
class TEquityOrderBulkDeleteRequest final
    : public MessageOf<EquityOrderFields, kEquityOrderBulkDeleteRequestLayout> {};
// "EQORRJRP", "EQCANREJRESP", "EXMODREJNOTIF", "EXCANREJNOTIF", "EQORRJNO", 152 bytes plus the
// rejection text.
class TEquityOrderRejectionRes final
    : public MessageOf<EquityOrderFields, kEquityOrderRejectionResLayout> {};
// "XXXXX", 132 bytes plus the rejection text.
class TEquityOrderRejectionResponse final
    : public MessageOf<EquityOrderFields, kEquityOrderRejectionResponseLayout> {};

}  // namespace pelk::common
