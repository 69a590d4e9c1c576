// The FeedReceiver library: its handler, its two exports and the broadcast callback. The
// decoder runs inside each GOTBCAST delivery, on the link library's broadcast thread.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decoder.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"

namespace pelk::feedreceiver {
namespace {

using GetTextFn = const char*();

// Declared ahead because Feed keeps a pointer to it. The Feed methods that call it are defined
// further down, once the class is complete.
class FeedReceiverHandler;

// The component-wide state: the bound entry points and the decoder.
class Feed final : public FeedServices {
public:
    static Feed& Get() {
        // Built on the first call. The language makes that construction thread-safe, so an
        // initialising thread and the broadcast thread may both arrive here first.
        static Feed feed;
        return feed;
    }

    // These are three separate stores, so a block decoded at the same moment may see the new log
    // function with the old trace level. A null log function turns logging off, since Logs then
    // answers false.
    void Bind(records::WriteLogFn* writeLog, GetTextFn* participantId, int32_t traceLevel) {
        writeLog_.store(writeLog);
        participantId_.store(participantId);
        traceLevel_.store(traceLevel);
    }
    void SetPublisher(FeedReceiverHandler* handler) { handler_.store(handler); }
    BlockDecoder& decoder() { return decoder_; }

    int32_t OnBlock(broadcast::ConstBytes block) {
        const uint32_t count = ++received_;
        if (count % 10 == 0) {
            Logf(kLogRecord, "FeedReceiver Received so far4 [%d]", static_cast<int>(count));
        }
        return decoder_.Decode(block);
    }

    void Publish(const char* topic, const void* data, int32_t length) override;
    void PublishFilled(const char* topic, int32_t length, FillFn* fill, void* context) override;
    void BindFilled(records::SendMsgFilledFn* send) { sendFilled_.store(send); }
    bool Logs(int32_t type) const override {
        // At trace level 2, for example, the kLogType lines pass, while those of types 4 and 5 are
        // not even formatted.
        return writeLog_.load() != nullptr && type <= traceLevel_.load();
    }
    void Log(int32_t type, const char* text) override {
        // The pointer is loaded once, so the one that was tested is the one called, even if Bind
        // stores another in between.
        if (records::WriteLogFn* write = writeLog_.load()) {
            write(type, 2, text);
        }
    }
    std::string_view ParticipantId() const override {
        GetTextFn* get = participantId_.load();
        const char* text = get != nullptr ? get() : nullptr;
        // The view points into the getter's own text and is not a copy. At most 64 bytes are
        // looked at, so text without a terminator is cut there.
        return text != nullptr ? std::string_view(text, strnlen(text, 64)) : std::string_view();
    }
    void NotifyClient() override { common::NotifyClientWindow(); }

private:
    // The decoder receives a reference to a Feed still under construction. Because decoder_ is
    // declared last, the atomics are ready before it and are destroyed after it.
    Feed() : decoder_(*this) {}

    std::atomic<records::WriteLogFn*> writeLog_{nullptr};
    std::atomic<GetTextFn*> participantId_{nullptr};
    std::atomic<int32_t> traceLevel_{0};
    std::atomic<FeedReceiverHandler*> handler_{nullptr};
    std::atomic<records::SendMsgFilledFn*> sendFilled_{nullptr};
    std::atomic<uint32_t> received_{0};
    BlockDecoder decoder_;
};

int32_t OnBroadcast(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The length must be tested while it is still signed: cast to size_t, -1 would become an
    // enormous block.
    if (data == nullptr || length <= 0) {
        return 0;
    }
    return Feed::Get().OnBlock(common::AsBytes(data, static_cast<size_t>(length)));
}

class FeedReceiverHandler final : public common::BusinessHandler {
public:
    static FeedReceiverHandler& GetInstance() {
        return common::HandlerInstance<FeedReceiverHandler>();
    }

    int32_t Subscribe() override { return SubscribeTopic("GOTBCAST", OnBroadcast); }
    int32_t UnSubscribe() override { return UnSubscribeTopic("GOTBCAST"); }

    int32_t Initialise() override {
        AttachDispatcher();
        GetTextFn* participant = nullptr;
        if (const uint32_t store = platform::LoadLibrary("SettingStore.dll"); store != 0) {
            participant = platform::BindProc<GetTextFn>(store, "GetParticipantID");
        }
        Feed& feed = Feed::Get();
        feed.Bind(EntryPoints().writeLog, participant, pelk::common::JournalTraceLevel());
        feed.SetPublisher(this);
        // A bus without the in-place publication gets the record through SendMsg.
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        feed.BindFilled(bus == 0
                            ? nullptr
                            : platform::BindProc<records::SendMsgFilledFn>(bus, "SendMsgFilled"));
        // A new session starts with an empty sequence record: a server that restarted numbers
        // its messages afresh.
        feed.decoder().RequestClear();
        // Subscribing comes last, so the log, the publishing pointers and the clear request are in
        // place before this call can bring a block.
        return Subscribe();
    }
    int32_t UnInitialise() override {
        const int32_t result = UnSubscribe();
        UnInitialiseTail();
        return result;
    }
};

void Feed::Publish(const char* topic, const void* data, int32_t length) {
    // Until Initialise has set the handler, records are dropped without a log line.
    if (FeedReceiverHandler* handler = handler_.load()) {
        handler->SendMsg(topic, data, length);
    }
}

void Feed::PublishFilled(const char* topic, int32_t length, FillFn* fill, void* context) {
    FeedReceiverHandler* handler = handler_.load();
    records::SendMsgFilledFn* send = sendFilled_.load();
    if (handler == nullptr || send == nullptr) {
        FeedServices::PublishFilled(topic, length, fill, context);
        return;
    }
    // The bus call takes addresses, so the identifier needs a local to live in. The topic is
    // passed twice, as topic and as key.
    const int32_t id = handler->BusId();
    send(&id, &topic, &topic, &length, fill, context);
}

}  // namespace
}  // namespace pelk::feedreceiver

using pelk::feedreceiver::FeedReceiverHandler;

PELK_EXPORT int32_t InitialiseFeedReceiver() {
    FeedReceiverHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseFeedReceiver() {
    FeedReceiverHandler::GetInstance().UnInitialise();
    return 0;
}
