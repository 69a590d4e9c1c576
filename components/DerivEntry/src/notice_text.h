#pragma once
// DerivEntry's own order-event texts: the values of an order event and the one line the user
// reads in the message window.

#include <cstdint>
#include <string>

namespace deriventry {

struct OrderNotice {
    int32_t product = 0;    // 1 currency (four decimals), others two
    int32_t orderType = 0;  // 0 MKT, 1 LIMIT, 2 STPMKT, 3 STPLMT
    std::string symbol;     // display symbol; "-SPD" marks a spread
    int32_t exchange = 0;
    int32_t side = 0;
    int32_t validity = 0;
    int32_t quantity = 0;
    int32_t price = 0;  // 1/10000
    std::string event;
    std::string client;
    int32_t rejectCode = 0;
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string marker;  // "EQORADNO", "EQORMONO", "EQORCANO" or empty
    int64_t timeStamp = 0;
    int32_t cashMargin = 0;
    int32_t status = 0;      // 6: frozen
    int32_t shortQty = 0;    // 100 in an accepted add: triggered
    int64_t shortValue = 0;  // 1/10000
    std::string reason;
    std::string clOrdId;
    std::string exchangeName;
};

// The line for an order event, at most 599 characters; empty for an event it does not know.
std::string FormatOrderNotificationText(const OrderNotice& n);

}  // namespace deriventry
