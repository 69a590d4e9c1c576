#include "pelk/common/deriv_records.h"

#include "pelk/common/message.h"

namespace pelk::common {
namespace {

namespace rec = pelk::records;
using pelk::common::GetText;
using pelk::common::SetText;

// The texts and legs that open every order record of the derivative topics.
template <typename To, typename From>
void CopyOrderHead(To& to, const From& from) {
    SetText(to.m_PelkOrderID, GetText(from.m_PelkOrderID));
    SetText(to.m_SecondaryOrderID, GetText(from.m_SecondaryOrderID));
    SetText(to.m_ClientID, GetText(from.m_ClientID));
}

// The integers the modify and cancel acceptances share, from m_Product to m_ExpiryDate.
template <typename To, typename From>
void CopyOrderBody(To& to, const From& from) {
    SetText(to.m_ClOrdID, GetText(from.m_ClOrdID));
    to.m_LegNo = from.m_LegNo;
    to.m_OrderLegNumber = from.m_OrderLegNumber;
    SetText(to.m_Symbol, GetText(from.m_Symbol));
    to.m_Product = from.m_Product;
    to.m_CIFCode = from.m_CIFCode;
    to.m_ExDestination = from.m_ExDestination;
    to.m_CashMargin = from.m_CashMargin;
    to.m_OrderType = from.m_OrderType;
    to.m_OrderVerb = from.m_OrderVerb;
    to.m_Price = from.m_Price;
    to.m_StopPx = from.m_StopPx;
    to.m_OrderQty = from.m_OrderQty;
    to.m_LeavesQty = from.m_LeavesQty;
    to.m_CumQty = from.m_CumQty;
    to.m_MaxFloor = from.m_MaxFloor;
    to.m_MinQty = from.m_MinQty;
    to.m_ExecInst = from.m_ExecInst;
    to.m_Capacity = from.m_Capacity;
    to.m_TimeInForce = from.m_TimeInForce;
    to.m_ExpiryDate = from.m_ExpiryDate;
    to.m_OrderStatus = from.m_OrderStatus;
    to.m_SubOrderStatus = from.m_SubOrderStatus;
    to.m_ExchgLMDate = from.m_ExchgLMDate;
    to.m_ExchgLMTime = from.m_ExchgLMTime;
    to.m_Date = from.m_Date;
    to.m_TimeStamp = from.m_Timestamp;
    SetText(to.m_Settlor, " ");
}

}  // namespace

rec::DerivOrderCacheRec ToDerivAdd(const rec::OrderAddCacheRec& r) {
    rec::DerivOrderCacheRec d{};
    CopyOrderHead(d, r);
    SetText(d.m_ClOrdID, GetText(r.m_OrderID));
    d.m_LegNo = r.m_LegNo;
    d.m_OrderLegNo = r.m_OrderLegNo;
    SetText(d.m_Symbol, GetText(r.m_Symbol));
    d.m_Product = r.m_Product;
    d.m_CIFCode = r.m_CIFCode;
    d.m_ExDestination = r.m_ExDestination;
    d.m_CashMargin = r.m_CashMargin;
    d.m_OrderType = r.m_OrderType;
    d.m_OrderVerb = r.m_OrderVerb;
    d.m_Price = r.m_Price;
    d.m_StopPx = r.m_StopPx;
    d.m_MktProtection = r.m_MktProtection;
    d.m_OrderQty = r.m_OrderQty;
    d.m_LeavesQty = r.m_LeavesQty;
    d.m_CumQty = r.m_CumQty;
    d.m_MaxFloor = r.m_MaxFloor;
    d.m_MinQty = r.m_MinQty;
    d.m_ExecInst = r.m_ExecInst;
    d.m_Capacity = r.m_Capacity;
    d.m_TimeInForce = r.m_TimeInForce;
    d.m_ExpiryDate = r.m_ExpiryDate;
    d.m_ExchSubDate = r.m_ExchSubmitDate;
    d.m_RejectCode = r.m_RejectCode;
    d.m_OrderStatus = r.m_OrderStatus;
    d.m_SubOrderStatus = r.m_SubOrderStatus;
    d.m_ExchgLMDate = r.m_ExchgLMDate;
    d.m_ExchgLMTime = r.m_ExchgLMTime;
    d.m_LastTransDate = r.m_LastTransDate;
    d.m_TimeStamp = r.m_Timestamp;
    SetText(d.m_Text12, GetText(r.m_Settid));
    return d;
}

rec::DerivModifyCacheRec ToDerivModify(const rec::OrderModifyCacheRec& r) {
    rec::DerivModifyCacheRec d{};
    CopyOrderHead(d, r);
    CopyOrderBody(d, r);
    d.m_ExchSubmitDate = r.m_ExchSubmitDate;
    return d;
}

rec::DerivCancelCacheRec ToDerivCancel(const rec::OrderCancelCacheRec& r) {
    rec::DerivCancelCacheRec d{};
    CopyOrderHead(d, r);
    CopyOrderBody(d, r);
    d.m_BrokerType = r.m_BrokerType;
    return d;
}

rec::DerivRejectCacheRec ToDerivReject(const rec::OrderRejectCacheRec& r) {
    rec::DerivRejectCacheRec d{};
    CopyOrderHead(d, r);
    SetText(d.m_ClOrdID, GetText(r.m_ClOrdID));
    d.m_LegNo = r.m_LegNo;
    d.m_OrderLegNumber = r.m_OrderLegNumber;
    d.m_RejectCode = r.m_RejectCode;
    d.m_RejectResponse = r.m_RejectResponse;
    d.m_OrderStatus = r.m_OrderStatus;
    d.m_Date = r.m_Date;
    d.m_TimeStamp = r.m_Timestamp;
    d.m_ExchDate = r.m_ExchDate;
    d.m_ExchTime = r.m_ExchTime;
    return d;
}

rec::DerivTradeCacheRec ToDerivTrade(const rec::TradeNoticeRec& r) {
    rec::DerivTradeCacheRec d{};
    SetText(d.m_PelkOrderID, GetText(r.m_PelkOrderCode));
    SetText(d.m_SecondaryOrderID, GetText(r.m_ExchangeOrderNo));
    SetText(d.m_ClOrdID, GetText(r.m_ClOrdID));
    SetText(d.m_TradeID, GetText(r.m_PelkTradeNo));
    SetText(d.m_ExchTrdRefNO, GetText(r.m_ExchangeTradeNo));
    SetText(d.m_ClientID, GetText(r.m_OnBehalfOfUser));
    SetText(d.m_Symbol, GetText(r.m_Symbol));
    d.m_Product = r.m_Product;
    d.m_CIFCode = r.m_CIFCode;
    d.m_ExDestination = r.m_Exchange;
    d.m_CashMargin = r.m_CashMargin;
    d.m_TradePrice = r.m_TradePrice;
    d.m_AvgTrdPrice = r.m_AvgPrice;
    d.m_TradeQuantity = r.m_TradeQuantity;
    d.m_RemainingQty = r.m_LeavesQty;
    d.m_TotalTradedToday = r.m_CumQty;
    d.m_OrderType = r.m_OrderType;
    d.m_OrderVerb = r.m_OrderVerb;
    d.m_Capacity = r.m_Capacity;
    d.m_TimeInForce = r.m_TimeInForce;
    d.m_OrderStatus = r.m_OrderStatus;
    d.m_SettlementNo = r.m_SettlementNo;
    d.m_LastTransDate = r.m_TransDate;
    d.m_TimeStamp = r.m_Timestamp;
    d.m_ExchLMDate = r.m_ExchgLMDate;
    d.m_ExchLMTime = r.m_ExchgLMTime;
    return d;
}

}  // namespace pelk::common
