/*
 * Builds, filters, merges and releases cached order entries. An entry is filled from a downloaded
 * cache record or from an investor record. A later change is then either completed from the stored
 * entry by KeepStored or folded into it by ApplyRejection or ApplyTrade, which overwrite only a
 * few fields. For lookups, a filter record and an entry are each turned into plain keys, which
 * Matches compares. No locking is done here, so callers that share entries between threads must do
 * it.
 */
#include "pelk/common/order_cache.h"

#include <cstdlib>

#include "pelk/common/strings.h"
#include "pelk/common/trade_filter.h"

namespace pelk::common {

// Each criterion passes when it holds its wildcard or equals the order's key, and all of them must
// pass. The text wildcard is exactly "ALL", so "all" or an empty filter text is compared
// literally. An order without a number never matches, even if every criterion is a wildcard.
bool OrderFilterFields::Matches(const OrderFilterKeys& o) const {
    return !o.orderRef.empty() && (status == kAnyStatus || status == o.status) &&
           (exchange == kAnyExchange || exchange == o.exchange) &&
           (product == kAnyProduct || product == o.product) &&
           (segment == kAnySegment || segment == o.segment) &&
           (investor == "ALL" || investor == o.investor) &&
           (orderRef == "ALL" || orderRef == o.orderRef) &&
           (uniqueSymbol == "ALL" || uniqueSymbol == o.uniqueSymbol);
}

OrderFilterFields OrderFilterFieldsOf(const records::SnapshotFilterRec& f) {
    OrderFilterFields fields;
    fields.status = f.StatusFilter;
    fields.exchange = f.ExchangeFilter;
    fields.product = f.InstrumentKindFilter;
    fields.segment = f.PositionKindFilter;
    fields.investor = WideToChar(f.InvestorFilter);
    fields.orderRef = WideToChar(f.OrderFilter);
    fields.uniqueSymbol = WideToChar(f.SymbolFilter);
    return fields;
}

OrderFilterKeys FilterKeysOf(const OrderEntry& o) {
    // The braces fill the keys by position, so this sequence must follow the member order of
    // OrderFilterKeys.
    return {o.OrderNo,
            o.Status,
            o.Exchange,
            o.ProductType,
            o.PositionKind,
            FilterText(o.ClientId),
            FilterText(o.UniqueSymbol)};
}

void TakeDownloadNumbers(OrderEntry& o, const records::OrderCacheRec& r) {
    TakeOrderKind(o, r);
    o.Percentage = r.m_MktPercentage;
    o.TotalQty = r.m_TotalQty;
    o.PendingQty = r.m_RemainQty;
    o.ExecutedQty = r.m_ExecutedQty;
    o.AveragePrice = r.m_AvgPrice;
    o.DisclosedQty = r.m_DispQty;
    o.MinFillQty = r.m_MinQty;
    o.FillType = r.m_TimeInForce;
    o.ValidityDate = r.m_ExpiryDate;
    o.RejectCode = r.m_RejectionCode;
    o.Status = r.m_OrderStatus;
    o.SubStatus = r.m_SubOrderStatus;
    o.ExchangeDate = r.m_ExchLmDate;
    o.ExchangeTime = r.m_ExchLmTime;
    o.LastChangeDate = r.m_LastModifiedDate;
    o.Timestamp = r.m_EightByteValue;
    // Rank is derived from Status, so this must stay after Status is taken from the record.
    o.Rank = StatusRank(o.Status);
}

void TakeInvestorFields(OrderEntry& o, const records::InvestorOrderRec& r) {
    o.ProductType = r.rec_InstrumentType;
    o.Exchange = r.rec_Exchange;
    o.PositionKind = r.rec_Product;
    o.OrderType = r.rec_OrderType;
    o.Side = r.rec_BuySell;
    o.Price = r.rec_Price;
    o.TriggerPrice = r.rec_TriggerPrice;
    o.Percentage = r.rec_Percentage;
    o.TotalQty = r.rec_TotalQty;
    o.PendingQty = r.rec_PendingQty;
    o.ExecutedQty = r.rec_ExecutedQty;
    o.DisclosedQty = r.rec_DisclosedQty;
    o.MinFillQty = r.rec_MinQty;
    o.FillType = r.rec_FillType;
    o.ValidityDate = r.rec_ValidityDate;
    o.RejectCode = r.rec_RejectCode;
    o.Status = r.rec_Status;
    o.SubStatus = r.rec_SubStatus;
    o.LastChangeDate = r.rec_OrderDate;
    // The time arrives as decimal text: "93015" gives 93015, and text that does not start with a
    // number gives 0.
    o.Timestamp = std::strtoll(WideToChar(r.rec_OrderTime).c_str(), nullptr, 10);
    // One blank; assigned by count, as GCC 12 warns falsely (-Wrestrict) on the literal here.
    o.Settlor.assign(1, ' ');
}

void KeepStored(const OrderEntry& stored, OrderEntry& change, OrderKeep keep) {
    // Rank is carried over whatever the flags say; each flag below decides whether a stored value
    // replaces the one in the change.
    change.Rank = stored.Rank;
    if (keep.side) {
        change.Side = stored.Side;
    }
    if (keep.averagePrice) {
        change.AveragePrice = stored.AveragePrice;
    }
    if (keep.percentage) {
        change.Percentage = stored.Percentage;
    }
    if (keep.rejectCode) {
        change.RejectCode = stored.RejectCode;
    }
    if (keep.settlor) {
        change.Settlor = stored.Settlor;
    }
    if (keep.exchangeTimes) {
        change.ExchangeDate = stored.ExchangeDate;
        change.ExchangeTime = stored.ExchangeTime;
    }
}

// Quantities, prices and Rank of the stored entry stay as they are, and SubStatus gets a constant
// instead of the value in the change.
void ApplyRejection(OrderEntry& stored, const OrderEntry& change) {
    stored.ExchangeOrderNo = change.ExchangeOrderNo;
    stored.ClientId = change.ClientId;
    stored.Status = change.Status;
    stored.RejectCode = change.RejectCode;
    stored.LastChangeDate = change.LastChangeDate;
    stored.Timestamp = change.Timestamp;
    stored.SubStatus = 11;
}

// Moves only the fill progress, status and times; side, order price, RejectCode, SubStatus and
// Rank keep their stored values.
void ApplyTrade(OrderEntry& stored, const OrderEntry& change) {
    stored.PendingQty = change.PendingQty;
    stored.ExecutedQty = change.ExecutedQty;
    stored.AveragePrice = change.AveragePrice;
    stored.Status = change.Status;
    stored.LastChangeDate = change.LastChangeDate;
    stored.Timestamp = change.Timestamp;
    stored.ExchangeDate = change.ExchangeDate;
    stored.ExchangeTime = change.ExchangeTime;
}

void FreeOrderRowTexts(records::OrderRowRec& row) {
    // The loop walks the addresses of the members, so each can be nulled once its string is freed
    // and the row keeps no dangling pointer.
    for (char16_t** text :
         {&row.OrderRef, &row.InvestorId, &row.Symbol, &row.ExchangeOrderNo, &row.Timestamp,
          &row.Series, &row.Settlor, &row.BoardCode, &row.ReferenceId}) {
        platform::SysFreeString(*text);
        *text = nullptr;
    }
}

}  // namespace pelk::common
