#pragma once
// StockOrders: the equity orders between the order windows and the server link. The handler
// and the entry points it binds, shared by the request, reply, trade and conversion handlers.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace stockorders {

using pelk::common::ConstBytes;

class StockOrdersHandler final : public pelk::common::BusinessHandler {
public:
    static StockOrdersHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;
};

// The instrument master's lookups and the settings getters bound at Initialise.
const pelk::common::ScripLookups& Scrip();
const pelk::common::SettingLookups& Settings();

// Whether the derivative order cache or the spread order cache holds the order (the number
// with its blanks removed). A cache that did not bind holds nothing.
bool DerivOrderCached(std::string_view orderNo);
bool SpreadOrderCached(std::string_view orderNo);

// Publishing, logging and the status lines, under the component's identifier.
int32_t Publish(std::string_view topic, const void* data, int32_t length);
void Log(std::string_view text);
// Whether the journal keeps the lines Log writes, so that a caller builds none it would drop.
bool Logging();
void LogObject(const pelk::common::TBaseMessage& message);
// One line for the message window: origin 1 "    Pelk : ", origin 2 "    Exch : ", then the
// text, cut to the 599 characters of the line; kind 0 or 4 selects the window's list.
int32_t PublishOrderMessage(std::string_view text, int32_t kind, int32_t origin);

// The common sending steps: the request header with the code and the client, the packed body,
// the transport block on "PELKRETQ" with the length of its used part, the body's Dump logged.
// The result of the publish, or kNotBound when the request does not pack.
int32_t SendRequest(std::string_view code, std::string_view clientId,
                    const pelk::common::TBaseMessage& body);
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
