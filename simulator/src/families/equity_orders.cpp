// The equity order family: order add, modify, cancel, bulk delete and convert to delivery,
// answered by a price-time matching engine per instrument over the seeded market. This source
// builds the engine from the seed, keeps its records and switches, and registers the family.
#include "pelk/sim/equity_orders.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "equity_engine.h"
#include "family_slot.h"
#include "pelk/common/code_tables.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/start_of_day.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/control.h"
#include "pelk/sim/notifications.h"
#include "query_replies.h"

namespace pelk::sim {
namespace equity {

// The values are matched to the dialect's fields by position alone. Exchanging two codes or two
// layouts still compiles but sends messages under the wrong code or in the wrong shape. Some codes
// appear twice because separate fields share one message.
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

// Matches in the feed's books when there is a feed, otherwise in the engine's own. The choice
// reads feed_, so feed_ must be declared before matching_ in the class, as members are initialised
// in order of declaration.
EquityOrdersImpl::EquityOrdersImpl(Simulator& simulator, const gen::Universe& universe,
                                   std::shared_ptr<BroadcastFeed> feed)
    : simulator_(simulator),
      universe_(universe),
      feed_(std::move(feed)),
      matching_(feed_ ? &feed_->books() : &ownBooks_) {
    // Books are keyed by the token as text, the same form that orders and trades carry in unique.
    // Each book points into universe_.instruments, so that list must not be resized while the
    // books exist. If a token occurs twice, emplace keeps the first.
    for (const gen::Instrument& i : universe_.instruments) {
        InstrumentBook book;
        book.instrument = &i;
        book.symbol = std::to_string(i.token);
        book.exchange = pc::ExDestinationFromCode3(i.exchange);
        // The opening price is the base price, but at least one tick and at least 1, so a market
        // order has a non-zero price to fall back on. Base 0 with tick 500 opens at 500; base
        // 12000 opens at 12000.
        book.lastPrice = std::max(std::max(1, i.tickSize1e4), i.basePrice1e4);
        books_.emplace(book.symbol, std::move(book));
    }
    for (const std::string& id : KnownInvestors(simulator)) {
        investors_.insert(id);
    }
    // Seeded orders are kept as finished records in dayOrders_, apart from the live orders in
    // orders_, which are the ones that can be matched.
    const gen::DayBook day = gen::BuildDayBook(universe_, simulator.options().seed);
    for (size_t n = 0; n < day.orders.size(); ++n) {
        dayOrders_.push_back(DayOrderOf(day.orders[n], n, universe_.sessionDate));
    }
    const std::vector<gen::DaySpreadOrder> spreads =
        gen::BuildDaySpreads(universe_, simulator.options().seed);
    // The index starts again at 0 for the spreads; it counts within their own list, not within
    // dayOrders_.
    for (size_t n = 0; n < spreads.size(); ++n) {
        dayOrders_.push_back(DaySpreadOrderOf(spreads[n], n));
    }
    for (const gen::DayTrade& t : day.trades) {
        trades_.push_back(DayTradeOf(t, universe_.sessionDate));
    }
    // Marks where the seeded trades end: an entry at this index or later was added afterwards.
    generatedTrades_ = trades_.size();
    const gen::InvestorBooks listed =
        gen::BuildInvestorBooks(universe_, day, simulator.options().seed);
    for (const gen::BookSpreadOrder& s : listed.spreads) {
        // On the spread contract of its legs; a pair of legs the master has no contract for
        // stands on its near leg.
        const auto contract = std::find_if(
            universe_.instruments.begin(), universe_.instruments.end(),
            [&](const gen::Instrument& i) {
                return i.spreadBuyToken == s.nearLeg->token && i.spreadSellToken == s.farLeg->token;
            });
        listedSpreads_.push_back(ListedSpreadOrderOf(
            s, contract != universe_.instruments.end() ? *contract : *s.nearLeg));
    }
    // Numbering goes on after the day's seeded orders, so 200 of them make the next 201. Spread
    // orders are not counted.
    nextOrder_ = day.orders.size() + 1;
}

// Writes one line per live order, under the lock; seeded orders are not included. The closing "ok"
// is part of the text, so with no orders the answer is just that word.
std::string EquityOrdersImpl::StateDump() const {
    const std::lock_guard lock(mutex_);
    std::vector<const SimOrder*> all;
    for (const auto& [number, o] : orders_) {
        all.push_back(o.get());
    }
    // orders_ is ordered by its key, so the pointers are sorted by arrival to list the orders as
    // they came in.
    std::sort(all.begin(), all.end(),
              [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
    std::ostringstream out;
    for (const SimOrder* o : all) {
        // The order holds its session weakly. Once that is gone the session prints as "-" and the
        // user comes from the name kept in the order, or "-" if that is empty too.
        const auto session = o->session.lock();
        const auto book = books_.find(o->unique);
        // An order whose instrument has no book is still listed, with "?" for the symbol.
        const std::string symbol =
            book == books_.end() ? std::string("?") : book->second.instrument->symbol;
        out << "order " << o->orderNo << " exchange-order " << o->exchangeOrderNo << " session "
            << (session ? std::to_string(session->number) : "-") << " user "
            << (session           ? session->user
                : o->user.empty() ? "-"
                                  : o->user)
            << " request " << o->received;
        if (!o->changed.empty()) {
            out << " last " << o->changed;
        }
        out << " client " << o->client << " token " << o->unique << " symbol " << symbol
            << " exchange " << o->exchange << " product " << o->product << " cif " << o->cif
            << " side " << (o->Buy() ? "buy" : "sell") << " type " << o->orderType << " position "
            << o->positionKind << " qty " << o->quantity << " price " << o->price << " stop "
            << o->stop << " disclosed " << o->maxFloor << " minqty " << o->minQty << " tif "
            << o->timeInForce << " expiry " << o->expiry << " clordid " << o->clOrdId << " settlor "
            << o->settlor << " reference " << o->reference << " status " << o->status << " leaves "
            << o->leaves << " traded " << o->cum << " average " << o->Average() << "\n";
    }
    return out.str() + "ok";
}

// Returns copies, the seeded orders first and then the live ones by arrival, so the caller can go
// through the list after the lock is released.
std::vector<DayOrderRecord> EquityOrdersImpl::OrdersOfDay() const {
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
        // Null when no book matches, so readers must test it before use.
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
        // Taken from the stamp of the latest change, so this is when the order last changed, not
        // when it arrived.
        r.time = ChangeTime(o->timestamp);
        r.stamp = o->timestamp;
        r.spread = o->dialect->spread;
        r.events = o->events;
        all.push_back(std::move(r));
    }
    return all;
}

// Appends a snapshot of the order to its history, so callers set status, leaves and totals before
// calling. It can be const because it changes the order passed in and hands it to Keep for saving.
void EquityOrdersImpl::Record(SimOrder& o, const char* code, int32_t rejectCode) const {
    gen::BookOrderEvent e;
    e.stamp = o.timestamp;
    // Event stamps must rise strictly. If the last event has 500 and the order carries 500 or 480,
    // the new event gets 501; the order's own timestamp is left as it is.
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
    // With the session gone, the event is kept without a user name.
    if (const auto session = o.session.lock()) {
        e.user = session->user;
    }
    o.events.push_back(std::move(e));
    Keep(o);
}

// Marks the order as waiting to be written. Without a day file nothing is gathered, so the set
// does not grow for no purpose. As it is a set of pointers, several changes before a write leave a
// single entry.
void EquityOrdersImpl::Keep(const SimOrder& o) const {
    if (!dayFile_.empty()) {
        unsaved_.insert(&o);
        due_ = true;
    }
}

// Delivers collected messages in order: replies to the request being answered, notices to live
// sessions. Price and quote moves have no request and pass null, in which case replies are
// dropped.
void EquityOrdersImpl::Send(Request* request, const std::vector<Outgoing>& out) {
    const auto chain = NotificationsOf(simulator_);
    for (const Outgoing& o : out) {
        // An empty code means there is nothing to send for this entry, whether reply or notice.
        if (o.code.empty()) {
            continue;
        }
        if (o.reply) {
            if (request != nullptr) {
                request->Reply(request->BuildReply(o.code, o.body, o.responseCode));
            }
            continue;
        }
        // Skips only this notice and does not return, since replies later in the list need no
        // chain.
        if (chain == nullptr) {
            continue;
        }
        // Whichever session of the user is live now: a user who logged off and on since the
        // order was placed is told of its fills there. One who holds none finds them in his
        // next log-on's download. An order with no user known (kept by an older server) is
        // told to the session that placed it.
        std::vector<std::shared_ptr<Session>> to;
        if (o.user.empty()) {
            if (auto session = o.session.lock()) {
                to.push_back(std::move(session));
            }
        } else {
            to = simulator_.SessionsOf(o.user);
        }
        // The investor logged on as the account has the order in his book from his download,
        // whoever works it.
        if (!o.account.empty() && o.account != o.user) {
            for (auto& session : simulator_.SessionsOf(o.account)) {
                // Someone may hold the order both as user and as account; the search keeps a
                // session already listed from being told twice.
                if (std::find(to.begin(), to.end(), session) == to.end()) {
                    to.push_back(std::move(session));
                }
            }
        }
        for (const auto& session : to) {
            chain->Send(session, {NotificationSpec{o.code, o.body}});
        }
    }
}

}  // namespace equity

namespace {

namespace pc = common;
using equity::EquityOrdersImpl;

// A static inside a function is built on the first call, and that construction is thread-safe by
// the language. All simulators share this one table, each with its own slot.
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
    // The day's orders and trades outlive the server, for a start again on the same day.
    if (!simulator.options().root.empty()) {
        // The session date is in the name, so a start on another day uses a different path and
        // does not pick up these orders.
        engine->StartKeepingDay(simulator.options().root / "sim" /
                                ("day-" + std::to_string(universe.sessionDate) + ".txt"));
        // Holds the engine weakly: the stop hook does not extend its life, and does nothing if the
        // engine has already gone.
        simulator.AtStop([weak = std::weak_ptr<EquityOrdersImpl>(engine)] {
            if (const auto e = weak.lock()) {
                e->FlushDay();
            }
        });
    }
    // The broadcast's moves reach the resting orders; the feed outlives no engine it tells.
    if (feed) {
        // The engine owns a share of the feed, so a listener with a shared pointer back to the
        // engine would form a cycle and neither would be freed. The weak pointer breaks it, and
        // lock() keeps the engine alive for the length of the call.
        feed->SetQuoteListener([weak = std::weak_ptr<EquityOrdersImpl>(engine)](
                                   const std::vector<BroadcastFeed::Moved>& moved) {
            if (const auto e = weak.lock()) {
                e->QuotesMoved(moved);
            }
        });
    }
    return engine;
}

// The switches of every order family: they act on the one engine all of them share.
void AddOrderControls(Simulator& simulator,
                      const std::shared_ptr<FamilySlots<EquityOrdersImpl>::Slot>& slot) {
    using Answer = std::optional<std::string>;
    // Handlers return nullopt for words they do not understand, before the engine is touched, so a
    // mistyped command changes no switch. The slot is captured by value because the handler is
    // used after this function has returned.
    simulator.AddControl(
        ControlVerb::Set, "order.reply", "accept|reject [exchange|system]|band|-100",
        [slot](ControlArgs a) -> Answer {
            if (a.empty() || a.size() > 2) {
                return std::nullopt;
            }
            OrderAnswer answer = OrderAnswer::Accept;
            if (a[0] == "reject") {
                // The second word is optional: "reject" alone counts as a rejection by the
                // exchange, as does "reject exchange". Any other second word but "system" is
                // refused.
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
            // The whole word must be a number that fits. "12x" stops at the x, so end falls short
            // of the word's end and the command is refused; a number too large sets ec.
            const auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), code);
            if (ec != std::errc() || end != a[0].data() + a[0].size()) {
                return std::nullopt;
            }
            std::string text;
            for (size_t i = 1; i < a.size(); ++i) {
                // The command arrives split into words, so the text is put together again with
                // single spaces between them; the first word, the code, is left out.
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
                             // With no word given the switch turns on, so only an explicit "off"
                             // ends the duplicates that Trade sends.
                             slot->Get()->SetDuplicateTrades(a.empty() || a[0] == "on");
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "returned", "<order number>",
                         [slot](ControlArgs a) -> Answer {
                             if (a.size() != 1) {
                                 return std::nullopt;
                             }
                             // An empty string means the order was returned; otherwise it holds
                             // the reason, which is passed back as the control's error.
                             const std::string why = slot->Get()->ReturnOrder(a[0]);
                             return why.empty() ? "ok" : ControlError(why);
                         });
    simulator.AddControl(
        ControlVerb::Set, "fill", "partial|full|none|market", [slot](ControlArgs a) -> Answer {
            static const std::map<std::string, FillMode> kModes = {{"partial", FillMode::Partial},
                                                                   {"full", FillMode::Full},
                                                                   {"none", FillMode::None},
                                                                   {"market", FillMode::Market}};
            // A wrong number of words takes the same path as an unknown mode, as both end at
            // kModes.end(). The map is static and so built once.
            const auto it = a.size() == 1 ? kModes.find(a[0]) : kModes.end();
            if (it == kModes.end()) {
                return std::nullopt;
            }
            slot->Get()->SetFill(it->second);
            return "ok";
        });
}

}  // namespace

// The way in for order families with a dialect of their own: their fields are already parsed, and
// the shared engine answers in the dialect passed. False means the simulator has no engine and the
// request was not touched. True means only that it was handed over; a refused order also returns
// true.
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

// Finds the session's user in the default table and compares his client with the one asked for,
// ignoring padding. The first entry with the id decides, "*" admits any client, and a missing
// session or unknown user is refused.
bool ClientAllowed(const Request& request, std::string_view client) {
    // Loaded on the first call and kept for the life of the process.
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

// Adds a second test, that the client is a known investor. It matters most for a user with "*",
// whom ClientAllowed lets through with any client name at all.
bool OrderClientAllowed(const Simulator& simulator, const Request& request,
                        std::string_view client) {
    const std::vector<std::string> known = KnownInvestors(simulator);
    return ClientAllowed(request, client) &&
           std::find(known.begin(), known.end(), pc::TrimPad(client, ' ')) != known.end();
}

// Turns a seeded order into the record form used for live ones. n must be the order's zero-based
// place in the day's list, because the client order id, the stamp and the spread flag all depend
// on it: n = 0 gives DAY1. The instrument must be set, as it is read without a test.
DayOrderRecord DayOrderOf(const gen::DayOrder& o, size_t n, int32_t date) {
    DayOrderRecord r;
    r.orderNo = o.orderNo;
    r.exchangeOrderNo = o.exchangeOrderNo;
    r.clOrdId = "DAY" + std::to_string(n + 1);
    r.client = o.client;
    r.unique = std::to_string(o.instrument->token);
    r.instrument = o.instrument;
    r.product = o.product;
    // A class with no code comes back negative and is stored as 0.
    r.cif = std::max(0, pc::CIFCodeFromCode(o.instrument->instrumentClass));
    r.exchange = o.exchange;
    r.positionKind = o.positionKind;
    r.orderType = o.orderType;
    r.side = o.side;
    r.price = o.price;
    r.quantity = o.quantity;
    r.executed = o.executed;
    // Seeded orders execute at their own price, so the average is that price, or 0 when nothing
    // has traded.
    r.average = o.executed > 0 ? o.price : 0;
    r.status = o.status;
    r.date = date;
    r.time = o.time;
    r.stamp = DayStamp(o.time, n);
    r.spread = gen::IsSpreadOrder(o, n);
    return r;
}

// The seeded trade holds only its own numbers, quantity, price and time; client, instrument, side
// and the rest come from the order it points to, which must therefore be set.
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

// The slot comes first because every handler and control below captures it. The engine is fetched
// from it when a request or command runs, not here.
void RegisterEquityOrderFamily(Simulator& simulator) {
    KnowDialect(equity::kEquityDialect);
    const auto slot = Slots().Add(simulator, &MakeEngine);
    // The outer lambda may capture by reference because it is used only within this function. The
    // inner one is kept by the simulator, so it copies the slot and the member pointer.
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

// Hands out the same engine that handles the requests, seen through its public interface, and
// shares its ownership. The result can be null, so callers must test it as RunOrderRequest does.
std::shared_ptr<EquityOrders> EquityOrdersOf(const Simulator& simulator) {
    return Slots().Of(simulator);
}

// The same object again, this time as the keeper of the day's file.
std::shared_ptr<DayFile> DayFileOf(const Simulator& simulator) {
    return Slots().Of(simulator);
}

}  // namespace pelk::sim
