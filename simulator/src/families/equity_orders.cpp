// The equity order family: order add, modify, cancel, bulk delete and convert to delivery,
// answered by a price-time matching engine per instrument over the seeded market.
#include "pelk/sim/equity_orders.h"

#include "order_dialect.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "family_slot.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_notification.h"
#include "pelk/gen/day_book.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/gen/start_of_day.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/control.h"
#include "pelk/sim/market_books.h"
#include "pelk/sim/notifications.h"
#include "query_replies.h"

namespace pelk::sim {
namespace {

namespace pc = common;

// Status indices of the order status table.
constexpr int32_t kPending = 0;
constexpr int32_t kPartiallyExecuted = 1;
constexpr int32_t kFullyExecuted = 2;
constexpr int32_t kCanceled = 3;
constexpr int32_t kCancelRequested = 4;
constexpr int32_t kRequested = 7;
constexpr int32_t kModifyRequested = 9;
// The sub-status of an order with no request in flight, as the derivative family sends it.
constexpr int32_t kNoSubStatus = 11;
constexpr int32_t kSquareOffAction = 2;  // the bulk request's other action cancels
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
constexpr int32_t kOrderNotFound = 16;
constexpr int32_t kAlreadyExecuted = 17;
constexpr int32_t kAlreadyCancelled = 18;
constexpr int32_t kDefaultExchangeReject = 27;
constexpr int32_t kNoData = 100;
// An order that would trade with an opposite order of its own client is refused whole.
constexpr int32_t kSelfTrade = 23;
constexpr std::string_view kSelfTradeText = "Self trade not allowed";
// The price band: further than this share of the reference price from it, in percent.
constexpr int64_t kBandPercent = 20;
// An option's band is never narrower than the ticks the broadcast's depth reaches either way.
constexpr int64_t kOptionBandTicks = 20;
constexpr std::string_view kOffTickText = "Price is not a multiple of the tick size";
constexpr int32_t kInvalidValidity = 13;
constexpr std::string_view kValidityText = "Invalid time in force";
// The time-in-force positions with a code; one past them is the blank code (no fill type
// named), anything further a code the table does not hold.
constexpr int32_t kBlankTimeInForce = 10;

// A price the exchange does not take: a limit price or a trigger that is no whole number of
// ticks. Market orders carry no price of their own.
bool OffTick(int32_t orderType, int64_t price, int64_t trigger, int32_t tickSize1e4) {
    const int64_t tick = std::max(1, tickSize1e4);
    const bool limitOff = (orderType == kLimit || orderType == kStopLimit) && price % tick != 0;
    const bool triggerOff =
        (orderType == kStopMarket || orderType == kStopLimit) && trigger % tick != 0;
    return limitOff || triggerOff;
}

// What the exchange refuses in a price or validity, as its code and text; code 0 when nothing.
struct FieldRefusal {
    int32_t code = 0;
    std::string_view text;
};
FieldRefusal RefusedFields(const pc::EquityOrderFields& q, int32_t tickSize1e4) {
    if (OffTick(q.m_OrderType, q.m_Price, q.m_StopPx, tickSize1e4)) {
        return {kInvalidPrice, kOffTickText};
    }
    if (q.m_TimeInForce < 0 || q.m_TimeInForce > kBlankTimeInForce) {
        return {kInvalidValidity, kValidityText};
    }
    return {};
}

// The equity family's own codes and layouts.
const OrderDialect kEquityDialect{"EQORADRP",
                                  "EQORADNO",
                                  "EQORTGNO",
                                  "EQORARNO",
                                  "EQORARNO",
                                  "EQORMORP",
                                  "EQORMONO",
                                  "EQORRJRP",
                                  "EQORRJNO",
                                  "EQORCARP",
                                  "EQORCANO",
                                  "EQORRJRP",
                                  "EQORRJNO",
                                  "TRDEXCNO",
                                  pc::kEquityOrderAddResponseLayout,
                                  pc::kEquityOrderAddRejectResponseLayout,
                                  pc::kEquityOrderModAcceptLayout,
                                  pc::kEquityOrderCancelResponseLayout,
                                  pc::kEquityOrderCancelAcceptLayout,
                                  pc::kEquityOrderRejectionResLayout};

std::vector<uint8_t> PackAs(const pc::MessageLayout& layout, const pc::EquityOrderFields& m) {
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

    bool Open() const {
        return status == kPending || status == kPartiallyExecuted || status == kRequested ||
               status == kModifyRequested;
    }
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
    std::weak_ptr<Session> session;  // notification; else a reply to the request
    std::string code;
    std::vector<uint8_t> body;
    int32_t responseCode = 0;
    bool reply = false;
};

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    std::vector<uint8_t> out(2048);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    const auto message = request.message();
    if (message.size() < hdr::kSize) {
        return false;
    }
    int offset = 0;
    return m.Unpack(message.subspan(hdr::kSize), &offset) >= 0;
}

class EquityOrdersImpl final : public EquityOrders {
public:
    EquityOrdersImpl(Simulator& simulator, const gen::Universe& universe,
                     std::shared_ptr<BroadcastFeed> feed)
        : simulator_(simulator),
          universe_(universe),
          feed_(std::move(feed)),
          matching_(feed_ ? &feed_->books() : &ownBooks_) {
        for (const gen::Instrument& i : universe_.instruments) {
            InstrumentBook book;
            book.instrument = &i;
            book.symbol = std::to_string(i.token);
            book.exchange = pc::ExDestinationFromCode3(i.exchange);
            book.lastPrice = std::max(std::max(1, i.tickSize1e4), i.basePrice1e4);
            books_.emplace(book.symbol, std::move(book));
        }
        for (const std::string& id : KnownInvestors(simulator)) {
            investors_.insert(id);
        }
        const gen::DayBook day = gen::BuildDayBook(universe_, simulator.options().seed);
        for (size_t n = 0; n < day.orders.size(); ++n) {
            dayOrders_.push_back(DayOrderOf(day.orders[n], n, universe_.sessionDate));
        }
        const std::vector<gen::DaySpreadOrder> spreads =
            gen::BuildDaySpreads(universe_, simulator.options().seed);
        for (size_t n = 0; n < spreads.size(); ++n) {
            dayOrders_.push_back(DaySpreadOrderOf(spreads[n], n));
        }
        for (const gen::DayTrade& t : day.trades) {
            trades_.push_back(DayTradeOf(t, universe_.sessionDate));
        }
        const gen::InvestorBooks listed =
            gen::BuildInvestorBooks(universe_, day, simulator.options().seed);
        for (const gen::BookSpreadOrder& s : listed.spreads) {
            // On the spread contract of its legs; a pair of legs the master has no contract for
            // stands on its near leg.
            const auto contract =
                std::find_if(universe_.instruments.begin(), universe_.instruments.end(),
                             [&](const gen::Instrument& i) {
                                 return i.spreadBuyToken == s.nearLeg->token &&
                                        i.spreadSellToken == s.farLeg->token;
                             });
            listedSpreads_.push_back(ListedSpreadOrderOf(
                s, contract != universe_.instruments.end() ? *contract : *s.nearLeg));
        }
        nextOrder_ = day.orders.size() + 1;
    }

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

    void SetLastPrice(std::string_view unique, int32_t price) override {
        std::vector<Outgoing> out;
        {
            const std::lock_guard lock(mutex_);
            const auto it = books_.find(std::string(unique));
            if (it == books_.end()) {
                return;
            }
            InstrumentBook& book = it->second;
            WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
                book.lastPrice = price;
                TriggerStops(book, m, change, out);
            });
        }
        Send(nullptr, out);
    }

    std::string StateDump() const override {
        const std::lock_guard lock(mutex_);
        std::vector<const SimOrder*> all;
        for (const auto& [number, o] : orders_) {
            all.push_back(o.get());
        }
        std::sort(all.begin(), all.end(),
                  [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
        std::ostringstream out;
        for (const SimOrder* o : all) {
            const auto session = o->session.lock();
            const auto book = books_.find(o->unique);
            const std::string symbol =
                book == books_.end() ? std::string("?") : book->second.instrument->symbol;
            out << "order " << o->orderNo << " exchange-order " << o->exchangeOrderNo << " session "
                << (session ? std::to_string(session->number) : "-") << " user "
                << (session ? session->user : "-") << " request " << o->received;
            if (!o->changed.empty()) {
                out << " last " << o->changed;
            }
            out << " client " << o->client << " token " << o->unique << " symbol " << symbol
                << " exchange " << o->exchange << " product " << o->product << " cif " << o->cif
                << " side " << (o->Buy() ? "buy" : "sell") << " type " << o->orderType
                << " position " << o->positionKind << " qty " << o->quantity << " price "
                << o->price << " stop " << o->stop << " disclosed " << o->maxFloor << " minqty "
                << o->minQty << " tif " << o->timeInForce << " expiry " << o->expiry << " clordid "
                << o->clOrdId << " settlor " << o->settlor << " reference " << o->reference
                << " status " << o->status << " leaves " << o->leaves << " traded " << o->cum
                << " average " << o->Average() << "\n";
        }
        return out.str() + "ok";
    }

    bool ChangeOwnership(std::string_view orderNo) override {
        std::vector<Outgoing> out;
        {
            const std::lock_guard lock(mutex_);
            SimOrder* o = Find(orderNo);
            if (o == nullptr) {
                return false;
            }
            pc::TEquityOrderCancelResp m;
            FillConfirm(m, *o);
            m.SetBrokerType(1);
            out.push_back(Note(*o, "OROWCHNO", Packed(m)));
        }
        Send(nullptr, out);
        return true;
    }

    std::vector<DayOrderRecord> OrdersOfDay() const override {
        const std::lock_guard lock(mutex_);
        std::vector<DayOrderRecord> all = dayOrders_;
        std::vector<const SimOrder*> session;
        for (const auto& [number, o] : orders_) {
            session.push_back(o.get());
        }
        std::sort(session.begin(), session.end(),
                  [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
        for (const SimOrder* o : session) {
            DayOrderRecord r;
            r.orderNo = o->orderNo;
            r.exchangeOrderNo = o->exchangeOrderNo;
            r.clOrdId = o->clOrdId;
            r.client = o->client;
            r.unique = o->unique;
            const auto book = books_.find(o->unique);
            r.instrument = book == books_.end() ? nullptr : book->second.instrument;
            r.product = o->product;
            r.cif = o->cif;
            r.exchange = o->exchange;
            r.positionKind = o->positionKind;
            r.orderType = o->orderType;
            r.side = o->side;
            r.price = o->price;
            r.stop = o->stop;
            r.quantity = o->quantity;
            r.executed = o->cum;
            r.average = o->Average();
            r.status = o->status;
            r.subStatus = o->subStatus;
            r.timeInForce = o->timeInForce;
            r.date = Today();
            r.time = ChangeTime(o->timestamp);
            r.stamp = o->timestamp;
            r.spread = o->dialect->spread;
            r.events = o->events;
            all.push_back(std::move(r));
        }
        return all;
    }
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
    void QuotesMoved(const std::vector<BroadcastFeed::Moved>& moved) {
        std::vector<Outgoing> out;
        {
            const std::lock_guard lock(mutex_);
            for (const BroadcastFeed::Moved& m : moved) {
                const auto it = books_.find(m.symbol);
                if (it == books_.end() || it->second.exchange != m.exchange) {
                    continue;
                }
                InstrumentBook& book = it->second;
                if (book.resting == 0 && book.stops.empty()) {
                    continue;  // nothing of the engine's for the market to reach
                }
                WithBook(book, out, [&](MatchingBook& b, BookChange& change) {
                    if (fill_ == FillMode::Market && b.last() != 0) {
                        book.lastPrice = b.last();
                        TriggerStops(book, b, change, out);
                    }
                });
            }
        }
        const UnpromptedNotices unprompted;
        Send(nullptr, out);
    }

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
    std::vector<OpenPosition> OpenPositions(const pc::TEquityOrderBulkDeleteRequest& q) const;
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
    SimOrder* FindOrAdopt(std::string_view orderNo, const OrderDialect& d) {
        if (SimOrder* o = Find(orderNo)) {
            return o;
        }
        const std::string number(pc::TrimPad(orderNo, ' '));
        const auto open = [&](const DayOrderRecord& r) {
            return r.orderNo == number && r.spread == d.spread && r.product == d.product &&
                   (r.status == kPending || r.status == kPartiallyExecuted) &&
                   books_.contains(r.unique);
        };
        std::vector<DayOrderRecord>* from = &dayOrders_;
        auto day = std::find_if(dayOrders_.begin(), dayOrders_.end(), open);
        if (day == dayOrders_.end()) {
            from = &listedSpreads_;
            day = std::find_if(listedSpreads_.begin(), listedSpreads_.end(), open);
            if (day == listedSpreads_.end()) {
                return nullptr;
            }
        }
        auto owned = std::make_unique<SimOrder>();
        SimOrder& o = *owned;
        o.dialect = &d;
        o.received = "day";
        o.orderNo = day->orderNo;
        o.exchangeOrderNo = day->exchangeOrderNo;
        o.clOrdId = day->clOrdId;
        o.client = day->client;
        o.unique = day->unique;
        o.product = day->product;
        o.cif = day->cif;
        o.exchange = day->exchange;
        o.positionKind = day->positionKind;
        o.orderType = day->orderType;
        o.side = day->side;
        o.price = day->price;
        o.stop = day->stop;
        o.quantity = day->quantity;
        o.cum = day->executed;
        o.leaves = day->quantity - day->executed;
        o.value = static_cast<int64_t>(day->average) * day->executed;
        o.timeInForce = day->timeInForce;
        o.status = day->status;
        o.subStatus = kNoSubStatus;
        o.timestamp = day->stamp;
        o.arrival = ++arrivals_;
        o.bookId = ++bookIds_;
        // Its history begins with the order as the day left it.
        Record(o, "EN");
        from->erase(day);
        return orders_.emplace(o.orderNo, std::move(owned)).first->second.get();
    }
    int32_t Now() const { return simulator_.Time(); }
    int32_t Today() const { return simulator_.Date(); }

    Outgoing Note(const SimOrder& o, std::string code, std::vector<uint8_t> body) {
        return {o.session, std::move(code), std::move(body), 0, false};
    }
    static Outgoing Answer(std::string code, std::vector<uint8_t> body, int32_t rc = 0) {
        return {{}, std::move(code), std::move(body), rc, true};
    }

    // Replies to the request first, then the notifications, each in its own NOTIFREP.
    void Send(Request* request, const std::vector<Outgoing>& out) {
        const auto chain = NotificationsOf(simulator_);
        for (const Outgoing& o : out) {
            if (o.code.empty()) {
                continue;
            }
            if (o.reply) {
                if (request != nullptr) {
                    request->Reply(request->BuildReply(o.code, o.body, o.responseCode));
                }
                continue;
            }
            const auto session = o.session.lock();
            if (session && chain) {
                chain->Send(session, {NotificationSpec{o.code, o.body}});
            }
        }
    }

    // The fields every add answer carries.
    void FillAdd(pc::EquityOrderFields& m, const SimOrder& o) const {
        const int32_t today = Today();  // once: each call reads the clock and the calendar
        m.SetPelkOrderID(o.orderNo);
        m.SetSecondaryOrderID(o.exchangeOrderNo);
        m.SetOrderID(o.clOrdId);
        m.SetClOrdID(o.clOrdId);
        m.SetClientID(o.client);
        m.SetLegNo(0);
        m.SetOrderLegNo(0);
        FillInstrument(m, o);
        m.SetMktProtection(o.protection);
        m.SetExchSubmitDate(today);
        m.SetOrderStatus(o.status);
        m.SetSubOrderStatus(o.subStatus);
        m.SetSettid(o.settlor);
        m.SetBrokerType(o.brokerType);
        m.SetExchgLMDate(today);
        m.SetExchgLMTime(Now());
        m.SetReferenceid(o.reference);
        m.SetLastTransDate(today);
        m.SetTimestamp(o.timestamp);
    }
    void FillInstrument(pc::EquityOrderFields& m, const SimOrder& o) const {
        m.SetSymbol(o.unique);
        m.SetProduct(o.product);
        m.SetCIFCode(o.cif);
        m.SetExDestination(o.exchange);
        m.SetCashMargin(o.positionKind);
        m.SetOrderType(o.orderType);
        m.SetOrderVerb(o.side);
        m.SetPrice(o.price);
        m.SetStopPx(o.stop);
        m.SetOrderQty(o.quantity);
        m.SetLeavesQty(o.leaves);
        m.SetCumQty(o.cum);
        m.SetMaxFloor(o.maxFloor);
        m.SetMinQty(o.minQty);
        m.SetExecInst(0);
        m.SetCapacity(1);
        m.SetTimeInForce(o.timeInForce);
        m.SetExpiryDate(o.expiry);
    }
    // The modify and cancel confirmations.
    void FillConfirm(pc::EquityOrderFields& m, const SimOrder& o) const {
        m.SetPelkOrderID(o.orderNo);
        m.SetSecondaryOrderID(o.exchangeOrderNo);
        m.SetClOrdID(o.clOrdId);
        m.SetClientID(o.client);
        FillInstrument(m, o);
        m.SetOrderStatus(o.status);
        m.SetSubOrderStatus(o.subStatus);
        m.SetReferenceid(o.reference);
        m.SetExchSubmitDate(Today());
        m.SetExchgLMDate(Today());
        m.SetExchgLMTime(Now());
        m.SetDate(Today());
        m.SetTimestamp(o.timestamp);
        m.SetBrokerType(o.brokerType);
    }
    std::vector<uint8_t> Rejection(const OrderDialect& d, const SimOrder* o,
                                   std::string_view orderNo, std::string_view client,
                                   int32_t product, char by, int32_t code, int32_t response,
                                   std::string_view text) const {
        pc::EquityOrderFields m;
        m.SetPelkOrderID(orderNo);
        m.SetClientID(client);
        m.SetProduct(product);
        if (o != nullptr) {
            m.SetSecondaryOrderID(o->exchangeOrderNo);
            m.SetClOrdID(o->clOrdId);
            m.SetExDestination(o->exchange);
            m.SetOrderStatus(o->status);
            m.SetReferenceid(o->reference);
        } else {
            m.SetExDestination(0);
            m.SetOrderStatus(5);
        }
        m.SetRejectBy(by);
        m.SetRejectCode(code);
        m.SetRejectResponse(response);
        m.SetExchDate(Today());
        m.SetExchTime(Now());
        m.SetDate(Today());
        m.SetTimestamp(NextStamp());
        m.SetRejectText(text);
        return PackAs(d.rejection, m);
    }
    std::vector<uint8_t> AddRejection(const OrderDialect& d, const pc::EquityOrderFields& request,
                                      const SimOrder* o, char by, int32_t code,
                                      std::string_view text) const {
        pc::EquityOrderFields m = request;
        if (o != nullptr) {
            m.SetPelkOrderID(o->orderNo);
            m.SetSecondaryOrderID(o->exchangeOrderNo);
        }
        m.SetOrderID(request.m_ClOrdID);
        m.SetClOrdID(request.m_ClOrdID);
        m.SetLeavesQty(0);
        m.SetOrderStatus(5);
        m.SetSubOrderStatus(5);
        m.SetRejectCode(code);
        m.SetRejectBy(by);
        m.SetRejectText(text);
        m.SetExchgLMDate(Today());
        m.SetExchgLMTime(Now());
        m.SetLastTransDate(Today());
        m.SetTimestamp(NextStamp());
        return PackAs(d.addReject, m);
    }
    int64_t NextStamp() const { return static_cast<int64_t>(Now()) * 1000 + (stamp_++ % 1000); }
    // The exchange time (hhmmssmmm) of the change that set a stamp of NextStamp.
    static int32_t ChangeTime(int64_t stamp) { return static_cast<int32_t>(stamp / 1000); }

    // One event of the order's history, as the order stands after it. Each event keeps a stamp
    // of its own, later than the one before, so a history read in pages resumes after it.
    void Record(SimOrder& o, const char* code, int32_t rejectCode = 0) const {
        gen::BookOrderEvent e;
        e.stamp = o.timestamp;
        if (!o.events.empty() && e.stamp <= o.events.back().stamp) {
            e.stamp = o.events.back().stamp + 1;
        }
        e.date = Today();
        e.time = ChangeTime(e.stamp);
        e.event = code;
        e.quantity = o.quantity;
        e.leaves = o.leaves;
        e.executed = o.cum;
        e.price = o.price;
        e.avgPrice = o.Average();
        e.rejectCode = rejectCode;
        o.events.push_back(std::move(e));
    }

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
                      std::vector<Outgoing>& out) {
        const auto it = resting_.find(fill.resting);
        if (it == resting_.end()) {
            return;
        }
        SimOrder& o = *it->second;
        Trade(book, o, fill.quantity, fill.price, out);
        if (o.leaves == 0) {
            resting_.erase(it);
            --book.resting;
        }
    }

    void Rest(InstrumentBook& book, MatchingBook& m, SimOrder& o) {
        m.Rest(o.bookId, o.client, o.Buy(), o.price, o.leaves);
        if (resting_.emplace(o.bookId, &o).second) {
            ++book.resting;
        }
    }
    void Unrest(InstrumentBook& book, MatchingBook& m, const SimOrder& o) {
        m.Remove(o.bookId);
        if (resting_.erase(o.bookId) > 0) {
            --book.resting;
        }
        std::erase(book.stops, &o);
    }

    // The order as the matching book meets it: a market order has no limit.
    static MatchingBook::Order Meeting(const SimOrder& o) {
        return {o.client, o.Buy(), o.orderType == kMarket ? 0 : o.price, o.leaves};
    }
    // Whether the order would trade with an opposite order of its own client.
    bool SelfTrade(const MatchingBook& m, const SimOrder& o) const {
        return fill_ == FillMode::Market && m.MeetsOwn(Meeting(o));
    }
    // Whether the order's price lies outside its instrument's band. The reference is the
    // previous close, as the published bands give it; an option's premium moves by whole ticks
    // however small it is, so its band is taken around its premium now, the book's last price,
    // and reaches at least the ticks the depth shows. Orders without a price have no band.
    bool OutsideBand(const InstrumentBook& book, const pc::EquityOrderFields& q,
                     const MatchingBook* m = nullptr) const {
        if (q.m_OrderType == kMarket || q.m_OrderType == kStopMarket) {
            return false;
        }
        const gen::Instrument& i = *book.instrument;
        const bool option =
            i.instrumentClass.starts_with("OC") || i.instrumentClass.starts_with("OP");
        int64_t reference = i.basePrice1e4;
        if (option) {
            int32_t last = 0;
            if (m != nullptr) {
                last = m->last();
            } else {
                matching_->Use(book.symbol, [&](const MatchingBook& b) { last = b.last(); });
            }
            reference = last != 0 ? last : reference;
        }
        const int64_t away = std::llabs(static_cast<int64_t>(q.m_Price) - reference);
        const bool beyond = away * 100 > reference * kBandPercent;
        return option ? beyond && away > kOptionBandTicks * std::max(1, i.tickSize1e4) : beyond;
    }

    // The price a market order takes at once when trades are forced: the other side's best.
    static int32_t MarketPrice(const InstrumentBook& book, const MatchingBook& m, bool buy) {
        const int32_t best = m.Best(!buy);
        return best != 0 ? best : book.lastPrice;
    }

    // Trades the order's open quantity and rests what is left. What the market cannot give a
    // market order is cancelled: it never rests.
    void Match(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
               std::vector<Outgoing>& out) {
        if (fill_ == FillMode::Full || fill_ == FillMode::Partial) {
            const int32_t lot = std::max(1, book.instrument->lotSize);
            const int32_t qty =
                fill_ == FillMode::Full ? o.leaves : std::max(lot, o.leaves / 2 / lot * lot);
            const int32_t price = o.orderType == kMarket ? MarketPrice(book, m, o.Buy()) : o.price;
            Trade(book, o, std::min(qty, o.leaves), price, out);
        } else if (fill_ == FillMode::Market) {
            for (const MatchingBook::Fill& f : m.Match(Meeting(o))) {
                Trade(book, o, f.quantity, f.price, out);
                if (f.resting != 0) {
                    TradeResting(book, f, out);
                }
                change.trades.push_back({f.price, f.quantity});
                change.changed = true;
            }
        }
        if (o.leaves > 0 && o.orderType != kMarket) {
            Rest(book, m, o);
            change.changed = true;
        } else if (o.leaves > 0 && fill_ == FillMode::Market) {
            CancelRest(o, out);
        }
        TriggerStops(book, m, change, out);
    }

    void Trade(InstrumentBook& book, SimOrder& o, int32_t qty, int32_t price,
               std::vector<Outgoing>& out) {
        o.leaves -= qty;
        o.cum += qty;
        o.value += static_cast<int64_t>(qty) * price;
        o.status = o.leaves == 0 ? kFullyExecuted : kPartiallyExecuted;
        o.subStatus = kNoSubStatus;
        // Every change of an order carries a newer stamp than the one before it.
        o.timestamp = NextStamp();
        Record(o, "TE");
        book.lastPrice = price;
        DayTradeRecord r;
        char number[16];
        std::snprintf(number, sizeof number, "T%09zu", trades_.size() + 1);
        r.tradeNo = number;
        r.exchangeTradeNo = std::to_string(50000001 + trades_.size());
        r.orderNo = o.orderNo;
        r.exchangeOrderNo = o.exchangeOrderNo;
        r.client = o.client;
        r.unique = o.unique;
        r.product = o.product;
        r.exchange = o.exchange;
        r.positionKind = o.positionKind;
        r.side = o.side;
        r.quantity = qty;
        r.price = price;
        r.date = Today();
        r.time = Now();
        trades_.push_back(r);

        const auto body = o.dialect->derivativeTrade ? DerivativeTrade(o, r, qty, price)
                                                     : EquityTrade(o, r, qty, price);
        out.push_back(Note(o, o.dialect->trade, body));
        if (duplicateTrades_) {
            out.push_back(Note(o, o.dialect->trade, body));
        }
    }

    std::vector<uint8_t> EquityTrade(const SimOrder& o, const DayTradeRecord& r, int32_t qty,
                                     int32_t price) {
        pc::TTradeNotification m;
        m.SetPelkOrderCode(o.orderNo);
        m.SetExchangeOrderNo(o.exchangeOrderNo);
        m.SetClOrdID(o.clOrdId);
        m.SetPelkTradeNo(r.tradeNo);
        m.SetExchangeTradeNo(r.exchangeTradeNo);
        m.SetOnBehalfOfUser(o.client);
        m.SetSymbol(o.unique);
        m.SetProduct(o.product);
        m.SetCIFCode(o.cif);
        m.SetExchange(o.exchange);
        m.SetCashMargin(o.positionKind);
        m.SetTradePrice(price);
        m.SetAvgPrice(o.Average());
        m.SetTradeQuantity(qty);
        m.SetLeavesQty(o.leaves);
        m.SetCumQty(o.cum);
        m.SetOrderType(o.orderType);
        m.SetOrderVerb(o.side);
        m.SetCapacity(1);
        m.SetTimeInForce(o.timeInForce);
        m.SetOrderStatus(o.status);
        m.SetSettlementNo(Today() % 1000000);
        m.SetSettid(o.settlor);
        m.SetBrokerType(o.brokerType);
        m.SetExchgLMDate(Today());
        m.SetExchgLMTime(Now());
        m.SetTransDate(Today());
        m.SetTimestamp(NextStamp());
        return Packed(m);
    }

    std::vector<uint8_t> DerivativeTrade(const SimOrder& o, const DayTradeRecord& r, int32_t qty,
                                         int32_t price) {
        pc::TFOTradeNotification m;
        m.SetPelkOrderID(o.orderNo);
        m.SetSecondaryOrderID(o.exchangeOrderNo);
        m.SetClOrdID(o.clOrdId);
        m.SetTradeID(r.tradeNo);
        m.SetExchTrdRefNO(r.exchangeTradeNo);
        m.SetClientID(o.client);
        m.SetSymbol(o.unique);
        m.SetProduct(o.product);
        m.SetCIFCode(o.cif);
        m.SetExDestination(o.exchange);
        m.SetCashMargin(o.positionKind);
        m.SetTradePrice(price);
        m.SetAvgTrdPrice(o.Average());
        m.SetTradeQuantity(qty);
        m.SetRemainingQty(o.leaves);
        m.SetTotalTradedToday(o.cum);
        m.SetOrderType(o.orderType);
        m.SetOrderVerb(o.side);
        m.SetCapacity(1);
        m.SetTimeInForce(o.timeInForce);
        m.SetOrderStatus(o.status);
        m.SetSettlementNo(Today() % 1000000);
        m.SetExchLMDate(Today());
        m.SetExchLMTime(Now());
        m.SetLastTransDate(Today());
        m.SetTimeStamp(NextStamp());
        return Packed(m);
    }

    // Cancels what is left of an open order that rests nowhere.
    void CancelRest(SimOrder& o, std::vector<Outgoing>& out) {
        pc::EquityOrderFields m;
        m.SetCancelQty(o.leaves);
        o.leaves = 0;
        o.status = kCanceled;
        o.subStatus = kCanceled;
        o.timestamp = NextStamp();
        Record(o, "CA");
        FillConfirm(m, o);
        out.push_back(Note(o, o.dialect->cancelNotice, PackAs(o.dialect->cancelAccept, m)));
    }
    // Cancels what is left of an open order, taking it off its book.
    void CancelOpen(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
                    std::vector<Outgoing>& out) {
        Unrest(book, m, o);
        change.changed = true;
        CancelRest(o, out);
    }
    // The exchange refuses the order whole: it would have traded with its own client.
    void RejectSelfTrade(SimOrder& o, std::vector<Outgoing>& out) {
        o.status = 5;
        o.subStatus = 5;
        o.leaves = 0;
        o.timestamp = NextStamp();
        Record(o, "RJ", kSelfTrade);
        pc::EquityOrderFields m;
        FillAdd(m, o);
        out.push_back(Note(o, o.dialect->addRejectNotice,
                           AddRejection(*o.dialect, m, &o, 'E', kSelfTrade, kSelfTradeText)));
    }

    // A new or modified order: a stop waits for its trigger, any other order meets the book
    // unless it would trade with its own client.
    void Work(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
              std::vector<Outgoing>& out) {
        if (o.orderType == kStopMarket || o.orderType == kStopLimit) {
            book.stops.push_back(&o);
            TriggerStops(book, m, change, out);
        } else {
            Match(book, m, o, change, out);
        }
    }

    // The order's notices go to the session that works it now: the one that placed it may have
    // logged off since.
    static void TakeOver(SimOrder& o, const Request& request) {
        o.session = request.session();
        o.changed = request.code();
    }

    // The code a modify or cancel of this order is refused with; 0 when it may go ahead.
    static int32_t Refusal(const SimOrder* o, const std::string& client) {
        if (o == nullptr || o->client != client) {
            return kOrderNotFound;
        }
        if (!o->Open()) {
            return o->status == kFullyExecuted ? kAlreadyExecuted : kAlreadyCancelled;
        }
        return 0;
    }

    // A modify (response 1) or cancel (0) the system refuses with code: the rejection answer.
    Outgoing Refused(const OrderDialect& d, const SimOrder* o, std::string_view orderNo,
                     std::string_view client, int32_t product, int32_t code,
                     int32_t response) const {
        return Answer(response == 1 ? d.modRejectReply : d.cancelRejectReply,
                      Rejection(d, o, orderNo, client, o == nullptr ? product : o->product, 'I',
                                code, response, ""));
    }
    // A modify or cancel the exchange turns down: the answer in the requested state, then the
    // exchange's rejection notice.
    void RejectedByExchange(const SimOrder& o, const char* answer, const pc::MessageLayout& layout,
                            int32_t requested, int32_t response, std::vector<Outgoing>& out) {
        RejectedByExchange(o, answer, layout, requested, response, rejectCode_, rejectText_, out);
    }
    void RejectedByExchange(const SimOrder& o, const char* answer, const pc::MessageLayout& layout,
                            int32_t requested, int32_t response, int32_t code,
                            std::string_view text, std::vector<Outgoing>& out) {
        const OrderDialect& d = *o.dialect;
        pc::EquityOrderFields m;
        FillConfirm(m, o);
        m.SetOrderStatus(requested);
        out.push_back(Answer(answer, PackAs(layout, m)));
        out.push_back(
            Note(o, response == 1 ? d.modRejectNotice : d.cancelRejectNotice,
                 Rejection(d, &o, o.orderNo, o.client, o.product, 'E', code, response, text)));
    }

    // Stop orders whose trigger the last price has crossed become market or limit orders.
    void TriggerStops(InstrumentBook& book, MatchingBook& m, BookChange& change,
                      std::vector<Outgoing>& out) {
        for (;;) {
            const auto it = std::find_if(book.stops.begin(), book.stops.end(), [&](SimOrder* s) {
                return s->Buy() ? book.lastPrice >= s->stop : book.lastPrice <= s->stop;
            });
            if (it == book.stops.end()) {
                return;
            }
            SimOrder& s = **it;
            book.stops.erase(it);
            s.orderType = s.orderType == kStopMarket ? kMarket : kLimit;
            s.status = kPending;
            s.subStatus = kNoSubStatus;
            s.timestamp = NextStamp();
            Record(s, "ST");
            pc::EquityOrderFields f;
            FillAdd(f, s);
            const char* code =
                *s.dialect->triggered != '\0' ? s.dialect->triggered : s.dialect->addNotice;
            out.push_back(Note(s, code, PackAs(s.dialect->addResponse, f)));
            if (SelfTrade(m, s)) {
                RejectSelfTrade(s, out);
            } else {
                Match(book, m, s, change, out);
            }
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
    size_t squareOffs_ = 0;
    size_t nextOrder_ = 1;
    uint64_t arrivals_ = 0;
    size_t nextConversion_ = 1;
    mutable uint64_t stamp_ = 0;

    OrderAnswer answer_ = OrderAnswer::Accept;
    int32_t rejectCode_ = kDefaultExchangeReject;
    std::string rejectText_;
    FillMode fill_ = FillMode::Market;
    bool exchangeRejects_ = false;
    bool convertConfirmed_ = true;
    bool duplicateTrades_ = false;
};

void EquityOrdersImpl::OnAdd(Request& request) {
    pc::TEquityOrderAddRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORARNO", {}, 97));
        return;
    }
    Add(request, kEquityDialect, q);
}

void EquityOrdersImpl::OnModify(Request& request) {
    pc::TEquityOrderModRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORRJRP", {}, 97));
        return;
    }
    Modify(request, kEquityDialect, q);
}

void EquityOrdersImpl::OnCancel(Request& request) {
    pc::TEquityOrderCancelRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORRJRP", {}, 97));
        return;
    }
    Cancel(request, kEquityDialect, q);
}

std::unique_ptr<SimOrder> EquityOrdersImpl::NewOrder(const Request& request, const OrderDialect& d,
                                                     const pc::EquityOrderFields& q,
                                                     const std::string& client,
                                                     const std::string& unique) {
    auto o = std::make_unique<SimOrder>();
    o->dialect = &d;
    o->received = request.code();
    o->orderNo = std::to_string(1000000000ULL + nextOrder_);
    o->exchangeOrderNo = std::to_string(1100000000000ULL + nextOrder_);
    ++nextOrder_;
    o->clOrdId = std::string(q.GetClOrdID());
    o->client = client;
    o->unique = unique;
    o->settlor = std::string(q.GetSettid());
    o->reference = std::string(q.GetReferenceid());
    o->session = request.session();
    o->product = q.m_Product;
    o->cif = q.m_CIFCode;
    o->exchange = q.m_ExDestination;
    o->positionKind = q.m_CashMargin;
    o->orderType = q.m_OrderType;
    o->side = q.m_OrderVerb;
    o->price = q.m_Price;
    o->stop = q.m_StopPx;
    o->protection = q.m_MktPercentage;
    o->quantity = q.m_OrderQty;
    o->leaves = q.m_OrderQty;
    o->maxFloor = q.m_MaxFloor;
    o->minQty = q.m_MinQty;
    o->timeInForce = q.m_TimeInForce;
    o->expiry = q.m_ExpiryDate;
    o->timestamp = NextStamp();
    o->arrival = ++arrivals_;
    o->bookId = ++bookIds_;
    return o;
}

void EquityOrdersImpl::Place(InstrumentBook& book, SimOrder& o, std::vector<Outgoing>& out) {
    WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
        const bool stop = o.orderType == kStopMarket || o.orderType == kStopLimit;
        if (!stop && SelfTrade(m, o)) {
            RejectSelfTrade(o, out);
            return;
        }
        o.status = kPending;
        o.subStatus = kNoSubStatus;
        pc::EquityOrderFields f;
        FillAdd(f, o);
        out.push_back(Note(o, o.dialect->addNotice, PackAs(o.dialect->addResponse, f)));
        Work(book, m, o, change, out);
    });
}

void EquityOrdersImpl::Add(Request& request, const OrderDialect& d,
                           const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        const std::string unique(pc::TrimPad(q.GetSymbol(), ' '));
        const auto book = books_.find(unique);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        int32_t systemReject = 0;
        if (client.empty() || !ClientAllowed(request, client) || !investors_.contains(client)) {
            systemReject = kInvalidInvestor;
        } else if (book == books_.end()) {
            systemReject = kInvalidInstrument;
        } else if (q.m_OrderQty <= 0) {
            systemReject = kInvalidQuantity;
        } else if (answer_ == OrderAnswer::RejectBySystem) {
            systemReject = rejectCode_;
        }
        if (systemReject != 0) {
            const std::string text = answer_ == OrderAnswer::RejectBySystem ? rejectText_ : "";
            out.push_back(
                Answer(d.addRejectReply, AddRejection(d, q, nullptr, 'I', systemReject, text)));
        } else {
            if ((answer_ == OrderAnswer::PriceBand || OutsideBand(book->second, q)) &&
                q.m_PriceProtect != 'Y') {
                pc::EquityOrderFields m = q;
                m.SetOrderID(q.m_ClOrdID);
                out.push_back(Answer(d.addReply, PackAs(d.addResponse, m), -100));
            } else {
                auto owned = NewOrder(request, d, q, client, unique);
                SimOrder& o = *owned;
                pc::EquityOrderFields m;
                FillAdd(m, o);
                // The dealer waits for the answer, not for the notices, which follow it on the
                // wire either way: it goes out before the order is filed, its notices made and
                // the order worked. Still under the lock, so no other connection sees the order
                // half done.
                request.Reply(request.BuildReply(d.addReply, PackAs(d.addResponse, m), 0));
                orders_.emplace(o.orderNo, std::move(owned));
                Record(o, "EN");
                const FieldRefusal refused = RefusedFields(q, book->second.instrument->tickSize1e4);
                if (answer_ == OrderAnswer::RejectByExchange || refused.code != 0) {
                    o.status = 5;
                    o.subStatus = 5;
                    o.leaves = 0;
                    o.timestamp = NextStamp();
                    Record(o, "RJ", refused.code != 0 ? refused.code : rejectCode_);
                    out.push_back(Note(
                        o, d.addRejectNotice,
                        refused.code != 0 ? AddRejection(d, q, &o, 'E', refused.code, refused.text)
                                          : AddRejection(d, q, &o, 'E', rejectCode_, rejectText_)));
                } else {
                    Place(book->second, o, out);
                }
            }
        }
    }
    Send(&request, out);
}

void EquityOrdersImpl::Modify(Request& request, const OrderDialect& d,
                              const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = FindOrAdopt(q.GetPelkOrderID(), d);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        const bool allowed = ClientAllowed(request, client);
        if (!allowed || Refusal(o, client) == kOrderNotFound) {
            out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product,
                                  allowed ? kOrderNotFound : kInvalidInvestor, 1));
        } else {
            InstrumentBook& book = books_.at(o->unique);
            // The market may have traded the order since it was last seen: that comes first.
            WithBook(book, out, [&](MatchingBook& mb, BookChange& change) {
                int32_t code = Refusal(o, client);
                if (code == 0 && (q.m_OrderQty < o->cum || q.m_OrderQty <= 0)) {
                    code = kInvalidQuantity;
                }
                if (code != 0) {
                    out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product, code, 1));
                    return;
                }
                TakeOver(*o, request);
                SimOrder changed = *o;
                changed.orderType = q.m_OrderType;
                changed.price = q.m_Price;
                changed.leaves = q.m_OrderQty - o->cum;
                const bool stop =
                    changed.orderType == kStopMarket || changed.orderType == kStopLimit;
                if (exchangeRejects_) {
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, out);
                } else if (const FieldRefusal refused =
                               RefusedFields(q, book.instrument->tickSize1e4);
                           refused.code != 0) {
                    // The order keeps resting as it was.
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, refused.code, refused.text, out);
                } else if ((answer_ == OrderAnswer::PriceBand || OutsideBand(book, q, &mb)) &&
                           q.m_PriceProtect != 'Y') {
                    // The new price is asked to be confirmed; the order stays as it was.
                    out.push_back(
                        Answer(o->dialect->modReply, PackAs(o->dialect->modAccept, q), -100));
                } else if (!stop && SelfTrade(mb, changed)) {
                    // Changed, it would trade with its own client: it keeps resting as it was.
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, kSelfTrade, kSelfTradeText, out);
                } else {
                    Unrest(book, mb, *o);
                    change.changed = true;
                    o->orderType = q.m_OrderType;
                    o->price = q.m_Price;
                    o->stop = q.m_StopPx;
                    o->protection = q.m_MktProtection;
                    o->quantity = q.m_OrderQty;
                    o->leaves = q.m_OrderQty - o->cum;
                    o->maxFloor = q.m_MaxFloor;
                    o->minQty = q.m_MinQty;
                    o->timeInForce = q.m_TimeInForce;
                    o->expiry = q.m_ExpiryDate;
                    o->timestamp = NextStamp();
                    o->arrival = ++arrivals_;
                    o->status = kModifyRequested;
                    o->subStatus = kModifyRequested;
                    pc::EquityOrderFields m;
                    FillConfirm(m, *o);
                    out.push_back(Answer(o->dialect->modReply, PackAs(o->dialect->modAccept, m)));
                    o->status = o->cum > 0 ? kPartiallyExecuted : kPending;
                    o->subStatus = kNoSubStatus;
                    Record(*o, "MQ");
                    FillConfirm(m, *o);
                    out.push_back(
                        Note(*o, o->dialect->modNotice, PackAs(o->dialect->modAccept, m)));
                    Work(book, mb, *o, change, out);
                }
            });
        }
    }
    Send(&request, out);
}

void EquityOrdersImpl::Cancel(Request& request, const OrderDialect& d,
                              const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = FindOrAdopt(q.GetPelkOrderID(), d);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        const bool allowed = ClientAllowed(request, client);
        if (!allowed || Refusal(o, client) == kOrderNotFound) {
            out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product,
                                  allowed ? kOrderNotFound : kInvalidInvestor, 0));
        } else {
            InstrumentBook& book = books_.at(o->unique);
            WithBook(book, out, [&](MatchingBook& mb, BookChange& change) {
                if (const int32_t code = Refusal(o, client); code != 0) {
                    out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product, code, 0));
                    return;
                }
                TakeOver(*o, request);
                if (exchangeRejects_) {
                    RejectedByExchange(*o, o->dialect->cancelReply, o->dialect->cancelResponse,
                                       kCancelRequested, 0, out);
                    return;
                }
                o->status = kCancelRequested;
                o->subStatus = kCancelRequested;
                o->timestamp = NextStamp();
                pc::EquityOrderFields m;
                FillConfirm(m, *o);
                out.push_back(
                    Answer(o->dialect->cancelReply, PackAs(o->dialect->cancelResponse, m)));
                CancelOpen(book, mb, *o, change, out);
            });
        }
    }
    Send(&request, out);
}

void EquityOrdersImpl::OnBulkDelete(Request& request) {
    pc::TEquityOrderBulkDeleteRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("BULKDLRP", {}, 97));
        return;
    }
    const std::string investor(pc::TrimPad(q.GetInvestorID(), ' '));
    const bool squareOff = q.m_BulkDeleteAction == kSquareOffAction;
    // Read before the engine's lock: the book family takes its lock before this engine's.
    const std::vector<OpenPosition> open =
        squareOff ? OpenPositions(q) : std::vector<OpenPosition>{};
    std::vector<Outgoing> out;
    int32_t rc = 0;
    {
        const std::lock_guard lock(mutex_);
        if (!ClientAllowed(request, investor) || !investors_.contains(investor)) {
            rc = kInvalidInvestor;
        } else {
            const std::string symbol(pc::TrimPad(q.GetSymbol(), ' '));
            const bool anyExchange = q.m_ExDestination == 5 || q.m_ExDestination == 6;
            const bool anySide = q.m_OrderVerb != 0 && q.m_OrderVerb != 1;
            const bool anyKind = q.m_CashMargin < 0 || q.m_CashMargin > 2;
            std::vector<SimOrder*> victims;
            for (auto& [number, o] : orders_) {
                if (o->Open() && o->client == investor && o->product == q.m_Product &&
                    (anyExchange || o->exchange == q.m_ExDestination) &&
                    (symbol.empty() || o->unique == symbol) &&
                    (anySide || o->side == q.m_OrderVerb) &&
                    (anyKind || o->positionKind == q.m_CashMargin)) {
                    victims.push_back(o.get());
                }
            }
            std::sort(victims.begin(), victims.end(),
                      [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
            for (SimOrder* o : victims) {
                InstrumentBook& book = books_.at(o->unique);
                WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
                    if (o->Open()) {  // the market may have filled it meanwhile
                        CancelOpen(book, m, *o, change, out);
                    }
                });
            }
            // The positions go back to zero by market orders of the investor, as the dealer
            // would place them: their notices and trades tell what was done.
            size_t placed = 0;
            for (const OpenPosition& p : open) {
                placed += SquareOff(request, p, out) ? 1 : 0;
            }
            if (squareOff && placed == 0) {
                rc = kNoData;
            }
        }
    }
    out.insert(out.begin(), Answer("BULKDLRP", Packed(q), rc));
    Send(&request, out);
}

std::vector<EquityOrdersImpl::OpenPosition> EquityOrdersImpl::OpenPositions(
    const pc::TEquityOrderBulkDeleteRequest& q) const {
    const auto books = BookQueriesOf(simulator_);
    if (!books) {
        return {};
    }
    const std::string investor(pc::TrimPad(q.GetInvestorID(), ' '));
    const std::string symbol(pc::TrimPad(q.GetSymbol(), ' '));
    const bool anyExchange = q.m_ExDestination == 5 || q.m_ExDestination == 6;
    const bool anySide = q.m_OrderVerb != 0 && q.m_OrderVerb != 1;
    const bool anyKind = q.m_CashMargin < 0 || q.m_CashMargin > 2;
    // By instrument, exchange and kind of position, in that order, over every day's trades: the
    // position windows count what earlier days brought forward.
    std::map<std::tuple<int32_t, int32_t, int32_t>, OpenPosition> open;
    for (const gen::BookTrade& t : books->AllTrades()) {
        if (t.instrument == nullptr || t.client != investor || t.product != q.m_Product ||
            (!anyExchange && t.exchange != q.m_ExDestination) ||
            (!symbol.empty() && std::to_string(t.instrument->token) != symbol) ||
            (!anyKind && t.positionKind != q.m_CashMargin)) {
            continue;
        }
        OpenPosition& p = open[{t.instrument->token, t.exchange, t.positionKind}];
        p.client = investor;
        p.unique = std::to_string(t.instrument->token);
        p.product = t.product;
        p.exchange = t.exchange;
        p.positionKind = t.positionKind;
        p.cif = std::max(0, pc::CIFCodeFromCode(t.instrument->instrumentClass));
        p.net += t.side == 0 ? t.quantity : -t.quantity;
    }
    std::vector<OpenPosition> out;
    for (const auto& [key, p] : open) {
        // The order that squares it off sells a long position and buys a short one back.
        const int32_t side = p.net > 0 ? 1 : 0;
        if (p.net != 0 && (anySide || side == q.m_OrderVerb)) {
            out.push_back(p);
        }
    }
    return out;
}

// Places the market order that takes the position back to zero; false when no order family
// trades the position's product or its instrument is unknown.
bool EquityOrdersImpl::SquareOff(Request& request, const OpenPosition& p,
                                 std::vector<Outgoing>& out) {
    const OrderDialect* d = p.product == 2 ? &kEquityDialect : DerivativeDialectOf(p.product);
    const auto book = books_.find(p.unique);
    if (d == nullptr || book == books_.end()) {
        return false;
    }
    pc::EquityOrderFields q;
    q.SetClOrdID("SquareOff");
    q.SetProduct(p.product);
    q.SetCIFCode(p.cif);
    q.SetExDestination(p.exchange);
    q.SetCashMargin(p.positionKind);
    q.SetOrderType(kMarket);
    q.SetOrderVerb(p.net > 0 ? 1 : 0);
    q.SetOrderQty(std::abs(p.net));
    q.SetTimeInForce(0);
    auto owned = NewOrder(request, *d, q, p.client, p.unique);
    SimOrder& o = *owned;
    orders_.emplace(o.orderNo, std::move(owned));
    Record(o, "EN");
    Place(book->second, o, out);
    return true;
}

void EquityOrdersImpl::OnConvert(Request& request) {
    pc::TConvertToDelivery q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("CTODACRP", {}, 97));
        return;
    }
    const std::string client = ReadText(request.message(), hdr::kOnBehalfOfSubId, 12);
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        char number[16];
        std::snprintf(number, sizeof number, "C%09zu", nextConversion_++);
        pc::TConvertToDlvyRsp ack;
        ack.SetPelkOrderCode(number);
        ack.SetExchgUniqueSymbolID(q.GetSymbol());
        ack.SetExchangeID(pc::ExchangeToCode(q.m_ExchangeId));
        ack.SetOrderSide(q.m_OrderVerb);
        ack.SetConvertQty(q.m_ConvertQty);
        ack.SetTransactDate(Today());
        ack.SetTimestamp(q.m_Timestamp);
        ack.SetUserCode(client);
        ack.SetProduct(q.m_Product);
        out.push_back(Answer("CTODACRP", Packed(ack)));
        pc::TConvertToDlvyConf outcome;
        outcome.SetUserCode(client);
        outcome.SetPelkOrderCode(number);
        outcome.SetExchgUniqueSymbolID(q.GetSymbol());
        outcome.SetExchangeID(pc::ExchangeToCode(q.m_ExchangeId));
        outcome.SetOrderSide(q.m_OrderVerb);
        outcome.SetConvertedQty(q.m_ConvertQty);
        outcome.SetTradeDate(Today());
        outcome.SetStatus(convertConfirmed_ && q.m_ConvertQty > 0 ? "2" : "3");
        outcome.SetStlNo(Today() % 1000000);
        outcome.SetTransactDate(Today());
        outcome.SetTimestamp(q.m_Timestamp);
        outcome.SetProduct(q.m_Product);
        out.push_back({request.session(), "CTODACNO", Packed(outcome), 0, false});
    }
    Send(&request, out);
}

FamilySlots<EquityOrdersImpl>& Slots() {
    static FamilySlots<EquityOrdersImpl> slots;
    return slots;
}

// The engine of a simulator, built at first use from the universe of its seed.
std::shared_ptr<EquityOrdersImpl> MakeEngine(Simulator& simulator) {
    const gen::Universe universe =
        gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date());
    const auto feed = BroadcastFeedOf(simulator);
    auto engine = std::make_shared<EquityOrdersImpl>(simulator, universe, feed);
    // The broadcast's moves reach the resting orders; the feed outlives no engine it tells.
    if (feed) {
        feed->SetQuoteListener([weak = std::weak_ptr<EquityOrdersImpl>(engine)](
                                   const std::vector<BroadcastFeed::Moved>& moved) {
            if (const auto e = weak.lock()) {
                e->QuotesMoved(moved);
            }
        });
    }
    return engine;
}

}  // namespace

namespace {

// The switches of every order family: they act on the one engine all of them share.
void AddOrderControls(Simulator& simulator,
                      const std::shared_ptr<FamilySlots<EquityOrdersImpl>::Slot>& slot) {
    using Answer = std::optional<std::string>;
    simulator.AddControl(
        ControlVerb::Set, "order.reply", "accept|reject [exchange|system]|band|-100",
        [slot](ControlArgs a) -> Answer {
            if (a.empty() || a.size() > 2) {
                return std::nullopt;
            }
            OrderAnswer answer = OrderAnswer::Accept;
            if (a[0] == "reject") {
                const bool system = a.size() == 2 && a[1] == "system";
                if (a.size() == 2 && !system && a[1] != "exchange") {
                    return std::nullopt;
                }
                answer = system ? OrderAnswer::RejectBySystem : OrderAnswer::RejectByExchange;
            } else if (a[0] == "band" || a[0] == "-100") {
                answer = OrderAnswer::PriceBand;
            } else if (a[0] != "accept" || a.size() != 1) {
                return std::nullopt;
            }
            slot->Get()->SetAnswer(answer);
            return "ok";
        });
    simulator.AddControl(
        ControlVerb::Set, "reject.code", "<code> [text]", [slot](ControlArgs a) -> Answer {
            if (a.empty()) {
                return std::nullopt;
            }
            int32_t code = 0;
            const auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), code);
            if (ec != std::errc() || end != a[0].data() + a[0].size()) {
                return std::nullopt;
            }
            std::string text;
            for (size_t i = 1; i < a.size(); ++i) {
                text += (i > 1 ? " " : "") + a[i];
            }
            slot->Get()->SetRejection(code, text);
            return "ok";
        });
    simulator.AddControl(ControlVerb::Set, "modcancel.reply", "accept|reject",
                         [slot](ControlArgs a) -> Answer {
                             if (a.size() != 1 || (a[0] != "accept" && a[0] != "reject")) {
                                 return std::nullopt;
                             }
                             slot->Get()->SetModifyCancelRejectedByExchange(a[0] == "reject");
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "duplicatetrade", "[on|off]",
                         [slot](ControlArgs a) -> Answer {
                             if (a.size() > 1 || (a.size() == 1 && a[0] != "on" && a[0] != "off")) {
                                 return std::nullopt;
                             }
                             slot->Get()->SetDuplicateTrades(a.empty() || a[0] == "on");
                             return "ok";
                         });
    simulator.AddControl(
        ControlVerb::Set, "fill", "partial|full|none|market", [slot](ControlArgs a) -> Answer {
            static const std::map<std::string, FillMode> kModes = {{"partial", FillMode::Partial},
                                                                   {"full", FillMode::Full},
                                                                   {"none", FillMode::None},
                                                                   {"market", FillMode::Market}};
            const auto it = a.size() == 1 ? kModes.find(a[0]) : kModes.end();
            if (it == kModes.end()) {
                return std::nullopt;
            }
            slot->Get()->SetFill(it->second);
            return "ok";
        });
}

}  // namespace

bool RunOrderRequest(Simulator& simulator, Request& request, const OrderDialect& dialect,
                     OrderAction action, const pc::EquityOrderFields& fields) {
    const std::shared_ptr<EquityOrdersImpl> orders = Slots().Of(simulator);
    if (!orders) {
        return false;
    }
    switch (action) {
        case OrderAction::Add:
            orders->Add(request, dialect, fields);
            break;
        case OrderAction::Modify:
            orders->Modify(request, dialect, fields);
            break;
        case OrderAction::Cancel:
            orders->Cancel(request, dialect, fields);
            break;
    }
    return true;
}

bool ClientAllowed(const Request& request, std::string_view client) {
    static const std::vector<gen::UserRecord> users = gen::DefaultUsers();
    const auto session = request.session();
    if (!session) {
        return false;
    }
    for (const gen::UserRecord& user : users) {
        if (pc::TrimPad(user.id, ' ') == pc::TrimPad(session->user, ' ')) {
            return user.client == "*" || user.client == pc::TrimPad(client, ' ');
        }
    }
    return false;
}

bool OrderClientAllowed(const Simulator& simulator, const Request& request,
                        std::string_view client) {
    const std::vector<std::string> known = KnownInvestors(simulator);
    return ClientAllowed(request, client) &&
           std::find(known.begin(), known.end(), pc::TrimPad(client, ' ')) != known.end();
}

DayOrderRecord DayOrderOf(const gen::DayOrder& o, size_t n, int32_t date) {
    DayOrderRecord r;
    r.orderNo = o.orderNo;
    r.exchangeOrderNo = o.exchangeOrderNo;
    r.clOrdId = "DAY" + std::to_string(n + 1);
    r.client = o.client;
    r.unique = std::to_string(o.instrument->token);
    r.instrument = o.instrument;
    r.product = o.product;
    r.cif = std::max(0, pc::CIFCodeFromCode(o.instrument->instrumentClass));
    r.exchange = o.exchange;
    r.positionKind = o.positionKind;
    r.orderType = o.orderType;
    r.side = o.side;
    r.price = o.price;
    r.quantity = o.quantity;
    r.executed = o.executed;
    r.average = o.executed > 0 ? o.price : 0;
    r.status = o.status;
    r.date = date;
    r.time = o.time;
    r.stamp = DayStamp(o.time, n);
    r.spread = gen::IsSpreadOrder(o, n);
    return r;
}

DayTradeRecord DayTradeOf(const gen::DayTrade& t, int32_t date) {
    DayTradeRecord r;
    r.tradeNo = t.tradeNo;
    r.exchangeTradeNo = t.exchangeTradeNo;
    r.orderNo = t.order->orderNo;
    r.exchangeOrderNo = t.order->exchangeOrderNo;
    r.client = t.order->client;
    r.unique = std::to_string(t.order->instrument->token);
    r.product = t.order->product;
    r.exchange = t.order->exchange;
    r.positionKind = t.order->positionKind;
    r.side = t.order->side;
    r.quantity = t.quantity;
    r.price = t.price;
    r.date = date;
    r.time = t.time;
    return r;
}

void RegisterEquityOrderFamily(Simulator& simulator) {
    const auto slot = Slots().Add(simulator, &MakeEngine);
    const auto handle = [&](const char* code, void (EquityOrdersImpl::*handler)(Request&)) {
        simulator.Handle(
            code, [slot, handler](Request& request) { (slot->Get().get()->*handler)(request); });
    };
    handle("EQORADRQ", &EquityOrdersImpl::OnAdd);
    handle("EQORMORQ", &EquityOrdersImpl::OnModify);
    handle("EQORCARQ", &EquityOrdersImpl::OnCancel);
    handle("BULKDLRQ", &EquityOrdersImpl::OnBulkDelete);
    handle("CTODACRQ", &EquityOrdersImpl::OnConvert);
    AddOrderControls(simulator, slot);
    simulator.AddControl(
        ControlVerb::Dump, "orders", "",
        [slot](ControlArgs) -> std::optional<std::string> { return slot->Get()->StateDump(); });
}

std::shared_ptr<EquityOrders> EquityOrdersOf(const Simulator& simulator) {
    return Slots().Of(simulator);
}

}  // namespace pelk::sim
