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

struct CarryPositionRec : pelk::common::PositionFigures {
    std::string Symbol = " ";
    std::string ClientId = " ";
    int32_t Product = 0;
    int32_t CashMargin = 0;      // not part of the key
    std::string InstrumentType;  // "FUTURES", "OPTIONS" or empty
    int32_t StrikePrice = 0;
    int32_t ExpiryDate = 0;
    int64_t MarkValue = 0;
    int64_t CarryMarkValue = 0;
    int64_t BuyPremium = 0;
    int64_t SellPremium = 0;
    int64_t NetPremium = 0;
    bool Ignored = false;  // change records: not to be merged
};

using pelk::common::Outcome;
using pelk::common::OutcomeOf;
using pelk::common::Product;
using pelk::common::Totals;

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
