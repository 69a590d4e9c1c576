#pragma once
// A position of the day per (symbol, client, cash/margin), and the change record every incoming
// order or trade message is first turned into.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/common/fo_order_messages.h"
#include "pelk/common/position_cache.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace derivholdings {

inline constexpr size_t kTextWidth = 12;  // symbol and client

struct PositionRec : pelk::common::PositionFigures {
    std::string Symbol;    // the unique symbol, blanks removed
    std::string ClientId;  // blanks removed
    int32_t Product = 0;
    int32_t CashMargin = 0;  // only 0 and 1 are held
    int32_t MarketValue = 0;
};

using pelk::common::HeldDifference;
using pelk::common::Outcome;
using pelk::common::OutcomeOf;
using pelk::common::Product;
using pelk::common::Totals;

// Whether the cash/margin index is one the book holds.
constexpr bool HeldCashMargin(int32_t cashMargin) {
    return cashMargin == 0 || cashMargin == 1;
}

// The change records of the order notifications; an order add only in the counted statuses.
std::optional<PositionRec> BuildFromOrderAdd(const pelk::common::TFOOrderAddResponse& message);
PositionRec BuildFromOrderModify(const pelk::common::TFOOrderModAccept& message);
PositionRec BuildFromOrderCancel(const pelk::common::TFOOrderCancelAccept& message);
// A downloaded order ("ORDCACHE", "DRORDCACHE"), only in the counted statuses.
std::optional<PositionRec> BuildFromOrderRecord(const pelk::records::OrderCacheRec& rec);
// A trade notification: equity ("ORDTRDNOTF") or derivative ("DRORDTRDNOTF").
PositionRec BuildFromTradeNotice(const pelk::records::TradeNoticeRec& rec);
PositionRec BuildFromTradeNotice(const pelk::records::DerivTradeCacheRec& rec);
// A downloaded trade ("TRDCACHE", "DRTRDDWLDCACHE").
PositionRec BuildFromTradeRecord(const pelk::records::TradeCacheRec& rec);

}  // namespace derivholdings
