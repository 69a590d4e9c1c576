// The day's spread orders of the generated market as the order download carries them: on the
// spread contract, with the order leg number that sends them to the spread order cache; and the
// investors' own spread orders as their spread books list them, for the engine to work.
#include <algorithm>
#include <string>

#include "pelk/common/code_tables.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/sim/equity_orders.h"

namespace pelk::sim {
namespace {

// A spread order on its contract, as the books list it.
DayOrderRecord SpreadRecordOf(const gen::BookSpreadOrder& o, const gen::Instrument& contract,
                              int32_t product, int32_t exchange, int32_t positionKind) {
    DayOrderRecord r;
    r.orderNo = o.orderNo;
    r.exchangeOrderNo = o.exchangeOrderNo;
    r.client = o.client;
    r.unique = std::to_string(contract.token);
    r.instrument = &contract;
    r.product = product;
    r.cif = std::max(0, common::CIFCodeFromCode(contract.instrumentClass));
    r.exchange = exchange;
    r.positionKind = positionKind;
    r.orderType = 1;
    r.side = o.side;
    r.price = o.price;
    r.quantity = o.quantity;
    r.executed = o.executed;
    r.average = o.executed > 0 ? o.price : 0;
    r.status = o.status;
    r.date = o.date;
    r.time = o.time;
    r.stamp = o.stamp;
    r.spread = true;
    return r;
}

}  // namespace

DayOrderRecord DaySpreadOrderOf(const gen::DaySpreadOrder& o, size_t n) {
    DayOrderRecord r = SpreadRecordOf(o, *o.contract, o.product, o.exchange, o.positionKind);
    r.clOrdId = "DAYSP" + std::to_string(n + 1);
    r.stamp = DayStamp(o.time, n + 500);  // apart from the day's plain orders
    return r;
}

DayOrderRecord ListedSpreadOrderOf(const gen::BookSpreadOrder& o, const gen::Instrument& contract) {
    DayOrderRecord r = SpreadRecordOf(o, contract, 5, 0, 2);  // futures, NSE, carried forward
    r.clOrdId = "SP" + o.orderNo;
    return r;
}

}  // namespace pelk::sim
