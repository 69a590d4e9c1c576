#pragma once
// The frame every query component is built on: a window's request record becomes one request
// block on "PELKRETQ"; each reply page from ReplyRouter is read in place through the bounded
// reader and turned into one row record per row on the component's "UI" topic, followed by
// NOTIFY; a page marked 'N' sends the follow-up request itself, on the reply's thread; the last
// page ends the query with the end record on "UIQURYEND", its log line and NOTIFY.
//
// One lock per component guards its saved query and its message objects. The work of a callback
// runs under it and only collects its deliveries (rows, requests, end records) in an ordered
// outbox, which the first free thread drains after the lock is released: no lock is held while
// the component publishes or sends NOTIFY.
//
// A failure inside a callback (a reply that does not unpack, a bad count, an allocation that
// failed) is logged with the component's failure text and the query is ended with its end record,
// so that the waiting window is released. A new query from a window replaces the saved query of
// the one still running: a late page of the old query whose rows name another investor is
// dropped and does not continue.
//
//   QueryFrame frame(handler, "TradeLookup");
//   frame.Run("TradeLookup Request Fail...", kQueryEndTrades, [&](QueryWork& work) {
//       work.Request("TRDQRYRQ", client, &request);
//   });

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/message.h"
#include "pelk/platform/bstr.h"

namespace pelk::common {

// The longest client id a request carries.
inline constexpr size_t kMaxClientIdChars = 12;

// One publication of the outbox: a record with the strings it refers to, kept alive until the
// record is delivered.
class QueryDelivery {
public:
    // A string of the record: the text widened, owned by the delivery.
    char16_t* Text(std::string_view text);
    // A number as its decimal text.
    char16_t* Number(int64_t value);
    template <typename Rec>
    void SetRecord(const Rec& rec) {
        static_assert(std::is_trivially_copyable_v<Rec>);
        const auto* p = reinterpret_cast<const uint8_t*>(&rec);
        data_.assign(p, p + sizeof rec);
    }

private:
    friend class QueryFrame;
    friend class QueryWork;
    std::string topic_;
    std::vector<uint8_t> data_;
    std::vector<platform::Bstr> texts_;
    int64_t notifyCode_ = -1;  // the first parameter of the NOTIFY that follows; -1 none
    std::string logLine_;      // written when the delivery is made
};

class QueryFrame;

// The deliveries of one callback's work, collected under the component's lock.
class QueryWork {
public:
    // A row record for the topic; NOTIFY follows it when notify is set.
    QueryDelivery& Row(std::string_view topic, bool notify);
    // The same with NOTIFY's first parameter.
    QueryDelivery& Row(std::string_view topic, uintptr_t notifyCode);
    // A request block of the code and client with the packed body (or the header alone when body
    // is null), its Dump logged; false (with an ERR line) when it does not pack.
    bool Request(std::string_view code, std::string_view client, const TBaseMessage* body);
    // The same for a body that packs into up to bodyRoom bytes (the price query's 6144).
    bool Request(std::string_view code, std::string_view client, const TBaseMessage* body,
                 size_t bodyRoom);
    // The end record of the query number, its end line ("-----------------<title> Query End
    // ---...   ") and NOTIFY.
    void End(int32_t queryNo, std::string_view title);
    // The same with the whole end line given.
    void EndWithLine(int32_t queryNo, std::string line);
    // NOTIFY alone, with its first parameter.
    void Notify(uintptr_t code);
    // A log line of the component (type 2, subtype 2), written in order with the deliveries.
    void Log(std::string_view text);
    // Whether a request sent since the last end waits for this reply; false (with one journal
    // line) for a reply nobody asked for.
    bool TakeReply(std::string_view topic) const;
    // The query was ended elsewhere (a failed answer, which the server link ends): no reply is
    // awaited any more.
    void Settle();

private:
    friend class QueryFrame;
    explicit QueryWork(QueryFrame& frame) : frame_(frame) {}
    QueryFrame& frame_;
    std::vector<QueryDelivery> out_;
};

class QueryFrame {
public:
    QueryFrame(const BusinessHandler& handler, std::string component)
        : handler_(handler), component_(std::move(component)) {}
    QueryFrame(const QueryFrame&) = delete;
    QueryFrame& operator=(const QueryFrame&) = delete;

    // Runs work under the component's lock, then delivers what it collected. A failure inside
    // work is logged with failText and, when endNo is not 0, the query is ended with that number
    // and title. Returns 0, as every bus callback of a component does.
    template <typename Work>
    int32_t Run(std::string_view failText, int32_t endNo, std::string_view endTitle, Work&& work) {
        QueryWork collected(*this);
        std::string failure;
        {
            const std::lock_guard lock(mutex_);
            try {
                work(collected);
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown failure";
            }
            if (!failure.empty()) {
                Fail(collected, failText, failure, endNo, endTitle);
            }
        }
        Deliver(std::move(collected.out_));
        return 0;
    }

    // Logs one ERR line for a failure and ends the query, inside work.
    void Fail(QueryWork& work, std::string_view failText, std::string_view why, int32_t endNo,
              std::string_view endTitle);

    // The client id of a request: the window's text without surrounding blanks; nothing (and an
    // ERR line) when it is empty or longer than the 12 characters of the header, so that no
    // request names another investor.
    std::optional<std::string> ClientId(const char16_t* text) const;

    const BusinessHandler& handler() const { return handler_; }
    const std::string& component() const { return component_; }

private:
    friend class QueryWork;
    // Queues the deliveries and, unless another thread is draining, drains them in order.
    void Deliver(std::vector<QueryDelivery> out);

    const BusinessHandler& handler_;
    std::string component_;
    std::mutex mutex_;       // the component's state
    bool awaiting_ = false;  // a request went out and its query has not ended; under mutex_
    std::mutex outMutex_;
    std::deque<QueryDelivery> outbox_;
    bool draining_ = false;
};

// The handler of a query component: subscribes its topics in order at Initialise (once, however
// often Initialise runs) after binding what the component looks up, and removes every one of them
// at UnInitialise.
struct QueryTopic {
    const char* code;
    records::TopicCallback callback;
};

class QueryHandler : public BusinessHandler {
public:
    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;

protected:
    explicit QueryHandler(std::span<const QueryTopic> topics) : topics_(topics) {}
    // Binds the instrument master's lookups and whatever else the callbacks use; runs before
    // the subscriptions, so that no callback finds an entry point unset.
    virtual void BindLookups() {}

private:
    std::span<const QueryTopic> topics_;
};

// A reply as ReplyRouter republishes it: the response code, then the body.
struct ReplyPage {
    int32_t responseCode = 0;
    ConstBytes body;
};
// The reply of a callback's data; nothing (and an ERR line) for less than the response code.
std::optional<ReplyPage> ReplyIn(const char16_t* topic, const void* data, intptr_t length);

// Unpacks a page into its message (its old rows cleared first); throws, so that the frame logs
// and ends the query, when the page does not unpack or counts fewer than no rows.
template <typename Page>
void UnpackPage(Page& page, ConstBytes body, int32_t count(const Page&)) {
    page.DeleteAllEntries();
    int offset = 0;
    if (page.Unpack(body, &offset) < 0 || count(page) < 0) {
        page.DeleteAllEntries();
        throw std::runtime_error("the page does not unpack; dropped");
    }
}

// The number a decimal text begins with, as a 64-bit value (blanks, a sign, digits; 0 for none,
// the end of the range when it overflows).
int64_t LeadingNumber64(std::string_view text);
// The text of a string reference, narrowed; empty for none.
std::string RecordText(const char16_t* text);
// The five contract values of a derivative row as decimal texts, with a denominator of 0 read
// as 1 when oneForZero is set.
struct ContractValueTexts {
    std::array<std::string, 5> texts;
};
ContractValueTexts ContractValues(const std::array<int32_t, 5>& values, bool oneForZero);

// Whether a row's investor field names the client of the running query.
bool SameClient(std::string_view rowClient, std::string_view client);
// The end line of a query's title.
std::string QueryEndLine(std::string_view title);
// A text field cut before its first character that is not a letter or a digit.
std::string_view AlnumPrefix(std::string_view text);

}  // namespace pelk::common
