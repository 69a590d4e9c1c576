/*
 * Ties an order entry window's handler to the messaging base and to the order book links.
 * Initialise attaches the dispatcher, binds the links and then subscribes; UnInitialise undoes
 * this starting with the subscriptions. The remaining methods are thin forwards to the shared
 * send, publish and log functions.
 */
#include "pelk/common/order_entry_handler.h"

namespace pelk::common {

int32_t OrderEntryHandler::Subscribe() {
    return SubscribeRows(*this, topics_);
}

int32_t OrderEntryHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t OrderEntryHandler::Initialise() {
    AttachDispatcher();
    // Binding comes before Subscribe, so a reply delivered after subscribing can already query the
    // order caches. The spread book is bound only when spread orders are sent.
    links_.Bind(spreadOrders_ == SpreadOrders::Sent);
    return Subscribe();
}

int32_t OrderEntryHandler::UnInitialise() {
    // The result of unsubscribing is dropped, so the tail of the shutdown runs even if it fails.
    UnSubscribe();
    return UnInitialiseTail();
}

bool OrderEntryHandler::DerivOrderCached(std::string_view orderNo) const {
    return links_.derivCache.Holds(orderNo);
}

bool OrderEntryHandler::SpreadOrderCached(std::string_view orderNo) const {
    return links_.spreadCache.Holds(orderNo);
}

int32_t OrderEntryHandler::SendRequest(std::string_view code, std::string_view clientId,
                                       const TBaseMessage& body) const {
    return SendOrderRequest(*this, code, clientId, body);
}

int32_t OrderEntryHandler::Publish(std::string_view topic, const void* data, int32_t length) const {
    return SendMsg(topic, data, length);
}

void OrderEntryHandler::Log(std::string_view text) const {
    WriteLog(2, 2, text);
}

bool OrderEntryHandler::Logging() const {
    return Logs(2);
}

void OrderEntryHandler::LogObject(const TBaseMessage& message) const {
    WriteLogObject(2, 2, message);
}

int32_t OrderEntryHandler::PublishLine(std::string_view text, int32_t kind, int32_t origin) const {
    return PublishOrderMessage(*this, text, kind, origin);
}

}  // namespace pelk::common
