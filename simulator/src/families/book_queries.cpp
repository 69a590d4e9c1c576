/*
 * Answers a workstation's queries for trades, orders, order trails, price bands, trader limits,
 * exercises, assignments and conversions from one in-memory model per simulator.
 * RegisterBookQueryFamily ties the request codes to handlers, and the model is built by
 * BookSlot::Get when it is first needed. A typical handler locks the model, unpacks the request,
 * checks the client, filters a list, cuts a page after the resume point and replies once the lock
 * is released. The lists merge generated books with the live order family and must be sorted by
 * date and stamp for paging to work. Exercises and conversions are also written to a day file and
 * replayed on construction.
 */
#include "pelk/sim/book_queries.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "day_file.h"
#include "order_dialect.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/conversion_query_messages.h"
#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/order_trail_messages.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_query_messages.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "query_replies.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;
namespace cq = pelk::common::conversion_query;

// The server's sub-status of an order no request is pending on.
constexpr int32_t kSubStatusNone = 11;
// The room for one reply body; PageRows divides what is left of it after the fixed head by the row
// size, so a page never outgrows the block.
constexpr size_t kBlock = kQueryBlock;

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    return PackedQueryBody(m);
}

template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    return UnpackQueryBody(request, m);
}

// Whether the request body's instrument class field holds "SP" (a class sent, never read).
bool SpreadClass(const Request& request, size_t offset) {
    // The offset counts from the start of the body, so the header size is added before reading.
    // With offset 2, the letters are looked for in body bytes 2 and 3. A message too short to hold
    // both bytes counts as not a spread, so this can run before the body has been unpacked.
    const auto message = request.message();
    const size_t at = hdr::kSize + offset;
    return message.size() >= at + 2 && message[at] == 'S' && message[at + 1] == 'P';
}

// The records of a query after its resume point, a page of them, and whether more follow.
template <typename Rec>
std::vector<const Rec*> PageAfter(const std::vector<const Rec*>& all, int32_t date, int64_t stamp,
                                  size_t size, bool* more) {
    // The input has to be in ascending order of date and stamp: the scan skips up to the resume
    // point and then takes rows as they come. The pointers returned point into the caller's list,
    // which must outlive the page.
    std::vector<const Rec*> page;
    *more = false;
    for (const Rec* r : all) {
        // The comparison includes equality, so the row a client received last is not sent again.
        // With a resume point of date 5, stamp 100, a row at (5, 100) is skipped and one at (5,
        // 101) or (6, 0) is taken. A resume point of zeros skips nothing dated later than 0.
        if (r->date < date || (r->date == date && r->stamp <= stamp)) {
            continue;
        }
        // The check comes before the push, so more becomes true only when a further row really
        // exists. Three matching rows with a size of 3 give a full page and more left false.
        if (page.size() == size) {
            *more = true;
            break;
        }
        page.push_back(r);
    }
    return page;
}

// The board of a row's instrument as the board table numbers it; a contract with no board of
// its own trades on the normal one.
int32_t BoardOf(const gen::Instrument* i) {
    return i == nullptr || i->board.empty() ? 0 : pc::BoardIdFromCode(i->board);
}

// A query asks for one board (0 to 5) or for all of them (6, the "AL" row, or anything past).
bool OneBoardAsked(int32_t asked) {
    // Negative numbers also mean all boards, as they fail the first test. The upper bound is taken
    // from the code table, so it follows the number given to "AL" there.
    return asked >= 0 && asked < pc::BoardIdFromCode("AL");
}
bool OnBoard(int32_t asked, const gen::Instrument* i) {
    return !OneBoardAsked(asked) || BoardOf(i) == asked;
}

// A reply names one board for all its rows, so a page ends before the first row of another
// board; the rest follow on the next page.
template <typename Rec>
int32_t OneBoard(std::vector<const Rec*>& page, bool* more, int32_t asked) {
    // Call this after PageAfter and before the reply's end mark and row count are set, because it
    // can shorten the page and raise more. Rows on boards 0, 0, 2, 0 leave a page of the first
    // two; the next request resumes after the second row and starts on board 2.
    if (page.empty()) {
        return OneBoardAsked(asked) ? asked : 0;  // an empty reply names the board asked
    }
    const int32_t board = BoardOf(page.front()->instrument);
    const auto other = std::find_if(page.begin(), page.end(),
                                    [&](const Rec* r) { return BoardOf(r->instrument) != board; });
    if (other != page.end()) {
        // Everything from the first foreign row onwards goes, even later rows of the same board.
        // Keeping those would move the client's resume point past the dropped row, which would
        // then never be sent.
        page.erase(other, page.end());
        *more = true;
    }
    return board;
}

// Who did a step of an order: the user it was recorded with; a step the books hold without one
// was the client's own when he has a log-on of his own, else the dealer's.
std::string StepUser(const gen::BookOrderEvent* e, const std::string& client) {
    // A null event is allowed and means that no step is known, which leads to the same fallback as
    // an event without a user.
    if (e != nullptr && !e->user.empty()) {
        return e->user;
    }
    // Built once, on the first call that needs the fallback, and shared by later calls.
    static const std::vector<gen::UserRecord> users = gen::DefaultUsers();
    const auto own = std::find_if(users.begin(), users.end(),
                                  [&](const gen::UserRecord& u) { return u.client == client; });
    return own != users.end() ? own->id : std::string(gen::kDemoUser);
}

// Both bounds are inclusive, and a bound of zero or less is open. A start of 0 with an end of 20
// accepts everything up to and including 20.
bool InRange(int32_t date, int32_t start, int32_t end) {
    return (start <= 0 || date >= start) && (end <= 0 || date <= end);
}

// A spread order as the spread query lists it: the contract it stands on, when the master has
// one for its legs, and its market.
struct SpreadRow : gen::BookSpreadOrder {
    // These defaults are what the generated spread books show, since Spreads() fills just the base
    // part for them. Rows made from the live order family overwrite all four fields.
    const gen::Instrument* contract = nullptr;
    int32_t product = 5;
    int32_t exchange = 0;
    int32_t positionKind = 2;  // carried forward
};

// An order of a derivative spread contract (the day book has some).
bool OnSpreadContract(const gen::BookOrder& o) {
    // Product 2 is the equity side here and is ruled out first; otherwise a non-zero
    // spreadBuyToken marks the contract as one made of two legs. An order whose instrument is
    // unknown counts as an ordinary order and stays in the order query.
    return o.product != 2 && o.instrument != nullptr && o.instrument->spreadBuyToken != 0;
}

// The exercises taken in the day file, each request as it was taken.
constexpr std::string_view kExerciseLine = "exercise";

// The fields are read by position, so their order has to match ExerciseLine exactly; a new field
// must be added to both functions at the same place. A line that does not parse gives nullopt and
// the constructor passes over it.
std::optional<ExerciseTaken> ReadExerciseLine(std::string_view line) {
    ExerciseTaken e;
    DayFields r(line, '\t');
    r.String(e.orderNo)
        .String(e.exchangeOrderNo)
        .String(e.client)
        .String(e.unique)
        .Number(e.quantity)
        .Number(e.flag)
        .Number(e.date)
        .Number(e.time)
        .Number(e.action);
    return r.ok() ? std::optional<ExerciseTaken>(std::move(e)) : std::nullopt;
}

// The writing half of ReadExerciseLine. Text goes through DayText while numbers are written as
// they are.
std::string ExerciseLine(const ExerciseTaken& e) {
    return DayLine(DayText(e.orderNo), DayText(e.exchangeOrderNo), DayText(e.client),
                   DayText(e.unique), e.quantity, e.flag, e.date, e.time, e.action);
}

// The conversions answered in the day file.
constexpr std::string_view kConversionLine = "conversion";

// Mirrors ConversionLine field by field. The confirmed mark is written as 1 or 0 and read back
// with Flag.
std::optional<ConversionTaken> ReadConversionLine(std::string_view line) {
    ConversionTaken c;
    DayFields r(line, '\t');
    r.String(c.client)
        .String(c.unique)
        .Number(c.exchange)
        .Number(c.side)
        .Number(c.quantity)
        .Flag(c.confirmed)
        .String(c.sender)
        .Number(c.date)
        .Number(c.time);
    return r.ok() ? std::optional<ConversionTaken>(std::move(c)) : std::nullopt;
}

std::string ConversionLine(const ConversionTaken& c) {
    return DayLine(DayText(c.client), DayText(c.unique), c.exchange, c.side, c.quantity,
                   c.confirmed ? 1 : 0, DayText(c.sender), c.date, c.time);
}

// A trade of the intraday equity position a conversion takes its quantity from.
bool ConvertedFrom(const gen::BookTrade& t, const ConversionTaken& c, int32_t sessionDate) {
    // The side is left out on purpose of the match: MoveToDelivery adds its own side test, while
    // ConvertibleQuantity needs both sides to net them. Product 2 with position kind 1 is the
    // intraday equity position, and only trades of the session date count, so earlier days are
    // never converted.
    return t.instrument != nullptr && t.client == c.client && t.product == 2 &&
           t.positionKind == 1 && t.date == sessionDate && t.exchange == c.exchange &&
           std::to_string(t.instrument->token) == c.unique;
}

// Moves the conversion's quantity from the side's intraday trades, newest first as the
// workstation's own positions move it, to delivery trades of the same prices; a trade moved
// whole leaves no intraday part behind.
void MoveToDelivery(std::vector<gen::BookTrade>& trades, const ConversionTaken& c,
                    int32_t sessionDate) {
    // Expects trades in ascending order, since walking them backwards is what makes it newest
    // first. For a quantity of 70 against an older trade of 50 and a newer one of 40, the newer
    // gives 40 and the older 30. What remains is 20 intraday, plus delivery trades of 40 and 30.
    int32_t left = c.quantity;
    // The delivery parts are gathered apart, because appending to trades inside the loop could
    // reallocate it and invalidate the iterator and the reference t.
    std::vector<gen::BookTrade> moved;
    for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
        gen::BookTrade& t = *it;
        if (left <= 0) {
            break;
        }
        if (t.side != c.side || !ConvertedFrom(t, c, sessionDate)) {
            continue;
        }
        // Never takes more than the trade holds. If the trades run out before the quantity does,
        // the remainder in left is simply not moved.
        const int32_t take = std::min(left, t.quantity);
        // A copy keeps the price, numbers, date and stamp of the trade it came from, so the
        // delivery part sorts next to its intraday remainder.
        gen::BookTrade delivery = t;
        delivery.positionKind = 0;
        delivery.quantity = take;
        moved.push_back(std::move(delivery));
        t.quantity -= take;
        left -= take;
    }
    std::erase_if(trades, [](const gen::BookTrade& t) { return t.quantity <= 0; });
    trades.insert(trades.end(), moved.begin(), moved.end());
    // The appended delivery trades are out of order until this sort. Its stability keeps an
    // intraday remainder ahead of its delivery part, since both have the same date and stamp.
    std::stable_sort(trades.begin(), trades.end(), [](const auto& a, const auto& b) {
        return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
    });
}

// One mutex guards the books, the recorded trade numbers, the conversions, the page size and the
// response code. It is not recursive: methods that lock must not call one another, while Trades,
// Orders, Spreads, SessionOrder, Allowed, PageRows and the two Take methods lock nothing and rely
// on the caller. The books keep pointers into universe_, so the object has to stay where it was
// built.
class BookQueriesImpl final : public BookQueries {
public:
    BookQueriesImpl(Simulator& simulator, const gen::Universe& universe)
        : simulator_(simulator), universe_(universe) {
        // Iterates over the member and not the constructor's parameter, since byToken_ keeps
        // pointers that must stay valid as long as this object. If two instruments shared a token,
        // emplace would keep the first.
        for (const gen::Instrument& i : universe_.instruments) {
            byToken_.emplace(i.token, &i);
        }
        const gen::DayBook today = gen::BuildDayBook(universe_, simulator.options().seed);
        books_ = gen::BuildInvestorBooks(universe_, today, simulator.options().seed);
        daySpreads_ = gen::BuildDaySpreads(universe_, simulator.options().seed);
        investors_ = KnownInvestors(simulator);
        // The exercises taken earlier in the day, by a server before this one.
        day_ = DayFileOf(simulator);
        // Lines are replayed through TakeExercise and not RecordExercise, so replaying does not
        // write them to the file a second time. Their order matters: a change or cancellation
        // finds its order only if the line that placed it came first. Without a day file the list
        // is empty.
        for (const std::string& line :
             day_ ? day_->DayLines(kExerciseLine) : std::vector<std::string>()) {
            if (const auto taken = ReadExerciseLine(line)) {
                TakeExercise(*taken);
            }
        }
        for (const std::string& line :
             day_ ? day_->DayLines(kConversionLine) : std::vector<std::string>()) {
            if (const auto taken = ReadConversionLine(line)) {
                TakeConversion(*taken);
            }
        }
    }

    void SetPageSize(int rows) override {
        const std::lock_guard lock(mutex_);
        // At least one row, because a page size of 0 would give empty pages still marked as having
        // more, and a client following them would get nowhere.
        pageSize_ = std::max(1, rows);
    }
    void SetResponseCode(int32_t rc) override {
        const std::lock_guard lock(mutex_);
        rc_ = rc;
    }
    void RecordExercise(const ExerciseTaken& taken) override {
        // The lock is held across both the change in memory and the write to the day file, so that
        // lines are kept in the order in which they were applied and a replay arrives at the same
        // state.
        const std::lock_guard lock(mutex_);
        TakeExercise(taken);
        if (day_) {
            day_->KeepDayLine(kExerciseLine, ExerciseLine(taken));
        }
    }
    void RecordConversion(const ConversionTaken& taken) override {
        const std::lock_guard lock(mutex_);
        TakeConversion(taken);
        if (day_) {
            day_->KeepDayLine(kConversionLine, ConversionLine(taken));
        }
    }
    // Takes no lock: the constructor calls it during replay and RecordConversion calls it with the
    // mutex held. An unconfirmed conversion is listed with status 2 but moves no quantity.
    void TakeConversion(const ConversionTaken& taken) {
        gen::BookConversion c;
        c.date = taken.date;
        c.time = taken.time;
        // Time 93015 becomes stamp 93015997. The offsets 997 here, 998 for a recorded trade and
        // 999 for an exercise put these records late among the stamps of the same time value.
        c.stamp = static_cast<int64_t>(taken.time) * 1000 + 997;
        c.client = taken.client;
        c.instrument = Instrument(taken.unique);
        c.exchange = taken.exchange;
        c.side = taken.side;
        c.quantity = taken.quantity;
        c.tradeDate = taken.date;
        c.status = taken.confirmed ? 1 : 2;
        c.responseCode = 0;
        c.remarks = taken.confirmed ? "Converted" : "Not converted";
        c.sender = taken.sender;
        // Just the confirmed conversions of a known instrument are remembered for PositionTrades.
        // The test has to come before c is moved into the books below.
        if (taken.confirmed && c.instrument != nullptr) {
            converted_.push_back(taken);
        }
        books_.conversions.push_back(std::move(c));
        // Replayed and new records are appended, so the list is sorted again to keep the ascending
        // order that PageAfter depends on. Records with equal stamps stay in the order taken.
        std::stable_sort(books_.conversions.begin(), books_.conversions.end(),
                         [](const auto& a, const auto& b) {
                             return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
                         });
    }
    // Takes no lock, for the same reason as TakeConversion. Action 0 places an order, 1 changes
    // its quantity and flag, and other values cancel it.
    void TakeExercise(const ExerciseTaken& taken) {
        // A change or cancellation acts on the investor's open order of that number.
        if (taken.action != 0) {
            for (gen::BookExercise& e : books_.exercises) {
                // Status 0 is the open state, so an order already cancelled ignores later changes.
                // When no order matches, nothing in the books changes.
                if (e.orderNo == taken.orderNo && e.client == taken.client && e.status == 0) {
                    e.time = taken.time;
                    // The new stamp moves the order past the resume point of a client that has
                    // already read it, so that a later query shows the change.
                    e.stamp = static_cast<int64_t>(e.time) * 1000 + 999;
                    if (taken.action == 1) {
                        e.quantity = taken.quantity;
                        e.flag = taken.flag;
                    } else {
                        e.status = 1;  // cancelled
                    }
                }
            }
            return;
        }
        gen::BookExercise e;
        e.status = 0;  // acknowledged: still open to a change or a cancellation
        e.date = taken.date;
        e.time = taken.time;
        e.stamp = static_cast<int64_t>(e.time) * 1000 + 999;
        e.orderNo = taken.orderNo;
        e.exchangeOrderNo = taken.exchangeOrderNo;
        e.client = taken.client;
        e.option = Instrument(taken.unique);
        e.quantity = taken.quantity;
        e.flag = taken.flag;
        books_.exercises.push_back(e);
        std::stable_sort(books_.exercises.begin(), books_.exercises.end(),
                         [](const auto& a, const auto& b) {
                             return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
                         });
    }
    void RecordTrade(gen::BookTrade trade) override {
        const std::lock_guard lock(mutex_);
        // The session date and a stamp made from the time replace whatever the caller put there.
        // The trade is appended unsorted, since Trades() sorts its own result.
        trade.date = universe_.sessionDate;
        trade.stamp = static_cast<int64_t>(trade.time) * 1000 + 998;
        // Trades() drops the books' session-day trades when the order family is live, and this
        // number is what exempts the trade from that. It must be read before the trade is moved on
        // the next line.
        recorded_.insert(trade.tradeNo);
        books_.trades.push_back(std::move(trade));
    }
    size_t TradeCount(std::string_view client) const override {
        const std::lock_guard lock(mutex_);
        const auto trades = Trades();
        return static_cast<size_t>(
            std::count_if(trades.begin(), trades.end(),
                          [&](const gen::BookTrade& t) { return t.client == client; }));
    }
    // Returns a copy made under the lock, so the caller can read it while requests go on changing
    // the books. The instrument pointers set by Instrument() still lead into this model's
    // universe, so the copy should not be used after the model is gone.
    gen::InvestorBooks Books() const override {
        const std::lock_guard lock(mutex_);
        return books_;
    }

    std::optional<std::string> AllowedClient(Request& request,
                                             std::string_view replyCode) override {
        const std::lock_guard lock(mutex_);
        std::string client;
        // On a refusal the reply has already been sent when nullopt comes back, so the caller must
        // return without replying again.
        if (!Allowed(request, replyCode, &client)) {
            return std::nullopt;
        }
        return client;
    }
    size_t PageRowsFor(size_t head, size_t row) const override {
        const std::lock_guard lock(mutex_);
        return PageRows(head, row);
    }
    std::vector<gen::BookTrade> AllTrades() const override {
        const std::lock_guard lock(mutex_);
        return Trades();
    }
    std::vector<gen::BookTrade> PositionTrades() const override {
        const std::lock_guard lock(mutex_);
        std::vector<gen::BookTrade> trades = Trades();
        // The conversions are applied to a fresh list at each call and in the order taken, each
        // working on what the one before left. The books themselves keep the trades as dealt, so
        // the trade query goes on showing the intraday trades.
        for (const ConversionTaken& c : converted_) {
            MoveToDelivery(trades, c, universe_.sessionDate);
        }
        return trades;
    }
    int32_t SessionDate() const override { return universe_.sessionDate; }

    void OnTrades(Request& request);
    void OnOrders(Request& request);
    void OnHistory(Request& request);
    void OnCircuit(Request& request);
    void OnLimits(Request& request);
    void OnExerciseOrders(Request& request);
    void OnExerciseTrades(Request& request);
    void OnConversions(Request& request);

private:
    // The request's client; a refusal code (and the answer sent) when the session may not ask
    // after it. The caller holds the mutex.
    bool Allowed(Request& request, std::string_view replyCode, std::string* client) {
        *client = QueryClient(request);
        // Zero means the session may ask. The client is written to the output even on a refusal,
        // so callers have to go by the returned bool.
        const int32_t refusal = QueryRefusal(request, *client, rc_, investors_);
        if (refusal != 0) {
            request.Reply(request.BuildReply(replyCode, {}, refusal));
            return false;
        }
        return true;
    }
    size_t PageRows(size_t head, size_t row) const {
        // The smaller of the configured page size and what fits: with a page size of 25 and room
        // for 40 rows it gives 25, with room for 10 it gives 10. The head must not exceed kBlock,
        // because the subtraction is unsigned and would wrap to a huge number.
        return std::min(static_cast<size_t>(pageSize_), (kBlock - head) / row);
    }

    // The exercise orders and the assignments: the client's records of the period after the
    // resume point, a page of them, each row filled by fill.
    template <typename Query, typename Response, typename Rec, typename Fill>
    void ExerciseQuery(Request& request, std::string_view replyCode, const std::vector<Rec>& all,
                       size_t rowSize, Fill fill) {
        // Shared by OnExerciseOrders and OnExerciseTrades, which differ in message types, record
        // list, row size and fill. The list arrives as a reference taken before the lock; it is
        // read only inside the locked block below, and fill runs there too.
        Query q;
        std::vector<uint8_t> body;
        {
            const std::lock_guard lock(mutex_);
            std::string client;
            if (!Unpacked(request, q)) {
                request.Reply(request.BuildReply(replyCode, {}, 97));
                return;
            }
            if (!Allowed(request, replyCode, &client)) {
                return;
            }
            std::vector<const Rec*> mine;
            for (const Rec& e : all) {
                if (e.client == client && InRange(e.date, q.m_StartDate, q.m_EndDate)) {
                    mine.push_back(&e);
                }
            }
            bool more = false;
            const auto page =
                PageAfter(mine, q.m_LastTradeDate, q.m_LastModTime, PageRows(12, rowSize), &more);
            Response r;
            r.m_Product = q.m_Product;
            r.m_CIFCode = q.m_CIFCode;
            r.m_ExDestination = 0;
            r.m_EndOfBlock = more ? 'N' : 'Y';
            r.m_NoofRecords = static_cast<int16_t>(page.size());
            for (const Rec* e : page) {
                r.AddEntry(fill(*e));
            }
            body = Packed(r);
        }
        // The body is packed under the lock but sent after it is released, so a slow reply does
        // not hold up other queries. The other handlers follow the same pattern; only their
        // refusals are sent from inside the locked block.
        request.Reply(request.BuildReply(replyCode, body));
    }

    // Every trade: the generated days, and the session day from the order family when present
    // (its futures and options fills too), with the square-offs recorded here.
    std::vector<gen::BookTrade> Trades() const {
        std::vector<gen::BookTrade> out;
        const auto live = EquityOrdersOf(simulator_);
        for (const gen::BookTrade& t : books_.trades) {
            // With a live order family, the generated trades of the session day are left out
            // because the family reports that day itself and they would appear twice. The trades
            // recorded through RecordTrade stay, as they are known by number. Without a family,
            // the books supply the whole list.
            if (!live || t.date != universe_.sessionDate || recorded_.contains(t.tradeNo)) {
                out.push_back(t);
            }
        }
        if (live) {
            int64_t n = 0;
            for (const DayTradeRecord& d : live->TradesOfDay()) {
                ++n;
                gen::BookTrade t;
                t.date = d.date;
                t.time = d.time;
                // The running number separates trades of the same time: the third trade of the
                // day, at 93015, gets stamp 93015003. The modulus keeps the addition under 1000,
                // so a stamp stays within its own time value. Stamps are rebuilt at each call, so
                // resume points rely on TradesOfDay keeping its order.
                t.stamp = static_cast<int64_t>(d.time) * 1000 + n % 1000;
                t.tradeNo = d.tradeNo;
                t.exchangeTradeNo = d.exchangeTradeNo;
                t.orderNo = d.orderNo;
                t.exchangeOrderNo = d.exchangeOrderNo;
                t.client = d.client;
                t.instrument = Instrument(d.unique);
                t.product = d.product;
                t.exchange = d.exchange;
                t.side = d.side;
                t.positionKind = d.positionKind;
                t.quantity = d.quantity;
                t.price = d.price;
                out.push_back(std::move(t));
            }
        }
        // The family's trades were appended behind the books', so both have to be merged by time
        // before a page can be cut from them.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
        });
        return out;
    }
    // A session order's events as its present state and trades tell them: the entry, each
    // fill, and the cancellation or rejection that ended it. The caller holds the mutex.
    std::optional<gen::BookOrder> SessionOrder(const std::string& orderNo,
                                               const std::string& client) const {
        // Gives nullopt when there is no order family, or when it holds no order of that number
        // for that client. Another client's order number is thus treated like an unknown one.
        const auto live = EquityOrdersOf(simulator_);
        if (!live) {
            return std::nullopt;
        }
        const std::vector<DayOrderRecord> day = live->OrdersOfDay();
        const auto found = std::find_if(day.begin(), day.end(), [&](const DayOrderRecord& d) {
            return d.orderNo == orderNo && d.client == client;
        });
        if (found == day.end()) {
            return std::nullopt;
        }
        const DayOrderRecord& d = *found;
        gen::BookOrder o = FromDay(d);
        if (!d.events.empty()) {
            // The family kept what happened to the order, modifications included.
            o.events = d.events;
            return o;
        }

        std::vector<DayTradeRecord> fills;
        for (const DayTradeRecord& t : live->TradesOfDay()) {
            if (t.orderNo == orderNo) {
                fills.push_back(t);
            }
        }
        // Appends one step to o.events and stamps it by how many are there already. The list is
        // empty at this point, as FromDay copied an empty one, so the steps at time 93015 would be
        // stamped 93015000, 93015001 and so on.
        const auto event = [&](int32_t time, const char* code, int32_t leaves, int32_t executed,
                               int32_t average) {
            gen::BookOrderEvent e;
            e.date = d.date;
            e.time = time;
            // Each event of the order a millisecond's stamp of its own, in order.
            e.stamp = static_cast<int64_t>(time) * 1000 + static_cast<int64_t>(o.events.size());
            e.event = code;
            e.quantity = d.quantity;
            e.leaves = leaves;
            e.executed = executed;
            e.price = d.price;
            e.avgPrice = average;
            o.events.push_back(std::move(e));
        };
        // The order's own time can be later than its first fill, so the entry takes the earliest
        // time known. An order time of 100000 with fills at 93020 and 94500 gives an entry at
        // 93020, ahead of both.
        int32_t entered = d.time;
        for (const DayTradeRecord& t : fills) {
            entered = std::min(entered, t.time);
        }
        event(entered, "EN", d.quantity, 0, 0);
        int32_t executed = 0;
        int64_t value = 0;
        // The average is the running value over the running quantity. For an order of 50 filled
        // with 10 at 100 and then 30 at 104, the events show 10 and 40 executed, 40 and 10 left,
        // and averages of 100 and 103. The division drops fractions and relies on fills of
        // positive quantity; the 64-bit value keeps large sums from overflowing.
        for (const DayTradeRecord& t : fills) {
            executed += t.quantity;
            value += static_cast<int64_t>(t.quantity) * t.price;
            event(t.time, "TE", std::max(0, d.quantity - executed), executed,
                  static_cast<int32_t>(value / executed));
        }
        // A cancellation keeps what had been executed before it, while a rejection shows nothing
        // executed. An order in another state gets no closing event.
        if (d.status == gen::kStatusCanceled) {
            event(d.time, "CA", 0, executed, d.average);
        } else if (d.status == gen::kStatusRejected) {
            event(d.time, "RJ", 0, 0, 0);
        }
        return o;
    }
    // Every order: the generated days, the session day's as the equity family holds them now
    // (a cancel or a fill shows), and the session's own orders after them.
    std::vector<gen::BookOrder> Orders() const {
        std::vector<gen::BookOrder> out = books_.orders;
        const auto live = EquityOrdersOf(simulator_);
        if (!live) {
            return out;
        }
        // Holds positions and not pointers, because out grows in the loop below and may
        // reallocate. Only orders of the session date are listed, so an earlier day's order with
        // the same number is not overwritten.
        std::map<std::string, size_t, std::less<>> today;
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i].date == universe_.sessionDate) {
                today.emplace(out[i].orderNo, i);
            }
        }
        for (const DayOrderRecord& d : live->OrdersOfDay()) {
            // Spread orders are left to Spreads(), which reads the same list and skips the others.
            if (d.spread) {
                continue;
            }
            if (const auto it = today.find(d.orderNo); it != today.end()) {
                gen::BookOrder& o = out[it->second];
                o.status = d.status;
                o.quantity = d.quantity;
                o.price = d.price;
                o.executed = d.executed;
                o.avgPrice = d.average;
                // The stamp only moves forward. An order changed during the day thereby sorts
                // after a resume point taken before the change, and the client's next query picks
                // it up.
                if (d.stamp > o.stamp) {
                    o.stamp = d.stamp;
                }
                // An empty event list says that the family kept none, so the generated events
                // stay.
                if (!d.events.empty()) {
                    o.events = d.events;
                }
                continue;
            }
            gen::BookOrder o = FromDay(d);
            // An order without a date would sort before the earlier days and fall outside a
            // query's period, so it is given the session date.
            if (o.date == 0) {
                o.date = universe_.sessionDate;
            }
            out.push_back(std::move(o));
        }
        // Stamps may have moved and the session's own orders were appended, so the ascending order
        // has to be restored before paging.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
        });
        return out;
    }
    // Every spread order: those of the investors' spread books of the earlier days, and the day's
    // as the order family holds them now (the generated day's, on its spread contracts, and the
    // sessions' own); one the family worked stands as it left it. The caller holds the mutex.
    std::vector<SpreadRow> Spreads() const {
        std::vector<SpreadRow> out;
        for (const gen::BookSpreadOrder& s : books_.spreads) {
            SpreadRow row;
            // Assigns just the base part, which leaves the contract null and the market at the
            // defaults of SpreadRow.
            static_cast<gen::BookSpreadOrder&>(row) = s;
            out.push_back(std::move(row));
        }
        const auto live = EquityOrdersOf(simulator_);
        if (!live) {
            return out;
        }
        std::map<std::string, size_t, std::less<>> listed;
        for (size_t i = 0; i < out.size(); ++i) {
            listed.emplace(out[i].orderNo, i);
        }
        for (const DayOrderRecord& d : live->OrdersOfDay()) {
            if (!d.spread) {
                continue;
            }
            // A spread that the books already list is updated in place, so it shows once. Date,
            // legs and client remain as the books have them; status, quantities, price and stamp
            // follow the family.
            if (const auto it = listed.find(d.orderNo); it != listed.end()) {
                SpreadRow& s = out[it->second];
                s.status = d.status;
                s.quantity = d.quantity;
                s.executed = d.executed;
                s.price = d.price;
                s.stamp = std::max(s.stamp, d.stamp);
                continue;
            }
            const gen::Instrument* contract =
                d.instrument != nullptr ? d.instrument : Instrument(d.unique);
            // The buy token gives the near leg and the sell token the far leg. Both are required:
            // OnOrders reads the symbols of the two legs without a null check, so a row lacking
            // one must never leave this method.
            const gen::Instrument* nearLeg =
                contract == nullptr ? nullptr : ByToken(contract->spreadBuyToken);
            const gen::Instrument* farLeg =
                contract == nullptr ? nullptr : ByToken(contract->spreadSellToken);
            if (nearLeg == nullptr || farLeg == nullptr) {
                continue;  // no spread contract the master knows
            }
            SpreadRow s;
            s.date = d.date != 0 ? d.date : universe_.sessionDate;
            s.time = d.time;
            s.stamp = d.stamp;
            s.orderNo = d.orderNo;
            s.exchangeOrderNo = d.exchangeOrderNo;
            s.client = d.client;
            s.nearLeg = nearLeg;
            s.farLeg = farLeg;
            s.side = d.side;
            s.quantity = d.quantity;
            s.price = d.price;
            s.executed = d.executed;
            s.status = d.status;
            s.contract = contract;
            s.product = d.product;
            s.exchange = d.exchange;
            s.positionKind = d.positionKind;
            out.push_back(std::move(s));
        }
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.date != b.date ? a.date < b.date : a.stamp < b.stamp;
        });
        return out;
    }
    // A session day's order as a book shows it.
    gen::BookOrder FromDay(const DayOrderRecord& d) const {
        // Used by SessionOrder and Orders. The family's own instrument pointer is preferred and
        // the token text is looked up only when that is null, so the instrument can still be null
        // for a token that the universe does not have.
        gen::BookOrder o;
        o.date = d.date;
        o.time = d.time;
        o.stamp = d.stamp;
        o.orderNo = d.orderNo;
        o.exchangeOrderNo = d.exchangeOrderNo;
        o.client = d.client;
        o.instrument = d.instrument != nullptr ? d.instrument : Instrument(d.unique);
        o.product = d.product;
        o.exchange = d.exchange;
        o.side = d.side;
        o.orderType = d.orderType;
        o.positionKind = d.positionKind;
        o.quantity = d.quantity;
        o.price = d.price;
        o.executed = d.executed;
        o.avgPrice = d.average;
        o.status = d.status;
        o.events = d.events;
        return o;
    }
    // The whole text must be a number that fits 32 bits: "2885" is looked up, while "2885-EQ", "
    // 2885" and an empty text give null. Callers have to cope with null.
    const gen::Instrument* Instrument(std::string_view unique) const {
        int32_t token = 0;
        const auto [end, ec] = std::from_chars(unique.data(), unique.data() + unique.size(), token);
        return ec == std::errc() && end == unique.data() + unique.size() ? ByToken(token) : nullptr;
    }
    const gen::Instrument* ByToken(int32_t token) const {
        const auto it = byToken_.find(token);
        return it == byToken_.end() ? nullptr : it->second;
    }

    Simulator& simulator_;
    std::shared_ptr<DayFile> day_;  // null: the day is not kept
    // A copy owned by the model, and const because byToken_ and the books point into its
    // instruments.
    const gen::Universe universe_;
    std::unordered_map<int32_t, const gen::Instrument*> byToken_;
    mutable std::mutex mutex_;
    gen::InvestorBooks books_;
    // Consulted by the spread branch of OnHistory when the investors' own spreads do not have the
    // order.
    std::vector<gen::DaySpreadOrder> daySpreads_;
    std::set<std::string> recorded_;          // trade numbers of the session's recorded trades
    std::vector<ConversionTaken> converted_;  // the confirmed conversions, in the order taken
    std::vector<std::string> investors_;
    // The row limit of a page before the block size is considered; SetPageSize changes it while
    // the server runs.
    int pageSize_ = 25;
    // Zero in normal running. OnCircuit and OnLimits answer directly with a non-zero code, and the
    // queries made for a client pass it to QueryRefusal.
    int32_t rc_ = 0;
};

std::string Unique(const gen::Instrument* i) {
    return i != nullptr ? std::to_string(i->token) : std::string();
}

// The symbol fields of a row: the unique symbol of an equity, the underlying and the coded
// contract of a derivative.
template <typename Fields>
void SetInstrument(Fields& f, const gen::Instrument* i, int32_t product) {
    // An unknown instrument leaves the row's symbol fields as they were constructed; the row is
    // still sent. For product 2 the symbol field carries the token as text and the display symbol
    // is not set.
    if (i == nullptr) {
        return;
    }
    if (product == 2) {
        pc::SetText(f.m_Symbol, Unique(i));
    } else {
        pc::SetText(f.m_Symbol, i->symbol);
        pc::SetText(f.m_DispSymbol, QueryContractText(*i));
    }
    f.m_CIFCode = pc::CIFCodeFromCode(i->instrumentClass);
}

void BookQueriesImpl::OnTrades(Request& request) {
    pc::TTradeLookupRequest q;
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        std::string client;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("TRDQRYRP", {}, 97));
            return;
        }
        if (!Allowed(request, "TRDQRYRP", &client)) {
            return;
        }
        const auto trades = Trades();
        std::vector<const gen::BookTrade*> mine;
        for (const gen::BookTrade& t : trades) {
            // An exchange number outside 0 to 8 asks for all exchanges. The two product tests are
            // compared with each other, so a query for product 2 gets equity trades and a query
            // for another product gets every trade that is not equity.
            if (t.client == client && InRange(t.date, q.m_StartDate, q.m_EndDate) &&
                (q.m_ExDestination < 0 || q.m_ExDestination > 8 ||
                 t.exchange == q.m_ExDestination) &&
                (t.product == 2) == (q.m_Product == 2) && OnBoard(q.m_BoardID, t.instrument)) {
                mine.push_back(&t);
            }
        }
        bool more = false;
        auto page = PageAfter(mine, q.m_Date, q.m_Time, PageRows(5, pc::kTradeRecSize), &more);
        // A trade's user is whoever entered its order.
        std::map<std::string, std::string, std::less<>> placedBy;
        for (const gen::BookOrder& o : Orders()) {
            placedBy.emplace(o.orderNo,
                             StepUser(o.events.empty() ? nullptr : &o.events.front(), o.client));
        }
        pc::TTradeLookupResponse r;
        // OneBoard must run before the three lines below, which read the page size and more after
        // it may have changed them.
        r.m_BoardID = OneBoard(page, &more, q.m_BoardID);
        r.m_EndOfDld = more ? 'N' : 'Y';
        r.m_NoOfRecords = static_cast<int16_t>(page.size());
        for (const gen::BookTrade* t : page) {
            pc::TTradeRec row;
            pc::SetText(row.m_OrderID, t->orderNo);
            pc::SetText(row.m_TradeId, t->tradeNo);
            pc::SetText(row.m_ExchRefNo, t->exchangeOrderNo);
            pc::SetText(row.m_ExchTradeRefNo, t->exchangeTradeNo);
            pc::SetText(row.m_OnbehalfOfUser, t->client);
            const auto placer = placedBy.find(t->orderNo);
            pc::SetText(row.m_LastModifyUserId,
                        placer != placedBy.end() ? placer->second : StepUser(nullptr, t->client));
            SetInstrument(row, t->instrument, t->product);
            row.m_Product = t->product;
            row.m_ExDestination = t->exchange;
            row.m_OrderVerb = t->side;
            row.m_TradeQty = t->quantity;
            row.m_TradePrice = t->price;
            row.m_CashMargin = t->positionKind;
            row.m_settlNo = 1;
            row.m_BrokerType = 0;
            row.m_ExchLmDate = t->date;
            row.m_ExchLmTime = t->time;
            row.m_LastModifiedDate = t->date;
            // The stamp and not the plain time, because PageAfter compares the resume point with
            // stamps. A resume value of 93015 would sort before a stamp of 93015003, and the same
            // rows would be sent again.
            row.m_LastModifiedTime = t->stamp;
            r.AddEntry(row);
        }
        body = Packed(r);
    }
    request.Reply(request.BuildReply("TRDQRYRP", body));
}

// The order query's six selections of statuses.
bool Selected(int32_t selection, int32_t status) {
    // Selection 0 covers open orders, so partly executed ones are included along with the pending.
    // Selection 3 and numbers not listed fall to the default and accept every status.
    switch (selection) {
        case 0:
            return status == gen::kStatusPending || status == gen::kStatusPartiallyExecuted;
        case 1:
            return status == gen::kStatusFullyExecuted;
        case 2:
            return status == gen::kStatusCanceled;
        case 4:
            return status == gen::kStatusRejected;
        case 5:
            return status == gen::kStatusReturned;
        default:
            return true;
    }
}

void BookQueriesImpl::OnOrders(Request& request) {
    pc::TOrderLookupRequest q;
    // Decided before unpacking, because the refusals below already need the reply code that
    // belongs to the kind of query.
    const bool spread = SpreadClass(request, 2);
    const char* code = spread ? "SPORQYRP" : "ORBQRYRP";
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        std::string client;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply(code, {}, 97));
            return;
        }
        if (!Allowed(request, code, &client)) {
            return;
        }
        bool more = false;
        if (spread) {
            const std::vector<SpreadRow> spreads = Spreads();
            std::vector<const SpreadRow*> mine;
            // The spread list is filtered by client, period and status only; the board, exchange
            // and product of the request play no part in this branch.
            for (const SpreadRow& s : spreads) {
                if (s.client == client && InRange(s.date, q.m_StartDate, q.m_EndDate) &&
                    Selected(q.m_OrderQryStatus, s.status)) {
                    mine.push_back(&s);
                }
            }
            const auto page =
                PageAfter(mine, q.m_Date, q.m_Time, PageRows(3, pc::kSpreadorderrecSize), &more);
            pc::TSpreadOrderResponse r;
            r.m_EndOfDld = more ? 'N' : 'Y';
            r.m_NoOfRecords = static_cast<int16_t>(page.size());
            for (const SpreadRow* s : page) {
                pc::TSpreadorderrec row;
                pc::SetText(row.m_OrderID, s->orderNo);
                pc::SetText(row.m_ExchOrderID, s->exchangeOrderNo);
                pc::SetText(row.m_InvestorID, s->client);
                // Spreads from the books have no contract, so a name is made from the near leg: a
                // symbol "ABC" becomes "ABC-SPD".
                pc::SetText(row.m_ContractId, s->contract != nullptr ? s->contract->contractName
                                                                     : s->nearLeg->symbol + "-SPD");
                pc::SetText(row.m_BuySymbol, s->nearLeg->symbol);
                pc::SetText(row.m_SellSymbol, s->farLeg->symbol);
                pc::SetText(row.m_BuyDisplaySymbol, QueryContractText(*s->nearLeg));
                pc::SetText(row.m_SellDisplaySymbol, QueryContractText(*s->farLeg));
                row.m_NoofLegNo = 2;
                row.m_Product = s->product;
                row.m_CIFCode = 1;
                row.m_ExchangeID = s->exchange;
                row.m_CashMargin = s->positionKind;
                row.m_OrderType = 1;
                row.m_OrderSide = s->side;
                row.m_Price = s->price;
                row.m_OrderQty = s->quantity;
                // A cancelled spread leaves nothing open.
                const bool open =
                    s->status == gen::kStatusPending || s->status == gen::kStatusPartiallyExecuted;
                row.m_LeavesQty = open ? s->quantity - s->executed : 0;
                row.m_ExecutedQty = s->executed;
                // No separate average is kept for a spread, so the order price stands in once
                // something has been executed, and 0 before that.
                row.m_AvgPrice = s->executed > 0 ? s->price : 0;
                row.m_TimeInForce = 0;
                row.m_Status = s->status;
                row.m_OrderSubstatus = kSubStatusNone;
                row.m_BrokerType = 0;
                row.m_ExchgLMTSDate = s->date;
                row.m_ExchgLMTSTime = s->time;
                row.m_PelkLmDate = s->date;
                row.m_PelkLmTime = s->stamp;
                r.AddEntry(row);
            }
            body = Packed(r);
        } else {
            const auto orders = Orders();
            std::vector<const gen::BookOrder*> mine;
            for (const gen::BookOrder& o : orders) {
                // A spread is one order over two legs: the spread query lists it, on its spread
                // contract, so that it is changed as a spread.
                if (o.client == client && !OnSpreadContract(o) &&
                    InRange(o.date, q.m_StartDate, q.m_EndDate) &&
                    (o.product == 2) == (q.m_Product == 2) &&
                    (q.m_ExDestination < 0 || q.m_ExDestination > 8 ||
                     o.exchange == q.m_ExDestination) &&
                    Selected(q.m_OrderQryStatus, o.status) && OnBoard(q.m_BoardID, o.instrument)) {
                    mine.push_back(&o);
                }
            }
            auto page = PageAfter(mine, q.m_Date, q.m_Time, PageRows(5, pc::kOrderRecSize), &more);
            pc::TOrderLookupResponse r;
            r.m_BoardID = OneBoard(page, &more, q.m_BoardID);
            r.m_EndOfDld = more ? 'N' : 'Y';
            r.m_NoOfRecords = static_cast<int16_t>(page.size());
            for (const gen::BookOrder* o : page) {
                pc::TOrderRec row;
                pc::SetText(row.m_OrderID, o->orderNo);
                pc::SetText(row.m_ExchRefNo, o->exchangeOrderNo);
                pc::SetText(row.m_OnbehalfOfUser, o->client);
                // The last event names whoever touched the order most recently. OnTrades uses the
                // first event instead, since it wants the person who entered it.
                pc::SetText(row.m_LastModifyUserId,
                            StepUser(o->events.empty() ? nullptr : &o->events.back(), o->client));
                SetInstrument(row, o->instrument, o->product);
                row.m_Product = o->product;
                row.m_ExDestination = o->exchange;
                row.m_CashMargin = o->positionKind;
                row.m_OrderType = o->orderType;
                row.m_OrderVerb = o->side;
                row.m_Price = o->price;
                row.m_TotalQty = o->quantity;
                // Only an open order has a remainder. An order of 100 with 40 executed shows 60
                // while partly executed, but 0 once cancelled.
                row.m_RemainQty =
                    o->status == gen::kStatusPending || o->status == gen::kStatusPartiallyExecuted
                        ? o->quantity - o->executed
                        : 0;
                row.m_ExecutedQty = o->executed;
                row.m_AvgPrice = o->avgPrice;
                row.m_TimeInForce = 0;
                row.m_OrderQryStatus = o->status;
                row.m_SubOrderStatus = kSubStatusNone;
                row.m_BrokerType = 0;
                row.m_ExchLmDate = o->date;
                row.m_ExchLmTime = o->time;
                row.m_LastModifiedDate = o->date;
                row.m_LastModifiedTime = o->stamp;
                r.AddEntry(row);
            }
            body = Packed(r);
        }
    }
    request.Reply(request.BuildReply(code, body));
}

template <typename Row>
void FillEvent(Row& row, const gen::BookOrderEvent& e, int32_t orderType, int32_t positionKind) {
    // Serves the rows of both order trails, whose types share these field names. The executed
    // quantity of an event is a running total, so it goes into both executed fields. The stamp
    // goes out in the last field because PageAfter resumes on it.
    row.m_CashMargin = positionKind;
    row.m_OrderType = orderType;
    row.m_TimeInForce = 0;
    row.m_Price = e.price;
    row.m_OrderQty = e.quantity;
    row.m_LeavesQty = e.leaves;
    row.m_ExecutedQty = e.executed;
    row.m_TotalExecutedQty = e.executed;
    row.m_AvgPrice = e.avgPrice;
    row.m_RejectCode = e.rejectCode;
    row.m_RejectQty = e.event == "RJ" ? e.quantity : 0;
    row.m_OrderEvent = pc::OrderEventFromCode(e.event);
    row.m_ExchgLMTSDate = e.date;
    row.m_ExchgLMTSTime = e.time;
    row.m_PelkLmDate = e.date;
    row.m_PelkLmTime = e.stamp;
}

void BookQueriesImpl::OnHistory(Request& request) {
    pc::TOrderTrailRequest q;
    const bool spread = SpreadClass(request, 2);
    const char* code = spread ? "SPORHSRP" : "ORDHISRP";
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        std::string client;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply(code, {}, 97));
            return;
        }
        if (!Allowed(request, code, &client)) {
            return;
        }
        // Trailing or leading pad would make the comparison with stored order numbers fail, so the
        // field is trimmed first. An unknown number is not refused: the reply carries the order
        // number and client, no rows, and an end mark of 'Y'.
        const std::string orderNo(pc::TrimPad(pc::GetText(q.m_OrderID), ' '));
        bool more = false;
        if (spread) {
            // The investors' own spread orders, then the dealers' day spreads.
            const auto mine = [&](const gen::BookSpreadOrder& s) {
                return s.orderNo == orderNo && s.client == client;
            };
            const gen::BookSpreadOrder* it = nullptr;
            if (const auto own = std::find_if(books_.spreads.begin(), books_.spreads.end(), mine);
                own != books_.spreads.end()) {
                it = &*own;
            } else if (const auto day = std::find_if(daySpreads_.begin(), daySpreads_.end(), mine);
                       day != daySpreads_.end()) {
                it = &*day;
            }
            pc::TSpreadOrderTrailRsp r;
            pc::SetText(r.m_OrderID, orderNo);
            pc::SetText(r.m_InvestorID, client);
            pc::SetText(r.m_ExchangeID, "NSE");
            r.m_Product = 5;
            r.m_CIFCode = 1;
            if (it != nullptr) {
                pc::SetText(r.m_ExchOrderID, it->exchangeOrderNo);
                pc::SetText(r.m_BuySymbol, it->nearLeg->symbol);
                pc::SetText(r.m_SellSymbol, it->farLeg->symbol);
                pc::SetText(r.m_BuyDisplaySymbol, QueryContractText(*it->nearLeg));
                pc::SetText(r.m_SellDisplaySymbol, QueryContractText(*it->farLeg));
                std::vector<const gen::BookOrderEvent*> events;
                for (const auto& e : it->events) {
                    events.push_back(&e);
                }
                for (const auto* e :
                     PageAfter(events, q.m_TransactionDate, q.m_TransactionTime,
                               PageRows(128, pc::kSpreadOrderTrailRecSize), &more)) {
                    pc::TSpreadOrderTrailRec row;
                    pc::SetText(row.m_OrderID, orderNo);
                    pc::SetText(row.m_LastModifyUserId, StepUser(e, it->client));
                    // The order type 1 and position kind 2 match what the spread list in OnOrders
                    // shows for a spread from the books.
                    FillEvent(row, *e, 1, 2);
                    row.m_OrderSide = it->side;
                    r.AddEntry(row);
                }
            }
            // PageAfter sets more while the loop header above is evaluated, so the end mark can be
            // written only after it. The count is read from the reply itself, as there may have
            // been no order and thus no page.
            r.m_EndOfBlock = more ? 'N' : 'Y';
            r.m_NoofRecords = static_cast<int16_t>(r.EntryCount());
            body = Packed(r);
        } else {
            const auto generated = std::find_if(
                books_.orders.begin(), books_.orders.end(),
                [&](const auto& o) { return o.orderNo == orderNo && o.client == client; });
            // An order placed in this session lives with the order family, not in the books.
            const std::optional<gen::BookOrder> session =
                generated == books_.orders.end() ? SessionOrder(orderNo, client) : std::nullopt;
            const gen::BookOrder* it = session                            ? &*session
                                       : generated != books_.orders.end() ? &*generated
                                                                          : nullptr;
            pc::Tordertrailresponse r;
            pc::SetText(r.m_OrderID, orderNo);
            pc::SetText(r.m_InvestorID, client);
            if (it != nullptr) {
                pc::SetText(r.m_ExchOrderID, it->exchangeOrderNo);
                pc::SetText(r.m_ExchangeID, pc::ExchangeToCode(it->exchange));
                r.m_Product = it->product;
                r.m_OrderSide = it->side;
                if (it->instrument != nullptr) {
                    pc::SetText(r.m_Symbol,
                                it->product == 2 ? Unique(it->instrument) : it->instrument->symbol);
                    pc::SetText(r.m_DisplaySymbol, QueryContractText(*it->instrument));
                    r.m_CIFCode = pc::CIFCodeFromCode(it->instrument->instrumentClass);
                }
                std::vector<const gen::BookOrderEvent*> events;
                for (const auto& e : it->events) {
                    events.push_back(&e);
                }
                // The rows resume on the event's date and stamp. The events of one order therefore
                // need ascending and distinct stamps, which is what SessionOrder gives the ones it
                // builds.
                for (const auto* e : PageAfter(events, q.m_TransactionDate, q.m_TransactionTime,
                                               PageRows(106, 145), &more)) {
                    pc::TOrderTrailRec row;
                    pc::SetText(row.m_OrderID, orderNo);
                    pc::SetText(row.m_LastModifyUserId, StepUser(e, it->client));
                    FillEvent(row, *e, it->orderType, it->positionKind);
                    r.AddEntry(row);
                }
            }
            r.m_EndOfBlock = more ? 'N' : 'Y';
            r.m_NoofRecords = static_cast<int16_t>(r.EntryCount());
            body = Packed(r);
        }
    }
    request.Reply(request.BuildReply(code, body));
}

// A row's name: the symbol, and where the exchange lists it more than once the series (or the
// special board) after it, so that each line is a row of its own ("ABC-EQ", "ABC-N2").
std::string CircuitRowName(const gen::Instrument& i, int linesOfSymbol) {
    // A symbol listed once is returned whole. Otherwise the result is cut to 12 characters, so
    // "LONGSYMBOL" with series "EQ" becomes "LONGSYMBOL-E". An empty board and the codes "NR" and
    // "SP" are not special, and use the series.
    if (linesOfSymbol <= 1) {
        return i.symbol;
    }
    const bool special = !i.board.empty() && i.board != "NR" && i.board != "SP";
    return (i.symbol + "-" + (special ? i.board : i.series)).substr(0, 12);
}

void BookQueriesImpl::OnCircuit(Request& request) {
    pc::TCftPriceReqClass q;
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        // This query is about instruments and not a client, so Allowed is not used. A set response
        // code takes precedence over 97, the answer to a body that cannot be unpacked.
        if (!Unpacked(request, q) || rc_ != 0) {
            request.Reply(request.BuildReply("CFTPRICP", {}, rc_ != 0 ? rc_ : 97));
            return;
        }
        std::vector<const gen::Instrument*> equities;
        std::map<std::string_view, int> lines;  // the exchange's lines of each symbol
        for (const gen::Instrument& i : universe_.instruments) {
            const bool equity =
                i.segment == gen::Segment::NseEquity || i.segment == gen::Segment::BseEquity ||
                i.segment == gen::Segment::RixEquity || i.segment == gen::Segment::VeyEquity;
            if (equity && pc::ExDestinationFromCode3(i.exchange) == q.m_ExchangeID) {
                // Counted before the resume test, so that instruments sent on earlier pages still
                // count. Otherwise a symbol with two lines could be "ABC-EQ" on one page and plain
                // "ABC" on the next.
                ++lines[i.symbol];
                if (i.token > q.m_MktInstrNo) {
                    equities.push_back(&i);
                }
            }
        }
        // The resume point here is a token and not a date and stamp, so the rows go out in token
        // order and the last token sent marks the place.
        std::sort(equities.begin(), equities.end(),
                  [](const auto* a, const auto* b) { return a->token < b->token; });
        const size_t rows = std::min(equities.size(), PageRows(7, 24));
        pc::TCftPriceRespClass r;
        // Compares with the full number of matches, so this has to come before the list is cut to
        // the page.
        r.m_EndOfBlock = rows < equities.size() ? 'N' : 'Y';
        r.m_CountOfRsp = static_cast<int16_t>(rows);
        equities.resize(rows);
        // The band and the last price as the broadcast has them: an arrow in the tracker is a
        // price at its limit.
        std::set<std::string, std::less<>> wanted;
        for (const gen::Instrument* i : equities) {
            wanted.insert(std::to_string(i->token));
        }
        std::map<std::string, InstrumentState, std::less<>> market;
        if (const auto feed = BroadcastFeedOf(simulator_)) {
            for (InstrumentState& st : feed->States([&](const InstrumentState& st) {
                     return !st.isIndex && st.exchange == q.m_ExchangeID &&
                            wanted.contains(st.symbol);
                 })) {
                market.emplace(st.symbol, std::move(st));
            }
        }
        for (const gen::Instrument* i : equities) {
            pc::TFilterPriceInfo p;
            pc::SetText(p.m_Symbol, CircuitRowName(*i, lines[i->symbol]));
            // An instrument that the feed has no state for is still listed, with its band and last
            // price left as constructed.
            const auto st = market.find(std::to_string(i->token));
            if (st != market.end()) {
                p.m_PriceFilterHigh = st->second.upperCircuit;
                p.m_PriceFilterLow = st->second.lowerCircuit;
                p.m_LTP = st->second.lastPrice;
            }
            r.AddEntry(p);
            // Overwritten on each turn, so that it ends as the token of the last row. The next
            // request sends it back as the token to start after.
            r.m_LastMkiNo = i->token;
        }
        body = Packed(r);
    }
    request.Reply(request.BuildReply("CFTPRICP", body));
}

void BookQueriesImpl::OnLimits(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        // The request body is not read and no client is checked: the limits sent are the same for
        // whoever asks, and go out in one reply without paging.
        if (rc_ != 0) {
            request.Reply(request.BuildReply("TRDLIMRP", {}, rc_));
            return;
        }
        pc::TTraderLimitResponse r;
        r.m_LmDate = universe_.sessionDate;
        r.m_LmTime = simulator_.Time();
        for (const gen::TraderLimit& l : books_.limits) {
            pc::TTraderLimitResponseRec row;
            row.m_Product = l.product;
            row.m_MaxQtyPerOrder = l.maxQtyPerOrder;
            row.m_MaxQtyPerDay = l.maxQtyPerDay;
            row.m_MaxOrderValuePerOrder = l.maxOrderValuePerOrder;
            row.m_MaxOrderValuePerDay = l.maxOrderValuePerDay;
            row.m_MaxBuyTradeValuePerDay = l.maxBuyValuePerDay;
            row.m_MaxSellTradeValuePerDay = l.maxSellValuePerDay;
            row.m_MaxNetTradeValuePerDay = l.maxNetValuePerDay;
            row.m_MaxGrossTradeValuePerDay = l.maxGrossValuePerDay;
            row.m_CumOrderQty = l.cumOrderQty;
            row.m_CumOrderValue = l.cumOrderValue;
            row.m_CumBuyTradeValue = l.cumBuyValue;
            row.m_CumSellTradeValue = l.cumSellValue;
            row.m_CumNetTradeValue = l.cumNetValue;
            row.m_CumGrossTradeValue = l.cumGrossValue;
            r.AddEntry(row);
        }
        r.m_NoOfProducts = static_cast<int16_t>(r.EntryCount());
        body = Packed(r);
    }
    request.Reply(request.BuildReply("TRDLIMRP", body));
}

void BookQueriesImpl::OnExerciseOrders(Request& request) {
    ExerciseQuery<pc::TExerciseOrdersReq, pc::TExerciseOrdersResp>(
        request, "EXRQRYRP", books_.exercises, 130, [](const gen::BookExercise& e) {
            pc::TExerciseOrdersRespRec row;
            pc::SetText(row.m_pelkORderID, e.orderNo);
            pc::SetText(row.m_ExchangeOrdID, e.exchangeOrderNo);
            pc::SetText(row.m_ClientID, e.client);
            pc::SetText(row.m_LmUserID, StepUser(nullptr, e.client));
            // Both symbol fields carry the option's token as text, and are empty when the option
            // is not in the universe.
            pc::SetText(row.m_Symbol, Unique(e.option));
            pc::SetText(row.m_DisplaySymbol, Unique(e.option));
            row.m_ExcOrdQty = e.quantity;
            row.m_ExerciseFlag = e.flag;
            row.m_OrderStatus = e.status;
            row.m_EXchLmDate = e.date;
            row.m_EXchLmTime = e.time;
            row.m_PelkLmDate = e.date;
            row.m_LastModTime = e.stamp;
            return row;
        });
}

void BookQueriesImpl::OnExerciseTrades(Request& request) {
    ExerciseQuery<pc::TExerciseTradesReq, pc::TExerciseTradesResP>(
        request, "EXRASQRP", books_.assignments, 53, [](const gen::BookAssignment& a) {
            pc::TExerciseTradesRespRec row;
            pc::SetText(row.m_Symbol, Unique(a.option));
            row.m_ExcAssignDate = a.date;
            pc::SetText(row.m_ClientID, a.client);
            row.m_AssignmentFlag = a.flag;
            row.m_ExAssignQty = a.quantity;
            row.m_Amount = a.amount;
            row.m_PelkLmDate = a.date;
            row.m_LastModTime = a.stamp;
            return row;
        });
}

void BookQueriesImpl::OnConversions(Request& request) {
    cq::TConvertToDeliveryQueryQ q;
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        std::string client;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("CTODQRYP", {}, 97));
            return;
        }
        if (!Allowed(request, "CTODQRYP", &client)) {
            return;
        }
        const std::string symbol(pc::TrimPad(pc::GetText(q.m_Symbol), ' '));
        std::vector<const gen::BookConversion*> mine;
        for (const gen::BookConversion& c : books_.conversions) {
            if (c.client == client && InRange(c.date, q.m_StartDate, q.m_EndDate) &&
                (symbol.empty() || symbol == Unique(c.instrument))) {
                mine.push_back(&c);
            }
        }
        bool more = false;
        const auto page =
            PageAfter(mine, q.m_TransactDate, q.m_LastModTime, PageRows(3, 123), &more);
        cq::Tconverttodeliveryresponse r;
        r.m_EndOfBlock = more ? 'N' : 'Y';
        r.m_NoofRecords = static_cast<int16_t>(page.size());
        for (const gen::BookConversion* c : page) {
            cq::TCTDRecord row;
            pc::SetText(row.m_Symbol, Unique(c->instrument));
            row.m_ExDestination = c->exchange;
            row.m_BuySell = c->side;
            row.m_ConvertQty = c->quantity;
            row.m_TradeDate = c->tradeDate;
            row.m_Status = c->status;
            row.m_SettlementNO = 1;
            row.m_Respcode = c->responseCode;
            row.m_TransactDate = c->date;
            // Together with the date above it, this is what PageAfter resumes on, so it must be
            // the stamp by which the conversions are sorted.
            row.m_LastModTime = c->stamp;
            pc::SetText(row.m_UserCode, c->client);
            row.m_Product = 2;
            pc::SetText(row.m_Remarks, c->remarks);
            pc::SetText(row.m_SenderUser, c->sender);
            r.AddEntry(row);
        }
        body = Packed(r);
    }
    request.Reply(request.BuildReply("CTODQRYP", body));
}

// The model of a simulator, built at first use from the universe of its seed.
struct BookSlot {
    // Must be set before Get is called, since Get reads the seed and date through it;
    // RegisterBookQueryFamily does so right after creating the slot.
    Simulator* simulator = nullptr;
    std::mutex mutex;
    std::shared_ptr<BookQueriesImpl> books;

    std::shared_ptr<BookQueriesImpl> Get() {
        // Held during the build, so that two first requests arriving together produce one model
        // and the second waits for it. Later calls just copy the pointer.
        const std::lock_guard lock(mutex);
        if (!books) {
            const gen::Universe universe =
                gen::BuildUniverse(simulator->options().seed, gen::Size::Small, simulator->Date());
            books = std::make_shared<BookQueriesImpl>(*simulator, universe);
        }
        return books;
    }
};

std::mutex gRegistryMutex;
// Weak pointers, so the registry does not keep a slot alive; the handlers and switches registered
// with the simulator own it through their captures. Once those are gone, lock() gives null even
// though the entry is still in the map.
std::map<const Simulator*, std::weak_ptr<BookSlot>> gRegistry;

}  // namespace

void RegisterBookQueryFamily(Simulator& simulator) {
    auto slot = std::make_shared<BookSlot>();
    slot->simulator = &simulator;
    {
        const std::lock_guard lock(gRegistryMutex);
        // Assignment and not insertion, so a stale entry left under the same address is replaced
        // by the new slot.
        gRegistry[&simulator] = slot;
    }
    using Handler = void (BookQueriesImpl::*)(Request&);
    const std::pair<const char*, Handler> handlers[] = {
        {"TRDQRYRQ", &BookQueriesImpl::OnTrades},
        {"ORBQRYRQ", &BookQueriesImpl::OnOrders},
        {"ORDHISRQ", &BookQueriesImpl::OnHistory},
        {"CFTPRICQ", &BookQueriesImpl::OnCircuit},
        {"TRDLIMRQ", &BookQueriesImpl::OnLimits},
        {"EXRQRYRQ", &BookQueriesImpl::OnExerciseOrders},
        {"EXRASQRQ", &BookQueriesImpl::OnExerciseTrades},
        {"CTODQRYQ", &BookQueriesImpl::OnConversions},
    };
    for (const auto& entry : handlers) {
        const auto handler = entry.second;
        simulator.Handle(entry.first,
                         [slot, handler](Request& r) { ((*slot->Get()).*handler)(r); });
    }
    AddQuerySwitches(
        simulator, "query", [slot](int rows) { slot->Get()->SetPageSize(rows); },
        [slot](int32_t rc) { slot->Get()->SetResponseCode(rc); });
}

// Gives null for a simulator that was never registered here, or whose slot has been released.
// Otherwise it builds the model if that has not been done yet.
std::shared_ptr<BookQueries> BookQueriesOf(const Simulator& simulator) {
    std::shared_ptr<BookSlot> slot;
    {
        const std::lock_guard lock(gRegistryMutex);
        const auto it = gRegistry.find(&simulator);
        if (it == gRegistry.end()) {
            return nullptr;
        }
        slot = it->second.lock();
    }
    // Runs after the registry lock is released, so that building one simulator's model does not
    // block lookups for others.
    return slot ? slot->Get() : nullptr;
}

int32_t ConvertibleQuantity(const std::vector<gen::BookTrade>& trades,
                            const ConversionTaken& conversion, int32_t sessionDate) {
    // Nets the position in 64 bits: trades of 100 and 50 on the conversion's side and 30 on the
    // other give 120. Asked for the opposite side, the same trades give -120, which the clamp
    // turns into 0, so only the side that is really open can be converted. Given the list from
    // PositionTrades, quantities already converted no longer count, as their position kind is 0.
    int64_t open = 0;
    for (const gen::BookTrade& t : trades) {
        if (ConvertedFrom(t, conversion, sessionDate)) {
            open += t.side == conversion.side ? t.quantity : -static_cast<int64_t>(t.quantity);
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(open, 0, INT32_MAX));
}

std::string QueryContractText(const gen::Instrument& i) {
    // An instrument without an expiry, such as an equity, has no contract text.
    if (i.expiry.empty()) {
        return {};
    }
    // The kind letter the workstation reads the contract's type by: the product code's first
    // letter, save commodity futures ("CFT", 'M') and interest-rate futures ("IRD", 'R').
    const char kind = i.productCode == "CFT"   ? 'M'
                      : i.productCode == "IRD" ? 'R'
                      : i.productCode.empty()  ? 'S'
                                               : i.productCode.front();
    std::string expiry;
    for (char c : i.expiry) {
        // Only digits are kept, so separators in the expiry drop out. The cast matters because
        // isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            expiry.push_back(c);
        }
    }
    std::string text = std::string(1, kind) + expiry;
    // With product code "OPT", expiry "30-06-27" and strike "150" the text is "O300627150". For
    // the class "FX", or without a strike, it stops after the expiry digits.
    if (i.instrumentClass != "FX" && !i.strikeText.empty()) {
        text += i.strikeText;
    }
    return text;
}

}  // namespace pelk::sim
