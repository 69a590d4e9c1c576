#pragma once
// MatchOrders: the special-board equity orders between the order windows and the server link.
// The handler and the entry points it binds, shared by the request and the reply handlers.

#include <cstdint>
#include <string_view>

#include "pelk/common/order_entry_handler.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace matchorders {

using pelk::common::ConstBytes;

class MatchOrdersHandler final : public pelk::common::OrderEntryHandler {
public:
    MatchOrdersHandler();
};

// The component's one handler: its files publish, log and look up through it.
MatchOrdersHandler& Handler();

// The requests from the windows, each taken whole from its topic.
int32_t SendAdd(const pelk::records::OrderAddRec& r);
int32_t SendModify(const pelk::records::OrderModifyRec& r);
int32_t SendCancel(const pelk::records::OrderCancelRec& r);

// The server's replies and notices, given the code and the body behind the response code.
void OnAddAccept(std::string_view code, ConstBytes body);
void OnAddReject(std::string_view code, ConstBytes body);
void OnModifyAccept(std::string_view code, ConstBytes body);
void OnCancelReply(std::string_view code, ConstBytes body);
void OnCancelNotice(std::string_view code, ConstBytes body);
void OnModifyCancelReject(std::string_view code, ConstBytes body);
void HandleTrade(std::string_view code, ConstBytes body);

constexpr bool IsDerivativeProduct(int32_t product) {
    return product == 5 || product == 1 || product == 0 || product == 9;
}

}  // namespace matchorders
