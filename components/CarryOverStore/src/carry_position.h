#pragma once
// A carried-forward derivative position per (symbol, client), and the change record every
// incoming order or trade message is first turned into.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/fo_order_messages.h"
#include "pelk/common/position_cache.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"

namespace carryoverstore {

inline constexpr size_t kTextWidth = 12;  // symbol and client
// The CIF code index of "NA", the contracts whose strike and expiry are looked up.
inline constexpr int32_t kContractCIFCode = 8;

struct CarryPositionRec {
    std::string Symbol = " ";
    int32_t Product = 0;
    int32_t CashMargin = 0;      // not part of the key
    std::string InstrumentType;  // "FUTURES", "OPTIONS" or empty
    int32_t StrikePrice = 0;
    int32_t Exchange = 0;
    int32_t TradeDate = 0;
    int32_t BuyOrderQty = 0;
    int64_t BuyOrderValue = 0;
    int32_t SellOrderQty = 0;
    int64_t SellOrderValue = 0;
    int32_t BuyTradedQty = 0;
    int64_t BuyTradedValue = 0;
    int32_t SellTradedQty = 0;
    int64_t SellTradedValue = 0;
    int32_t NetQty = 0;
    int64_t NetValue = 0;
    int32_t BuyOrderPrice = 0;
    int32_t SellOrderPrice = 0;
    int32_t LastPrice = 0;
    int64_t MarkValue = 0;
    int64_t CarryMarkValue = 0;
    std::string ClientId = " ";
    int32_t Side = 0;   // change records: 0 buy, 1 sell
    int32_t Price = 0;  // change records: the order or trade price
    int64_t BuyPremium = 0;
    int64_t SellPremium = 0;
    int64_t NetPremium = 0;
    int32_t ExpiryDate = 0;
    bool Ignored = false;  // change records: not to be merged
    int64_t DayBuyValue = 0;
    int64_t DaySellValue = 0;
    int64_t SquaredBuyValue = 0;
    int64_t SquaredSellValue = 0;
    int32_t SquaredQty = 0;
    int64_t RealisedProfit = 0;
};

using pelk::common::Add32;
using pelk::common::Sub32;
using pelk::common::Value;

// The strike and the expiry of a contract, from the instrument master.
struct ContractTerms {
    int32_t strikePrice = 0;
    int32_t expiryDate = 0;
};
using ContractLookup = ContractTerms (*)(std::string_view uniqueSymbol);

// The change records of the order notifications.
CarryPositionRec BuildFromOrderAdd(const pelk::common::TFOOrderAddResponse& message,
                                   ContractLookup lookup);
CarryPositionRec BuildFromOrderModify(const pelk::common::TFOOrderModAccept& message,
                                      ContractLookup lookup);
CarryPositionRec BuildFromOrderCancel(const pelk::common::TFOOrderCancelAccept& message,
                                      ContractLookup lookup);
// A downloaded derivative order ("DRORDCACHE"): only contracts of CIF code "NA" count.
CarryPositionRec BuildFromOrderRecord(const pelk::records::OrderCacheRec& rec,
                                      ContractLookup lookup);
// A trade notification ("DRORDTRDNOTF") or a downloaded trade ("DRTRDDWLDCACHE").
CarryPositionRec BuildFromTradeNotice(const pelk::records::DerivTradeCacheRec& rec,
                                      ContractLookup lookup);
CarryPositionRec BuildFromTradeRecord(const pelk::records::TradeCacheRec& rec,
                                      ContractLookup lookup);

}  // namespace carryoverstore
