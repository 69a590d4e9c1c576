// The component through its exports and the real bus: a headless "Client" window records the
// NOTIFYs, the test publishes price records and pulls what the windows were given.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "pelk/scripmaster/exports.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace rec = pelk::records;
namespace api = pelk::scripmaster;
constexpr int32_t kDate = 20240115;

// A record a window pulls: `Ints` integers, then references to buffers of the given sizes.
template <size_t Ints, size_t Texts>
struct Pulled {
    std::array<int32_t, Ints> n{};
    std::array<char*, Texts> text{};
    std::array<std::array<char, 1801>, Texts> buffers{};
    Pulled() {
        for (size_t i = 0; i < Texts; ++i) {
            text[i] = buffers[i].data();
        }
    }
    int32_t at(size_t offset) const { return n[offset / 4]; }
    std::string str(size_t i) const { return buffers[i].data(); }
};
using PriceUpdate = Pulled<81, 11>;
using Depth = Pulled<53, 6>;
using Ticker = Pulled<5, 1>;
using OptionChain = Pulled<22, 7>;
static_assert(offsetof(PriceUpdate, text) == 328 && offsetof(Depth, text) == 216);

struct Captured {
    std::string topic;
    std::vector<uint8_t> data;
    std::string list;  // the instrument list of a price query
};

class ScripMasterLive : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = root_.path().string() + "/data/";
        stats_ = root_.path().string() + "/stats/";
        std::filesystem::create_directories(stats_);
        universe_ = pelk::gen::BuildUniverse(5, pelk::gen::Size::Small, kDate);
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe_, data_));
        using platform::Hive;
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data_);
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_Stats",
                                    stats_);

        const uint32_t store = platform::LoadLibrary("SettingStore");
        ASSERT_NE(store, 0u);
        const auto names = pelk::gen::MasterNames(kDate);
        const auto set = [&](const char* name, const std::string& value) {
            auto* fn = platform::BindProc<int32_t(const char*)>(store, name);
            ASSERT_NE(fn, nullptr) << name;
            fn(value.c_str());
        };
        set("SetNSE_EQPathName", names.equity);
        set("SetNSE_FNOPathName", names.fo);
        set("SetIPO_PathName", names.ipo);
        set("SetCurrncyPathName", names.currency);
        set("SetCommodityPathName", names.commodity);
        set("SetUniqueUserID", "USER01");
        platform::BindProc<int32_t(char)>(store, "SetPriceQryFlag")('Q');

        const uint32_t bus = platform::LoadLibrary("Dispatcher");
        ASSERT_NE(bus, 0u);
        subscribe_ = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
        sendMsg_ = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
        getSnapshot_ = platform::BindProc<rec::GetSnapshotFn>(bus, "GetSnapshot");
        ASSERT_TRUE(subscribe_ && sendMsg_ && getSnapshot_);

        notify_ = platform::RegisterWindowMessage("NOTIFY");
        client_ = platform::CreateWindow(
            "Client", "ThunderRT6FormDC",
            [this](uint32_t, uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
                if (msg == notify_) {
                    std::lock_guard lock(mutex_);
                    notifies_.emplace_back(static_cast<int32_t>(w), static_cast<int32_t>(l));
                }
                return 0;
            },
            platform::kWindowAsyncAccept | platform::kWindowCoalesce);
        for (const char* topic :
             {"STPRCQRYREQ", "OPTCHAINQ", "PRCHNGA", "PRCHNG", "UIENABLE", "UISTKGRPH"}) {
            Subscribe(topic);
        }

        sm_ = platform::LoadLibrary("ScripMaster");
        ASSERT_NE(sm_, 0u);
        Call<int32_t()>("ResetScripMaster");
        Call<int32_t()>("InitialiseScripMaster");
        Call<int32_t(int32_t)>("SetProcessIDScripMaster", 4242);
        Call<int32_t(int32_t)>("GetWindowHandle", static_cast<int32_t>(client_));
    }

    void TearDown() override { platform::DestroyWindow(client_); }

    template <typename Fn, typename... Args>
    int32_t Call(const char* name, Args... args) {
        auto* fn = platform::BindProc<Fn>(sm_, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn(args...);
    }

    static ScripMasterLive*& Current() {
        static ScripMasterLive* current = nullptr;
        return current;
    }
    static int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t len) {
        Captured c;
        c.topic = platform::NarrowLowBytes(topic);
        const auto* bytes = static_cast<const uint8_t*>(data);
        c.data.assign(bytes, bytes + len);
        if (c.topic == "STPRCQRYREQ" || c.topic == "OPTCHAINQ") {
            const char* list = nullptr;
            std::memcpy(&list, bytes + 24, sizeof list);
            c.list = list != nullptr ? list : "";
        }
        std::lock_guard lock(Current()->mutex_);
        Current()->captured_.push_back(std::move(c));
        return 0;
    }
    void Subscribe(const char* topic) {
        Current() = this;
        int32_t id = static_cast<int32_t>(client_) + 1;
        const char* t = topic;
        subscribe_(&id, &t, &t, &Record);
    }

    int32_t Send(const char* topic, void* data, int32_t length) {
        int32_t id = static_cast<int32_t>(client_);
        const char* t = topic;
        return sendMsg_(&id, &t, &t, data, &length);
    }
    // A snapshot request of the window `asker` with the given record.
    void Snapshot(const char* topic, int32_t asker, void* data, int32_t length) {
        const char* t = topic;
        ASSERT_EQ(getSnapshot_(&asker, &t, &t, data, &length, 0), 0);
    }

    template <typename Pred>
    bool WaitFor(Pred pred) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            platform::PumpMessagesFor(5);
            {
                std::lock_guard lock(mutex_);
                if (pred()) {
                    return true;
                }
            }
        }
        return false;
    }
    size_t NotifyCount(int32_t code, int32_t window) {
        platform::PumpMessagesFor(1);
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(notifies_.begin(), notifies_.end(),
                                              std::pair<int32_t, int32_t>(code, window)));
    }
    bool WaitNotify(int32_t code, int32_t window) {
        return WaitFor([&] {
            return std::count(notifies_.begin(), notifies_.end(),
                              std::pair<int32_t, int32_t>(code, window)) > 0;
        });
    }
    std::vector<Captured> Topic(const std::string& topic) {
        std::lock_guard lock(mutex_);
        std::vector<Captured> out;
        for (const auto& c : captured_) {
            if (c.topic == topic) {
                out.push_back(c);
            }
        }
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        captured_.clear();
        notifies_.clear();
    }

    // Pulls every queued record of a window; the statuses in order.
    template <typename Record>
    std::vector<int32_t> Drain(int32_t window, std::vector<Record>* records = nullptr) {
        std::vector<int32_t> statuses;
        for (int i = 0; i < 1000; ++i) {
            Record r;
            int32_t status = 0;
            Call<api::MarketWatchCallBackFn>("MarketWatchCallBack", window, &r, &status);
            statuses.push_back(status);
            if (status < 0) {
                break;
            }
            if (records != nullptr) {
                records->push_back(r);
            }
        }
        return statuses;
    }

    const pelk::gen::Instrument& First(pelk::gen::Segment segment, size_t skip = 0) {
        for (const auto& i : universe_.instruments) {
            if (i.segment == segment && skip-- == 0) {
                return i;
            }
        }
        throw std::runtime_error("no instrument");
    }

    // A price record: the token, the product index, a trade, and optional depth.
    static std::vector<uint8_t> Price(int32_t token, int32_t product, int32_t ltp,
                                      int32_t sequence = 0, int32_t levels = 0) {
        std::vector<uint8_t> r(3712, 0);
        const auto put = [&](size_t off, int32_t v) { std::memcpy(&r[off], &v, 4); };
        const std::string t = std::to_string(token);
        std::memcpy(&r[29], t.data(), t.size());
        put(44, sequence);
        put(52, product);
        r[12] = 1;  // trade
        put(3396, 10);
        put(3400, ltp);
        put(3404, 93015123);
        r[11] = 1;  // volume
        put(3384, 1000);
        put(0, levels);
        put(4, levels);
        r[8] = r[10] = levels > 0 ? 1 : 0;
        for (int32_t i = 0; i < levels; ++i) {
            put(60 + 16 * i + 4, ltp - 500 * (i + 1));
            put(60 + 16 * i + 8, 100 + i);
            put(1784 + 16 * i + 4, ltp + 500 * (i + 1));
            put(1784 + 16 * i + 8, 200 + i);
        }
        return r;
    }
    int32_t Publish(std::vector<uint8_t> record) {
        return Send("STKINF", record.data(), static_cast<int32_t>(record.size()));
    }

    struct TextRequest {
        platform::Bstr first, second;
        std::array<char16_t*, 2> refs{};
        TextRequest(const std::string& a, const std::string& b) : first(a), second(b) {
            refs = {first.get(), second.get()};
        }
    };
    struct DepthRequest {
        int32_t window = 0, alwaysRefresh = 0;
        char16_t* entry = nullptr;
        char16_t* exchange = nullptr;
    };

    pelk::testing::TempRoot root_;
    std::string data_, stats_;
    pelk::gen::Universe universe_;
    rec::SubscribeTopicFn* subscribe_ = nullptr;
    rec::SendMsgFn* sendMsg_ = nullptr;
    rec::GetSnapshotFn* getSnapshot_ = nullptr;
    uint32_t sm_ = 0, client_ = 0, notify_ = 0;
    std::mutex mutex_;
    std::vector<std::pair<int32_t, int32_t>> notifies_;
    std::vector<Captured> captured_;
};

constexpr int32_t kWatch = 0x00200001;
constexpr int32_t kOther = 0x00200002;

std::string Entry(int32_t product, int32_t token) {
    return std::to_string(product) + "-" + std::to_string(token);
}

TEST_F(ScripMasterLive, WatchRegistersQueuesAndPullsUntilMinusOne) {
    // A second log-on: reset and initialise again subscribe nothing twice.
    Call<int32_t()>("ResetScripMaster");
    Call<int32_t()>("InitialiseScripMaster");
    const auto& a = First(pelk::gen::Segment::NseEquity);
    const auto& b = First(pelk::gen::Segment::NseEquity, 1);
    TextRequest watch(Entry(2, a.token) + "|" + Entry(2, b.token) + "|2-77777777;", "1");
    Snapshot("GETMWINFO", kWatch, watch.refs.data(), sizeof watch.refs);
    ASSERT_TRUE(WaitFor([&] {
        return std::count_if(captured_.begin(), captured_.end(),
                             [](const Captured& c) { return c.topic == "STPRCQRYREQ"; }) == 2;
    }));
    // Known entries with refresh mode 0, the unknown one with refresh mode 1.
    const auto queries = Topic("STPRCQRYREQ");
    EXPECT_EQ(queries[0].list,
              "0-5-" + std::to_string(a.token) + "|0-5-" + std::to_string(b.token) + "|");
    int32_t mode0, mode1;
    std::memcpy(&mode0, &queries[0].data[64], 4);
    std::memcpy(&mode1, &queries[1].data[64], 4);
    EXPECT_EQ(mode0, 0);
    EXPECT_EQ(queries[1].list, "5-77777777|");
    EXPECT_EQ(mode1, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&queries[0].data[48])), "USER01");
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{1, 0, -1}));

    Clear();
    ASSERT_EQ(Publish(Price(a.token, 2, 1234500)), 0);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    std::vector<PriceUpdate> records;
    EXPECT_EQ(Drain<PriceUpdate>(kWatch, &records), (std::vector<int32_t>{0, -1}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at(184), 1234500);
    EXPECT_EQ(records[0].at(8), 1);  // trade updated
    EXPECT_EQ(records[0].str(2), "2-" + std::to_string(a.token));
    EXPECT_EQ(records[0].str(1), a.symbol);
    EXPECT_EQ(records[0].str(0), "EQ");
    EXPECT_EQ(records[0].str(5), " ");  // no day trade details
    // A watched instrument whose last price changed raises both price-change topics.
    ASSERT_EQ(Topic("PRCHNGA").size(), 1u);
    ASSERT_EQ(Topic("PRCHNG").size(), 1u);
    int32_t kind, price;
    std::memcpy(&kind, &Topic("PRCHNGA")[0].data[0], 4);
    std::memcpy(&price, &Topic("PRCHNGA")[0].data[4], 4);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(price, 1234500);
    // An instrument nobody watches changes silently.
    Clear();
    const auto& c = First(pelk::gen::Segment::NseEquity, 5);
    Publish(Price(c.token, 2, 999));
    EXPECT_TRUE(Topic("PRCHNGA").empty());
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{-1}));
    // A window without a watch gets -1.
    EXPECT_EQ(Drain<PriceUpdate>(kOther), (std::vector<int32_t>{-1}));
}

TEST_F(ScripMasterLive, LostTicksAreReported) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    for (const int32_t seq : {5, 6, 8}) {
        Publish(Price(a.token, 2, 100, seq));
    }
    std::array<char, 1024> text{};
    char* buffer = text.data();
    int32_t status = 0;
    Call<api::GetMarketTickLossFn>("GetMarketTickLoss", 0, &buffer, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::string(text.data()), std::to_string(a.token) + "|0|2|1|;");
    char symbol[32];
    std::snprintf(symbol, sizeof symbol, "%d", a.token);
    EXPECT_EQ(Call<api::GetstkopenpriceFn>("Getstkopenprice", symbol), 0);
}

TEST_F(ScripMasterLive, DepthWindowsGetTheirRecordsAndLists) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    Publish(Price(a.token, 2, 100000, 0, 7));
    platform::Bstr entry(Entry(2, a.token)), all("ALL");
    DepthRequest request{kOther, 0, entry.get(), all.get()};
    Snapshot("STKQT", kWatch, &request, sizeof request);
    ASSERT_TRUE(WaitNotify(api::kNotifyDepth, kOther));
    std::vector<Depth> records;
    EXPECT_EQ(Drain<Depth>(kOther, &records), (std::vector<int32_t>{0, -1}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at(132), 100000);
    EXPECT_EQ(records[0].at(192), 7);  // full bid levels
    EXPECT_EQ(records[0].at(24), 99500);
    EXPECT_EQ(records[0].str(0), "99500|99000|98500|98000|97500|97000|96500|");
    EXPECT_EQ(records[0].str(4), "200|201|202|203|204|205|206|");

    // The same security on both exchanges, by its trading code.
    const auto& bse = First(pelk::gen::Segment::BseEquity);
    ASSERT_EQ(bse.tradingCode, a.tradingCode);
    platform::Bstr code(a.tradingCode);
    DepthRequest two{kWatch, 0, code.get(), all.get()};
    Clear();
    Snapshot("NSEBSESTKQT", kWatch, &two, sizeof two);
    ASSERT_TRUE(WaitFor([&] { return !captured_.empty(); }));
    EXPECT_EQ(Topic("STPRCQRYREQ")[0].list,
              "1-5-" + std::to_string(bse.token) + "|0-5-" + std::to_string(a.token));
    ASSERT_TRUE(WaitNotify(api::kNotifyTwoExchangeDepth, kWatch));
    EXPECT_EQ(Drain<Depth>(kWatch).back(), -1);
}

TEST_F(ScripMasterLive, OptionChainListsItsContractsAndEnablesTheWindow) {
    const auto& option = *std::find_if(universe_.instruments.begin(), universe_.instruments.end(),
                                       [](const auto& i) { return i.productCode == "STO"; });
    TextRequest request("EQUITY", option.symbol);
    Snapshot("GETOPTCHN", kWatch, request.refs.data(), sizeof request.refs);
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(captured_.begin(), captured_.end(),
                           [](const Captured& c) { return c.topic == "UIENABLE"; });
    }));
    const auto chain = Topic("OPTCHAINQ");
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_NE(chain[0].list.find("0-5-" + std::to_string(option.underlyingToken) + "|"),
              std::string::npos);
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    std::vector<OptionChain> rows;
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].str(4).substr(0, 3), "Jan");
    // A live update of one option reaches its row.
    Clear();
    Publish(Price(option.token, 5, 4500));
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    rows.clear();
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(56), option.strike1e4);
    EXPECT_EQ(rows[0].str(option.instrumentClass == "OC" ? 5 : 6),
              "5-" + std::to_string(option.token));
}

TEST_F(ScripMasterLive, TickerAllTakesTickerRecordsOnly) {
    TextRequest request("ALL;", "ALL");
    Snapshot("GETTICK", kWatch, request.refs.data(), sizeof request.refs);
    const auto& a = First(pelk::gen::Segment::NseEquity);
    uint8_t tick[48] = {};
    const auto put = [&](size_t off, int32_t v) { std::memcpy(tick + off, &v, 4); };
    put(12, 50);     // quantity
    put(16, 12500);  // price
    put(20, 25);     // net change
    put(24, -5);     // a time below 0 reaches the window as 0
    put(44, 1);
    std::snprintf(reinterpret_cast<char*>(tick + 28), 16, "%d", a.token);
    // The request registers on a snapshot thread: replay the tick until the ticker has it.
    bool notified = false;
    for (int i = 0; i < 500 && !notified; ++i) {
        ASSERT_EQ(Send("GETTIKMSG", tick, 48), 0);
        notified = NotifyCount(api::kNotifyTicker, kWatch) > 0 ||
                   (platform::PumpMessagesFor(10), NotifyCount(api::kNotifyTicker, kWatch) > 0);
    }
    ASSERT_TRUE(notified);
    std::vector<Ticker> ticks;
    Drain<Ticker>(kWatch, &ticks);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back().at(4), 12500);
    EXPECT_EQ(ticks.back().at(0), 0);
    EXPECT_EQ(ticks.back().str(0), "2-" + std::to_string(a.token));
    // No price query for a ticker.
    EXPECT_TRUE(Topic("STPRCQRYREQ").empty());
}

TEST_F(ScripMasterLive, RemovingAFilterStopsTheWindowAndAsksToStopPolling) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    TextRequest watch(Entry(2, a.token) + ";", "1");
    Snapshot("GETMWINFO", kWatch, watch.refs.data(), sizeof watch.refs);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    Drain<PriceUpdate>(kWatch);
    Clear();
    int32_t window = kWatch;
    ASSERT_EQ(Send("RMFILTER", &window, 4), 0);
    const auto queries = Topic("STPRCQRYREQ");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].list, "0-5-" + std::to_string(a.token) + "|");
    EXPECT_EQ(queries[0].data[68], 1);  // remove flag
    Publish(Price(a.token, 2, 4321));
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 0u);
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{-1}));
}

TEST_F(ScripMasterLive, GraphRequestAnswersAndTheTimerWritesTheChartFile) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    auto closing = Price(a.token, 2, 20000);
    closing[16] = 1;  // close price fragment
    const int32_t close = 19500;
    std::memcpy(&closing[3436], &close, 4);
    Publish(closing);
    platform::Bstr name("4242." + Entry(2, a.token));
    char16_t* ref = name.get();
    ASSERT_EQ(Send("GRPHREQ", &ref, sizeof ref), 0);
    ASSERT_EQ(Topic("UISTKGRPH").size(), 1u);
    int32_t price = 0;
    std::memcpy(&price, Topic("UISTKGRPH")[0].data.data(), 4);
    EXPECT_EQ(price, close);
    // The price chart's snapshot watches the instrument and opens its chart file.
    platform::Bstr entry(Entry(2, a.token));
    std::array<char16_t*, 2> graph{nullptr, entry.get()};
    Snapshot("PGPRAPH", kOther, graph.data(), sizeof graph);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kOther));
    Publish(Price(a.token, 2, 20500));
    // The graph timer runs 2 s after the first subscription, then every 30 s.
    const auto file = stats_ + "4242.2-" + std::to_string(a.token) + ".csv";
    ASSERT_TRUE(WaitFor(
        [&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) >= 70; }));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.size(), 69u);
    EXPECT_EQ(line.substr(0, 12), "2-" + std::to_string(a.token) +
                                      std::string(12 - 2 - std::to_string(a.token).size(), ' '));
    EXPECT_EQ(line.substr(12, 6), "093015");
}

TEST_F(ScripMasterLive, TenConcurrentWatchRequestsRegisterApart) {
    std::vector<std::unique_ptr<TextRequest>> requests;
    for (int i = 0; i < 10; ++i) {
        const auto& item = First(pelk::gen::Segment::NseEquity, static_cast<size_t>(i));
        requests.push_back(std::make_unique<TextRequest>(Entry(2, item.token) + ";", "1"));
        Snapshot("GETMWINFO", kWatch + 16 + i, requests.back()->refs.data(),
                 sizeof requests.back()->refs);
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch + 16 + i)) << i;
        std::vector<PriceUpdate> records;
        Drain<PriceUpdate>(kWatch + 16 + i, &records);
        ASSERT_EQ(records.size(), 1u) << i;
        const auto& item = First(pelk::gen::Segment::NseEquity, static_cast<size_t>(i));
        EXPECT_EQ(records[0].str(2), "2-" + std::to_string(item.token)) << i;
    }
}

}  // namespace
