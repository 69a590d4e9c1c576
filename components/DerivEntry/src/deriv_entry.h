#pragma once
// DerivEntry: the derivative orders between the order windows and the server link. The handler
// and the entry points it binds, shared by the request and the reply handlers.

#include <cstdint>
#include <string_view>

#include "pelk/common/order_entry_handler.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace deriventry {

using pelk::common::ConstBytes;

class DerivEntryHandler final : public pelk::common::OrderEntryHandler {
public:
    DerivEntryHandler();
};

// The component's one handler: its files publish, log and look up through it.
DerivEntryHandler& Handler();

// The requests from the windows, each taken whole from its topic.
int32_t SendAdd(const pelk::records::OrderAddRec& r);
int32_t SendModify(const pelk::records::OrderModifyRec& r);
int32_t SendCancel(const pelk::records::OrderCancelRec& r);
int32_t SendBulkDelete(const pelk::records::DerivBulkDeleteRec& r);

// The server's replies and notices, given the code and the body behind the response code.
void OnAddAccept(std::string_view code, ConstBytes body);
void OnAddReject(std::string_view code, ConstBytes body);
void OnModifyAccept(std::string_view code, ConstBytes body);
void CancelResponse(std::string_view code, ConstBytes body);
void CancelNotice(std::string_view code, ConstBytes body);
void OnModifyReject(std::string_view code, ConstBytes body);
void OnCancelReject(std::string_view code, ConstBytes body);
void HandleTrade(std::string_view code, ConstBytes body);

}  // namespace deriventry
