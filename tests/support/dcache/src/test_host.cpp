#include "pelk/dcache/test_host.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "pelk/platform/bstr.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/testsupport/log_files.h"

namespace pelk::dcache::testing {
namespace {

constexpr int32_t kSessionDate = 20240115;
// Not a module id and not a window handle.
constexpr int32_t kHostBusId = 0x000F0D01;

// What the host's own subscription to a snapshot topic has seen: it is delivered after the
// cache's callback on the same snapshot thread, so it marks the end of the cache's work.
struct SnapshotMarks {
    std::mutex mutex;
    std::condition_variable done;
    std::map<std::string, size_t> seen;
};

SnapshotMarks& Marks() {
    static SnapshotMarks* const marks = new SnapshotMarks();
    return *marks;
}

int32_t OnSnapshotMark(const char16_t* topic, const char16_t*, void*, intptr_t) {
    SnapshotMarks& marks = Marks();
    {
        const std::lock_guard lock(marks.mutex);
        ++marks.seen[platform::NarrowLowBytes(topic)];
    }
    marks.done.notify_all();
    return 0;
}

template <typename Fn>
Fn* ScripMasterProc(uint32_t module, const char* name) {
    return module == 0 ? nullptr : platform::BindProc<Fn>(module, name);
}

}  // namespace

std::string Text(const char16_t* text) {
    return platform::NarrowLowBytes(text);
}

CacheHost::CacheHost(Options options) : options_(std::move(options)) {
    notifyMessage_ = platform::RegisterWindowMessage("NOTIFY");
    if (options_.clientWindow) {
        client_ = platform::CreateWindow(
            "Client", "ThunderRT6FormDC", [](uint32_t, uint32_t, uintptr_t, intptr_t) { return 0; },
            platform::kWindowAsyncAccept);
    }
    if (!bus_.bound()) {
        return;
    }
    if (options_.instrumentMaster && !LoadInstrumentMaster()) {
        return;
    }
    if (options_.journal) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "2");
        auto* start =
            platform::BindProc<int32_t()>(platform::LoadLibrary("EventJournal"), "InitialiseLog");
        if (start == nullptr || start() != 0) {
            return;
        }
    }
    library_ = platform::LoadLibrary(options_.library);
    if (library_ == 0) {
        return;
    }
    auto* initialise = platform::BindProc<int32_t()>(library_, options_.initialise.c_str());
    if (initialise == nullptr) {
        return;
    }
    initialise();
    ready_ = true;
}

CacheHost::~CacheHost() {
    for (const uint32_t book : books_) {
        platform::DestroyWindow(book);
    }
    DestroyClientWindow();
}

bool CacheHost::LoadInstrumentMaster() {
    const std::string data = root_.path().string() + "/data/";
    universe_ = gen::BuildUniverse(5, gen::Size::Small, kSessionDate);
    if (!gen::WriteMasterFiles(universe_, data)) {
        return false;
    }
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                "LOCALFILEPATH", data);
    const uint32_t store = platform::LoadLibrary("SettingStore");
    if (store == 0) {
        return false;
    }
    const gen::MasterFileNames names = gen::MasterNames(kSessionDate);
    const std::pair<const char*, const std::string*> files[] = {
        {"SetNSE_EQPathName", &names.equity},
        {"SetNSE_FNOPathName", &names.fo},
        {"SetIPO_PathName", &names.ipo},
        {"SetCurrncyPathName", &names.currency},
        {"SetCommodityPathName", &names.commodity},
    };
    for (const auto& [setter, value] : files) {
        auto* set = platform::BindProc<int32_t(const char*)>(store, setter);
        if (set == nullptr) {
            return false;
        }
        set(value->c_str());
    }
    scripMaster_ = platform::LoadLibrary("ScripMaster");
    auto* reset = ScripMasterProc<int32_t()>(scripMaster_, "ResetScripMaster");
    auto* initialise = ScripMasterProc<int32_t()>(scripMaster_, "InitialiseScripMaster");
    if (reset == nullptr || initialise == nullptr) {
        return false;
    }
    reset();
    initialise();
    return true;
}

std::string CacheHost::JournalText() const {
    return pelk::testing::ReadLogFiles(root_.path());
}

int32_t CacheHost::Call(const char* name) const {
    auto* fn = Bind<int32_t()>(name);
    return fn == nullptr ? -1 : fn();
}

int32_t CacheHost::Publish(std::string_view topic, const void* data, int32_t length) const {
    const std::string t(topic);
    return bus_.Send(kHostBusId, t.c_str(), t.c_str(), data, length);
}

bool CacheHost::Snapshot(std::string_view topic, int32_t asker, const void* request, int32_t length,
                         records::SnapshotRowCallback rows) {
    const std::string t(topic);
    SnapshotMarks& marks = Marks();
    size_t before = 0;
    bool subscribed = false;
    {
        const std::lock_guard lock(marks.mutex);
        const auto it = marks.seen.find(t);
        subscribed = it != marks.seen.end();
        before = subscribed ? it->second : 0;
        if (!subscribed) {
            marks.seen[t] = 0;
        }
    }
    if (!subscribed &&
        bus_.Subscribe(kHostBusId, t.c_str(), t.c_str(), &OnSnapshotMark) != records::kBusOk) {
        return false;
    }
    if (bus_.Snapshot(asker, t.c_str(), t.c_str(), request, length,
                      reinterpret_cast<intptr_t>(rows)) != records::kBusOk) {
        return false;
    }
    std::unique_lock lock(marks.mutex);
    return marks.done.wait_for(lock, std::chrono::seconds(5),
                               [&] { return marks.seen[t] > before; });
}

int32_t CacheHost::NewBookWindow() {
    const uint32_t window = platform::CreateWindow(
        "Book", "ThunderRT6FormDC",
        [this](uint32_t self, uint32_t msg, uintptr_t w, intptr_t) -> intptr_t {
            if (msg == notifyMessage_) {
                const std::lock_guard lock(mutex_);
                notifies_.emplace_back(static_cast<int32_t>(self), w);
            }
            return 0;
        },
        platform::kWindowAsyncAccept);
    books_.push_back(window);
    return static_cast<int32_t>(window);
}

void CacheHost::DestroyClientWindow() {
    if (client_ != 0) {
        platform::DestroyWindow(client_);
        client_ = 0;
    }
}

std::vector<std::pair<int32_t, uintptr_t>> CacheHost::Notifies() {
    platform::PumpMessages();
    const std::lock_guard lock(mutex_);
    return notifies_;
}

std::string CacheHost::LookupText(const char* name, std::string_view text) const {
    auto* fn = ScripMasterProc<const char*(char*)>(scripMaster_, name);
    std::string buffer(text);
    const char* result = fn == nullptr ? nullptr : fn(buffer.data());
    return result == nullptr ? std::string() : std::string(result);
}

std::string CacheHost::LookupText(const char* name, std::string_view text, int32_t product,
                                  int32_t exchange) const {
    auto* fn = ScripMasterProc<const char*(char*, int32_t, int32_t)>(scripMaster_, name);
    std::string buffer(text);
    const char* result = fn == nullptr ? nullptr : fn(buffer.data(), product, exchange);
    return result == nullptr ? std::string() : std::string(result);
}

int32_t CacheHost::LookupNumber(const char* name, std::string_view text) const {
    auto* fn = ScripMasterProc<int32_t(char*)>(scripMaster_, name);
    std::string buffer(text);
    return fn == nullptr ? 0 : fn(buffer.data());
}

const gen::Instrument* CacheHost::FindInstrument(
    gen::Segment segment, const std::function<bool(const gen::Instrument&)>& test) const {
    const auto it =
        std::find_if(universe_.instruments.begin(), universe_.instruments.end(),
                     [&](const gen::Instrument& i) { return i.segment == segment && test(i); });
    return it == universe_.instruments.end() ? nullptr : &*it;
}

}  // namespace pelk::dcache::testing
