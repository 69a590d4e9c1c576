/*
 * Copies the fields of an equity order or trade message into flat records, and into an event whose
 * symbol and exchange are resolved to display text. Each record builder starts a fresh record,
 * fills it from the message and returns it by value, so no state is shared between calls. Three
 * file-local templates hold the field groups that the add, cancel and modify records have in
 * common, while the reject and trade builders name their fields themselves. Numbers are assigned
 * directly and texts go through GetText and SetText.
 */
#include "pelk/common/equity_records.h"

#include <algorithm>

#include "pelk/common/business_handler.h"
#include "pelk/common/strings.h"

namespace pelk::common {
namespace {

namespace rec = records;

// The order's numbers, client, legs and instrument, as every order record opens.
template <typename Rec>
void FillHead(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_PelkOrderID, GetText(m.m_PelkOrderID));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    r.m_LegNo = m.m_LegNo;
}

// Works with a record type that has these members under the same names; a member missing from one
// type stops the builder that uses it from compiling.
template <typename Rec>
void FillInstrument(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_Symbol, GetText(m.m_Symbol));
    r.m_Product = m.m_Product;
    r.m_CIFCode = m.m_CIFCode;
    r.m_ExDestination = m.m_ExDestination;
    r.m_CashMargin = m.m_CashMargin;
    r.m_OrderType = m.m_OrderType;
    r.m_OrderVerb = m.m_OrderVerb;
    r.m_Price = m.m_Price;
    r.m_StopPx = m.m_StopPx;
}

// Besides the quantities this carries the execution terms, from m_ExecInst to m_ExpiryDate, so a
// new term common to add, cancel and modify records belongs here.
template <typename Rec>
void FillQuantities(Rec& r, const EquityOrderFields& m) {
    r.m_OrderQty = m.m_OrderQty;
    r.m_LeavesQty = m.m_LeavesQty;
    r.m_CumQty = m.m_CumQty;
    r.m_MaxFloor = m.m_MaxFloor;
    r.m_MinQty = m.m_MinQty;
    r.m_ExecInst = m.m_ExecInst;
    r.m_Capacity = m.m_Capacity;
    r.m_TimeInForce = m.m_TimeInForce;
    r.m_ExpiryDate = m.m_ExpiryDate;
}

}  // namespace

// The add record of an acceptance or a rejection, up to the status.
rec::OrderAddCacheRec EquityAddRecord(const EquityOrderFields& m) {
    // The empty braces matter: a plain record declared without them would hold indeterminate
    // values in members that no line below assigns.
    rec::OrderAddCacheRec r{};
    FillHead(r, m);
    SetText(r.m_OrderID, GetText(m.m_OrderID));
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    // The message has both m_OrderLegNo and m_OrderLegNumber. The add record takes the first, the
    // cancel, modify and reject records the second, so the two must not be swapped.
    r.m_OrderLegNo = m.m_OrderLegNo;
    FillInstrument(r, m);
    // Set here and not in FillInstrument because the cancel and modify builders do not carry it.
    r.m_MktProtection = m.m_MktProtection;
    FillQuantities(r, m);
    r.m_ExchSubmitDate = m.m_ExchSubmitDate;
    r.m_RejectCode = m.m_RejectCode;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_LastTransDate = m.m_LastTransDate;
    r.m_Timestamp = m.m_Timestamp;
    SetText(r.m_Settid, GetText(m.m_Settid));
    return r;
}

// The cancel record of a cancellation or an ownership change.
rec::OrderCancelCacheRec EquityCancelRecord(const EquityOrderFields& m, int32_t brokerType) {
    rec::OrderCancelCacheRec r{};
    FillHead(r, m);
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    FillInstrument(r, m);
    FillQuantities(r, m);
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    // Holds one space, not an empty text.
    SetText(r.Blank224, " ");
    // The broker type is the caller's argument here, whereas EquityTradeRecord reads it from its
    // message.
    r.m_BrokerType = brokerType;
    return r;
}

// Carries the same fields as the cancel record, plus m_ExchSubmitDate and without Blank224 and the
// broker type.
rec::OrderModifyCacheRec EquityModifyRecord(const EquityOrderFields& m) {
    rec::OrderModifyCacheRec r{};
    FillHead(r, m);
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    FillInstrument(r, m);
    FillQuantities(r, m);
    r.m_ExchSubmitDate = m.m_ExchSubmitDate;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    return r;
}

// Has no instrument or quantity fields, so a reader of a reject must find those through the order
// numbers. FillHead is not used because the order number is treated differently here.
rec::OrderRejectCacheRec EquityRejectRecord(const EquityOrderFields& m) {
    rec::OrderRejectCacheRec r{};
    // Padding spaces are trimmed from this number, while FillHead copies it as GetText returns it.
    // Code that matches a reject with an add record must allow for the difference.
    SetText(r.m_PelkOrderID, TrimPad(GetText(m.m_PelkOrderID), ' '));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    r.m_LegNo = m.m_LegNo;
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    r.m_RejectCode = m.m_RejectCode;
    r.m_RejectResponse = m.m_RejectResponse;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    r.m_ExchDate = m.m_ExchDate;
    r.m_ExchTime = m.m_ExchTime;
    SetText(r.m_Settid, GetText(m.m_Settid));
    return r;
}

// The source is a TradeNotificationFields, which the templates above do not accept, and the order
// number is named m_PelkOrderCode, so the fields are copied one by one.
rec::TradeNoticeRec EquityTradeRecord(const TradeNotificationFields& m) {
    rec::TradeNoticeRec r{};
    SetText(r.m_PelkOrderCode, GetText(m.m_PelkOrderCode));
    SetText(r.m_ExchangeOrderNo, GetText(m.m_ExchangeOrderNo));
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    SetText(r.m_PelkTradeNo, GetText(m.m_PelkTradeNo));
    SetText(r.m_ExchangeTradeNo, GetText(m.m_ExchangeTradeNo));
    SetText(r.m_OnBehalfOfUser, GetText(m.m_OnBehalfOfUser));
    SetText(r.m_Symbol, GetText(m.m_Symbol));
    r.m_Product = m.m_Product;
    r.m_CIFCode = m.m_CIFCode;
    r.m_Exchange = m.m_Exchange;
    r.m_CashMargin = m.m_CashMargin;
    r.m_TradePrice = m.m_TradePrice;
    r.m_AvgPrice = m.m_AvgPrice;
    r.m_TradeQuantity = m.m_TradeQuantity;
    r.m_LeavesQty = m.m_LeavesQty;
    r.m_CumQty = m.m_CumQty;
    r.m_OrderType = m.m_OrderType;
    r.m_OrderVerb = m.m_OrderVerb;
    r.m_Capacity = m.m_Capacity;
    r.m_TimeInForce = m.m_TimeInForce;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SettlementNo = m.m_SettlementNo;
    r.m_TransDate = m.m_TransDate;
    r.m_Timestamp = m.m_Timestamp;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    SetText(r.m_Settid, GetText(m.m_Settid));
    r.m_BrokerType = m.m_BrokerType;
    SetText(r.m_ContractorId, GetText(m.m_ContractorId));
    return r;
}

// Product 2 is looked up by its unique symbol alone; other products also need the product and
// exchange to find the name. An unbound lookup gives an empty text.
std::string OrderDisplaySymbol(const ScripLookups& scrip, int32_t product, std::string_view unique,
                               int32_t exchange) {
    constexpr size_t kDisplaySymbolChars = 49;
    std::string text = product == 2 ? scrip.GetAllExchSymbol(unique)
                                    : scrip.GetDerivSymbolByProdExch(unique, product, exchange);
    // Taking the smaller size means resize can only shorten: 60 characters become 49, while 12
    // stay 12. A bare resize to 49 would pad short names with zero bytes.
    text.resize(std::min(text.size(), kDisplaySymbolChars));
    return text;
}

OrderEventRec EquityOrderEvent(const ScripLookups& scrip, const EquityOrderFields& m,
                               std::string_view title, std::string_view code) {
    OrderEventRec e;
    e.marketKind = m.m_Product;
    e.orderKind = m.m_OrderType;
    e.symbol = OrderDisplaySymbol(scrip, m.m_Product, GetText(m.m_Symbol), m.m_ExDestination);
    e.exchange = m.m_ExDestination;
    e.side = m.m_OrderVerb;
    e.validity = m.m_TimeInForce;
    e.quantity = m.m_OrderQty;
    e.price = m.m_Price;
    e.event = std::string(title);
    e.client = std::string(GetText(m.m_ClientID));
    e.systemOrderNo = std::string(GetText(m.m_PelkOrderID));
    // Comes from m_SecondaryOrderID, not from m_OrderID.
    e.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    e.messageCode = std::string(code);
    // The names cross over here: product receives m_CashMargin, while the message's m_Product went
    // into marketKind above.
    e.product = m.m_CashMargin;
    // This is the sub-status; m_OrderStatus is not part of the event.
    e.status = m.m_SubOrderStatus;
    e.exchangeName = GetDisplayExchangeName(m.m_Product, m.m_ExDestination);
    return e;
}

}  // namespace pelk::common
