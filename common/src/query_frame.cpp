/*
 * Carries the traffic of query components: requests out, rows and end marks to listeners, and the
 * parsing helpers for replies. QueryWork collects QueryDelivery entries, each with an optional log
 * line, topic, data and notify code, and nothing is sent while they are collected.
 * QueryFrame::Deliver later puts such entries through one outbox in order. The frame's awaiting_
 * flag links the two directions: Request sets it, End and Settle clear it, and TakeReply consults
 * it.
 */
#include "pelk/common/query_frame.h"

#include <array>
#include <cctype>
#include <cstring>
#include <limits>

#include "pelk/common/awaited_reply.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/req_header.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace pelk::common {

// The delivery owns the converted text, so the returned pointer must not be used after the
// delivery is gone.
char16_t* QueryDelivery::Text(std::string_view text) {
    texts_.emplace_back(text);
    return texts_.back().get();
}

char16_t* QueryDelivery::Number(int64_t value) {
    return Text(std::to_string(value));
}

QueryDelivery& QueryWork::Row(std::string_view topic, bool notify) {
    QueryDelivery& d = out_.emplace_back();
    d.topic_ = topic;
    // Deliver notifies the client window for codes of 0 and above, so -1 means a row that goes out
    // without a notification.
    d.notifyCode_ = notify ? 0 : -1;
    return d;
}

// Fill in the returned delivery before adding another one, since growing out_ may move it.
QueryDelivery& QueryWork::Row(std::string_view topic, uintptr_t notifyCode) {
    QueryDelivery& d = Row(topic, true);
    d.notifyCode_ = static_cast<int64_t>(notifyCode);
    return d;
}

bool QueryWork::Request(std::string_view code, std::string_view client, const TBaseMessage* body) {
    // The limit covers header and body together; the 4 length bytes that Request adds come on top,
    // for a block of 1028 bytes.
    return Request(code, client, body, 1024 - kReqHeaderSize);
}

bool QueryWork::Request(std::string_view code, std::string_view client, const TBaseMessage* body,
                        size_t bodyRoom) {
    std::vector<uint8_t> block(4 + kReqHeaderSize + bodyRoom);
    const int n = body != nullptr ? PackTransportBlock(block, code, client, *body)
                                  : PackTransportBlock(block, code, client);
    // A request that does not pack queues nothing and leaves awaiting_ as it was, so the caller
    // must not wait for a reply after false.
    if (n <= 0) {
        platform::LogLine(
            platform::LogLevel::Err,
            frame_.component_ + ": the " + std::string(code) + " request does not pack; not sent");
        return false;
    }
    QueryDelivery& d = out_.emplace_back();
    d.topic_ = "PELKRETQ";
    // The block was allocated for the largest body allowed; only the n bytes really packed are
    // sent.
    d.data_.assign(block.begin(), block.begin() + n);
    frame_.awaiting_ = true;
    if (body != nullptr) {
        frame_.handler_.WriteLogObject(2, 2, *body);
    }
    return true;
}

void QueryWork::End(int32_t queryNo, std::string_view title) {
    QueryDelivery& d = out_.emplace_back();
    d.topic_ = "UIQURYEND";
    d.SetRecord(records::QueryEndRec{queryNo});
    d.notifyCode_ = 0;
    d.logLine_ = QueryEndLine(title);
    frame_.awaiting_ = false;
}

void QueryWork::EndWithLine(int32_t queryNo, std::string line) {
    End(queryNo, {});
    // End has just appended its delivery, so back() is that one, and its standard log line is
    // replaced.
    out_.back().logLine_ = std::move(line);
}

// The delivery has no topic, so Deliver sends no message and only notifies the window.
void QueryWork::Notify(uintptr_t code) {
    out_.emplace_back().notifyCode_ = static_cast<int64_t>(code);
}

void QueryWork::Log(std::string_view text) {
    QueryDelivery& d = out_.emplace_back();
    d.logLine_ = text;
}

bool QueryWork::TakeReply(std::string_view topic) const {
    return TakeAwaitedReply(frame_.component_, topic, frame_.awaiting_);
}

void QueryWork::Settle() {
    frame_.awaiting_ = false;
}

void QueryFrame::Fail(QueryWork& work, std::string_view failText, std::string_view why,
                      int32_t endNo, std::string_view endTitle) {
    platform::LogLine(platform::LogLevel::Err,
                      component_ + ": " + std::string(failText) + " " + std::string(why));
    // An endNo of 0 means log only: no end mark is queued and awaiting_ keeps its value.
    if (endNo != 0) {
        work.End(endNo, endTitle);
    }
}

std::optional<std::string> QueryFrame::ClientId(const char16_t* text) const {
    const std::string raw = RecordText(text);
    const std::string_view id = TrimPad(raw, ' ');
    // The length is checked after the padding is trimmed, so trailing blanks do not count against
    // the limit. The log gives only the length, not the id itself.
    if (id.empty() || id.size() > kMaxClientIdChars) {
        platform::LogLine(platform::LogLevel::Err, component_ + ": an investor id of " +
                                                       std::to_string(id.size()) +
                                                       " characters is refused; no request sent");
        return std::nullopt;
    }
    return std::string(id);
}

// One caller at a time drains the outbox. A call made meanwhile, from another thread or from
// inside SendMsg, only appends and returns, so its entries may go out after it has returned, but
// still in order.
void QueryFrame::Deliver(std::vector<QueryDelivery> out) {
    std::unique_lock lock(outMutex_);
    for (QueryDelivery& d : out) {
        outbox_.push_back(std::move(d));
    }
    if (draining_) {
        return;
    }
    draining_ = true;
    while (!outbox_.empty()) {
        QueryDelivery d = std::move(outbox_.front());
        outbox_.pop_front();
        // The lock is released while handlers run, because a handler that calls Deliver again
        // would otherwise deadlock on outMutex_. The entry was moved out first, so changes to the
        // outbox cannot touch it.
        lock.unlock();
        if (!d.logLine_.empty()) {
            handler_.WriteLog(2, 2, d.logLine_);
        }
        if (!d.topic_.empty()) {
            handler_.SendMsg(d.topic_, d.data_.data(), static_cast<int32_t>(d.data_.size()));
            if (d.notifyCode_ >= 0) {
                NotifyClientWindow(static_cast<uintptr_t>(d.notifyCode_));
            }
        } else if (d.notifyCode_ >= 0) {
            NotifyClientWindow(static_cast<uintptr_t>(d.notifyCode_));
        }
        lock.lock();
    }
    // The empty check and this reset happen under the same lock, so no entry can slip in between
    // and be left without a drainer.
    draining_ = false;
}

int32_t QueryHandler::Subscribe() {
    int32_t result = 0;
    for (const QueryTopic& topic : topics_) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t QueryHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t QueryHandler::Initialise() {
    AttachDispatcher();
    BindLookups();
    // Subscribing comes last, so a callback that arrives at once finds the dispatcher attached and
    // the lookups bound.
    return Subscribe();
}

int32_t QueryHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

// Skips leading white space, takes one optional sign and stops at the first non-digit: " -42abc"
// gives -42, and text without digits gives 0.
int64_t LeadingNumber64(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t value = 0;
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > kLimit) {
            return negative ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
        }
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

std::string RecordText(const char16_t* text) {
    return text != nullptr ? platform::NarrowLowBytes(text) : std::string();
}

std::optional<ReplyPage> ReplyIn(const char16_t* topic, const void* data, intptr_t length) {
    const ConstBytes block = records::BlockIn(topic, data, length, 4, 4 + 6144);
    if (block.empty()) {
        return std::nullopt;
    }
    ReplyPage page;
    std::memcpy(&page.responseCode, block.data(), sizeof page.responseCode);
    // The body is a view into the block, not a copy, and a block of just 4 bytes gives an empty
    // one.
    page.body = block.subspan(4);
    return page;
}

ContractValueTexts ContractValues(const std::array<int32_t, 5>& values, bool oneForZero) {
    ContractValueTexts out;
    for (size_t i = 0; i < values.size(); ++i) {
        // Positions 1 and 3 are denominators, where a zero can be shown as 1. With oneForZero, {5,
        // 0, 7, 0, 0} gives "5", "1", "7", "1" and "0".
        const bool denominator = i == 1 || i == 3;
        out.texts[i] = std::to_string(oneForZero && denominator && values[i] == 0 ? 1 : values[i]);
    }
    return out;
}

bool SameClient(std::string_view rowClient, std::string_view client) {
    // Only the row's side is trimmed, so client must come without padding, as ClientId returns it.
    return TrimPad(rowClient, ' ') == client;
}

std::string QueryEndLine(std::string_view title) {
    return std::string(17, '-') + std::string(title) + " Query End " + std::string(62, '-') + "   ";
}

std::string_view AlnumPrefix(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && std::isalnum(static_cast<unsigned char>(text[n]))) {
        ++n;
    }
    return text.substr(0, n);
}

}  // namespace pelk::common
