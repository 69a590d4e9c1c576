#pragma once
// What the order components share on their roads to the server and back: sending a request as
// a transport block on "PELKRETQ", one line for the message window on "UIORDADDRSP", reading a
// reply delivery (its response code and body), unpacking a body with one ERR line when it does
// not fit, and the bulk-order result file.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"

namespace pelk::common {

// Packs the request header (code, client) and the body into a transport block, logs the body's
// Dump and publishes the block on "PELKRETQ" under the handler's identifier with the length of
// its used part. The publish's result, or kNotBound (and one ERR line) when it does not pack.
int32_t SendOrderRequest(const BusinessHandler& handler, std::string_view code,
                         std::string_view clientId, const TBaseMessage& body);

// One line for the message window: origin 1 "    Pelk : ", origin 2 "    Exch : ", 0 nothing,
// then the text, cut to the 599 characters of the line; kind 0 or 4 selects the window's list.
int32_t PublishOrderMessage(const BusinessHandler& handler, std::string_view text, int32_t kind,
                            int32_t origin);

// A reply or notification as the routers deliver it: the response code, then the body.
struct ReplyDelivery {
    int32_t responseCode = 0;
    ConstBytes body;
};
// The delivery on a topic, or nothing (one ERR line) when it is shorter than the response code.
std::optional<ReplyDelivery> ReadReplyDelivery(const char16_t* topic, const void* data,
                                               intptr_t length);

// Unpacks a body into the message; false (with one ERR line naming the code) when it is short
// or malformed.
bool UnpackReply(std::string_view code, ConstBytes body, TBaseMessage& message);

// Appends one line to "BulkOrderFile.csv" in the stats folder (File_Stats, else the fixed
// folder of the installation), opened for each line. A failure is logged and the line lost.
void AppendBulkOrderLine(std::string_view line);

}  // namespace pelk::common

namespace pelk::common {

// An order cache's answer to "do you hold this order", bound by name: its existence query,
// or its time query where the library has no existence query. A cache that did not bind
// holds nothing.
class OrderCacheLink {
public:
    void Bind(const char* library, const char* exists, const char* time);
    // The number is asked with its blanks removed.
    bool Holds(std::string_view orderNo) const;

private:
    using QueryFn = int32_t(const char*);
    std::atomic<QueryFn*> exists_{nullptr};
    std::atomic<QueryFn*> time_{nullptr};
};

// What an order entry component binds at its start, before it subscribes: the scrip and
// setting lookups, the display-exchange entry, and the order caches it asks whether it knows an
// order.
struct OrderEntryLinks {
    ScripLookups scrip;
    SettingLookups settings;
    OrderCacheLink derivCache;
    OrderCacheLink spreadCache;  // bound only for a component that sends spread orders
    void Bind(bool spreadOrders);
};

// The body of a reply topic's callback: reads the delivery, and runs handle(code, body) when
// its response code is 0 (or whatever it is, with anyResponseCode); an exception thrown by the
// handling is logged with the failure text and the delivery dropped. Returns 0.
using ReplyHandling = void (*)(std::string_view code, ConstBytes body);
int32_t TakeReply(const char16_t* topic, const void* data, intptr_t length, bool anyResponseCode,
                  std::string_view failure, ReplyHandling handle);

}  // namespace pelk::common
