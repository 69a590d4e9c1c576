// The day's spread orders of the generated market as the order download carries them: on the
// spread contract, with the order leg number that sends them to the spread order cache.
#include <algorithm>
#include <string>

#include "pelk/common/code_tables.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/sim/equity_orders.h"

namespace pelk::sim {

DayOrderRecord DaySpreadOrderOf(const gen::DaySpreadOrder& o, size_t n) {
    DayOrderRecord r;
    r.orderNo = o.orderNo;
    r.exchangeOrderNo = o.exchangeOrderNo;
    r.clOrdId = "DAYSP" + std::to_string(n + 1);
    r.client = o.client;
    r.unique = std::to_string(o.contract->token);
    r.instrument = o.contract;
    r.product = o.product;
    r.cif = std::max(0, common::CIFCodeFromCode(o.contract->instrumentClass));
    r.exchange = o.exchange;
    r.positionKind = o.positionKind;
    r.orderType = 1;
    r.side = o.side;
    r.price = o.price;
    r.quantity = o.quantity;
    r.executed = o.executed;
    r.average = o.executed > 0 ? o.price : 0;
    r.status = o.status;
    r.date = o.date;
    r.time = o.time;
    r.stamp = DayStamp(o.time, n + 500);  // apart from the day's plain orders
    r.spread = true;
    return r;
}

}  // namespace pelk::sim
