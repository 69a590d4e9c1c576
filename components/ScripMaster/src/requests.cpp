#include "requests.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "persister.h"
#include "state.h"
#include "stock_info.h"
#include "tables.h"

namespace scripmaster {
namespace {

using pelk::records::SnapshotRequest;

RequestSettings g_settings;
std::mutex g_settingsMutex;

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
std::string RefText(const void* record, size_t offset) {
    const char16_t* text = nullptr;
    std::memcpy(&text, static_cast<const uint8_t*>(record) + offset, sizeof text);
    return pelk::common::WideToChar(text);
}

int32_t IntAt(const void* record, size_t offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
    return v;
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
    return code + std::string(entry.substr(dash));
}

struct CodeSymbol {
    std::string code, symbol;
};
CodeSymbol Split(std::string_view key) {
    const size_t dash = key.find('-');
    if (dash == std::string_view::npos) {
        return {"", std::string(key)};
    }
    return {std::string(key.substr(0, dash)), std::string(key.substr(dash + 1))};
}

InstrumentRecord* FindByEntry(std::string_view converted) {
    const CodeSymbol cs = Split(converted);
    ScopedLock lock(&Collection().Lock());
    return Collection().FindInstrumentByCode(cs.code, cs.symbol);
}

// Appends "<exchange>-<entry>|" for a known instrument.
void AppendKnownEntry(std::string& known, const InstrumentRecord* record, std::string_view entry) {
    if (record != nullptr) {
        known += std::to_string(record->Exchange) + "-" + std::string(entry) + "|";
    }
}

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

enum class QueryTopic { Price, OptionChain };

// STPRCQRYREQ / OPTCHAINQ: the list up to its first ";" (5000 bytes at most), the query kind,
// the refresh mode and the remove flag (RequestMode "REMOVE", which is then emptied).
void SendQuery(QueryTopic which, std::string_view list, int32_t kind, bool refresh,
               RequestContext& context) {
    const size_t semicolon = list.find(';');
    std::string copy(list.substr(
        0,
        std::min<size_t>(semicolon == std::string_view::npos ? list.size() : semicolon + 1, 4999)));
    const RequestSettings settings = Settings();
    alignas(8) uint8_t rec[72] = {};
    WriteI32(rec, 12, kind);
    const char* userId = settings.uniqueUserId != nullptr ? settings.uniqueUserId() : "";
    CopyBounded(reinterpret_cast<char*>(rec + 48), 16, userId != nullptr ? userId : "");
    rec[68] = context.mode == "REMOVE" ? 1 : 0;
    context.mode.clear();
    int32_t mode = 0;
    if (refresh) {
        const char flag = settings.priceQueryFlag != nullptr ? settings.priceQueryFlag() : '\0';
        const bool excluded =
            which == QueryTopic::Price
                ? (settings.queryTypeVb != nullptr && settings.queryTypeVb() == 50)
                : (settings.queryType != nullptr && settings.queryType() == 'N');
        mode = std::toupper(static_cast<unsigned char>(flag)) == 'S' && !excluded ? 2 : 1;
    }
    WriteI32(rec, 64, mode);
    if (which == QueryTopic::OptionChain) {
        copy = std::string(TrimTrailingSpaces(copy));
        if (copy.empty() || Comp().linkDown.load()) {
            return;
        }
    }
    const char* text = copy.c_str();
    std::memcpy(rec + 24, &text, sizeof text);
    Comp().Publish(which == QueryTopic::Price ? "STPRCQRYREQ" : "OPTCHAINQ", rec, sizeof rec);
}

void SendPriceQuery(std::string_view list, int32_t kind, bool refresh, RequestContext& context) {
    SendQuery(QueryTopic::Price, list, kind, refresh, context);
}

// PRCHNG: kind, price, 0, the instrument text (15 characters at most).
void PublishPriceChange(std::string_view text, int32_t price, int32_t kind) {
    uint8_t rec[28] = {};
    WriteI32(rec, 0, kind);
    WriteI32(rec, 4, price);
    CopyBounded(reinterpret_cast<char*>(rec + 12), 16, text);
    Comp().Publish("PRCHNG", rec, sizeof rec);
}

// The list requests of the market watch, the IPO watch and the price chart.
enum class ListKind { MarketWatch, IpoWatch, PriceGraph };

void ListRequest(ListKind kind, int32_t asker, intptr_t rowCallback, std::string text) {
    RequestContext context{"MULTIPLE", {}};
    if (kind == ListKind::MarketWatch) {
        Comp().Log(kLogInfo, "<-- Inside Scripmaster -->");
    }
    if (kind != ListKind::PriceGraph && text == ";") {
        return;
    }
    if (kind == ListKind::PriceGraph) {
        text += ";";
    }
    auto filter =
        kind == ListKind::PriceGraph ? std::make_shared<WatchFilter>() : ExistingOrNew(asker);
    std::vector<std::string> keys;
    for (const std::string& entry : Entries(text)) {
        // IPO issues are listed by symbol; they sit in the collection under "14-".
        keys.push_back(kind == ListKind::IpoWatch ? "14-" + entry : ConvertEntry(entry));
    }
    WithCollectionLock([&] {
        for (const std::string& key : keys) {
            filter->AddKey(key);
        }
        filter->SetKind(kind == ListKind::IpoWatch ? kKindIpoWatch : kKindMarketWatch);
    });
    Collection().AddToFilter(asker, rowCallback, filter, context);
    std::string known, unknown;
    bool missing = false;
    for (const std::string& key : keys) {
        const InstrumentRecord* record = FindByEntry(key);
        const std::string entry = kind == ListKind::IpoWatch ? key.substr(3) : key;
        if (record != nullptr) {
            AppendKnownEntry(known, record, key);
        } else {
            missing = true;
            unknown += entry + "|";
        }
    }
    if (!known.empty()) {
        SendPriceQuery(known, 0, false, context);
    }
    if (missing && !unknown.empty()) {
        SendPriceQuery(unknown, 0, true, context);
    }
    if (kind == ListKind::MarketWatch) {
        Comp().tickerActive.store(true);
    }
}

const SnapshotRequest* AsSnapshot(void* data) {
    return static_cast<const SnapshotRequest*>(data);
}

int32_t OnMarketWatchRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::MarketWatch, req->askerId, rowCallback, RefText(req->data, 0));
    return 0;
}

int32_t OnIpoWatchRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::IpoWatch, req->askerId, rowCallback, RefText(req->data, 0));
    return 0;
}

int32_t OnPriceGraphRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    ListRequest(ListKind::PriceGraph, req->askerId, rowCallback, RefText(req->data, 8));
    return 0;
}

int32_t GetSnapShotRequestforSingleScript(const char16_t* topic, const char16_t*, void* data,
                                          intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    Comp().Log(kLogTrace, "Scripmaster - GetSnapShotRequestforSingleScript  Request");
    const std::string entry = RefText(req->data, 0);
    const bool add = TopicOf(topic) == "GETMWDATA";
    RequestContext context{"SINGLE", ConvertEntry(entry)};
    const std::string& converted = context.singleEntry;
    auto filter = ExistingOrNew(req->askerId);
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
            SendPriceQuery(converted + "|", 0, true, context);
        }
        return 0;
    }
    context.mode = "REMOVE";
    if (InstrumentRecord* record = FindByEntry(converted)) {
        SendPriceQuery(std::to_string(record->Exchange) + "-" + converted, 0, true, context);
        WithCollectionLock([&] {
            record->LostTicks = 0;
            record->CurrentSeq = 0;
            record->LastSeq = 0;
        });
    }
    return 0;
}

// GETMTMDATA: the service id, then a 36-byte "<exchange>-<code>-<symbol>" text.
int32_t OnMarkToMarketRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    constexpr intptr_t kSize = 44;
    if (length < kSize) {
        Comp().Logf(kLogInfo, "GETMTMDATA: short record %ld < %ld", static_cast<long>(length),
                    static_cast<long>(kSize));
        return 0;
    }
    const auto* rec = static_cast<const uint8_t*>(data);
    const int32_t serviceId = IntAt(rec, 0);
    const std::string text = std::string(reinterpret_cast<const char*>(rec + 8),
                                         ::strnlen(reinterpret_cast<const char*>(rec + 8), 36)) +
                             ";";
    RequestContext context{"SINGLE", {}};
    auto filter = std::make_shared<WatchFilter>();
    std::string last;
    WithCollectionLock([&] {
        for (const std::string& entry : Entries(text)) {
            // "<exchange>-<code>-<symbol>": codes 5, 13 and 4 stay, other numbers are indexes.
            const size_t first = entry.find('-');
            const size_t second = first == std::string::npos ? first : entry.find('-', first + 1);
            std::string code, symbol = entry;
            if (second != std::string::npos) {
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
    if (alwaysRefresh != 0 || record == nullptr) {
        return true;
    }
    ScopedLock lock(&Collection().Lock());
    return !(record->BidLevels > 1 && record->OfferLevels > 1 && record->HighPrice != 0 &&
             record->LowPrice != 0 && record->OpenPrice != 0 && record->ClosePrice != 0);
}

// STKQT, SPSTKQT, IPOSTKQT: +0 the window's service id, +4 always-refresh, +8 the entry.
void DepthRequest(int32_t kind, const SnapshotRequest* req, intptr_t rowCallback) {
    const int32_t serviceId = IntAt(req->data, 0);
    const int32_t alwaysRefresh = IntAt(req->data, 4);
    const std::string entry = RefText(req->data, 8);
    if (kind == kKindDepth) {
        Comp().Logf(kLogInfo, "Request Symbol in Depth [%s]", entry.c_str());
    }
    const std::string converted = kind == kKindIpoDepth ? "14-" + entry : ConvertEntry(entry);
    const InstrumentRecord* record = FindByEntry(converted);
    if (record == nullptr) {
        return;
    }
    auto filter = std::make_shared<WatchFilter>();
    RequestContext context;
    WithCollectionLock([&] {
        filter->AddKey(converted);
        filter->SetKind(kind);
    });
    if (kind == kKindDepth) {
        context = {"SINGLE", converted};
    }
    std::string known;
    AppendKnownEntry(known, record, converted);
    // The query consumes the request mode, as it always has.
    SendPriceQuery(known, 3, WantsRefresh(record, alwaysRefresh), context);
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

const char* TradingCodeLookup(Table table, const std::string& code) {
    const auto tables = Store().Current();
    const ContractRow* row = tables == nullptr ? nullptr : tables->Find(table, code);
    return row == nullptr ? nullptr : row->record->UniqueSymbol.c_str();
}

int32_t OnTwoExchangeDepthRequest(const char16_t*, const char16_t*, void* data,
                                  intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    const int32_t serviceId = IntAt(req->data, 0);
    const int32_t alwaysRefresh = IntAt(req->data, 4);
    const std::string code(TrimTrailingSpaces(RefText(req->data, 8)));
    const char* bse = TradingCodeLookup(Table::BseUniqueByTradingCode, code);
    const char* nse = TradingCodeLookup(Table::NseUniqueByTradingCode, code);
    auto filter = std::make_shared<WatchFilter>();
    WithCollectionLock([&] {
        for (const char* unique : {bse, nse}) {
            if (unique != nullptr) {
                filter->AddKey(std::string("5-") + unique);
            }
        }
        filter->SetKind(kKindTwoExchangeDepth);
    });
    std::string list;
    bool refresh = true;
    if (bse != nullptr) {
        refresh = WantsRefresh(FindByEntry(std::string("5-") + bse), alwaysRefresh);
        list += std::string("1-5-") + bse + "|";
    }
    if (nse != nullptr) {
        refresh = WantsRefresh(FindByEntry(std::string("5-") + nse), alwaysRefresh);
        list += std::string("0-5-") + nse;
    }
    RequestContext context;
    if (!list.empty()) {
        SendPriceQuery(list, 3, refresh, context);
    }
    Collection().AddToFilter(serviceId, rowCallback, filter, context);
    return 0;
}

int32_t OnOptionChainRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    Comp().Log(kLogInfo, "Got into option chain ->");
    std::string expiry = RefText(req->data, 0);
    const std::string underlying(TrimTrailingSpaces(RefText(req->data, 8)));
    const bool choose = expiry == "NONE" || expiry == "EQUITY";
    const std::vector<std::string> keys =
        Collection().ListOptionContracts(underlying, choose, expiry);
    RequestContext context;
    if (keys.size() >= 3) {
        auto filter = std::make_shared<WatchFilter>();
        WithCollectionLock([&] {
            for (const std::string& key : keys) {
                filter->AddKey(key);
            }
            filter->SetKind(kKindOptionChain);
            filter->SetExpiry(expiry);
        });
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
    Comp().Publish("UIENABLE", &asker, sizeof asker);
    return 0;
}

int32_t OnRemoveFilter(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (length < 4) {
        Comp().Logf(kLogInfo, "%s: short record %ld < 4", TopicOf(topic).c_str(),
                    static_cast<long>(length));
        return 0;
    }
    const int32_t serviceId = IntAt(data, 0);
    const bool optionChain = TopicOf(topic) == "RMFILOPC";
    RequestContext context{"REMOVE", {}};
    std::string list;
    const auto filter = ExistingOrNew(serviceId);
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
    Collection().ForgetWindow(serviceId);
    Comp().Log(kLogInfo, "Remove Filter  11");
    return 0;
}

int32_t OnTickerRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    RequestContext context{"GETTICK", {}};
    Comp().Log(kLogInfo, "<-- Inside Ticker Scripmaster -->");
    const std::string text = RefText(req->data, 0);
    if (text == ";") {
        return 0;
    }
    Comp().tickerWindowId.store(req->askerId);
    Comp().Logf(kLogInfo, "<----- Scripmaster - Ticker open ---->  Service id -->%ld",
                static_cast<long>(req->askerId));
    auto filter = ExistingOrNew(req->askerId);
    WithCollectionLock([&] {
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
    Comp().tickerActive.store(true);
    return 0;
}

int32_t OnTickerListRequest(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const SnapshotRequest* req = AsSnapshot(data);
    auto filter = std::make_shared<WatchFilter>();
    WithCollectionLock([&] {
        for (const std::string& entry : Entries(RefText(req->data, 0))) {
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
    if (TrimTrailingSpaces(name) != TrimTrailingSpaces(graph)) {
        return;
    }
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
    if (length < static_cast<intptr_t>(sizeof(char16_t*))) {
        return 0;
    }
    std::string name = RefText(data, 0);
    name.resize(std::min<size_t>(name.size(), 63));
    Comp().SetGraph(name, false);
    PublishGraphPrice(name);
    return 0;
}

int32_t OnGraphEnd(const char16_t*, const char16_t*, void*, intptr_t) {
    Comp().EndGraph();
    return 0;
}

int32_t OnPriceUpdate(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (length < static_cast<intptr_t>(stock_info::kSize)) {
        Comp().Logf(kLogInfo, "STKINF: short record %ld < %zu", static_cast<long>(length),
                    stock_info::kSize);
        return 0;
    }
    Collection().UpdMktinfoColl(static_cast<uint8_t*>(data));
    return 0;
}

// GETTIKMSG: a replayed ticker tick becomes a price record with only its ticker values.
int32_t OnTickerMessage(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (length < 48) {
        Comp().Logf(kLogInfo, "GETTIKMSG: short record %ld < 48", static_cast<long>(length));
        return 0;
    }
    const auto* msg = static_cast<const uint8_t*>(data);
    std::array<uint8_t, stock_info::kSize> rec{};
    WriteI32(rec.data(), stock_info::kProduct, 2);
    rec[stock_info::kTickerFragment] = 1;
    rec[stock_info::kTradeFragment] = 0;
    WriteI32(rec.data(), stock_info::kTicker, IntAt(msg, 12));
    WriteI32(rec.data(), stock_info::kTicker + 4, IntAt(msg, 16));
    WriteI32(rec.data(), stock_info::kTicker + 8, IntAt(msg, 24));
    WriteI32(rec.data(), stock_info::kTicker + 12, IntAt(msg, 20));
    WriteI32(rec.data(), stock_info::kTicker + 16, IntAt(msg, 44));
    const char* symbol = reinterpret_cast<const char*>(msg + 28);
    std::memcpy(rec.data() + stock_info::kToken, symbol,
                std::min<size_t>(::strnlen(symbol, 16), stock_info::kTokenWidth));
    Comp().Logf(kLogInfo,
                "<-- Inside Scripmaster --> lstMktInfo->stblnInfoTrade [%ld] "
                "lstMktInfo->st_Symbo[%s] ",
                0L, reinterpret_cast<const char*>(rec.data() + stock_info::kToken));
    Comp().Log(kLogInfo, "ProcessTickermsg  !! ");
    Collection().UpdMktinfoColl(rec.data());
    return 0;
}

int32_t OnLinkError(const char16_t*, const char16_t*, void*, intptr_t) {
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

constexpr std::array<TopicHandler, 22> kSubscriptions = {{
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
    return kSubscriptions.data();
}

void SetRequestSettings(const RequestSettings& settings) {
    std::lock_guard lock(g_settingsMutex);
    g_settings = settings;
}

void GraphTimer() {
    const uint32_t pid = static_cast<uint32_t>(Comp().processId.load()) & 0xFFFFu;
    for (GraphTickRec& tick : Collection().TakeGraphTicks()) {
        if (tick.writer != nullptr) {
            tick.writer->Write(tick.line);
        }
        if (!Comp().GraphEnded()) {
            PublishGraphPrice(std::to_string(pid) + "." + tick.prefix);
        }
    }
}

}  // namespace scripmaster
