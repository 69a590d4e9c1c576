/*
 * Folds change records into the positions of the day and sends the resulting rows to registered
 * clients. A merge builds the key from the change, finds the position or, for orders and trades,
 * adds a missing one, and runs a fold on it. Folds do their sums through a Totals, which stops at
 * a type's limits and lets the outcome tell of it. Only the trade fold asks for the position to be
 * sent out; SendToUI then builds a PositionRow, hands it to the client's callback and notifies the
 * client's window.
 */
#include "position_book.h"

#include "pelk/common/position_sources.h"
#include "pelk/common/strings.h"

namespace derivholdings {
namespace {

// Folds one side of a trade into a found position. The position becomes flat when its net
// quantity returns to 0: the traded quantity of the side is squared off and the realised profit
// taken from the day's values, then the round's traded and net fields start again from 0.
Outcome FoldTrade(PositionRec& p, const PositionRec& change, bool buy) {
    const int32_t q = buy ? change.BuyTradedQty : change.SellTradedQty;
    // The value is checked before the first write to p, so a dropped trade leaves the position
    // exactly as it was.
    const std::optional<int64_t> value = Product(q, change.Price);
    if (!value) {
        return Outcome::Dropped;
    }
    Totals totals;
    p.Exchange = change.Exchange;
    p.TradeDate = change.TradeDate;
    // A reference into p: the new traded quantity must be stored before the next step, because a
    // sell takes the net quantity from the two stored totals. With 10 bought and 4 sold so far, a
    // sell of 6 makes 10 sold and a net of 0.
    int32_t& traded = buy ? p.BuyTradedQty : p.SellTradedQty;
    traded = totals.Add(traded, q);
    p.NetQty =
        buy ? totals.Add(p.NetQty, change.NetQty) : totals.Sub(p.BuyTradedQty, p.SellTradedQty);
    // Runs after NetQty is up to date, since a net of 0 is what closes the round. Sell 2 at 10,
    // then buy 2 at 9: the net is 0, the squared quantity 2 and the profit 20 - 18 = 2. A closed
    // round has market value 0.
    p.MarketValue = pelk::common::FoldTradedValue(p, *value, buy, totals)
                        ? totals.Narrow<int32_t>(totals.Multiply<int64_t>(
                              buy ? change.NetQty : p.NetQty, change.LastPrice))
                        : 0;
    return OutcomeOf(totals);
}

}  // namespace

// All five conditions must hold. The position's texts are trimmed for the comparison, the filter's
// are taken as they stand.
bool PositionFilter::Match(const PositionRec& p) const {
    return (symbol == "ALL" || symbol == pelk::common::TrimField(p.Symbol)) &&
           (client == "ALL" || client == pelk::common::TrimField(p.ClientId)) &&
           (exchange == 5 || exchange == p.Exchange) &&
           (cashMargin == 3 || cashMargin == p.CashMargin) &&
           (product == 6 || product == p.Product);
}

std::unique_ptr<PositionFilter> FilterFromRequest(const pelk::records::PositionFilterRec& request,
                                                  const pelk::common::ScripLookups& lookups) {
    using pelk::common::WideToChar;
    auto filter = std::make_unique<PositionFilter>();
    filter->exchange = request.ExchangeIndex;
    filter->product = request.ProductIndex;
    filter->cashMargin = request.CashMarginIndex;
    filter->window = request.WindowHandle;
    // Texts longer than the filter's 12 characters are cut and compared as cut.
    filter->client = WideToChar(request.ClientId).substr(0, kTextWidth);
    const std::string symbol = WideToChar(request.Symbol);
    // Tested before the lookup, which would otherwise treat "ALL" as the name of an instrument.
    if (symbol == "ALL") {
        filter->symbol = symbol;
    } else {
        // A symbol the lookup does not know gives an empty text, which Match compares like any
        // other. Such a client is registered but gets no rows of named symbols.
        const std::string unique = lookups.UniqueSymbolOnExchange(symbol, request.ExchangeIndex);
        filter->symbol = unique.substr(0, kTextWidth);
    }
    return filter;
}

std::string PositionCollection::KeyOf(std::string_view symbol, std::string_view client,
                                      int32_t cashMargin) {
    std::string key;
    key.reserve(symbol.size() + client.size() + 4);
    // The separator keeps neighbouring texts apart: "AB" with "C" and "A" with "BC" would
    // otherwise share a key.
    key.append(symbol).push_back('\x1f');
    key.append(client).push_back('\x1f');
    // One character is enough because callers let only 0 and 1 through; a code above 9 would leave
    // the digits.
    key.push_back(static_cast<char>('0' + cashMargin));
    return key;
}

template <typename Fold>
Outcome PositionCollection::MergeChange(std::string_view what, PositionRec change,
                                        bool addWhenMissing, Fold fold) {
    // The key must be built before the change is moved into Merge on the next line.
    const std::string key = KeyOf(change.Symbol, change.ClientId, change.CashMargin);
    return Merge(what, key, std::move(change), addWhenMissing, fold);
}

Outcome PositionCollection::MergeOrder(PositionRec change) {
    return MergeChange(
        "order", std::move(change), true, [](Book&, PositionRec& p, const PositionRec& change) {
            // Any other side leaves the figures of a found position alone and still counts as
            // applied.
            if (change.Side != 0 && change.Side != 1) {
                return Outcome::Applied;
            }
            const bool buy = change.Side == 0;
            Totals totals;
            // The fourth argument tells adding from taking away: true here, false in MergeCancel.
            if (!pelk::common::FoldOrderSide(p, change, buy, true, totals)) {
                return Outcome::Dropped;
            }
            // The order price of a side is that of the order merged last.
            const int32_t q = buy ? change.BuyOrderQty : change.SellOrderQty;
            // Avoids a division by 0 and keeps the earlier price when no quantity came. An order
            // of 5 with value 520 gives 520 / 5 = 104.
            if (q > 0) {
                (buy ? p.BuyOrderPrice : p.SellOrderPrice) =
                    totals.Quotient<int32_t>(buy ? change.BuyOrderValue : change.SellOrderValue, q);
            }
            p.MarketValue =
                totals.Narrow<int32_t>(totals.Multiply<int64_t>(change.NetQty, change.LastPrice));
            return OutcomeOf(totals);
        });
}

Outcome PositionCollection::MergeCancel(PositionRec change) {
    // The false stands for addWhenMissing: cancelling an order of an unknown key must not open a
    // position with negative quantities.
    return MergeChange(
        "cancellation", std::move(change), false,
        [](Book&, PositionRec& p, const PositionRec& change) {
            if (change.Side != 0 && change.Side != 1) {
                p.Exchange = change.Exchange;
                p.TradeDate = change.TradeDate;
                return Outcome::Applied;
            }
            Totals totals;
            if (!pelk::common::FoldOrderSide(p, change, change.Side == 0, false, totals)) {
                return Outcome::Dropped;
            }
            return OutcomeOf(totals);
        });
}

Outcome PositionCollection::MergeTrade(PositionRec change) {
    return MergeChange("trade", std::move(change), true,
                       [](Book& book, PositionRec& p, const PositionRec& change) {
                           Outcome outcome = Outcome::Applied;
                           if (change.Side == 0 || change.Side == 1) {
                               outcome = FoldTrade(p, change, change.Side == 0);
                           }
                           // A dropped trade changed nothing, so no row is due. The order and
                           // cancellation folds make no such call; clients see new order figures
                           // with the next trade or registration.
                           if (outcome != Outcome::Dropped) {
                               book.UpdateUI(p);
                           }
                           return outcome;
                       });
}

void PositionCollection::Register(int32_t client, RowCallback callback,
                                  std::unique_ptr<PositionFilter> filter) {
    AddToFilter(client, callback, std::move(filter));
}

std::optional<int32_t> PositionCollection::NotifyWindow(int32_t, const Filter& filter) const {
    // The cast holds because Register accepts only a PositionFilter. The window comes from the
    // request, as the client's identifier need not be a window.
    return static_cast<const PositionFilter&>(filter).window;
}

bool Deliverable(const PositionRec& p) {
    // The squared quantity keeps a closed position visible, since both traded quantities are back
    // at 0 by then.
    return p.BuyTradedQty > 0 || p.SellTradedQty > 0 || p.SquaredQty > 0;
}

void PositionCollection::SendToUI(const Delivery& delivery) {
    const PositionRec& p = delivery.row;
    if (delivery.callback == nullptr || !Deliverable(p)) {
        return;
    }
    // Stays empty for products other than 2 and 5.
    std::string display;
    if (p.Product == 2) {
        display = p.Exchange == 0 ? scrip().GetEquitySymbol(p.Symbol)
                                  : scrip().GetAllExchSymbol(p.Symbol);
    } else if (p.Product == 5) {
        display = scrip().GetDerivSymbol(p.Symbol);
    }
    // The row owns its texts until this function returns, so a client has to copy what it keeps
    // during the callback. The notification follows the row, so the data is there when the window
    // hears of it.
    PositionRow row(p, std::move(display));
    delivery.callback(delivery.asker, row.get());
    pelk::common::NotifyAsker(delivery.window, NotifyCodeOf(p.Product));
}

PositionRow::PositionRow(const PositionRec& p, std::string displaySymbol) {
    const bool short_ = p.SellTradedQty > p.BuyTradedQty;
    row_.Exchange = p.Exchange;
    row_.TradeDate = p.TradeDate;
    row_.BuyOrderQty = p.BuyOrderQty;
    // Cancellations can take the ordered quantity below 0. The sell side is shown as 0 then, while
    // the buy side and both order values keep their sign.
    row_.SellOrderQty = p.SellOrderQty >= 0 ? p.SellOrderQty : 0;
    row_.BuyTradedQty = p.BuyTradedQty;
    row_.SellTradedQty = p.SellTradedQty;
    row_.NetQty = p.NetQty;
    // A net of 0 cannot divide, and a short position shows 0 as well. A net value of 1000 over 10
    // gives 100.
    row_.NetAvgPrice = p.NetQty > 0 ? Totals().Quotient<int32_t>(p.NetValue, p.NetQty) : 0;
    row_.BuyOrderPrice = p.BuyOrderPrice;
    row_.SellOrderPrice = p.SellOrderPrice;
    row_.LastPrice = p.LastPrice;
    row_.MarketValue = p.MarketValue;
    row_.SquaredQty = p.SquaredQty;
    row_.BoughtLessSold = HeldDifference(p.BuyTradedQty, p.SellTradedQty);
    // With 3 bought at 10 and 7 sold at 11 the short quantity is 4 and the short value 77 - 30 =
    // 47.
    row_.ShortQty = short_ ? HeldDifference(p.SellTradedQty, p.BuyTradedQty) : 0;
    row_.BuyOrderValue = texts_.Number(p.BuyOrderValue);
    row_.SellOrderValue = texts_.Number(p.SellOrderValue);
    row_.BuyTradedValue = texts_.Number(p.BuyTradedValue);
    row_.SellTradedValue = texts_.Number(p.SellTradedValue);
    row_.NetValue = texts_.Number(p.NetValue);
    row_.DisplaySymbol = texts_.Text(displaySymbol);
    row_.ClientId = texts_.Text(p.ClientId);
    // The sign is turned for the row: squared purchases of 1000 are shown as "-1000", next to
    // sales shown as positive.
    row_.SquaredBuyValue = texts_.Number(-p.SquaredBuyValue);
    row_.SquaredSellValue = texts_.Number(p.SquaredSellValue);
    row_.RealisedProfit = texts_.Number(p.RealisedProfit);
    row_.ShortValue =
        texts_.Number(short_ ? HeldDifference(p.SellTradedValue, p.BuyTradedValue) : 0);
}

}  // namespace derivholdings
