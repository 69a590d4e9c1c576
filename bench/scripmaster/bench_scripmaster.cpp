// The instrument master on the full generated universe (150,000 contracts):
//   Load150k          the master load of InitialiseScripMaster: time, and resident memory added
//   UnwatchedUpdate   SendMsg of a 3712-byte price record for an instrument no window watches
//   WatchedUpdate     the same for a watched instrument: converted, queued, notified
//   WatchPull         MarketWatchCallBack pulling the queued records
//   Lookups           a mix of symbol and contract lookups
// with the references of the other benchmarks (a 100-byte copy, an unordered_map lookup).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/gen/masters.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "pelk/scripmaster/exports.h"

namespace {

namespace rec = pelk::records;
namespace api = pelk::scripmaster;
constexpr int32_t kDate = 20240115;
// The identity under which the watch is requested and later pulled. Both calls must use the same
// value.
constexpr int32_t kWindow = 0x00300001;

// Built on the first Get and shared by the benchmarks of the instrument master, so the master is
// loaded once per process. The function pointers come from the loaded libraries and are used for
// the rest of the run.
struct World {
    std::filesystem::path root;
    pelk::gen::Universe universe;
    uint32_t sm = 0;
    rec::SendMsgFn* sendMsg = nullptr;
    rec::GetSnapshotFn* getSnapshot = nullptr;
    double loadSeconds = 0, loadMb = 0, residentMb = 0;
    size_t instruments = 0;
    bool loaded = false;  // the last equity and derivative contracts can be looked up

    static World& Get() {
        static World world;
        return world;
    }

    World() {
        root = std::filesystem::temp_directory_path() /
               ("bench-scripmaster-" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        setenv("PELK_ROOT", root.c_str(), 1);
        platform::ReloadRegistry();
        const std::string data = root.string() + "/data/";
        universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Bench150k, kDate);
        // Read before the universe is thinned out below, since the counter must report the full
        // number of contracts.
        instruments = universe.instruments.size();
        pelk::gen::WriteMasterFiles(universe, data);
        // Keep only what the benchmarks ask for, so that the resident figures are the
        // instrument master's and not the generator's.
        std::vector<pelk::gen::Instrument> kept;
        for (const auto segment : {pelk::gen::Segment::NseEquity, pelk::gen::Segment::NseFo}) {
            size_t n = 0;
            for (const auto& i : universe.instruments) {
                // n is only stepped for instruments of this segment, because the comparison before
                // it fails first for the others. The limit of 60,000 per segment must stay above
                // the highest position asked of Nth, which is 54,321.
                if (i.segment == segment && n++ < 60000) {
                    kept.push_back(i);
                }
            }
        }
        // Replaces the full list and frees it. This and the trim have to come before the resident
        // memory is first read, or memory given back later would hide part of what the load adds.
        universe.instruments = std::move(kept);
        universe.instruments.shrink_to_fit();
        malloc_trim(0);
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data);
        const uint32_t store = platform::LoadLibrary("SettingStore");
        const auto names = pelk::gen::MasterNames(kDate);
        const auto set = [&](const char* name, const std::string& value) {
            // A setter the library does not export binds to null and is passed over.
            if (auto* fn = platform::BindProc<int32_t(const char*)>(store, name)) {
                fn(value.c_str());
            }
        };
        set("SetNSE_EQPathName", names.equity);
        set("SetNSE_FNOPathName", names.fo);
        set("SetIPO_PathName", names.ipo);
        set("SetCurrncyPathName", names.currency);
        set("SetCommodityPathName", names.commodity);
        const uint32_t bus = platform::LoadLibrary("Dispatcher");
        sendMsg = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
        getSnapshot = platform::BindProc<rec::GetSnapshotFn>(bus, "GetSnapshot");
        sm = platform::LoadLibrary("ScripMaster");
        auto* initialise = platform::BindProc<int32_t()>(sm, "InitialiseScripMaster");
        // Read after the libraries are loaded and bound, so time and memory cover the call to
        // InitialiseScripMaster alone.
        const double before = pelk::bench::ResidentMb();
        const auto start = std::chrono::steady_clock::now();
        if (initialise != nullptr) {
            initialise();
        }
        loadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        loadMb = pelk::bench::ResidentMb() - before;
        residentMb = pelk::bench::ResidentMb();
        // The checks run from left to right, so no lookup is tried when the initialiser was not
        // found.
        loaded = initialise != nullptr && Finds(pelk::gen::Segment::NseEquity) &&
                 Finds(pelk::gen::Segment::NseFo);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The bus takes its arguments by address, so the id, the topic and the length are locals that
    // live for the length of the call. The topic serves for both text arguments.
    int32_t Send(const char* topic, void* data, int32_t length) const {
        int32_t id = 0x00100001;
        const char* t = topic;
        return sendMsg(&id, &t, &t, data, &length);
    }

    // Whether the segment's last kept contract is found by its token.
    bool Finds(pelk::gen::Segment segment) const {
        const pelk::gen::Instrument* last = nullptr;
        for (const auto& i : universe.instruments) {
            last = i.segment == segment ? &i : last;
        }
        auto* find = platform::BindProc<api::TextLookupFn>(sm, "GetAllExchSymbol");
        if (last == nullptr || find == nullptr) {
            return false;
        }
        // A named, non-const string, because its data() then gives the writable pointer the lookup
        // takes.
        std::string token = std::to_string(last->token);
        const char* symbol = find(token.data());
        return symbol != nullptr && *symbol != '\0';
    }

    // Counts from zero within the segment: for n = 2 two matches are passed and the third is
    // returned. With too few matches it falls back to the first kept instrument, which may belong
    // to another segment. The kept list must not be empty.
    const pelk::gen::Instrument& Nth(pelk::gen::Segment segment, size_t n) const {
        for (const auto& i : universe.instruments) {
            if (i.segment == segment && n-- == 0) {
                return i;
            }
        }
        return universe.instruments.front();
    }
};

std::vector<uint8_t> PriceRecord(int32_t token, int32_t product) {
    std::vector<uint8_t> r(3712, 0);
    const auto put = [&](size_t off, int32_t v) { std::memcpy(&r[off], &v, 4); };
    const std::string t = std::to_string(token);
    // Only the digits are copied; the zero fill ends the text. It must end before byte 52, where
    // the product is written, which leaves far more room than a 32-bit number needs.
    std::memcpy(&r[29], t.data(), t.size());
    put(52, product);
    put(0, 5);
    put(4, 5);
    r[8] = r[10] = r[11] = r[12] = 1;
    for (int i = 0; i < 5; ++i) {
        // Two tables of five rows, 16 bytes apart; values fall by 500 per row in the first and
        // rise by 500 in the second. Row 2 puts 99000 at byte 96 and 101500 at byte 1820.
        put(60 + 16 * i + 4, 100000 - 500 * i);
        put(60 + 16 * i + 8, 100 + i);
        put(1784 + 16 * i + 4, 100500 + 500 * i);
        put(1784 + 16 * i + 8, 100 + i);
    }
    put(3384, 1000);
    put(3396, 10);
    put(3400, 100250);
    put(3404, 101500123);
    return r;
}

// The load already ran in World's constructor, so the loop has nothing to repeat and its time
// means nothing. The results are the counters, which is why a single iteration is enough.
void Load150k(benchmark::State& state) {
    const World& world = World::Get();
    if (!world.loaded) {
        state.SkipWithError("the master load did not happen");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.sm);
    }
    state.counters["load_s"] = world.loadSeconds;
    state.counters["load_rss_MB"] = world.loadMb;
    state.counters["process_rss_MB"] = world.residentMb;
    state.counters["contracts"] = static_cast<double>(world.instruments);
}
BENCHMARK(Load150k)->Iterations(1);

void UnwatchedUpdate(benchmark::State& state) {
    const World& world = World::Get();
    // An F&O instrument, while the watch further down lists equities only, so this one stays
    // unwatched in whatever order the benchmarks run.
    const auto& item = world.Nth(pelk::gen::Segment::NseFo, 500);
    std::vector<uint8_t> record = PriceRecord(item.token, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Send("STKINF", record.data(), 3712));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UnwatchedUpdate);

// One market watch of 50 instruments; the window drains what the updates queued.
void WatchedUpdateAndPull(benchmark::State& state) {
    const World& world = World::Get();
    // Static, because the library may call this function several times while it settles the
    // iteration count, and the window should be created only once.
    static const uint32_t client = platform::CreateWindow(
        "Client", "", [](uint32_t, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; },
        platform::kWindowAsyncAccept | platform::kWindowCoalesce);
    platform::BindProc<int32_t(int32_t)>(world.sm, "GetWindowHandle")(static_cast<int32_t>(client));
    std::string list;
    for (size_t i = 0; i < 50; ++i) {
        // Each entry is the product, a dash, the token and a bar. The 2 must agree with the
        // product given to PriceRecord below, so that the records sent belong to the watched
        // instruments.
        list += "2-" + std::to_string(world.Nth(pelk::gen::Segment::NseEquity, i).token) + "|";
    }
    list += ";";
    platform::Bstr text(list), one("1");
    // Holds pointers into the two strings, which must therefore outlive the request. The length
    // passed along is the size of this array in bytes, not the length of the texts.
    std::array<char16_t*, 2> refs{text.get(), one.get()};
    int32_t asker = kWindow, length = sizeof refs;
    const char* topic = "GETMWINFO";
    world.getSnapshot(&asker, &topic, &topic, refs.data(), &length, 0);
    auto* pull = platform::BindProc<api::MarketWatchCallBackFn>(world.sm, "MarketWatchCallBack");
    struct {
        std::array<int32_t, 81> n;
        std::array<char*, 11> text;
        std::array<std::array<char, 64>, 11> buffers;
    } row{};
    for (size_t i = 0; i < 11; ++i) {
        // The text pointers are aimed at the row's own buffers before the first pull, as they
        // start out null.
        row.text[i] = row.buffers[i].data();
    }
    // The request registers on a snapshot thread: wait until its first records are queued.
    int32_t status = -1;
    // Gives up after 1,000 tries and goes on to the timed loop regardless. A status of zero or
    // more ends the wait.
    for (int i = 0; i < 1000 && status < 0; ++i) {
        platform::PumpMessagesFor(1);
        pull(kWindow, &row, &status);
    }
    // Built ahead of the loop, so that only sending and pulling are timed.
    std::vector<std::vector<uint8_t>> records;
    for (size_t i = 0; i < 50; ++i) {
        records.push_back(PriceRecord(world.Nth(pelk::gen::Segment::NseEquity, i).token, 2));
    }
    size_t next = 0;
    int64_t pulled = 0;
    for (auto _ : state) {
        world.Send("STKINF", records[next].data(), 3712);
        next = (next + 1) % records.size();
        // True once all 50 records have been sent, so the cost of draining is spread over 50
        // updates. Pulling goes on until the status is negative, and that last call is counted
        // too: three queued records make four pulls.
        if (next == 0) {
            do {
                pull(kWindow, &row, &status);
                ++pulled;
            } while (status >= 0);
            platform::PumpMessages();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pulled"] = static_cast<double>(pulled);
}
BENCHMARK(WatchedUpdateAndPull);

void Lookups(benchmark::State& state) {
    const World& world = World::Get();
    auto* bySymbol = platform::BindProc<api::TextLookupFn>(world.sm, "GetUniqSymForNSESym");
    auto* strike = platform::BindProc<api::NumberLookupFn>(world.sm, "GetStrikePrice");
    auto* byProdExch =
        platform::BindProc<api::TextByProductExchangeFn>(world.sm, "GetDerivSymbolByProdExch");
    auto* series = platform::BindProc<api::TextLookupFn>(world.sm, "GetUniqSymForNSESymSR");
    const auto& equity = world.Nth(pelk::gen::Segment::NseEquity, 1234);
    const auto& option = world.Nth(pelk::gen::Segment::NseFo, 54321);
    // Kept as named strings so that data() is writable and stays valid through the loop. The
    // display form is the symbol with its series behind it: ABC becomes ABC (EQ).
    std::string symbol = equity.symbol, token = std::to_string(option.token),
                display = equity.symbol + " (EQ)";
    for (auto _ : state) {
        benchmark::DoNotOptimize(bySymbol(symbol.data()));
        benchmark::DoNotOptimize(strike(token.data()));
        benchmark::DoNotOptimize(byProdExch(token.data(), 5, 0));
        benchmark::DoNotOptimize(series(display.data()));
    }
    // Each iteration makes four lookups, so the rate is per lookup. Adding one to the loop means
    // changing this factor.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(Lookups);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

void UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < 150000; ++i) {
        map.emplace(std::to_string(1000000 + i), i);
    }
    // The key inserted at i = 54321. The same one is looked up each time, so its entry stays in
    // the cache and the figure is a best case.
    const std::string key = "1054321";
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();
