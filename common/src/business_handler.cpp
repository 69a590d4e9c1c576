#include "pelk/common/business_handler.h"

#include <algorithm>

#include "pelk/common/message.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"

namespace pelk::common {
namespace {

// An address inside the library that compiles the layer in: ModuleIdOf of it is that
// library's own id.
void AddressInThisLibrary() {}

std::atomic<GetDisplayExchFn*>& DisplayExchEntry() {
    static std::atomic<GetDisplayExchFn*> entry{nullptr};
    return entry;
}

// A terminated copy of a topic or key: on the stack for the message codes of every day, on the
// heap for a longer text, so publishing allocates nothing on the hot path.
class TerminatedText {
public:
    explicit TerminatedText(std::string_view text) {
        if (text.size() < sizeof small_) {
            text.copy(small_, text.size());
            small_[text.size()] = '\0';
        } else {
            large_.assign(text);
        }
    }
    const char* c_str() const { return large_.empty() ? small_ : large_.c_str(); }

private:
    char small_[64];
    std::string large_;
};

// The arguments of one bus call, passed by address as the bus takes them.
struct BusArguments {
    BusArguments(int32_t busId, std::string_view topicView, std::string_view keyView)
        : id(busId), topicText(topicView), keyText(keyView) {}

    int32_t id;
    const TerminatedText topicText;
    const TerminatedText keyText;
    const char* topic = topicText.c_str();
    const char* key = keyText.c_str();
};

// Matches the subscription of one (topic, key) pair.
auto SamePair(std::string_view topic, std::string_view key) {
    return [topic, key](const auto& s) { return s.topic == topic && s.key == key; };
}

void LogUnbound(const char* entryPoint) {
    platform::LogLine(platform::LogLevel::Err,
                      std::string(entryPoint) + " is not bound; the call is skipped");
}

}  // namespace

BusinessHandler::BusinessHandler() = default;

uint32_t BusinessHandler::LoadDispatcher() {
    const uint32_t dispatcher = platform::LoadLibrary("Dispatcher.dll");
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    dispatcher_ = dispatcher;
    journal_ = journal;
    if (dispatcher == 0) {
        return 0;
    }
    subscribeTopic_ = platform::BindProc<records::SubscribeTopicFn>(dispatcher, "SubscribeTopic");
    sendMsg_ = platform::BindProc<records::SendMsgFn>(dispatcher, "SendMsg");
    unSubscribeTopic_ =
        platform::BindProc<records::UnSubscribeTopicFn>(dispatcher, "UnSubscribeTopic");
    if (journal != 0) {
        traceLevel_ = JournalTraceLevel();
        writeLog_ = platform::BindProc<WriteLogFn>(journal, "WriteLog");
        writeLogObject_ = platform::BindProc<WriteLogObjectFn>(journal, "WriteLogObject");
    }
    return dispatcher;
}

uint32_t BusinessHandler::AttachDispatcher() {
    return BusinessHandler::LoadDispatcher();
}

int32_t BusinessHandler::UnInitialiseTail() {
    if constexpr (kTrackAllocations) {
        LeakRegistry::Instance().Report(writeLog_.load());
    }
    return 0;
}

int32_t BusinessHandler::BusId() const {
    static const uint32_t own =
        platform::ModuleIdOf(reinterpret_cast<const void*>(&AddressInThisLibrary));
    // A program (a test, the simulator) is in no library of the table: it takes the bus's id.
    return static_cast<int32_t>(own != 0 ? own : dispatcher_.load());
}

FrameworkEntryPoints BusinessHandler::EntryPoints() const {
    return {dispatcher_.load(), journal_.load(),  subscribeTopic_.load(), unSubscribeTopic_.load(),
            sendMsg_.load(),    writeLog_.load(), writeLogObject_.load()};
}

int32_t BusinessHandler::SubscribeTopic(std::string_view topic, std::string_view key,
                                        records::TopicCallback callback) {
    records::SubscribeTopicFn* subscribe = subscribeTopic_.load();
    if (!subscribe) {
        LogUnbound("SubscribeTopic");
        return kNotBound;
    }
    {
        const std::lock_guard lock(mutex_);
        const bool known =
            std::any_of(subscriptions_.begin(), subscriptions_.end(), SamePair(topic, key));
        if (known) {
            return 0;
        }
        subscriptions_.push_back({std::string(topic), std::string(key), callback});
    }
    BusArguments args(BusId(), topic, key);
    const int32_t result = subscribe(&args.id, &args.topic, &args.key, callback);
    if (result != 0) {
        const std::lock_guard lock(mutex_);
        std::erase_if(subscriptions_, SamePair(topic, key));
    }
    return result;
}

int32_t BusinessHandler::UnSubscribeTopic(std::string_view topic, std::string_view key) {
    {
        const std::lock_guard lock(mutex_);
        const auto removed = std::erase_if(subscriptions_, SamePair(topic, key));
        if (removed == 0) {
            return 0;
        }
    }
    records::UnSubscribeTopicFn* unsubscribe = unSubscribeTopic_.load();
    if (!unsubscribe) {
        LogUnbound("UnSubscribeTopic");
        return kNotBound;
    }
    BusArguments args(BusId(), topic, key);
    return unsubscribe(&args.id, &args.topic, &args.key);
}

int32_t BusinessHandler::UnSubscribeAll() {
    std::vector<Subscription> all;
    {
        const std::lock_guard lock(mutex_);
        all = subscriptions_;
    }
    int32_t result = 0;
    for (const Subscription& s : all) {
        const int32_t r = UnSubscribeTopic(s.topic, s.key);
        if (result == 0) {
            result = r;
        }
    }
    return result;
}

bool BusinessHandler::IsSubscribed(std::string_view topic, std::string_view key) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(subscriptions_.begin(), subscriptions_.end(), SamePair(topic, key));
}

void BusinessHandler::ReportUnbound(const char* entryPoint, std::atomic<bool>& reported) const {
    if (!reported.exchange(true)) {
        LogUnbound(entryPoint);
    }
}

int32_t BusinessHandler::SendMsg(std::string_view topic, std::string_view key, const void* data,
                                 int32_t length) const {
    records::SendMsgFn* send = sendMsg_.load();
    if (!send) {
        ReportUnbound("SendMsg", sendReported_);
        return kNotBound;
    }
    BusArguments args(BusId(), topic, key);
    return send(&args.id, &args.topic, &args.key, data, &length);
}

void BusinessHandler::WriteLog(int32_t type, int32_t severity, std::string_view text) const {
    WriteLogFn* write = writeLog_.load();
    if (!write) {
        ReportUnbound("WriteLog", logReported_);
        return;
    }
    if (Logs(type)) {
        write(type, severity, std::string(text).c_str());
    }
}

bool BusinessHandler::Logs(int32_t type) const {
    // The journal writes type 3 and 4 whenever it runs, others up to its level, nothing at 0.
    const int32_t level = traceLevel_.load(std::memory_order_relaxed);
    return level > 0 && (type <= level || type == 3 || type == 4);
}

void BusinessHandler::WriteLogObject(int32_t type, int32_t severity,
                                     const TBaseMessage& message) const {
    WriteLogObjectFn* write = writeLogObject_.load();
    if (!write) {
        ReportUnbound("WriteLogObject", logObjectReported_);
        return;
    }
    write(type, severity, &message);
}

void SetDisplayExchEntry(GetDisplayExchFn* entry) {
    DisplayExchEntry().store(entry);
}

int32_t DisplayExchProduct(int32_t product, int32_t exchange) {
    if (product == 1 && exchange == 2) {
        return 8;
    }
    if (product == 0 && exchange == 4) {
        return 9;
    }
    return product;
}

std::string GetDisplayExchangeName(int32_t product, int32_t exchange) {
    GetDisplayExchFn* entry = DisplayExchEntry().load();
    if (!entry) {
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true)) {
            LogUnbound("GetDisplayExch");
        }
        return " ";
    }
    const char* text = entry(exchange, DisplayExchProduct(product, exchange));
    return text ? std::string(text) : std::string(" ");
}

}  // namespace pelk::common
