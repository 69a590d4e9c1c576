#pragma once
// The codes a NOTIFY carries to the Client window: what the dispatcher does with each. The
// values are the ones the components post; a code not listed does nothing.

#include <cstdint>

namespace notification {

enum class NotifyCode : uintptr_t {
    Scan = 0,                   // every topic's rows, in a fixed order
    SpreadOrderRow = 100,       // the spread order book's rows
    OrderRow = 1001,            // the dealer order books' rows
    TradeRow = 1002,            // the dealer trade books' rows
    ConversionRow = 1003,       // the trade position's conversion rows
    FnoMarginRow = 1005,        // the derivative margin window's rows
    TransactionPending = 7001,  // shows the pending-transaction notice
    TickerPrices = 9992,        // the tickers' queued prices
    SpreadDepthPrices = 9993,   // the spread depth window's
    IpoDepthPrices = 9995,      // the IPO depth window's
    BoardDepthPrices = 9996,    // the board depth window's
    OptionChainPrices = 9997,   // the option chain's
    DepthPrices = 9998,         // the depth windows' and the quick watch's
    WatchPrices = 9999,         // the watches' and the IPO watch's
};

constexpr uintptr_t operator+(NotifyCode code) {
    return static_cast<uintptr_t>(code);
}

}  // namespace notification
