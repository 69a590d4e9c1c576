#pragma once
// The handler of an order entry component (StockOrders, DerivEntry, MatchOrders): Initialise
// attaches the bus and the log and binds the lookups and the order caches before the topic
// table is subscribed, so that no delivery finds an entry point unset; UnSubscribe removes
// everything subscribed. The component's files publish, log and look up through it.
//
//   class DerivEntryHandler final : public pelk::common::OrderEntryHandler {
//   public:
//       DerivEntryHandler() : OrderEntryHandler(kTopics, SpreadOrders::Sent) {}
//   };

#include <cstdint>
#include <span>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/topic_table.h"

namespace pelk::common {

class OrderEntryHandler : public BusinessHandler {
public:
    // Whether the component sends spread orders, and so asks the spread order cache too.
    enum class SpreadOrders { Sent, NotSent };

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;

    // The instrument master's lookups and the settings getters bound at Initialise.
    const ScripLookups& Scrip() const { return links_.scrip; }
    const SettingLookups& Settings() const { return links_.settings; }
    // Whether the derivative or the spread order cache holds the order (the number with its
    // blanks removed). A cache that did not bind holds nothing.
    bool DerivOrderCached(std::string_view orderNo) const;
    bool SpreadOrderCached(std::string_view orderNo) const;

    // A request to the server: the header with the code and the client and the packed body, as
    // a transport block on "PELKRETQ" (SendOrderRequest); the publish's result, or kNotBound
    // when the request does not pack.
    int32_t SendRequest(std::string_view code, std::string_view clientId,
                        const TBaseMessage& body) const;
    // Publishing and logging under the component's identifier; its log lines are type 2,
    // subtype 2, and Logging says whether the journal keeps them, so that a caller builds none
    // it would drop.
    int32_t Publish(std::string_view topic, const void* data, int32_t length) const;
    void Log(std::string_view text) const;
    bool Logging() const;
    void LogObject(const TBaseMessage& message) const;
    // One line for the message window: origin 1 "    Pelk : ", origin 2 "    Exch : ", then
    // the text, cut to the 599 characters of the line; kind 0 or 4 selects the window's list.
    int32_t PublishLine(std::string_view text, int32_t kind, int32_t origin) const;

protected:
    OrderEntryHandler(std::span<const TopicRow> topics, SpreadOrders spreadOrders)
        : topics_(topics), spreadOrders_(spreadOrders) {}

private:
    const std::span<const TopicRow> topics_;
    const SpreadOrders spreadOrders_;
    OrderEntryLinks links_;
};

}  // namespace pelk::common
