/*
 * Turns the master files, text with one record per line, into instrument records and into the rows
 * and key tables of a new table generation. LoadMasters starts that generation from the current
 * one, runs the loaders on it in turn and publishes it last, so readers don't meet a half-loaded
 * one. For an accepted line a loader fills a record, adds a row pointing to it, hands the record
 * to the shared collection and then files the row under its keys. Equities must load before the
 * F&O and currency files, whose expiries look up the equity row. The IPO loader fills the
 * collection alone.
 */
#include "loaders.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <malloc.h>

#include "collection.h"
#include "master_line.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strike.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "state.h"

namespace scripmaster {
namespace {

using pelk::common::CIFCodeFromCode;
using pelk::common::ExDestinationFromCode3;
using pelk::common::ProductFromCode;

// Calls `fn` with each line after the header; a last line without a line feed counts too.
// False when the file cannot be opened. Before the first line, the tables and the collection
// are sized for the file's lines.
template <typename Fn>
bool ForEachRecordLine(std::string_view path, Fn&& fn, Tables* tables = nullptr,
                       std::initializer_list<Table> sized = {}) {
    std::ifstream in(std::string(path), std::ios::binary);
    if (!in) {
        return false;
    }
    // One read into a buffer of the file's size: a growing buffer leaves its smaller copies
    // behind in the heap, resident after the load.
    std::string text;
    // The size comes from seeking to the end and back. A stream that cannot seek reports -1 here,
    // which picks the fallback branch below; an empty file reports 0 and leaves the text empty.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        // A read that delivers fewer bytes than the size would leave zero bytes at the end, and
        // they would be parsed as part of a line.
        text.resize(static_cast<size_t>(in.gcount()));
    } else if (size < 0) {  // not seekable: read to the end
        // The failed seek left the stream in an error state, in which the iterators would read
        // nothing.
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An upper bound, not a record count: the header is included, and the 1 covers a last line
    // without a line feed. "h\na\nb" has two line feeds and gives 3 for two records.
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    MarketInfoCollection::Get().Reserve(lines);
    // A caller that names tables to size must pass `tables` as well; the IPO loader passes
    // neither, so the null pointer is not touched.
    for (const Table table : sized) {
        tables->Reserve(table, lines);
    }
    std::string_view rest(text);
    bool header = true;
    while (!rest.empty()) {
        // The views point into `text`, which dies on return, so `fn` has to copy whatever it
        // keeps. Only the line feed is cut off: a carriage return before it stays in the line, and
        // a blank line still reaches `fn` as empty text.
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (header) {
            header = false;
            continue;
        }
        fn(line);
    }
    // True means the file was opened, even if it held no record; the loaders then still copy their
    // product tables.
    return true;
}

bool Active(std::string_view status) {
    // Only the first character counts and its case matters: "A" and "Active" pass, "a" and an
    // empty status do not.
    return !status.empty() && status.front() == 'A';
}

// Hands the record to the collection; one it does not take (its key was there) stays with the
// generation, whose rows refer to it.
const InstrumentRecord* Hand(Tables& tables, std::unique_ptr<InstrumentRecord> record) {
    // Taken before the move empties `record`. The object stays at its address whether the
    // collection or the generation ends up owning it, so the row's pointer and the loaders'
    // reference `r` remain usable after this call.
    const InstrumentRecord* raw = record.get();
    if (auto kept = MarketInfoCollection::Get().AddClient(std::move(record))) {
        tables.Keep(std::move(kept));
    }
    return raw;
}

// The prefix keeps equal unique symbols of different products apart in the collection: "5-" and
// "13-" before "101" give "5-101" and "13-101". Code that looks a record up there must build the
// same prefix.
std::string Key(std::string_view prefix, std::string_view unique) {
    return std::string(prefix) + std::string(unique);
}

// The fields the F&O, currency and commodity files share.
std::unique_ptr<InstrumentRecord> DerivativeRecord(const MasterFields& f) {
    // ProductIndex, DerivMark, CollectionKey and ExpiryMonth are left to the calling loader, since
    // they differ by file. The caller has to set the key before it hands the record over.
    auto r = std::make_unique<InstrumentRecord>();
    r->Exchange = ExDestinationFromCode3(f[0]);
    r->UniqueSymbol.Set(f[2]);
    r->ContractName.Set(f[3]);
    r->Symbol.Set(f[5]);
    r->InstrumentClass = CIFCodeFromCode(f[8]);
    r->ProductCode.Set(f[9]);
    r->StrikePrice = pelk::common::ParseStrike1e4(f[10]);
    r->ExpiryDate.Set(f[11]);
    r->Series.Set(" ");
    return r;
}

// Fills the part of a derivative that lives in the row and not in the record. The commodity loader
// passes false for `withOrderFields`, so fields 18 to 20 are not read for its lines.
void FillDerivativeRow(ContractRow& row, const MasterFields& f, bool withOrderFields) {
    row.TradingCode.Set("NOCODE");
    const auto times10000 = [](int32_t v) {
        // Multiplied in 64 bits and then clamped, because the product can leave the 32-bit range:
        // 214748 gives 2147480000, while 300000 would give 3000000000 and becomes 2147483647.
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 10000, INT32_MIN, INT32_MAX));
    };
    // The order matters: NumDem in the lookups copies these four by position into the first four
    // values it returns. The last two are the scaled ones.
    row.NumDemValues = {f.Number(14), f.Number(15), times10000(f.Number(16)),
                        times10000(f.Number(17))};
    if (withOrderFields) {
        // An empty field is stored as a zero character, which a reader can tell from the space
        // that GetOrderTypeByProdExch returns for an unknown contract.
        row.OrderType = f[18].empty() ? '\0' : f[18].front();
        row.SpreadBuyUnique.Set(f[19]);
        const std::string_view sell = f.Raw(20);
        size_t n = 0;
        // Keeps the leading letters and digits, so a line ending or other trailing matter is
        // dropped: "4711\r" becomes "4711". The cast is needed because isalnum is undefined for
        // negative char values.
        while (n < sell.size() && std::isalnum(static_cast<unsigned char>(sell[n]))) {
            ++n;
        }
        row.SpreadSellUnique.Set(sell.substr(0, n));
    }
}

void SetExpiryMonth(InstrumentRecord& r, int32_t& expiryDay) {
    // Both texts are derived from ExpiryDate, so that must be set first, as DerivativeRecord does.
    r.ExpiryMonth.Set(ExpiryMonthText(r.ExpiryDate.view()));
    expiryDay = LeadingNumber(ExpiryDayText(r.ExpiryDate.view()));
}

// A derivative line of one exchange's tables: by contract name and by unique symbol.
void InsertContract(Tables& tables, const InstrumentRecord& r, uint32_t row, Table byContract,
                    Table byUnique) {
    // Both tables refer to the same row, so a contract found by name and one found by unique
    // symbol give the same data.
    tables.Insert(byContract, r.ContractName.view(), row);
    tables.Insert(byUnique, r.UniqueSymbol.view(), row);
}

// The unique symbol of an NSE equity "<symbol> (EQ)", or none.
const ContractRow* EquityOf(const Tables& tables, std::string_view symbol) {
    // Must be spelled exactly like the symbol-and-series key that the equity loader files: symbol
    // "ABC" becomes "ABC (EQ)". Without that row in the tables the result is null.
    const std::string key = std::string(symbol) + " (EQ)";
    return tables.Find(Table::NseUniqueBySymbolSeries, key);
}

}  // namespace

// Files each active equity under its unique symbol, symbol, trading code and combined keys,
// separately for the two exchanges. A failed open leaves the tables as they were.
void CollectInstrumentDetailsForEquity(Tables& tables, std::string_view path) {
    ForEachRecordLine(
        path,
        [&](std::string_view line) {
            const MasterFields f(line);
            if (!Active(f[9])) {
                return;
            }
            auto record = std::make_unique<InstrumentRecord>();
            InstrumentRecord& r = *record;
            r.Exchange = ExDestinationFromCode3(f[0]);
            r.UniqueSymbol.Set(f[2]);
            r.Symbol.Set(f[3]);
            r.Series.Set(f[5]);
            r.EqField6.Set(f[6]);
            r.EqField12.Set(f[12]);
            r.BoardType.Set(StripNewline(f[15]));
            r.EqField17 = f.Number(17);
            r.ProductIndex = ProductFromCode("5");
            r.InstrumentClass = CIFCodeFromCode("ES");
            r.ProductCode.Set(" ");
            r.DerivMark.Set(" ");
            r.CollectionKey.Set(Key("5-", r.UniqueSymbol.view()));
            // The row keeps the record's address, so it is added while the record is still at
            // hand; the move into Hand changes the owner, not the address.
            const uint32_t row = tables.AddRow(&r);
            tables.Row(row).TradingCode.Set(f[4]);
            Hand(tables, std::move(record));

            const std::string_view unique = r.UniqueSymbol.view();
            const std::string_view symbol = r.Symbol.view();
            const std::string_view code = tables.Row(row).TradingCode.view();
            // The series and board are copied into strings because "%s" needs terminated text; the
            // symbol stays a view and is passed with its length through "%.*s".
            const std::string series(r.Series.view());
            const std::string board(r.BoardType.view());
            tables.Insert(Table::DetailsByUnique, unique, row);
            // The composed key is given to the generation first and the view it returns is used
            // for the insert, as the formatted text itself is a temporary. Symbol "ABC" with
            // series "EQ" gives "ABC (EQ)".
            const std::string_view symbolSeries = tables.Keep(Format(
                "%.*s (%s)", static_cast<int>(symbol.size()), symbol.data(), series.c_str()));
            // Exchange 1 goes to the BSE tables and leaves; whatever else the file holds falls
            // through to the NSE tables.
            if (r.Exchange == 1) {
                tables.Insert(Table::BseUniqueBySymbol, symbol, row);
                tables.Insert(Table::BseUniqueByTradingCode, code, row);
                tables.Insert(Table::BseUniqueBySymbolSeries, symbolSeries, row);
                return;
            }
            tables.Insert(Table::NseUniqueBySymbol, symbol, row);
            tables.Insert(Table::NseUniqueByTradingCode, code, row);
            tables.Insert(Table::NseUniqueBySymbolSeries, symbolSeries, row);
            // With symbol "ABC", series "EQ" and board "N" this key is "ABC-N" and the next one
            // "ABC (EQ)-N"; GetUniqSymForNSESymSR tells the forms apart by the bracket and the
            // dash.
            tables.Insert(Table::NseUniqueBySymbolBoard,
                          tables.Keep(Format("%.*s-%s", static_cast<int>(symbol.size()),
                                             symbol.data(), board.c_str())),
                          row);
            tables.Insert(Table::NseUniqueBySymbolSeriesBoard,
                          tables.Keep(Format("%.*s (%s)-%s", static_cast<int>(symbol.size()),
                                             symbol.data(), series.c_str(), board.c_str())),
                          row);
            tables.Insert(Table::NseBoardByUnique, unique, row);
        },
        &tables,
        {Table::DetailsByUnique, Table::NseUniqueBySymbol, Table::NseUniqueByTradingCode,
         Table::NseUniqueBySymbolSeries, Table::NseUniqueBySymbolBoard,
         Table::NseUniqueBySymbolSeriesBoard, Table::NseBoardByUnique});
}

void CollectInstrumentDetailsForFO(Tables& tables, std::string_view path) {
    const bool read = ForEachRecordLine(
        path,
        [&](std::string_view line) {
            const MasterFields f(line);
            // Field 2 is the unique symbol; a line where it reads as the number 0 is skipped along
            // with the inactive ones.
            if (!Active(f[13]) || f.Number(2) == 0) {
                return;
            }
            auto record = DerivativeRecord(f);
            InstrumentRecord& r = *record;
            r.ProductIndex = ProductFromCode("13");
            const std::string_view product = r.ProductCode.view();
            r.DerivMark.Set(product == "IDF" || product == "CUF" ? "D" : " ");
            int32_t expiryDay = 0;
            SetExpiryMonth(r, expiryDay);
            r.CollectionKey.Set(Key("13-", r.UniqueSymbol.view()));
            const uint32_t row = tables.AddRow(&r);
            FillDerivativeRow(tables.Row(row), f, true);
            Hand(tables, std::move(record));

            if (r.Exchange == 0) {
                MarketInfoCollection& collection = MarketInfoCollection::Get();
                // A contract on an equity files its expiry under the equity's collection key:
                // symbol "ABC" with equity unique symbol "101" gives "5-101", flag 1. Without an
                // equity row, only IDF and CUO contracts are filed, under the plain symbol with
                // flag 0.
                if (const ContractRow* equity = EquityOf(tables, r.Symbol.view())) {
                    collection.AddIndexExpiry(Key("5-", equity->UniqueSymbol()), r.Exchange,
                                              r.ExpiryDate.view(), expiryDay, 1);
                } else if (product == "IDF" || product == "CUO") {
                    collection.AddIndexExpiry(r.Symbol.view(), r.Exchange, r.ExpiryDate.view(),
                                              expiryDay, 0);
                }
            }
            tables.Insert(Table::DetailsByUnique, r.UniqueSymbol.view(), row);
            InsertContract(tables, r, row, Table::FoUniqueByContract, Table::FoDetailsByUnique);
        },
        &tables, {Table::DetailsByUnique, Table::FoUniqueByContract, Table::FoDetailsByUnique});
    if (read) {
        // Runs after the last line, so the product lookups get the complete tables. It is skipped
        // when the file did not open.
        tables.CopyProduct(ProductKey::FutOpt, Table::FoDetailsByUnique, Table::FoUniqueByContract);
    }
}

void CollectInstrumentDetailsForCurrency(Tables& tables, std::string_view path) {
    const bool read = ForEachRecordLine(
        path,
        [&](std::string_view line) {
            const MasterFields f(line);
            if (!Active(f[13]) || f.Number(2) == 0) {
                return;
            }
            auto record = DerivativeRecord(f);
            InstrumentRecord& r = *record;
            r.ProductIndex = ProductFromCode("4");
            r.DerivMark.Set(" ");
            int32_t expiryDay = 0;
            // An IDF line gets no expiry month and keeps expiryDay at 0; the same test further
            // down keeps it out of the expiry collection.
            if (r.ProductCode.view() != "IDF") {
                SetExpiryMonth(r, expiryDay);
            }
            // Both exchanges share the product index above, but not the key prefix: unique symbol
            // "55" becomes "4-55" on exchange 0 and "8-55" on exchange 2.
            if (r.Exchange == 0) {
                r.CollectionKey.Set(Key("4-", r.UniqueSymbol.view()));
            } else if (r.Exchange == 2) {
                r.CollectionKey.Set(Key("8-", r.UniqueSymbol.view()));
            }
            const uint32_t row = tables.AddRow(&r);
            FillDerivativeRow(tables.Row(row), f, true);
            Hand(tables, std::move(record));

            if (r.Exchange == 0 && r.ProductCode.view() != "IDF") {
                // The expiries collect under the equity's unique symbol, or under the empty key.
                const ContractRow* equity = EquityOf(tables, r.Symbol.view());
                MarketInfoCollection::Get().AddIndexExpiry(
                    equity != nullptr ? equity->UniqueSymbol() : std::string_view(), r.Exchange,
                    r.ExpiryDate.view(), expiryDay, 0);
            }
            tables.Insert(Table::DetailsByUnique, r.UniqueSymbol.view(), row);
            if (r.Exchange == 0) {
                InsertContract(tables, r, row, Table::NseCurUniqueByContract,
                               Table::NseCurDetailsByUnique);
            } else if (r.Exchange == 2) {
                InsertContract(tables, r, row, Table::McxCurUniqueByContract,
                               Table::McxCurDetailsByUnique);
            }
        },
        &tables, {Table::DetailsByUnique});
    if (read) {
        tables.CopyProduct(ProductKey::FutCurNse, Table::NseCurDetailsByUnique,
                           Table::NseCurUniqueByContract);
        tables.CopyProduct(ProductKey::FutCurMcx, Table::McxCurDetailsByUnique,
                           Table::McxCurUniqueByContract);
    }
}

void CollectInstrumentDetailsForCommodity(Tables& tables, std::string_view path) {
    const bool read =
        ForEachRecordLine(path,
                          [&](std::string_view line) {
                              const MasterFields f(line);
                              if (!Active(f[13]) || f.Number(2) == 0) {
                                  return;
                              }
                              auto record = DerivativeRecord(f);
                              InstrumentRecord& r = *record;
                              // The key prefix is not the code given to ProductFromCode: exchange
                              // 3 uses code "2" with prefix "0-", exchange 4 uses "9" for both.
                              // ExpiryMonth is not set for commodities.
                              if (r.Exchange == 3) {
                                  r.ProductIndex = ProductFromCode("2");
                                  r.CollectionKey.Set(Key("0-", r.UniqueSymbol.view()));
                              } else if (r.Exchange == 4) {
                                  r.ProductIndex = ProductFromCode("9");
                                  r.CollectionKey.Set(Key("9-", r.UniqueSymbol.view()));
                              }
                              r.DerivMark.Set(" ");
                              const uint32_t row = tables.AddRow(&r);
                              FillDerivativeRow(tables.Row(row), f, false);
                              Hand(tables, std::move(record));

                              tables.Insert(Table::DetailsByUnique, r.UniqueSymbol.view(), row);
                              if (r.Exchange == 3) {
                                  InsertContract(tables, r, row, Table::NcdComUniqueByContract,
                                                 Table::NcdComDetailsByUnique);
                              } else if (r.Exchange == 4) {
                                  InsertContract(tables, r, row, Table::McdComUniqueByContract,
                                                 Table::McdComDetailsByUnique);
                              }
                          },
                          &tables, {Table::DetailsByUnique});
    if (read) {
        tables.CopyProduct(ProductKey::FutComNse, Table::NcdComDetailsByUnique,
                           Table::NcdComUniqueByContract);
        tables.CopyProduct(ProductKey::FutComMcx, Table::McdComDetailsByUnique,
                           Table::McdComUniqueByContract);
    }
}

// IPO lines have no status test and get no row, so the table lookups do not find them; they are
// reachable through the collection only.
void CollectInstrumentDetailsForIPO(Tables& tables, std::string_view path) {
    ForEachRecordLine(path, [&](std::string_view line) {
        const MasterFields f(line);
        auto record = std::make_unique<InstrumentRecord>();
        InstrumentRecord& r = *record;
        r.Exchange = ExDestinationFromCode3(f.Raw(15));
        // Allocated by this loader alone, so code that reads IpoSymbol has to allow for null on
        // other records. Symbol "ABC" is stored as "ABC -IPO", and the contract name repeats it.
        r.IpoSymbol = std::make_unique<FixedText<50>>();
        r.IpoSymbol->Set(std::string(f.Raw(16)) + " -IPO");
        r.ContractName.Set(r.IpoSymbol->view());
        r.Series.Set(f.Raw(17));
        r.UniqueSymbol.Set(f.Raw(26));
        r.ProductIndex = ProductFromCode("14");
        r.DerivMark.Set(" ");
        r.CollectionKey.Set(Key("14-", r.UniqueSymbol.view()));
        Hand(tables, std::move(record));
    });
}

void LoadMasters(const std::string& folder, const MasterNames& names) {
    Component& component = Component::Get();
    // The new generation starts from the published one, which stays in use by readers until the
    // publish below.
    auto tables = std::make_shared<Tables>(Store().Current());
    // The names come from the log-on reply: a name that is not a plain file name reads nothing.
    const auto path = [&](const std::string& name) -> std::string {
        // An empty name passes here without a log line, because it means there is no such file;
        // `run` then skips the loader by testing the name itself.
        if (!name.empty() && !platform::IsPlainFileName(name)) {
            component.Logf(kLogInfo, "Master file name refused: %s", name.c_str());
            return {};
        }
        return platform::MapPath(folder + name).string();
    };
    // Both log lines are written even if the loader is skipped, so the "after" line does not prove
    // that a file was read.
    const auto run = [&](const char* before, const char* after, auto loader,
                         const std::string& name) {
        component.Log(kLogInfo, before);
        const std::string file = path(name);
        if (!file.empty() && !name.empty()) {
            loader(*tables, file);
        }
        component.Log(kLogInfo, after);
    };
    // Equity comes first because the F&O and currency loaders call EquityOf on the same tables;
    // run earlier, they would choose other keys for their expiries.
    run("Before CollectInstrumentDetailsForEquity", "After CollectInstrumentDetailsForEquity",
        CollectInstrumentDetailsForEquity, names.equity);
    run("Before CollectInstrumentDetailsForFO", "after CollectInstrumentDetailsForFO",
        CollectInstrumentDetailsForFO, names.fo);
    run("Before CollectInstrumentDetailsForIPO", "After CollectInstrumentDetailsForIPO",
        CollectInstrumentDetailsForIPO, names.ipo);
    run("Before CollectInstrumentDetailsForCurrency", "After CollectInstrumentDetailsForCurrency",
        CollectInstrumentDetailsForCurrency, names.currency);
    run("Before CollectInstrumentDetailsForCommodity", "After CollectInstrumentDetailsForCommodity",
        CollectInstrumentDetailsForCommodity, names.commodity);
    // One publish after all five loaders lets readers switch from the old set to the new one in a
    // single step. `tables` is given up here and must not be used afterwards.
    Store().Publish(std::move(tables));
    // The file buffers and the outgrown copies of the tables lie between the records: hand
    // their pages back, or they stay resident for the day.
    malloc_trim(0);
}

void ResetTables() {
    Store().Reset();
}

}  // namespace scripmaster
