/*
 * Turns each kind of order and trade message into one common change record, so that the book needs
 * a single merge path for orders and one for trades. The shared field readers bring a message into
 * a common set of fields, and OrderChange or TradeChange fills the record from them. New and
 * downloaded orders pass a status check first and may give no record at all.
 */
#include "position.h"

#include "pelk/common/position_sources.h"

namespace derivholdings {
namespace {

using pelk::common::PositionOrderFields;
using pelk::common::PositionTradeFields;

// An order adds its quantity only in these statuses: pending, partially and fully executed,
// frozen, expired and pending ("0", "1", "2", "9", "C", "F").
bool CountedStatus(int32_t status) {
    switch (status) {
        case 0:
        case 1:
        case 2:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// A change record of another cash/margin code carries nothing more.
PositionRec OrderChange(const PositionOrderFields& f, bool withOrderPrice) {
    PositionRec r;
    r.CashMargin = f.cashMargin;
    if (HeldCashMargin(r.CashMargin)) {
        pelk::common::FillOrderChange(r, f, withOrderPrice);
    }
    return r;
}

PositionRec TradeChange(const PositionTradeFields& f) {
    PositionRec r;
    r.CashMargin = f.cashMargin;
    if (HeldCashMargin(r.CashMargin)) {
        pelk::common::FillTradeChange(r, f);
    }
    return r;
}

}  // namespace

std::optional<PositionRec> BuildFromOrderAdd(const pelk::common::TFOOrderAddResponse& m) {
    if (!CountedStatus(m.m_OrderStatus)) {
        return std::nullopt;
    }
    return OrderChange(pelk::common::OrderFieldsOf(m), true);
}

// No status check here: the quantity of an accepted modification is passed on whatever its status.
PositionRec BuildFromOrderModify(const pelk::common::TFOOrderModAccept& m) {
    return OrderChange(pelk::common::OrderFieldsOf(m), true);
}

// A cancellation passes false, as its record is built without an order price.
PositionRec BuildFromOrderCancel(const pelk::common::TFOOrderCancelAccept& m) {
    return OrderChange(pelk::common::OrderFieldsOf(m), false);
}

std::optional<PositionRec> BuildFromOrderRecord(const pelk::records::OrderCacheRec& r) {
    if (!CountedStatus(r.m_OrderStatus)) {
        return std::nullopt;
    }
    return OrderChange(pelk::common::OrderFieldsOf(r), true);
}

PositionRec BuildFromTradeNotice(const pelk::records::TradeNoticeRec& r) {
    return TradeChange(pelk::common::TradeFieldsOf(r));
}

PositionRec BuildFromTradeNotice(const pelk::records::DerivTradeCacheRec& r) {
    return TradeChange(pelk::common::TradeFieldsOf(r));
}

PositionRec BuildFromTradeRecord(const pelk::records::TradeCacheRec& r) {
    return TradeChange(pelk::common::TradeFieldsOf(r));
}

}  // namespace derivholdings
