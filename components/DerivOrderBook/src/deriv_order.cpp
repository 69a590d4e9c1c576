#include "deriv_order.h"

#include <charconv>

#include "pelk/common/message.h"
#include "pelk/common/status_transition.h"
#include "pelk/common/strings.h"

namespace derivorderbook {
namespace {

using pelk::common::GetText;

std::string Cut(std::string_view text, size_t width) {
    return std::string(text.substr(0, width));
}

int16_t RankOf(int32_t status) {
    return static_cast<int16_t>(pelk::common::StatusRank(status));
}

// The parts that an add, a modification and a cancellation carry alike.
template <typename Rec>
void TakeOrderHead(DerivOrder& o, const Rec& r) {
    o.orderRef = TrimmedWithin(GetText(r.m_PelkOrderID), kOrderRefWidth);
    o.exchangeOrderNo = Cut(GetText(r.m_SecondaryOrderID), kExchangeOrderNoWidth);
    o.clientOrderRef = Cut(GetText(r.m_ClOrdID), kClientOrderRefWidth);
    o.clientId = Cut(GetText(r.m_ClientID), kClientIdWidth);
    o.legNo = r.m_LegNo;
    o.uniqueSymbol = Cut(GetText(r.m_Symbol), kUniqueSymbolWidth);
    o.product = r.m_Product;
    o.exchange = r.m_ExDestination;
    o.segment = r.m_CashMargin;
    o.orderType = r.m_OrderType;
    o.side = r.m_OrderVerb;
    o.price = r.m_Price;
    o.triggerPrice = r.m_StopPx;
    o.totalQty = r.m_OrderQty;
    o.pendingQty = r.m_LeavesQty;
    o.executedQty = r.m_CumQty;
    o.disclosedQty = r.m_MaxFloor;
    o.minQty = r.m_MinQty;
    o.fillType = r.m_TimeInForce;
    o.validityDate = r.m_ExpiryDate;
    o.status = r.m_OrderStatus;
    o.subStatus = r.m_SubOrderStatus;
    o.exchangeDate = r.m_ExchgLMDate;
    o.exchangeTime = r.m_ExchgLMTime;
    o.timeStamp = r.m_TimeStamp;
}

// A modification or a cancellation accepted: no average price, percentage or reject code.
template <typename Rec>
DerivOrder FromAccepted(const Rec& r) {
    DerivOrder o;
    TakeOrderHead(o, r);
    o.orderLegNo = r.m_OrderLegNumber;
    o.lastChangeDate = r.m_Date;
    o.settlor = Cut(GetText(r.m_Settlor), kSettlorWidth);
    return o;
}

// A decimal text as a 64-bit number: its leading digits, 0 when there are none.
int64_t DecimalValue(std::string_view text) {
    text = pelk::common::TrimPad(text, ' ');
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string TrimmedWithin(std::string_view text, size_t width) {
    return std::string(pelk::common::TrimPad(text.substr(0, width), ' '));
}

void CopyFields(DerivOrder& to, const DerivOrder& from, FieldSet fields) {
    const auto take = [fields](Field field, auto& dst, const auto& src) {
        if ((fields & field) != 0) {
            dst = src;
        }
    };
    take(kOrderRef, to.orderRef, from.orderRef);
    take(kExchangeOrderNo, to.exchangeOrderNo, from.exchangeOrderNo);
    take(kClientOrderRef, to.clientOrderRef, from.clientOrderRef);
    take(kClientId, to.clientId, from.clientId);
    take(kLegs, to.legNo, from.legNo);
    take(kLegs, to.orderLegNo, from.orderLegNo);
    take(kUniqueSymbol, to.uniqueSymbol, from.uniqueSymbol);
    take(kProduct, to.product, from.product);
    take(kExchange, to.exchange, from.exchange);
    take(kSegment, to.segment, from.segment);
    take(kOrderType, to.orderType, from.orderType);
    take(kSide, to.side, from.side);
    take(kPrice, to.price, from.price);
    take(kTriggerPrice, to.triggerPrice, from.triggerPrice);
    take(kAvgPrice, to.avgPrice, from.avgPrice);
    take(kPercentage, to.percentage, from.percentage);
    take(kTotalQty, to.totalQty, from.totalQty);
    take(kPendingQty, to.pendingQty, from.pendingQty);
    take(kExecutedQty, to.executedQty, from.executedQty);
    take(kDisclosedQty, to.disclosedQty, from.disclosedQty);
    take(kMinQty, to.minQty, from.minQty);
    take(kFillType, to.fillType, from.fillType);
    take(kValidityDate, to.validityDate, from.validityDate);
    take(kStatus, to.status, from.status);
    take(kSubStatus, to.subStatus, from.subStatus);
    take(kLastChangeDate, to.lastChangeDate, from.lastChangeDate);
    take(kTimeStamp, to.timeStamp, from.timeStamp);
    take(kExchangeDate, to.exchangeDate, from.exchangeDate);
    take(kExchangeTime, to.exchangeTime, from.exchangeTime);
    take(kRejectCode, to.rejectCode, from.rejectCode);
    take(kRank, to.rank, from.rank);
    take(kSettlor, to.settlor, from.settlor);
    take(kBrokerType, to.brokerType, from.brokerType);
}

UpdateRule RuleOf(OrderMessage message) {
    // The fields a modification or a cancellation takes over: every text but the settlor and
    // the order's terms and state; not the average price, the percentage or the broker type.
    constexpr FieldSet kAccepted =
        kOrderRef | kExchangeOrderNo | kClientOrderRef | kClientId | kUniqueSymbol | kLegs |
        kProduct | kExchange | kSegment | kOrderType | kSide | kPrice | kTriggerPrice | kTotalQty |
        kPendingQty | kExecutedQty | kDisclosedQty | kMinQty | kFillType | kValidityDate | kStatus |
        kSubStatus | kLastChangeDate | kTimeStamp | kExchangeDate | kExchangeTime;
    constexpr FieldSet kAdded = kAllFields & ~(kAvgPrice | kBrokerType | kRank);
    using Test = UpdateRule::Test;
    switch (message) {
        case OrderMessage::Download:
            return {Test::RankNotLower, kAllFields & ~(kRank | kBrokerType), true, true};
        case OrderMessage::Added:
            return {Test::Transition, kAdded, true, true};
        case OrderMessage::ModifyAccepted:
            return {Test::None, kAccepted | kRejectCode, true, true};
        case OrderMessage::CancelAccepted:
        case OrderMessage::OwnershipChanged:
            return {Test::None, kAccepted, true, true};
        case OrderMessage::Rejected:
            return {Test::None,
                    kOrderRef | kExchangeOrderNo | kClientOrderRef | kClientId | kLegs | kStatus |
                        kSubStatus | kLastChangeDate | kTimeStamp | kRejectCode,
                    true, true};
        case OrderMessage::Traded:
            return {Test::None,
                    kPendingQty | kExecutedQty | kAvgPrice | kStatus | kLastChangeDate |
                        kTimeStamp | kExchangeDate | kExchangeTime,
                    true, false};
        case OrderMessage::InvestorModify:
            return {Test::None, kAdded & ~(kExchangeDate | kExchangeTime), false, true};
    }
    return {};
}

DerivOrder FromDownload(const pelk::records::OrderCacheRec& r) {
    DerivOrder o;
    o.orderRef = TrimmedWithin(GetText(r.m_OrderID), kOrderRefWidth);
    o.exchangeOrderNo = Cut(GetText(r.m_ExchRefNo), kExchangeOrderNoWidth);
    o.clientOrderRef = Cut(GetText(r.m_ClOrdID), kClientOrderRefWidth);
    o.clientId = Cut(GetText(r.m_OnbehalfOfUser), kClientIdWidth);
    o.legNo = r.m_LegNo;
    o.orderLegNo = r.m_OrderLegNo;
    o.uniqueSymbol = Cut(GetText(r.m_Symbol), kUniqueSymbolWidth);
    o.product = r.m_Product;
    o.exchange = r.m_ExDestination;
    o.segment = r.m_CashMargin;
    o.orderType = r.m_OrderType;
    o.side = r.m_OrderVerb;
    o.price = r.m_Price;
    o.triggerPrice = r.m_StopPx;
    o.avgPrice = r.m_AvgPrice;
    o.percentage = r.m_MktPercentage;
    o.totalQty = r.m_TotalQty;
    o.pendingQty = r.m_RemainQty;
    o.executedQty = r.m_ExecutedQty;
    o.disclosedQty = r.m_DispQty;
    o.minQty = r.m_MinQty;
    o.fillType = r.m_TimeInForce;
    o.validityDate = r.m_ExpiryDate;
    o.status = r.m_OrderStatus;
    o.subStatus = r.m_SubOrderStatus;
    o.lastChangeDate = r.m_LastModifiedDate;
    o.timeStamp = r.m_EightByteValue;
    o.exchangeDate = r.m_ExchLmDate;
    o.exchangeTime = r.m_ExchLmTime;
    o.rejectCode = r.m_RejectionCode;
    o.rank = RankOf(o.status);
    o.settlor = Cut(GetText(r.m_ExtraText), kSettlorWidth);
    o.brokerType = r.m_BrokerType;
    return o;
}

DerivOrder FromAdded(const pelk::records::DerivOrderCacheRec& r) {
    DerivOrder o;
    TakeOrderHead(o, r);
    o.orderLegNo = r.m_OrderLegNo;
    o.percentage = r.m_MktProtection;
    o.rejectCode = r.m_RejectCode;
    o.lastChangeDate = r.m_LastTransDate;
    o.rank = RankOf(o.status);
    o.settlor = Cut(GetText(r.m_Text12), kSettlorWidth);
    return o;
}

DerivOrder FromModifyAccepted(const pelk::records::DerivModifyCacheRec& r) {
    return FromAccepted(r);
}

DerivOrder FromCancelAccepted(const pelk::records::DerivCancelCacheRec& r) {
    return FromAccepted(r);
}

DerivOrder FromOwnershipChanged(const pelk::records::DerivCancelCacheRec& r) {
    DerivOrder o = FromCancelAccepted(r);
    o.status = kStatusOwnershipChanged;
    o.brokerType = r.m_BrokerType;
    return o;
}

DerivOrder FromRejected(const pelk::records::DerivRejectCacheRec& r) {
    DerivOrder o;
    o.orderRef = TrimmedWithin(GetText(r.m_PelkOrderID), kOrderRefWidth);
    o.exchangeOrderNo = Cut(GetText(r.m_SecondaryOrderID), kExchangeOrderNoWidth);
    o.clientOrderRef = Cut(GetText(r.m_ClOrdID), kClientOrderRefWidth);
    o.clientId = Cut(GetText(r.m_ClientID), kClientIdWidth);
    o.legNo = r.m_LegNo;
    o.orderLegNo = r.m_OrderLegNumber;
    o.rejectCode = r.m_RejectCode;
    o.status = r.m_OrderStatus;
    // A rejection carries no sub-status: it has none.
    o.subStatus = kStatusNone;
    o.lastChangeDate = r.m_Date;
    o.timeStamp = r.m_TimeStamp;
    o.exchangeDate = r.m_ExchDate;
    o.exchangeTime = r.m_ExchTime;
    return o;
}

DerivOrder FromTraded(const pelk::records::DerivTradeCacheRec& r) {
    DerivOrder o;
    o.orderRef = TrimmedWithin(GetText(r.m_PelkOrderID), kOrderRefWidth);
    o.product = r.m_Product;
    o.exchange = r.m_ExDestination;
    o.side = r.m_OrderVerb;
    o.avgPrice = r.m_AvgTrdPrice;
    o.pendingQty = r.m_RemainingQty;
    o.executedQty = r.m_TotalTradedToday;
    o.status = r.m_OrderStatus;
    o.lastChangeDate = r.m_LastTransDate;
    o.timeStamp = r.m_TimeStamp;
    o.exchangeDate = r.m_ExchLMDate;
    o.exchangeTime = r.m_ExchLMTime;
    return o;
}

DerivOrder FromInvestorOrder(const pelk::records::InvestorOrderRec& r, std::string uniqueSymbol) {
    using pelk::common::WideToChar;
    DerivOrder o;
    o.orderRef = TrimmedWithin(WideToChar(r.rec_OrderRefNo), kOrderRefWidth);
    o.exchangeOrderNo = Cut(pelk::common::TrimPad(WideToChar(r.rec_ExchRefNo), ' '), 12);
    o.clientOrderRef = Cut(WideToChar(r.rec_Text112), kClientOrderRefWidth);
    o.clientId = Cut(WideToChar(r.rec_InvestorId), kClientIdWidth);
    o.legNo = r.rec_Word0;
    o.orderLegNo = r.rec_Word2;
    o.uniqueSymbol = Cut(uniqueSymbol, kUniqueSymbolWidth);
    o.product = r.rec_InstrumentType;
    o.exchange = r.rec_Exchange;
    o.segment = r.rec_Product;
    o.orderType = r.rec_OrderType;
    o.side = r.rec_BuySell;
    o.price = r.rec_Price;
    o.triggerPrice = r.rec_TriggerPrice;
    o.percentage = r.rec_Percentage;
    o.totalQty = r.rec_TotalQty;
    o.pendingQty = r.rec_PendingQty;
    o.executedQty = r.rec_ExecutedQty;
    o.disclosedQty = r.rec_DisclosedQty;
    o.minQty = r.rec_MinQty;
    o.fillType = r.rec_FillType;
    o.validityDate = r.rec_ValidityDate;
    o.rejectCode = r.rec_RejectCode;
    o.status = r.rec_Status;
    o.subStatus = r.rec_SubStatus;
    o.lastChangeDate = r.rec_OrderDate;
    o.timeStamp = DecimalValue(WideToChar(r.rec_OrderTime));
    o.settlor.assign(1, ' ');
    return o;
}

}  // namespace derivorderbook
