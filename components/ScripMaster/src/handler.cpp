// The component frame: the handler, the start-up with the master loads, and the exports other
// than the lookups.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "collection.h"
#include "loaders.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "requests.h"
#include "state.h"
#include "tables.h"

namespace scripmaster {
namespace {

// The graph timer's period: 30 s, or a shorter one from the machine's "GraphTimerMs" value
// under the component's key (test and demonstration set-ups), never below 200 ms.
uint32_t GraphTimerPeriod() {
    // The default is also the upper bound, so a configured value can only shorten the period: 50
    // becomes 200, 5000 stays 5000 and 60000 becomes 30000.
    constexpr uint32_t kPeriod = 30000;
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\ScripMaster", "GraphTimerMs");
    if (!text) {
        return kPeriod;
    }
    char* end = nullptr;
    const long ms = std::strtol(text->c_str(), &end, 10);
    // The whole text must read as a positive number. For "500ms" the parse stops at the "m", and
    // for text without digits end stays at the start; both fall back to 30 s.
    if (end == text->c_str() || *end != '\0' || ms <= 0) {
        return kPeriod;
    }
    return static_cast<uint32_t>(std::clamp<long>(ms, 200, kPeriod));
}

// One shared instance serves the process, so the static Publish and Write can be handed out as
// plain function pointers and still reach the handler through GetInstance.
class ScripMasterHandler final : public pelk::common::BusinessHandler {
public:
    static ScripMasterHandler& GetInstance() {
        return pelk::common::HandlerInstance<ScripMasterHandler>();
    }

    int32_t Subscribe() override {
        // A non-null queue marks the graph timer as created, so a repeated call makes no second
        // timer and only goes through the topic list.
        if (timerQueue_ == nullptr) {
            // At process exit the timers outlive this library's statics: the graph timer is
            // stopped first. What it uses is built before the guard, so it goes after it.
            MarketInfoCollection::Get();
            Component::Get();
            // The guard keeps the handler rather than the timer's id, because the queue and the
            // timer are created only after it; it reads both fields when it is destroyed.
            static const GraphTimerAtExit stopAtExit{this};
            timerQueue_ = platform::CreateTimerQueue();
            // The first tick is due after 2 s whatever the configured period is; the period
            // applies from then on.
            graphTimer_ = platform::CreateTimerQueueTimer(
                timerQueue_, [] { GraphTimer(); }, 2000, GraphTimerPeriod());
        }
        int32_t count = 0;
        const TopicHandler* topics = Subscriptions(&count);
        for (int32_t i = 0; i < count; ++i) {
            SubscribeTopic(topics[i].topic, topics[i].callback);
        }
        return 0;
    }
    // Only the market-watch request goes; every other topic and the graph timer stay.
    int32_t UnSubscribe() override { return UnSubscribeTopic("GETMWINFO"); }

    int32_t Initialise() override {
        AttachDispatcher();
        // Only the first call subscribes; later calls just attach the dispatcher and set the
        // publisher and writer again.
        if (initialiseCount_++ == 0) {
            Subscribe();
        }
        Component::Get().SetPublisher(&Publish);
        Component::Get().SetWriter(&Write, pelk::common::JournalTraceLevel());
        return 0;
    }
    int32_t UnInitialise() override { return UnSubscribe(); }

private:
    struct GraphTimerAtExit {
        ScripMasterHandler* handler;
        ~GraphTimerAtExit() {
            // Waiting matters here: a callback still running must end before the collection and
            // the component it uses are destroyed.
            platform::DeleteTimerQueueTimer(handler->timerQueue_, handler->graphTimer_,
                                            platform::Wait::Yes);
        }
    };

    static int32_t Publish(std::string_view topic, const void* data, int32_t length) {
        return GetInstance().SendMsg(topic, data, length);
    }
    static void Write(int32_t type, std::string_view text) {
        GetInstance().WriteLog(type, 2, text);
    }

    platform::TimerId graphTimer_ = 0;
    platform::TimerQueue* timerQueue_ = nullptr;
    int initialiseCount_ = 0;
};

// A registry folder value counts when it exists, is not empty and does not read as negative.
std::string RegistryFolder(std::string_view key, std::string_view name) {
    // An empty result stands for every unusable value, so a caller needs one check before choosing
    // its fallback. A text such as "-1" counts as unusable, and longer texts are cut to 4999
    // characters.
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine, key, name);
    if (!text || text->empty() || LeadingNumber(*text) < 0) {
        return {};
    }
    return text->substr(0, 4999);
}

std::string Text(const char* text) {
    // Building a std::string from a null pointer is undefined, so null is turned into an empty
    // text here.
    return text == nullptr ? std::string() : std::string(text);
}

template <typename Fn>
Fn* Bind(uint32_t module, const char* name) {
    // Module 0 means the library did not load; it gives null just as a missing export can, so
    // callers test only the pointer.
    return module == 0 ? nullptr : platform::BindProc<Fn>(module, name);
}

// The ten getters of SettingStore; a missing library or getter counts as an empty name.
MasterNames BindSettings() {
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    using TextFn = const char*();
    const auto text = [&](const char* name) {
        TextFn* fn = Bind<TextFn>(store, name);
        return fn == nullptr ? std::string() : Text(fn());
    };
    MasterNames names;
    names.equity = text("GetNSE_EQPathName");
    // The BSE name is asked for only when the NSE one comes back empty, whether its getter is
    // missing or returned nothing.
    if (names.equity.empty()) {
        names.equity = text("GetBSE_EQPathName");
    }
    names.fo = text("GetNSE_FNOPathName");
    if (auto* ipo = Bind<char*()>(store, "GetIPO_PathName")) {
        // This getter's buffer goes back to the library through FreeSettingText, so the text must
        // be copied before the release.
        char* copy = ipo();
        names.ipo = Text(copy);
        if (auto* release = Bind<void(char*)>(store, "FreeSettingText")) {
            release(copy);
        }
    }
    names.currency = text("GetCurrncyPathName");
    names.commodity = text("GetCommodityPathName");
    RequestSettings settings;
    // These four are stored as pointers, not called here, and any of them can be null. The library
    // has to stay loaded for as long as they may be called.
    settings.uniqueUserId = Bind<TextFn>(store, "GetUniqueUserID");
    settings.priceQueryFlag = Bind<char()>(store, "GetPriceQryFlag");
    settings.queryType = Bind<char()>(store, "GetQuerytype");
    settings.queryTypeVb = Bind<int32_t()>(store, "GetQuerytype_vb");
    SetRequestSettings(settings);
    if (store == 0) {
        Component::Get().Log(kLogInfo, "SettingStore not loaded: no master file names");
    }
    return names;
}

}  // namespace
}  // namespace scripmaster

using namespace scripmaster;

PELK_EXPORT int32_t InitialiseScripMaster() {
    // This comes first because it sets the log writer that the messages below go through. Topics
    // are therefore subscribed before the masters are loaded.
    ScripMasterHandler::GetInstance().Initialise();
    Component& component = Component::Get();
    const MasterNames names = BindSettings();
    std::string folder = RegistryFolder("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH");
    if (folder.empty()) {
        folder = "C:\\Corvane\\Pelk\\Data\\";
        component.Log(kLogInfo, "LOCALFILEPATH missing: the master files are read from " + folder);
    }
    component.SetStatsFolder(RegistryFolder("SOFTWARE\\Pelk\\Kvo", "File_Stats"));
    LoadMasters(folder, names);
    return 0;
}

PELK_EXPORT int32_t UnInitialiseScripMaster() {
    ScripMasterHandler::GetInstance().UnInitialise();
    return 0;
}

PELK_EXPORT int32_t ResetScripMaster() {
    ResetTables();
    return 0;
}

// Takes a handle rather than returning one: the argument is stored in the component and the result
// is 0.
PELK_EXPORT int32_t GetWindowHandle(int32_t window) {
    Component::Get().clientWindow.store(static_cast<uint32_t>(window));
    return 0;
}

PELK_EXPORT int32_t SetProcessIDScripMaster(int32_t processId) {
    Component::Get().processId.store(processId);
    return 0;
}

PELK_EXPORT int32_t MarketWatchCallBack(int32_t serviceId, void* record, int32_t* status) {
    Component::Get().Log(kLogRecord, "Scripmaster - MarketWatchCallBack");
    Component::Get().Log(kLogTrace, "Scripmaster - MarketWatchCallBack");
    int32_t ignored = 0;
    // The outcome reaches the caller through status, not the return value, which is 0 even when no
    // record was waiting. A caller that passes a null status cannot tell the two apart.
    MarketInfoCollection::Get().getNextMsgToUI(serviceId, status != nullptr ? status : &ignored,
                                               record);
    return 0;
}

// The caller supplies the buffer that *text points to. No size is passed, so it must have room for
// kTickLossCapacity characters. The first argument is ignored.
PELK_EXPORT int32_t GetMarketTickLoss(int32_t, char** text, int32_t* status) {
    int32_t ignored = 0;
    MarketInfoCollection::Get().GetTickLossReport(status != nullptr ? status : &ignored,
                                                  text != nullptr ? *text : nullptr,
                                                  kTickLossCapacity);
    return 0;
}

PELK_EXPORT int32_t Getstkopenprice(char* symbol) {
    MarketInfoCollection& collection = MarketInfoCollection::Get();
    // The lock is held until the price has been read, since market fields change under it. The
    // result 0 means either an unknown symbol or an open price that is still zero.
    ScopedLock lock(&collection.Lock());
    const InstrumentRecord* record =
        collection.FindInstrumentByCode("5", symbol == nullptr ? "" : symbol);
    return record == nullptr ? 0 : record->OpenPrice;
}
