#pragma once
// A component's topics as one table whose rows point straight at typed handlers. Each row's
// callback is a function of its own, made from the handler, so a delivery is never matched
// against the codes a second time: the bus has already chosen the row.

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/order_publish.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"

namespace pelk::common {

struct TopicRow {
    const char* code;
    records::TopicCallback callback;
};

// The failure texts the order components add to a handling's exception in the journal.
inline constexpr char kRequestFailure[] = "Order Request  Fail...";
inline constexpr char kReplyFailure[] = "Order Response  Fail...";
inline constexpr char kTradeFailure[] = "TRADE NOTIFICATION  Fail...";

// A request from a window: the record taken whole (a short one is one ERR line and nothing
// else) and handed to send; an exception is logged under the topic, with the failure text when
// there is one.
template <typename Rec, auto Send, const char* Failure = nullptr>
int32_t RequestRow(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    try {
        if (const std::optional<Rec> r = records::RecordIn<Rec>(topic, data, length)) {
            Send(*r);
        }
    } catch (const std::exception& e) {
        std::string line = records::TopicText(topic) + ": ";
        if (Failure != nullptr) {
            line += std::string(Failure) + " ";
        }
        platform::LogLine(platform::LogLevel::Err, line + e.what());
    }
    return 0;
}

// A reply or notification from the server: handle(code, body) runs when its response code is 0,
// or whatever it is with AnyResponseCode (see TakeReply).
template <ReplyHandling Handle, bool AnyResponseCode = false, const char* Failure = kReplyFailure>
int32_t ReplyRow(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return TakeReply(topic, data, length, AnyResponseCode, Failure, Handle);
}

// A topic the component subscribes without acting on what comes.
inline int32_t IgnoredRow(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

inline int32_t SubscribeRows(BusinessHandler& handler, std::span<const TopicRow> rows) {
    int32_t result = 0;
    for (const TopicRow& row : rows) {
        result = handler.SubscribeTopic(row.code, row.callback);
    }
    return result;
}

}  // namespace pelk::common
