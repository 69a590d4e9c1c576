/*
 * Builds the wire layouts of the derivative messages from small shared groups of field
 * descriptions, which JoinFields strings together at compile time. Each finished table goes into a
 * MessageLayout, and MessageOf binds that layout to a field struct to make the message class. The
 * order of entries in a table is the order on the wire, so a change to one shared group moves
 * bytes in each message that uses it. Order messages work on EquityOrderFields, where a layout
 * picks the members that travel; the trade notification has a struct of its own.
 */
#pragma once
// The derivative order messages of DerivEntry: five requests it packs (TFOOrderAddRequest 114,
// TFOOrderModRequest 143, TFOOrderCancelRequest 88, TFOBulkDeleteRequest 55) and the answers it
// unpacks (TFOOrderAddResponse 181, TFOOrderAddRejectResponse 195 + L, TFOOrderModAccept 161,
// TFOOrderModReject 122 + L, TFOOrderCancelResponse 157, TFOOrderCancelAccept 161,
// TFOOrderCancelReject 122 + L, TFOTradeNotification 180). The order classes share the equity
// classes' field struct; their layouts carry a 20-character secondary order identifier, no
// reference id and no broker type, and the derivative component's own code tables where they
// differ. A code member left unset packs as a blank code.

#include <array>
#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"

namespace pelk::common {

// The fields of a derivative trade notification.
struct FOTradeFields {
    // Text members are fixed arrays, one character longer than their width on the wire:
    // m_PelkOrderID[19] travels as 18 bytes and m_SecondaryOrderID[21] as 20.
    char m_PelkOrderID[19]{};
    char m_SecondaryOrderID[21]{};
    char m_ClOrdID[21]{};
    char m_TradeID[19]{};
    char m_ExchTrdRefNO[21]{};
    char m_ClientID[13]{};
    char m_Symbol[13]{};
    // Code members hold a position in a code table rather than the code's text. They start at -1,
    // the unset value, which the trade layout packs as blanks.
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    // Prices are plain integers, and the accessors store and return them unscaled. Any scaling is
    // up to the caller.
    int32_t m_TradePrice = 0;
    int32_t m_AvgTrdPrice = 0;
    int32_t m_TradeQuantity = 0;
    int32_t m_RemainingQty = 0;
    int32_t m_TotalTradedToday = 0;
    int32_t m_OrderType = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_Capacity = -1;
    int32_t m_TimeInForce = -1;
    int32_t m_OrderStatus = -1;
    int32_t m_SettlementNo = 0;
    int32_t m_ExchLMDate = 0;
    int32_t m_ExchLMTime = 0;
    int32_t m_LastTransDate = 0;
    int64_t m_TimeStamp = 0;

    // Text getters return a view, not a copy. Copy the text if it has to outlive this object or a
    // later call of the matching setter.
    std::string_view GetPelkOrderID() const { return GetText(m_PelkOrderID); }
    void SetPelkOrderID(std::string_view v) { SetText(m_PelkOrderID, v); }
    std::string_view GetSecondaryOrderID() const { return GetText(m_SecondaryOrderID); }
    void SetSecondaryOrderID(std::string_view v) { SetText(m_SecondaryOrderID, v); }
    std::string_view GetClOrdID() const { return GetText(m_ClOrdID); }
    void SetClOrdID(std::string_view v) { SetText(m_ClOrdID, v); }
    std::string_view GetTradeID() const { return GetText(m_TradeID); }
    void SetTradeID(std::string_view v) { SetText(m_TradeID, v); }
    std::string_view GetExchTrdRefNO() const { return GetText(m_ExchTrdRefNO); }
    void SetExchTrdRefNO(std::string_view v) { SetText(m_ExchTrdRefNO, v); }
    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    // The numeric and code setters store what they are given without a range check, so a code
    // should come from the table that kTrade names for that member.
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    int32_t GetCashMargin() const { return m_CashMargin; }
    void SetCashMargin(int32_t v) { m_CashMargin = v; }
    int32_t GetTradePrice() const { return m_TradePrice; }
    void SetTradePrice(int32_t v) { m_TradePrice = v; }
    int32_t GetAvgTrdPrice() const { return m_AvgTrdPrice; }
    void SetAvgTrdPrice(int32_t v) { m_AvgTrdPrice = v; }
    int32_t GetTradeQuantity() const { return m_TradeQuantity; }
    void SetTradeQuantity(int32_t v) { m_TradeQuantity = v; }
    int32_t GetRemainingQty() const { return m_RemainingQty; }
    void SetRemainingQty(int32_t v) { m_RemainingQty = v; }
    int32_t GetTotalTradedToday() const { return m_TotalTradedToday; }
    void SetTotalTradedToday(int32_t v) { m_TotalTradedToday = v; }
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
    int32_t GetExchLMDate() const { return m_ExchLMDate; }
    void SetExchLMDate(int32_t v) { m_ExchLMDate = v; }
    int32_t GetExchLMTime() const { return m_ExchLMTime; }
    void SetExchLMTime(int32_t v) { m_ExchLMTime = v; }
    int32_t GetLastTransDate() const { return m_LastTransDate; }
    void SetLastTransDate(int32_t v) { m_LastTransDate = v; }
    int64_t GetTimeStamp() const { return m_TimeStamp; }
    void SetTimeStamp(int64_t v) { m_TimeStamp = v; }
};

namespace fo_layout {

using F = EquityOrderFields;

// Exchange codes are compared on their first three characters; "Rix" is the fallback.
inline constexpr CodeTable kFOExchange{kExchangeRows, 8, 7, 3};
// Thirteen statuses; a code that is none of them reads as "N".
inline constexpr CodeTable kFOOrderStatus{kOrderStatusRows, 13, 11};
// A row's position is the value held in m_OrderType: "1" is 0, "N" is 4, "M" is 8 and "L" is 9.
// Removing or inserting a row would renumber those after it, so new codes must not shift existing
// ones.
inline constexpr std::string_view kFOOrderTypeRows[] = {"1", "2", "3", "4", "N",
                                                        "",  "",  "",  "M", "L"};
// The numbers are the row count and the position of the fallback row. With 10 rows and fallback 9,
// an unknown order type reads as "L". Both must be updated when rows are added.
inline constexpr CodeTable kFOOrderType{kFOOrderTypeRows, 10, 9};
// "G" stands at positions 8 and 12, and 12 is also the fallback. Code that tests for "G" by number
// has to allow for both values.
inline constexpr std::string_view kFOTimeInForceRows[] = {"0", "1", "3", "4", "6", "7", " ",
                                                          "",  "G", "F", "D", "",  "G"};
inline constexpr CodeTable kFOTimeInForce{kFOTimeInForceRows, 13, 12};
inline constexpr std::string_view kFOYesNoRows[] = {"Y", "N", " "};
// The fallback is position 2, the blank, so an unknown flag reads as neither "Y" nor "N".
inline constexpr CodeTable kFOOrderCollectFlag{kFOYesNoRows, 3, 2};
inline constexpr CodeTable kFOProduct{kProductRows, 11, 10};
inline constexpr CodeTable kFOInstrumentClass{kInstrumentClassRows, 10, 9};

// Shared by the add, accept and reject answers and by the modification and cancellation requests.
// The member is spelled m_Timestamp in the equity struct, while the label reads "m_TimeStamp". It
// takes 8 bytes and stays out of the dump.
inline constexpr FieldDesc kTimeStamp = NoDump(Int64<&F::m_Timestamp>("m_TimeStamp"));
// The text is preceded by its length, which takes 2 bytes, and so makes the message variable in
// size. It stands last in each table that uses it, which keeps the other members at fixed offsets.
inline constexpr FieldDesc kRejectText =
    NoDump(CountedText<&F::m_RejectTextLength, &F::m_RejectText>("m_RejectText"));

// The secondary identifier has an explicit width of 20 because the struct is shared with the
// equity messages; the other three take theirs from the array. The group comes to 18 + 20 + 20 +
// 12 = 70 bytes. It is a std::array so that JoinFields can combine it with others.
inline constexpr std::array<FieldDesc, 4> kIds{{
    Text<&F::m_PelkOrderID>("m_PelkOrderID"),
    Text<&F::m_SecondaryOrderID>("m_SecondaryOrderID", 20),
    Text<&F::m_ClOrdID>("m_ClOrdID"),
    Text<&F::m_ClientID>("m_ClientID"),
}};
// Three codes of one character each, 3 bytes in all.
inline constexpr std::array<FieldDesc, 3> kSideCodes{{
    CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&F::m_OrderType>(kFOOrderType, "m_OrderType"),
    CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
}};
// 2 + 3 + 4 = 9 bytes. The bulk delete request puts the exchange first and the rejections leave
// out the instrument class, so both list these members themselves.
inline constexpr std::array<FieldDesc, 3> kWhere{{
    Code<&F::m_Product>(kFOProduct, 2, "m_Product"),
    Code<&F::m_CIFCode>(kFOInstrumentClass, 3, "m_CIFCode"),
    Code<&F::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
}};
// Used by the answers only. The add request needs m_MktPercentage right after the prices, and the
// modification request has no product, class or exchange, so each spells out its own sequence.
inline constexpr auto kInstrumentAndPrice =
    JoinFields(std::array{Text<&F::m_Symbol>("m_Symbol")}, kWhere, kSideCodes,
               std::array{
                   Long<&F::m_Price>("m_Price"),
                   Long<&F::m_StopPx>("m_StopPx"),
               });
using equity_layout::kQuantities;
// Three one-character codes, kept apart from the expiry date that kValidity appends.
inline constexpr std::array<FieldDesc, 3> kInstructions{{
    CodeChar<&F::m_ExecInst>(kExecInst, "m_ExecInst"),
    CodeChar<&F::m_Capacity>(kCapacity, "m_Capacity"),
    CodeChar<&F::m_TimeInForce>(kFOTimeInForce, "m_TimeInForce"),
}};
// 3 + 4 = 7 bytes: the instructions followed by the expiry date.
inline constexpr auto kValidity =
    JoinFields(kInstructions, std::array{Long<&F::m_ExpiryDate>("m_ExpiryDate")});
// Both statuses use the same table, so a value means the same in either member. Each takes 2
// characters.
inline constexpr std::array<FieldDesc, 2> kStatus{{
    Code<&F::m_OrderStatus>(kFOOrderStatus, 2, "m_OrderStatus"),
    Code<&F::m_SubOrderStatus>(kFOOrderStatus, 2, "m_SubOrderStatus"),
}};
// The end of the modification and cancellation accepts.
inline constexpr std::array<FieldDesc, 4> kAcceptTail{{
    Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
    Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
    Long<&F::m_Date>("m_Date"),
    kTimeStamp,
}};
// Holds m_OrderLegNumber, while the add answers fill m_OrderLegNo. A leg number sent in an add
// request therefore comes back in a different member of the struct.
inline constexpr std::array<FieldDesc, 2> kLegs{{
    Short<&F::m_LegNo>("m_LegNo"),
    Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
}};

// The 29 members that open both add answers.
inline constexpr auto kAddHead =
    JoinFields(kIds,
               std::array{
                   Short<&F::m_LegNo>("m_LegNo"),
                   Short<&F::m_OrderLegNo>("m_OrderLegNo"),
               },
               kInstrumentAndPrice, std::array{Long<&F::m_MktProtection>("m_MktProtection")},
               kQuantities, kValidity,
               std::array{
                   Long<&F::m_ExchSubmitDate>("m_ExchSubDate"),
                   Long<&F::m_RejectCode>("m_RejectCode"),
               },
               kStatus);
// Follows the common head directly in the accepted answer, but comes after the two short-by
// members in the rejection. It ends with m_LastTransDate and the time stamp, where kAcceptTail has
// m_Date in place of m_LastTransDate.
inline constexpr auto kAddTail = std::array{
    NoDump(Text<&F::m_Settid>("m_Text12")),
    Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
    Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
    Long<&F::m_LastTransDate>("m_LastTransDate"),
    kTimeStamp,
};
inline constexpr auto kAddResponse = JoinFields(kAddHead, kAddTail);
// The short-by members add 4 + 8 = 12 bytes before the tail and the text length adds 2 at the end:
// 181 + 12 + 2 = 195, plus the text. The tail thus starts 12 bytes later than in kAddResponse, and
// one layout cannot read the other's message.
inline constexpr auto kAddRejectResponse =
    JoinFields(kAddHead,
               std::array{
                   Long<&F::m_ShortByQty>("m_ShortByQty"),
                   NoDump(Int64<&F::m_ShortByValue>("m_ShortByValue")),
               },
               kAddTail, std::array{kRejectText});

// kQuantities is the equity layouts' own group of five members, so a change made there for equity
// also changes this message and the other tables that join it.
inline constexpr auto kModAccept =
    JoinFields(kIds, kLegs, kInstrumentAndPrice, kQuantities, kValidity,
               std::array{Long<&F::m_ExchSubmitDate>("m_ExchSubmitDate")}, kStatus, kAcceptTail);
// Has the same 161 bytes as kModAccept but not the same offsets. Here the extra 4 bytes are
// m_CancelQty before the validity group; there they are m_ExchSubmitDate after it. Length alone
// cannot tell the two apart.
inline constexpr auto kCancelAccept =
    JoinFields(kIds, kLegs, kInstrumentAndPrice, kQuantities,
               std::array{Long<&F::m_CancelQty>("m_CancelQty")}, kValidity, kStatus, kAcceptTail);
// The cancellation accept without m_CancelQty: 161 - 4 = 157 bytes. Everything from m_ExecInst
// onward therefore sits 4 bytes earlier.
inline constexpr auto kCancelResponse =
    JoinFields(kIds, kLegs, kInstrumentAndPrice, kQuantities, kValidity, kStatus, kAcceptTail);

// Carries neither m_PelkOrderID nor a secondary identifier, so m_ClOrdID is the order identifier
// it sends. It lists three quantities of its own instead of joining kQuantities. The 26 entries
// are addressed by position in kAddRequestDump, so adding or moving one here means renumbering
// that array.
inline constexpr auto kAddRequest = JoinFields(
    std::array{
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
    },
    kLegs, std::array{Text<&F::m_Symbol>("m_Symbol")}, kWhere, kSideCodes,
    std::array{
        Long<&F::m_Price>("m_Price"),
        Long<&F::m_StopPx>("m_StopPx"),
        Long<&F::m_MktPercentage>("m_MktPercentage"),
        Long<&F::m_OrderQty>("m_OrderQty"),
        Long<&F::m_MaxFloor>("m_MaxFloor"),
        Long<&F::m_MinQty>("m_MinQty"),
    },
    kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        Labelled(Text<&F::m_Settid>("m_Settid"), " m_Settid "),
        Long<&F::m_Date>("m_Date"),
        Long<&F::m_Time>("m_Time"),
    });
// Members 1 to 23, then the date, the time and the settlor.
inline constexpr uint8_t kAddRequestDump[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 23};

// Names the order by m_PelkOrderID and m_OrigClOrdID and gives the new m_ClOrdID beside them;
// there is no secondary identifier. Product, class and exchange are not sent. Price protection
// travels in m_MktProtection here, not in the add request's m_MktPercentage, so a value copied to
// the wrong member is not packed.
inline constexpr auto kModRequest = JoinFields(
    std::array{
        Text<&F::m_PelkOrderID>("m_PelkOrderID"),
        Text<&F::m_OrigClOrdID>("m_OrigClOrdID"),
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
    },
    kLegs, std::array{Text<&F::m_Symbol>("m_Symbol")}, kSideCodes,
    std::array{
        Long<&F::m_Price>("m_Price"),
        Long<&F::m_StopPx>("m_StopPx"),
        Long<&F::m_MktProtection>("m_MktProtection"),
    },
    kQuantities, kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        Long<&F::m_LastTransDate>("m_LastTransDate"),
        kTimeStamp,
    });

// 70 bytes of identifiers, 4 of leg numbers and 2 + 4 + 8 for the rest make 88. It has no
// m_OrigClOrdID, price or quantity.
inline constexpr auto kCancelRequest =
    JoinFields(kIds, kLegs,
               std::array{
                   Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
                   Long<&F::m_Date>("m_Date"),
                   kTimeStamp,
               });

// The modification and cancellation rejections: the exchange's time prints under the date's
// label.
inline constexpr auto kReject =
    JoinFields(kIds, kLegs,
               std::array{
                   Code<&F::m_Product>(kFOProduct, 2, "m_Product"),
                   Code<&F::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
                   Char<&F::m_RejectBy>("m_RejectBy"),
                   Long<&F::m_RejectCode>("m_RejectCode"),
                   CodeChar<&F::m_RejectResponse>(kRejectResponse, "m_RejectResponse"),
                   Code<&F::m_OrderStatus>(kFOOrderStatus, 2, "m_OrderStatus"),
                   Long<&F::m_ShortByQty>("m_ShortByQty"),
                   NoDump(Int64<&F::m_ShortByValue>("m_ShortByValue")),
                   Long<&F::m_ExchDate>("m_ExchDate"),
                   Labelled(Long<&F::m_ExchTime>("m_ExchTime"), " m_ExchDate "),
                   Long<&F::m_Date>("m_Date"),
                   kTimeStamp,
                   kRejectText,
               });

// Uses the order struct but sends no order identifier. It names investor, dealer, sender location,
// instrument and side codes, and with blankUnsetCodes a code left at -1 goes out as blanks. It is
// a plain array because it is not joined with other groups.
inline constexpr FieldDesc kBulkDeleteRequest[] = {
    Text<&F::m_InvestorID>("m_InvestorID"),
    Text<&F::m_DealerID>("m_DealerID"),
    Text<&F::m_SenderLocationID>("m_SenderLocationID"),
    Code<&F::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
    Code<&F::m_Product>(kFOProduct, 2, "m_Product"),
    Code<&F::m_CIFCode>(kFOInstrumentClass, 3, "m_CIFCode"),
    Text<&F::m_Symbol>("m_Symbol"),
    CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&F::m_OrderCollectFlag>(kFOOrderCollectFlag, "m_OrderCollectFlag"),
    CodeChar<&F::m_BulkDeleteAction>(kBulkDeleteAction, "m_BulkDeleteAction"),
};

using T = FOTradeFields;
// Seven texts take 120 bytes, the codes from product to cash margin 10, price and quantity members
// 20, four one-character codes 4, the status 2, settlement number and dates 16 and the time stamp
// 8, which makes 180. The secondary identifier needs no explicit width, since this struct's own
// array already gives 20.
inline constexpr FieldDesc kTrade[] = {
    Text<&T::m_PelkOrderID>("m_PelkOrderID"),
    Text<&T::m_SecondaryOrderID>("m_SecondaryOrderID"),
    Text<&T::m_ClOrdID>("m_ClOrdID"),
    Text<&T::m_TradeID>("m_TradeID"),
    Text<&T::m_ExchTrdRefNO>("m_ExchTrdRefNO"),
    Text<&T::m_ClientID>("m_ClientID"),
    Text<&T::m_Symbol>("m_Symbol"),
    Code<&T::m_Product>(kFOProduct, 2, "m_Product"),
    Code<&T::m_CIFCode>(kFOInstrumentClass, 3, "m_CIFCode"),
    Code<&T::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
    CodeChar<&T::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Long<&T::m_TradePrice>("m_TradePrice"),
    Long<&T::m_AvgTrdPrice>("m_AvgTrdPrice"),
    Long<&T::m_TradeQuantity>("m_TradeQuantity"),
    Long<&T::m_RemainingQty>("m_RemainingQty"),
    Long<&T::m_TotalTradedToday>("m_TotalTradedToday"),
    CodeChar<&T::m_OrderType>(kFOOrderType, "m_OrderType"),
    CodeChar<&T::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    CodeChar<&T::m_Capacity>(kCapacity, "m_Capacity"),
    CodeChar<&T::m_TimeInForce>(kFOTimeInForce, "m_TimeInForce"),
    Code<&T::m_OrderStatus>(kFOOrderStatus, 2, "m_OrderStatus"),
    Long<&T::m_SettlementNo>("m_SettlementNo"),
    Long<&T::m_ExchLMDate>("m_ExchLMDate"),
    Long<&T::m_ExchLMTime>("m_ExchLMTime"),
    Long<&T::m_LastTransDate>("m_LastTransDate"),
    NoDump(Int64<&T::m_TimeStamp>("m_TimeStamp")),
};

// The dump order changes only what is printed; packing still follows kAddRequest. Its entries are
// positions counted from 0, so 23 at the end prints m_Settid last although it travels before the
// date and time.
inline constexpr MessageLayout kAddRequestLayout{.className = "TFOOrderAddRequest",
                                                 .fields = kAddRequest,
                                                 .dumpOrder = kAddRequestDump,
                                                 .blankUnsetCodes = true};
inline constexpr MessageLayout kAddResponseLayout{
    .className = "TFOOrderAddResponse", .fields = kAddResponse, .blankUnsetCodes = true};
// The dump name drops the T and the word Reject, so a dump headed "FOOrderAddResponse" can come
// from a rejection. Look for the short-by members to recognise it.
inline constexpr MessageLayout kAddRejectResponseLayout{.className = "TFOOrderAddRejectResponse",
                                                        .fields = kAddRejectResponse,
                                                        .dumpName = "FOOrderAddResponse",
                                                        .blankUnsetCodes = true};
inline constexpr MessageLayout kModRequestLayout{
    .className = "TFOOrderModRequest", .fields = kModRequest, .blankUnsetCodes = true};
inline constexpr MessageLayout kModAcceptLayout{
    .className = "TFOOrderModAccept", .fields = kModAccept, .blankUnsetCodes = true};
// Shares kReject with kCancelRejectLayout, so an edit to that table changes both rejections. Only
// the class name differs between the two layouts.
inline constexpr MessageLayout kModRejectLayout{
    .className = "TFOOrderModReject", .fields = kReject, .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelRequestLayout{
    .className = "TFOOrderCancelRequest", .fields = kCancelRequest, .blankUnsetCodes = true};
// Dumps under the name "FOOrderCancelAccept", although the message is the 157-byte response
// without m_CancelQty. Search dumps by that name, not by the class name.
inline constexpr MessageLayout kCancelResponseLayout{.className = "TFOOrderCancelResponse",
                                                     .fields = kCancelResponse,
                                                     .dumpName = "FOOrderCancelAccept",
                                                     .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelAcceptLayout{
    .className = "TFOOrderCancelAccept", .fields = kCancelAccept, .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelRejectLayout{
    .className = "TFOOrderCancelReject", .fields = kReject, .blankUnsetCodes = true};
inline constexpr MessageLayout kBulkDeleteRequestLayout{
    .className = "TFOBulkDeleteRequest", .fields = kBulkDeleteRequest, .blankUnsetCodes = true};
inline constexpr MessageLayout kTradeLayout{
    .className = "TFOTradeNotification", .fields = kTrade, .blankUnsetCodes = true};

}  // namespace fo_layout

// The struct offers every equity order member, but only those listed in kAddRequest are sent.
// Setting another one, such as m_MktProtection, compiles and has no effect on the message.
class TFOOrderAddRequest final : public MessageOf<EquityOrderFields, fo_layout::kAddRequestLayout> {
};
class TFOOrderAddResponse final
    : public MessageOf<EquityOrderFields, fo_layout::kAddResponseLayout> {};
// The size depends on the rejection text: with a 40-character text it is 195 + 40 = 235 bytes.
class TFOOrderAddRejectResponse final
    : public MessageOf<EquityOrderFields, fo_layout::kAddRejectResponseLayout> {};
class TFOOrderModRequest final : public MessageOf<EquityOrderFields, fo_layout::kModRequestLayout> {
};
class TFOOrderModAccept final : public MessageOf<EquityOrderFields, fo_layout::kModAcceptLayout> {};
class TFOOrderModReject final : public MessageOf<EquityOrderFields, fo_layout::kModRejectLayout> {};
class TFOOrderCancelRequest final
    : public MessageOf<EquityOrderFields, fo_layout::kCancelRequestLayout> {
public:
    // This request carries the secondary number in 20 characters.
    void SetSecondaryOrderID(std::string_view v) {
        // Cuts a longer identifier before it reaches the shared struct: of 23 characters the first
        // 20 are kept. Shorter and empty values pass unchanged, since substr from position 0
        // cannot throw.
        EquityOrderFields::SetSecondaryOrderID(v.substr(0, 20));
    }
};
class TFOOrderCancelResponse final
    : public MessageOf<EquityOrderFields, fo_layout::kCancelResponseLayout> {};
class TFOOrderCancelAccept final
    : public MessageOf<EquityOrderFields, fo_layout::kCancelAcceptLayout> {};
// With an empty rejection text the message is 122 bytes, the 2-byte length included.
class TFOOrderCancelReject final
    : public MessageOf<EquityOrderFields, fo_layout::kCancelRejectLayout> {};
class TFOBulkDeleteRequest final
    : public MessageOf<EquityOrderFields, fo_layout::kBulkDeleteRequestLayout> {};
// The one class here built on FOTradeFields, so helpers written for EquityOrderFields do not
// accept it. Member names differ too, such as m_ExchLMDate against m_ExchgLMDate.
class TFOTradeNotification final : public MessageOf<FOTradeFields, fo_layout::kTradeLayout> {};

}  // namespace pelk::common
