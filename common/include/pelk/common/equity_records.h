#pragma once
// The equity order caches' records filled from the equity order answers: the add record of an
// acceptance or a rejection, the modification, cancellation and rejection records and the
// trade notice. StockOrders and MatchOrders fill them the same way; what differs (the broker
// type slot, the product key) each sets afterwards.

#include <cstdint>

#include <string>
#include <string_view>

#include "pelk/common/equity_orders.h"
#include "pelk/common/lookups.h"
#include "pelk/common/notification_text.h"
#include "pelk/common/trade_notification.h"
#include "pelk/records/orders.h"

namespace pelk::common {

records::OrderAddCacheRec EquityAddRecord(const EquityOrderFields& m);
records::OrderModifyCacheRec EquityModifyRecord(const EquityOrderFields& m);
records::OrderCancelCacheRec EquityCancelRecord(const EquityOrderFields& m, int32_t brokerType);
// The order number is stored with its blanks removed.
records::OrderRejectCacheRec EquityRejectRecord(const EquityOrderFields& m);
records::TradeNoticeRec EquityTradeRecord(const TradeNotificationFields& m);

// The symbol the user reads: the equity display symbol, or the derivative contract; at most 49
// characters.
std::string OrderDisplaySymbol(const ScripLookups& scrip, int32_t product, std::string_view unique,
                               int32_t exchange);
// The values every equity order line takes from the answer.
OrderEventRec EquityOrderEvent(const ScripLookups& scrip, const EquityOrderFields& m,
                               std::string_view title, std::string_view code);

}  // namespace pelk::common
