#pragma once
// The equity order engine's own parts, shared by its sources and no one else: the orders it
// keeps, the instruments it matches them on, and the engine. equity_orders.cpp builds it and
// registers the family; the order entry, the matching, the modify and cancel, and the bulk
// requests each have a source of their own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "day_disk.h"
#include "day_file.h"
#include "order_dialect.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/market_books.h"
#include "pelk/sim/simulator.h"
#include "query_replies.h"

namespace pelk::sim::equity {

namespace pc = common;

// Status indices of the order status table.
constexpr int32_t kPending = 0;
constexpr int32_t kPartiallyExecuted = 1;
constexpr int32_t kFullyExecuted = 2;
constexpr int32_t kCanceled = 3;
constexpr int32_t kCancelRequested = 4;
constexpr int32_t kRequested = 7;
constexpr int32_t kModifyRequested = 9;
// The exchange handed the order back: it is entered again as a new order.
constexpr int32_t kReturned = 13;
// An order of this status may still trade.
constexpr bool OpenStatus(int32_t status) {
    return status == kPending || status == kPartiallyExecuted || status == kRequested ||
           status == kModifyRequested;
}
// The sub-status of an order with no request in flight, as the derivative family sends it.
constexpr int32_t kNoSubStatus = 11;
constexpr int32_t kSquareOffAction = 2;  // the bulk request's other action cancels
// The orders sessions place are numbered after this one, at most this many in a day.
constexpr uint64_t kFirstOrderNumber = 1000000000ULL;
constexpr uint64_t kMaxSessionOrders = 999999999ULL;
// Order types: 0 market, 1 limit, 2 stop-loss market, 3 stop-loss limit.
constexpr int32_t kMarket = 0;
constexpr int32_t kLimit = 1;
constexpr int32_t kStopMarket = 2;
constexpr int32_t kStopLimit = 3;
// Reject codes of the workstation's table.
constexpr int32_t kInvalidInvestor = 9;
constexpr int32_t kInvalidInstrument = 10;
constexpr int32_t kInvalidQuantity = 11;
constexpr int32_t kInvalidPrice = 12;
constexpr int32_t kSegmentNotEnabled = 20;
constexpr int32_t kOrderNotFound = 16;
constexpr int32_t kAlreadyExecuted = 17;
constexpr int32_t kAlreadyCancelled = 18;
constexpr int32_t kDefaultExchangeReject = 27;
constexpr int32_t kNoData = 100;
// An order that would trade with an opposite order of its own client is refused whole.
constexpr int32_t kSelfTrade = 23;
constexpr std::string_view kSelfTradeText = "Self trade not allowed";

// What the exchange refuses in a price or validity, as its code and text; code 0 when nothing.
struct FieldRefusal {
    int32_t code = 0;
    std::string_view text;
};
FieldRefusal RefusedFields(const pc::EquityOrderFields& q, int32_t tickSize1e4);

// The equity family's own codes and layouts.
extern const OrderDialect kEquityDialect;

inline std::vector<uint8_t> PackAs(const pc::MessageLayout& layout,
                                   const pc::EquityOrderFields& m) {
    std::vector<uint8_t> out(2048);
    const int n = pc::PackFields(layout, &m, out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

struct SimOrder {
    const OrderDialect* dialect = &kEquityDialect;
    std::string received;  // the request code that placed it; "day" for the generated day's
    std::string changed;   // the last modify or cancel request code
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string clOrdId;
    std::string client;
    std::string unique;
    std::string settlor;
    std::string reference;
    std::weak_ptr<Session> session;
    // The user who works it: the sessions he holds when it trades or is cancelled are told,
    // also when the one that placed it has ended.
    std::string user;
    int32_t product = 2;
    int32_t cif = 0;
    int32_t exchange = 0;
    int32_t positionKind = 0;
    int32_t orderType = kLimit;
    int32_t side = 0;
    int32_t price = 0;
    int32_t stop = 0;
    int32_t protection = 0;
    int32_t quantity = 0;
    int32_t leaves = 0;
    int32_t cum = 0;
    int64_t value = 0;  // traded value, for the average price
    int32_t maxFloor = 0;
    int32_t minQty = 0;
    int32_t timeInForce = 0;
    int32_t expiry = 0;
    int32_t status = kRequested;
    int32_t subStatus = kRequested;
    int32_t brokerType = 3;  // the code table's "0"
    int64_t timestamp = 0;
    uint64_t arrival = 0;  // time priority
    uint64_t bookId = 0;   // its number in the matching book
    std::vector<gen::BookOrderEvent> events;

    bool Open() const { return OpenStatus(status); }
    bool Buy() const { return side == 0; }
    int32_t Average() const { return cum == 0 ? 0 : static_cast<int32_t>(value / cum); }
};

// One instrument as the engine sees it: its last price and the stop orders waiting on it. Its
// resting orders are in the instrument's matching book, which the broadcast shares.
struct InstrumentBook {
    const gen::Instrument* instrument = nullptr;
    std::string symbol;    // the token, as the matching book and the broadcast know it
    int32_t exchange = 0;  // its exchange index
    int32_t lastPrice = 0;
    size_t resting = 0;  // the engine's orders resting in the matching book
    std::vector<SimOrder*> stops;
};

// What one piece of work did to an instrument's matching book, for the broadcast to show.
struct BookChange {
    bool changed = false;
    std::vector<BroadcastFeed::Take> trades;
};

// A message waiting to leave after the engine's lock is released.
struct Outgoing {
    Outgoing(std::weak_ptr<Session> to, std::string c, std::vector<uint8_t> b, int32_t rc = 0,
             bool r = false, std::string u = {}, std::string a = {})
        : session(std::move(to)),
          code(std::move(c)),
          body(std::move(b)),
          responseCode(rc),
          reply(r),
          user(std::move(u)),
          account(std::move(a)) {}

    std::weak_ptr<Session> session;  // notification; else a reply to the request
    std::string code;
    std::vector<uint8_t> body;
    int32_t responseCode = 0;
    bool reply = false;
    // The user of the order the notification is about: it goes to the sessions he holds now.
    // Empty: to the session above instead.
    std::string user;
    // The account the order is for: an investor logged on as that account has it in his book
    // from his download, so he is told of it too.
    std::string account;
};

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    std::vector<uint8_t> out(2048);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The request's body read into m; false when it is short or does not unpack.
template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    return UnpackQueryBody(request, m);
}

class EquityOrdersImpl final : public EquityOrders, public DayFile {
public:
    EquityOrdersImpl(Simulator& simulator, const gen::Universe& universe,
                     std::shared_ptr<BroadcastFeed> feed);
    ~EquityOrdersImpl() override { StopKeepingDay(); }
    EquityOrdersImpl(const EquityOrdersImpl&) = delete;
    EquityOrdersImpl& operator=(const EquityOrdersImpl&) = delete;

    // The day's orders and trades from the day file and into it from now on
    // (equity_day_file.cpp); without a call nothing is kept.
    void StartKeepingDay(std::filesystem::path file);
    // Writes what changed since the last write.
    void FlushDay();
    void StopKeepingDay();
    // The other families' lines of the day file.
    std::vector<std::string> DayLines(std::string_view kind) const override;
    void KeepDayLine(std::string_view kind, std::string fields) override;

    void SetAnswer(OrderAnswer a) override {
        Set([&] { answer_ = a; });
    }
    void SetRejection(int32_t code, std::string_view text) override {
        Set([&] {
            rejectCode_ = code;
            rejectText_ = std::string(text);
        });
    }
    void SetFill(FillMode mode) override {
        Set([&] {
            fill_ = mode;
            // In the other modes orders trade at once or never, the market's moves aside.
            matching_->SetMarketTrades(mode == FillMode::Market);
        });
    }
    void SetModifyCancelRejectedByExchange(bool r) override {
        Set([&] { exchangeRejects_ = r; });
    }
    void SetConvertConfirmed(bool c) override {
        Set([&] { convertConfirmed_ = c; });
    }
    void SetDuplicateTrades(bool d) override {
        Set([&] { duplicateTrades_ = d; });
    }

    void SetLastPrice(std::string_view unique, int32_t price) override;

    std::string StateDump() const override;

    bool ChangeOwnership(std::string_view orderNo) override;

    std::vector<DayOrderRecord> OrdersOfDay() const override;
    std::vector<DayTradeRecord> TradesOfDay() const override {
        const std::lock_guard lock(mutex_);
        return trades_;
    }
    int32_t OrderStatus(std::string_view orderNo) const override {
        const std::lock_guard lock(mutex_);
        const auto it = orders_.find(std::string(orderNo));
        return it == orders_.end() ? -1 : it->second->status;
    }

    // The broadcast moved these instruments: the market's new quotes traded the resting orders
    // they reached, and stop orders whose trigger the new last price crossed trigger.
    void QuotesMoved(const std::vector<BroadcastFeed::Moved>& moved);

    // The exchange hands an open order of the session's back: off its book, nothing of it left
    // to trade, shown returned by the books' queries and the next log-on's download. Empty when
    // done, else why not.
    std::string ReturnOrder(std::string_view orderNo);

    void OnAdd(Request& request);
    void OnModify(Request& request);
    void OnCancel(Request& request);
    void Add(Request& request, const OrderDialect& d, const pc::EquityOrderFields& q);
    void Modify(Request& request, const OrderDialect& d, const pc::EquityOrderFields& q);
    void Cancel(Request& request, const OrderDialect& d, const pc::EquityOrderFields& q);
    void OnBulkDelete(Request& request);
    void OnConvert(Request& request);

private:
    // A net open position of an investor the square-off trades back to zero.
    struct OpenPosition {
        std::string client;
        std::string unique;
        int32_t product = 2;
        int32_t exchange = 0;
        int32_t positionKind = 0;
        int32_t cif = 0;
        int32_t net = 0;
    };
    // The open positions a square-off of the request reaches, of the investors it covers.
    std::vector<OpenPosition> OpenPositions(
        const pc::TEquityOrderBulkDeleteRequest& q,
        const std::function<bool(const std::string&)>& covers) const;
    bool SquareOff(Request& request, const OpenPosition& p, std::vector<Outgoing>& out);
    // A new order of the request's session from the fields, numbered and stamped, not yet filed.
    std::unique_ptr<SimOrder> NewOrder(const Request& request, const OrderDialect& d,
                                       const pc::EquityOrderFields& q, const std::string& client,
                                       const std::string& unique);
    // The exchange takes a filed order: confirmed and worked, or refused as a self trade.
    void Place(InstrumentBook& book, SimOrder& o, std::vector<Outgoing>& out);
    template <typename F>
    void Set(F f) {
        const std::lock_guard lock(mutex_);
        f();
    }
    SimOrder* Find(std::string_view orderNo) {
        const auto it = orders_.find(std::string(pc::TrimPad(orderNo, ' ')));
        return it == orders_.end() ? nullptr : it->second.get();
    }
    // The order a modify or cancel names. An open order of the generated day becomes a live one
    // the first time it is worked, so the day's orders can be changed like the session's own.
    SimOrder* FindOrAdopt(std::string_view orderNo, const OrderDialect& d);
    int32_t Now() const { return simulator_.Time(); }
    int32_t Today() const { return simulator_.Date(); }

    Outgoing Note(const SimOrder& o, std::string code, std::vector<uint8_t> body) {
        return {o.session, std::move(code), std::move(body), 0, false, o.user, o.client};
    }
    static Outgoing Answer(std::string code, std::vector<uint8_t> body, int32_t rc = 0) {
        return {{}, std::move(code), std::move(body), rc, true};
    }

    // Replies to the request first, then the notifications, each in its own NOTIFREP.
    void Send(Request* request, const std::vector<Outgoing>& out);

    // The fields every add answer carries.
    void FillAdd(pc::EquityOrderFields& m, const SimOrder& o) const;
    void FillInstrument(pc::EquityOrderFields& m, const SimOrder& o) const;
    // The modify and cancel confirmations.
    void FillConfirm(pc::EquityOrderFields& m, const SimOrder& o) const;
    std::vector<uint8_t> Rejection(const OrderDialect& d, const SimOrder* o,
                                   std::string_view orderNo, std::string_view client,
                                   int32_t product, char by, int32_t code, int32_t response,
                                   std::string_view text) const;
    std::vector<uint8_t> AddRejection(const OrderDialect& d, const pc::EquityOrderFields& request,
                                      const SimOrder* o, char by, int32_t code,
                                      std::string_view text) const;
    int64_t NextStamp() const { return static_cast<int64_t>(Now()) * 1000 + (stamp_++ % 1000); }
    // The exchange time (hhmmssmmm) of the change that set a stamp of NextStamp.
    static int32_t ChangeTime(int64_t stamp) { return static_cast<int32_t>(stamp / 1000); }

    // One event of the order's history, as the order stands after it. Each event keeps a stamp
    // of its own, later than the one before, so a history read in pages resumes after it.
    void Record(SimOrder& o, const char* code, int32_t rejectCode = 0) const;
    // The order changed: the day file gets it with its next write.
    void Keep(const SimOrder& o) const;

    // Runs f on the instrument's matching book under the books' lock, the fills the market's
    // quotes made of the engine's resting orders applied first; the broadcast then shows what
    // f changed. Nothing in f may reach the broadcast.
    template <typename F>
    void WithBook(InstrumentBook& book, std::vector<Outgoing>& out, F f) {
        BookChange change;
        matching_->Use(book.symbol, [&](MatchingBook& m) {
            for (const MatchingBook::Fill& fill : m.TakeMarketFills()) {
                TradeResting(book, fill, out);
            }
            f(m, change);
        });
        if (change.changed && feed_) {
            feed_->BookChanged(book.symbol, book.exchange, change.trades);
        }
    }
    // A resting order of the engine traded in the matching book.
    void TradeResting(InstrumentBook& book, const MatchingBook::Fill& fill,
                      std::vector<Outgoing>& out);

    void Rest(InstrumentBook& book, MatchingBook& m, SimOrder& o);
    void Unrest(InstrumentBook& book, MatchingBook& m, const SimOrder& o);

    // The order as the matching book meets it: a market order has no limit.
    static MatchingBook::Order Meeting(const SimOrder& o) {
        return {o.client, o.Buy(), o.orderType == kMarket ? 0 : o.price, o.leaves};
    }
    // Whether the order would trade with an opposite order of its own client.
    bool SelfTrade(const MatchingBook& m, const SimOrder& o) const;
    // Whether the order's price lies outside its instrument's band. The reference is the
    // previous close, as the published bands give it; an option's premium moves by whole ticks
    // however small it is, so its band is taken around its premium now, the book's last price,
    // and reaches at least the ticks the depth shows. Orders without a price have no band.
    bool OutsideBand(const InstrumentBook& book, const pc::EquityOrderFields& q,
                     const MatchingBook* m = nullptr) const;

    // The price a market order takes at once when trades are forced: the other side's best.
    static int32_t MarketPrice(const InstrumentBook& book, const MatchingBook& m, bool buy);

    // Trades the order's open quantity and rests what is left. What the market cannot give a
    // market order is cancelled: it never rests.
    void Match(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
               std::vector<Outgoing>& out);

    void Trade(InstrumentBook& book, SimOrder& o, int32_t qty, int32_t price,
               std::vector<Outgoing>& out);

    std::vector<uint8_t> EquityTrade(const SimOrder& o, const DayTradeRecord& r, int32_t qty,
                                     int32_t price);

    std::vector<uint8_t> DerivativeTrade(const SimOrder& o, const DayTradeRecord& r, int32_t qty,
                                         int32_t price);

    // Cancels what is left of an open order that rests nowhere.
    void CancelRest(SimOrder& o, std::vector<Outgoing>& out);
    // Cancels what is left of an open order, taking it off its book.
    void CancelOpen(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
                    std::vector<Outgoing>& out);
    // The exchange refuses the order whole: it would have traded with its own client.
    void RejectSelfTrade(SimOrder& o, std::vector<Outgoing>& out);

    // A new or modified order: a stop waits for its trigger, any other order meets the book
    // unless it would trade with its own client.
    void Work(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
              std::vector<Outgoing>& out);

    // The order's notices go to the session that works it now: the one that placed it may have
    // logged off since.
    static void TakeOver(SimOrder& o, const Request& request) {
        o.session = request.session();
        if (const auto session = o.session.lock()) {
            o.user = session->user;
        }
        o.changed = request.code();
    }

    // The code a modify or cancel of this order is refused with; 0 when it may go ahead.
    static int32_t Refusal(const SimOrder* o, const std::string& client);

    // A modify (response 1) or cancel (0) the system refuses with code: the rejection answer.
    Outgoing Refused(const OrderDialect& d, const SimOrder* o, std::string_view orderNo,
                     std::string_view client, int32_t product, int32_t code,
                     int32_t response) const;
    // A modify or cancel the exchange turns down: the answer in the requested state, then the
    // exchange's rejection notice.
    void RejectedByExchange(const SimOrder& o, const char* answer, const pc::MessageLayout& layout,
                            int32_t requested, int32_t response, std::vector<Outgoing>& out);
    void RejectedByExchange(const SimOrder& o, const char* answer, const pc::MessageLayout& layout,
                            int32_t requested, int32_t response, int32_t code,
                            std::string_view text, std::vector<Outgoing>& out);

    // Stop orders whose trigger the last price has crossed become market or limit orders.
    void TriggerStops(InstrumentBook& book, MatchingBook& m, BookChange& change,
                      std::vector<Outgoing>& out);

    // The day file (equity_day_file.cpp). The caller of the line builders holds the mutex.
    std::string OrderLine(const SimOrder& o) const;
    static std::string TradeLine(const DayTradeRecord& t);
    std::string CountersLine() const;
    std::string WholeDay() const;
    bool ReadOrderLine(std::string_view line, SimOrder& o) const;
    static bool ReadTradeLine(std::string_view line, DayTradeRecord& t);
    // The counters taken from the line; false, with nothing taken, when it does not read.
    bool ReadCountersLine(std::string_view line);
    // What LoadDay found: a file, its header of this day and version, and the lines it passed
    // over (all of them when the header does not read).
    struct DayRead {
        bool found = false;
        bool headerRead = false;
        size_t passed = 0;
    };
    DayRead LoadDay();
    void KeepDay();
    void Log(const std::string& line) const {
        if (simulator_.options().log) {
            simulator_.options().log(line);
        }
    }

    Simulator& simulator_;
    const gen::Universe universe_;
    const std::shared_ptr<BroadcastFeed> feed_;  // null when the simulator broadcasts nothing
    MarketBooks ownBooks_;                       // the books when there is no broadcast
    MarketBooks* const matching_;
    std::unordered_set<std::string> investors_;  // the investors the server knows
    mutable std::mutex mutex_;
    std::unordered_map<std::string, InstrumentBook> books_;
    std::unordered_map<std::string, std::unique_ptr<SimOrder>> orders_;
    std::unordered_map<uint64_t, SimOrder*> resting_;  // by book number
    uint64_t bookIds_ = 0;
    std::vector<DayOrderRecord> dayOrders_;
    // The investors' spread orders of their spread books still open: worked like the day's.
    std::vector<DayOrderRecord> listedSpreads_;
    std::vector<DayTradeRecord> trades_;
    size_t nextOrder_ = 1;
    uint64_t arrivals_ = 0;
    size_t nextConversion_ = 1;
    std::mutex convertMutex_;  // taken before the book family's lock and this engine's
    mutable uint64_t stamp_ = 0;
    size_t generatedTrades_ = 0;  // the generated day's trades at the head of trades_

    std::filesystem::path dayFile_;  // empty: the day is not kept
    std::shared_ptr<DayDisk> disk_;
    // Orders changed since the day file last had them, and the trades it has. Under the mutex.
    mutable std::unordered_set<const SimOrder*> unsaved_;
    size_t savedTrades_ = 0;
    mutable std::atomic<bool> due_{false};
    std::mutex keepMutex_;
    std::condition_variable keepCv_;
    bool keepStop_ = false;
    std::mutex fileMutex_;
    // Under fileMutex_: the file holds nothing readable yet, so the whole day goes first; the
    // writes fail, and the orders the log named as not yet kept.
    bool wholeDue_ = false;
    bool failing_ = false;
    std::set<std::string> notKept_;
    std::thread keeper_;
    // The other families' lines (whole, with their kind) as the file held them at start, and
    // theirs not written yet.
    mutable std::mutex othersMutex_;
    std::vector<std::string> others_;
    std::string othersUnsaved_;

    OrderAnswer answer_ = OrderAnswer::Accept;
    int32_t rejectCode_ = kDefaultExchangeReject;
    std::string rejectText_;
    FillMode fill_ = FillMode::Market;
    bool exchangeRejects_ = false;
    bool convertConfirmed_ = true;
    bool duplicateTrades_ = false;
};

}  // namespace pelk::sim::equity
