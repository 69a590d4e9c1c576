#include "pelk/orders/testing/order_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "pelk/dispatcher/client.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/records/link.h"

namespace pelk::orders::testing {

namespace {

// The display names the log-on reply would store: (exchange, product, name).
struct DisplayName {
    int32_t exchange;
    int32_t product;
    const char* name;
};
constexpr DisplayName kDisplayNames[] = {
    {0, 2, "NSE"},    {1, 2, "BSE"},    {7, 2, "RIX"},   {8, 2, "VEY"},   {0, 5, "NSEFO"},
    {0, 1, "NSECDS"}, {2, 1, "MCXCDS"}, {3, 0, "NCDEX"}, {4, 0, "MCDEX"},
};

// The one host of a test process receives the message-window lines: the callback is a plain
// function, so it reaches the lines through this list.
std::mutex gLinesMutex;
std::vector<Line> gLines;
constexpr int32_t kLinesId = 0x000F0002;  // neither a module id nor a window

int32_t OnLine(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length < static_cast<intptr_t>(sizeof(pelk::records::UserMessageRec))) {
        return 0;
    }
    const auto* rec = static_cast<const pelk::records::UserMessageRec*>(data);
    const std::lock_guard lock(gLinesMutex);
    gLines.push_back({rec->Kind, platform::NarrowLowBytes(rec->Text)});
    return 0;
}

}  // namespace

OrderHost::OrderHost(bool segmentsEnabled) {
    universe_ = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, kSessionDate);
    const std::filesystem::path data = root_.path() / "data";
    const std::filesystem::path cfg = root_.path() / "cfg";
    pelk::gen::Options options;
    options.dataFolder = data;
    options.cfgFolder = cfg;
    options.sessionDate = kSessionDate;
    if (!pelk::gen::WriteMasterFiles(universe_, data) || !pelk::gen::WriteCfgFiles(options)) {
        throw std::runtime_error("the test data cannot be written");
    }
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                "LOCALFILEPATH", data.string() + "/");

    const auto names = pelk::gen::MasterNames(kSessionDate);
    SetSetting("SetCFGPath", (cfg.string() + "/").c_str());
    SetSetting("SetNSE_EQPathName", names.equity.c_str());
    SetSetting("SetNSE_FNOPathName", names.fo.c_str());
    SetSetting("SetIPO_PathName", names.ipo.c_str());
    SetSetting("SetCurrncyPathName", names.currency.c_str());
    SetSetting("SetCommodityPathName", names.commodity.c_str());
    SetSetting("SetUniqueUserID", kDealer);
    SetSetting("SetSYP_Date", kSessionDate);
    SetSetting("SetUserType", 1);  // a dealer
    for (const char* name :
         {"SetNseFnoEnabled", "SetCUREnabled", "SetNCDEnabled", "SetMCDEnabled"}) {
        SetSetting(name, segmentsEnabled ? 1 : 0);
    }
    if (auto* set =
            Bind<int32_t(int32_t, const char*, int32_t)>("SettingStore", "SetDisplayExch")) {
        for (const DisplayName& d : kDisplayNames) {
            set(d.exchange, d.name, d.product);
        }
    }

    notifyMessage_ = platform::RegisterWindowMessage("NOTIFY");
    client_ = platform::CreateWindow(
        "Client", "ThunderRT6FormDC",
        [this](uint32_t window, uint32_t msg, uintptr_t w, intptr_t) -> intptr_t {
            if (msg == notifyMessage_) {
                const std::lock_guard lock(mutex_);
                notifies_.push_back({window, static_cast<int32_t>(w)});
            }
            return 0;
        },
        platform::kWindowAsyncAccept);

    ClearLines();
    const pelk::bus::Client lines;
    lines.Subscribe(kLinesId, "UIORDADDRSP", "UIORDADDRSP", &OnLine);
    bus_.Record("PELKRETQ");

    if (!Start("ScripMaster", "InitialiseScripMaster")) {
        throw std::runtime_error("ScripMaster did not start");
    }
    scrip_.Bind();
}

OrderHost::~OrderHost() {
    const pelk::bus::Client lines;
    lines.UnSubscribe(kLinesId, "UIORDADDRSP", "UIORDADDRSP");
    platform::DestroyWindow(client_);
}

std::vector<Line> OrderHost::Lines() const {
    const std::lock_guard lock(gLinesMutex);
    return gLines;
}

void OrderHost::ClearLines() {
    const std::lock_guard lock(gLinesMutex);
    gLines.clear();
}

std::vector<Request> OrderHost::Requests() const {
    std::vector<Request> out;
    for (const auto& block : bus_.Received("PELKRETQ")) {
        Request r;
        r.published = block.size();
        if (block.size() < 24) {
            out.push_back(r);
            continue;
        }
        uint32_t declared = 0;
        std::memcpy(&declared, block.data(), sizeof declared);
        r.declared = declared;
        const auto text = [&](size_t at, size_t width) {
            std::string t(reinterpret_cast<const char*>(block.data() + at), width);
            return t.substr(0, t.find('\0'));
        };
        r.code = text(4, 8);
        r.client = text(12, 12);
        r.body.assign(block.begin() + 24, block.end());
        out.push_back(std::move(r));
    }
    return out;
}

const pelk::gen::Instrument& OrderHost::Pick(pelk::gen::Segment segment, size_t n) const {
    for (const auto& instrument : universe_.instruments) {
        if (instrument.segment == segment && n-- == 0) {
            return instrument;
        }
    }
    throw std::out_of_range("no such instrument in the universe");
}

std::string OrderHost::Unique(const pelk::gen::Instrument& instrument) const {
    using pelk::gen::Segment;
    switch (instrument.segment) {
        case Segment::NseEquity:
        case Segment::RixEquity:
        case Segment::VeyEquity:
            return scrip_.GetUniqSymForNSESym(instrument.symbol);
        case Segment::BseEquity:
            return scrip_.GetUniqSymForBSESym(instrument.symbol);
        default:
            return std::to_string(instrument.token);
    }
}

std::string OrderHost::WindowSymbol(const pelk::gen::Instrument& instrument) {
    return instrument.symbol + " (" + instrument.series + ")";
}

bool OrderHost::Start(std::string_view library, const char* initialise) {
    auto* start = Bind<int32_t()>(library, initialise);
    if (start == nullptr) {
        return false;
    }
    start();
    return true;
}

int32_t OrderHost::Snapshot(std::string_view topic, const void* data, int32_t length,
                            records::SnapshotRowCallback callback) const {
    const pelk::bus::Client client;
    const std::string t(topic);
    return client.Snapshot(static_cast<int32_t>(client_), t.c_str(), t.c_str(), data, length,
                           reinterpret_cast<intptr_t>(callback));
}

std::vector<Notify> OrderHost::Notifies() {
    platform::PumpMessages();
    const std::lock_guard lock(mutex_);
    return notifies_;
}

size_t OrderHost::CountNotifies(int32_t code) {
    const auto all = Notifies();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [code](const Notify& n) { return n.code == code; }));
}

bool OrderHost::WaitNotifies(int32_t code, size_t n, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (CountNotifies(code) < n) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        platform::PumpMessagesFor(10);
    }
    return true;
}

void OrderHost::SetSetting(const char* name, int32_t value) const {
    if (auto* set = Bind<int32_t(int32_t)>("SettingStore", name)) {
        set(value);
    }
}

void OrderHost::SetSetting(const char* name, const char* value) const {
    if (auto* set = Bind<int32_t(const char*)>("SettingStore", name)) {
        set(value);
    }
}

}  // namespace pelk::orders::testing
