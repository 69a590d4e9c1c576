// The download chain: the order, trade, conversion, alert and news stages, the closing
// requests, and the log-off when a download request cannot be sent.
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "downloads.h"
#include "pelk/common/awaited_reply.h"
#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/risk_alert_messages.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/msgbox.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"

namespace downloads {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

enum class Stage { Orders, Trades, Conversions, Alerts, News };
constexpr std::array<const char*, 5> kStageNames{"Order", "Trade", "Conversion", "Alert", "News"};
const char* NameOf(Stage s) {
    return kStageNames[static_cast<size_t>(s)];
}

struct ResumeKey {
    int32_t date = 0;
    int64_t value = 0;
    bool operator==(const ResumeKey&) const = default;
};

// What each stage remembers between its blocks.
struct StageState {
    ResumeKey last;                  // the last record of the stage (orders, trades: of any)
    std::string lastUser;            // orders and trades: the last record's user
    std::optional<ResumeKey> empty;  // an empty 'N' block was answered at this key
};

struct Chain {
    std::mutex mutex;
    std::array<StageState, 5> stages;
    // A stage the user asked again after it was cut short: its end leads nowhere, as the
    // chain went on past it already.
    std::array<bool, 5> askedAgain{};
    // The stages whose next block a request of ours waits for; any other block is dropped.
    std::array<bool, 5> awaited{};
    // The stages of this download that were cut short and may be asked again.
    std::array<bool, 5> cutShort{};
    // The stages whose "Download Incomplete" question is on the screen.
    std::array<bool, 5> questionOpen{};
    bool orderAnnounced = false;
    bool alertsWanted = false;
};
Chain& TheChain() {
    static Chain chain;
    return chain;
}
StageState& StateOf(Chain& c, Stage s) {
    return c.stages[static_cast<size_t>(s)];
}
size_t Index(Stage s) {
    return static_cast<size_t>(s);
}

// A download starts from its first order request: nothing of an earlier one (its resume keys,
// its stages cut short, the answers it waited for) carries over into it.
void StartDownload() {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    c.stages = {};
    c.askedAgain = {};
    c.awaited = {};
    c.cutShort = {};
    c.orderAnnounced = false;
}

// Marked before the request leaves: its answer may come on the link's thread before the send
// returns.
void Await(Stage s) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    c.awaited[Index(s)] = true;
}

// Whether a request of the stage waits for this block, which then answers it.
bool TakeAwaited(Stage s, std::string_view topic) {
    bool awaited = false;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        awaited = std::exchange(c.awaited[Index(s)], false);
    }
    return pc::TakeAwaitedReply("DownLoads", topic, awaited);
}

// A stage starts afresh: news, conversions and alerts resume only from their own records.
void ResetStage(Stage s) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    StateOf(c, s) = StageState{};
}

void Remember(Stage s, ResumeKey key, std::string_view user = {}) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    StageState& st = StateOf(c, s);
    st.last = key;
    st.lastUser = std::string(user);
    st.empty.reset();
}

// The resume key of a block that says more follow. An empty block at the key an empty block
// was already answered at would ask the same again for ever: then nullopt, and the stage ends.
std::optional<ResumeKey> NextKey(Stage s, bool emptyBlock, std::string* user = nullptr) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    StageState& st = StateOf(c, s);
    if (user != nullptr) {
        *user = st.lastUser;
    }
    if (!emptyBlock) {
        st.empty.reset();
        return st.last;
    }
    if (st.empty && *st.empty == st.last) {
        st.empty.reset();
        return std::nullopt;
    }
    st.empty = st.last;
    return st.last;
}

template <size_t N>
void CopyText(char (&to)[N], std::string_view from) {
    pc::CopyText(to, N, from);
}

// ---- Requests -----------------------------------------------------------------------------

void SendDownloadRequest(const char* code, int32_t queryType, int32_t date, int64_t value,
                         std::string_view client) {
    pc::TDownLoadRequest request;
    request.SetQueryType(queryType);
    request.SetDate(date);
    request.SetEightByteValue(value);
    SendRequest(code, client, &request);
}

void SendOrderDownloadRequest(const rec::DownloadTriggerRec& r) {
    Await(Stage::Orders);
    SendDownloadRequest("ORBDLDRQ", r.QueryType, r.Date, r.Value, pc::GetText(r.ClientId));
}
void SendTradeDownloadRequest(const rec::DownloadTriggerRec& r) {
    Await(Stage::Trades);
    SendDownloadRequest("TRDDLDRQ", r.QueryType, r.Date, r.Value, pc::GetText(r.ClientId));
}
void SendNewsDownloadRequest(ResumeKey key) {
    Await(Stage::News);
    SendDownloadRequest("PRNEWDRQ", pc::kQueryNews, key.date, key.value,
                        Settings().GetUniqueUserID());
}
void SendConversionDownloadRequest(ResumeKey key) {
    pc::TConvertToDeliveryQueryQ query;
    query.SetTransactDate(key.date);
    query.SetRequestStamp(key.value);
    Await(Stage::Conversions);
    SendRequest("CTODDWNQ", Settings().GetUniqueUserID(), &query);
}
void SendAlertDownloadRequest(ResumeKey key) {
    pc::TAlertDownloadRequest request;
    request.SetDate(key.date);
    request.SetEightByteValue(key.value);
    Await(Stage::Alerts);
    SendRequest("ALTDLDRQ", Settings().GetUniqueUserID(), &request);
}

rec::DownloadTriggerRec Trigger(int32_t queryType, ResumeKey key, std::string_view user,
                                std::string_view client) {
    rec::DownloadTriggerRec r{};
    r.QueryType = queryType;
    r.Date = key.date;
    r.Value = key.value;
    CopyText(r.UserText, user);
    CopyText(r.ClientId, client);
    return r;
}

void SendStreamConnect() {
    Log("Before PriceStream Connect in Download dll -------->");
    const uint8_t zero = 0;
    Publish("STRMCONN", &zero, 1);
}

void SendSubscribeRequest() {
    SendRequest("SUBSCRIB", "", nullptr);
    Log("Subscribe request called from downloads -------->");
}

void PublishZero(const char* topic) {
    const int32_t zero = 0;
    Publish(topic, &zero, sizeof zero);
}

// ---- Stage ends ---------------------------------------------------------------------------

// How a stage ended: with its real last block, or cut short (refused, unreadable, the same
// empty block again), when the book may lack what the missing blocks held.
enum class Ending { LastBlock, CutShort };

// The stage's end after a repeat the user asked for: taken back, so that the chain runs on
// only at the first end.
bool EndOfRepeat(Stage s) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    return std::exchange(c.askedAgain[Index(s)], false);
}

void StartNews() {
    ResetStage(Stage::News);
    SendNewsDownloadRequest({});
}

void EndOrderStage(Ending how = Ending::LastBlock) {
    {
        // The next order block starts another download (the next session's, or this one asked
        // again), which says so in its turn.
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        c.orderAnnounced = false;
    }
    if (how == Ending::LastBlock) {
        PostMessageText("   Order Download Completed ", 4);
    }
    PublishZero("DWLDEND");
    if (EndOfRepeat(Stage::Orders)) {
        return;
    }
    const std::string user = KeptUserId();
    if (user.empty()) {
        LogWarning("DownLoads: no user id at the end of the orders; the download stops here");
        return;
    }
    SendTradeDownloadRequest(Trigger(pc::kQueryTrades, {}, user, user));
    PostMessageText("   Trade Download Started ... ", 4);
}

void EndTradeStage(Ending how = Ending::LastBlock) {
    if (how == Ending::LastBlock) {
        PostMessageText("   Trade Download Completed ... ", 4);
    }
    PublishZero("TRDWLDEND");
    if (EndOfRepeat(Stage::Trades)) {
        return;
    }
    const int32_t today = Today();
    if (!Settings().SetDownloadStatus(1)) {
        LogError("DownLoads: SetDownloadStatus is not bound");
    }
    ResetStage(Stage::Conversions);
    SendConversionDownloadRequest({today, 0});
}

void EndConversionStage() {
    if (EndOfRepeat(Stage::Conversions)) {
        return;
    }
    if (!Settings().SetDownloadStatus(0)) {
        LogError("DownLoads: SetDownloadStatus is not bound");
    }
    bool alerts = false;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        alerts = c.alertsWanted;
    }
    if (alerts) {
        ResetStage(Stage::Alerts);
        SendAlertDownloadRequest({Today(), 0});
    } else {
        StartNews();
    }
}

void EndAlertStage() {
    if (!EndOfRepeat(Stage::Alerts)) {
        StartNews();
    }
}

void EndNewsStage() {
    if (EndOfRepeat(Stage::News)) {
        return;
    }
    if (!Settings().Bound(pc::SettingLookups::kGetPriceQryFlag)) {
        LogError("DownLoads: GetPriceQryFlag is not bound; no stream connect");
    }
    const char flag = Settings().GetPriceQryFlag();
    char line[64];
    std::snprintf(line, sizeof line, "push flag after news donwloadload --- > %c",
                  flag == '\0' ? ' ' : flag);
    Log(line);
    if (flag == 'S') {
        SendStreamConnect();
    }
    SendSubscribeRequest();
}

void EndStage(Stage s, Ending how = Ending::LastBlock) {
    switch (s) {
        case Stage::Orders:
            return EndOrderStage(how);
        case Stage::Trades:
            return EndTradeStage(how);
        case Stage::Conversions:
            return EndConversionStage();
        case Stage::Alerts:
            return EndAlertStage();
        case Stage::News:
            return EndNewsStage();
    }
}

// What the user lacks when a stage is cut short.
const char* LackOf(Stage s) {
    switch (s) {
        case Stage::Orders:
            return "the order book may lack orders";
        case Stage::Trades:
            return "the trade book may lack trades";
        case Stage::Conversions:
            return "the positions may lack conversions";
        case Stage::Alerts:
            return "alerts of the day may be missing";
        case Stage::News:
            return "news of the day may be missing";
    }
    return "";
}

// The stage's request once more, from after the last record it read in this download (from
// the start when it read none).
void AskAgain(Stage s) {
    StageState st;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        c.cutShort[Index(s)] = false;
        c.askedAgain[Index(s)] = true;
        st = StateOf(c, s);
        StateOf(c, s).empty.reset();
    }
    const std::string user = KeptUserId();
    Log(std::string("the ") + NameOf(s) + " download is asked again");
    switch (s) {
        case Stage::Orders:
            return SendOrderDownloadRequest(Trigger(pc::kQueryOrders, st.last, st.lastUser, user));
        case Stage::Trades:
            return SendTradeDownloadRequest(Trigger(pc::kQueryTrades, st.last, st.lastUser, user));
        case Stage::Conversions:
            return SendConversionDownloadRequest(st.last);
        case Stage::Alerts:
            return SendAlertDownloadRequest(st.last);
        case Stage::News:
            return SendNewsDownloadRequest(st.last);
    }
}

// The user's answer to the question of a stage cut short. It asks for the stage of the
// download running now, and only while that stage is still cut short: a download started
// since (another log-on) asks nothing for the earlier one.
void AnswerCutShort(Stage s, int answer) {
    bool again = false;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        c.questionOpen[Index(s)] = false;
        again = answer == platform::IDYES && c.cutShort[Index(s)];
    }
    if (again) {
        AskAgain(s);
    } else if (answer == platform::IDYES) {
        Log(std::string("the ") + NameOf(s) +
            " download asked again is no longer cut short in this session; not sent");
    }
}

// A stage cut short is never reported complete: one line says what may be missing, one
// question at a time per stage offers the download again, and the chain goes on as after a
// last block, so that the log-on still reaches "SUBSCRIB". The answer comes later on the
// window thread.
void EndCutShort(Stage s) {
    const std::string lack = LackOf(s);
    PostMessageText(std::string("   ") + NameOf(s) + " Download Incomplete: " + lack, 4);
    bool ask = false;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        c.cutShort[Index(s)] = true;
        ask = !std::exchange(c.questionOpen[Index(s)], true);
    }
    if (ask) {
        std::string name = NameOf(s);
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        const std::string text = "The " + name +
                                 " download stopped before its last block: " + lack +
                                 ".\n\nAsk for the download again?";
        platform::AskMessageBox(0, text, "Download Incomplete",
                                platform::MB_YESNO | platform::MB_ICONWARNING,
                                [s](int answer) { AnswerCutShort(s, answer); });
    }
    EndStage(s, Ending::CutShort);
}

// The server refused the stage's block: its line, then the stage is cut short.
void EndRefused(Stage s, int32_t code) {
    const std::string line =
        std::string("   ") + NameOf(s) + " Download Refused [" + std::to_string(code) + "]";
    LogWarning("DownLoads:" + line);
    PostMessageText(line, 4);
    EndCutShort(s);
}

// The block did not read: dropped whole with one ERR line, and the stage is cut short.
void EndUnreadable(Stage s, std::string_view topic, std::string_view why) {
    LogError(std::string(topic) + ": " + std::string(why) + "; block dropped, the " + NameOf(s) +
             " download ends");
    EndCutShort(s);
}

// An empty 'N' block came twice at one key: more was announced and none came.
void EndRepeated(Stage s, std::string_view topic) {
    LogWarning(std::string(topic) + ": the same empty block again; the " + NameOf(s) +
               " download ends");
    EndCutShort(s);
}

// ---- Orders and trades --------------------------------------------------------------------

void PublishOrderRecord(const pc::TDownLoadOrderResponse& o) {
    rec::OrderCacheRec r{};
    CopyText(r.m_OrderID, o.GetOrderID());
    CopyText(r.m_ClOrdID, o.GetClOrdID());
    CopyText(r.m_ExchRefNo, o.GetExchRefNo());
    r.m_LegNo = o.GetLegNo();
    r.m_OrderLegNo = o.GetOrderLegNo();
    CopyText(r.m_OnbehalfOfUser, o.GetOnbehalfOfUser());
    CopyText(r.m_LastModifyUserId, o.GetLastModifyUserId());
    CopyText(r.m_Symbol, o.GetSymbol());
    CopyText(r.m_DispSymbol, o.GetDispSymbol());
    r.m_Product = o.GetProduct();
    r.m_CIFCode = o.GetCIFCode();
    r.m_ExDestination = o.GetExDestination();
    r.m_CashMargin = o.GetCashMargin();
    r.m_OrderType = o.GetOrderType();
    r.m_OrderVerb = o.GetOrderVerb();
    r.m_Price = o.GetPrice();
    r.m_StopPx = o.GetStopPx();
    r.m_MktPercentage = o.GetMktPercentage();
    r.m_TotalQty = o.GetTotalQty();
    r.m_RemainQty = o.GetRemainQty();
    r.m_DispQty = o.GetDispQty();
    r.m_DispRemain = o.GetDispRemain();
    r.m_ExecutedQty = o.GetExecutedQty();
    r.m_AvgPrice = o.GetAvgPrice();
    r.m_MinQty = o.GetMinQty();
    r.m_TimeInForce = o.GetTimeInForce();
    r.m_ExpiryDate = o.GetExpiryDate();
    r.m_RejectionCode = o.GetRejectionCode();
    r.m_OrderStatus = o.GetOrderStatus();
    r.m_SubOrderStatus = o.GetSubOrderStatus();
    CopyText(r.m_AccountNo, o.GetAccountNo());
    r.m_SettlementNo = o.GetSettlementNo();
    CopyText(r.m_Referenceid, o.GetReferenceid());
    r.m_ExchLmDate = o.GetExchLmDate();
    r.m_ExchLmTime = o.GetExchLmTime();
    r.m_LastModifiedDate = o.GetLastModifiedDate();
    r.m_EightByteValue = o.GetEightByteValue();
    CopyText(r.m_ExtraText, o.GetExtraText().empty() ? " " : o.GetExtraText());
    r.m_BrokerType = o.GetBrokerType();
    std::snprintf(r.m_Key, sizeof r.m_Key, "%d-%s", o.GetProduct(),
                  std::string(pc::TrimPad(o.GetSymbol(), ' ', pc::TrimMode::End)).c_str());
    const char* topic = o.GetProduct() == 2       ? "ORDCACHE"
                        : o.GetOrderLegNo() == -1 ? "SPORDCACHE"
                                                  : "DRORDCACHE";
    Publish(topic, &r, sizeof r);
}

void PublishTradeRecord(const pc::TDownloadTradeResponse& t) {
    rec::TradeCacheRec r{};
    CopyText(r.m_OrderID, t.GetOrderID());
    CopyText(r.m_TradeId, t.GetTradeId());
    CopyText(r.m_ExchRefNo, t.GetExchRefNo());
    CopyText(r.m_ExchTradeRefNo, t.GetExchTradeRefNo());
    CopyText(r.m_OnbehalfOfUser, t.GetOnbehalfOfUser());
    CopyText(r.m_LastModifyUserId, t.GetLastModifyUserId());
    CopyText(r.m_Symbol, t.GetSymbol());
    CopyText(r.m_DispSymbol, t.GetDispSymbol());
    r.m_Product = t.GetProduct();
    r.m_CIFCode = t.GetCIFCode();
    r.m_ExDestination = t.GetExDestination();
    r.m_OrderVerb = t.GetOrderVerb();
    r.m_TradeQty = t.GetTradeQty();
    r.m_TradePrice = t.GetTradePrice();
    r.m_TotalTradedToday = t.GetTotalTradedToday();
    r.m_CashMargin = t.GetCashMargin();
    r.m_settlNo = t.GetsettlNo();
    r.m_Brokerage = t.GetBrokerage();
    r.m_ExchLmDate = t.GetExchLmDate();
    r.m_ExchLmTime = t.GetExchLmTime();
    r.m_LastModifiedDate = t.GetLastModifiedDate();
    r.m_EightByteValue = t.GetEightByteValue();
    CopyText(r.m_ExtraText, t.GetExtraText());
    CopyText(r.m_ContractorId, t.GetContractorId());
    r.m_BrokerType = t.GetBrokerType();
    CopyText(r.m_Referenceid, t.GetReferenceid());
    if (t.GetProduct() == 2) {
        LogObject(t);
        Publish("TRDCACHE", &r, sizeof r);
    } else {
        Publish("DRTRDDWLDCACHE", &r, sizeof r);
    }
}

void ProcessOrderBlock(pc::ConstBytes body) {
    bool announce = false;
    {
        Chain& c = TheChain();
        const std::lock_guard lock(c.mutex);
        announce = !std::exchange(c.orderAnnounced, true);
    }
    if (announce) {
        PostMessageText("   Order Download Started ....", 4);
    }
    pc::TDownLoadResponse block;
    int offset = 0;
    if (block.UnpackInPlace(body, &offset) < 0 || block.GetQueryType() != pc::kQueryOrders) {
        return EndUnreadable(Stage::Orders, "ORBDLDRP", "the order block does not read");
    }
    size_t published = 0;
    for (int16_t i = 0; i < block.GetNoOfRecords(); ++i) {
        if (const pc::TDownLoadOrderResponse* o = block.GetOrderRec(i)) {
            PublishOrderRecord(*o);
            Remember(Stage::Orders, {o->GetLastModifiedDate(), o->GetEightByteValue()},
                     o->GetOnbehalfOfUser());
            ++published;
        }
    }
    if (block.GetEndOfBlock() != 'N') {
        return EndOrderStage();
    }
    std::string user;
    const auto key = NextKey(Stage::Orders, published == 0, &user);
    if (!key) {
        return EndRepeated(Stage::Orders, "ORBDLDRP");
    }
    SendOrderDownloadRequest(Trigger(pc::kQueryOrders, *key, user, Settings().GetUniqueUserID()));
}

void ProcessTradeBlock(pc::ConstBytes body) {
    pc::TDownLoadResponse block;
    int offset = 0;
    if (block.UnpackInPlace(body, &offset) < 0 || block.GetQueryType() != pc::kQueryTrades) {
        return EndUnreadable(Stage::Trades, "TRDDLDRP", "the trade block does not read");
    }
    size_t published = 0;
    for (int16_t i = 0; i < block.GetNoOfRecords(); ++i) {
        if (const pc::TDownloadTradeResponse* t = block.GetTradeRec(i)) {
            PublishTradeRecord(*t);
            Remember(Stage::Trades, {t->GetLastModifiedDate(), t->GetEightByteValue()},
                     t->GetOnbehalfOfUser());
            ++published;
        }
    }
    if (block.GetEndOfBlock() != 'N') {
        return EndTradeStage();
    }
    std::string user;
    const auto key = NextKey(Stage::Trades, published == 0, &user);
    if (!key) {
        return EndRepeated(Stage::Trades, "TRDDLDRP");
    }
    SendTradeDownloadRequest(Trigger(pc::kQueryTrades, *key, user, Settings().GetUniqueUserID()));
}

void ProcessNewsBlock(pc::ConstBytes body) {
    pc::TDownLoadResponse block;
    int offset = 0;
    if (block.UnpackInPlace(body, &offset) < 0 || block.GetQueryType() != pc::kQueryNews) {
        return EndUnreadable(Stage::News, "PRNEWDRP", "the news block does not read");
    }
    size_t read = 0;
    for (int16_t i = 0; i < block.GetNoOfRecords(); ++i) {
        const pc::TPrivateNews* n = block.GetNewsRec(i);
        if (n == nullptr) {
            continue;
        }
        ++read;
        std::string area(1024, ' ');
        const std::string_view text = n->GetISerialMessage();
        area.replace(0, text.size(), text);
        Remember(Stage::News, {n->GetLmDate(), n->GetLmTime()});
        if (n->GetMsgLength() > 0) {
            Log("Before SentMsgtoUI news donwloadload --- >");
            PostMessageText(area, 3);
            Log("After SentMsgtoUI news donwloadload --- >");
        }
    }
    if (block.GetEndOfBlock() != 'N') {
        return EndNewsStage();
    }
    const auto key = NextKey(Stage::News, read == 0);
    if (!key) {
        return EndRepeated(Stage::News, "PRNEWDRP");
    }
    SendNewsDownloadRequest(*key);
}

// ---- Conversions and alerts ---------------------------------------------------------------

void PublishConversion(const pc::TCTDRecord& c, const std::string& symbol) {
    rec::ConversionCacheRec r{};
    r.ProductType = c.GetProduct();
    r.Exchange = c.GetExDestination();
    r.PositionKind = c.GetProduct() == 2 ? 0 : 2;
    r.Quantity = c.GetConvertQty();
    r.Side = c.GetBuySell();
    r.Reserved28 = 1;
    CopyText(r.UniqueSymbol, symbol);
    const std::string display =
        c.GetProduct() == 2
            ? Scrip().GetEquitySymbol(symbol)
            : Scrip().GetDerivSymbolByProdExch(symbol, c.GetProduct(), c.GetExDestination());
    CopyText(r.Symbol, display);
    CopyText(r.ClientId, c.GetUserCode());
    Publish("CTODDLDR", &r, sizeof r);
}

void ProcessConversionBlock(pc::ConstBytes body) {
    for (const auto entry :
         {pc::ScripLookups::kGetEquitySymbol, pc::ScripLookups::kGetDerivSymbolByProdExch}) {
        if (!Scrip().Bound(entry)) {
            return EndUnreadable(Stage::Conversions, "CTODDWNP",
                                 "the instrument master's symbol lookups are not bound");
        }
    }
    pc::Tconverttodeliveryresponse block;
    int offset = 0;
    if (block.Unpack(body, &offset) < 0) {
        return EndUnreadable(Stage::Conversions, "CTODDWNP", "the conversion block does not read");
    }
    for (int16_t i = 0; i < block.GetNoOfRecords(); ++i) {
        const pc::TCTDRecord* c = block.GetRecord(i);
        if (c == nullptr) {
            continue;
        }
        const std::string symbol(pc::TrimPad(c->GetSymbol(), ' ', pc::TrimMode::End));
        Remember(Stage::Conversions, {c->GetTransactDate(), c->GetRequestStamp()});
        if (c->GetRespcode() == 0) {
            PublishConversion(*c, symbol);
        }
    }
    if (block.GetEndOfBlock() != 'N') {
        return EndConversionStage();
    }
    const auto key = NextKey(Stage::Conversions, block.RecordCount() == 0);
    if (!key) {
        return EndRepeated(Stage::Conversions, "CTODDWNP");
    }
    SendConversionDownloadRequest(*key);
}

void ProcessAlertBlock(pc::ConstBytes body) {
    pc::TAlertDownloadResponse header;
    int offset = 0;
    if (header.UnpackAt(body, &offset) < 0) {
        return EndUnreadable(Stage::Alerts, "ALTDLDRP", "the alert block header does not read");
    }
    // Every record is read before any is published.
    std::vector<rec::AlertMessageRec> alerts;
    std::vector<ResumeKey> keys;
    std::vector<bool> whole;  // the body holds its kind's layout
    pc::TAlertDownloadResponse_Rec r;
    for (int16_t i = 0; i < header.GetNoofRecords(); ++i) {
        if (r.UnpackAt(body, &offset) < 0) {
            return EndUnreadable(Stage::Alerts, "ALTDLDRP",
                                 "alert record " + std::to_string(i) + " does not read");
        }
        rec::AlertMessageRec& a = alerts.emplace_back();
        a = rec::AlertMessageRec{};
        a.AlertType = r.GetAlertType();
        const std::string_view msg = r.GetMsg();
        std::memcpy(a.Message, msg.data(), msg.size());
        keys.push_back({r.GetAlertDate(), r.GetEightByteValue()});
        // The record on the bus is padded to its full size, so a short body would be read
        // with zeros after it: only here is its length known.
        whole.push_back(
            pelk::common::risk::BodyHoldsLayout(a.AlertType, pc::AsBytes(msg.data(), msg.size())));
    }
    for (size_t i = 0; i < alerts.size(); ++i) {
        Remember(Stage::Alerts, keys[i]);
        if (!whole[i]) {
            LogWarning("DownLoads: an alert of kind " + std::to_string(alerts[i].AlertType) +
                       " whose body is shorter than its layout dropped");
            continue;
        }
        char line[48];
        std::snprintf(line, sizeof line, " Alert type-> %d ", alerts[i].AlertType);
        Log(line);
        Publish("ALTDWNLD", &alerts[i], sizeof alerts[i]);
    }
    if (header.GetEnd_Block() != 'N') {
        return EndAlertStage();
    }
    const auto key = NextKey(Stage::Alerts, alerts.empty());
    if (!key) {
        return EndRepeated(Stage::Alerts, "ALTDLDRP");
    }
    SendAlertDownloadRequest(*key);
}

void ForceLogoff() {
    platform::MessageBox(0, " Application Error 202 ", "Error", platform::MB_OK);
    const platform::Bstr empty("");
    rec::LogoffNoticeRec notice{};
    notice.ResultCode = 0;
    notice.LogUserStatus = 2;
    notice.CtclId = empty.get();
    Publish("UILOGOFP", &notice, sizeof notice);
}

}  // namespace

int32_t OnOrderDownloadTrigger(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    if (length < static_cast<intptr_t>(sizeof(rec::DownloadTriggerRec))) {
        LogError("ORBDLDRQ: short record " + std::to_string(length) + " < " +
                 std::to_string(sizeof(rec::DownloadTriggerRec)));
        return 0;
    }
    rec::DownloadTriggerRec r{};
    std::memcpy(&r, data, sizeof r);
    r.ClientId[sizeof r.ClientId - 1] = '\0';
    StartDownload();
    SendOrderDownloadRequest(r);
    return 0;
}

int32_t OnDownloadReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    RefreshUserId();
    if (data == nullptr || topic == nullptr) {
        return 0;
    }
    const std::string code = pc::WideToChar(topic);
    Stage stage;
    void (*process)(pc::ConstBytes);
    if (code == "ORBDLDRP") {
        stage = Stage::Orders;
        process = &ProcessOrderBlock;
    } else if (code == "TRDDLDRP") {
        stage = Stage::Trades;
        process = &ProcessTradeBlock;
    } else if (code == "PRNEWDRP") {
        stage = Stage::News;
        process = &ProcessNewsBlock;
    } else {
        return 0;
    }
    if (!TakeAwaited(stage, code)) {
        return 0;
    }
    ReplyRecord reply;
    if (!SplitReply(code, data, length, reply)) {
        EndCutShort(stage);
    } else if (reply.responseCode != 0) {
        EndRefused(stage, reply.responseCode);
    } else {
        process(reply.body);
    }
    return 0;
}

int32_t OnConversionDownloadReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    RefreshUserId();
    if (data == nullptr || !TakeAwaited(Stage::Conversions, "CTODDWNP")) {
        return 0;
    }
    ReplyRecord reply;
    if (!SplitReply("CTODDWNP", data, length, reply)) {
        EndCutShort(Stage::Conversions);
    } else if (reply.responseCode != 0) {
        EndRefused(Stage::Conversions, reply.responseCode);
    } else {
        ProcessConversionBlock(reply.body);
    }
    return 0;
}

int32_t OnConversionDownloadFail(const char16_t*, const char16_t*, void* data, intptr_t) {
    if (data == nullptr || !TakeAwaited(Stage::Conversions, "CTODFAIL")) {
        return 0;
    }
    Log("CTODFAIL: the conversion download ends without records");
    EndConversionStage();
    return 0;
}

int32_t OnAlertDownloadTrigger(const char16_t*, const char16_t*, void*, intptr_t) {
    Chain& c = TheChain();
    const std::lock_guard lock(c.mutex);
    c.alertsWanted = true;
    return 0;
}

int32_t OnAlertDownloadReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    RefreshUserId();
    if (data == nullptr || !TakeAwaited(Stage::Alerts, "ALTDLDRP")) {
        return 0;
    }
    ReplyRecord reply;
    if (!SplitReply("ALTDLDRP", data, length, reply)) {
        EndCutShort(Stage::Alerts);
    } else if (reply.responseCode != 0) {
        EndRefused(Stage::Alerts, reply.responseCode);
    } else {
        ProcessAlertBlock(reply.body);
    }
    return 0;
}

int32_t OnApplicationError(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    if (length < static_cast<intptr_t>(sizeof(rec::AppErrorRec))) {
        LogError("APPLERR: short record " + std::to_string(length) + " < " +
                 std::to_string(sizeof(rec::AppErrorRec)));
        return 0;
    }
    rec::AppErrorRec r{};
    std::memcpy(&r, data, sizeof r);
    const std::string_view code = pc::GetText(r.MessageCode);
    if (code == "ORBDLDRQ" || code == "TRDDLDRQ" || code == "PRNEWDRQ" || code == "ALTDLDRQ") {
        ForceLogoff();
    } else if (code == "CTODDWNQ" && TakeAwaited(Stage::Conversions, "APPLERR")) {
        // No answer of the conversion download will come: its stage ends as a refused one, so
        // the log-on still reaches "SUBSCRIB" instead of waiting for good.
        EndRefused(Stage::Conversions, 202);
    }
    return 0;
}

}  // namespace downloads
