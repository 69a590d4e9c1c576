// PriceSnapshot: the market statistics window's top-ten query. A TopTenQueryRec on "UITOPTENQ"
// becomes a TTopTenRequest on "PELKRETQ"; every record of the "TOPTENRP" blocks becomes a
// GainersLosersRec on "UITOPGLP" or a QuantityValueRec on "UITOPQVALP", each followed by NOTIFY
// 1005; a block marked 'N' asks for the next one from its date and time, the last block ends the
// query with 13. After a log-off no top-ten query is taken.
//
// It also carries a price download: a start-of-day download announced on "PRCQRYREQ" is followed
// block by block and then asks for the broadcast subscription; instruments of "DEPTHREQ" are
// priced at once and, when the subscription was refused, polled on a timer. Every price record
// becomes STKINF (and MKTINDX, INDXSTAT for an index), read in the narrow reply form.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "pelk/broadcast/price.h"
#include "pelk/broadcast/price_records.h"
#include "pelk/common/lookups.h"
#include "pelk/common/price_query_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/timer.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"
#include "watch_list.h"

namespace pricesnapshot {
namespace {

namespace pc = pelk::common;
namespace tt = pelk::common::top_ten;
namespace rec = pelk::records;
namespace bc = pelk::broadcast;
namespace pq = pelk::common::price_query;

constexpr const char* kTitle = "Exercise Order";  // the end line the statistics window has had
constexpr int32_t kEnd = rec::kQueryEndTopTen;
constexpr uintptr_t kTopTenNotify = 1005;

int32_t ReqTuxErrorCallBack(const char16_t* topic, const char16_t* key, void* data,
                            intptr_t length);
int32_t SubscribeCallBack(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t TopTenRequestCallBack(const char16_t* topic, const char16_t* key, void* data,
                              intptr_t length);
int32_t TopTenResponseCallBack(const char16_t* topic, const char16_t* key, void* data,
                               intptr_t length);
int32_t LogoffCallBack(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t PriceDownloadRequestCallBack(const char16_t* topic, const char16_t* key, void* data,
                                     intptr_t length);
int32_t DepthRequestCallBack(const char16_t* topic, const char16_t* key, void* data,
                             intptr_t length);
int32_t PriceQueryReplyCallBack(const char16_t* topic, const char16_t* key, void* data,
                                intptr_t length);
int32_t PriceResponseCallBack(const char16_t* topic, const char16_t* key, void* data,
                              intptr_t length);

using GetTextFn = const char*();
using GetCharFn = char();
using SetIntFn = int32_t(int32_t);
using GetIntFn = int32_t();

pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

// Entry points of the setting library, null until Initialise binds them. Atomic because Initialise
// writes them while callbacks on other threads may read them, so readers load a pointer once and
// test that copy.
struct SettingEntries {
    std::atomic<GetTextFn*> uniqueUserId{nullptr};
    std::atomic<GetCharFn*> priceQryFlag{nullptr};
    std::atomic<SetIntFn*> setPollTime{nullptr};
    std::atomic<GetIntFn*> priceQryInterval{nullptr};
};
SettingEntries& Settings() {
    static SettingEntries entries;
    return entries;
}

class TPriceSnapshot final : public pc::BusinessHandler {
public:
    static TPriceSnapshot& GetInstance() { return pc::HandlerInstance<TPriceSnapshot>(); }

    // The price reply topic PRICQRYP is left out: SubscribePriceReply takes it when a download or
    // depth request arrives. The returned value is that of the last subscription alone.
    int32_t Subscribe() override {
        SubscribeTopic("PRCQRYREQ", &PriceDownloadRequestCallBack);
        SubscribeTopic("DEPTHREQ", &DepthRequestCallBack);
        SubscribeTopic("PRCQRYRESP", &PriceResponseCallBack);
        SubscribeTopic("APPLERR", &ReqTuxErrorCallBack);
        SubscribeTopic("SUBSCRRP", &SubscribeCallBack);
        SubscribeTopic("UITOPTENQ", &TopTenRequestCallBack);
        SubscribeTopic("TOPTENRP", &TopTenResponseCallBack);
        return SubscribeTopic("STOPLOGOFF", &LogoffCallBack);
    }
    // Only the price replies are let go; the top-ten query stays answered.
    int32_t UnSubscribe() override {
        Log("OnSubscribe Response  UnSubscribe Response PriceDownLoad");
        return UnSubscribeTopic("PRICQRYP");
    }
    int32_t Initialise() override;
    int32_t UnInitialise() override {
        UnSubscribe();
        return UnInitialiseTail();
    }
    // Called for each download and depth request, because SubscribeCallBack lets the topic go when
    // SUBSCRRP arrives and a later depth request needs it again.
    void SubscribePriceReply() {
        SubscribeTopic("PRICQRYP", &PriceQueryReplyCallBack);
        Log("OnLogoff Response  Subscribe Response PriceDownLoad");
    }
    void UnSubscribeTopTen() {
        UnSubscribeTopic("UITOPTENQ");
        Log("OnSubscribe Response  UnSubscribe Response TOPTEN");
    }
    void Log(std::string_view text) const { WriteLog(2, 2, text); }
    std::atomic<int32_t> priceQueryMode{0};  // 1 polling, 2 streaming, 0 broadcast
    // Set when SUBSCRIB is answered with an application error, cleared at log-off. While it is
    // set, replies take the polling branch of ProcessPriceDownload and SendSubscribeRequest
    // publishes nothing.
    std::atomic<bool> subscribed{false};
    // Keeps the end of a download and a failed reply from each asking for the subscription;
    // cleared at log-off so the next session can ask again.
    std::atomic<bool> subscribeSent{false};
};

int32_t TPriceSnapshot::Initialise() {
    AttachDispatcher();
    const int32_t result = Subscribe();
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    if (store != 0) {
        SettingEntries& s = Settings();
        s.uniqueUserId = platform::BindProc<GetTextFn>(store, "GetUniqueUserID");
        s.priceQryFlag = platform::BindProc<GetCharFn>(store, "GetPriceQryFlag");
        s.setPollTime = platform::BindProc<SetIntFn>(store, "SetPollTime");
        s.priceQryInterval = platform::BindProc<GetIntFn>(store, "GetPriceQryInterval");
        Scrip().Bind();
    }
    GetCharFn* flag = Settings().priceQryFlag.load();
    SetIntFn* setPollTime = Settings().setPollTime.load();
    // Without the library or its entry the flag is a zero character, which falls through to the
    // last branch and mode 0. Mode 2 leaves the poll time setting untouched.
    const char c = flag != nullptr ? flag() : '\0';
    if (c == 'Y' || c == 'y') {
        priceQueryMode = 1;
        if (setPollTime != nullptr) {
            setPollTime(1);
        }
        Log("Priceqry flag set to 1 ");
    } else if (c == 'S' || c == 's') {
        priceQueryMode = 2;
    } else {
        priceQueryMode = 0;
        if (setPollTime != nullptr) {
            setPollTime(0);
        }
        Log("Priceqry flag set to 0 ");
    }
    return result;
}

// What the callbacks and the timer share. They reach it inside frame.Run, so new code that touches
// these fields must run there as well.
struct State {
    pc::QueryFrame frame{TPriceSnapshot::GetInstance(), "PriceSnapshot"};
    // Keeps the window's query between blocks. A continuation overwrites product, exchange and
    // kind from the block, while IndexGroup stays as the window sent it.
    rec::TopTenQueryRec query{};
    // Date and time of the last block, sent with the next request; both are 0 when a query starts.
    int32_t continuationDate = 0;
    int64_t continuationTime = 0;
    tt::TTopTenRequest request;
    tt::TTopTenResponse response;

    // The price download.
    bool downloadRequested = false;
    // True from a published price query until a reply, a handled error or a new download request
    // clears it. While set, ticks and depth requests send no further query.
    bool priceReqPending = false;
    int requestKind = 3;
    bool pollTimerOn = false;
    int32_t lastModifiedDate = 0;
    int32_t lastModifiedTime = 0;
    int32_t priceQueryInterval = -1;  // read on the first download request
    // Guards download: until a request has filled it, a block marked N cannot be continued.
    bool haveDownload = false;
    rec::PriceDownloadRequestRec download{};
    // 0 means no timer is running, which StartPriceQueryTimer uses to avoid creating a second one.
    platform::TimerId priceTimer = 0;
    TScripList watch;
    bc::TPriceInfo prices;
    rec::StockInfoRec stock{};
};
State& S() {
    static State state;
    return state;
}

// Empty when the entry is not bound or gives no text. The top-ten and price queries take that as
// no user and publish nothing.
std::string ClientId() {
    GetTextFn* get = Settings().uniqueUserId.load();
    const char* text = get != nullptr ? get() : nullptr;
    return text != nullptr ? std::string(text).substr(0, pc::kMaxClientIdChars) : std::string();
}

// The price query packs into its 6144-byte area, not the 1024 of Pack.
class InPlaceBody final : public pc::TBaseMessage {
public:
    // Keeps a reference, so the request has to outlive this body; SendPriceQuery builds one per
    // request inside its loop.
    explicit InPlaceBody(const pq::TPriceQryReq& r) : r_(r) {}
    int Pack(pc::MutableBytes out) const override { return r_.PackInPlace(out); }
    int Unpack(pc::ConstBytes, int*) override { return -1; }
    void Dump(std::ostream& out) const override { r_.Dump(out); }

private:
    const pq::TPriceQryReq& r_;
};

// Used for the first block and for each continuation. If nothing can be published it ends the
// query itself, because no reply would come to do so and the window would wait.
void SendTopTenRequest(pc::QueryWork& work, State& s) {
    const std::string client = ClientId();
    if (client.empty()) {
        work.Log("PriceSnapshot: no user of the session; the top-ten query ends");
        work.End(kEnd, kTitle);
        return;
    }
    const rec::TopTenQueryRec& q = s.query;
    tt::TTopTenRequest& r = s.request;
    // Exchange 2 is sent with product 1 whatever product the window named.
    r.m_Product = q.Exchange == 2 ? 1 : q.Product;
    r.m_ExDestination = q.Exchange;
    r.m_RequestType = q.Kind;
    r.m_AllStocks = '1';
    r.m_RequestDate = s.continuationDate;
    r.m_RequestTime = s.continuationTime;
    // The group letter depends on both values: IndexGroup 1 gives S on exchange 1 but a blank on
    // exchange 0, where 2 gives N.
    if (q.Exchange == 1) {
        r.m_MktWatchGroup = q.IndexGroup == 1 ? 'S' : ' ';
    } else if (q.Exchange == 0) {
        r.m_MktWatchGroup = q.IndexGroup == 2 ? 'N' : ' ';
    }  // other exchanges keep the group of the previous request
    if (!work.Request("TOPTENRQ", client, &r)) {
        work.End(kEnd, kTitle);
    }
}

// The display symbol and series of a record's symbol; empty when the master does not know it.
struct Display {
    std::string symbol;
    std::string series;
};
// Product 2 has its own lookups for symbol and series, and the series is not asked for when the
// symbol is unknown. Other products get a blank series.
Display Lookup(std::string_view symbol, int32_t product, int32_t exchange) {
    if (product == 2) {
        std::string shown = Scrip().GetEquitySymbol(symbol);
        return {shown, shown.empty() ? std::string() : Scrip().GetEquitySeries(symbol)};
    }
    return {Scrip().GetDerivSymbolByProdExch(symbol, product, exchange), " "};
}

// An instrument unknown to the lookup is still shown, under the symbol the server sent.
// PublishQuantityValue leaves such a row out instead.
void PublishGainersLosers(pc::QueryWork& work, const tt::TGainersLossersResponse& g,
                          int32_t product, int32_t exchange, int32_t computeTime) {
    const std::string symbol(pc::GetText(g.m_Symbol));
    Display d = Lookup(symbol, product, exchange);
    if (d.symbol.empty()) {
        d = {symbol, " "};
    }
    rec::GainersLosersRec row{};
    row.ClosePrice = g.m_PrevClosePrice;
    row.NetChangePct = g.m_ChangePercent;
    row.LastPrice = g.m_LastTradePrice;
    row.Int12 = g.m_LastTradeTime;
    row.ComputeTime = computeTime;
    pc::QueryDelivery& out = work.Row("UITOPGLP", kTopTenNotify);
    // The row takes the pointers that out.Text returns, not those of these strings, which end with
    // this function. SetRecord comes last because it hands over the row as filled so far.
    row.Symbol = out.Text(d.symbol);
    row.Series = out.Text(d.series.empty() ? std::string(" ") : d.series);
    out.SetRecord(row);
}

void PublishQuantityValue(pc::QueryWork& work, const tt::TQuantityValueResponse& v, int32_t product,
                          int32_t exchange, int32_t computeTime) {
    const std::string symbol(pc::GetText(v.m_Symbol));
    if (symbol.empty()) {
        return;
    }
    const Display d = Lookup(symbol, product, exchange);
    // At most 49 characters are shown. An unknown instrument gives an empty text here, and its row
    // is dropped before anything is queued.
    const std::string shown(pc::TrimPad(d.symbol, ' ').substr(0, 49));
    if (shown.empty()) {
        return;
    }
    rec::QuantityValueRec row{};
    row.Volume = v.m_LastTradeQty;
    row.LastPrice = v.m_LastTradePrice;
    row.Int8 = v.m_LastTradeTime;
    row.ComputeTime = computeTime;
    row.TotalTrades = v.m_TotalNoofTrades;
    pc::QueryDelivery& out = work.Row("UITOPQVALP", kTopTenNotify);
    row.TradeValue = out.Number(v.m_TotalTradeValue);
    row.Symbol = out.Text(shown);
    row.Series = out.Text(d.series.empty() ? std::string(" ") : d.series);
    out.SetRecord(row);
}

int32_t TopTenRequestCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::TopTenQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("TopTen Request Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        s.query = *q;
        // A new query starts from the first block: the stamps of an earlier query's blocks
        // would make the server answer from where that one stopped.
        s.continuationDate = 0;
        s.continuationTime = 0;
        SendTopTenRequest(work, s);
    });
}

int32_t TopTenResponseCallBack(const char16_t* topic, const char16_t*, void* data,
                               intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;  // the server link ends a failed query
    }
    State& s = S();
    return s.frame.Run("TopTen Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        tt::TTopTenResponse& block = s.response;
        pc::UnpackPage<tt::TTopTenResponse>(
            block, reply->body, [](const auto& b) -> int32_t { return b.m_NoOfRecords; });
        for (const auto& g : block.GainersLosers()) {
            PublishGainersLosers(work, g, block.m_Product, block.m_ExDestination,
                                 block.m_LastComputeTime);
        }
        for (const auto& v : block.QuantityValues()) {
            PublishQuantityValue(work, v, block.m_Product, block.m_ExDestination,
                                 block.m_LastComputeTime);
        }
        if (block.m_EndOfBlock == 'N') {
            // The next request is built from the block's own values and resumes at its date and
            // time. IndexGroup is not among them, so it comes from the window's query.
            s.query.Product = block.m_Product;
            s.query.Exchange = block.m_ExDestination;
            s.query.Kind = block.m_RequestType;
            s.continuationDate = block.m_RequestDate;
            s.continuationTime = block.m_RequestTime;
            SendTopTenRequest(work, s);
        } else {
            work.End(kEnd, kTitle);
        }
        block.DeleteAllEntries();
    });
}

// ---- the price download ----

void PriceTick();

void StartPriceQueryTimer(State& s, pc::QueryWork& work) {
    if (s.priceTimer != 0) {
        return;
    }
    s.pollTimerOn = true;
    // The interval may still be -1, unread; cast directly it would become 4294967295 as a period,
    // so it is raised to 0 first.
    const auto period = static_cast<uint32_t>(std::max(0, s.priceQueryInterval));
    s.priceTimer = platform::CreateTimerQueueTimer(nullptr, &PriceTick, period, period);
    if (s.priceTimer == 0) {
        work.Log("CreateTimerQueueTimer failed");
    }
    s.watch.ResetAllScrips();
}

void StopPriceQueryTimer(State& s) {
    if (s.priceTimer != 0) {
        platform::DeleteTimerQueueTimer(nullptr, s.priceTimer);
        s.priceTimer = 0;
    }
    s.pollTimerOn = false;
}

// The unanswered instruments of a map in requests of the type: the request names them (a
// request naming none would ask for nothing). Returns whether one was published.
bool SendPriceQuery(State& s, pc::QueryWork& work, int32_t type, bool recurring) {
    std::vector<std::string> symbols;
    const bool untyped = s.watch.CollectSymbols(symbols, recurring);
    // With nothing to ask for, the timer is started so that a later tick can try again. Type 4
    // also ends here unless CollectSymbols returned true.
    if (symbols.empty() || (type == 4 && !untyped)) {
        work.Log(symbols.empty() ? "No Symbol" : "Inside the Dragon");
        StartPriceQueryTimer(s, work);
        return false;
    }
    pq::TPriceQryReq head;
    head.m_CIFCode = 0;
    head.m_RequestType = type;
    // A one-off query sends zero stamps; a recurring one sends those saved from the last finished
    // block, so that each poll goes on from the one before.
    head.m_TxnDate = recurring ? s.lastModifiedDate : 0;
    head.m_TxnTime = recurring ? static_cast<int64_t>(s.lastModifiedTime) : 0;
    std::vector<pq::TPriceQryReq> requests;
    pq::AppendSymbolGroups(requests, pq::GroupUniqueSymbols(symbols), head);
    const std::string client = ClientId();
    bool sent = false;
    for (const pq::TPriceQryReq& r : requests) {
        if (client.empty() || r.ProductCount() == 0) {
            continue;
        }
        const InPlaceBody body(r);
        // The call must stand left of the or: with sent first, one success would short-circuit the
        // rest and the remaining groups would not be published.
        sent = work.Request("PRICQRYQ", client, &body, pq::kPackInPlaceRoom) || sent;
    }
    // When no group went out, priceReqPending is not set, so the next tick or depth request can
    // try again.
    if (!sent) {
        platform::LogLine(platform::LogLevel::Err, "PriceSnapshot: no price query sent for " +
                                                       std::to_string(symbols.size()) +
                                                       " instruments");
        return false;
    }
    s.requestKind = recurring ? 1 : 0;
    s.priceReqPending = true;
    return true;
}

// The continuation of a start-of-day download from the last symbol of a block.
void SendSymbolPriceQuery(State& s, pc::QueryWork& work) {
    pq::TPriceQryReq r;
    r.m_CIFCode = 0;
    // ProcessPriceDownload has set this to 2, and Symbol to the last symbol of the block, just
    // before the call.
    r.m_RequestType = s.download.RequestType;
    pq::TProductRec product;
    product.m_Product = 2;
    product.m_ExDestination = 5;
    pq::TSymbolRec symbol;
    pc::SetText(symbol.m_Symbol, pc::GetText(s.download.Symbol));
    product.AddEntry(symbol);
    // The symbol travels: with the counts at 0 the server would not learn where to go on.
    product.m_NoOfSymbol = 1;
    // The product is moved into the request, so its symbol and count must be complete before this
    // line.
    r.AddProductRec(std::move(product));
    r.m_NoOfPrd = 1;
    const std::string client = ClientId();
    if (client.empty() || !work.Request("PRICQRYQ", client, &r)) {
        platform::LogLine(platform::LogLevel::Err,
                          "PriceSnapshot: the download's continuation was not sent");
    }
}

void SendSubscribeRequest(pc::QueryWork& work) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    // Set even when the request is skipped below; the callers test this flag first, so the
    // subscription is asked for once per session.
    h.subscribeSent = true;
    if (h.subscribed) {
        return;
    }
    work.Request("SUBSCRIB", ClientId(), nullptr);
    work.Log("SubscribeRequest from market priceqry dll---------->");
}

// Handles the prices of both reply topics: it publishes the rows of each record, then decides from
// the end marker what to ask for next. Which branch follows depends on h.subscribed, that is, on
// whether the subscription request met an error.
void ProcessPriceDownload(State& s, pc::QueryWork& work, pc::ConstBytes body) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    s.prices.ClearPriceRecs();
    s.prices.SetForm(bc::kSnapshotReplyForm);
    pc::WireReader reader(body);
    const bc::TPriceInfo::ReadOutcome outcome = s.prices.ReadRecords(reader, false);
    // A bad record does not void the block: those read before it are still published, and the end
    // marker is still acted on.
    if (outcome.result != bc::PriceReadResult::Ok) {
        platform::LogLine(platform::LogLevel::Err,
                          "PriceSnapshot: price record " + std::to_string(outcome.failedRecord) +
                              " of the reply cannot be read; the rest of the block is dropped");
    }
    // Points into s.prices, so it holds until the next ClearPriceRecs. It stays null for a block
    // without records, and the continuation and the saved stamps are then left out.
    const bc::TPriceRec* last = nullptr;
    for (size_t i = 0; i < s.prices.RecordCount(); ++i) {
        const bc::TPriceRec& r = *s.prices.GetPriceRec(static_cast<int16_t>(i));
        last = &r;
        const std::string symbol(pc::TrimPad(r.GetSymbol(), ' ', pc::TrimMode::End));
        work.Log("Response List : " + symbol);
        // Replies that follow a depth request update the instrument's watch entry; those of a
        // start-of-day download leave the watch list alone.
        if (!s.downloadRequested) {
            s.watch.ResetScrip(symbol);
        }
        // One record can give up to three rows: index value and index statistics when those
        // fragments are present, and the stock row in each case.
        if (r.IsPresent(bc::FragmentKind::Index)) {
            rec::IndexValueRec v;
            bc::FillIndexValue(r, v);
            work.Row("MKTINDX", false).SetRecord(v);
        }
        if (r.IsPresent(bc::FragmentKind::IndexStats)) {
            rec::IndexStatsRec v;
            bc::FillIndexStats(r, v);
            work.Row("INDXSTAT", false).SetRecord(v);
        }
        // The product unmapped, depth from the ten slots, and neither the 52-week range nor
        // the circuit limits.
        bc::FillStockInfo(r, s.stock,
                          {.mapProducts = false, .depthFromSlots = true, .everyFragment = false});
        work.Row("STKINF", false).SetRecord(s.stock);
    }
    const char end = s.prices.GetEndOfBlock();
    // No subscription error so far, so this is the start-of-day path: N asks on from the last
    // symbol, Y asks for the subscription once.
    if (!h.subscribed) {
        if (end == 'N') {
            if (s.haveDownload && last != nullptr) {
                pc::SetText(s.download.Symbol,
                            pc::TrimPad(last->GetSymbol(), ' ', pc::TrimMode::End));
                s.download.RequestType = 2;
                SendSymbolPriceQuery(s, work);
            }
        } else if (end == 'Y' && !h.subscribeSent) {
            SendSubscribeRequest(work);
        }
        return;
    }
    if (end == 'N') {
        work.Log("Inside Pending");
        // The temporary instruments come first, as a one-off query of type 0; the main ones follow
        // with type 5 once none is left. A query still unanswered holds both back.
        if (!s.priceReqPending) {
            if (s.watch.GetTempCount() > 0) {
                SendPriceQuery(s, work, 0, false);
            } else if (s.watch.GetMainCount() > 0) {
                SendPriceQuery(s, work, 5, true);
            }
        }
    } else if (end == 'Y' && h.priceQueryMode == 1 && last != nullptr) {
        s.lastModifiedDate = last->GetLastModifiedDate();
        s.lastModifiedTime = last->m_LastModifiedTS;
    }
}

void PriceTick() {
    State& s = S();
    s.frame.Run("PriceQueryTimerCallBack failed..", 0, "", [&](pc::QueryWork& work) {
        if (s.priceTimer == 0) {
            return;  // stopped while this tick waited
        }
        s.pollTimerOn = false;
        const int32_t mode = TPriceSnapshot::GetInstance().priceQueryMode;
        // Mode 2 does not poll, and a query still unanswered makes this tick pass without asking;
        // the timer itself is not stopped.
        if ((mode != 1 && mode != 0) || s.priceReqPending) {
            return;
        }
        s.pollTimerOn = true;
        s.watch.ResetAllScrips();
        // Mode 1 polls with the saved stamps; mode 0 asks as a one-off, with stamps of 0.
        SendPriceQuery(s, work, 5, mode == 1);
    });
}

// Sends nothing itself: it records the download so that the replies can be followed, and forgets
// an earlier unanswered query.
int32_t PriceDownloadRequestCallBack(const char16_t* topic, const char16_t*, void* data,
                                     intptr_t length) {
    const auto r = rec::RecordIn<rec::PriceDownloadRequestRec>(topic, data, length);
    if (!r) {
        return 0;
    }
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    State& s = S();
    s.frame.Run("PriceDownloadRequest failed..", 0, "", [&](pc::QueryWork&) {
        if (s.priceQueryInterval < 0) {
            GetIntFn* interval = Settings().priceQryInterval.load();
            s.priceQueryInterval = interval != nullptr ? interval() : 0;
        }
        s.priceReqPending = false;
        s.downloadRequested = true;
        s.download = *r;
        s.haveDownload = true;
    });
    h.SubscribePriceReply();
    return 0;
}

int32_t DepthRequestCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto r = rec::RecordIn<rec::PriceWatchRequestRec>(topic, data, length);
    if (!r) {
        return 0;
    }
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    State& s = S();
    // Subscribed before the query goes out, so that its reply finds a receiver.
    h.SubscribePriceReply();
    s.frame.Run("DepthRequest failed..", 0, "", [&](pc::QueryWork& work) {
        s.downloadRequested = false;
        if (s.priceQueryInterval < 0) {
            GetIntFn* interval = Settings().priceQryInterval.load();
            s.priceQueryInterval = interval != nullptr ? interval() : 0;
        }
        std::string_view list = r->InstrumentList != nullptr ? r->InstrumentList : "";
        // The list ends at the first semicolon, or at its full length when there is none: A|B;C
        // gives the two instruments A and B.
        list = list.substr(0, list.find(';'));
        pq::TListTokenizer tokens(list, "|");
        bool addAsked = false;
        while (const auto token = tokens.NextToken()) {
            work.Log("Request Sent from price download");
            if (r->Remove == 0) {
                const int32_t mode = h.priceQueryMode;
                // Mode 1 watches each instrument. Mode 0 does so unless QueryKind is 3, and mode 2
                // does so just for RefreshMode 1, which admits the instrument in any mode.
                if ((mode == 0 && r->QueryKind != 3) || mode == 1 || r->RefreshMode == 1) {
                    s.watch.AddScrip(*token, false);
                }
                addAsked = true;
            } else {
                s.watch.RemoveScrip(*token, true);
            }
        }
        // With a query still unanswered nothing is sent; the new instruments stay in the watch
        // list for a later one.
        if (addAsked && s.watch.GetTempCount() > 0 && !s.priceReqPending) {
            SendPriceQuery(s, work, r->QueryKind == 3 ? 3 : 0, false);
        }
    });
    return 0;
}

int32_t PriceQueryReplyCallBack(const char16_t* topic, const char16_t*, void* data,
                                intptr_t length) {
    const pc::ConstBytes block = rec::BlockIn(topic, data, length, 4, static_cast<size_t>(length));
    if (block.empty()) {
        return 0;
    }
    int32_t code = 0;
    // Copied rather than cast, since the block need not be aligned for an int32_t.
    std::memcpy(&code, block.data(), sizeof code);
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    State& s = S();
    s.frame.Run("PriceQueryReply failed..", 0, "", [&](pc::QueryWork& work) {
        // Cleared before the prices are processed, because the polling branch of
        // ProcessPriceDownload sends the next query only while none is pending.
        s.priceReqPending = false;
        if (code == 0) {
            ProcessPriceDownload(s, work, block.subspan(4));
        } else if (s.downloadRequested) {
            if (!h.subscribeSent) {
                SendSubscribeRequest(work);
            }
        } else if (!s.pollTimerOn && h.priceQueryMode == 1) {
            // A failed depth or polling query is left to the timer to repeat, in mode 1 alone.
            StartPriceQueryTimer(s, work);
        }
    });
    return 0;
}

int32_t PriceResponseCallBack(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length <= 0) {
        return 0;
    }
    State& s = S();
    s.frame.Run("PriceResponse failed..", 0, "", [&](pc::QueryWork& work) {
        // This topic carries no result code in front, so the whole block is price data. It also
        // leaves priceReqPending as it is.
        ProcessPriceDownload(
            s, work,
            pc::ConstBytes(static_cast<const uint8_t*>(data), static_cast<size_t>(length)));
    });
    return 0;
}

int32_t ReqTuxErrorCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    h.Log("ReqTuxErrorCallBack in pricedownload -------->");
    const auto e = rec::RecordIn<rec::AppErrorRec>(topic, data, length);
    if (!e) {
        return 0;
    }
    const std::string_view code(e->MessageCode, strnlen(e->MessageCode, sizeof e->MessageCode));
    // Matters only in polling mode after a subscription error. The failed query's pending flag is
    // cleared here; otherwise later ticks would go on passing without asking.
    if (code == "PRICQRYQ" && h.subscribed && h.priceQueryMode == 1) {
        State& s = S();
        s.frame.Run("ReqTuxErrorCallBack failed..", 0, "", [&](pc::QueryWork& work) {
            s.priceReqPending = false;
            if (!s.pollTimerOn) {
                StartPriceQueryTimer(s, work);
            }
        });
    }
    if (code == "SUBSCRIB") {
        h.subscribed = true;
        const platform::Bstr text = pc::CharToWide(" Application Error 202");
        const rec::UserMessageRec message{4, text.get()};
        h.SendMsg("UIORDADDRSP", &message, sizeof message);
        h.Log("In pricesnapshot dll -------->");
        const platform::Bstr request = pc::CharToWide("Subscribe Request");
        rec::RequestStatusRec status{};
        status.ResponseCode = 202;
        status.Description = request.get();
        h.SendMsg("UIREQUEST", &status, sizeof status);
    }
    return 0;
}

// Any message on this topic lets the price replies go, whatever it contains; the arguments are not
// read.
int32_t SubscribeCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    TPriceSnapshot::GetInstance().UnSubscribe();
    return 0;
}

int32_t LogoffCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    h.subscribed = false;
    h.subscribeSent = false;
    if (h.priceQueryMode == 1) {
        State& s = S();
        s.frame.Run("LogoffCallBack failed..", 0, "",
                    [&](pc::QueryWork&) { StopPriceQueryTimer(s); });
        h.Log("Logged Of Succ : Disable Price Query Timer");
    }
    h.UnSubscribeTopTen();
    return 0;
}

}  // namespace
}  // namespace pricesnapshot

// Returns 0 even if a subscription failed, since the result of Initialise is dropped.
PELK_EXPORT int32_t InitialisePriceSnapshot() {
    pricesnapshot::TPriceSnapshot::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialisePriceSnapshot() {
    pricesnapshot::TPriceSnapshot::GetInstance().UnInitialise();
    return 0;
}
