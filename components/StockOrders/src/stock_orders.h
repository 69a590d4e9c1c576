#pragma once
// StockOrders: the equity orders between the order windows and the server link. The handler
// and the entry points it binds, shared by the request, reply, trade and conversion handlers.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/message.h"
#include "pelk/common/order_entry_handler.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace stockorders {

using pelk::common::ConstBytes;

class StockOrdersHandler final : public pelk::common::OrderEntryHandler {
public:
    StockOrdersHandler();
};

// The component's one handler: its files publish, log and look up through it.
StockOrdersHandler& Handler();

// The local time of day as hhmmss, and the local date as yyyymmdd.
int32_t LocalTimeNumber();
int32_t LocalDateNumber();

// Unpacks a reply body into the message; false (with one ERR line naming the code) when it is
// short or malformed.
bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message);

// The requests from the windows, each taken whole from its topic.
int32_t SendOrderAdd(const pelk::records::OrderAddRec& r);
int32_t SendOrderModify(const pelk::records::OrderModifyRec& r);
int32_t SendOrderCancel(const pelk::records::OrderCancelRec& r);
int32_t OnBulkDeleteRequest(const pelk::records::BulkDeleteRec& r);
int32_t SendConvertToDelivery(const pelk::records::ConvertRequestRec& r);

// The server's replies and notices, given the reply code and the body behind the response code.
void OnOrderAddAccept(std::string_view code, ConstBytes body);
void OnOrderAddReject(std::string_view code, ConstBytes body);
void OnOrderModifyAccept(std::string_view code, ConstBytes body);
void OnOrderCancelReply(std::string_view code, ConstBytes body);
void OnOrderCancelNotice(std::string_view code, ConstBytes body);
void OnOwnershipChange(std::string_view code, ConstBytes body);
void OnModifyCancelReject(std::string_view code, ConstBytes body);
void OnBulkDeleteDone(std::string_view code, ConstBytes body);
void OnTradeNotice(std::string_view code, ConstBytes body);
void OnConvertReply(std::string_view code, ConstBytes body);
void OnConvertNotice(std::string_view code, ConstBytes body);

// True for the derivative products 5, 1, 0 and 9.
constexpr bool IsDerivativeProduct(int32_t product) {
    return product == 5 || product == 1 || product == 0 || product == 9;
}

}  // namespace stockorders
