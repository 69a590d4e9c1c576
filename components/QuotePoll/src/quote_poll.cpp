// QuotePoll: keeps prices, index values, news and market statistics current by asking the
// server. Three modes, from the log-on's settings: price-query polling (a timer asks the prices
// of every watched instrument and, every few replies, index, news and statistics changes),
// streaming (the stream carries the prices; the component names the instruments to stream and
// polls index and news on a timer of its own) and broadcast (the multicast carries the prices;
// instruments added to a watch are asked once).
//
// All state sits under the query frame's lock; the records, requests and NOTIFYs a callback
// makes leave through the frame's ordered outbox after the lock is released. Subscriptions are
// changed outside the lock. Timers are deleted under the lock; a tick already running finds its
// timer gone and does nothing, so log-off needs no pauses.
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "pelk/broadcast/price.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/datetime.h"
#include "pelk/common/news_query_messages.h"
#include "pelk/common/price_query_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/timer.h"
#include "pelk/quotepoll/index_news_messages.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "quote_poll_parts.h"
#include "scrip_list.h"

namespace quotepoll {
namespace {

namespace pc = pelk::common;
namespace bc = pelk::broadcast;
namespace pq = pelk::common::price_query;
namespace inx = pelk::index_news;
namespace rec = pelk::records;

using GetTextFn = const char*();
using GetCharFn = char();
using GetIntFn = int32_t();
using GetShortFn = int16_t();
using GetInt64Fn = int64_t();
using SetIntFn = int32_t(int32_t);
using DisplayExchFn = const char*(int32_t, int32_t);

// Entry points of the settings library, bound by Initialise after the topics are subscribed. A
// callback can therefore run while they are still null, which is why they are atomic and read
// through Call or an explicit null check.
struct SettingEntries {
    std::atomic<GetTextFn*> uniqueUserId{nullptr};
    std::atomic<GetCharFn*> priceQryFlag{nullptr};
    std::atomic<GetCharFn*> queryType{nullptr};
    std::atomic<SetIntFn*> setPollTime{nullptr};
    std::atomic<GetIntFn*> priceQryInterval{nullptr};
    std::atomic<GetShortFn*> priceIndexRatio{nullptr};
    std::atomic<GetIntFn*> pollStartCount{nullptr};
    std::atomic<GetIntFn*> pollEndCount{nullptr};
    std::atomic<GetInt64Fn*> loginSystemTime{nullptr};
    std::atomic<GetIntFn*> systemDate{nullptr};
    std::atomic<DisplayExchFn*> displayExch{nullptr};
};
SettingEntries& Settings() {
    static SettingEntries entries;
    return entries;
}
// Loads the pointer once, so the null test and the call use the same value. The caller's fallback
// stands in while the entry is unbound, for example '\0' for the price flag, which matches neither
// 'Y' nor 'S'.
template <typename Fn, typename R>
R Call(const std::atomic<Fn*>& entry, R otherwise) {
    Fn* fn = entry.load();
    return fn != nullptr ? static_cast<R>(fn()) : otherwise;
}

int32_t Callback(const char16_t*, const char16_t*, void*, intptr_t);

// Topics and what each one does; the callbacks share one body that dispatches by topic.
enum class Topic {
    WatchRequest,
    OptionChain,
    StreamBack,
    // Carries the same price block as PriceReply but without the leading response code, so
    // Callback passes the whole of its data on as the body.
    DownloadBody,
    IndexReply,
    AppError,
    LogoffReply,
    Logoff,
    SubscribeReply,
    ChannelDrop,
    PriceReply,
    Other,
};

class TQuotePoll final : public pc::BusinessHandler {
public:
    static TQuotePoll& GetInstance() { return pc::HandlerInstance<TQuotePoll>(); }

    // The first eight topics are subscribed on the first initialisation only; Initialise raises
    // initCount_ after this call, so the first run sees 0. SUBSCRRP and IDXTMRSTP are subscribed
    // on each call, and SUBSCRRP is also dropped while running, after the first index reply.
    int32_t Subscribe() override {
        if (initCount_ == 0) {
            for (const char* topic : {"STPRCQRYREQ", "OPTCHAINQ", "STRMDIS", "PRCQRYRESP",
                                      "IDXNEWSP", "APPLERR", "STOPLOGOFF", "LOGOFFQ"}) {
                SubscribeTopic(topic, &Callback);
            }
        }
        SubscribeTopic("SUBSCRRP", &Callback);
        return SubscribeTopic("IDXTMRSTP", &Callback);
    }
    int32_t UnSubscribe() override {
        UnSubscribeTopic("PRCQRYREQ");
        UnSubscribeTopic("PRCQRYRESP");
        return UnSubscribeTopic("SUBSCRRP");
    }
    int32_t Initialise() override;
    int32_t UnInitialise() override {
        UnSubscribe();
        return UnInitialiseTail();
    }
    void UnSubscribePriceReply() { UnSubscribeTopic("PRICQRYP"); }
    void UnSubscribeSubscribeReply() { UnSubscribeTopic("SUBSCRRP"); }
    void UnSubscribeIndexReply() { UnSubscribeTopic("IDXNEWSP"); }
    // Price replies are let go at log-off and taken up again here. IDXNEWSP is dropped before it
    // is subscribed, so it ends up subscribed whether an earlier log-off had removed it or not.
    void OnSubscribeResponse() {
        SubscribeTopic("PRICQRYP", &Callback);
        UnSubscribeTopic("IDXNEWSP");
        SubscribeTopic("IDXNEWSP", &Callback);
    }
    void Log(std::string_view text) const { WriteLog(2, 2, text); }

    int initCount_ = 0;
};

// Subscription changes a callback asks for, made after the lock is released.
struct Afterwards {
    bool unSubscribePrice = false;
    bool unSubscribeIndex = false;
    bool unSubscribeSubscribe = false;

    void Apply(TQuotePoll& h) const {
        if (unSubscribePrice) {
            h.UnSubscribePriceReply();
        }
        if (unSubscribeIndex) {
            h.UnSubscribeIndexReply();
        }
        if (unSubscribeSubscribe) {
            h.UnSubscribeSubscribeReply();
        }
    }
};

// Marks a phase cell that has received nothing yet. Any other phase number differs from it and is
// published the first time it arrives; a phase of 10 on an untouched cell counts as no change.
constexpr int32_t kNoPhase = 10;
constexpr size_t kPhaseCells = 14;

// Everything the callbacks and timer ticks share, guarded by the frame's lock. stopProcessDownload
// is atomic because Callback also tests it before taking that lock.
struct State {
    pc::QueryFrame frame{TQuotePoll::GetInstance(), "QuotePoll"};
    // The mode: 0 is broadcast, 1 is price-query polling, 2 is streaming. It is set from the
    // log-on's settings in several callbacks, and most decisions below turn on it.
    int ikvo = 0;
    bool subscribed = false;
    int subscribeCount = 0;
    // Marks a repeated subscribe reply or a restart after a failed price query. StartPollTimer
    // then begins the index count at 0 and clears the mark; SubscribeReply uses it to resume the
    // index statistics and to leave the timers alone.
    bool checkPoll = false;
    // Set to 1 at log-off and back to 0 by the next subscribe reply. In between, price and index
    // replies that still arrive are discarded.
    std::atomic<int> stopProcessDownload{0};
    // Is 1 between a streaming log-off request and its reply. During that time application errors
    // are ignored and the instruments are not sent again to the stream.
    int logoff = 0;
    // A price query is on its way. Poll ticks and new watch requests send nothing while it is set;
    // instruments added meanwhile stay in the waiting map and are asked when the reply completes.
    bool priceReqPending = false;
    // An index and news query is on its way, so that the price replies, the index timer and the
    // subscribe code do not send a second one. It is cleared by the index reply, even a failed
    // one.
    bool indexReq = false;
    // Separate from the timer's handle: both timer starts set it, and a poll tick that has to skip
    // its query clears it. AppError restarts polling only when this flag is off and the handle is
    // 0.
    bool pollTimerOn = false;
    int requestKind = 3;
    bool pollSettingsRead = false;
    // The number of rounds between two index queries and the count of rounds so far. A round is a
    // completed price reply when polling and a tick of the index timer when streaming.
    int16_t priceIndexRatio = 0;
    int16_t currentPriceIdxRatio = 0;
    uint32_t pollStart = 0;
    uint32_t pollEnd = 0;
    uint32_t interval = 0;
    platform::TimerId pollTimer = 0;
    platform::TimerId pollEndTimer = 0;
    platform::TimerId indexTimer = 0;
    // Date and time of the newest price change seen while polling. Queries built from the main map
    // carry them as m_TxnDate and m_TxnTime; those built from the waiting map carry 0.
    int32_t lastModifiedDate = 0;
    int32_t lastModifiedTime = 0;
    // Three pairs say how far index statistics, news and market news have been received.
    // PublishEntry moves them on as entries arrive, and SendIndexNewsRequest copies them into the
    // next query.
    int32_t indexLastReqDate = 0;
    int64_t indexLastReqTime = 0;
    int32_t newsLastReqDate = 0;
    int64_t newsLastReqTime = 0;
    int32_t mktNewsLastReqDate = 0;
    int64_t mktNewsLastReqTime = 0;
    int32_t lastStatsDate = 0;  // the last index statistics, kept across log-off
    int64_t lastStatsTime = 0;
    // The last phase seen for each cell that PhaseCell can name. A market statistics entry goes
    // out only when it changes its cell.
    std::array<int32_t, kPhaseCells> phases = [] {
        std::array<int32_t, kPhaseCells> p{};
        p.fill(kNoPhase);
        return p;
    }();
    bool firstIndexReply = true;

    // Each list has a main map and a waiting (temp) map. New instruments are asked from the
    // waiting map with fromMain false, and the regular polling refresh uses the main map.
    TScripList marketWatch{[](const std::string& t) { TQuotePoll::GetInstance().Log(t); }};
    TScripList optionChain{[](const std::string& t) { TQuotePoll::GetInstance().Log(t); }};
    bc::TPriceInfo prices;
    inx::TTransactionTypeResponse indexReply;
    rec::StockInfoRec stock{};
    // The request last built, kept for the stream resend.
    std::vector<pq::TPriceQryReq> built;
};
// Built on first use. The frame's initialiser calls TQuotePoll::GetInstance, so the handler exists
// before any of this state does.
State& S() {
    static State state;
    return state;
}

bool Streaming(const State& s) {
    return s.ikvo == 2;
}

// Returns an empty string when the settings library is not bound or gives no text; both senders
// treat that as no user and send nothing. A longer id is cut at kMaxClientIdChars.
std::string ClientId() {
    const char* text = Call(Settings().uniqueUserId, static_cast<const char*>(nullptr));
    return text != nullptr ? std::string(text).substr(0, pc::kMaxClientIdChars) : std::string();
}

// The price query packs into its 6144-byte area, not the 1024 of Pack.
class InPlaceBody final : public pc::TBaseMessage {
public:
    explicit InPlaceBody(const pq::TPriceQryReq& r) : r_(r) {}
    int Pack(pc::MutableBytes out) const override { return r_.PackInPlace(out); }
    int Unpack(pc::ConstBytes, int*) override { return -1; }
    void Dump(std::ostream& out) const override { r_.Dump(out); }

private:
    // A reference, not a copy, so the request must outlive this wrapper. SendRequests creates one
    // per request inside its loop, while the vector that owns the requests stays unchanged.
    const pq::TPriceQryReq& r_;
};

// ---- timers ----

void PollTick();
void PollEnd();
void IndexTick();

// Negative settings become 0 before the cast to unsigned, since -1 would otherwise turn into a
// period of over four billion. Start and end counts are multiplied by 1000 and the interval is
// taken as it is: a start count of 5 gives 5000, an interval of 3000 stays 3000.
void ReadPollSettings(State& s) {
    const SettingEntries& e = Settings();
    s.pollStart = static_cast<uint32_t>(std::max(0, Call(e.pollStartCount, 0))) * 1000;
    s.pollEnd = static_cast<uint32_t>(std::max(0, Call(e.pollEndCount, 0))) * 1000;
    s.interval = static_cast<uint32_t>(std::max(0, Call(e.priceQryInterval, 0)));
    s.priceIndexRatio = Call(e.priceIndexRatio, int16_t{0});
}

// Deletes the timers; the price reply is let go when the poll timer ran.
void DisableTimers(State& s, pc::QueryWork& work, Afterwards& after) {
    // The next StartPollTimer has to read the settings and set the index count afresh. The two
    // pending flags go as well, because a query still marked as open would block the first one
    // after a new start.
    s.pollSettingsRead = false;
    s.priceReqPending = false;
    s.indexReq = false;
    // The end timer is created together with the poll timer, so one handle decides for both.
    // Setting the handles to 0 is what a tick already waiting for the lock checks.
    if (s.pollTimer != 0) {
        platform::DeleteTimerQueueTimer(nullptr, s.pollTimer);
        platform::DeleteTimerQueueTimer(nullptr, s.pollEndTimer);
        s.pollTimer = 0;
        s.pollEndTimer = 0;
        work.Log("Disable Price Query Timer");
        after.unSubscribePrice = true;
    }
    if (s.indexTimer != 0) {
        platform::DeleteTimerQueueTimer(nullptr, s.indexTimer);
        s.indexTimer = 0;
        work.Log("Disable INDEX TIMER -------->");
    }
}

void StartPollTimer(State& s, pc::QueryWork& work) {
    if (s.pollTimer != 0) {
        return;
    }
    // Settings are read once per run. PollEnd leaves pollSettingsRead set, so a start after it
    // continues with the values and the index count it had; DisableTimers clears it.
    if (!s.pollSettingsRead) {
        ReadPollSettings(s);
        if (s.checkPoll) {
            s.checkPoll = false;
            s.currentPriceIdxRatio = 0;
        } else {
            // A full count makes the first completed reply ask for index and news. With a ratio of
            // 3 the count starts at 3, so reply 1 asks and leaves 1, replies 2 and 3 raise it to
            // 3, and reply 4 asks again. Starting from 0 instead, reply 4 is the first to ask.
            s.currentPriceIdxRatio = s.priceIndexRatio;
        }
        s.pollSettingsRead = true;
    }
    s.pollTimerOn = true;
    // A period of 0 would fire once only; the poll then simply stops after one tick.
    s.pollTimer = platform::CreateTimerQueueTimer(nullptr, &PollTick, s.pollStart, s.interval);
    if (s.pollTimer == 0) {
        work.Log("CreateTimerQueueTimer failed");
    }
    s.pollEndTimer = platform::CreateTimerQueueTimer(nullptr, &PollEnd, s.pollEnd, 0);
    if (s.pollEndTimer == 0) {
        work.Log("CreateTimerQueueTimer failed for End PollTime");
    }
    s.marketWatch.ResetAll(false);
}

// Does nothing while the timer runs, so callers can repeat the call freely. The period is twice
// the price interval: an interval of 2000 gives a tick every 4000.
void StartIndexTimer(State& s, pc::QueryWork& work) {
    if (s.indexTimer != 0) {
        return;
    }
    ReadPollSettings(s);
    s.currentPriceIdxRatio = 0;
    s.pollTimerOn = true;
    s.indexTimer =
        platform::CreateTimerQueueTimer(nullptr, &IndexTick, s.pollStart, 2 * s.interval);
    work.Log(s.indexTimer != 0 ? "Create INDEX TimerQueueTimer created"
                               : "Create INDEX TimerQueueTimer failed");
}

// ---- requests ----

// Fills the requests from one map of a list: every group of the table's order with symbols, a
// request full at 6144 bytes continuing in the next, each counting the groups it holds.
void BuildPriceRequests(State& s, int32_t type, bool fromMain, TScripList& list,
                        std::vector<pq::TPriceQryReq>& out, bool* changed) {
    // In streaming mode CollectSymbols is told so by its second argument. The changed flag is
    // handed back before the test for an empty result, so the caller gets it even when no request
    // is built.
    const Collected c = list.CollectSymbols(fromMain, Streaming(s));
    if (changed != nullptr) {
        *changed = c.changed;
    }
    if (c.uniques.empty()) {
        return;
    }
    pq::TPriceQryReq head;
    // The stamps go into the head shared by the requests, so when the symbols spill over into a
    // second request it carries the same type, date and time as the first.
    head.m_CIFCode = 0;
    head.m_RequestType = type;
    head.m_TxnDate = fromMain ? s.lastModifiedDate : 0;
    head.m_TxnTime = fromMain ? static_cast<int64_t>(s.lastModifiedTime) : 0;
    // Adds to the requests already in out and does not clear them; StreamResend relies on this to
    // put two maps into one batch.
    pq::AppendSymbolGroups(out, c.groups, head);
}

// Returns true when at least one request was accepted, and that value becomes priceReqPending.
// With no user, or with nothing accepted, the flag stays off and a later tick can try again.
bool SendRequests(State& s, pc::QueryWork& work, const std::vector<pq::TPriceQryReq>& requests) {
    const std::string client = ClientId();
    if (client.empty()) {
        work.Log("QuotePoll: no user of the session; no price query sent");
        platform::LogLine(platform::LogLevel::Err,
                          "QuotePoll: no user of the session; no price query sent");
        return false;
    }
    bool sent = false;
    for (const pq::TPriceQryReq& r : requests) {
        if (r.ProductCount() == 0) {
            continue;
        }
        const InPlaceBody body(r);
        // Request stands to the left of the || on purpose: written the other way round, the first
        // success would keep the remaining requests from being sent.
        sent = work.Request("PRICQRYQ", client, &body, pq::kPackInPlaceRoom) || sent;
    }
    (void)s;
    return sent;
}

// Builds one request from a map and sends it; type 4 builds send only when the list changed.
void PriceQuery(State& s, pc::QueryWork& work, int32_t type, bool fromMain, TScripList& list) {
    // A negative type is sent as 0.
    if (type < 0) {
        type = 0;
        work.Log("last modified time --> " + std::to_string(s.lastModifiedTime));
    }
    work.Log("Before Build List");
    s.built.clear();
    bool changed = false;
    BuildPriceRequests(s, type, fromMain, list, s.built, &changed);
    // Having nothing to send also clears priceReqPending, so that polling does not wait for a
    // reply to a query that never went out.
    if (s.built.empty() || (type == kNeverCollected && !changed)) {
        work.Log(s.built.empty() ? "No Symbol" : "Inside the Dragon");
        s.priceReqPending = false;
        s.built.clear();
        return;
    }
    // Records which map the request came from: 1 for the main map, 0 for the waiting map. An index
    // query sets 2.
    s.requestKind = fromMain ? 1 : 0;
    s.priceReqPending = SendRequests(s, work, s.built);
    if (s.priceReqPending) {
        work.Log("Request Flag Set");
    }
}

// The stream resend: the watch's waiting and polled instruments in one request of type 7.
void StreamResend(State& s, pc::QueryWork& work) {
    s.built.clear();
    // Waiting instruments come first, then those of the main map; the second call appends to the
    // first. Unlike PriceQuery, this leaves priceReqPending untouched.
    BuildPriceRequests(s, kStreamAdd, false, s.marketWatch, s.built, nullptr);
    BuildPriceRequests(s, kStreamAdd, true, s.marketWatch, s.built, nullptr);
    if (s.built.empty()) {
        return;
    }
    if (!Streaming(s)) {
        work.Log("symbol Not sent to server after disconnect flag !=2 ");
        return;
    }
    SendRequests(s, work, s.built);
}

// Asks for what came after the last statistics, news and market news received. The caller tests
// indexReq beforehand, as this method does not.
void SendIndexNewsRequest(State& s, pc::QueryWork& work) {
    inx::TIndexNewsQryRequest r;
    r.m_LastIdxDate = s.indexLastReqDate;
    r.m_Value3 = s.indexLastReqTime;
    r.m_LastNewsDate = s.newsLastReqDate;
    r.m_Value5 = s.newsLastReqTime;
    r.m_LastMktNewsDate = s.mktNewsLastReqDate;
    r.m_Value7 = s.mktNewsLastReqTime;
    r.m_ReqType = 3;
    work.Log("m_IndexLastReqTime[" + std::to_string(s.indexLastReqTime) + "],m_IndexLastReqDate[" +
             std::to_string(s.indexLastReqDate) + "]");
    work.Log(" <-- Index request sent -->");
    const std::string client = ClientId();
    if (client.empty() || !work.Request("IDXNEWSQ", client, &r)) {
        platform::LogLine(platform::LogLevel::Err,
                          "QuotePoll: the index and news query was not sent");
        return;
    }
    // Set only after the frame has taken the request. After a failure it keeps its value, normally
    // false, so the next round asks again.
    s.indexReq = true;
    s.requestKind = 2;
}

// ---- mode ----

void ApplyPollTime(int32_t value) {
    if (SetIntFn* set = Settings().setPollTime.load()) {
        set(value);
    }
}

}  // namespace

namespace {

// ---- price replies ----

void ProcessPriceDownload(State& s, pc::QueryWork& work, pc::ConstBytes body) {
    // The form has to be chosen before the records are read, because a streaming reply and a
    // polling reply use different layouts.
    s.prices.ClearPriceRecs();
    s.prices.SetForm(Streaming(s) ? bc::kStreamReplyForm : bc::kReplyForm);
    pc::WireReader reader(body);
    const bc::TPriceInfo::ReadOutcome outcome = s.prices.ReadRecords(reader, true);
    // Only a log line follows; the method carries on with the records that were read and then with
    // the end-of-block flag.
    if (outcome.result != bc::PriceReadResult::Ok) {
        // The records before the fault go out; the rest of the block cannot be found.
        const std::string why =
            outcome.result == bc::PriceReadResult::Truncated
                ? "runs past the " + std::to_string(body.size()) + " bytes of the reply"
                : std::string("has a fragment of kind [") +
                      (outcome.faultKind != 0 ? outcome.faultKind : ' ') + "] without a layout";
        platform::LogLine(platform::LogLevel::Err,
                          "QuotePoll: price record " + std::to_string(outcome.failedRecord) +
                              " of the reply " + why + "; the rest of the block is dropped");
    }
    const char end = s.prices.GetEndOfBlock();
    work.Log("No of stocks response " + std::to_string(s.prices.GetNoOfStocks()) +
             " End of block [" + std::string(1, end != 0 ? end : ' ') + "]");
    const bc::TPriceRec* last = nullptr;
    for (size_t i = 0; i < s.prices.RecordCount(); ++i) {
        if (s.stopProcessDownload == 1) {
            work.Log("Before Return");
            return;
        }
        // The index is narrowed to int16_t because GetPriceRec takes that type.
        const bc::TPriceRec& r = *s.prices.GetPriceRec(static_cast<int16_t>(i));
        last = &r;
        // Marks the instrument in the watch by the same exchange, product and symbol key under
        // which it was added.
        s.marketWatch.ResetScrip(MakeUniqueSymbol(r.m_ExchangeID, r.m_ProductID, r.GetSymbol()),
                                 Streaming(s));
        // One price record can yield up to three rows: an index value and index statistics if
        // those fragments are present, and the stock row in every case. The index records are new
        // for each pass, while the stock record in the state is filled again and again.
        if (r.IsPresent(bc::FragmentKind::Index)) {
            rec::IndexValueRec v;
            FillIndexValue(r, v);
            work.Row("MKTINDX", false).SetRecord(v);
        }
        if (r.IsPresent(bc::FragmentKind::IndexStats)) {
            rec::IndexStatsRec v;
            FillIndexStats(r, v);
            work.Row("INDXSTAT", false).SetRecord(v);
        }
        FillStockInfo(r, s.stock);
        work.Row("STKINF", false).SetRecord(s.stock);
    }
    // Rows have gone out by now even without a subscription; what follows decides about further
    // queries, which need one.
    if (!s.subscribed) {
        return;
    }
    // Taken once, before any follow-up query, so the branches below share the same view of the
    // watch.
    const bool anyWatched = s.marketWatch.GetMainCount() + s.marketWatch.GetTempCount() > 0;
    // 'N' means that more blocks are to come. Polling and broadcast have to ask for them with a
    // new query over the main map; in streaming mode the instruments are only marked.
    if (end == 'N') {
        if (s.ikvo == 2) {
            if (anyWatched) {
                s.marketWatch.ResetAll(true);
            }
            return;
        }
        work.Log(s.ikvo == 1 ? "Inside Pending" : "Inside Pending in multicast mode");
        if (anyWatched) {
            s.marketWatch.ResetAll(true);
            PriceQuery(s, work, kAdd, true, s.marketWatch);
        }
        // Option chain instruments get their turn only if the watch query just above left nothing
        // pending, so that one price query is open at a time.
        if (s.ikvo == 1 && s.optionChain.GetTempCount() > 0 && !s.priceReqPending) {
            work.Log("Inside Pending Option List");
            PriceQuery(s, work, kAdd, false, s.optionChain);
        }
        return;
    }
    if (end != 'Y') {
        return;
    }
    work.Log("Inside Completed");
    if (s.ikvo == 1) {
        // Only the last record of the reply is looked at, and the kept stamp does not move
        // backwards. With 20240105 and 101500 kept, a last record of 20240105 and 101730 makes the
        // next main-map query carry 101730.
        if (last != nullptr && last->GetLastModifiedDate() >= s.lastModifiedDate) {
            s.lastModifiedDate = last->GetLastModifiedDate();
            if (last->m_LastModifiedTS > s.lastModifiedTime) {
                s.lastModifiedTime = last->m_LastModifiedTS;
            }
        }
        // The count stands still while an index query is open. After sending it is set to 0 and
        // raised at once to 1, so the completed reply that triggered the query counts as the first
        // of the new round.
        if (!s.indexReq) {
            if (s.currentPriceIdxRatio >= s.priceIndexRatio) {
                work.Log("Index Request Stock Update ");
                SendIndexNewsRequest(s, work);
                s.currentPriceIdxRatio = 0;
            }
            ++s.currentPriceIdxRatio;
        }
        // Cleared before the waiting instruments are asked, since PriceQuery sets the flag again
        // for the new request. This is where instruments that were added during an open query are
        // sent.
        s.priceReqPending = false;
        if (s.marketWatch.GetTempCount() > 0) {
            PriceQuery(s, work, kAdd, false, s.marketWatch);
        }
    } else if (s.ikvo == 2) {
        if (s.optionChain.GetTempCount() > 0 && anyWatched) {
            s.marketWatch.ResetAll(true);
        }
        s.priceReqPending = false;
    } else {
        work.Log("Inside completed in multicast mode");
        s.priceReqPending = false;
        if (s.marketWatch.GetTempCount() > 0) {
            PriceQuery(s, work, kAdd, false, s.marketWatch);
        }
    }
}

// ---- index, news and statistics replies ----

int32_t LocalHhmmss() {
    const pc::LocalClock now = pc::LocalNow();
    return now.hour * 10000 + now.minute * 100 + now.second;
}

// The milliseconds are left out: "9:15:30:250" gives 91530. Text that does not begin with three
// numbers gives 0.
int32_t HhmmssOf(int64_t stamp) {
    const std::string text = pc::TimeNumberToText(stamp);  // "h:mm:ss:mmm"
    int32_t h = 0, m = 0, sec = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &sec) != 3) {
        return 0;
    }
    return h * 10000 + m * 100 + sec;
}

// The casts are unchecked, so the block's entry type must agree with the class of the entry. Text
// fields are filled through the delivery, and SetRecord comes last, when the record is complete.
void PublishEntry(State& s, pc::QueryWork& work, int32_t type, const inx::TBaseMessage& entry) {
    switch (type) {
        case inx::kIndexEntry: {
            const auto& e = static_cast<const inx::TIndexQryEntries&>(entry);
            rec::IndexValueRec v{};
            pc::CopyText(v.Symbol, sizeof v.Symbol, pc::TrimPad(pc::GetText(e.m_IndexName), ' '));
            v.Exchange = e.m_ExchangeID;
            v.IndexValue = e.m_IndexValue;
            v.NetChangeValue = e.m_NetChangeVal;
            v.NetChangePct = e.m_NetChangePercent;
            v.IndexTime = e.m_IndexTime;
            work.Row("MKTINDX", false).SetRecord(v);
            break;
        }
        case inx::kIndexStatsEntry: {
            const auto& e = static_cast<const inx::TIdxStatsQryEntries&>(entry);
            // Two copies of the stamp are kept. LogoffReply zeroes the first, and the second lets
            // a repeated subscription continue from the last statistics.
            s.indexLastReqDate = s.lastStatsDate = e.m_LastTransDate;
            s.indexLastReqTime = s.lastStatsTime = e.m_LastTransTime;
            rec::IndexStatsRec v{};
            pc::CopyText(v.Symbol, sizeof v.Symbol, pc::TrimPad(pc::GetText(e.m_IndexName), ' '));
            v.Exchange = e.m_ExchangeID;
            v.IndexValue = e.m_IdxStatsValue;
            v.NetChangeValue = e.m_IdxStatsNetChangeVal;
            v.NetChangePct = e.m_IdxNetChangePercent;
            v.HighIndexValue = e.m_HighIndexValue;
            v.LowIndexValue = e.m_LowIndexValue;
            v.OpenIndex = e.m_OpenIndexValue;
            v.CloseIndex = e.m_CloseIndexValue;
            v.PrevCloseIndex = e.m_PrevCloseIndexValue;
            v.YearlyHigh = e.m_YearlyHigh;
            v.YearlyLow = e.m_YearlyLow;
            v.NoOfUps = e.m_NoOfMovesUp;
            v.NoOfLows = e.m_NoOfMovesDown;
            v.EightByteValue = e.m_Value17;
            v.NetChangeIndicator = static_cast<signed char>(e.m_NetChgIndicator);
            v.IndexTime = e.m_IdxStatsTime;
            v.TotalTrades = e.m_TotalTrades;
            v.TotalVolume = e.m_TotalVolume;
            v.LastEightByteValue = e.m_TotalTurnover;
            work.Log("IDX Last Request time ----------->[" + std::to_string(s.indexLastReqTime) +
                     "]");
            work.Row("INDXSTAT", false).SetRecord(v);
            break;
        }
        case inx::kNewsEntry: {
            const auto& e = static_cast<const inx::TNewsQryEntries&>(entry);
            s.newsLastReqDate = e.m_LastTransDate;
            s.newsLastReqTime = e.m_LastTransTime;
            rec::NewsItemRec n{};
            n.Exchange = 5;
            // An entry without a publish time gets the local clock in the same hhmmss form.
            n.NewsTime = e.m_PublishTime > 0 ? e.m_PublishTime : LocalHhmmss();
            n.Priority = e.m_Priority;
            pc::QueryDelivery& d = work.Row("UINEWS", false);
            n.Subject = d.Text(pc::GetText(e.m_NewsHeadline));
            n.Text = d.Text(pc::news_query::CleanNewsText(e.GetRawData()));
            d.SetRecord(n);
            break;
        }
        case inx::kMarketNewsEntry: {
            const auto& e = static_cast<const inx::TMktNewsResponse&>(entry);
            // Only the time moves on with market news; the date stays as SubscribeReply took it
            // from the settings.
            s.mktNewsLastReqTime = e.m_PblishTime;
            rec::NewsItemRec n{};
            n.Exchange = 5;
            n.NewsTime = HhmmssOf(e.m_PblishTime);
            n.Priority = e.m_Priority;
            pc::QueryDelivery& d = work.Row("UINEWS", false);
            n.Subject = d.Text(e.GetSubject());
            n.Text = d.Text(pc::news_query::CleanNewsText(e.GetMessage()));
            n.ClientId = d.Text(" ");
            n.ParticipantId = d.Text(" ");
            d.SetRecord(n);
            break;
        }
        case inx::kMarketStatsEntry: {
            const auto& data = static_cast<const inx::TMktStatsData&>(entry);
            for (const inx::TMktStatsRec& m : data.Entries()) {
                const std::string board(pc::TrimPad(pc::GetText(m.m_StatusID), ' '));
                const int cell = PhaseCell(m.m_ExchangeID, m.m_ProductCode, board);
                work.Log("Index change Product " + std::to_string(m.m_ProductCode) + "  Exchange " +
                         std::string(pc::kExchange.Encode(m.m_ExchangeID)) + " Phase " +
                         std::to_string(m.m_MktPhase));
                // Drops entries that PhaseCell cannot place and phases already known. If a cell
                // holds 10 and phase 3 arrives, 3 is stored and published; a second 3 is skipped.
                if (cell < 0 || s.phases[static_cast<size_t>(cell)] == m.m_MktPhase) {
                    continue;
                }
                s.phases[static_cast<size_t>(cell)] = m.m_MktPhase;
                // The product number used for the display name differs in two cases: exchange 4
                // with product 0 is looked up as 9, exchange 2 with product 1 as 8. The published
                // record keeps the original product code.
                const int32_t shown = m.m_ExchangeID == 4 && m.m_ProductCode == 0 ? 9
                                      : m.m_ExchangeID == 2 && m.m_ProductCode == 1
                                          ? 8
                                          : m.m_ProductCode;
                DisplayExchFn* display = Settings().displayExch.load();
                const char* exchangeText =
                    display != nullptr ? display(m.m_ExchangeID, shown) : nullptr;
                rec::MarketPhaseRec p{};
                p.StatusType = m.m_StatusType;
                p.Product = m.m_ProductCode;
                p.CIFCode = m.m_CIFCode;
                p.TradSesStatus = m.m_MktPhase;
                p.TradSesStartTime = m.m_TrdStartTime;
                p.TradSesEndTime = m.m_trdEndTime;
                p.OrigTime = m.m_BroadcastTime;
                pc::QueryDelivery& d = work.Row("UISTATS", true);
                // A display function that is unbound or returns null leaves a single space as the
                // exchange text.
                p.Exchange = d.Text(exchangeText != nullptr ? exchangeText : " ");
                p.StatusId = d.Text(board);
                d.SetRecord(p);
            }
            break;
        }
        case inx::kMarketWiseEntry: {
            const auto& e = static_cast<const inx::TMarketWise&>(entry);
            rec::MarketSummaryRec m{};
            m.TotalTrades = e.m_TotalTrades;
            m.TotalVolume = e.m_TotalVolume;
            m.Gainers = e.m_Gainers;
            m.Losers = e.m_Losers;
            m.Unchanged = e.m_Unchanged;
            pc::QueryDelivery& d = work.Row("UIMKTWISE", false);
            m.TotalTurnover = d.Number(e.m_TotalTurnover);
            d.SetRecord(m);
            break;
        }
        case inx::kBoardWiseEntry: {
            const auto& e = static_cast<const inx::TBoardWise&>(entry);
            rec::BoardSummaryRec b{};
            b.TotalTrades = e.m_TotalTrades;
            b.TotalVolume = e.m_TotalVolume;
            pc::QueryDelivery& d = work.Row("UIBOARDWISE", false);
            b.TotalValue = d.Number(e.m_EightByteValue);
            b.BoardId = d.Text(bc::TextOf(e.m_BoardId));
            d.SetRecord(b);
            break;
        }
        default:
            break;
    }
}

void ProcessIndexNewsResponse(State& s, pc::QueryWork& work, pc::ConstBytes body,
                              Afterwards& after) {
    const int32_t keptDate = s.mktNewsLastReqDate;
    s.indexReply.ClearIdxNewsQryResp();
    int offset = 0;
    if (s.indexReply.Unpack(body, &offset) < 0) {
        platform::LogLine(platform::LogLevel::Err, "QuotePoll: the index and news reply of " +
                                                       std::to_string(body.size()) +
                                                       " bytes does not unpack; dropped");
        return;
    }
    // firstIndexReply is not set again anywhere, so SUBSCRRP is dropped once in the life of the
    // process. The change is only noted here because subscriptions must not be touched under the
    // lock.
    if (s.firstIndexReply) {
        s.firstIndexReply = false;
        after.unSubscribeSubscribe = true;
    }
    for (const inx::TIdxNewsQryResponse& block : s.indexReply.m_IdxNewsQryRespRec) {
        for (const auto& entry : block.m_EntriesRec) {
            PublishEntry(s, work, block.m_EntryType, *entry);
        }
    }
    s.mktNewsLastReqDate = keptDate;
    // Callback has cleared indexReq by now, and the entries above have moved the stamps, so this
    // query continues after what was just received.
    if (s.indexReply.m_EndOfDwnld == 'N' && !s.indexReq) {
        work.Log("Index Request If Response is Pending ");
        SendIndexNewsRequest(s, work);
    }
    const char flag = Call(Settings().priceQryFlag, '\0');
    const char type = Call(Settings().queryType, '\0');
    // The cast matters: toupper is undefined for a negative char other than EOF. Flag 'S' with a
    // query type other than 'N' means streaming.
    if (std::toupper(static_cast<unsigned char>(flag)) == 'S' && type != 'N') {
        work.Log("Streaming User Index Timer Enabled ");
        s.ikvo = 2;
        // On a first log-on in streaming mode this is where the index timer starts, on the reply
        // to the query sent by SubscribeReply. Later replies find it running and change nothing.
        StartIndexTimer(s, work);
    }
}

// ---- watch requests ----

std::vector<std::string> Instruments(const rec::PriceWatchRequestRec& r) {
    std::vector<std::string> out;
    if (r.InstrumentList == nullptr) {
        return out;
    }
    std::string_view list(r.InstrumentList);
    list = list.substr(0, list.find(';'));
    pq::TListTokenizer tokens(list, "|");
    while (const auto token = tokens.NextToken()) {
        out.emplace_back(*token);
    }
    return out;
}

void WatchRequest(State& s, pc::QueryWork& work, rec::PriceWatchRequestRec r) {
    const std::vector<std::string> items = Instruments(r);
    work.Log("Stock List IN Price Query In [" + std::to_string(items.size()) + "]");
    bool added = false;
    for (const std::string& unique : items) {
        if (r.Remove == 0) {
            // In broadcast mode an instrument of kind kLeftAsSent is taken only when RefreshMode
            // is 1, through the next branch. In streaming mode RefreshMode 1 keeps the caller's
            // kind, and otherwise kStreamAdd replaces it.
            if (s.ikvo == 0 && r.QueryKind != kLeftAsSent) {
                s.marketWatch.AddScrip(unique, r.QueryKind, false);
                added = true;
            } else if (s.ikvo == 1 || r.RefreshMode == 1) {
                s.marketWatch.AddScrip(unique, r.QueryKind, Streaming(s));
                added = true;
            } else if (s.ikvo == 2) {
                s.marketWatch.AddScrip(unique, kStreamAdd, true);
                added = true;
            }
        } else {
            work.Log("Remove Stock " + std::to_string(s.ikvo));
            s.marketWatch.RemoveScrip(unique, Streaming(s));
        }
    }
    // The stream has to be told what to drop, so the removal is sent from the waiting map. The map
    // is cleared after PriceQuery, which builds its request from it. In the other modes a removal
    // sends nothing.
    if (r.Remove != 0 && s.ikvo == 2) {
        if (s.marketWatch.GetTempCount() > 0) {
            PriceQuery(s, work, kStreamRemove, false, s.marketWatch);
        }
        s.priceReqPending = false;
        s.marketWatch.ClearTemp();
        return;
    }
    // With a query open nothing is sent, but the instruments remain in the waiting map until a
    // completed reply picks them up.
    if (added && s.marketWatch.GetTempCount() > 0 && !s.priceReqPending) {
        int32_t type = r.QueryKind;
        if (s.ikvo == 2) {
            type = kStreamAdd;
            work.Log("push ADD stock--->");
        } else if (type != kLeftAsSent) {
            // Whatever kind was asked for, the request goes out as kAdd, except that kLeftAsSent
            // is passed on as it is.
            type = kAdd;
        }
        PriceQuery(s, work, type, false, s.marketWatch);
    }
}

void OptionChainRequest(State& s, pc::QueryWork& work, rec::PriceWatchRequestRec r) {
    const std::vector<std::string> items = Instruments(r);
    int32_t type = r.QueryKind;
    for (const std::string& unique : items) {
        if (r.Remove != 0) {
            s.optionChain.RemoveScrip(unique, Streaming(s));
        } else {
            if (s.ikvo == 2) {
                type = kStreamAdd;
            }
            s.optionChain.AddScrip(unique, type, Streaming(s));
        }
    }
    work.Log("Option Market Watch List Request type ---> " + std::to_string(type) +
             " Total Stock -> " + std::to_string(s.optionChain.GetTempCount()));
    // While polling, chains held back here by an open query stay in the waiting map; a pending
    // reply that leaves no other query open sends them.
    if (items.empty() || s.optionChain.GetTempCount() == 0 || s.priceReqPending) {
        work.Log("Priceqry not sent ------> ");
        return;
    }
    if (type != kLeftAsSent) {
        type = kAdd;
    }
    if (s.ikvo == 2) {
        // In streaming mode the type follows from Remove alone, whatever the loop above left in
        // it. The waiting map is emptied afterwards, as the stream needs each change once.
        type = r.Remove != 0 ? kStreamRemove : kStreamAdd;
        PriceQuery(s, work, type, false, s.optionChain);
        s.optionChain.ClearTemp();
    } else {
        PriceQuery(s, work, type, false, s.optionChain);
    }
}

// ---- the frame's callbacks ----

void ApplyMode(State& s, pc::QueryWork* work) {
    const ModeDecision d =
        DecideMode(Call(Settings().priceQryFlag, '\0'), Call(Settings().queryType, '\0'));
    s.ikvo = d.mode;
    ApplyPollTime(d.pollTime);
    if (work != nullptr) {
        work->Log(d.log);
    }
}

void SubscribeReply(State& s, pc::QueryWork& work) {
    // Ends the discarding of replies that began at log-off.
    s.stopProcessDownload = 0;
    const char flag = static_cast<char>(
        std::toupper(static_cast<unsigned char>(Call(Settings().priceQryFlag, '\0'))));
    const char type = Call(Settings().queryType, '\0');
    if (flag == 'Y') {
        s.ikvo = 1;
        ApplyPollTime(1);
        work.Log("<<<- inside SubscribeCallBack  flag set to 1 ->>>");
    } else if (flag == 'S') {
        s.ikvo = type != 'N' ? 2 : 1;
    }
    s.subscribed = true;
    s.lastModifiedDate = 0;
    s.lastModifiedTime = 0;
    // The first reply finds a count of 0 and starts the polling. From the second on checkPoll is
    // set: the statistics resume at the last stamp kept, and the method returns before it starts a
    // timer or sends a query.
    if (s.subscribeCount >= 1) {
        s.checkPoll = true;
    }
    ++s.subscribeCount;
    s.indexLastReqDate = s.checkPoll ? s.lastStatsDate : 0;
    s.indexLastReqTime = s.checkPoll ? s.lastStatsTime : 0;
    s.newsLastReqTime = s.mktNewsLastReqTime = Call(Settings().loginSystemTime, int64_t{0});
    s.newsLastReqDate = s.mktNewsLastReqDate = Call(Settings().systemDate, 0);
    if (s.checkPoll) {
        return;
    }
    if (s.ikvo == 1) {
        StartPollTimer(s, work);
    } else if (s.ikvo == 2) {
        const int16_t ratio = Call(Settings().priceIndexRatio, int16_t{0});
        s.priceIndexRatio = s.currentPriceIdxRatio = static_cast<int16_t>(2 * ratio);
    }
    if (!s.indexReq) {
        SendIndexNewsRequest(s, work);
    }
}

void AppError(State& s, pc::QueryWork& work, const rec::AppErrorRec& e) {
    // The length is bounded by the array, so a code that fills it without a terminating zero is
    // still read correctly.
    const std::string code(e.MessageCode, strnlen(e.MessageCode, sizeof e.MessageCode));
    work.Log("inside quotepoll ReqTuxErrorCallBack ------>>> " + code);
    if (s.logoff == 1) {
        return;
    }
    if (code == "PRICQRYQ") {
        work.Log("Pricequery event set !!!");
        // The settings may have changed since the failed query, so the mode is decided anew before
        // anything is restarted.
        ApplyMode(s, &work);
        const char flag = static_cast<char>(
            std::toupper(static_cast<unsigned char>(Call(Settings().priceQryFlag, '\0'))));
        const char type = Call(Settings().queryType, '\0');
        if (flag == 'S' && type == 'N') {
            StartPollTimer(s, work);
        } else if (flag == 'S') {
            work.Log("before send PriceDisconnectrequest in ReqTuxErrorCallBack...");
            StreamResend(s, work);
            if (s.subscribed) {
                StartIndexTimer(s, work);
            }
        }
        if (s.subscribed && s.ikvo == 1) {
            // Starts polling again when no poll timer is left, for instance after PollEnd. In the
            // 'S' and 'N' case above StartPollTimer has already set pollTimerOn, so this is
            // skipped.
            if (!s.pollTimerOn && s.pollTimer == 0) {
                s.priceReqPending = false;
                ++s.subscribeCount;
                s.checkPoll = true;
                StartPollTimer(s, work);
                work.Log("<--- Ardo Timer Enabled ---->");
            }
        }
        // The failed query gets no reply that would clear the flags. Left set, they would hold up
        // the next poll tick and the next index query.
        s.indexReq = false;
        s.priceReqPending = false;
    } else if (code == "SUBSCRIB") {
        // A failed subscribe request still counts as subscribed: the user gets status 202 and a
        // message line, and index and news are asked for as after a normal reply.
        s.subscribed = true;
        work.Log("From index news query ------------->");
        rec::RequestStatusRec status{};
        status.ResponseCode = 202;
        pc::QueryDelivery& req = work.Row("UIREQUEST", false);
        status.Description = req.Text("Subscribe Request");
        req.SetRecord(status);
        rec::UserMessageRec message{};
        message.Kind = 4;
        pc::QueryDelivery& line = work.Row("UIORDADDRSP", false);
        message.Text = line.Text(" Application Error 202");
        line.SetRecord(message);
        if (!s.indexReq) {
            SendIndexNewsRequest(s, work);
        }
    }
}

// Chooses polling or streaming again from the current settings. With any other combination of flag
// and type the mode stays as it was.
void StreamBack(State& s, pc::QueryWork& work) {
    work.Log("Received PriceDisconnectrequest...");
    const char flag = static_cast<char>(
        std::toupper(static_cast<unsigned char>(Call(Settings().priceQryFlag, '\0'))));
    const char type = Call(Settings().queryType, '\0');
    if (flag == 'Y') {
        s.ikvo = 1;
        ApplyPollTime(1);
        work.Log("Received PriceDisconnectrequest... flag set to 1");
        StartPollTimer(s, work);
    } else if (flag == 'S' && type != 'N') {
        s.ikvo = 2;
        ApplyPollTime(0);
        work.Log("Received PriceDisconnectrequest... flag set to 2");
        StartIndexTimer(s, work);
    }
    // In streaming mode the server is given the whole list again. The second StartIndexTimer
    // returns at once if the one above succeeded.
    if (s.subscribed && s.ikvo == 2 && s.logoff != 1) {
        work.Log("before ardo send data in PriceDisconnectrequest...");
        StreamResend(s, work);
        StartIndexTimer(s, work);
    }
}

void Logoff(State& s, pc::QueryWork& work, Afterwards& after) {
    s.subscribed = false;
    s.indexReq = false;
    // Set before the rest of the clean-up, so that replies still under way are dropped as soon as
    // Callback sees it.
    s.stopProcessDownload = 1;
    work.Log("TQuotePoll::mStopProcessDownload [1]");
    if (s.ikvo == 1) {
        s.pollTimerOn = false;
        DisableTimers(s, work, after);
    }
    after.unSubscribeIndex = true;
    if (s.ikvo == 2) {
        // Only a streaming log-off waits for its reply in this way; LogoffReply sets the flag back
        // to 0 in the same mode.
        s.logoff = 1;
        after.unSubscribePrice = true;
        DisableTimers(s, work, after);
    }
    s.marketWatch.ClearAll();
    // Forgets the phases of the last kBoards.size() cells only. With b boards these are cells 14 -
    // b to 13; the cells before them keep their phase, and an unchanged one is not published again
    // after the next log-on.
    for (size_t i = kPhaseCells - kBoards.size(); i < kPhaseCells; ++i) {
        s.phases[i] = kNoPhase;
    }
    work.Log("LoggedOffReq in Ardo 4");
}

void LogoffReply(State& s, pc::QueryWork& work, Afterwards& after) {
    s.subscribed = false;
    // lastStatsDate and lastStatsTime are left alone, so a repeated subscription can still pick up
    // the index statistics where they ended.
    s.mktNewsLastReqDate = 0;
    s.mktNewsLastReqTime = 0;
    s.indexLastReqDate = 0;
    s.indexLastReqTime = 0;
    work.Log("LoggedOff Response in Ardo 1");
    if (s.ikvo == 1) {
        s.pollTimerOn = false;
        DisableTimers(s, work, after);
        work.Log("Logged Of Succ : Disable Price Query Timer");
    }
    after.unSubscribeIndex = true;
    if (s.ikvo == 2) {
        work.Log("DisConnect called and mlogoff set to 0");
        s.logoff = 0;
        DisableTimers(s, work, after);
    }
    work.Log("LoggedOff Response in Ardo 2");
}

Topic TopicOf(std::u16string_view t) {
    struct Row {
        std::u16string_view name;
        Topic topic;
    };
    // Compared by exact name, in order. Both this table and the subscription calls must change
    // when a topic is added or renamed.
    static constexpr Row kRows[] = {
        {u"STPRCQRYREQ", Topic::WatchRequest}, {u"OPTCHAINQ", Topic::OptionChain},
        {u"STRMDIS", Topic::StreamBack},       {u"PRCQRYRESP", Topic::DownloadBody},
        {u"IDXNEWSP", Topic::IndexReply},      {u"APPLERR", Topic::AppError},
        {u"STOPLOGOFF", Topic::LogoffReply},   {u"LOGOFFQ", Topic::Logoff},
        {u"SUBSCRRP", Topic::SubscribeReply},  {u"IDXTMRSTP", Topic::ChannelDrop},
        {u"PRICQRYP", Topic::PriceReply},
    };
    for (const Row& r : kRows) {
        if (r.name == t) {
            return r.topic;
        }
    }
    return Topic::Other;
}

// A reply's data: the response code, then the body (any length).
bool ReplyParts(const char16_t* topic, const void* data, intptr_t length, int32_t& code,
                pc::ConstBytes& body) {
    // At least the 4 bytes of the code are required. A reply of 104 bytes gives the code and a
    // body of 100; one of exactly 4 gives the code and an empty body. When false is returned, code
    // and body are untouched.
    const pc::ConstBytes block = rec::BlockIn(topic, data, length, 4, static_cast<size_t>(length));
    if (block.empty()) {
        return false;
    }
    // Copied byte by byte, as the data need not be aligned for an int32_t.
    std::memcpy(&code, block.data(), sizeof code);
    body = block.subspan(4);
    return true;
}

// The one entry for every topic: checks and decodes the data without the lock, runs the handler in
// the frame, then applies the subscription changes. Data that fails the check ends the call early
// with 0.
int32_t Callback(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    TQuotePoll& h = TQuotePoll::GetInstance();
    State& s = S();
    const std::u16string_view name = topic != nullptr ? std::u16string_view(topic) : u"";
    const Topic t = TopicOf(name);
    Afterwards after;
    switch (t) {
        case Topic::WatchRequest:
        case Topic::OptionChain: {
            const auto r = rec::RecordIn<rec::PriceWatchRequestRec>(topic, data, length);
            if (!r) {
                return 0;
            }
            s.frame.Run("PriceQueryStockRequest failed..", 0, "", [&](pc::QueryWork& work) {
                if (t == Topic::WatchRequest) {
                    WatchRequest(s, work, *r);
                } else {
                    OptionChainRequest(s, work, *r);
                }
            });
            break;
        }
        case Topic::PriceReply:
        case Topic::DownloadBody: {
            int32_t code = 0;
            pc::ConstBytes body;
            if (t == Topic::PriceReply) {
                if (!ReplyParts(topic, data, length, code, body) || code != 0) {
                    return 0;
                }
            } else if (data != nullptr && length > 0) {
                body =
                    pc::ConstBytes(static_cast<const uint8_t*>(data), static_cast<size_t>(length));
            }
            // Saves waiting for the lock when log-off has already begun.
            if (s.stopProcessDownload == 1) {
                return 0;
            }
            s.frame.Run("ProcessPriceDownload failed..", 0, "",
                        [&](pc::QueryWork& work) { ProcessPriceDownload(s, work, body); });
            break;
        }
        case Topic::IndexReply: {
            int32_t code = 0;
            pc::ConstBytes body;
            const bool ok = ReplyParts(topic, data, length, code, body);
            s.frame.Run("IndexNewsResponse failed..", 0, "", [&](pc::QueryWork& work) {
                // Cleared before the reply is judged. If an error code or a malformed reply left
                // it set, no further index query would go out on the regular rounds.
                s.indexReq = false;
                if (ok && code == 0 && s.stopProcessDownload == 0) {
                    ProcessIndexNewsResponse(s, work, body, after);
                }
            });
            break;
        }
        case Topic::AppError: {
            const auto e = rec::RecordIn<rec::AppErrorRec>(topic, data, length);
            if (!e) {
                return 0;
            }
            s.frame.Run("ReqTuxErrorCallBack failed..", 0, "",
                        [&](pc::QueryWork& work) { AppError(s, work, *e); });
            break;
        }
        case Topic::SubscribeReply:
            // The replies are subscribed before anything is asked, so that none is missed.
            h.OnSubscribeResponse();
            s.frame.Run("SubscribeCallBack Error..", 0, "",
                        [&](pc::QueryWork& work) { SubscribeReply(s, work); });
            break;
        case Topic::StreamBack:
            s.frame.Run("PriceDisconnectrequest failed..", 0, "",
                        [&](pc::QueryWork& work) { StreamBack(s, work); });
            break;
        case Topic::ChannelDrop:
            s.frame.Run("Indextimer callback error..", 0, "", [&](pc::QueryWork& work) {
                work.Log("inside INDEXTIMERCallBack before if ---->");
                // Only streaming uses the index timer, so in the other modes the topic leaves the
                // poll timer running.
                if (s.ikvo == 2) {
                    work.Log("inside INDEXTIMERCallBack ---->");
                    DisableTimers(s, work, after);
                }
            });
            break;
        case Topic::Logoff:
            s.frame.Run("LoggedOffReq failed..", 0, "",
                        [&](pc::QueryWork& work) { Logoff(s, work, after); });
            break;
        case Topic::LogoffReply:
            s.frame.Run("LoggedOff Response failed..", 0, "",
                        [&](pc::QueryWork& work) { LogoffReply(s, work, after); });
            break;
        case Topic::Other:
            break;
    }
    after.Apply(h);
    return 0;
}

void PollTick() {
    State& s = S();
    s.frame.Run("poll tick failed..", 0, "", [&](pc::QueryWork& work) {
        if (s.pollTimer == 0) {
            return;  // deleted while this tick waited
        }
        // Switched off first and on again only if a query is due. Polling asks the main map and
        // broadcast the waiting map. With a price query still open, or in streaming mode, the tick
        // does nothing, so slow replies do not make queries pile up.
        s.pollTimerOn = false;
        bool fromMain = false;
        if (s.ikvo == 1 && !s.priceReqPending) {
            fromMain = true;
        } else if (!(s.ikvo == 0 && !s.priceReqPending)) {
            return;
        }
        s.pollTimerOn = true;
        s.marketWatch.ResetAll(false);
        PriceQuery(s, work, kRefresh, fromMain, s.marketWatch);
    });
}

// Fires once, at the end of the polling period. If log-off has already deleted the timers, the
// handle is 0 and no notification goes out.
void PollEnd() {
    State& s = S();
    s.frame.Run("poll end failed..", 0, "", [&](pc::QueryWork& work) {
        s.pollTimerOn = false;
        if (s.pollTimer == 0) {
            return;
        }
        platform::DeleteTimerQueueTimer(nullptr, s.pollTimer);
        platform::DeleteTimerQueueTimer(nullptr, s.pollEndTimer);
        s.pollTimer = 0;
        s.pollEndTimer = 0;
        // The notification carries 100 zero bytes as its record.
        static const std::array<uint8_t, 100> kZeros{};
        pc::QueryDelivery& d = work.Row("STOPNOTIF", false);
        d.SetRecord(kZeros);
        work.Log("Notification Timer Stopped...");
    });
}

void IndexTick() {
    State& s = S();
    s.frame.Run("index tick failed..", 0, "", [&](pc::QueryWork& work) {
        // The mode is tested too, because it can change to polling while the index timer still
        // exists.
        if (s.indexTimer == 0 || s.ikvo != 2) {
            return;
        }
        // With a ratio of 3 and a start at 0, ticks 1 to 3 only count, tick 4 asks and leaves the
        // count at 1, and tick 7 asks next. If a query is still open when one is due, it is
        // skipped and a whole new round begins.
        if (s.currentPriceIdxRatio >= s.priceIndexRatio) {
            if (!s.indexReq) {
                work.Log("<<<- ProcessTimerIndexNotification On Timer ->>>");
                SendIndexNewsRequest(s, work);
            }
            s.currentPriceIdxRatio = 0;
        }
        ++s.currentPriceIdxRatio;
    });
}

// Can be called again: the one-time topics are guarded by initCount_, the entry points are bound
// anew, and the mode and subscribe count start over.
int32_t TQuotePoll::Initialise() {
    AttachDispatcher();
    Subscribe();
    ++initCount_;
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    // If the library does not load, the entries keep their values, at first null. Calls then use
    // their fallbacks, and with no user id no query is sent.
    if (store != 0) {
        SettingEntries& e = Settings();
        e.uniqueUserId = platform::BindProc<GetTextFn>(store, "GetUniqueUserID");
        e.priceQryFlag = platform::BindProc<GetCharFn>(store, "GetPriceQryFlag");
        e.queryType = platform::BindProc<GetCharFn>(store, "GetQuerytype");
        e.setPollTime = platform::BindProc<SetIntFn>(store, "SetPollTime");
        e.priceQryInterval = platform::BindProc<GetIntFn>(store, "GetPriceQryInterval");
        e.priceIndexRatio = platform::BindProc<GetShortFn>(store, "GetPriceIndexRatio");
        e.pollStartCount = platform::BindProc<GetIntFn>(store, "GetPollStartCount");
        e.pollEndCount = platform::BindProc<GetIntFn>(store, "GetPollEndCount");
        e.loginSystemTime = platform::BindProc<GetInt64Fn>(store, "GetLoginSystemTime");
        e.systemDate = platform::BindProc<GetIntFn>(store, "GetSystemDate");
        e.displayExch = platform::BindProc<DisplayExchFn>(store, "GetDisplayExch");
    }
    State& s = S();
    // Runs in the frame because the topics are already subscribed, so a callback may be using the
    // state at the same time.
    s.frame.Run("Initialise failed..", 0, "", [&](pc::QueryWork&) {
        ApplyMode(s, nullptr);
        s.subscribeCount = 0;
        s.checkPoll = false;
    });
    return 0;
}

}  // namespace
}  // namespace quotepoll

PELK_EXPORT int32_t InitialiseQuotePoll() {
    quotepoll::TQuotePoll::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseQuotePoll() {
    quotepoll::TQuotePoll::GetInstance().UnInitialise();
    return 0;
}
