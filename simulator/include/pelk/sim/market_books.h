#pragma once
// The matching books of pelksim: one book per instrument, holding the simulated market's own
// orders and the clients' orders in one price-time order. The broadcast quotes the market's
// levels into it and shows the book's depth; the order families trade their orders against it,
// so what a dealer sees in the depth is what his orders meet.
//
// Within a price the orders trade in arrival order. The market's quantity at a price counts as
// one order that arrived when the market last quoted, so a client order that was there before
// it trades first. An incoming order trades at the resting order's price. It never trades with
// an order of its own client: MeetsOwn tells the caller beforehand, and Match stops short of one.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelk::sim {

// One price of a side of the depth, as the broadcast carries it.
struct DepthLevel {
    int32_t price = 0;
    int32_t quantity = 0;
    int16_t orders = 0;
};

class MatchingBook {
public:
    // An order meeting the book; limit 0 makes it a market order.
    struct Order {
        std::string_view client;
        bool buy = true;
        int32_t limit = 0;
        int32_t quantity = 0;
    };
    // One trade of an incoming order, or of a resting client order the market's quotes reached.
    struct Fill {
        uint64_t resting = 0;  // the resting client order; 0 for the market's own quantity
        int32_t price = 0;
        int32_t quantity = 0;
        bool operator==(const Fill&) const = default;
    };

    // Whether the order, matched as Match would, comes to an order of its own client before its
    // quantity or its limit stops it.
    bool MeetsOwn(const Order& order) const;
    // Trades the order against the other side, best price first, until its quantity is used up,
    // its limit is reached or the next resting order is its own client's. The fills in order.
    std::vector<Fill> Match(const Order& order);
    // Puts a client order on its side behind the orders there at its price.
    void Rest(uint64_t id, std::string_view client, bool buy, int32_t price, int32_t quantity);
    // Takes a client order off; the quantity it had open, 0 when it was not resting.
    int32_t Remove(uint64_t id);

    // The market's own orders are these levels from now on (best first), around its last price.
    // With trade set, a new level that reaches resting client orders trades with them first, at
    // their prices (kept for TakeMarketFills); without it such a level is left out. The levels
    // are given back as the book's depth, as many prices a side as the market quoted.
    void Requote(int32_t last, std::vector<DepthLevel>& bids, std::vector<DepthLevel>& offers,
                 bool trade);
    // The client orders' fills the market's quotes made since the last call.
    std::vector<Fill> TakeMarketFills();

    // The best prices of a side, quantities and orders summed per price, at most `levels`.
    std::vector<DepthLevel> Depth(bool buy, size_t levels) const;
    size_t depthLevels() const { return depthLevels_; }
    // The best price of a side; 0 when it is empty.
    int32_t Best(bool buy) const;
    // The last price: the market's, or the last fill's since.
    int32_t last() const { return last_; }

private:
    struct MarketLevel {
        int32_t price = 0;
        int32_t quantity = 0;
        int16_t orders = 0;
        uint64_t arrival = 0;
    };
    struct Resting {
        uint64_t id = 0;
        std::string client;
        int32_t quantity = 0;
        uint64_t arrival = 0;
    };
    // The client orders at one price in arrival order, and their open quantity.
    struct ClientLevel {
        int64_t quantity = 0;
        std::deque<Resting> orders;
    };
    // A side: the market's levels best first, and the client orders by price (best first under
    // Key).
    struct Side {
        std::vector<MarketLevel> market;
        std::map<int64_t, ClientLevel> clients;
    };
    struct Walk {
        std::vector<Fill> fills;
        bool own = false;
    };

    // The key that puts a side's best price first.
    static int64_t Key(bool buy, int32_t price) { return buy ? -int64_t{price} : price; }
    static int32_t PriceOf(bool buy, int64_t key) { return static_cast<int32_t>(buy ? -key : key); }
    Side& SideOf(bool buy) { return buy ? bids_ : asks_; }
    const Side& SideOf(bool buy) const { return buy ? bids_ : asks_; }
    // What the order would trade on the other side, as far as Match goes.
    Walk Plan(const Order& order) const;
    void Take(bool buy, const Fill& fill);
    // The market's levels of one side, meeting the other side's client orders first.
    void Quote(bool buy, const std::vector<DepthLevel>& levels, bool trade);

    Side bids_;
    Side asks_;
    // Where each resting client order stands: its side and price.
    std::unordered_map<uint64_t, std::pair<bool, int32_t>> where_;
    std::vector<Fill> marketFills_;
    uint64_t arrivals_ = 0;
    size_t depthLevels_ = 5;
    int32_t last_ = 0;
};

// Every instrument's book, by the symbol the broadcast's price records carry (the token).
class MarketBooks {
public:
    // The market quoted an instrument: see MatchingBook::Requote.
    void Requote(const std::string& symbol, int32_t last, std::vector<DepthLevel>& bids,
                 std::vector<DepthLevel>& offers);
    // The book's depth of an instrument, as many prices a side as the market quotes; both empty
    // for an instrument without a book.
    void Show(const std::string& symbol, std::vector<DepthLevel>& bids,
              std::vector<DepthLevel>& offers) const;
    // Runs f on the instrument's book (a new one when it has none) under the books' lock. f must
    // not call back into the books or into the broadcast.
    template <typename F>
    void Use(const std::string& symbol, F&& f) {
        const std::lock_guard lock(mutex_);
        f(books_[symbol]);
    }
    // Whether the market's quotes trade with the client orders they reach (on unless set off).
    void SetMarketTrades(bool on);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, MatchingBook> books_;
    bool marketTrades_ = true;
};

}  // namespace pelk::sim
