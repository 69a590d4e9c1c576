#pragma once
// The order and trade messages the two position caches take, filled from one description, for
// their tests and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace pelk::dcache::testing {

struct PositionMessage {
    enum class Kind {
        TradeDownload,  // "DRTRDDWLDCACHE" (or "TRDCACHE" with equity = true)
        DerivTrade,     // "DRORDTRDNOTF"
        EquityTrade,    // "ORDTRDNOTF"
        OrderDownload,  // "DRORDCACHE" (or "ORDCACHE")
        OrderAdd,       // "EQORADNO"
        OrderModify,    // "EQORMONO"
        OrderCancel,    // "EQORCANO"
        PriceChange,    // "PRCHNG"
    };
    Kind kind = Kind::TradeDownload;
    std::string symbol = "SYM1";
    std::string client = "C1";
    int32_t side = 0;  // 0 buy, 1 sell
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t cashMargin = 1;
    int32_t product = 5;
    int32_t exchange = 0;
    int32_t cifCode = 0;
    int32_t status = 0;       // order add and order download
    int32_t response = 0;     // the response code before a notification's body
    int32_t date = 20240115;  // the trade's date
    bool equity = false;      // the equity download topics

    // Shorthands for the usual messages.
    static PositionMessage Trade(int32_t side, int32_t quantity, int32_t price);
    static PositionMessage Order(Kind kind, int32_t side, int32_t quantity, int32_t price);
};

// The topic and the bytes the publisher sends.
struct PublishedMessage {
    std::string topic;
    std::vector<uint8_t> bytes;
};
PublishedMessage Encode(const PositionMessage& message);

}  // namespace pelk::dcache::testing
