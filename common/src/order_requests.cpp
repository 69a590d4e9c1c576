/*
 * Copies the add, modify and cancel input of the entry windows into the fields of an outgoing
 * equity order message. Investor and symbol come in as separate, already converted texts, while
 * the other wide texts are converted here. Only the listed fields are set, so whatever else the
 * message holds stays as the caller left it.
 */
#include "pelk/common/order_requests.h"

#include <cstdlib>
#include <string>

#include "pelk/common/strings.h"

namespace pelk::common {

void FillOrderAdd(EquityOrderFields& m, const records::OrderAddRec& r, std::string_view investor,
                  std::string_view unique) {
    // Only a BulkFlag of exactly 1 marks the order as bulk; any other value gives "Test".
    m.SetClOrdID(r.BulkFlag == 1 ? "BulkOrder" : "Test");
    m.SetClientID(investor);
    m.SetLegNo(0);
    m.SetOrderLegNumber(0);
    m.SetSymbol(unique);
    m.SetExDestination(r.Exchange);
    m.SetCashMargin(r.Settlement);
    m.SetOrderType(r.OrderType);
    m.SetOrderVerb(r.Side);
    m.SetPrice(r.Price);
    m.SetStopPx(r.TriggerPrice);
    m.SetMktPercentage(r.ProtectionPct);
    m.SetOrderQty(r.Quantity);
    m.SetMaxFloor(r.DisclosedQty);
    m.SetMinQty(r.MinFillQty);
    m.SetCapacity(1);
    m.SetTimeInForce(r.FillType);
    m.SetClientAppType(1);
    m.SetSettid(WideToChar(r.SettlorOrClass));
}

void FillOrderModify(EquityOrderFields& m, const records::OrderModifyRec& r,
                     std::string_view investor, std::string_view unique) {
    m.SetPelkOrderID(WideToChar(r.OrderRef));
    m.SetOrigClOrdID("OrigClOrdId");
    m.SetClOrdID("ClOrdId");
    m.SetClientID(investor);
    m.SetLegNo(0);
    m.SetOrderLegNumber(0);
    m.SetSymbol(unique);
    m.SetCashMargin(r.Settlement);
    m.SetOrderType(r.OrderType);
    m.SetOrderVerb(r.Side);
    m.SetPrice(r.Price);
    m.SetStopPx(r.TriggerPrice);
    m.SetMktProtection(r.ProtectionPct);
    m.SetOrderQty(r.Quantity);
    m.SetLeavesQty(r.PendingQty);
    m.SetCumQty(r.ExecutedQty);
    m.SetMaxFloor(r.DisclosedQty);
    m.SetMinQty(r.MinFillQty);
    // The entry window fills this word with the exchange index.
    m.SetExecInst(r.Exchange);
    m.SetCapacity(1);
    m.SetTimeInForce(r.FillType);
    m.SetExpiryDate(r.ValidityDate);
    m.SetClientAppType(1);
    m.SetLastTransDate(r.LastModDate);
    // The timestamp travels as decimal text in the record and as a 64-bit number in the message;
    // text without leading digits becomes 0.
    m.SetTimestamp(std::strtoll(WideToChar(r.OrderTimestamp).c_str(), nullptr, 10));
}

// Needs just the order number and investor to identify the order; no price or quantity is set, and
// the two other ids go out as a single blank.
void FillOrderCancel(EquityOrderFields& m, std::string_view orderRef, std::string_view investor) {
    m.SetPelkOrderID(orderRef);
    m.SetSecondaryOrderID(" ");
    m.SetClOrdID(" ");
    m.SetClientID(investor);
    m.SetLegNo(0);
    m.SetOrderLegNumber(0);
    m.SetClientAppType(1);
}

}  // namespace pelk::common
