#pragma once
// The per-instrument record: the master fields of its line and its live market information.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "text.h"

namespace scripmaster {

class Persister;

// Every level of one book side beyond the five best, kept only for instruments whose records
// bring more than five levels (the five best are enough to rebuild the lists otherwise).
struct FullDepth {
    static constexpr size_t kLevels = 150;
    std::array<int32_t, kLevels> bidPrice{}, offerPrice{}, bidQty{}, offerQty{}, bidOrders{},
        offerOrders{};
};

struct IpoPositions {
    std::array<int64_t, 5> qty{};
    std::array<int32_t, 5> price{};
    std::array<int32_t, 5> bids{};
};

// Fields are grouped by alignment so that the record carries no padding: there is one per
// contract, 150,000 of them in a day's masters.
struct InstrumentRecord {
    // Master fields, written by the loaders only.
    std::unique_ptr<FixedText<50>> IpoSymbol;                        // IPO records only
    std::unique_ptr<std::map<std::string, std::string>> ExpiryList;  // underlyings only
    int32_t Exchange = 0;
    int32_t ProductIndex = 0;
    int32_t InstrumentClass = 0;
    int32_t StrikePrice = 0;
    int32_t EqField17 = 0;
    FixedText<13> Symbol;
    FixedText<11> UniqueSymbol;
    FixedText<33> CollectionKey;
    FixedText<50> ContractName;
    FixedText<5> ProductCode;
    FixedText<11> ExpiryDate;
    FixedText<3> Series;
    FixedText<5> EqField6;
    FixedText<3> EqField12;
    FixedText<3> BoardType;
    FixedText<4> DerivMark;
    FixedText<16> ExpiryMonth;

    // Market information, changed under the collection lock only.
    // Updated flags: set to 1 when the information arrives; trade and ticker are cleared by
    // every price record.
    uint8_t IpoUpdated = 0, BidUpdated = 0, OfferUpdated = 0, TradeUpdated = 0, VolumeUpdated = 0,
            HighUpdated = 0, LowUpdated = 0, AvgUpdated = 0, OpenUpdated = 0, CloseUpdated = 0,
            ReservedUpdated = 0, OIUpdated = 0, Week52Updated = 0, CircuitUpdated = 0,
            EverOIUpdated = 0, DayTradeUpdated = 0, ForeignUpdated = 0, SellAvgUpdated = 0,
            BuyAvgUpdated = 0;
    int16_t BidLevels = 0;
    std::array<int16_t, 5> BidOrders{};
    int16_t OfferLevels = 0;
    std::array<int16_t, 5> OfferOrders{};
    int16_t WatcherCount = 0;
    int16_t LiveWindows = 0;  // registered windows of any kind whose keys name the instrument
    int32_t TickDirection = 0;
    int32_t UniqueNumber = 0;
    std::array<int32_t, 5> BidPrice{}, BidQty{};
    std::array<int32_t, 5> OfferPrice{}, OfferQty{};
    int32_t LastTradeQty = 0, LastTradePrice = 0, LastTradeTime = 0, NetChange = 0,
            NetChangePct = 0;
    int32_t TotalTradedQty = 0, TotalBuyQty = 0, TotalSellQty = 0;
    int32_t HighPrice = 0, LowPrice = 0, AvgPrice = 0, OpenPrice = 0, ClosePrice = 0,
            PrevClosePrice = 0;
    int32_t OpenInterest = 0, HighOI = 0, LowOI = 0;
    int32_t High52 = 0, Low52 = 0;
    std::array<int32_t, 2> Circuit{};
    int32_t LastUpdatedTime = 0;
    int32_t SellAvgPrice = 0, BuyAvgPrice = 0;
    int32_t TickerFlag = 0;
    int32_t ReservedFlag = 0;
    int32_t TotalTrades = 0;
    int32_t EverOIHigh = 0, EverOILow = 0;
    int32_t LostTicks = 0, CurrentSeq = 0, LastSeq = 0;
    int32_t ForeignBuy = 0, ForeignSell = 0;
    int32_t FullBidLevels = 0, FullOfferLevels = 0;
    int32_t TickerQty = 0, TickerPrice = 0, TickerTime = 0, TickerNetChange = 0,
            TickerDirection = 0;
    int64_t TotalTradedValue = 0;
    std::unique_ptr<IpoPositions> Ipo;
    std::shared_ptr<Persister> ChartWriter;
    std::unique_ptr<FullDepth> Depth;
};

}  // namespace scripmaster
