// PriceSnapshot: the market statistics window's top-ten query. A TopTenQueryRec on "UITOPTENQ"
// becomes a TTopTenRequest on "PELKRETQ"; every record of the "TOPTENRP" blocks becomes a
// GainersLosersRec on "UITOPGLP" or a QuantityValueRec on "UITOPQVALP", each followed by NOTIFY
// 1005; a block marked 'N' asks for the next one from its date and time, the last block ends the
// query with 13. After a log-off no top-ten query is taken.
#include <atomic>
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"

namespace pricesnapshot {
namespace {

namespace pc = pelk::common;
namespace tt = pelk::common::top_ten;
namespace rec = pelk::records;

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

using GetTextFn = const char*();
using GetCharFn = char();
using SetIntFn = int32_t(int32_t);

pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

struct SettingEntries {
    std::atomic<GetTextFn*> uniqueUserId{nullptr};
    std::atomic<GetCharFn*> priceQryFlag{nullptr};
    std::atomic<SetIntFn*> setPollTime{nullptr};
};
SettingEntries& Settings() {
    static SettingEntries entries;
    return entries;
}

class TPriceSnapshot final : public pc::BusinessHandler {
public:
    static TPriceSnapshot& GetInstance() { return pc::HandlerInstance<TPriceSnapshot>(); }

    int32_t Subscribe() override {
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
    void UnSubscribeTopTen() {
        UnSubscribeTopic("UITOPTENQ");
        Log("OnSubscribe Response  UnSubscribe Response TOPTEN");
    }
    void Log(std::string_view text) const { WriteLog(2, 2, text); }
    std::atomic<int32_t> priceQueryMode{0};  // 1 polling, 2 streaming, 0 broadcast
    std::atomic<bool> subscribed{false};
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
        Scrip().Bind();
    }
    GetCharFn* flag = Settings().priceQryFlag.load();
    SetIntFn* setPollTime = Settings().setPollTime.load();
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

struct State {
    pc::QueryFrame frame{TPriceSnapshot::GetInstance(), "PriceSnapshot"};
    rec::TopTenQueryRec query{};
    int32_t continuationDate = 0;
    int64_t continuationTime = 0;
    tt::TTopTenRequest request;
    tt::TTopTenResponse response;
};
State& S() {
    static State state;
    return state;
}

std::string ClientId() {
    GetTextFn* get = Settings().uniqueUserId.load();
    const char* text = get != nullptr ? get() : nullptr;
    return text != nullptr ? std::string(text).substr(0, pc::kMaxClientIdChars) : std::string();
}

void SendTopTenRequest(pc::QueryWork& work, State& s) {
    const std::string client = ClientId();
    if (client.empty()) {
        work.Log("PriceSnapshot: no user of the session; the top-ten query ends");
        work.End(kEnd, kTitle);
        return;
    }
    const rec::TopTenQueryRec& q = s.query;
    tt::TTopTenRequest& r = s.request;
    r.m_Product = q.Exchange == 2 ? 1 : q.Product;
    r.m_ExDestination = q.Exchange;
    r.m_RequestType = q.Kind;
    r.m_AllStocks = '1';
    r.m_RequestDate = s.continuationDate;
    r.m_RequestTime = s.continuationTime;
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
Display Lookup(std::string_view symbol, int32_t product, int32_t exchange) {
    if (product == 2) {
        std::string shown = Scrip().GetEquitySymbol(symbol);
        return {shown, shown.empty() ? std::string() : Scrip().GetEquitySeries(symbol)};
    }
    return {Scrip().GetDerivSymbolByProdExch(symbol, product, exchange), " "};
}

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

int32_t ReqTuxErrorCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    h.Log("ReqTuxErrorCallBack in pricedownload -------->");
    const auto e = rec::RecordIn<rec::AppErrorRec>(topic, data, length);
    if (!e) {
        return 0;
    }
    const std::string_view code(e->MessageCode, strnlen(e->MessageCode, sizeof e->MessageCode));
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

int32_t SubscribeCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    TPriceSnapshot::GetInstance().UnSubscribe();
    return 0;
}

int32_t LogoffCallBack(const char16_t*, const char16_t*, void*, intptr_t) {
    TPriceSnapshot& h = TPriceSnapshot::GetInstance();
    h.subscribed = false;
    h.subscribeSent = false;
    if (h.priceQueryMode == 1) {
        h.Log("Logged Of Succ : Disable Price Query Timer");
    }
    h.UnSubscribeTopTen();
    return 0;
}

}  // namespace
}  // namespace pricesnapshot

PELK_EXPORT int32_t InitialisePriceSnapshot() {
    pricesnapshot::TPriceSnapshot::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialisePriceSnapshot() {
    pricesnapshot::TPriceSnapshot::GetInstance().UnInitialise();
    return 0;
}
