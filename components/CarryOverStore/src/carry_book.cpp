/*
 * Maintains the book of carried positions and turns a position into the row a client receives.
 * Change records enter through MergeOrder or MergeTrade; both pass through MergeSide, which builds
 * the key and lets the base cache either add the record as a new position or run the fold on the
 * one it finds. A folded trade then asks for an update, while a folded order does not. SendToUI
 * decides whether a position is shown at all and builds its CarryPositionRow. Requests take their
 * own path: FilterFromRequest makes the filter whose Match selects positions.
 */
#include "carry_book.h"

#include "pelk/common/position_sources.h"
#include "pelk/common/strings.h"

namespace carryoverstore {
namespace {

// Folds a trade of one side into a found position: traded values at the valuation price (the
// strike for options), premiums at the trade price, and the marked values after it. A trade
// whose own value or premium cannot be held leaves the position as it was.
Outcome FoldTrade(CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
    const int32_t q = buy ? change.BuyTradedQty : change.SellTradedQty;
    const bool option = change.InstrumentType == "OPTIONS";
    const std::optional<int64_t> valuation =
        option ? Product(change.StrikePrice, 10000) : int64_t{change.Price};
    // An empty valuation leads to an empty value, so one check below covers both steps. Two
    // options at strike 300 and price 50 give a value of 2 * 3000000 = 6000000 and a premium of
    // 100; for a future both are quantity times price.
    const std::optional<int64_t> value = valuation ? Product(q, *valuation) : std::nullopt;
    const std::optional<int64_t> premium = Product(q, change.Price);
    // Nothing in p has been written yet; moving this check down would leave a dropped trade half
    // applied.
    if (!value || !premium) {
        return Outcome::Dropped;
    }
    Totals totals;
    p.Exchange = change.Exchange;
    // The expiry test further down reads the date back from p, so it has to be set before that.
    p.TradeDate = change.TradeDate;
    int32_t& traded = buy ? p.BuyTradedQty : p.SellTradedQty;
    traded = totals.Add(traded, q);
    // Must follow the update of the traded side, because the marked value is computed from this
    // quantity: 5 bought and 2 sold give 3.
    p.NetQty = totals.Sub(p.BuyTradedQty, p.SellTradedQty);
    pelk::common::FoldTradedValue(p, *value, buy, totals);
    const int64_t marked = totals.Multiply<int64_t>(p.NetQty, p.LastPrice);
    int64_t& sidePremium = buy ? p.BuyPremium : p.SellPremium;
    if (option) {
        sidePremium = totals.Add(sidePremium, *premium);
        // sidePremium refers to a field of p, so the difference already includes this trade: 100
        // paid and nothing received give -100.
        p.NetPremium = totals.Sub(p.SellPremium, p.BuyPremium);
        p.MarkValue = totals.Add(marked, p.NetValue);
        p.CarryMarkValue = totals.Add(marked, p.NetPremium);
        return OutcomeOf(totals);
    }
    sidePremium = 0;
    p.NetPremium = 0;
    // A future expiring on the trade's date is marked for the day, any other carried forward.
    if (change.ExpiryDate == p.TradeDate) {
        p.MarkValue = totals.Add(marked, p.NetValue);
        p.CarryMarkValue = 0;
    } else {
        p.MarkValue = 0;
        p.CarryMarkValue = totals.Add(marked, p.NetValue);
    }
    return OutcomeOf(totals);
}

}  // namespace

// All three conditions must hold. The position's texts are trimmed before the comparison, while
// the filter's own texts are taken as they stand.
bool CarryPositionFilter::Match(const CarryPositionRec& p) const {
    return (symbol == "ALL" || symbol == pelk::common::TrimField(p.Symbol)) &&
           (product == 6 || product == p.Product) &&
           (client == "ALL" || client == pelk::common::TrimField(p.ClientId));
}

std::unique_ptr<CarryPositionFilter> FilterFromRequest(
    const pelk::records::PositionFilterRec& request) {
    // The null result is how the caller learns that there is nothing to register.
    if (request.CashMarginIndex != kRegisteringCashMargin) {
        return nullptr;
    }
    auto filter = std::make_unique<CarryPositionFilter>();
    filter->symbol = pelk::common::WideToChar(request.Symbol) == "ALL" ? "ALL" : " ";
    filter->product = request.ProductIndex;
    // A client text longer than the filter's 12 characters is cut and compared as cut.
    filter->client = pelk::common::WideToChar(request.ClientId).substr(0, kTextWidth);
    return filter;
}

// The separator keeps pairs apart that would otherwise join to the same text: "AB" with "C" and
// "A" with "BC" give different keys. The texts go in untrimmed.
std::string CarryPositionCollection::KeyOf(std::string_view symbol, std::string_view client) {
    std::string key;
    key.reserve(symbol.size() + client.size() + 1);
    key.append(symbol).push_back('\x1f');
    key.append(client);
    return key;
}

template <typename Fold>
Outcome CarryPositionCollection::MergeSide(std::string_view what, CarryPositionRec change,
                                           Fold fold) {
    // Answered as applied, so an ignored record does not look like a dropped one to the caller.
    if (change.Ignored) {
        return Outcome::Applied;
    }
    // Built before the record is moved into Merge, since its texts may not be read afterwards.
    const std::string key = KeyOf(change.Symbol, change.ClientId);
    return Merge(what, key, std::move(change), true,
                 [&](Book& book, CarryPositionRec& p, const CarryPositionRec& c) {
                     // Side 0 is a buy and 1 a sell. Any other side leaves an existing position
                     // unchanged and still counts as applied.
                     if (c.Side == 0 || c.Side == 1) {
                         return fold(book, p, c, c.Side == 0);
                     }
                     return Outcome::Applied;
                 });
}

Outcome CarryPositionCollection::MergeOrder(CarryPositionRec change) {
    return MergeSide("order", std::move(change),
                     [](Book&, CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
                         Totals totals;
                         if (!pelk::common::FoldOrderSide(p, change, buy, true, totals)) {
                             return Outcome::Dropped;
                         }
                         // The order price of a side is the average of what the side has ordered.
                         const int32_t ordered = buy ? p.BuyOrderQty : p.SellOrderQty;
                         // Guards the division. With 10 ordered for a total value of 700 the
                         // side's order price becomes 70.
                         if (ordered > 0) {
                             (buy ? p.BuyOrderPrice : p.SellOrderPrice) = totals.Quotient<int32_t>(
                                 buy ? p.BuyOrderValue : p.SellOrderValue, ordered);
                         }
                         return OutcomeOf(totals);
                     });
}

Outcome CarryPositionCollection::MergeTrade(CarryPositionRec change) {
    return MergeSide("trade", std::move(change),
                     [](Book& book, CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
                         const Outcome outcome = FoldTrade(p, change, buy);
                         // A trade that made a total stop at its limit is still delivered; only a
                         // dropped one, which changed nothing, is not.
                         if (outcome != Outcome::Dropped) {
                             book.UpdateUI(p);
                         }
                         return outcome;
                     });
}

void CarryPositionCollection::SendToUI(const Delivery& delivery) {
    const CarryPositionRec& p = delivery.row;
    // Flat positions and positions that only carry orders are not delivered.
    if (delivery.callback == nullptr || (p.BuyTradedQty <= 0 && p.SellTradedQty <= 0)) {
        return;
    }
    std::string display;
    // Product 2 chooses the lookup by exchange, product 5 uses the derivative lookup, and any
    // other product keeps an empty display symbol.
    if (p.Product == 2) {
        display =
            p.Exchange == 0 ? scrip().GetEquitySymbol(p.Symbol) : scrip().GetDerivSymbol(p.Symbol);
    } else if (p.Product == 5) {
        display = scrip().GetDerivSymbol(p.Symbol);
    }
    CarryPositionRow row(p, std::move(display));
    // The record belongs to the local row object and dies with it, so the callback must take what
    // it needs before it returns. The asker is notified only after that.
    delivery.callback(delivery.asker, row.get());
    pelk::common::NotifyAsker(delivery.window, 0);
}

CarryPositionRow::CarryPositionRow(const CarryPositionRec& p, std::string displaySymbol) {
    row_.Exchange = p.Exchange;
    row_.BuyTradedQty = p.BuyTradedQty;
    row_.SellTradedQty = p.SellTradedQty;
    row_.NetQty = p.NetQty;
    row_.SquaredQty = p.SquaredQty;
    row_.LastPrice = p.LastPrice;
    // The quotient is taken only for a positive net quantity, so flat and short positions show 0.
    // A net value of 5000 over 5 gives 1000.
    row_.NetAvgPrice =
        texts_.Number(p.NetQty > 0 ? Totals().Quotient<int32_t>(p.NetValue, p.NetQty) : 0);
    row_.BuyPremium = texts_.Number(p.BuyPremium);
    row_.SellPremium = texts_.Number(p.SellPremium);
    row_.MarkValue = texts_.Number(p.MarkValue);
    row_.CarryMarkValue = texts_.Number(p.CarryMarkValue);
    row_.BuyTradedValue = texts_.Number(p.BuyTradedValue);
    row_.SellTradedValue = texts_.Number(p.SellTradedValue);
    row_.NetValue = texts_.Number(p.NetValue);
    // Shown negated, as money paid out: a squared buy value of 200 reads "-200" beside a positive
    // sell value.
    row_.SquaredBuyValue = texts_.Number(-p.SquaredBuyValue);
    row_.SquaredSellValue = texts_.Number(p.SquaredSellValue);
    row_.RealisedProfit = texts_.Number(p.RealisedProfit);
    row_.DisplaySymbol = texts_.Text(displaySymbol);
    row_.ClientId = texts_.Text(p.ClientId);
}

}  // namespace carryoverstore
