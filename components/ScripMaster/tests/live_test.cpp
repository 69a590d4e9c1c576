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
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "pelk/platform/window.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/framework.h"
#include "pelk/records/instruments.h"
#include "pelk/scripmaster/exports.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace rec = pelk::records;
namespace api = pelk::scripmaster;
// The generated instruments and the master file names both use this day, which is why the option
// chain tests expect January 2024 as the first month.
constexpr int32_t kDate = 20240115;

// The text references of each pulled record with the capacity of the buffer each points to.
struct TextRef {
    // The address of the record's own pointer field, so that Bind can set the field through it.
    char** ref;
    size_t capacity;
};
// One overload per record type, in the order of the buffers: entry i here belongs to buffers[i] in
// Pulled. They have to stand before Pulled, which finds them by ordinary lookup when it counts the
// buffers.
std::array<TextRef, 11> Refs(rec::PriceUpdateRec& r) {
    const auto& c = rec::kPriceUpdateTextCapacity;
    return {{{&r.Series, c[0]},
             {&r.DisplayName, c[1]},
             {&r.UniqueSymbol, c[2]},
             {&r.DerivMark, c[3]},
             {&r.IpoQty, c[4]},
             {&r.TotalTradedValue, c[5]},
             {&r.ContractText, c[6]},
             {&r.SymbolStatus, c[7]},
             {&r.SectorCode, c[8]},
             {&r.BoardCode, c[9]},
             {&r.Spare, c[10]}}};
}
std::array<TextRef, 6> Refs(rec::DepthUpdateRec& r) {
    constexpr size_t c = rec::kDepthListCapacity;
    return {{{&r.st_BuyPriceList, c},
             {&r.st_BuyQtyList, c},
             {&r.st_BuyOrdersList, c},
             {&r.st_SellPriceList, c},
             {&r.st_SellQtyList, c},
             {&r.st_SellOrdersList, c}}};
}
std::array<TextRef, 5> Refs(rec::IpoQuoteRec& r) {
    constexpr size_t c = rec::kIpoQtyCapacity;
    return {{{&r.BidQty[0], c},
             {&r.BidQty[1], c},
             {&r.BidQty[2], c},
             {&r.BidQty[3], c},
             {&r.BidQty[4], c}}};
}
std::array<TextRef, 1> Refs(rec::TickerRec& r) {
    return {{{&r.UniqueSymbol, rec::kTickerSymbolCapacity}}};
}
// Follows the order of the fields in the table and not their capacities: the chain month stands
// between the symbol texts but has a month's capacity.
std::array<TextRef, 7> Refs(rec::OptionChainRec& r) {
    constexpr size_t m = rec::kOptionMonthCapacity, y = rec::kOptionSymbolCapacity;
    return {{{&r.st_UndlMonth1, m},
             {&r.st_UndlMonth2, m},
             {&r.st_UndlMonth3, m},
             {&r.st_EquitySymbol, y},
             {&r.st_ChainMonth, m},
             {&r.st_CUniqueSymbol, y},
             {&r.st_PUniqueSymbol, y}}};
}

// The byte 0x5A four times over, matching the memset in Pulled; a change to one needs the same
// change to the other.
constexpr int32_t kUnwritten = 0x5A5A5A5A;
constexpr char kUnwrittenText = '#';

// A window's record with buffers of its own. Every integer and every buffer byte starts marked,
// so that whatever the pull leaves unwritten, or writes past a buffer's capacity, shows.
template <typename Rec>
struct Pulled {
    using Buffers = std::array<std::array<char, rec::kDepthListCapacity + 8>,
                               std::tuple_size_v<decltype(Refs(std::declval<Rec&>()))>>;
    // Has to stay the first member: Drain passes the address of the whole Pulled to the component,
    // which writes to it as the bare record.
    Rec rec;
    // Each buffer is as large as the longest list plus eight bytes, even for a text of a few
    // characters, so that a copy running somewhat past its capacity still lands in memory owned
    // here.
    Buffers buffers;

    Pulled() {
        // The fill also overwrites the text pointers, so Bind has to come after it.
        std::memset(&rec, 0x5A, sizeof rec);
        for (auto& b : buffers) {
            b.fill(kUnwrittenText);
        }
        Bind();
    }
    // Copied pointers would still lead to the source's buffers. Drain copies from a local that
    // goes away at once, so the copy is bound to its own buffers. Assignment is deleted because
    // the default one would bring the source's pointers along.
    Pulled(const Pulled& o) : rec(o.rec), buffers(o.buffers) { Bind(); }
    Pulled& operator=(const Pulled&) = delete;

    // The search for the end stops at the buffer's size, so a text left without a terminator does
    // not read past it.
    std::string text(char* Rec::*field) const {
        const char* t = rec.*field;
        return std::string(t, ::strnlen(t, buffers[0].size()));
    }
    // True when no copy went past its buffer's capacity and terminator.
    bool WithinCapacity() {
        const auto refs = Refs(rec);
        for (size_t i = 0; i < refs.size(); ++i) {
            // A text of full capacity ends with its terminator at index capacity, so the first
            // byte that must still be marked is capacity + 1. For a capacity of 18 the characters
            // take 0 to 17, the terminator 18, and byte 19 is tested.
            if (buffers[i][refs[i].capacity + 1] != kUnwrittenText) {
                return false;
            }
        }
        return true;
    }

    // True when the pull wrote none of the window's texts.
    bool TextsUntouched() const {
        // Testing the first byte is enough: even an empty text would put its terminator there.
        return std::all_of(buffers.begin(), buffers.end(),
                           [](const auto& b) { return b[0] == kUnwrittenText; });
    }

private:
    void Bind() {
        const auto refs = Refs(rec);
        for (size_t i = 0; i < refs.size(); ++i) {
            *refs[i].ref = buffers[i].data();
        }
    }
};
using PriceUpdate = Pulled<rec::PriceUpdateRec>;
using Depth = Pulled<rec::DepthUpdateRec>;
using IpoQuote = Pulled<rec::IpoQuoteRec>;
using Ticker = Pulled<rec::TickerRec>;
using OptionChain = Pulled<rec::OptionChainRec>;

// Compares the integers of two pulled records slot by slot, up to and including `last`.
template <typename Rec>
void ExpectIntegers(const Rec& got, const Rec& want, int32_t Rec::*last) {
    // The number of slots comes from the offset of `last`: a field at offset 40 gives 40 / 4 + 1 =
    // 11. This holds only while everything up to `last` consists of 32-bit integers. The text
    // pointers have to lie after it, since they differ between any two records.
    const auto* base = reinterpret_cast<const char*>(&want);
    const size_t slots =
        static_cast<size_t>(reinterpret_cast<const char*>(&(want.*last)) - base) / 4 + 1;
    for (size_t i = 0; i < slots; ++i) {
        int32_t g, w;
        std::memcpy(&g, reinterpret_cast<const char*>(&got) + 4 * i, 4);
        std::memcpy(&w, base + 4 * i, 4);
        EXPECT_EQ(g, w) << "integer at offset " << 4 * i;
    }
}

// A published record copied out of the bus's call. The list needs a copy of its own because the
// record holds only a pointer to it.
struct Captured {
    std::string topic;
    std::vector<uint8_t> data;
    std::string list;  // the instrument list of a price query
};

// Loads the setting store, the bus and the component for each test and collects what they send.
// NOTIFYs and published topics arrive through two callbacks and are stored under mutex_, which the
// helpers take when they read. CaptureGate guards only the pointer to the running fixture; where
// both are needed, the gate is taken first. Tests usually register a window, wait for its NOTIFY,
// drain it, clear the collections and then publish what they want to see.
class ScripMasterLive : public ::testing::Test {
protected:
    // The order matters: master files, registry values and settings are in place and the topics
    // are subscribed before the component is loaded and initialised, so that it starts with its
    // inputs ready and its first publications are captured.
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
        // ASSERT_NE leaves only this lambda when it fails; SetUp itself goes on with the next
        // setting.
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
        // This setter takes a single character and not a text, so it cannot go through the lambda
        // above.
        platform::BindProc<int32_t(char)>(store, "SetPriceQryFlag")('Q');

        const uint32_t bus = platform::LoadLibrary("Dispatcher");
        ASSERT_NE(bus, 0u);
        subscribe_ = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
        sendMsg_ = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
        getSnapshot_ = platform::BindProc<rec::GetSnapshotFn>(bus, "GetSnapshot");
        ASSERT_TRUE(subscribe_ && sendMsg_ && getSnapshot_);

        notify_ = platform::RegisterWindowMessage("NOTIFY");
        // The client answers every message with 0 and keeps only the NOTIFYs, as pairs of the code
        // and the window number. The tests' windows are therefore just numbers: one real window
        // receives the notices for all of them.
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
        // The number returns as the prefix "4242." of the graph request and of the chart file's
        // name.
        Call<int32_t(int32_t)>("SetProcessIDScripMaster", 4242);
        // Hands the client's handle to the component; the export takes the handle as its argument
        // here.
        Call<int32_t(int32_t)>("GetWindowHandle", static_cast<int32_t>(client_));
    }

    void TearDown() override {
        // The graph timer publishes into this fixture; it must be quiet before the fixture goes.
        platform::StopAllTimers();
        // A component thread may still deliver after the test: from here on it finds no fixture.
        {
            // Record holds the gate while it writes to the fixture, so taking it here waits for a
            // delivery in progress. Later deliveries find null and drop their data.
            const std::lock_guard gate(CaptureGate());
            Current() = nullptr;
        }
        platform::DestroyWindow(client_);
    }

    template <typename Fn, typename... Args>
    int32_t Call(const char* name, Args... args) {
        // The export is looked up at each call. The caller names its exact signature as Fn,
        // because nothing else checks the arguments against it.
        auto* fn = platform::BindProc<Fn>(sm_, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn(args...);
    }

    // The bus calls Record as a plain function without a place for an object, so the running
    // fixture has to be found through a static.
    static ScripMasterLive*& Current() {
        static ScripMasterLive* current = nullptr;
        return current;
    }
    static std::mutex& CaptureGate() {
        static std::mutex gate;
        return gate;
    }
    static int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t len) {
        Captured c;
        c.topic = platform::NarrowLowBytes(topic);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied before any lock is taken, which keeps the time under the gate
        // short.
        c.data.assign(bytes, bytes + len);
        if ((c.topic == "STPRCQRYREQ" || c.topic == "OPTCHAINQ") &&
            len >= static_cast<intptr_t>(sizeof(rec::PriceQueryRec))) {
            const char* list = static_cast<const rec::PriceQueryRec*>(data)->InstrumentList;
            c.list = list != nullptr ? list : "";
        }
        // The gate stays locked until the record is stored, so the fixture cannot be torn down in
        // between.
        const std::lock_guard gate(CaptureGate());
        if (Current() == nullptr) {
            return 0;
        }
        std::lock_guard lock(Current()->mutex_);
        Current()->captured_.push_back(std::move(c));
        return 0;
    }
    void Subscribe(const char* topic) {
        {
            // The fixture is made known before the subscription, so that a record delivered while
            // subscribing is already captured.
            const std::lock_guard gate(CaptureGate());
            Current() = this;
        }
        // The subscriber's number is one above the client's, which keeps it apart from the number
        // Send uses.
        int32_t id = static_cast<int32_t>(client_) + 1;
        const char* t = topic;
        subscribe_(&id, &t, &t, &Record);
    }

    // Several tests read the captured topics straight after this returns, without waiting, so they
    // rely on the bus delivering a sent message before sendMsg_ comes back.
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

    // Waits up to five seconds for the predicate, pumping messages between the tests of it. The
    // predicate runs with mutex_ held: it may read notifies_ and captured_ directly but must not
    // call Topic, NotifyCount or Clear, which would lock the same mutex again.
    template <typename Pred>
    bool WaitFor(Pred pred) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            // Pumped before the lock is taken, because the client's handler locks mutex_ itself to
            // store a NOTIFY.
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
    // Counts everything since the last Clear, after a short pump that lets in the notices already
    // posted. Without the pump, a test expecting 0 could pass just because a notice was still
    // waiting.
    size_t NotifyCount(int32_t code, int32_t window) {
        platform::PumpMessagesFor(1);
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(notifies_.begin(), notifies_.end(),
                                              std::pair<int32_t, int32_t>(code, window)));
    }
    // Looks without consuming: a notice left from an earlier step satisfies it at once. Tests that
    // wait for a new one call Clear first.
    bool WaitNotify(int32_t code, int32_t window) {
        return WaitFor([&] {
            return std::count(notifies_.begin(), notifies_.end(),
                              std::pair<int32_t, int32_t>(code, window)) > 0;
        });
    }
    // Returns copies, so the caller can look at them without the lock while further records
    // arrive.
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
    // Drops only what has been stored so far; a notice still on its way is stored after this. That
    // is why some tests wait for the end of a registration before they clear.
    void Clear() {
        std::lock_guard lock(mutex_);
        captured_.clear();
        notifies_.clear();
    }

    // Pulls every queued record of a window; the statuses in order.
    template <typename Record>
    std::vector<int32_t> Drain(int32_t window, std::vector<Record>* records = nullptr) {
        std::vector<int32_t> statuses;
        // The bound ends the loop should the status never turn negative. It also means that one
        // call returns at most 1000 records, so a longer queue needs several calls.
        for (int i = 0; i < 1000; ++i) {
            // A new record for each pull, so that every one starts with its marks intact.
            Record r;
            int32_t status = 0;
            Call<api::MarketWatchCallBackFn>("MarketWatchCallBack", window, &r, &status);
            // The status of a pull is the number of records still behind the one delivered, and -1
            // when there was none: three queued records give 2, 1, 0, -1.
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

    // Skips that many instruments of the segment: the counter goes down only on a match, so skip 0
    // gives the first and skip 1 the second. Running out of instruments throws, which fails the
    // test.
    const pelk::gen::Instrument& First(pelk::gen::Segment segment, size_t skip = 0) {
        for (const auto& i : universe_.instruments) {
            if (i.segment == segment && skip-- == 0) {
                return i;
            }
        }
        throw std::runtime_error("no instrument");
    }

    // A price record: the token, the product index, a trade, and optional depth.
    static rec::StockInfoRec Price(int32_t token, int32_t product, int32_t ltp,
                                   int32_t sequence = 0, int32_t levels = 0) {
        rec::StockInfoRec r{};
        std::snprintf(r.Symbol, sizeof r.Symbol, "%d", token);
        r.SequenceNo = sequence;
        r.Product = product;
        r.HasTrade = 1;
        r.TradeQty = 10;
        r.TradePrice = ltp;
        r.TradeTime = 93015123;
        r.HasVolume = 1;
        r.TotalTradedQty = 1000;
        r.BidLevelCount = levels;
        r.OfferLevelCount = levels;
        // The side flags are set only when there are levels; otherwise the record says nothing
        // about depth.
        r.HasBid = r.HasOffer = levels > 0 ? 1 : 0;
        for (int32_t i = 0; i < levels; ++i) {
            // Levels lie 500 apart around the last price: for 100000 the bids are 99500, 99000 and
            // so on, and the offers 100500, 101000 and so on.
            r.Bid[i].Price = ltp - 500 * (i + 1);
            r.Bid[i].Quantity = 100 + i;
            r.Offer[i].Price = ltp + 500 * (i + 1);
            r.Offer[i].Quantity = 200 + i;
        }
        return r;
    }
    // Every fragment the windows show, each value distinct (from `base`), seven levels a side.
    static rec::StockInfoRec Full(int32_t token, int32_t product, int32_t base) {
        rec::StockInfoRec r{};
        std::snprintf(r.Symbol, sizeof r.Symbol, "%d", token);
        r.Product = product;
        r.LastUpdatedTime = base + 1;
        r.BidLevelCount = r.OfferLevelCount = 7;
        r.HasBid = r.HasOffer = r.HasVolume = r.HasTrade = r.HasVwap = r.HasOpenInterest = 1;
        r.HasOpenPrice = r.HasClosePrice = r.HasHighPrice = r.HasLowPrice = 1;
        r.Has52WeekRange = r.HasCircuitFilter = r.HasEverOpenInterest = r.HasDayTrade = 1;
        r.HasForeignTrade = r.HasSellVwap = r.HasBuyVwap = 1;
        for (int16_t i = 0; i < 7; ++i) {
            // Bid prices fall and offer prices rise by 10 a level, with quantities and order
            // counts in number ranges of their own. A value taken from the wrong side or level
            // cannot pass for the right one.
            r.Bid[i] = {7, {}, base + 1000 - 10 * i, base + 2000 + i, static_cast<int16_t>(30 + i),
                        {}};
            r.Offer[i] = {
                7, {}, base + 1100 + 10 * i, base + 3000 + i, static_cast<int16_t>(60 + i), {}};
        }
        // Numbers the fields in sequence: with base 100000 the total traded quantity is 100100,
        // the total buy quantity 100101 and the trade price 100104. Two fields exchanged in the
        // component thus show up as wrong values.
        int32_t next = base + 100;
        for (int32_t* field : {&r.TotalTradedQty,
                               &r.TotalBuyQty,
                               &r.TotalSellQty,
                               &r.TradeQty,
                               &r.TradePrice,
                               &r.NetChangeValue,
                               &r.NetChangePct,
                               &r.Vwap,
                               &r.OpenInterest,
                               &r.HighOpenInterest,
                               &r.LowOpenInterest,
                               &r.OpenPrice,
                               &r.ClosePrice,
                               &r.PrevClosePrice,
                               &r.HighPrice,
                               &r.LowPrice,
                               &r.High52Week,
                               &r.Low52Week,
                               &r.LowerCircuit,
                               &r.UpperCircuit,
                               &r.EverOpenInterestHigh,
                               &r.EverOpenInterestLow,
                               &r.TotalTrades,
                               &r.ForeignBuy,
                               &r.ForeignSell,
                               &r.SellVwap,
                               &r.BuyVwap}) {
            *field = next++;
        }
        r.TradeTime = 93015123;
        r.TotalTradedValue = 1234567890123456789;  // 19 digits: more than the window's 18
        return r;
    }
    // Takes the record by value because the bus wants a pointer to data that is not const; the
    // caller's record stays as it was for later comparison.
    int32_t Publish(rec::StockInfoRec record) {
        return Send("STKINF", &record, static_cast<int32_t>(sizeof record));
    }

    // Keeps the texts of a request together with the record that points to them, so they live as
    // long as the request object does. The texts are declared before the record because members
    // are initialised in that order and the record takes its pointers from them.
    template <typename Rec>
    struct TextRequest {
        platform::Bstr first, second;
        Rec rec;
        TextRequest(const std::string& a, const std::string& b)
            : first(a), second(b), rec{first.get(), second.get()} {}
    };
    template <typename Rec>
    void Snapshot(const char* topic, int32_t asker, TextRequest<Rec>& request) {
        Snapshot(topic, asker, &request.rec, sizeof request.rec);
    }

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

// Numbers standing for windows that do not exist; they come back as the second value of a NOTIFY
// and select the queue that Drain pulls from.
constexpr int32_t kWatch = 0x00200001;
constexpr int32_t kOther = 0x00200002;

std::string Entry(int32_t product, int32_t token) {
    return std::to_string(product) + "-" + std::to_string(token);
}

// Copies only what was captured, so a shorter publication leaves the rest of the record at zero.
// Pointers in the result belong to the publisher and are not followed; the list is kept in
// Captured for that.
template <typename Rec>
Rec As(const Captured& c) {
    Rec r{};
    std::memcpy(&r, c.data.data(), std::min(sizeof r, c.data.size()));
    return r;
}

TEST_F(ScripMasterLive, WatchRegistersQueuesAndPullsUntilMinusOne) {
    // A second log-on: reset and initialise again subscribe nothing twice.
    Call<int32_t()>("ResetScripMaster");
    Call<int32_t()>("InitialiseScripMaster");
    const auto& a = First(pelk::gen::Segment::NseEquity);
    const auto& b = First(pelk::gen::Segment::NseEquity, 1);
    // Two known instruments and one that is in no master file, in one request.
    TextRequest<rec::MWInfoRequestRec> watch(
        Entry(2, a.token) + "|" + Entry(2, b.token) + "|2-77777777;", "1");
    Snapshot("GETMWINFO", kWatch, watch);
    ASSERT_TRUE(WaitFor([&] {
        return std::count_if(captured_.begin(), captured_.end(),
                             [](const Captured& c) { return c.topic == "STPRCQRYREQ"; }) == 2;
    }));
    // Known entries with refresh mode 0, the unknown one with refresh mode 1.
    const auto queries = Topic("STPRCQRYREQ");
    // An entry "2-<token>" of the request comes out as "0-5-<token>|", with the exchange in front.
    // The unknown instrument below has no exchange part.
    EXPECT_EQ(queries[0].list,
              "0-5-" + std::to_string(a.token) + "|0-5-" + std::to_string(b.token) + "|");
    EXPECT_EQ(queries[0].data.size(), sizeof(rec::PriceQueryRec));
    EXPECT_EQ(As<rec::PriceQueryRec>(queries[0]).RefreshMode, 0);
    EXPECT_EQ(queries[1].list, "5-77777777|");
    EXPECT_EQ(As<rec::PriceQueryRec>(queries[1]).RefreshMode, 1);
    EXPECT_EQ(std::string(As<rec::PriceQueryRec>(queries[0]).UniqueUserId), "USER01");
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    // Registering queues one record for each known instrument, so the window can show them before
    // any new price arrives; the unknown entry adds none.
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{1, 0, -1}));

    Clear();
    ASSERT_EQ(Publish(Price(a.token, 2, 1234500)), 0);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    std::vector<PriceUpdate> records;
    EXPECT_EQ(Drain<PriceUpdate>(kWatch, &records), (std::vector<int32_t>{0, -1}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rec.LastTradedPrice, 1234500);
    EXPECT_EQ(records[0].rec.TradeUpdated, 1);
    EXPECT_EQ(records[0].text(&rec::PriceUpdateRec::UniqueSymbol), "2-" + std::to_string(a.token));
    EXPECT_EQ(records[0].text(&rec::PriceUpdateRec::DisplayName), a.symbol);
    EXPECT_EQ(records[0].text(&rec::PriceUpdateRec::Series), "EQ");
    // No day trade details.
    EXPECT_EQ(records[0].text(&rec::PriceUpdateRec::TotalTradedValue), " ");
    // A watched instrument whose last price changed raises both price-change topics.
    ASSERT_EQ(Topic("PRCHNGA").size(), 1u);
    ASSERT_EQ(Topic("PRCHNG").size(), 1u);
    const auto alert = Topic("PRCHNGA")[0];
    EXPECT_EQ(alert.data.size(), sizeof(rec::PriceChangeRec));
    EXPECT_EQ(As<rec::PriceChangeRec>(alert).Kind, 2);
    EXPECT_EQ(As<rec::PriceChangeRec>(alert).Price, 1234500);
    EXPECT_EQ(std::string(As<rec::PriceChangeRec>(alert).Instrument), std::to_string(a.token));
    // An instrument nobody watches changes silently.
    Clear();
    const auto& c = First(pelk::gen::Segment::NseEquity, 5);
    // The sixth equity, which is neither of the two watched ones.
    Publish(Price(c.token, 2, 999));
    EXPECT_TRUE(Topic("PRCHNGA").empty());
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{-1}));
    // A window without a watch gets -1.
    EXPECT_EQ(Drain<PriceUpdate>(kOther), (std::vector<int32_t>{-1}));
}

// Records published while the window pulls all come out, in the order they went in: the window
// takes what waits in batches while the publisher keeps pushing.
TEST_F(ScripMasterLive, RecordsPublishedWhileTheWindowPullsComeOutInOrder) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    TextRequest<rec::MWInfoRequestRec> watch(Entry(2, a.token) + "|", "1");
    Snapshot("GETMWINFO", kWatch, watch);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    // Removes the record queued by the registration, so that what follows holds only the
    // publisher's prices.
    Drain<PriceUpdate>(kWatch);
    constexpr int kRecords = 3000;
    // The prices rise by 100 with each record, so the position of a record tells what its price
    // must be. 3000 records stay far below the queue's cap, so none may be dropped.
    std::thread publisher([&] {
        for (int i = 1; i <= kRecords; ++i) {
            Publish(Price(a.token, 2, i * 100));
        }
    });
    std::vector<int32_t> prices;
    // Only a way out when records are missing; a complete run leaves the loop by count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (prices.size() < static_cast<size_t>(kRecords) &&
           std::chrono::steady_clock::now() < deadline) {
        // A drain that catches up with the publisher ends early with -1, and one that meets a long
        // queue stops after 1000 pulls, so the loop goes on until all prices are in.
        std::vector<PriceUpdate> records;
        Drain<PriceUpdate>(kWatch, &records);
        for (const PriceUpdate& r : records) {
            prices.push_back(r.rec.LastTradedPrice);
        }
    }
    // Joined before the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    publisher.join();
    ASSERT_EQ(prices.size(), static_cast<size_t>(kRecords));
    // Counts the misplaced prices and checks the count once, so that one shift does not print
    // thousands of failures.
    int out = 0;
    for (size_t i = 0; i < prices.size(); ++i) {
        out += prices[i] == static_cast<int32_t>(i + 1) * 100 ? 0 : 1;
    }
    EXPECT_EQ(out, 0);
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{-1}));
}

// A window is told once of the records it has not pulled yet: a record that finds its queue
// empty tells it, the ones after it do not until it pulls, unless its last notice is old
// enough to have been let go.
TEST_F(ScripMasterLive, AWindowIsToldOnceOfWhatItHasNotPulledYet) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    TextRequest<rec::MWInfoRequestRec> watch(Entry(2, a.token) + "|", "1");
    Snapshot("GETMWINFO", kWatch, watch);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    Drain<PriceUpdate>(kWatch);
    // Forgets the registration's notice; the counts below start from 0 and are not cleared again.
    Clear();
    ASSERT_EQ(Publish(Price(a.token, 2, 100)), 0);
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 1u);  // taken from the window's queue
    ASSERT_EQ(Publish(Price(a.token, 2, 200)), 0);
    ASSERT_EQ(Publish(Price(a.token, 2, 300)), 0);
    // The second and third record find the first still queued and its notice less than 200 ms old,
    // so the count stays at 1.
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 1u);
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{2, 1, 0, -1}));
    ASSERT_EQ(Publish(Price(a.token, 2, 400)), 0);
    // The drain emptied the queue, so this record tells the window again at once, however recent
    // the last notice is.
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 2u);
    // Not pulled: told again once the notice is old.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // The 250 ms wait above is longer than kRenotify, so this record gives a new notice although
    // the previous one is still queued.
    ASSERT_EQ(Publish(Price(a.token, 2, 500)), 0);
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 3u);
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{1, 0, -1}));
}

TEST_F(ScripMasterLive, LostTicksAreReported) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    // The sequence goes from 6 to 8, so exactly one number, 7, is missing.
    for (const int32_t seq : {5, 6, 8}) {
        Publish(Price(a.token, 2, 100, seq));
    }
    std::array<char, 1024> text{};
    char* buffer = text.data();
    int32_t status = 0;
    Call<api::GetMarketTickLossFn>("GetMarketTickLoss", 0, &buffer, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::string(text.data()), std::to_string(a.token) + "|0|2|1|;");
    // A writable buffer, since the lookups trim trailing blanks in the caller's text. The price
    // records above carry no open price, so the answer is 0.
    char symbol[32];
    std::snprintf(symbol, sizeof symbol, "%d", a.token);
    EXPECT_EQ(Call<api::GetstkopenpriceFn>("Getstkopenprice", symbol), 0);
}

TEST_F(ScripMasterLive, DepthWindowsGetTheirRecordsAndLists) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    // Published before the window exists: the depth window must get the instrument's present state
    // on registering, without a further update.
    Publish(Price(a.token, 2, 100000, 0, 7));
    platform::Bstr entry(Entry(2, a.token)), all("ALL");
    // The record names kOther while kWatch asks. The notice and the queue belong to the window in
    // the record.
    rec::DepthRequestRec request{kOther, 0, entry.get(), all.get()};
    Snapshot("STKQT", kWatch, &request, sizeof request);
    ASSERT_TRUE(WaitNotify(api::kNotifyDepth, kOther));
    std::vector<Depth> records;
    EXPECT_EQ(Drain<Depth>(kOther, &records), (std::vector<int32_t>{0, -1}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rec.st_LTP, 100000);
    // All seven levels count and appear in the lists, although the record's own arrays hold five a
    // side.
    EXPECT_EQ(records[0].rec.st_BuyLevels, 7);
    EXPECT_EQ(records[0].rec.st_BuyPrice[0], 99500);
    EXPECT_EQ(records[0].text(&rec::DepthUpdateRec::st_BuyPriceList),
              "99500|99000|98500|98000|97500|97000|96500|");
    EXPECT_EQ(records[0].text(&rec::DepthUpdateRec::st_SellQtyList),
              "200|201|202|203|204|205|206|");

    // The same security on both exchanges, by its trading code.
    const auto& bse = First(pelk::gen::Segment::BseEquity);
    // The request below names the instrument by trading code alone, so both exchanges must share
    // it for the test to mean anything.
    ASSERT_EQ(bse.tradingCode, a.tradingCode);
    platform::Bstr code(a.tradingCode);
    rec::DepthRequestRec two{kWatch, 0, code.get(), all.get()};
    Clear();
    Snapshot("NSEBSESTKQT", kWatch, &two, sizeof two);
    ASSERT_TRUE(WaitFor([&] { return !captured_.empty(); }));
    // One query covers both exchanges, exchange 1 first, and its last entry has no "|" after it.
    EXPECT_EQ(Topic("STPRCQRYREQ")[0].list,
              "1-5-" + std::to_string(bse.token) + "|0-5-" + std::to_string(a.token));
    ASSERT_TRUE(WaitNotify(api::kNotifyTwoExchangeDepth, kWatch));
    EXPECT_EQ(Drain<Depth>(kWatch).back(), -1);
}

TEST_F(ScripMasterLive, OptionChainListsItsContractsAndEnablesTheWindow) {
    const auto& option = *std::find_if(universe_.instruments.begin(), universe_.instruments.end(),
                                       [](const auto& i) { return i.productCode == "STO"; });
    TextRequest<rec::OptionChainRequestRec> request("EQUITY", option.symbol);
    Snapshot("GETOPTCHN", kWatch, request);
    // The enabling message ends the request, so the chain's query has been captured by the time it
    // is seen.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(captured_.begin(), captured_.end(),
                           [](const Captured& c) { return c.topic == "UIENABLE"; });
    }));
    const auto chain = Topic("OPTCHAINQ");
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_NE(chain[0].list.find("0-5-" + std::to_string(option.underlyingToken) + "|"),
              std::string::npos);
    // The month's future is the chain's, its calendar spreads are not: a spread would give the
    // future's line the price difference of its two legs.
    for (const auto& i : universe_.instruments) {
        if (i.symbol == option.symbol && i.instrumentClass == "FX") {
            // Spreads have the same class as futures, so the contract name has to tell them apart.
            const bool spread = i.contractName.find("SPD") != std::string::npos;
            const bool listed =
                chain[0].list.find("-" + std::to_string(i.token) + "|") != std::string::npos;
            if (spread) {
                EXPECT_FALSE(listed) << i.contractName;
            }
        }
    }
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    std::vector<OptionChain> rows;
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].text(&rec::OptionChainRec::st_ChainMonth).substr(0, 3), "Jan");
    // A live update of one option reaches its row.
    Clear();
    Publish(Price(option.token, 5, 4500));
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    // The rows from the registration are dropped, so that the count below covers the live update
    // alone.
    rows.clear();
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rec.st_CPStrikePrice, option.strike1e4);
    EXPECT_EQ(rows[0].text(option.instrumentClass == "OC" ? &rec::OptionChainRec::st_CUniqueSymbol
                                                          : &rec::OptionChainRec::st_PUniqueSymbol),
              "5-" + std::to_string(option.token));
}

// An index has no equity record of its own: the records of its options carry the broadcast
// index value (hundredths there, ten-thousandths here) and its months, as row kind 2.
TEST_F(ScripMasterLive, IndexOptionChainRowsCarryTheIndexValue) {
    const auto& instruments = universe_.instruments;
    const auto first = std::find_if(instruments.begin(), instruments.end(),
                                    [](const auto& i) { return i.productCode == "IDO"; });
    ASSERT_NE(first, instruments.end());
    const pelk::gen::Instrument* call = nullptr;
    // Picks the call with the nearest expiry, because the chain shows the first month. Expiries
    // are texts with the year first, so comparing them as texts gives the order of dates.
    for (const auto& i : instruments) {
        if (i.productCode == "IDO" && i.symbol == first->symbol && i.instrumentClass == "OCE" &&
            (call == nullptr || i.expiry < call->expiry)) {
            call = &i;
        }
    }
    ASSERT_NE(call, nullptr) << "index options are European calls and puts";
    TextRequest<rec::OptionChainRequestRec> request("EQUITY", call->symbol);
    Snapshot("GETOPTCHN", kWatch, request);
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(captured_.begin(), captured_.end(),
                           [](const Captured& c) { return c.topic == "UIENABLE"; });
    }));
    const auto index = [&](int32_t exchange, int32_t value) {
        rec::IndexValueRec v{};
        std::snprintf(v.Symbol, sizeof v.Symbol, "%s", call->symbol.c_str());
        v.Exchange = exchange;
        v.IndexValue = value;
        ASSERT_EQ(Send("MKTINDX", &v, static_cast<int32_t>(sizeof v)), 0);
    };
    // 2154321 in hundredths is 215432100 in ten-thousandths, the value expected in the row below.
    index(0, 2154321);
    index(1, 999);  // another exchange's index of that name is not this underlying
    uint8_t shortRecord[8] = {};
    // A record shorter than an index value is accepted by the bus and must leave the value set
    // above unchanged.
    ASSERT_EQ(Send("MKTINDX", shortRecord, sizeof shortRecord), 0);
    // Rows queued by the registration are pulled first, so that the single row checked below comes
    // from the price published next.
    Drain<OptionChain>(kWatch);
    Clear();
    Publish(Price(call->token, 5, 4500));
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    std::vector<OptionChain> rows;
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_EQ(rows.size(), 1u);
    const rec::OptionChainRec& r = rows[0].rec;
    EXPECT_EQ(r.st_CPStrikePrice, call->strike1e4);
    EXPECT_EQ(r.st_UndlKind, 2);
    EXPECT_EQ(r.st_EqLtp, 215432100);
    // The quote fields of the equity stay 0, since the index value supplies a last price only.
    EXPECT_EQ(r.st_EqBuy, 0);
    EXPECT_EQ(r.st_EqSell, 0);
    EXPECT_EQ(r.st_CLast, 4500);
    EXPECT_EQ(rows[0].text(&rec::OptionChainRec::st_CUniqueSymbol),
              "5-" + std::to_string(call->token));
    EXPECT_NE(rows[0].text(&rec::OptionChainRec::st_UndlMonth1), " ");
}

TEST_F(ScripMasterLive, TickerAllTakesTickerRecordsOnly) {
    TextRequest<rec::TickerFilterRec> request("ALL;", "ALL");
    Snapshot("GETTICK", kWatch, request);
    const auto& a = First(pelk::gen::Segment::NseEquity);
    rec::TickerTickRec tick{};
    tick.Quantity = 50;
    tick.Price = 12500;
    tick.NetChange = 25;
    tick.TradeTime = -5;  // a time below 0 reaches the window as 0
    tick.TickDirection = 1;
    std::snprintf(tick.Symbol, sizeof tick.Symbol, "%d", a.token);
    // The request registers on a snapshot thread: replay the tick until the ticker has it.
    bool notified = false;
    // Up to 500 tries with a pause of about 10 ms. The comma expression pumps messages before it
    // counts a second time, which gives the notice of this tick a chance before the tick is sent
    // again.
    for (int i = 0; i < 500 && !notified; ++i) {
        ASSERT_EQ(Send("GETTIKMSG", &tick, sizeof tick), 0);
        notified = NotifyCount(api::kNotifyTicker, kWatch) > 0 ||
                   (platform::PumpMessagesFor(10), NotifyCount(api::kNotifyTicker, kWatch) > 0);
    }
    ASSERT_TRUE(notified);
    std::vector<Ticker> ticks;
    Drain<Ticker>(kWatch, &ticks);
    ASSERT_FALSE(ticks.empty());
    // Replaying may have queued the tick several times, so the last one is checked and the number
    // of records is left open.
    EXPECT_EQ(ticks.back().rec.TickPrice, 12500);
    EXPECT_EQ(ticks.back().rec.TickQty, 50);
    EXPECT_EQ(ticks.back().rec.NetChange, 25);
    EXPECT_EQ(ticks.back().rec.TickDirection, 1);
    EXPECT_EQ(ticks.back().rec.TickTime, 0);
    EXPECT_EQ(ticks.back().text(&rec::TickerRec::UniqueSymbol), "2-" + std::to_string(a.token));
    // No price query for a ticker.
    EXPECT_TRUE(Topic("STPRCQRYREQ").empty());
}

TEST_F(ScripMasterLive, RemovingAFilterStopsTheWindowAndAsksToStopPolling) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    TextRequest<rec::MWInfoRequestRec> watch(Entry(2, a.token) + ";", "1");
    Snapshot("GETMWINFO", kWatch, watch);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    // The registration's own price query may follow its first record; let it in first.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(captured_.begin(), captured_.end(),
                           [](const Captured& c) { return c.topic == "STPRCQRYREQ"; });
    }));
    Drain<PriceUpdate>(kWatch);
    Clear();
    int32_t window = kWatch;
    // The message body is just the four bytes of the window's number.
    ASSERT_EQ(Send("RMFILTER", &window, 4), 0);
    const auto queries = Topic("STPRCQRYREQ");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].list, "0-5-" + std::to_string(a.token) + "|");
    // The same list as for the registration, now with the remove mark set.
    EXPECT_EQ(As<rec::PriceQueryRec>(queries[0]).Remove, 1);
    Publish(Price(a.token, 2, 4321));
    // The update after the removal must neither tell the window nor leave it anything to pull.
    EXPECT_EQ(NotifyCount(api::kNotifyMarketWatch, kWatch), 0u);
    EXPECT_EQ(Drain<PriceUpdate>(kWatch), (std::vector<int32_t>{-1}));
}

TEST_F(ScripMasterLive, GraphRequestAnswersAndTheTimerWritesTheChartFile) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    auto closing = Price(a.token, 2, 20000);
    const int32_t close = 19500;
    closing.HasClosePrice = 1;
    closing.ClosePrice = close;
    // Gives the instrument a close price that differs from its last price, so that the answer
    // below shows which of the two is sent.
    Publish(closing);
    platform::Bstr name("4242." + Entry(2, a.token));
    rec::GraphRequestRec graphName{name.get()};
    ASSERT_EQ(Send("GRPHREQ", &graphName, sizeof graphName), 0);
    ASSERT_EQ(Topic("UISTKGRPH").size(), 1u);
    int32_t price = 0;
    // The first four bytes of the answer are compared as the price.
    std::memcpy(&price, Topic("UISTKGRPH")[0].data.data(), 4);
    EXPECT_EQ(price, close);
    // The price chart's snapshot watches the instrument and opens its chart file.
    platform::Bstr entry(Entry(2, a.token));
    platform::Bstr exchange("0");
    rec::PriceGraphSnapRec graph{0, 0, entry.get(), exchange.get()};
    Snapshot("PGPRAPH", kOther, &graph, sizeof graph);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kOther));
    // Published after the chart is registered, so there is a price for the timer to write.
    Publish(Price(a.token, 2, 20500));
    // The graph timer runs 2 s after the first subscription, then every 30 s.
    const auto file = stats_ + "4242.2-" + std::to_string(a.token) + ".csv";
    // Waits for a whole line: 69 characters and the line end make 70 bytes. The timer's first run
    // after 2 s lies within the 5 s that WaitFor allows.
    ASSERT_TRUE(WaitFor(
        [&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) >= 70; }));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.size(), 69u);
    // The name is filled up with blanks to twelve characters; a five-digit token gives seven
    // characters and five blanks.
    EXPECT_EQ(line.substr(0, 12), "2-" + std::to_string(a.token) +
                                      std::string(12 - 2 - std::to_string(a.token).size(), ' '));
    // The trade time 93015123 stands for 09:30:15.123; the file has hours, minutes and seconds,
    // with the leading zero.
    EXPECT_EQ(line.substr(12, 6), "093015");
}

TEST_F(ScripMasterLive, TenConcurrentWatchRequestsRegisterApart) {
    std::vector<std::unique_ptr<TextRequest<rec::MWInfoRequestRec>>> requests;
    for (int i = 0; i < 10; ++i) {
        const auto& item = First(pelk::gen::Segment::NseEquity, static_cast<size_t>(i));
        // Held by pointer, so that the growing vector does not move a request whose texts and
        // record are in use.
        requests.push_back(
            std::make_unique<TextRequest<rec::MWInfoRequestRec>>(Entry(2, item.token) + ";", "1"));
        Snapshot("GETMWINFO", kWatch + 16 + i, *requests.back());
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch + 16 + i)) << i;
        std::vector<PriceUpdate> records;
        Drain<PriceUpdate>(kWatch + 16 + i, &records);
        // Exactly one record for each window, of its own instrument: requests handled at the same
        // time must not mix their keys or queues.
        ASSERT_EQ(records.size(), 1u) << i;
        const auto& item = First(pelk::gen::Segment::NseEquity, static_cast<size_t>(i));
        EXPECT_EQ(records[0].text(&rec::PriceUpdateRec::UniqueSymbol),
                  "2-" + std::to_string(item.token))
            << i;
    }
}

// Each side's levels as the depth lists carry them: every value followed by "|".
template <typename Field>
std::string ListOf(const rec::DepthLevelSlot* side, size_t count, Field field) {
    // Takes the field as a pointer to member, so one function builds the price, quantity and order
    // lists alike.
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += std::to_string(side[i].*field) + "|";
    }
    return text;
}

TEST_F(ScripMasterLive, PriceAndDepthRecordsCarryEveryPublishedField) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    ASSERT_EQ(a.exchange, "NSE");
    // Kept as a constant because every expected value below is read from this record and not
    // written out as a number.
    const rec::StockInfoRec p = Full(a.token, 2, 100000);
    ASSERT_EQ(Publish(p), 0);
    // Windows registered after the update receive the instrument as it stands.
    constexpr int32_t kDepth = kOther, kSpread = kWatch + 3;
    TextRequest<rec::MWInfoRequestRec> watch(Entry(2, a.token) + ";", "1");
    Snapshot("GETMWINFO", kWatch, watch);
    platform::Bstr entry(Entry(2, a.token)), all("ALL");
    rec::DepthRequestRec depth{kDepth, 0, entry.get(), all.get()};
    Snapshot("STKQT", kWatch, &depth, sizeof depth);
    rec::DepthRequestRec spread{kSpread, 0, entry.get(), all.get()};
    Snapshot("SPSTKQT", kWatch, &spread, sizeof spread);
    ASSERT_TRUE(WaitNotify(api::kNotifyMarketWatch, kWatch));
    ASSERT_TRUE(WaitNotify(api::kNotifyDepth, kDepth));
    ASSERT_TRUE(WaitNotify(api::kNotifySpreadDepth, kSpread));

    std::vector<PriceUpdate> prices;
    Drain<PriceUpdate>(kWatch, &prices);
    ASSERT_EQ(prices.size(), 1u);
    // Starts at zero, so fields that are not set below, such as the IPO flag and the reserved
    // ones, are expected to be 0 and not the 0x5A mark.
    rec::PriceUpdateRec want{};
    for (int32_t* flag :
         {&want.BidUpdated, &want.OfferUpdated, &want.TradeUpdated, &want.VolumeUpdated,
          &want.HighUpdated, &want.LowUpdated, &want.AvgPriceUpdated, &want.OpenUpdated,
          &want.CloseUpdated, &want.OpenInterestUpdated, &want.EverOpenInterestUpdated,
          &want.DayTradeUpdated, &want.ForeignTradeUpdated, &want.SellAvgUpdated,
          &want.BuyAvgUpdated}) {
        *flag = 1;
    }
    want.Exchange = 0;
    want.BestBidQty = p.Bid[0].Quantity;
    want.BestOfferQty = p.Offer[0].Quantity;
    for (size_t i = 0; i < 5; ++i) {
        want.LevelQty[i] = {p.Bid[i].Quantity, p.Offer[i].Quantity};
        want.LevelPrice[i] = {p.Bid[i].Price, p.Offer[i].Price};
        want.LevelOrders[i] = {p.Bid[i].Orders, p.Offer[i].Orders};
    }
    want.LastTradeQty = p.TradeQty;
    want.NetChangePct = p.NetChangePct;
    want.NetChangeValue = p.NetChangeValue;
    want.BestBidPrice = p.Bid[0].Price;
    want.BestOfferPrice = p.Offer[0].Price;
    // The last price is delivered in two fields, and both are compared.
    want.LastTradedPrice = want.LastTradedPrice2 = p.TradePrice;
    want.ClosePrice = p.ClosePrice;
    want.PrevClosePrice = p.PrevClosePrice;
    want.HighPrice = p.HighPrice;
    want.LowPrice = p.LowPrice;
    want.OpenInterest = p.OpenInterest;
    want.HighOpenInterest = p.HighOpenInterest;
    want.LowOpenInterest = p.LowOpenInterest;
    want.EverOpenInterestHigh = p.EverOpenInterestHigh;
    want.EverOpenInterestLow = p.EverOpenInterestLow;
    want.OpenPrice = p.OpenPrice;
    want.AvgPrice = p.Vwap;
    want.TotalTradedQty = p.TotalTradedQty;
    want.TotalBuyQty = p.TotalBuyQty;
    want.TotalSellQty = p.TotalSellQty;
    want.TotalTrades = p.TotalTrades;
    want.LastTradeTime = p.TradeTime;
    want.LastUpdatedTime = p.LastUpdatedTime;
    want.ForeignBuy = p.ForeignBuy;
    want.ForeignSell = p.ForeignSell;
    want.FirstMasterValue = 10;  // the equity master's field 17, as the generator writes it
    want.SellAvgPrice = p.SellVwap;
    want.BuyAvgPrice = p.BuyVwap;
    PriceUpdate& price = prices[0];
    // Stops at the last integer; the text pointers behind it are checked one by one through their
    // texts.
    ExpectIntegers(price.rec, want, &rec::PriceUpdateRec::BuyAvgPrice);
    using P = rec::PriceUpdateRec;
    EXPECT_EQ(price.text(&P::Series), "EQ");
    EXPECT_EQ(price.text(&P::DisplayName), a.symbol);
    EXPECT_EQ(price.text(&P::UniqueSymbol), "2-" + std::to_string(a.token));
    // An equity with derivatives is marked as an underlying.
    const bool underlying =
        std::any_of(universe_.instruments.begin(), universe_.instruments.end(), [&](const auto& i) {
            return i.segment == pelk::gen::Segment::NseFo && i.symbol == a.symbol;
        });
    EXPECT_EQ(price.text(&P::DerivMark), underlying ? "D" : " ");
    EXPECT_EQ(price.text(&P::IpoQty), " ");
    EXPECT_EQ(price.text(&P::TotalTradedValue), "123456789012345678");  // cut to 18
    EXPECT_EQ(price.text(&P::ContractText), a.symbol);
    EXPECT_EQ(price.text(&P::SymbolStatus), "N");
    EXPECT_EQ(price.text(&P::SectorCode), std::to_string(a.token % 40 + 1));
    EXPECT_EQ(price.text(&P::BoardCode), a.board);
    // An empty text and not the '#' mark: the spare text is written too, as a lone terminator.
    EXPECT_EQ(price.text(&P::Spare), "");
    EXPECT_TRUE(price.WithinCapacity());

    // The expected depth record serves two windows: the depth window is compared to the end of its
    // integers, the spread window only up to the net change percentage.
    rec::DepthUpdateRec d{};
    d.st_Exchange = 0;
    for (size_t i = 0; i < 5; ++i) {
        d.st_SellPrice[i] = p.Offer[i].Price;
        d.st_BuyPrice[i] = p.Bid[i].Price;
        d.st_SellQty[i] = p.Offer[i].Quantity;
        d.st_BuyQty[i] = p.Bid[i].Quantity;
        d.st_BuyOrders[i] = p.Bid[i].Orders;
        d.st_SellOrders[i] = p.Offer[i].Orders;
    }
    d.st_TotBuyQty = p.TotalBuyQty;
    d.st_TotSellQty = p.TotalSellQty;
    d.st_LTP = p.TradePrice;
    d.st_LTQ = p.TradeQty;
    d.st_Open = p.OpenPrice;
    d.st_High = p.HighPrice;
    d.st_Low = p.LowPrice;
    d.st_PrevClose = p.ClosePrice;  // the close price, not the previous close
    d.st_ATP = p.Vwap;
    d.st_LTT = p.TradeTime;
    d.st_High52 = p.High52Week;
    d.st_Low52 = p.Low52Week;
    d.st_CircuitLow = p.LowerCircuit;
    d.st_CircuitHigh = p.UpperCircuit;
    d.st_Volume = p.TotalTradedQty;
    d.st_NetChange = p.NetChangeValue;
    d.st_NetChangePct = p.NetChangePct;
    // The full number of levels, 7, although just five a side were copied above.
    d.st_BuyLevels = p.BidLevelCount;
    d.st_SellLevels = p.OfferLevelCount;
    d.st_SellVWAP = p.SellVwap;
    d.st_BuyVWAP = p.BuyVwap;
    d.st_NoOfTrades = p.TotalTrades;
    std::vector<Depth> depths;
    Drain<Depth>(kDepth, &depths);
    ASSERT_EQ(depths.size(), 1u);
    ExpectIntegers(depths[0].rec, d, &rec::DepthUpdateRec::st_NoOfTrades);
    using D = rec::DepthUpdateRec;
    using L = rec::DepthLevelSlot;
    // Pairs each list with the side it must come from; as bid and offer values never coincide,
    // exchanged sides would fail.
    const std::array<std::pair<char * D::*, std::string>, 6> lists = {{
        {&D::st_BuyPriceList, ListOf(p.Bid, 7, &L::Price)},
        {&D::st_BuyQtyList, ListOf(p.Bid, 7, &L::Quantity)},
        {&D::st_BuyOrdersList, ListOf(p.Bid, 7, &L::Orders)},
        {&D::st_SellPriceList, ListOf(p.Offer, 7, &L::Price)},
        {&D::st_SellQtyList, ListOf(p.Offer, 7, &L::Quantity)},
        {&D::st_SellOrdersList, ListOf(p.Offer, 7, &L::Orders)},
    }};
    for (const auto& [field, text] : lists) {
        EXPECT_EQ(depths[0].text(field), text);
    }

    // The spread depth window's record ends after the net change percentage: nothing beyond
    // it is written.
    std::vector<Depth> spreads;
    Drain<Depth>(kSpread, &spreads);
    ASSERT_EQ(spreads.size(), 1u);
    ExpectIntegers(spreads[0].rec, d, &rec::DepthUpdateRec::st_NetChangePct);
    // These fields come after the net change percentage and must still hold the mark from the
    // constructor, which shows that the component did not write past the shorter record.
    for (const int32_t v :
         {spreads[0].rec.st_BuyLevels, spreads[0].rec.st_SellLevels, spreads[0].rec.st_SellVWAP,
          spreads[0].rec.st_BuyVWAP, spreads[0].rec.st_NoOfTrades}) {
        EXPECT_EQ(v, kUnwritten);
    }
    EXPECT_TRUE(spreads[0].TextsUntouched());
}

TEST_F(ScripMasterLive, TickerAndIpoRecordsCarryEveryPublishedField) {
    const auto& a = First(pelk::gen::Segment::NseEquity);
    rec::StockInfoRec tick{};
    std::snprintf(tick.Symbol, sizeof tick.Symbol, "%d", a.token);
    tick.Product = 2;
    // The record carries a tick and no trade or depth flags, so the ticker window is checked with
    // the tick alone.
    tick.HasTicker = 1;
    tick.TickerQty = 71;
    tick.TickerPrice = 72;
    tick.TickerTime = 93000123;
    tick.TickerNetChange = -73;
    tick.TickerDirection = 2;
    ASSERT_EQ(Publish(tick), 0);
    constexpr int32_t kTicker = kWatch + 5;
    TextRequest<rec::TickerFilterRec> ticker(Entry(2, a.token) + ";", "ALL");
    Snapshot("GETTICK", kTicker, ticker);
    ASSERT_TRUE(WaitNotify(api::kNotifyTicker, kTicker));
    std::vector<Ticker> ticks;
    Drain<Ticker>(kTicker, &ticks);
    ASSERT_EQ(ticks.size(), 1u);
    // Positional values: time, price, quantity, net change and direction. The text pointer is null
    // because it lies beyond the compared integers.
    const rec::TickerRec wantTick{93000123, 72, 71, -73, 2, nullptr};
    ExpectIntegers(ticks[0].rec, wantTick, &rec::TickerRec::TickDirection);
    EXPECT_EQ(ticks[0].text(&rec::TickerRec::UniqueSymbol), "2-" + std::to_string(a.token));

    const auto& ipo = *std::find_if(
        universe_.instruments.begin(), universe_.instruments.end(),
        [](const auto& i) { return i.segment == pelk::gen::Segment::Ipo && i.exchange == "NSE"; });
    rec::StockInfoRec bids{};
    std::snprintf(bids.Symbol, sizeof bids.Symbol, "%d", ipo.token);
    bids.Product = 7;
    bids.HasIpoBid = 1;
    bids.BidLevelCount = 5;
    for (int32_t i = 0; i < 5; ++i) {
        // Quantities from 5000000000 on do not fit 32 bits, so a component that narrowed them
        // would deliver a different text.
        bids.IpoBid[i] = {5,      {}, 4000 + i, 5000000000LL + i,
                          80 + i, {}};  // quantities past 32 bits
    }
    bids.HasVolume = 1;
    bids.TotalBuyQty = 777;
    ASSERT_EQ(Publish(bids), 0);
    constexpr int32_t kIpoDepth = kWatch + 6, kIpoWatch = kWatch + 7;
    // IPO instruments are requested by the bare token, without a product prefix.
    platform::Bstr ipoEntry(std::to_string(ipo.token)), all("ALL");
    rec::DepthRequestRec depth{kIpoDepth, 0, ipoEntry.get(), all.get()};
    Snapshot("IPOSTKQT", kWatch, &depth, sizeof depth);
    TextRequest<rec::MWInfoRequestRec> watch(std::to_string(ipo.token) + ";", "1");
    // The topic is matched by its spelling, so the text has to stay exactly as it is.
    Snapshot("GetSnapShotMktWTpoic", kIpoWatch, watch);
    ASSERT_TRUE(WaitNotify(api::kNotifyIpoDepth, kIpoDepth));
    ASSERT_TRUE(WaitNotify(api::kNotifyIpoWatch, kIpoWatch));

    std::vector<IpoQuote> quotes;
    Drain<IpoQuote>(kIpoDepth, &quotes);
    ASSERT_EQ(quotes.size(), 1u);
    rec::IpoQuoteRec want{};
    for (size_t i = 0; i < 5; ++i) {
        want.BidPrice[i] = bids.IpoBid[i].Price;
        want.BidCount[i] = bids.IpoBid[i].BidCount;
    }
    want.TotalBuyQty = 777;
    ExpectIntegers(quotes[0].rec, want, &rec::IpoQuoteRec::TotalBuyQty);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(quotes[0].rec.BidQty[i]), std::to_string(bids.IpoBid[i].Quantity));
    }
    EXPECT_TRUE(quotes[0].WithinCapacity());

    // The IPO watch shows the first position as the best bid, with its quantity as text.
    std::vector<PriceUpdate> prices;
    Drain<PriceUpdate>(kIpoWatch, &prices);
    ASSERT_EQ(prices.size(), 1u);
    using P = rec::PriceUpdateRec;
    EXPECT_EQ(prices[0].rec.IpoBidUpdated, 1);
    EXPECT_EQ(prices[0].rec.BestBidPrice, 4000);
    // The quantity is too large for the integer field, which stays 0; the text below carries it.
    EXPECT_EQ(prices[0].rec.BestBidQty, 0);
    EXPECT_EQ(prices[0].text(&P::IpoQty), "5000000000");
    EXPECT_EQ(prices[0].text(&P::DisplayName), ipo.symbol + " -IPO");
    EXPECT_EQ(prices[0].text(&P::ContractText), " ");
    EXPECT_EQ(prices[0].text(&P::UniqueSymbol), "7-" + std::to_string(ipo.token));
}

TEST_F(ScripMasterLive, OptionChainRowsCarryEveryPublishedField) {
    const auto& option = *std::find_if(universe_.instruments.begin(), universe_.instruments.end(),
                                       [](const auto& i) { return i.productCode == "STO"; });
    ASSERT_TRUE(option.instrumentClass == "OC" || option.instrumentClass == "OP");
    // The first such option may be a call or a put, depending on the generated instruments; the
    // expectations below are turned to the matching side by this flag.
    const bool call = option.instrumentClass == "OC";
    // The future with the option's own expiry, because the row of the underlying shows the future
    // of the chain's month.
    const auto& future = *std::find_if(
        universe_.instruments.begin(), universe_.instruments.end(), [&](const auto& i) {
            return i.productCode == "STF" && i.symbol == option.symbol && i.expiry == option.expiry;
        });
    // The underlying's first three expiry months, "Jan2024" and so on; a blank for each missing.
    std::set<std::string> expiries;
    for (const auto& i : universe_.instruments) {
        if (i.segment == pelk::gen::Segment::NseFo && i.symbol == option.symbol) {
            expiries.insert(i.expiry);
        }
    }
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> months;
    // The set is in date order, so the first three are the nearest. "2024-01-25" gives month 01,
    // index 0, and so "Jan2024".
    for (const std::string& e : expiries) {
        if (months.size() < 3) {
            months.push_back(kMonths[static_cast<size_t>(std::stoi(e.substr(5, 2)) - 1)] +
                             e.substr(0, 4));
        }
    }
    // Fills up with single blanks, which is how the component delivers a missing month.
    months.resize(3, " ");

    TextRequest<rec::OptionChainRequestRec> request("EQUITY", option.symbol);
    Snapshot("GETOPTCHN", kWatch, request);
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    // The request ends with the window enabled; its publications must be in before the clear.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(captured_.begin(), captured_.end(),
                           [](const Captured& c) { return c.topic == "UIENABLE"; });
    }));
    // The rows queued by the registration go first; only what the published records below cause is
    // compared.
    Drain<OptionChain>(kWatch);

    // An option's row: its own leg and strike; the other leg's instrument has no prices yet.
    Clear();
    const rec::StockInfoRec o = Full(option.token, 5, 200000);
    Publish(o);
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    std::vector<OptionChain> rows;
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_EQ(rows.size(), 1u);
    using O = rec::OptionChainRec;
    O want{};
    // The conditional yields the field itself and not its value, so each assignment below fills
    // the call's or the put's side and leaves the other at 0.
    want.st_CPStrikePrice = option.strike1e4;
    (call ? want.st_COI : want.st_POI) = o.OpenInterest;
    (call ? want.st_CVolume : want.st_PVolume) = o.TotalTradedQty;
    (call ? want.st_CNetChange : want.st_PNetChange) = o.NetChangeValue;
    (call ? want.st_CLast : want.st_PLast) = o.TradePrice;
    (call ? want.st_CSell : want.st_PSell) = o.Offer[0].Price;
    (call ? want.st_CBuy : want.st_PBuy) = o.Bid[0].Price;
    ExpectIntegers(rows[0].rec, want, &O::st_UndlKind);
    const std::string unique = "5-" + std::to_string(option.token);
    // The row of an option leaves the three months of the underlying blank and carries only the
    // chain's month. The symbol of the leg without prices is a blank too.
    for (const auto& [field, text] : std::array<std::pair<char * O::*, std::string>, 7>{{
             {&O::st_UndlMonth1, " "},
             {&O::st_UndlMonth2, " "},
             {&O::st_UndlMonth3, " "},
             {&O::st_EquitySymbol, option.symbol},
             {&O::st_ChainMonth, months[0]},
             {&O::st_CUniqueSymbol, call ? unique : " "},
             {&O::st_PUniqueSymbol, call ? " " : unique},
         }}) {
        EXPECT_EQ(rows[0].text(field), text);
    }
    EXPECT_TRUE(rows[0].WithinCapacity());

    // The underlying's row (strike 0): the equity's quote, then the future's quote and leg.
    Clear();
    const rec::StockInfoRec e = Full(option.underlyingToken, 2, 300000);
    const rec::StockInfoRec f = Full(future.token, 5, 400000);
    // Two instruments are published, but a single row must hold both quotes. The bases 300000 and
    // 400000 tell the equity's values from the future's.
    Publish(e);
    Publish(f);
    ASSERT_TRUE(WaitNotify(api::kNotifyOptionChain, kWatch));
    rows.clear();
    Drain<OptionChain>(kWatch, &rows);
    ASSERT_EQ(rows.size(), 1u);
    O under{};
    under.st_EqLtp = e.TradePrice;
    under.st_EqBuy = e.Bid[0].Price;
    under.st_EqSell = e.Offer[0].Price;
    under.st_EqTtrdvolume = e.TotalTradedQty;
    under.st_FutLtp = f.TradePrice;
    under.st_FutBuy = f.Bid[0].Price;
    under.st_FutSell = f.Offer[0].Price;
    under.st_FutTtrdvolume = f.TotalTradedQty;
    // In the underlying's row the future also fills the fields that hold the put's leg in an
    // option's row; the call's fields stay 0.
    under.st_POI = f.OpenInterest;
    under.st_PVolume = f.TotalTradedQty;
    under.st_PNetChange = f.NetChangeValue;
    under.st_PLast = f.TradePrice;
    under.st_PSell = f.Offer[0].Price;
    under.st_PBuy = f.Bid[0].Price;
    // Kind 1 marks the row of an equity underlying, where an index chain has kind 2 and an
    // option's row here has 0.
    under.st_UndlKind = 1;
    ExpectIntegers(rows[0].rec, under, &O::st_UndlKind);
    for (const auto& [field, text] : std::array<std::pair<char * O::*, std::string>, 7>{{
             {&O::st_UndlMonth1, months[0]},
             {&O::st_UndlMonth2, months[1]},
             {&O::st_UndlMonth3, months[2]},
             {&O::st_EquitySymbol, option.symbol},
             {&O::st_ChainMonth, months[0]},
             {&O::st_CUniqueSymbol, " "},
             {&O::st_PUniqueSymbol, " "},
         }}) {
        EXPECT_EQ(rows[0].text(field), text);
    }
}

}  // namespace
