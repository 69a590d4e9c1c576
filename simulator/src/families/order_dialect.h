#pragma once
// The order families of pelksim share one price-time engine (the equity family's): a family
// tells it, in an OrderDialect, under which codes and in which layouts its answers go out, and
// hands it each request's fields already read with its own request classes.

#include <cstdint>
#include <string_view>

#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"

namespace pelk::sim {

class Request;
class Simulator;

struct OrderDialect {
    // Codes of the answers; an empty code sends nothing for that step.
    const char* addReply;         // the response, also the refusal by the system
    const char* addNotice;        // the exchange's confirmation
    const char* triggered;        // a stop order triggered; empty: the confirmation's code
    const char* addRejectReply;   // refused at once ('I')
    const char* addRejectNotice;  // rejected by the exchange ('E')
    const char* modReply;
    const char* modNotice;
    const char* modRejectReply;
    const char* modRejectNotice;
    const char* cancelReply;
    const char* cancelNotice;
    const char* cancelRejectReply;
    const char* cancelRejectNotice;
    const char* trade;
    // Layouts over the equity order fields.
    const common::MessageLayout& addResponse;
    const common::MessageLayout& addReject;
    const common::MessageLayout& modAccept;
    const common::MessageLayout& cancelResponse;
    const common::MessageLayout& cancelAccept;
    const common::MessageLayout& rejection;
    // Trades as the derivative trade notification rather than the equity one.
    bool derivativeTrade = false;
    // The product of a refusal for an order the engine does not know.
    int32_t product = 2;
    // The family's orders are spread orders (one order over two legs).
    bool spread = false;
};

// Every family's dialect, so that an order kept in the day file finds its own again by the code
// of its add response.
void KnowDialect(const OrderDialect& dialect);
const OrderDialect* DialectOfAddReply(std::string_view code);

enum class OrderAction { Add, Modify, Cancel };

// The dialect of a plain derivative order of a product (5 futures and options, 1 and 8
// currency, 0 and 9 commodity); null for any other product.
const OrderDialect* DerivativeDialectOf(int32_t product);

// Runs a request of a family through the simulator's order engine, the fields read from its
// body by the family's own class. False when the simulator has no order engine.
bool RunOrderRequest(Simulator& simulator, Request& request, const OrderDialect& dialect,
                     OrderAction action, const common::EquityOrderFields& fields);

// Whether the session's user may trade for the client: a dealer for every client, an investor
// for its own id only, an unknown user for none.
bool ClientAllowed(const Request& request, std::string_view client);
// Whether the session may place orders for the client: ClientAllowed, and the client one of the
// investors the server knows.
bool OrderClientAllowed(const Simulator& simulator, const Request& request,
                        std::string_view client);

}  // namespace pelk::sim
