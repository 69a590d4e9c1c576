// bench_refdata: the main program's reference data on the full generated universe
// (pelkgen --bench150k, 150,000 contracts):
//   Load        the master-file reads of the after-log-on sequence (equity, F&O, currency,
//               commodity, IPO): time, and resident memory the tables add
//   Lookup/*    the lookups the windows call per key press or per grid row, at 150,000 rows
//   LookAhead   AddToSymbol filling the look-ahead list with a whole instrument type (the
//               stock options, about 100,000 contracts), and RollInTheList on that list
// with the references of the other benchmarks (a 100-byte copy, an unordered_map lookup).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QComboBox>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "pelk/gen/masters.h"
#include "shell/lists/RefDataLists.h"
#include "widgets/LookAheadList.h"

namespace {

using pelk::gen::Instrument;
using pelk::gen::Segment;
// Used both to build the universe and to ask for the file names, so the two must stay the same
// value for the files to be found.
constexpr int32_t kDate = 20240115;
constexpr int kInvestors = 20000;

// Every market enabled, edition 1; nothing is logged.
class Settings final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}
};

// Built once, on the first Get, so file generation and the first load stay outside the timed
// loops. It keeps the files on disk, the keys the lookups use and the figures of the first load.
struct World {
    std::filesystem::path folder;
    std::vector<QString> paths;  // equity, F&O, currency, commodity, IPO, investor
    std::vector<QString> uniqueIds, contracts, equitySymbols, investors;
    double firstLoadSeconds = 0;
    double addedMb = 0;
    double tableMb = 0;  // what the tables hold, buffers shared between tables counted twice
    size_t lines = 0;
    // Its address is handed to InstallSettings, so it must stay in place while reference data is
    // used. The only World is a static that is never moved.
    Settings settings;

    static World& Get() {
        static World world;
        return world;
    }

    World() {
        refdata::InstallSettings(&settings);
        // A reference to the shared set, so the assignment changes the names for the whole
        // process. The lookups read their market names back from this set and so pass the same
        // text.
        refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        n = {"NSE CM", "NSE F&O", "NSE CDS", "BSE CM",  "MCX SX",
             "NCDEX",  "MCD",     "Rix SL",  "Rix DAKA"};
        folder =
            std::filesystem::temp_directory_path() / ("bench-refdata-" + std::to_string(getpid()));
        {
            // The universe lives only in this inner block. It has to be destroyed before
            // malloc_trim, or its memory would still be resident when the starting figure is
            // taken.
            const pelk::gen::Universe universe =
                pelk::gen::BuildUniverse(1, pelk::gen::Size::Bench150k, kDate);
            pelk::gen::WriteMasterFiles(universe, folder);
            lines = universe.instruments.size();
            // Keys spread over the universe, so that lookups do not hit one cache line.
            for (size_t i = 0; i < universe.instruments.size(); i += 97) {
                const Instrument& in = universe.instruments[i];
                // The key is the product index and the token joined by a dash: index 5 and token
                // 1000000 give 5-1000000. With 150,000 instruments and a step of 97 there are
                // 1,547 such keys; the two lists below hold only the sampled instruments of their
                // own segment.
                uniqueIds.push_back(QStringLiteral("%1-%2")
                                        .arg(pelk::gen::ProductIndexOf(in.segment))
                                        .arg(in.token));
                if (in.segment == Segment::NseFo) {
                    contracts.push_back(QString::fromStdString(in.contractName));
                }
                if (in.segment == Segment::NseEquity) {
                    equitySymbols.push_back(QString::fromStdString(in.symbol));
                }
            }
        }
        // One heading row, then one row per investor with fields parted by bars. The ids run from
        // INV100000 to INV119999, so they all have the same length.
        std::string investorFile = "H|H|H|OFF|F|U5|U6|U7|U8|U9|U10|U11\n";
        for (int i = 0; i < kInvestors; ++i) {
            const std::string id = "INV" + std::to_string(100000 + i);
            investorFile +=
                id + "|NAME " + id + "|x|N|B" + id + "|N" + id + "|F" + id + "|C|M|x|x|D|M\n";
            // Every seventh investor becomes a lookup key, 2,858 of the 20,000.
            if (i % 7 == 0) {
                investors.push_back(QString::fromStdString(id));
            }
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Load reads it.
        std::ofstream(folder / "INV.dat", std::ios::binary) << investorFile;
        const pelk::gen::MasterFileNames names = pelk::gen::MasterNames(kDate);
        // The order is fixed: Load picks each path by its position and gives it to the matching
        // reader. A new file belongs at the end, with its own line in Load.
        for (const std::string& name : {names.equity, names.fo, names.currency, names.commodity,
                                        names.ipo, std::string("INV.dat")}) {
            paths.push_back(QString::fromStdString((folder / name).string()));
        }
        // The generator's memory goes back before the resident figure is taken.
        malloc_trim(0);
        // Taken after the keys and paths exist, so the difference shows what Load adds and not the
        // benchmark's own strings.
        const double before = pelk::bench::ResidentMb();
        const auto start = std::chrono::steady_clock::now();
        Load();
        firstLoadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Buffers freed during the load go back to the system first; otherwise they would count as
        // table memory.
        malloc_trim(0);
        addedMb = pelk::bench::ResidentMb() - before;
        tableMb = static_cast<double>(refdata::MasterBytes()) / 1e6;
    }

    ~World() {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing,
        // which would end the program from a destructor.
        std::filesystem::remove_all(folder, error);
    }

    // Shared by the constructor, which times the first load, and by the Load benchmark, which
    // repeats it. Commodity, IPO and investor files each have a reader of their own; the other
    // three share one and are told apart by the code passed with the path.
    void Load() const {
        using namespace mdlLineReader;
        ScripFilesRead(paths[0], QStringLiteral("EQ"));
        ScripFilesRead(paths[1], QStringLiteral("FO"));
        ScripFilesRead(paths[2], QStringLiteral("FC"));
        ScripFilesRead_Commodity(paths[3], QStringLiteral("NC"));
        IPOFileRead(paths[4]);
        MasterInvestorFileRead(paths[5]);
    }
};

// The tables have already been filled once by World, so the timed passes are repeats; the first
// pass is reported apart as first_load_ms. The counter reset is inside the loop and so part of the
// time.
void Load(benchmark::State& state) {
    World& world = World::Get();
    for (auto _ : state) {
        mdlLineReader::ResetMasterCounters();
        world.Load();
    }
    state.counters["lines"] = static_cast<double>(world.lines);
    state.counters["first_load_ms"] = world.firstLoadSeconds * 1e3;
    state.counters["added_resident_MB"] = world.addedMb;
    state.counters["table_MB"] = world.tableMb;
}
// The count is fixed at three, since each pass reads all the master files again and the library
// would otherwise choose the number itself.
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Fn>
void Lookup(benchmark::State& state, const std::vector<QString>& keys, Fn fn) {
    // Makes sure the tables are loaded before the first timed call, whatever keys the caller
    // passes.
    World::Get();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(keys[i]));
        // Wraps by comparison, which spares a division in the timed loop. Three keys are visited
        // as 0, 1, 2, 0. The key is read before the test, so keys must hold at least one entry.
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}

void SymbolByUniqueId(benchmark::State& state) {
    Lookup(state, World::Get().uniqueIds,
           [](const QString& k) { return mdlLineReader::GetSymbolByUniqueID(k); });
}
void ExchangeByUniqueId(benchmark::State& state) {
    Lookup(state, World::Get().uniqueIds,
           [](const QString& k) { return mdlLineReader::GetExchangeByUniqueID(k); });
}
void ScripRating(benchmark::State& state) {
    Lookup(state, World::Get().uniqueIds,
           [](const QString& k) { return mdlLineReader::GetScripRating(k); });
}
void LotSizeOfContract(benchmark::State& state) {
    // Fetched once outside the lambda, so the cost of getting the name is not measured. Capturing
    // it by reference is fine because Lookup returns before this function ends.
    const QString nseFo = refdata::MarketDisplayNames().NseFo;
    Lookup(state, World::Get().contracts, [&](const QString& k) {
        return mdlLineReader::GetLotSize(k, nseFo, QStringLiteral("OP"));
    });
}
void TickSizeOfContract(benchmark::State& state) {
    const QString nseFo = refdata::MarketDisplayNames().NseFo;
    Lookup(state, World::Get().contracts, [&](const QString& k) {
        return mdlLineReader::GetTickSize(k, nseFo, QStringLiteral("FX"));
    });
}
void UniqueIdOfContract(benchmark::State& state) {
    Lookup(state, World::Get().contracts, [](const QString& k) {
        return mdlLineReader::GetUniqueIDByExchange(k, QStringLiteral("NSE"), QStringLiteral("OP"),
                                                    {});
    });
}
// The same function as UniqueIdOfContract, but asked with equity symbols and a series, so that the
// two kinds of search are reported separately.
void UniqueIdOfEquity(benchmark::State& state) {
    Lookup(state, World::Get().equitySymbols, [](const QString& k) {
        return mdlLineReader::GetUniqueIDByExchange(k, QStringLiteral("NSE"), QStringLiteral("ES"),
                                                    QStringLiteral("EQ"));
    });
}
void SymbolCode(benchmark::State& state) {
    Lookup(state, World::Get().equitySymbols,
           [](const QString& k) { return mdlLineReader::GetSymbolCode(k); });
}
// The ids come from all sampled segments while the type asked for is always OPTSTK, so the time is
// a mix that includes ids of other instruments.
void ExpiryDate(benchmark::State& state) {
    Lookup(state, World::Get().uniqueIds, [](const QString& k) {
        return mdlLineReader::GetExpiryDate(k, QStringLiteral("OPTSTK"));
    });
}
void ValidateContract(benchmark::State& state) {
    const QString nseFo = refdata::MarketDisplayNames().NseFo;
    Lookup(state, World::Get().contracts, [&](const QString& k) {
        return mdlGenericCodes::CheckSymbolValidation(k, nseFo, QStringLiteral("OPTSTK"));
    });
}
void InvestorName(benchmark::State& state) {
    Lookup(state, World::Get().investors,
           [](const QString& k) { return mdlLineReader::GetInvestorName(k); });
}
void UniqueNameUcc(benchmark::State& state) {
    const QString nse = refdata::MarketDisplayNames().NseEquity;
    Lookup(state, World::Get().investors, [&](const QString& k) {
        return mdlLineReader::GetUniqueNameUcc(k, nse, QStringLiteral("EQUITY"));
    });
}
// The common Lookup/ prefix lets one benchmark filter select the whole group.
BENCHMARK(SymbolByUniqueId)->Name("Lookup/GetSymbolByUniqueID");
BENCHMARK(ExchangeByUniqueId)->Name("Lookup/GetExchangeByUniqueID");
BENCHMARK(ScripRating)->Name("Lookup/GetScripRating");
BENCHMARK(LotSizeOfContract)->Name("Lookup/GetLotSize");
BENCHMARK(TickSizeOfContract)->Name("Lookup/GetTickSize");
BENCHMARK(UniqueIdOfContract)->Name("Lookup/GetUniqueIDByExchange_option");
BENCHMARK(UniqueIdOfEquity)->Name("Lookup/GetUniqueIDByExchange_equity");
BENCHMARK(SymbolCode)->Name("Lookup/GetSymbolCode");
BENCHMARK(ExpiryDate)->Name("Lookup/GetExpiryDate");
BENCHMARK(ValidateContract)->Name("Lookup/CheckSymbolValidation");
BENCHMARK(InvestorName)->Name("Lookup/GetInvestorName");
BENCHMARK(UniqueNameUcc)->Name("Lookup/GetUniqueNameUcc");

// The look-ahead list of an entry window: the stock options of the F&O file.
struct LookAheadWindow {
    QLineEdit box;
    QComboBox product;
    widgets::LookAheadList list;
    // Qt widgets may only be constructed once an application object exists, so this type is made
    // inside the benchmark functions and never at namespace scope. The single item added to the
    // empty combo box becomes its current one.
    LookAheadWindow() {
        mdlEnum::InitInstrumentTypeNames();
        product.addItem(QStringLiteral("OPTSTK"));
        box.setText(QStringLiteral("O"));
    }
};

// The window is made once, so from the second iteration on AddToSymbol meets a list that is
// already full.
void LookAheadFill(benchmark::State& state) {
    World::Get();
    LookAheadWindow w;
    for (auto _ : state) {
        mdlGenericCodes::AddToSymbol(QStringLiteral("NSEOPTIONS"), w.box, w.list, w.product, 1);
    }
    state.counters["items"] = w.list.ListCount();
}
BENCHMARK(LookAheadFill)->Name("LookAhead/AddToSymbol_NSEOPTIONS")->Unit(benchmark::kMillisecond);

void LookAheadRoll(benchmark::State& state) {
    World::Get();
    LookAheadWindow w;
    mdlGenericCodes::AddToSymbol(QStringLiteral("NSEOPTIONS"), w.box, w.list, w.product, 1);
    const QString last = w.list.ItemText(w.list.ListCount());
    bool toggle = false;
    for (auto _ : state) {
        // The last item and a text no item begins with: the list is searched to its end.
        mdlGenericCodes::RollInTheList(toggle ? last : QStringLiteral("OPTSTK ZZZ"), w.list);
        // Switches between the two texts, so that no call repeats the search of the one before it.
        toggle = !toggle;
    }
    state.counters["items"] = w.list.ListCount();
}
BENCHMARK(LookAheadRoll)->Name("LookAhead/RollInTheList")->Unit(benchmark::kMillisecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100)->Name("Reference_Memcpy100");

void Reference_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    std::vector<std::string> keys;
    for (int i = 0; i < 150000; ++i) {
        // Keys in the same shape as the unique ids, from 5-1000000 to 5-1149999, so that hashing
        // and comparing cost about the same.
        keys.push_back("5-" + std::to_string(1000000 + i));
        map.emplace(keys.back(), i);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(keys[i]));
        // 9973 shares no factor with 150,000, so every key is visited before one repeats, in an
        // order that jumps through the table: index 149595 is followed by 9568.
        i = (i + 9973) % keys.size();
    }
}
BENCHMARK(Reference_UnorderedMapLookup);

}  // namespace

int main(int argc, char** argv) {
    return pelk::bench::RunWithApplication(argc, argv);
}
