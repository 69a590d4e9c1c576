#pragma once
// The one-line texts that tell the user of an order or trade event in the message window. The
// wording and layout are fixed: users read them and the message window keeps them.

#include <cstdint>
#include <string>

#include "pelk/common/datetime.h"

namespace pelk::common {

// The record of an order event, filled by the order component from the reply it unpacked.
struct OrderEventRec {
    int32_t marketKind = 0;  // 2 equity, 5 equity derivative, 1 currency, 0 or 9 commodity
    int32_t orderKind = 0;   // 0 market, 1 limit, 2 stop-loss market, 3 stop-loss limit
    std::string symbol;      // as shown to the user; a spread contract contains "-SPD"
    int32_t exchange = 0;    // selects the validity words; 8 writes "Batch" for bulk orders
    int32_t side = 0;        // 0 buy, 1 sell, 2 short sell
    int32_t validity = 0;
    int32_t quantity = 0;
    int32_t price = 0;  // 1/10000
    std::string event;  // "Order Request Acceptance", "Order Rejected", ...
    std::string client;
    int32_t responseCode = 0;
    std::string systemOrderNo;
    std::string exchangeOrderNo;
    std::string messageCode;  // "EQORADNO", ...
    int32_t product = 0;      // 0 delivery, 1 intraday, otherwise carry-forward
    int32_t status = 0;       // 6 is frozen
    int32_t shortQty = 0;     // 100 in an accepted add notification marks a triggered order
    int64_t shortValue = 0;   // 1/10000
    std::string reason;
    std::string bulkMark;      // "BulkOrder" for an order of a bulk upload
    std::string exchangeName;  // display name of the exchange and segment
    std::string boardCode;     // "FR", "OD", "BK" or "AU"; read by the board routine only
};

// The record of a trade event.
struct TradeEventRec {
    int32_t marketKind = 0;
    std::string symbol;
    int32_t exchange = 0;  // 8 prices in "Tk."
    int32_t side = 0;      // 0 bought, 1 sold, 2 short sell
    int32_t price = 0;     // 1/10000
    std::string event;     // "Trade Confirmation"
    std::string client;
    int32_t responseCode = 0;
    std::string exchangeOrderNo;
    std::string exchangeTradeNo;
    int64_t orderQuantity = 0;  // traded and leaves quantities summed: it may pass 32 bits
    int32_t tradedQuantity = 0;
    int32_t exchangeTime = 0;  // time number hhmmssmmm
    std::string exchangeName;
    std::string boardCode;
};

// Order lines hold at most 599 characters, trade lines 799; a longer line is cut. An empty
// text when no line applies. `now` gives the time of the order lines: the exchange's clock.
std::string FormatOrderNotificationText(const OrderEventRec& rec,
                                        const LocalClock& now = ExchangeNow());
std::string FormatBoardOrderNotificationText(const OrderEventRec& rec,
                                             const LocalClock& now = ExchangeNow());
std::string FormatTradeNotificationText(const TradeEventRec& rec);
std::string FormatBoardTradeNotificationText(const TradeEventRec& rec);

}  // namespace pelk::common
