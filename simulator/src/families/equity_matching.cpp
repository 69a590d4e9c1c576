// The matching: orders worked on their instrument's matching book, traded against the resting
// orders and the market, rested, cancelled or refused as self trades, and stop orders
// triggered by the last price; each trade recorded and notified.
#include "equity_engine.h"

#include <algorithm>
#include <cstdio>

#include "pelk/common/fo_order_messages.h"
#include "pelk/common/trade_notification.h"

namespace pelk::sim::equity {

// Changes are made under the lock and the resulting messages collected in out; Send runs only once
// the inner scope has released the mutex, so sessions are not notified while the engine is locked.
// An unknown instrument returns early and sends nothing.
void EquityOrdersImpl::SetLastPrice(std::string_view unique, int32_t price) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        const auto it = books_.find(std::string(unique));
        if (it == books_.end()) {
            return;
        }
        InstrumentBook& book = it->second;
        WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
            // The price is stored first because TriggerStops compares each waiting stop with
            // book.lastPrice, not with an argument.
            book.lastPrice = price;
            TriggerStops(book, m, change, out);
        });
    }
    Send(nullptr, out);
}

void EquityOrdersImpl::QuotesMoved(const std::vector<BroadcastFeed::Moved>& moved) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        for (const BroadcastFeed::Moved& m : moved) {
            const auto it = books_.find(m.symbol);
            // Both symbol and exchange must agree; a move of the same symbol on another exchange
            // leaves this book alone.
            if (it == books_.end() || it->second.exchange != m.exchange) {
                continue;
            }
            InstrumentBook& book = it->second;
            if (book.resting == 0 && book.stops.empty()) {
                continue;  // nothing of the engine's for the market to reach
            }
            WithBook(book, out, [&](MatchingBook& b, BookChange& change) {
                // Only in market mode does the feed's last price become the book's and set off
                // stops. A last of 0 means there is no price to take over, so the earlier one
                // stays.
                if (fill_ == FillMode::Market && b.last() != 0) {
                    book.lastPrice = b.last();
                    TriggerStops(book, b, change, out);
                }
            });
        }
    }
    // A named local, so it lives until the function returns and therefore spans the Send below.
    const UnpromptedNotices unprompted;
    Send(nullptr, out);
}

// Applies the resting side of a fill found by Match. The order stays in resting_ until nothing is
// left of it: with 100 resting, a fill of 40 leaves 60 in place, and a further 60 removes the
// entry and lowers the count. An id that resting_ does not hold is passed over.
void EquityOrdersImpl::TradeResting(InstrumentBook& book, const MatchingBook::Fill& fill,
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

// Puts the open quantity in the matching book and remembers the order by book id, so that
// TradeResting can find it. The map holds a bare pointer, so the order must outlive its entry.
void EquityOrdersImpl::Rest(InstrumentBook& book, MatchingBook& m, SimOrder& o) {
    m.Rest(o.bookId, o.client, o.Buy(), o.price, o.leaves);
    // The count rises only when the id is new, which keeps book.resting in step with resting_;
    // QuotesMoved relies on it to skip idle books.
    if (resting_.emplace(o.bookId, &o).second) {
        ++book.resting;
    }
}

// Serves an order waiting as a stop as well as one in the book: erasing a missing id changes no
// count, and the last step clears the stop list.
void EquityOrdersImpl::Unrest(InstrumentBook& book, MatchingBook& m, const SimOrder& o) {
    m.Remove(o.bookId);
    if (resting_.erase(o.bookId) > 0) {
        --book.resting;
    }
    std::erase(book.stops, &o);
}

// Meaningful only in market mode, as the other modes fill an order without meeting anyone else's.
bool EquityOrdersImpl::SelfTrade(const MatchingBook& m, const SimOrder& o) const {
    return fill_ == FillMode::Market && m.MeetsOwn(Meeting(o));
}

// Takes the best price of the opposite side, since a buyer pays what sellers ask. With that side
// empty (0) the last price stands in.
int32_t EquityOrdersImpl::MarketPrice(const InstrumentBook& book, const MatchingBook& m, bool buy) {
    const int32_t best = m.Best(!buy);
    return best != 0 ? best : book.lastPrice;
}

void EquityOrdersImpl::Match(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
                             std::vector<Outgoing>& out) {
    if (fill_ == FillMode::Full || fill_ == FillMode::Partial) {
        const int32_t lot = std::max(1, book.instrument->lotSize);
        // Partial takes half the open quantity in whole lots, but at least one lot. With lot 25
        // and 130 open, 130 / 2 = 65, 65 / 25 = 2 lots, so 50 trade. With 10 open the result is
        // 25, which the min below cuts to 10.
        const int32_t qty =
            fill_ == FillMode::Full ? o.leaves : std::max(lot, o.leaves / 2 / lot * lot);
        const int32_t price = o.orderType == kMarket ? MarketPrice(book, m, o.Buy()) : o.price;
        Trade(book, o, std::min(qty, o.leaves), price, out);
    } else if (fill_ == FillMode::Market) {
        for (const MatchingBook::Fill& f : m.Match(Meeting(o))) {
            Trade(book, o, f.quantity, f.price, out);
            // A resting id of 0 marks a fill with no order on the other side to update. The trade
            // still enters the change once, whichever kind it is.
            if (f.resting != 0) {
                TradeResting(book, f, out);
            }
            change.trades.push_back({f.price, f.quantity});
            change.changed = true;
        }
    }
    // What is left of a priced order rests. What is left of a market order is cancelled, though
    // only in market mode; in the other modes it stays open without entering the book.
    if (o.leaves > 0 && o.orderType != kMarket) {
        Rest(book, m, o);
        change.changed = true;
    } else if (o.leaves > 0 && fill_ == FillMode::Market) {
        CancelRest(o, out);
    }
    // Comes last because the trades above may have moved book.lastPrice across a waiting stop.
    TriggerStops(book, m, change, out);
}

void EquityOrdersImpl::Work(InstrumentBook& book, MatchingBook& m, SimOrder& o, BookChange& change,
                            std::vector<Outgoing>& out) {
    if (o.orderType == kStopMarket || o.orderType == kStopLimit) {
        book.stops.push_back(&o);
        // Checked at once, so a stop whose price has already been reached does not wait for the
        // next trade.
        TriggerStops(book, m, change, out);
    } else {
        Match(book, m, o, change, out);
    }
}

void EquityOrdersImpl::TriggerStops(InstrumentBook& book, MatchingBook& m, BookChange& change,
                                    std::vector<Outgoing>& out) {
    // Each round takes one stop and searches again from the start, because Match can trade, move
    // the last price and re-enter this method, changing book.stops and invalidating iterators. A
    // buy stop at 10050 fires with the last price at 10050 or above, a sell stop at or below its
    // price.
    for (;;) {
        const auto it = std::find_if(book.stops.begin(), book.stops.end(), [&](SimOrder* s) {
            return s->Buy() ? book.lastPrice >= s->stop : book.lastPrice <= s->stop;
        });
        if (it == book.stops.end()) {
            return;
        }
        // The reference is taken before the erase, which drops only the list's pointer. Erasing
        // before Match keeps a nested call from triggering the same stop twice.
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

// Books one fill on one side of a trade; the caller must keep qty within o.leaves. Totals and
// status change first, since Record and the notification read them from the order.
void EquityOrdersImpl::Trade(InstrumentBook& book, SimOrder& o, int32_t qty, int32_t price,
                             std::vector<Outgoing>& out) {
    o.leaves -= qty;
    o.cum += qty;
    // Widened before multiplying: 50000 at 100000 is 5000000000, beyond 32 bits.
    o.value += static_cast<int64_t>(qty) * price;
    o.status = o.leaves == 0 ? kFullyExecuted : kPartiallyExecuted;
    o.subStatus = kNoSubStatus;
    // Every change of an order carries a newer stamp than the one before it.
    o.timestamp = NextStamp();
    Record(o, "TE");
    book.lastPrice = price;
    DayTradeRecord r;
    char number[16];
    // Both numbers follow from the trades already held, seeded ones included: with 41 in the list
    // the next is T000000042 and 50000042. They must therefore be built before the push_back.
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
    // Repeats the same notice with the same trade number; the trade itself is recorded once.
    if (duplicateTrades_) {
        out.push_back(Note(o, o.dialect->trade, body));
    }
}

// Trade numbers come from the record, running totals from the order, so Trade must have updated
// the order already.
std::vector<uint8_t> EquityOrdersImpl::EquityTrade(const SimOrder& o, const DayTradeRecord& r,
                                                   int32_t qty, int32_t price) {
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
    // Keeps the last six digits: 12345678 becomes 345678.
    m.SetSettlementNo(Today() % 1000000);
    m.SetSettid(o.settlor);
    m.SetBrokerType(o.brokerType);
    m.SetExchgLMDate(Today());
    m.SetExchgLMTime(Now());
    m.SetTransDate(Today());
    // Draws a fresh stamp for the message instead of reusing the order's own.
    m.SetTimestamp(NextStamp());
    return Packed(m);
}

// The derivative counterpart of EquityTrade, with the same need for an updated order, but without
// settlor or broker type.
std::vector<uint8_t> EquityOrdersImpl::DerivativeTrade(const SimOrder& o, const DayTradeRecord& r,
                                                       int32_t qty, int32_t price) {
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

// Closes the open quantity but leaves the matching book alone, so a resting order must go through
// CancelOpen. Match calls it directly for a market order, which was not rested.
void EquityOrdersImpl::CancelRest(SimOrder& o, std::vector<Outgoing>& out) {
    pc::EquityOrderFields m;
    // Read before leaves is cleared: an order of 100 with 40 traded reports 60 cancelled and keeps
    // its 40 executed.
    m.SetCancelQty(o.leaves);
    o.leaves = 0;
    o.status = kCanceled;
    o.subStatus = kCanceled;
    o.timestamp = NextStamp();
    Record(o, "CA");
    FillConfirm(m, o);
    // A notice under the response's own code is laid out as the response.
    const bool asResponse = std::string_view(o.dialect->cancelNotice) == o.dialect->cancelReply;
    out.push_back(
        Note(o, o.dialect->cancelNotice,
             PackAs(asResponse ? o.dialect->cancelResponse : o.dialect->cancelAccept, m)));
}

// Leaves the book first, so that no later match can reach an order with nothing left.
void EquityOrdersImpl::CancelOpen(InstrumentBook& book, MatchingBook& m, SimOrder& o,
                                  BookChange& change, std::vector<Outgoing>& out) {
    Unrest(book, m, o);
    change.changed = true;
    CancelRest(o, out);
}

// Ends the order without touching the book or the stop list, so it must be in neither;
// TriggerStops has already erased it from the stops. The fields are filled after the change and so
// show the refused state.
void EquityOrdersImpl::RejectSelfTrade(SimOrder& o, std::vector<Outgoing>& out) {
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

}  // namespace pelk::sim::equity
