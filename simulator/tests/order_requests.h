#pragma once
// Requests the tests' desks send, as the workstation's order windows build them.

#include <cstdint>
#include <string_view>

#include "pelk/common/equity_orders.h"
#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim::testing {

// An equity order of a client on the instrument: a limit order, or a market order at price 0;
// for the day (1) unless another kind of position is given (0 delivery).
inline pelk::common::TEquityOrderAddRequest EquityOrder(const InstrumentState& s,
                                                        std::string_view client, int32_t side,
                                                        int32_t quantity, int32_t price,
                                                        int32_t positionKind = 1) {
    pelk::common::TEquityOrderAddRequest q;
    q.SetClOrdID("Test");
    q.SetClientID(client);
    q.SetSymbol(s.symbol);
    q.SetProduct(2);
    q.SetExDestination(s.exchange);
    q.SetCashMargin(positionKind);
    q.SetOrderType(price == 0 ? 0 : 1);
    q.SetOrderVerb(side);
    q.SetPrice(price);
    q.SetOrderQty(quantity);
    q.SetTimeInForce(0);
    q.SetPriceProtect('N');
    return q;
}

}  // namespace pelk::sim::testing
