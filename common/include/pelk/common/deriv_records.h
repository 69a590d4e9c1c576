#pragma once
// The equity order records in the layouts of the derivative topics: the derivative caches read one
// layout per topic, the one the derivative order component writes, so a reply or trade of a
// derivative product is converted before it is published there. Texts are cut to their slots.

#include "pelk/records/deriv_orders.h"
#include "pelk/records/orders.h"

namespace pelk::common {

pelk::records::DerivOrderCacheRec ToDerivAdd(const pelk::records::OrderAddCacheRec& r);
pelk::records::DerivModifyCacheRec ToDerivModify(const pelk::records::OrderModifyCacheRec& r);
pelk::records::DerivCancelCacheRec ToDerivCancel(const pelk::records::OrderCancelCacheRec& r);
pelk::records::DerivRejectCacheRec ToDerivReject(const pelk::records::OrderRejectCacheRec& r);
pelk::records::DerivTradeCacheRec ToDerivTrade(const pelk::records::TradeNoticeRec& r);

}  // namespace pelk::common
