/*
 * Answers the bus topics listed in the table at the end. A window's request becomes a set of
 * "<code>-<symbol>" keys in a watch filter, which is registered with the collection, and for most
 * windows a query for the instruments is published as well. Broadcast topics feed prices and index
 * values into the collection instead. Filter keys and changing record values are handled under the
 * collection lock, while queries go out after it is released. SendQuery empties the mode of the
 * context it is given, so whether a handler registers its filter before or after the query decides
 * which mode the collection sees.
 */
#include "requests.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/records/instruments.h"
#include "persister.h"
#include "state.h"
#include "tables.h"

namespace scripmaster {
namespace {

namespace rec = pelk::records;
using rec::SnapshotRequest;

// Guarded by g_settingsMutex, both when replaced and when read.
RequestSettings g_settings;
std::mutex g_settingsMutex;

// Returns a copy, so the callbacks in it are called without the mutex held.
RequestSettings Settings() {
    std::lock_guard lock(g_settingsMutex);
    return g_settings;
}

MarketInfoCollection& Collection() {
    return MarketInfoCollection::Get();
}
Component& Comp() {
    return Component::Get();
}

// A text reference of a request record (a platform string), as a narrow text.
std::string Text(const char16_t* text) {
    return pelk::common::WideToChar(text);
}

// The bus's copy of a snapshot asker's request record.
template <typename Rec>
const Rec& RequestOf(const SnapshotRequest* req) {
    // The cast checks nothing: Rec has to be the record type that the handler's topic carries.
    return *static_cast<const Rec*>(req->data);
}

std::string TopicOf(const char16_t* topic) {
    return pelk::common::WideToChar(topic);
}

// The entries of a request list, up to its first ";", at most 1000 of them.
std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries = pelk::common::SplitPipeList(list);
    if (entries.size() > kMaxEntries) {
        Comp().Logf(kLogInfo, "Request list of %zu entries: only the first %zu are taken",
                    entries.size(), kMaxEntries);
        // Later entries get no key and no query.
        entries.resize(kMaxEntries);
    }
    return entries;
}

// "<n>-<symbol>" to "<code>-<symbol>": the wire code of product index n, "0" for n of 0 or no
// number. An entry without "-" is kept as it is.
std::string ConvertEntry(std::string_view entry) {
    const size_t dash = entry.find('-');
    if (dash == std::string_view::npos) {
        return std::string(entry);
    }
    const int32_t n = LeadingNumber(entry.substr(0, dash));
    const std::string code = n == 0 ? "0" : std::string(pelk::common::ProductToCode(n));
    // The second part starts at the dash, so no separator is added: "0-ABC" becomes "0" followed
    // by "-ABC".
    return code + std::string(entry.substr(dash));
}

struct CodeSymbol {
    std::string code, symbol;
};
// Divides at the first dash only, so "5-AB-C" gives code "5" and symbol "AB-C". A key without a
// dash has an empty code.
CodeSymbol Split(std::string_view key) {
    const size_t dash = key.find('-');
    if (dash == std::string_view::npos) {
        return {"", std::string(key)};
    }
    return {std::string(key.substr(0, dash)), std::string(key.substr(dash + 1))};
}

// Returns null for an unknown instrument. The lock covers the lookup alone and is released on
// return, so callers take it again to read prices or depth levels or to reset the sequence
// counters.
InstrumentRecord* FindByEntry(std::string_view converted) {
    const CodeSymbol cs = Split(converted);
    ScopedLock lock(&Collection().Lock());
    return Collection().FindInstrumentByCode(cs.code, cs.symbol);
}

// Appends "<exchange>-<entry>|" for a known instrument.
void AppendKnownEntry(std::string& known, const InstrumentRecord* record, std::string_view entry) {
    // An unknown instrument adds nothing, so callers can test the list for being empty. A record
    // on exchange 1 with entry "5-ABC" adds "1-5-ABC|".
    if (record != nullptr) {
        known += std::to_string(record->Exchange) + "-" + std::string(entry) + "|";
    }
}

// An existing filter keeps its keys, and new ones join them. A new filter belongs to no window
// until AddToFilter registers it.
std::shared_ptr<WatchFilter> ExistingOrNew(int32_t serviceId) {
    auto filter = Collection().GetFilter(serviceId);
    return filter != nullptr ? filter : std::make_shared<WatchFilter>();
}

// Keys are read by the live update under the collection lock, so they change under it too.
template <typename Fn>
void WithCollectionLock(Fn&& fn) {
    ScopedLock lock(&Collection().Lock());
    fn();
}

// Chooses the topic, the setting that can rule out refresh mode 2, and whether an empty list or a
// lost link stops the query.
enum class QueryTopic { Price, OptionChain };

// STPRCQRYREQ / OPTCHAINQ: the list up to its first ";" (5000 bytes at most), the query kind,
// the refresh mode and the remove flag (RequestMode "REMOVE", which is then emptied).
void SendQuery(QueryTopic which, std::string_view list, int32_t kind, bool refresh,
               RequestContext& context) {
    // The semicolon is kept as part of the list: "AB|;XY" has it at 3, so the first 4 characters,
    // "AB|;", are copied. The cap of 4999 leaves one byte of the 5000 for the terminator.
    const size_t semicolon = list.find(';');
    std::string copy(list.substr(
        0,
        std::min<size_t>(semicolon == std::string_view::npos ? list.size() : semicolon + 1, 4999)));
    const RequestSettings settings = Settings();
    rec::PriceQueryRec query{};
    query.QueryKind = kind;
    const char* userId = settings.uniqueUserId != nullptr ? settings.uniqueUserId() : "";
    CopyBounded(query.UniqueUserId, sizeof query.UniqueUserId, userId != nullptr ? userId : "");
    // The mode is read before it is emptied. A second query with the same context therefore goes
    // out with Remove 0, and a filter registered afterwards gets an empty mode.
    query.Remove = context.mode == "REMOVE" ? 1 : 0;
    context.mode.clear();
    int32_t mode = 0;
    if (refresh) {
        // A getter that is not set counts as no flag, which leads to refresh mode 1.
        const char flag = settings.priceQueryFlag != nullptr ? settings.priceQueryFlag() : '\0';
        const bool excluded =
            which == QueryTopic::Price
                ? (settings.queryTypeVb != nullptr && settings.queryTypeVb() == 50)
                : (settings.queryType != nullptr && settings.queryType() == 'N');
        // Without a refresh the mode stays 0. A refresh gives 2 for flag "S" in either case unless
        // the query type excludes it, otherwise 1: flag "s" with query type "N" gives 1 for the
        // option chain. The cast to unsigned char is needed because toupper is undefined for
        // negative values.
        mode = std::toupper(static_cast<unsigned char>(flag)) == 'S' && !excluded ? 2 : 1;
    }
    query.RefreshMode = mode;
    if (which == QueryTopic::OptionChain) {
        copy = std::string(TrimTrailingSpaces(copy));
        // Only the option chain holds its query back here; a price query is published even with an
        // empty list or while the link is down. The mode has been emptied by this point in both
        // cases.
        if (copy.empty() || Comp().linkDown.load()) {
            return;
        }
    }
    // Set after the trimming, which replaces the text and may move its buffer. The pointer is good
    // only while this function runs.
    query.InstrumentList = copy.data();
    Comp().Publish(which == QueryTopic::Price ? "STPRCQRYREQ" : "OPTCHAINQ", &query, sizeof query);
}

void SendPriceQuery(std::string_view list, int32_t kind, bool refresh, RequestContext& context) {
    SendQuery(QueryTopic::Price, list, kind, refresh, context);
}

// PRCHNG: kind, price, 0, the instrument text (15 characters at most).
void PublishPriceChange(std::string_view text, int32_t price, int32_t kind) {
    rec::PriceChangeRec change{};
    change.Kind = kind;
    change.Price = price;
    CopyBounded(change.Instrument, sizeof change.Instrument, text);
    Comp().Publish("PRCHNG", &change, sizeof change);
}

// The list requests of the market watch, the IPO watch and the price chart.
enum class ListKind { MarketWatch, IpoWatch, PriceGraph };

// Common path of three list windows: turn the entries into keys, put them in a filter, register
// it, then query known and unknown instruments separately. The asker's id names the window in the
// collection.
void ListRequest(ListKind kind, int32_t asker, intptr_t rowCallback, std::string text) {
    RequestContext context{"MULTIPLE", {}};
    if (kind == ListKind::MarketWatch) {
        Comp().Log(kLogInfo, "<-- Inside Scripmaster -->");
    }
    // A lone ";" is an empty list, so nothing is registered and an existing filter stays as it is.
    // The chart skips this test because its text gets its ";" only below.
    if (kind != ListKind::PriceGraph && text == ";") {
        return;
    }
    if (kind == ListKind::PriceGraph) {
        text += ";";
    }
    // The chart starts from an empty filter, so a previously charted instrument is not carried
    // over. The two watches add to the keys their window already has.
    auto filter =
        kind == ListKind::PriceGraph ? std::make_shared<WatchFilter>() : ExistingOrNew(asker);
    std::vector<std::string> keys;
    for (const std::string& entry : Entries(text)) {
        // IPO issues are listed by symbol; they sit in the collection under "14-".
        keys.push_back(kind == ListKind::IpoWatch ? "14-" + entry : ConvertEntry(entry));
    }
    // The filter may already be in use by the live update, so its keys and kind change in one
    // locked step.
    WithCollectionLock([&] {
        for (const std::string& key : keys) {
            filter->AddKey(key);
        }
        filter->SetKind(kind == ListKind::IpoWatch ? kKindIpoWatch : kKindMarketWatch);
    });
    // Registered before the queries, while the context still says "MULTIPLE"; the first query
    // empties the mode.
    Collection().AddToFilter(asker, rowCallback, filter, context);
    std::string known, unknown;
    bool missing = false;
    for (const std::string& key : keys) {
        const InstrumentRecord* record = FindByEntry(key);
        // Drops the "14-" that was put in front above, so an unknown issue is asked for as it was
        // listed: "14-123" goes out as "123".
        const std::string entry = kind == ListKind::IpoWatch ? key.substr(3) : key;
        if (record != nullptr) {
            AppendKnownEntry(known, record, key);
        } else {
            missing = true;
            unknown += entry + "|";
        }
    }
    // Known instruments are asked for with their exchange and no refresh, unknown ones by key
    // alone with a refresh. If "5-A" is known on exchange 1 and "5-B" is not, the two lists are
    // "1-5-A|" and "5-B|".
    if (!known.empty()) {
        SendPriceQuery(known, 0, false, context);
    }
    if (missing && !unknown.empty()) {
        SendPriceQuery(unknown, 0, true, context);
    }
    // Opening a market watch switches the ticker flag on too, as a ticker request does.
    if (kind == ListKind::MarketWatch) {
        Comp().tickerActive.store(true);
    }
}

const SnapshotRequest* AsSnapshot(void* data) {
    return static_cast<const SnapshotRequest*>(data);
}

int32_t OnMarketWatchRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::MarketWatch, req->askerId, rowCallback,
                Text(RequestOf<rec::MWInfoRequestRec>(req).SymbolList));
    return 0;
}

int32_t OnIpoWatchRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::IpoWatch, req->askerId, rowCallback,
                Text(RequestOf<rec::MWInfoRequestRec>(req).SymbolList));
    return 0;
}

int32_t OnPriceGraphRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::PriceGraph, req->askerId, rowCallback,
                Text(RequestOf<rec::PriceGraphSnapRec>(req).UniqueSymbol));
    return 0;
}

// Serves two topics: GETMWDATA adds one instrument to a window and any other topic removes it.
// Adding registers the filter and then queries; removing changes the filter in place and sends a
// query with the remove flag if the instrument is known.
int32_t GetSnapShotRequestforSingleScript(const char16_t* topic, const char16_t*, void* data,
                                          intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    Comp().Log(kLogTrace, "Scripmaster - GetSnapShotRequestforSingleScript  Request");
    const std::string entry = Text(RequestOf<rec::MWInfoRequestRec>(req).SymbolList);
    const bool add = TopicOf(topic) == "GETMWDATA";
    RequestContext context{"SINGLE", ConvertEntry(entry)};
    // Refers into the context, which stays valid through the queries because SendQuery changes
    // only the mode.
    const std::string& converted = context.singleEntry;
    auto filter = ExistingOrNew(req->askerId);
    // The window's existing filter is shared with the collection, so a removal takes effect here
    // without registering it again. For a window without a filter, the removal works on a new one
    // that is dropped at the end.
    WithCollectionLock([&] {
        filter->SetKind(kKindMarketWatch);
        if (add) {
            filter->AddKey(converted);
        } else {
            filter->RemoveKey(converted);
        }
    });
    if (add) {
        Collection().AddToFilter(req->askerId, rowCallback, filter, context);
        std::string known;
        AppendKnownEntry(known, FindByEntry(converted), converted);
        if (!known.empty()) {
            SendPriceQuery(known, 0, false, context);
        } else {
            // An unknown instrument has no record to take an exchange from, so its bare key is
            // sent and a refresh requested.
            SendPriceQuery(converted + "|", 0, true, context);
        }
        return 0;
    }
    // Replaces "SINGLE" just before the query, which turns it into the remove flag.
    context.mode = "REMOVE";
    if (InstrumentRecord* record = FindByEntry(converted)) {
        SendPriceQuery(std::to_string(record->Exchange) + "-" + converted, 0, true, context);
        // Clears the sequence state and lost-tick count of the shared record, under the lock
        // because the live update works on the same records.
        WithCollectionLock([&] {
            record->LostTicks = 0;
            record->CurrentSeq = 0;
            record->LastSeq = 0;
        });
    }
    return 0;
}

// GETMTMDATA: a "<exchange>-<code>-<symbol>" key, registered under the first field (0).
int32_t OnMarkToMarketRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    constexpr auto kSize = static_cast<intptr_t>(sizeof(rec::MarkToMarketRequestRec));
    // For this topic the last argument is the record's length, and a record shorter than expected
    // is dropped before its fields are read.
    if (length < kSize) {
        Comp().Logf(kLogInfo, "GETMTMDATA: short record %ld < %ld", static_cast<long>(length),
                    static_cast<long>(kSize));
        return 0;
    }
    const auto& request = *static_cast<const rec::MarkToMarketRequestRec*>(data);
    const int32_t serviceId = request.Reserved0;
    // The key may fill its field without a terminator, so its length is bounded by the field. The
    // added ";" closes the list for Entries.
    const std::string text =
        std::string(request.Key, ::strnlen(request.Key, sizeof request.Key)) + ";";
    RequestContext context{"SINGLE", {}};
    auto filter = std::make_shared<WatchFilter>();
    std::string last;
    WithCollectionLock([&] {
        for (const std::string& entry : Entries(text)) {
            // "<exchange>-<code>-<symbol>": codes 5, 13 and 4 stay, other numbers are indexes.
            const size_t first = entry.find('-');
            // If there is no first dash, npos is kept, because adding 1 would wrap to 0 and search
            // from the start.
            const size_t second = first == std::string::npos ? first : entry.find('-', first + 1);
            std::string code, symbol = entry;
            if (second != std::string::npos) {
                // "1-5-ABC" has its dashes at 1 and 3, which gives code "5" and symbol "ABC", and
                // the key "5-ABC". With fewer than two dashes the whole entry is the symbol and
                // the code becomes "0", so "ABC" gives "0-ABC".
                code = entry.substr(first + 1, second - first - 1);
                symbol = entry.substr(second + 1);
            }
            const int32_t n = LeadingNumber(code);
            if (n != 5 && n != 13 && n != 4) {
                code = n == 0 ? "0" : std::string(pelk::common::ProductToCode(n));
            }
            last = code + "-" + symbol;
            filter->AddKey(last);
        }
        filter->SetKind(kKindMarketWatch);
    });
    context.singleEntry = last;
    Collection().AddToFilter(serviceId, length, filter, context);
    std::string known;
    InstrumentRecord* record = FindByEntry(last);
    if (record != nullptr) {
        int32_t price = 0;
        int32_t exchange = 0;
        // Price and exchange are read under one lock and published after it is released.
        WithCollectionLock([&] {
            price = record->LastTradePrice;
            exchange = record->Exchange;
        });
        PublishPriceChange(
            std::to_string(exchange) + "-" + std::string(record->CollectionKey.view()), price, 2);
    }
    AppendKnownEntry(known, record, last);
    SendPriceQuery(known, 0, false, context);
    return 0;
}

// Whether a depth request needs a refresh: unless asked to always refresh, a complete depth
// (more than one level each side, high, low, open and close known) needs none.
bool WantsRefresh(const InstrumentRecord* record, int32_t alwaysRefresh) {
    // An unknown record counts as incomplete. This test also keeps the null pointer away from the
    // reads below.
    if (alwaysRefresh != 0 || record == nullptr) {
        return true;
    }
    ScopedLock lock(&Collection().Lock());
    // One missing part is enough for a refresh: 5 bid levels with 1 offer level asks for one, even
    // when all four prices are known.
    return !(record->BidLevels > 1 && record->OfferLevels > 1 && record->HighPrice != 0 &&
             record->LowPrice != 0 && record->OpenPrice != 0 && record->ClosePrice != 0);
}

// STKQT, SPSTKQT, IPOSTKQT.
void DepthRequest(int32_t kind, const SnapshotRequest* req, intptr_t rowCallback) {
    const auto& request = RequestOf<rec::DepthRequestRec>(req);
    // Depth windows are registered under the id inside their request record, not under the asker's
    // id.
    const int32_t serviceId = request.st_ServiceID;
    const int32_t alwaysRefresh = request.st_Refresh;
    const std::string entry = Text(request.st_UniqSymbol);
    if (kind == kKindDepth) {
        Comp().Logf(kLogInfo, "Request Symbol in Depth [%s]", entry.c_str());
    }
    // The IPO depth windows name an issue "7-<instrument number>"; a bare number is taken too.
    const size_t dash = entry.find('-');
    // Both forms lead to the same key: "7-123" and "123" become "14-123". The other depth kinds
    // use the usual product conversion.
    const std::string converted =
        kind == kKindIpoDepth ? "14-" + (dash == std::string::npos ? entry : entry.substr(dash + 1))
                              : ConvertEntry(entry);
    const InstrumentRecord* record = FindByEntry(converted);
    // For an unknown instrument no filter is registered and no query sent.
    if (record == nullptr) {
        return;
    }
    // A new filter each time, so the request carries just this one instrument and no key from an
    // earlier one.
    auto filter = std::make_shared<WatchFilter>();
    RequestContext context;
    WithCollectionLock([&] {
        filter->AddKey(converted);
        filter->SetKind(kind);
    });
    // The spread and IPO depth windows keep an empty context.
    if (kind == kKindDepth) {
        context = {"SINGLE", converted};
    }
    std::string known;
    AppendKnownEntry(known, record, converted);
    // The query consumes the request mode, as it always has.
    SendPriceQuery(known, 3, WantsRefresh(record, alwaysRefresh), context);
    // The mode is empty by now, but for the plain depth window singleEntry still holds the key.
    Collection().AddToFilter(serviceId, rowCallback, filter, context);
}

int32_t OnDepthRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    DepthRequest(kKindDepth, AsSnapshot(data), rowCallback);
    return 0;
}
int32_t OnSpreadDepthRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    DepthRequest(kKindSpreadDepth, AsSnapshot(data), rowCallback);
    return 0;
}
int32_t OnIpoDepthRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    DepthRequest(kKindIpoDepth, AsSnapshot(data), rowCallback);
    return 0;
}

// A copy: the tables may be replaced (the masters loaded again) once the lookup returns.
std::optional<std::string> TradingCodeLookup(Table table, const std::string& code) {
    const auto tables = Store().Current();
    // Tables that are not loaded yet count as a code that was not found.
    const ContractRow* row = tables == nullptr ? nullptr : tables->Find(table, code);
    if (row == nullptr) {
        return std::nullopt;
    }
    return std::string(row->record->UniqueSymbol.c_str());
}

// Looks one trading code up in both exchanges' tables and watches whichever instruments exist, up
// to two under a single filter. The filter is registered even if neither table has the code, but
// then no query is sent.
int32_t OnTwoExchangeDepthRequest(const char16_t*, const char16_t*, void* data,
                                  intptr_t rowCallback) {
    const auto& request = RequestOf<rec::DepthRequestRec>(AsSnapshot(data));
    const int32_t serviceId = request.st_ServiceID;
    const int32_t alwaysRefresh = request.st_Refresh;
    const std::string code(TrimTrailingSpaces(Text(request.st_UniqSymbol)));
    const std::optional<std::string> bse = TradingCodeLookup(Table::BseUniqueByTradingCode, code);
    const std::optional<std::string> nse = TradingCodeLookup(Table::NseUniqueByTradingCode, code);
    auto filter = std::make_shared<WatchFilter>();
    WithCollectionLock([&] {
        for (const std::optional<std::string>* unique : {&bse, &nse}) {
            if (unique->has_value()) {
                filter->AddKey("5-" + **unique);
            }
        }
        filter->SetKind(kKindTwoExchangeDepth);
    });
    std::string list;
    bool refresh = true;
    if (bse) {
        refresh = WantsRefresh(FindByEntry("5-" + *bse), alwaysRefresh);
        // The exchange number is written out here, 1 for BSE and 0 for NSE, rather than taken from
        // a record. With both found the list reads "1-5-X|0-5-Y".
        list += "1-5-" + *bse + "|";
    }
    if (nse) {
        refresh = WantsRefresh(FindByEntry("5-" + *nse), alwaysRefresh);
        list += "0-5-" + *nse;
    }
    RequestContext context;
    if (!list.empty()) {
        SendPriceQuery(list, 3, refresh, context);
    }
    Collection().AddToFilter(serviceId, rowCallback, filter, context);
    return 0;
}

// Lists the contracts of an underlying, registers them as one filter with the expiry, and queries
// those the collection knows on the option-chain topic.
int32_t OnOptionChainRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    Comp().Log(kLogInfo, "Got into option chain ->");
    const auto& request = RequestOf<rec::OptionChainRequestRec>(req);
    std::string expiry = Text(request.ExpiryChoice);
    const std::string underlying(TrimTrailingSpaces(Text(request.Symbol)));
    const bool choose = expiry == "NONE" || expiry == "EQUITY";
    const std::vector<std::string> keys =
        Collection().ListOptionContracts(underlying, choose, expiry);
    RequestContext context;
    // With fewer than three keys no filter is registered, yet the known instruments are still
    // queried below.
    if (keys.size() >= 3) {
        auto filter = std::make_shared<WatchFilter>();
        WithCollectionLock([&] {
            for (const std::string& key : keys) {
                filter->AddKey(key);
            }
            filter->SetKind(kKindOptionChain);
            filter->SetExpiry(expiry);
        });
        // Has to be set before registering, and the query has to come after it, because SendQuery
        // empties the mode.
        context.mode = "OPTION";
        Collection().AddToFilter(req->askerId, rowCallback, filter, context);
    }
    std::string known;
    for (const std::string& key : keys) {
        AppendKnownEntry(known, FindByEntry(key), key);
    }
    if (!known.empty()) {
        SendQuery(QueryTopic::OptionChain, known, 0, true, context);
    }
    const int32_t asker = req->askerId;
    // Published on every path through this handler, also when no contract was found, with the
    // asker's id as its whole record.
    Comp().Publish("UIENABLE", &asker, sizeof asker);
    return 0;
}

// Tells the server side to stop a window's instruments and then forgets the window. RMFILOPC sends
// the query on the option-chain topic, the other topic on the price topic.
int32_t OnRemoveFilter(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // The record starts with a 32-bit window id, so anything under 4 bytes is dropped.
    if (length < 4) {
        Comp().Logf(kLogInfo, "%s: short record %ld < 4", TopicOf(topic).c_str(),
                    static_cast<long>(length));
        return 0;
    }
    int32_t serviceId = 0;
    // Copied bytewise, so the record needs no particular alignment.
    std::memcpy(&serviceId, data, sizeof serviceId);
    const bool optionChain = TopicOf(topic) == "RMFILOPC";
    RequestContext context{"REMOVE", {}};
    std::string list;
    // A window without a filter gets a new one with no keys, which spares the code below a null
    // test.
    const auto filter = ExistingOrNew(serviceId);
    // The key list must be taken before ForgetWindow, as the query needs it. It is built under the
    // lock because it reads the keys.
    WithCollectionLock([&] { list = filter->KeyList(Collection()); });
    if (!optionChain) {
        Comp().Log(kLogInfo, "Remove Filter  ");
        Comp().Logf(kLogInfo, "remove Filter %d", serviceId);
        Comp().Log(kLogInfo, "Remove Filter  2");
        SendPriceQuery(list, 0, true, context);
        Comp().Log(kLogInfo, "Remove Filter  3");
    } else {
        for (int step = 4; step <= 6; ++step) {
            Comp().Logf(kLogInfo, "Remove Filter  %d", step);
        }
        SendQuery(QueryTopic::OptionChain, list, 0, true, context);
        for (int step = 7; step <= 9; ++step) {
            Comp().Logf(kLogInfo, "Remove Filter  %d", step);
        }
    }
    Comp().Log(kLogInfo, "Remove Filter  10");
    // Comes after the query, when the window's keys are no longer needed here.
    Collection().ForgetWindow(serviceId);
    Comp().Log(kLogInfo, "Remove Filter  11");
    return 0;
}

int32_t OnTickerRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    RequestContext context{"GETTICK", {}};
    Comp().Log(kLogInfo, "<-- Inside Ticker Scripmaster -->");
    const std::string text = Text(RequestOf<rec::TickerFilterRec>(req).InstrumentList);
    // An empty list leaves the current ticker window and its filter as they are.
    if (text == ";") {
        return 0;
    }
    Comp().tickerWindowId.store(req->askerId);
    Comp().Logf(kLogInfo, "<----- Scripmaster - Ticker open ---->  Service id -->%ld",
                static_cast<long>(req->askerId));
    auto filter = ExistingOrNew(req->askerId);
    WithCollectionLock([&] {
        // "ALL;" is stored as the single key "ALL" instead of a list of instruments. Either way
        // the keys join those the window already has.
        if (text == "ALL;") {
            filter->AddKey("ALL");
        } else {
            for (const std::string& entry : Entries(text)) {
                filter->AddKey(ConvertEntry(entry));
            }
        }
        filter->SetKind(kKindTicker);
    });
    Collection().AddToFilter(req->askerId, rowCallback, filter, context);
    // Set last, when the filter is already registered. This handler sends no price query.
    Comp().tickerActive.store(true);
    return 0;
}

// Registers the listed entries as they stand, without converting product numbers to wire codes,
// and under the depth kind. Each request starts a new filter, and no query follows.
int32_t OnTickerListRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    auto filter = std::make_shared<WatchFilter>();
    WithCollectionLock([&] {
        for (const std::string& entry :
             Entries(Text(RequestOf<rec::TickerFilterRec>(req).InstrumentList))) {
            filter->AddKey(entry);
        }
        filter->SetKind(kKindDepth);
    });
    RequestContext context;
    Collection().AddToFilter(req->askerId, rowCallback, filter, context);
    return 0;
}

// UISTKGRPH with the close price of the charted instrument, when the name is the chart's.
void PublishGraphPrice(std::string_view name) {
    const std::string graph = Comp().GraphName();
    // Trailing spaces do not count in the comparison. A name other than the current chart's
    // publishes nothing, so late ticks of a previous chart are ignored.
    if (TrimTrailingSpaces(name) != TrimTrailingSpaces(graph)) {
        return;
    }
    // The instrument follows the first dot: "1234.2-ABC" is looked up from the entry "2-ABC".
    // Without a dot, or for an unknown instrument, the price published is 0.
    const size_t dot = graph.find('.');
    int32_t price = 0;
    if (dot != std::string::npos) {
        if (const InstrumentRecord* record =
                FindByEntry(ConvertEntry(TrimTrailingSpaces(graph.substr(dot + 1))))) {
            ScopedLock lock(&Collection().Lock());
            price = record->ClosePrice;
        }
    }
    Comp().Publish("UISTKGRPH", &price, sizeof price);
}

int32_t OnGraphRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    constexpr auto kSize = static_cast<intptr_t>(sizeof(rec::GraphRequestRec));
    if (length < kSize) {
        Comp().Logf(kLogInfo, "GRPHREQ: short record %ld < %ld", static_cast<long>(length),
                    static_cast<long>(kSize));
        return 0;
    }
    std::string name = Text(static_cast<const rec::GraphRequestRec*>(data)->GraphName);
    // Cut before it is stored, so that the stored name and the one compared in PublishGraphPrice
    // are the same.
    name.resize(std::min<size_t>(name.size(), 63));
    // Must come before the publishing call, which compares the name with the stored one.
    Comp().SetGraph(name, false);
    PublishGraphPrice(name);
    return 0;
}

int32_t OnGraphEnd(const char16_t*, const char16_t*, void*, intptr_t) {
    Comp().EndGraph();
    return 0;
}

int32_t OnPriceUpdate(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The length is checked before the data is treated as a price record; a longer record is
    // accepted.
    if (length < static_cast<intptr_t>(sizeof(rec::StockInfoRec))) {
        Comp().Logf(kLogInfo, "STKINF: short record %ld < %zu", static_cast<long>(length),
                    sizeof(rec::StockInfoRec));
        return 0;
    }
    Collection().UpdMktinfoColl(*static_cast<rec::StockInfoRec*>(data));
    return 0;
}

// MKTINDX: an index's value, kept on its underlying record for the option chain's index line.
// The broadcast gives hundredths; the chain's prices are ten-thousandths.
int32_t OnIndexValue(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (length < static_cast<intptr_t>(sizeof(rec::IndexValueRec))) {
        Comp().Logf(kLogInfo, "MKTINDX: short record %ld < %zu", static_cast<long>(length),
                    sizeof(rec::IndexValueRec));
        return 0;
    }
    const auto& v = *static_cast<const rec::IndexValueRec*>(data);
    // The symbol may fill its field without a terminator, hence the bounded length.
    const std::string name(v.Symbol, strnlen(v.Symbol, sizeof v.Symbol));
    // The product is formed in 64 bits and then limited: 1,823,456 becomes 182,345,600, while
    // 30,000,000 would give 3,000,000,000 and is held at INT32_MAX. A negative value becomes 0.
    const int64_t value = std::clamp<int64_t>(int64_t{v.IndexValue} * 100, 0, INT32_MAX);
    Collection().SetIndexValue(name, v.Exchange, static_cast<int32_t>(value));
    return 0;
}

// GETTIKMSG: a replayed ticker tick becomes a price record with only its ticker values.
int32_t OnTickerMessage(const char16_t*, const char16_t*, void* data, intptr_t length) {
    constexpr auto kSize = static_cast<intptr_t>(sizeof(rec::TickerTickRec));
    if (length < kSize) {
        Comp().Logf(kLogInfo, "GETTIKMSG: short record %ld < %ld", static_cast<long>(length),
                    static_cast<long>(kSize));
        return 0;
    }
    const auto& tick = *static_cast<const rec::TickerTickRec*>(data);
    // Starts zeroed, so the fields not set below reach the collection as 0.
    rec::StockInfoRec price{};
    price.Product = 2;
    price.HasTicker = 1;
    price.HasTrade = 0;
    price.TickerQty = tick.Quantity;
    price.TickerPrice = tick.Price;
    price.TickerTime = tick.TradeTime;
    price.TickerNetChange = tick.NetChange;
    price.TickerDirection = tick.TickDirection;
    // The token stays terminated within its field.
    CopyBounded(price.Symbol, sizeof price.Symbol,
                std::string_view(tick.Symbol, ::strnlen(tick.Symbol, sizeof tick.Symbol)));
    Comp().Logf(kLogRecord,
                "<-- Inside Scripmaster --> lstMktInfo->stblnInfoTrade [%ld] "
                "lstMktInfo->st_Symbo[%s] ",
                0L, price.Symbol);
    Comp().Log(kLogRecord, "ProcessTickermsg  !! ");
    // Takes the same path as a live STKINF record, with HasTrade at 0 and HasTicker at 1 to tell
    // them apart.
    Collection().UpdMktinfoColl(price);
    return 0;
}

int32_t OnLinkError(const char16_t*, const char16_t*, void*, intptr_t) {
    // While this is set, SendQuery withholds option-chain queries; price queries still go out. The
    // APPLERR handler clears it again.
    Comp().linkDown.store(true);
    return 0;
}
int32_t OnAppErrorTopic(const char16_t*, const char16_t*, void*, intptr_t) {
    Comp().linkDown.store(false);
    return 0;
}
int32_t OnLogoff(const char16_t*, const char16_t*, void*, intptr_t) {
    Collection().ClearWindows();
    return 0;
}

// The size must match the rows: with too few rows the array would end in entries without a name or
// handler, and with too many it does not compile. GETMWDATA and GETMWDELT share a handler, as do
// RMFILTER and RMFILOPC. Those handlers compare the topic's text, so renaming a topic here means
// changing the comparison as well.
constexpr std::array<TopicHandler, 23> kSubscriptions = {{
    {"GETMWINFO", OnMarketWatchRequest},
    {"GetSnapShotMktWTpoic", OnIpoWatchRequest},
    {"GETMWDATA", GetSnapShotRequestforSingleScript},
    {"GETTICK", OnTickerRequest},
    {"GETMWDELT", GetSnapShotRequestforSingleScript},
    {"TICKER", OnTickerListRequest},
    {"STKQT", OnDepthRequest},
    {"SPSTKQT", OnSpreadDepthRequest},
    {"IPOSTKQT", OnIpoDepthRequest},
    {"NSEBSESTKQT", OnTwoExchangeDepthRequest},
    {"GRPHREQ", OnGraphRequest},
    {"GRPHEND", OnGraphEnd},
    {"GETOPTCHN", OnOptionChainRequest},
    {"STKINF", OnPriceUpdate},
    {"MKTINDX", OnIndexValue},
    {"RMFILTER", OnRemoveFilter},
    {"RMFILOPC", OnRemoveFilter},
    {"PGPRAPH", OnPriceGraphRequest},
    {"MIDWARERR", OnLinkError},
    {"APPLERR", OnAppErrorTopic},
    {"GETMTMDATA", OnMarkToMarketRequest},
    {"GETTIKMSG", OnTickerMessage},
    {"LOGOFFQ", OnLogoff},
}};

}  // namespace

const TopicHandler* Subscriptions(int32_t* count) {
    *count = static_cast<int32_t>(kSubscriptions.size());
    // Points at the constant table itself, which lasts as long as the program, so the caller has
    // nothing to release.
    return kSubscriptions.data();
}

// Replaces all settings in one step. Queries call the callbacks from their own copy after the
// mutex is released, so an old callback may still run shortly after this returns.
void SetRequestSettings(const RequestSettings& settings) {
    std::lock_guard lock(g_settingsMutex);
    g_settings = settings;
}

void GraphTimer() {
    // Keeps the low 16 bits of the process id, so 70000 becomes 4464. The chart's name has to
    // start with this same number to match below.
    const uint32_t pid = static_cast<uint32_t>(Comp().processId.load()) & 0xFFFFu;
    for (GraphTickRec& tick : Collection().TakeGraphTicks()) {
        // The line is written whether or not the chart has ended; only the price message depends
        // on that.
        if (tick.writer != nullptr) {
            tick.writer->Write(tick.line);
        }
        if (!Comp().GraphEnded()) {
            // Rebuilds the name as "<number>.<prefix>", and PublishGraphPrice drops it unless it
            // is the current chart's.
            PublishGraphPrice(std::to_string(pid) + "." + tick.prefix);
        }
    }
}

}  // namespace scripmaster
