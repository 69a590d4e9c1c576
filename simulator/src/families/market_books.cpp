// The matching books: the market's levels and the client orders of each instrument in one
// price-time order.
#include "pelk/sim/market_books.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

namespace pelk::sim {
namespace {

// Whether an incoming order with this limit (0: a market order) reaches a resting price.
bool Reaches(bool buy, int32_t limit, int32_t price) {
    // Equality counts as reaching: a buy at limit 100 reaches resting prices 99 and 100 but not
    // 101, and a sell at 100 reaches 101 and 100 but not 99.
    return limit == 0 || (buy ? price <= limit : price >= limit);
}

}  // namespace

// Merges two lists, market levels and client levels, in rising key order, which is best price
// first on either side. It only plans: nothing in the book changes, so MeetsOwn can ask the same
// question that Match acts on.
MatchingBook::Walk MatchingBook::Plan(const Order& order) const {
    Walk walk;
    const bool restingBuy = !order.buy;
    const Side& side = SideOf(restingBuy);
    int32_t left = order.quantity;
    size_t m = 0;
    auto c = side.clients.begin();
    while (left > 0 && (m < side.market.size() || c != side.clients.end())) {
        // A used-up list gets the largest key and so never wins the minimum; the loop condition
        // guarantees that at least one list still has a real key.
        constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
        const int64_t marketKey =
            m < side.market.size() ? Key(restingBuy, side.market[m].price) : kNone;
        const int64_t clientKey = c != side.clients.end() ? c->first : kNone;
        const int64_t key = std::min(marketKey, clientKey);
        const int32_t price = PriceOf(restingBuy, key);
        // Keys only get worse from here, so the first price out of reach ends the walk.
        if (!Reaches(order.buy, order.limit, price)) {
            break;
        }
        // Both lists may hold this price. The market's quantity then queues among the client
        // orders by arrival. Example: a buy of 100 meets client 30 (arrival 3), market 60 (arrival
        // 5) and client 40 (arrival 7), and fills 30, then 60, then 10 of the last.
        const MarketLevel* market = marketKey == key ? &side.market[m] : nullptr;
        bool marketDone = market == nullptr;
        const auto takeMarket = [&] {
            const int32_t q = std::min(left, market->quantity);
            walk.fills.push_back({0, price, q});
            left -= q;
            marketDone = true;
        };
        if (clientKey == key) {
            for (const Resting& r : c->second.orders) {
                if (left == 0) {
                    break;
                }
                if (!marketDone && market->arrival < r.arrival) {
                    takeMarket();
                    if (left == 0) {
                        break;
                    }
                }
                // The walk stops at the client's own order instead of passing over it. Fills
                // planned before it stay in the result, and an own order that the quantity never
                // gets to does not set the flag.
                if (r.client == order.client) {
                    walk.own = true;
                    return walk;
                }
                const int32_t q = std::min(left, r.quantity);
                walk.fills.push_back({r.id, price, q});
                left -= q;
            }
            ++c;
        }
        // Reached when no client order at this price is younger than the market's quantity, or
        // when the market stands here alone.
        if (!marketDone && left > 0) {
            takeMarket();
        }
        if (market != nullptr) {
            ++m;
        }
    }
    return walk;
}

bool MatchingBook::MeetsOwn(const Order& order) const {
    return Plan(order).own;
}

// The plan is complete before the first Take, because Take erases levels and orders that the
// walk's iterators point into. The last price becomes that of the final fill, the worst one
// reached; without fills it stays as it was.
std::vector<MatchingBook::Fill> MatchingBook::Match(const Order& order) {
    std::vector<Fill> fills = Plan(order).fills;
    for (const Fill& f : fills) {
        Take(!order.buy, f);
    }
    if (!fills.empty()) {
        last_ = fills.back().price;
    }
    return fills;
}

// Takes a planned fill off the resting side.
void MatchingBook::Take(bool buy, const Fill& fill) {
    Side& side = SideOf(buy);
    // Id 0 marks a fill against the market's own quantity, so a client order must never rest under
    // id 0.
    if (fill.resting == 0) {
        const auto level =
            std::find_if(side.market.begin(), side.market.end(),
                         [&](const MarketLevel& l) { return l.price == fill.price; });
        if (level != side.market.end()) {
            level->quantity -= std::min(level->quantity, fill.quantity);
            if (level->quantity == 0) {
                side.market.erase(level);
            }
        }
        return;
    }
    const auto at = side.clients.find(Key(buy, fill.price));
    if (at == side.clients.end()) {
        return;
    }
    std::deque<Resting>& queue = at->second.orders;
    const auto r = std::find_if(queue.begin(), queue.end(),
                                [&](const Resting& e) { return e.id == fill.resting; });
    if (r == queue.end()) {
        return;
    }
    const int32_t taken = std::min(r->quantity, fill.quantity);
    r->quantity -= taken;
    // The level's total moves with each order's quantity, since Depth reads the total and does not
    // add up the queue.
    at->second.quantity -= taken;
    if (r->quantity == 0) {
        // The index entry goes first, while r still points to a live order whose id can be read.
        where_.erase(r->id);
        queue.erase(r);
        if (queue.empty()) {
            // An empty level must not stay: Quote takes the front order of the best level without
            // checking that there is one.
            side.clients.erase(at);
        }
    }
}

void MatchingBook::Rest(uint64_t id, std::string_view client, bool buy, int32_t price,
                        int32_t quantity) {
    if (quantity <= 0) {
        return;
    }
    ClientLevel& level = SideOf(buy).clients[Key(buy, price)];
    // The arrival number comes from the same counter as the market levels', which is what lets
    // Plan compare the two.
    level.orders.push_back({id, std::string(client), quantity, ++arrivals_});
    level.quantity += quantity;
    where_[id] = {buy, price};
}

// Gives the quantity that was still open, or 0 when the id is not resting, for example because it
// was already filled.
int32_t MatchingBook::Remove(uint64_t id) {
    const auto w = where_.find(id);
    if (w == where_.end()) {
        return 0;
    }
    // Copied out by value, as the erase below ends the entry w points to.
    const auto [buy, price] = w->second;
    where_.erase(w);
    Side& side = SideOf(buy);
    const auto at = side.clients.find(Key(buy, price));
    if (at == side.clients.end()) {
        return 0;
    }
    std::deque<Resting>& queue = at->second.orders;
    const auto r =
        std::find_if(queue.begin(), queue.end(), [&](const Resting& e) { return e.id == id; });
    if (r == queue.end()) {
        return 0;
    }
    const int32_t open = r->quantity;
    at->second.quantity -= open;
    queue.erase(r);
    if (queue.empty()) {
        side.clients.erase(at);
    }
    return open;
}

void MatchingBook::Quote(bool buy, const std::vector<DepthLevel>& levels, bool trade) {
    Side& mine = SideOf(buy);
    Side& other = SideOf(!buy);
    mine.market.clear();
    for (const DepthLevel& l : levels) {
        int32_t quantity = l.quantity;
        // The market's new order meets the client orders its price reaches, oldest first, at
        // their prices; the other side's own market levels never reach it.
        while (quantity > 0 && !other.clients.empty()) {
            const auto best = other.clients.begin();
            const int32_t price = PriceOf(!buy, best->first);
            if (!Reaches(buy, l.price, price)) {
                break;
            }
            // With trading off, a market level that would cross a client order is dropped whole:
            // the client order stays unfilled and the book never shows crossed prices.
            if (!trade) {
                quantity = 0;
                break;
            }
            Resting& r = best->second.orders.front();
            const int32_t q = std::min(quantity, r.quantity);
            // Collected here until TakeMarketFills fetches them, possibly over several requotes.
            marketFills_.push_back({r.id, price, q});
            r.quantity -= q;
            best->second.quantity -= q;
            quantity -= q;
            if (r.quantity == 0) {
                where_.erase(r.id);
                best->second.orders.pop_front();
                if (best->second.orders.empty()) {
                    other.clients.erase(best);
                }
            }
        }
        if (quantity > 0) {
            // Every requote gives the market fresh arrival numbers, so a client order already
            // resting at this price goes ahead of the market's quantity.
            mine.market.push_back({l.price, quantity, l.orders, ++arrivals_});
        }
    }
}

void MatchingBook::Requote(int32_t last, std::vector<DepthLevel>& bids,
                           std::vector<DepthLevel>& offers, bool trade) {
    last_ = last;
    // At least one level, so client orders still show when the market quotes nothing.
    depthLevels_ = std::max<size_t>({bids.size(), offers.size(), 1});
    if (bids_.clients.empty() && asks_.clients.empty()) {
        // The market alone: its levels are the depth as they stand.
        const auto keep = [this](std::vector<MarketLevel>& side,
                                 const std::vector<DepthLevel>& levels) {
            side.resize(levels.size());
            for (size_t i = 0; i < levels.size(); ++i) {
                side[i] = {levels[i].price, levels[i].quantity, levels[i].orders, ++arrivals_};
            }
        };
        keep(bids_.market, bids);
        keep(asks_.market, offers);
        return;
    }
    Quote(true, bids, trade);
    Quote(false, offers, trade);
    // Depth is read only after both sides are quoted, because the offers quoted second can still
    // fill resting client bids.
    bids = Depth(true, depthLevels_);
    offers = Depth(false, depthLevels_);
}

std::vector<MatchingBook::Fill> MatchingBook::TakeMarketFills() {
    // Leaves the list empty, so each fill is handed out once.
    return std::exchange(marketFills_, {});
}

std::vector<DepthLevel> MatchingBook::Depth(bool buy, size_t levels) const {
    const Side& side = SideOf(buy);
    std::vector<DepthLevel> out;
    size_t m = 0;
    auto c = side.clients.begin();
    while (out.size() < levels && (m < side.market.size() || c != side.clients.end())) {
        constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
        const int64_t marketKey = m < side.market.size() ? Key(buy, side.market[m].price) : kNone;
        const int64_t clientKey = c != side.clients.end() ? c->first : kNone;
        const int64_t key = std::min(marketKey, clientKey);
        int64_t quantity = 0;
        int32_t orders = 0;
        if (marketKey == key) {
            quantity += side.market[m].quantity;
            orders += side.market[m].orders;
            ++m;
        }
        if (clientKey == key) {
            // Totals are added in 64 bits and capped only on output.
            quantity += c->second.quantity;
            orders += static_cast<int32_t>(std::min<size_t>(c->second.orders.size(), SHRT_MAX));
            ++c;
        }
        // Equal prices have been merged into one level. Order counts are capped too: 20,000 market
        // orders and 20,000 client orders show as 32,767.
        out.push_back({PriceOf(buy, key),
                       static_cast<int32_t>(std::min<int64_t>(quantity, INT_MAX)),
                       static_cast<int16_t>(std::min(orders, SHRT_MAX))});
    }
    return out;
}

int32_t MatchingBook::Best(bool buy) const {
    const std::vector<DepthLevel> best = Depth(buy, 1);
    // 0 stands for an empty side, so callers must not take it for a price.
    return best.empty() ? 0 : best.front().price;
}

void MarketBooks::Requote(const std::string& symbol, int32_t last, std::vector<DepthLevel>& bids,
                          std::vector<DepthLevel>& offers) {
    const std::lock_guard lock(mutex_);
    // The first requote of a symbol creates its book. The books do no locking of their own, so the
    // mutex is held throughout.
    books_[symbol].Requote(last, bids, offers, marketTrades_);
}

void MarketBooks::Show(const std::string& symbol, std::vector<DepthLevel>& bids,
                       std::vector<DepthLevel>& offers) const {
    const std::lock_guard lock(mutex_);
    // A lookup that adds nothing: an unknown symbol gives two empty sides, not a new book.
    const auto it = books_.find(symbol);
    if (it == books_.end()) {
        bids.clear();
        offers.clear();
        return;
    }
    bids = it->second.Depth(true, it->second.depthLevels());
    offers = it->second.Depth(false, it->second.depthLevels());
}

void MarketBooks::SetMarketTrades(bool on) {
    const std::lock_guard lock(mutex_);
    // Existing books are not touched; the setting applies from each symbol's next Requote.
    marketTrades_ = on;
}

}  // namespace pelk::sim
