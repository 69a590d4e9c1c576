#pragma once
// The equity order caches' records filled from the equity order answers: the add record of an
// acceptance or a rejection, the modification, cancellation and rejection records and the
// trade notice. StockOrders and MatchOrders fill them the same way; what differs (the broker
// type slot, the product key) each sets afterwards.

#include <cstdint>

#include "pelk/common/equity_orders.h"
#include "pelk/common/trade_notification.h"
#include "pelk/records/orders.h"

namespace pelk::common {

records::OrderAddCacheRec EquityAddRecord(const EquityOrderFields& m);
records::OrderModifyCacheRec EquityModifyRecord(const EquityOrderFields& m);
records::OrderCancelCacheRec EquityCancelRecord(const EquityOrderFields& m, int32_t brokerType);
// The order number is stored with its blanks removed.
records::OrderRejectCacheRec EquityRejectRecord(const EquityOrderFields& m);
records::TradeNoticeRec EquityTradeRecord(const TradeNotificationFields& m);

}  // namespace pelk::common
