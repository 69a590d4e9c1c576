// The TickReplay library: its handler, its export, the topic callbacks and the one-second timer.
// Each callback does its work under the component lock and sends what it published once the
// lock is released.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "pelk/common/business_handler.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "replay.h"

namespace pelk::tickreplay {
namespace {

constexpr size_t kUserIdLimit = 15;
// Equal to what a MismatchEntry can hold, so a response accepted here can later be held back
// without being cut.
constexpr size_t kResponseLimit = MismatchEntry::kCapacity;

// Copies the bytes instead of casting the pointer, since the offset may not be aligned for an
// int32_t. The caller checks the length first.
int32_t IntAt(const void* data, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(data) + offset, sizeof v);
    return v;
}

class TTickReplay;

// The component-wide state.
struct Component {
    // Built on first use, which the language makes safe against two threads arriving together.
    static Component& Get() {
        static Component component;
        return component;
    }

    std::mutex mutex;
    Settings settings;
    Logger log;
    Outbox outbox;
    // Declared last on purpose: members are built in order of declaration, and the engine keeps
    // references to the three above. The lambda postpones creating the timer until the engine asks
    // for one.
    Engine engine{settings, log, outbox, [] { return CreateTickerTimer(); }};

    static uint64_t CreateTickerTimer();
};

class TTickReplay final : public common::BusinessHandler {
public:
    static TTickReplay& GetInstance() { return common::HandlerInstance<TTickReplay>(); }

    int32_t Subscribe() override;
    int32_t UnSubscribe() override {
        // Both topics are attempted whatever the first call returns; the first nonzero result is
        // reported.
        const int32_t a = UnSubscribeTopic("RECREQUE");
        const int32_t b = UnSubscribeTopic("RECREP");
        return a != 0 ? a : b;
    }

    int32_t Initialise() override {
        AttachDispatcher();
        // Callbacks may arrive from here on, before the settings are bound. The engine has no
        // collection until CreateCollection below, and its callbacks skip their book work without
        // one.
        Subscribe();
        Component& c = Component::Get();
        const std::lock_guard lock(c.mutex);
        // If the library does not load, the getters stay unbound and read as 0 or empty, and
        // initialisation carries on with those values.
        if (const uint32_t store = platform::LoadLibrary("SettingStore.dll"); store != 0) {
            c.settings.uniqueUserId = platform::BindProc<GetTextFn>(store, "GetUniqueUserID");
            c.settings.priceQueryFlag = platform::BindProc<GetCharFn>(store, "GetPriceQryFlag");
            c.settings.queryType = platform::BindProc<GetCharFn>(store, "GetQuerytype");
            c.settings.sypDate = platform::BindProc<GetIntFn>(store, "GetSYP_Date");
        }
        c.log.Bind(EntryPoints().writeLog, pelk::common::JournalTraceLevel());
        c.engine.CreateCollection(c.settings.Flag() == 'Y', c.settings.UserId(kUserIdLimit));
        return 0;
    }
    int32_t UnInitialise() override {
        const int32_t result = UnSubscribe();
        UnInitialiseTail();
        return result;
    }
};

// Runs one piece of work under the lock, then sends what it published.
template <typename Work>
int32_t Locked(Work&& work) {
    Component& c = Component::Get();
    {
        // The inner scope ends the lock before Drain runs. The mutex is not recursive, so a
        // delivery that led back into one of these callbacks on the same thread would otherwise
        // block on itself.
        const std::lock_guard lock(c.mutex);
        work(c.engine);
    }
    // If another thread is already draining, this returns at once and that thread sends the items
    // queued here.
    c.outbox.Drain([](const char* topic, const void* data, int32_t length) {
        TTickReplay::GetInstance().SendMsg(topic, data, length);
    });
    return 0;
}

uint64_t Component::CreateTickerTimer() {
    // The first tick comes after one second and then one each second. Ticks take the component
    // lock like any callback, so one that fires while the engine is still storing the handle
    // waits.
    return platform::CreateTimerQueueTimer(
        platform::DefaultTimerQueue(), [] { Locked([](Engine& e) { e.OnTimer(); }); }, 1000, 1000);
}

// A recovery response: the 32-bit word, then the response; the delivered length bounds it.
int32_t OnResponse(void* data, intptr_t length, int32_t swapDecider, const char* road) {
    if (data == nullptr || length < 4) {
        return 0;
    }
    // The check above must come first: a length below 4 would wrap to a huge size here. A delivery
    // of 6200 bytes leaves 6196 after the word and is cut to 6144; one of exactly 4 gives an empty
    // response.
    const size_t size = std::min(static_cast<size_t>(length) - 4, kResponseLimit);
    const broadcast::ConstBytes response(static_cast<const uint8_t*>(data) + 4, size);
    // The response still points into the delivered buffer, which works because Locked finishes the
    // work before returning.
    return Locked([&](Engine& e) { e.OnResponse(response, swapDecider, road); });
}

int32_t RecoveryRequestCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length < 16) {
        return 0;
    }
    // The subject occupies bytes 8 to 11, inside the 16 bytes required above.
    const int32_t subject = IntAt(data, 8);
    return Locked([subject](Engine& e) { e.OnRecoveryRequest(subject); });
}
int32_t PriceQueryResponseCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    return OnResponse(data, length, 0, "PRICQUERY Response - RECREP");
}
int32_t MulticastResponseCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    return OnResponse(data, length, 0, "Multicast Response - ODDTCKM");
}
int32_t StreamingResponseCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The 1 makes the engine unpack in network byte order; the other two response callbacks pass 0
    // for host order.
    return OnResponse(data, length, 1, "Streaming Response - ODDTCKP");
}
int32_t BookRemoveCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length < 8) {
        return 0;
    }
    const int32_t subject = IntAt(data, 0);
    return Locked([subject](Engine& e) { e.OnBookRemove(subject); });
}
int32_t ReqTuxErrorCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    return Locked([](Engine& e) { e.OnApplicationError(); });
}
int32_t LogoffCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    return Locked([](Engine& e) { e.OnLogoff(); });
}
int32_t StopLogoffCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    return Locked([](Engine& e) { e.OnStopLogoff(); });
}

int32_t LogonCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    return Locked([](Engine& e) { e.OnLogon(); });
}

int32_t TTickReplay::Subscribe() {
    int32_t result = 0;
    // The list deduces a single pair type, so each callback added here needs exactly the same
    // signature as the others.
    for (const auto& [topic, callback] :
         {std::pair{"RECREQUE", &RecoveryRequestCallBack},
          std::pair{"RECREP", &PriceQueryResponseCallBack},
          std::pair{"MCRECREP", &MulticastResponseCallBack},
          std::pair{"ODDTCKP", &StreamingResponseCallBack},
          std::pair{"UIODDLOTREM", &BookRemoveCallBack}, std::pair{"APPLERR", &ReqTuxErrorCallBack},
          std::pair{"LOGOFFQ", &LogoffCallBack}, std::pair{"STOPLOGOFF", &StopLogoffCallBack},
          std::pair{"LOGONP", &LogonCallBack}}) {
        // A failed topic does not stop the rest: if the third fails, the remaining ones are still
        // subscribed and the third's code is returned.
        const int32_t r = SubscribeTopic(topic, callback);
        if (result == 0) {
            result = r;
        }
    }
    return result;
}

}  // namespace
}  // namespace pelk::tickreplay

PELK_EXPORT int32_t InitialiseTickReplay() {
    pelk::tickreplay::TTickReplay::GetInstance().Initialise();
    return 0;
}
