#include "carry_book.h"

#include "pelk/common/position_sources.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"

namespace carryoverstore {
namespace {

// The instrument master trims the caller's text in place: each call gets its own copy.
std::string CallText(pelk::scripmaster::TextLookupFn* fn, std::string_view text) {
    if (fn == nullptr) {
        return {};
    }
    std::string buffer(text);
    const char* result = fn(buffer.data());
    return result == nullptr ? std::string() : std::string(result);
}
int32_t CallNumber(pelk::scripmaster::NumberLookupFn* fn, std::string_view text) {
    if (fn == nullptr) {
        return 0;
    }
    std::string buffer(text);
    return fn(buffer.data());
}

char16_t* NewText(std::string_view text) {
    return pelk::common::CharToWide(text).release();
}
char16_t* NewNumber(int64_t value) {
    return NewText(std::to_string(value));
}

// Folds a trade of one side into a found position: traded values at the valuation price (the
// strike for options), premiums at the trade price, and the marked values after it.
void FoldTrade(CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
    const int32_t q = buy ? change.BuyTradedQty : change.SellTradedQty;
    const bool option = change.InstrumentType == "OPTIONS";
    const int64_t valuation = option ? Value(change.StrikePrice, 10000) : change.Price;
    const int64_t value = Value(q, valuation);
    p.Exchange = change.Exchange;
    p.TradeDate = change.TradeDate;
    int32_t& traded = buy ? p.BuyTradedQty : p.SellTradedQty;
    traded = Add32(traded, q);
    p.NetQty = Sub32(p.BuyTradedQty, p.SellTradedQty);
    (buy ? p.DayBuyValue : p.DaySellValue) += value;
    if (p.NetQty != 0) {
        (buy ? p.BuyTradedValue : p.SellTradedValue) += value;
        p.NetValue = p.BuyTradedValue - p.SellTradedValue;
    } else {
        p.SquaredQty = Add32(p.SquaredQty, traded);
        p.SquaredBuyValue = p.DayBuyValue;
        p.SquaredSellValue = p.DaySellValue;
        p.RealisedProfit = p.DaySellValue - p.DayBuyValue;
        p.BuyTradedQty = 0;
        p.BuyTradedValue = 0;
        p.SellTradedQty = 0;
        p.SellTradedValue = 0;
        p.NetQty = 0;
        p.NetValue = 0;
    }
    const int64_t marked = Value(p.NetQty, p.LastPrice);
    if (option) {
        (buy ? p.BuyPremium : p.SellPremium) += Value(q, change.Price);
        p.NetPremium = p.SellPremium - p.BuyPremium;
        p.MarkValue = marked + p.NetValue;
        p.CarryMarkValue = marked + p.NetPremium;
        return;
    }
    (buy ? p.BuyPremium : p.SellPremium) = 0;
    p.NetPremium = 0;
    // A future expiring on the trade's date is marked for the day, any other carried forward.
    if (change.ExpiryDate == p.TradeDate) {
        p.MarkValue = marked + p.NetValue;
        p.CarryMarkValue = 0;
    } else {
        p.MarkValue = 0;
        p.CarryMarkValue = marked + p.NetValue;
    }
}

}  // namespace

void InstrumentLookups::Bind(uint32_t scripMaster) {
    if (scripMaster == 0) {
        return;
    }
    strikePrice_ = platform::BindProc<NumberFn>(scripMaster, "GetStrikePrice");
    expiryDate_ = platform::BindProc<NumberFn>(scripMaster, "GetExpiryDate");
    equitySymbol_ = platform::BindProc<TextFn>(scripMaster, "GetEquitySymbol");
    derivSymbol_ = platform::BindProc<TextFn>(scripMaster, "GetDerivSymbol");
}

ContractTerms InstrumentLookups::Terms(std::string_view unique) const {
    return {CallNumber(strikePrice_.load(), unique), CallNumber(expiryDate_.load(), unique)};
}
std::string InstrumentLookups::EquitySymbol(std::string_view unique) const {
    return CallText(equitySymbol_.load(), unique);
}
std::string InstrumentLookups::DerivSymbol(std::string_view unique) const {
    return CallText(derivSymbol_.load(), unique);
}

bool CarryPositionFilter::Match(const CarryPositionRec& p) const {
    return (symbol == "ALL" || symbol == pelk::common::TrimField(p.Symbol)) &&
           (product == 6 || product == p.Product) &&
           (client == "ALL" || client == pelk::common::TrimField(p.ClientId));
}

std::unique_ptr<CarryPositionFilter> FilterFromRequest(
    const pelk::records::PositionFilterRec& request) {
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

std::string CarryPositionCollection::KeyOf(std::string_view symbol, std::string_view client) {
    std::string key;
    key.reserve(symbol.size() + client.size() + 1);
    key.append(symbol).push_back('\x1f');
    key.append(client);
    return key;
}

template <typename Fold>
void CarryPositionCollection::Merge(CarryPositionRec change, Fold fold) {
    if (change.Ignored) {
        return;
    }
    const std::string key = KeyOf(change.Symbol, change.ClientId);
    Locked([&](Book& book) {
        CarryPositionRec* p = book.Find(key);
        if (p == nullptr) {
            book.AddClient(key, std::move(change));
        } else if (change.Side == 0 || change.Side == 1) {
            fold(book, *p, change, change.Side == 0);
        }
    });
}

void CarryPositionCollection::MergeOrder(CarryPositionRec change) {
    Merge(std::move(change),
          [](Book&, CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
              const int32_t q = buy ? change.BuyOrderQty : change.SellOrderQty;
              p.Exchange = change.Exchange;
              p.TradeDate = change.TradeDate;
              int32_t& ordered = buy ? p.BuyOrderQty : p.SellOrderQty;
              int64_t& orderedValue = buy ? p.BuyOrderValue : p.SellOrderValue;
              ordered = Add32(ordered, q);
              orderedValue += Value(q, change.Price);
              // The order price of a side is the average of what the side has ordered.
              if (ordered > 0) {
                  (buy ? p.BuyOrderPrice : p.SellOrderPrice) =
                      static_cast<int32_t>(orderedValue / ordered);
              }
          });
}

void CarryPositionCollection::MergeTrade(CarryPositionRec change) {
    Merge(std::move(change),
          [](Book& book, CarryPositionRec& p, const CarryPositionRec& change, bool buy) {
              FoldTrade(p, change, buy);
              book.UpdateUI(p);
          });
}

void CarryPositionCollection::SendToUI(const Delivery& delivery) {
    const CarryPositionRec& p = delivery.row;
    // Flat positions and positions that only carry orders are not delivered.
    if (delivery.callback == nullptr || (p.BuyTradedQty <= 0 && p.SellTradedQty <= 0)) {
        return;
    }
    std::string display;
    if (p.Product == 2) {
        display =
            p.Exchange == 0 ? lookups_.EquitySymbol(p.Symbol) : lookups_.DerivSymbol(p.Symbol);
    } else if (p.Product == 5) {
        display = lookups_.DerivSymbol(p.Symbol);
    }
    CarryPositionRow row(p, std::move(display));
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
    row_.NetAvgPrice = NewNumber(p.NetQty > 0 ? static_cast<int32_t>(p.NetValue / p.NetQty) : 0);
    row_.BuyPremium = NewNumber(p.BuyPremium);
    row_.SellPremium = NewNumber(p.SellPremium);
    row_.MarkValue = NewNumber(p.MarkValue);
    row_.CarryMarkValue = NewNumber(p.CarryMarkValue);
    row_.BuyTradedValue = NewNumber(p.BuyTradedValue);
    row_.SellTradedValue = NewNumber(p.SellTradedValue);
    row_.NetValue = NewNumber(p.NetValue);
    row_.SquaredBuyValue = NewNumber(-p.SquaredBuyValue);
    row_.SquaredSellValue = NewNumber(p.SquaredSellValue);
    row_.RealisedProfit = NewNumber(p.RealisedProfit);
    row_.DisplaySymbol = NewText(displaySymbol);
    row_.ClientId = NewText(p.ClientId);
}

CarryPositionRow::~CarryPositionRow() {
    for (char16_t* text :
         {row_.NetAvgPrice, row_.BuyPremium, row_.SellPremium, row_.MarkValue, row_.CarryMarkValue,
          row_.BuyTradedValue, row_.SellTradedValue, row_.NetValue, row_.SquaredBuyValue,
          row_.SquaredSellValue, row_.RealisedProfit, row_.DisplaySymbol, row_.ClientId}) {
        platform::SysFreeString(text);
    }
}

}  // namespace carryoverstore
