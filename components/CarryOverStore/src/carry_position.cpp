/*
 * Turns order and trade messages of several layouts into one kind of change record, ready to be
 * merged into the book. Each builder first reduces its message to common order or trade fields,
 * then OrderChange or TradeChange fills the record and adds the contract's terms through the
 * lookup it was given. No state is kept between calls.
 */
#include "carry_position.h"

#include "pelk/common/position_sources.h"

namespace carryoverstore {
namespace {

// Strike and expiry of a "NA" contract; a strike below 1 is a future.
void LookUpContract(CarryPositionRec& r, int32_t cifCode, ContractLookup lookup) {
    // For any other code, or without a lookup, strike and expiry stay 0 and the instrument type
    // stays empty, which the trade fold treats as not an option.
    if (cifCode != kContractCIFCode || lookup == nullptr) {
        return;
    }
    const ContractTerms terms = lookup(r.Symbol);
    r.StrikePrice = terms.strikePrice;
    r.ExpiryDate = terms.expiryDate;
    // A lookup that answers 0 for strike and expiry therefore yields a future with expiry 0.
    r.InstrumentType = r.StrikePrice < 1 ? "FUTURES" : "OPTIONS";
}

// Every cash/margin code counts here.
CarryPositionRec OrderChange(const pelk::common::PositionOrderFields& f, bool withOrderPrice,
                             ContractLookup lookup) {
    CarryPositionRec r;
    r.CashMargin = f.cashMargin;
    pelk::common::FillOrderChange(r, f, withOrderPrice);
    // Has to come after the fill, because the lookup reads the record's symbol, which is a blank
    // until then.
    LookUpContract(r, f.cifCode, lookup);
    return r;
}

// Traded and day values at the trade price, whatever the contract; premiums and marked values
// are left to the merge.
CarryPositionRec TradeChange(const pelk::common::PositionTradeFields& f, ContractLookup lookup) {
    // A trade that opens a position keeps these values: 3 at 70 stay 210 even for an option, since
    // the strike is applied only when a trade is folded into an existing position.
    CarryPositionRec r;
    r.CashMargin = f.cashMargin;
    pelk::common::FillTradeChange(r, f);
    LookUpContract(r, f.cifCode, lookup);
    return r;
}

}  // namespace

CarryPositionRec BuildFromOrderAdd(const pelk::common::TFOOrderAddResponse& m,
                                   ContractLookup lookup) {
    return OrderChange(pelk::common::OrderFieldsOf(m), true, lookup);
}
CarryPositionRec BuildFromOrderModify(const pelk::common::TFOOrderModAccept& m,
                                      ContractLookup lookup) {
    return OrderChange(pelk::common::OrderFieldsOf(m), true, lookup);
}
CarryPositionRec BuildFromOrderCancel(const pelk::common::TFOOrderCancelAccept& m,
                                      ContractLookup lookup) {
    // Unlike additions and modifications, a cancellation asks for no order price.
    return OrderChange(pelk::common::OrderFieldsOf(m), false, lookup);
}

CarryPositionRec BuildFromOrderRecord(const pelk::records::OrderCacheRec& r,
                                      ContractLookup lookup) {
    // The blank record carries only the mark that makes the merge skip it. The order notifications
    // above have no such check.
    if (r.m_CIFCode != kContractCIFCode) {
        CarryPositionRec ignored;
        ignored.Ignored = true;
        return ignored;
    }
    return OrderChange(pelk::common::OrderFieldsOf(r), true, lookup);
}

CarryPositionRec BuildFromTradeNotice(const pelk::records::DerivTradeCacheRec& r,
                                      ContractLookup lookup) {
    return TradeChange(pelk::common::TradeFieldsOf(r), lookup);
}

CarryPositionRec BuildFromTradeRecord(const pelk::records::TradeCacheRec& r,
                                      ContractLookup lookup) {
    return TradeChange(pelk::common::TradeFieldsOf(r), lookup);
}

}  // namespace carryoverstore
