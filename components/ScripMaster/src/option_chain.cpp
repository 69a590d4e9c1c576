// The option-chain rows of a window: one row per strike, the underlying's row at strike 0.
#include "collection.h"
#include "master_line.h"
#include "state.h"
#include "watch_filter.h"

namespace scripmaster {
namespace {

// Takes the expiry dates in the list's own order until the month slots are full. Slots left over
// are blanked, because the row is reused and would otherwise keep months from an earlier fill; a
// null list blanks them all.
void FillMonths(OptionRow& row, const InstrumentRecord& underlying) {
    size_t i = 0;
    if (underlying.ExpiryList != nullptr) {
        for (const auto& [date, day] : *underlying.ExpiryList) {
            if (i == row.month.size()) {
                break;
            }
            row.month[i++].Set(ExpiryMonthText(date));
        }
    }
    for (; i < row.month.size(); ++i) {
        row.month[i].Set("");
    }
}

// Strike, open interest, traded quantity, net change, last price, best offer, best bid.
void FillLeg(OptionRow& row, const InstrumentRecord& r, bool call) {
    // Writes one side only. The other side keeps what an earlier record of the same strike left
    // there, which is how a row comes to hold both call and put.
    auto& o = row.rec;
    o.st_CPStrikePrice = r.StrikePrice;
    (call ? o.st_COI : o.st_POI) = r.OpenInterest;
    (call ? o.st_CVolume : o.st_PVolume) = r.TotalTradedQty;
    (call ? o.st_CNetChange : o.st_PNetChange) = r.NetChange;
    (call ? o.st_CLast : o.st_PLast) = r.LastTradePrice;
    (call ? o.st_CSell : o.st_PSell) = r.OfferPrice[0];
    (call ? o.st_CBuy : o.st_PBuy) = r.BidPrice[0];
}

void FillUnderlying(OptionRow& row, const InstrumentRecord& r) {
    row.rec.st_EqLtp = r.LastTradePrice;
    row.rec.st_EqBuy = r.BidPrice[0];
    row.rec.st_EqSell = r.OfferPrice[0];
    row.rec.st_EqTtrdvolume = r.TotalTradedQty;
}

void FillFuture(OptionRow& row, const InstrumentRecord& r) {
    row.rec.st_FutLtp = r.LastTradePrice;
    row.rec.st_FutBuy = r.BidPrice[0];
    row.rec.st_FutSell = r.OfferPrice[0];
    row.rec.st_FutTtrdvolume = r.TotalTradedQty;
}

// The stored row goes on changing with later records, so the queue gets a copy. A non-empty call
// symbol marks the call as the side just updated, and the other symbol becomes a single blank: a
// row with an empty call and put "5-X" is copied as " " and "5-X".
OptionRow CopyOptionRow(const OptionRow& row) {
    OptionRow copy = row;
    const bool call = !row.callUnique.empty();
    copy.callUnique.Set(call ? row.callUnique.view() : " ");
    copy.putUnique.Set(call ? " " : row.putUnique.view());
    Component& component = Component::Get();
    component.Logf(kLogRecord, "Months -----1 > %s ,2 --> %s , 3 --> %s", row.month[0].c_str(),
                   row.month[1].c_str(), row.month[2].c_str());
    component.Logf(kLogRecord,
                   "Eq uniqsymbol ----- > %s ,CUnique symbol --> %s , PUniquesymbol --> %s",
                   row.underlying.c_str(), copy.callUnique.c_str(), copy.putUnique.c_str());
    component.Logf(kLogRecord, "Fragment --%ld", static_cast<long>(row.rec.st_UndlKind));
    return copy;
}

}  // namespace

// Merges one record into the row kept for its strike and returns a copy of that row. Rows live on
// between calls, so fields a record does not carry keep their earlier values. An empty result
// means that there is nothing to queue.
Queued WatchFilter::ConvertOptionRow(const InstrumentRecord& r,
                                     const MarketInfoCollection& collection) {
    Component& component = Component::Get();
    component.Logf(kLogRecord, "OptionChain CIF CODE-------> %d", r.InstrumentClass);
    const std::string prefixed = "5-" + std::string(r.UniqueSymbol.view());
    OptionRow* row = nullptr;
    if (r.ProductIndex == 2) {
        row = &rows_[0];
        row->underlying.Set(r.Symbol.view());
        FillUnderlying(*row, r);
        // With both symbols empty the check at the end returns an empty result, so this record
        // only updates the stored row at strike 0.
        row->callUnique.Set("");
        row->putUnique.Set("");
        FillMonths(*row, r);
    } else {
        const int32_t cls = r.InstrumentClass;
        const bool call = cls == 2 || cls == 4;
        // Class 2 is the call and class 3 the put. The symbol of the other side is emptied each
        // time, so the row names just the side this record updated.
        if (cls == 2 || cls == 3) {
            component.Log(kLogRecord,
                          cls == 2 ? "CIF CallAmericanOption" : "CIF PutAmericanOption");
            row = &rows_[r.StrikePrice];
            row->underlying.Set(r.Symbol.view());
            (call ? row->callUnique : row->putUnique).Set(prefixed);
            (call ? row->putUnique : row->callUnique).Set("");
            component.Logf(kLogRecord, "option chain equity symbol --------> %s uniq sysmbol%s",
                           r.Symbol.c_str(), prefixed.c_str());
            FillLeg(*row, r, call);
        } else if (cls == 1) {
            // A future uses the put side for its symbol and its leg, and fills the future's
            // figures from the same record.
            row = &rows_[r.StrikePrice];
            row->putUnique.Set(r.UniqueSymbol.view());
            row->callUnique.Set("");
            FillLeg(*row, r, false);
            FillFuture(*row, r);
            row->rec.st_UndlKind = 1;
            component.Log(kLogRecord, "CIF -->FUTURE");
        } else if (cls == 4 || cls == 5) {
            component.Log(kLogRecord, "CIF CallAmericanOption");
            const bool index = r.ProductCode.view() == "IDO";
            // For "IDO" the months and underlying figures come from the record found under the
            // symbol; for other product codes the option's own record serves.
            const InstrumentRecord* underlying =
                index ? collection.FindInstrumentByKey(r.Symbol.view()) : &r;
            // Tested before the row is looked up, so a record without its underlying leaves the
            // rows untouched.
            if (underlying == nullptr) {
                return {};
            }
            row = &rows_[r.StrikePrice];
            (call ? row->callUnique : row->putUnique).Set(prefixed);
            (call ? row->putUnique : row->callUnique).Set("");
            FillLeg(*row, r, call);
            FillFuture(*row, r);
            row->rec.st_UndlKind = index ? 2 : 1;
            // An index has no record of its own in the chain: its row kind tells the window
            // that this record carries the index's figures.
            if (index) {
                FillUnderlying(*row, *underlying);
            }
            FillMonths(*row, *underlying);
            if (!call && index) {
                component.Logf(kLogRecord, "Uniq CUniqueSymbol -----> %s", row->callUnique.c_str());
            }
        } else {
            return {};
        }
    }
    if (row->callUnique.empty() && row->putUnique.empty()) {
        return {};
    }
    return CopyOptionRow(*row);
}

}  // namespace scripmaster
