#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "adapter.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/timer.h"
#include "pelk/records/link.h"

namespace pelk::linkadapter {
namespace {

struct RecoveryGuard {
    std::mutex mutex;
    std::thread::id owner;
    int depth = 0;
    std::deque<std::pair<std::string, std::function<void()>>> queued;
};

struct PauseWait {
    std::mutex mutex;
    std::condition_variable cv;
    bool fired = false;
};

// What the callbacks use besides the state, made together before LinkCore (see Link).
struct Shared {
    RecoveryGuard guard;
    std::mutex bindingsMutex;
    // SettingStore's entry points; looked up per request, so without building a string.
    std::map<std::string, void*, std::less<>> bindings;
    std::mutex pausesMutex;
    std::set<std::shared_ptr<PauseWait>> pauses;
};

Shared& Common() {
    static Shared shared;
    return shared;
}

RecoveryGuard& Guard() {
    return Common().guard;
}

// LinkCore's end at exit is the adapter's end too: the platform's timers may be stopped by then,
// and a pause waiting for one would keep LinkCore's destructor waiting for its reader thread.
struct LinkHolder {
    LinkCore link;
    ~LinkHolder() { EndWork(); }
};

}  // namespace

char AdapterState::Mode() const {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(priceQryFlag.load())));
}

AdapterState& State() {
    static AdapterState state;
    return state;
}

// The one LinkCore object. Made after everything its callbacks use, so that it is destroyed
// first: its destructor then waits for the reader threads while all of that still lives.
LinkCore& Link() {
    State();
    Common();
    static LinkHolder holder;
    return holder.link;
}

void EndWork() {
    State().ended = true;
    Shared& shared = Common();
    const std::lock_guard lock(shared.pausesMutex);
    for (const auto& wait : shared.pauses) {
        const std::lock_guard waitLock(wait->mutex);
        wait->cv.notify_all();
    }
}

TCPHandler& Handler() {
    return pelk::common::HandlerInstance<TCPHandler>();
}

void Log(const std::string& text) {
    Handler().WriteLog(2, 2, text);
}

bool Logging() {
    return Handler().Logs(2);
}

void Publish(std::string_view topic, const void* data, int32_t length) {
    Handler().SendMsg(topic, topic, data, length);
}

void PublishByte(std::string_view topic) {
    const uint8_t zero = 0;
    Publish(topic, &zero, 1);
}

void PublishInt(std::string_view topic, int32_t value) {
    Publish(topic, &value, 4);
}

void PublishAppError(int32_t code, std::string_view messageCode) {
    records::AppErrorRec rec{};
    rec.ErrorCode = code;
    const size_t n = std::min(messageCode.size(), sizeof rec.MessageCode - 1);
    std::memcpy(rec.MessageCode, messageCode.data(), n);
    Publish("APPLERR", &rec, sizeof rec);
}

int32_t PostUserMessage(const std::string& text, int32_t kind, int32_t prefixType) {
    std::string line;
    if (prefixType == 1) {
        line = "    Pelk : " + text;
    } else if (prefixType == 2) {
        line = "    Exch : " + text;
    }
    line.resize(std::min<size_t>(line.size(), 599));
    records::UserMessageRec rec{};
    rec.Kind = kind;
    platform::Bstr wide(line);
    rec.Text = wide.get();
    Handler().SendMsg("UIORDADDRSP", "UIORDADDRSP", &rec, sizeof rec);
    return 0;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// --- SettingStore -------------------------------------------------------------------------

namespace settings {
namespace {

void* Entry(const char* name) {
    Shared& shared = Common();
    auto& bound = shared.bindings;
    const std::lock_guard lock(shared.bindingsMutex);
    const auto it = bound.find(std::string_view(name));
    if (it != bound.end() && it->second != nullptr) {
        return it->second;
    }
    const uint32_t id = platform::LoadLibrary("SettingStore.dll");
    void* fn = id != 0 ? platform::GetProcAddress(id, name) : nullptr;
    if (fn == nullptr && it == bound.end()) {
        Log(std::string("SettingStore entry point ") + name + " not found");
    }
    bound[name] = fn;
    return fn;
}

template <typename Fn>
Fn* Bound(const char* name) {
    return reinterpret_cast<Fn*>(Entry(name));
}

}  // namespace

std::string Text(const char* name) {
    auto* fn = Bound<const char*()>(name);
    const char* text = fn != nullptr ? fn() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

int32_t Int(const char* name) {
    auto* fn = Bound<int32_t()>(name);
    return fn != nullptr ? fn() : 0;
}

int16_t Short(const char* name) {
    auto* fn = Bound<int16_t()>(name);
    return fn != nullptr ? fn() : 0;
}

uint8_t Byte(const char* name) {
    auto* fn = Bound<uint8_t()>(name);
    return fn != nullptr ? fn() : 0;
}

void SetText(const char* name, const std::string& value) {
    if (auto* fn = Bound<int32_t(const char*)>(name)) {
        fn(value.c_str());
    }
}

void SetInt(const char* name, int32_t value) {
    if (auto* fn = Bound<int32_t(int32_t)>(name)) {
        fn(value);
    }
}

void SetQuerytype(char value) {
    if (auto* fn = Bound<void(char)>("SetQuerytype")) {
        fn(value);
    }
}

}  // namespace settings

// --- PriceStream --------------------------------------------------------------------------

namespace pricestream {
namespace {

using InitFn = int(const char*, short, void*, LinkCallback);
using SendFn = int(unsigned char*, short, LinkCallback);
using DisconnectFn = int();

std::atomic<InitFn*> gInit{nullptr};
std::atomic<SendFn*> gSend{nullptr};
std::atomic<DisconnectFn*> gDisconnect{nullptr};

}  // namespace

void Bind() {
    const uint32_t id = platform::LoadLibrary("PriceStream.dll");
    if (id == 0) {
        return;
    }
    gInit = platform::BindProc<InitFn>(id, "InitializePriceStream");
    gSend = platform::BindProc<SendFn>(id, "SendRequest");
    gDisconnect = platform::BindProc<DisconnectFn>(id, "DisconnectPriceStream");
}

bool Present() {
    return gSend.load() != nullptr;
}

int Initialize(const std::string& host, int32_t port, const std::string& url) {
    InitFn* fn = gInit.load();
    if (fn == nullptr) {
        return -1;
    }
    std::string u = url;
    return fn(host.c_str(), static_cast<short>(port), u.data(), ClientCallBackImpl);
}

int Send(unsigned char* data, short length) {
    SendFn* fn = gSend.load();
    return fn != nullptr ? fn(data, length, ClientCallBackImpl) : 0;
}

void Disconnect() {
    if (DisconnectFn* fn = gDisconnect.load()) {
        fn();
    }
}

}  // namespace pricestream

// --- Pauses and the recovery guard -----------------------------------------------------------

void Pause(int32_t ms) {
    AdapterState& s = State();
    if (ms <= 0 || s.ended) {
        return;
    }
    auto wait = std::make_shared<PauseWait>();
    Shared& shared = Common();
    {
        const std::lock_guard lock(shared.pausesMutex);
        shared.pauses.insert(wait);
    }
    const platform::TimerId id = platform::CreateTimerQueueTimer(
        nullptr,
        [wait] {
            const std::lock_guard lock(wait->mutex);
            wait->fired = true;
            wait->cv.notify_all();
        },
        static_cast<uint32_t>(ms), 0);
    {
        std::unique_lock lock(wait->mutex);
        const auto over = [&] { return wait->fired || s.ended; };
        if (id == 0) {
            wait->cv.wait_for(lock, std::chrono::milliseconds(ms), over);
        } else {
            wait->cv.wait(lock, over);
        }
    }
    {
        const std::lock_guard lock(shared.pausesMutex);
        shared.pauses.erase(wait);
    }
    if (id != 0) {
        platform::DeleteTimerQueueTimer(nullptr, id);
    }
}

namespace {

// Takes the guard for this thread; false when another thread holds it.
bool Enter(RecoveryGuard& g) {
    const auto me = std::this_thread::get_id();
    if (g.depth > 0 && g.owner != me) {
        return false;
    }
    g.owner = me;
    ++g.depth;
    return true;
}

}  // namespace

namespace {

// Runs the work with the guard held, then whatever was queued meanwhile (outermost level
// only), then releases the guard.
void RunEntered(const std::function<void()>& work) {
    RecoveryGuard& g = Guard();
    work();
    for (;;) {
        std::function<void()> next;
        {
            const std::lock_guard lock(g.mutex);
            if (State().ended && g.depth == 1 && !g.queued.empty()) {
                Log("the adapter has ended: " + std::to_string(g.queued.size()) +
                    " queued recoveries dropped");
                g.queued.clear();
            }
            if (g.depth > 1 || g.queued.empty()) {
                if (--g.depth == 0) {
                    g.owner = {};
                }
                return;
            }
            Log("running the queued recovery " + g.queued.front().first);
            next = std::move(g.queued.front().second);
            g.queued.pop_front();
        }
        next();
    }
}

// After the adapter's end nothing reconnects.
bool Refused(const char* name) {
    if (!State().ended) {
        return false;
    }
    Log(std::string("recovery ") + name + " not run: the adapter has ended");
    return true;
}

}  // namespace

bool RunRecovery(const char* name, std::function<void()> work) {
    if (Refused(name)) {
        return false;
    }
    RecoveryGuard& g = Guard();
    {
        const std::lock_guard lock(g.mutex);
        if (!Enter(g)) {
            for (const auto& queued : g.queued) {
                if (queued.first == name) {
                    Log(std::string("recovery ") + name + " already queued");
                    return false;
                }
            }
            g.queued.emplace_back(name, std::move(work));
            Log(std::string("recovery ") + name + " queued behind the running one");
            return false;
        }
    }
    RunEntered(work);
    return true;
}

bool TryRecovery(const char* name, const std::function<void()>& work) {
    if (Refused(name)) {
        return false;
    }
    RecoveryGuard& g = Guard();
    {
        const std::lock_guard lock(g.mutex);
        if (!Enter(g)) {
            Log(std::string("recovery ") + name + " refused: another recovery is running");
            return false;
        }
    }
    RunEntered(work);
    return true;
}

}  // namespace pelk::linkadapter
