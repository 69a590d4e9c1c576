/*
 * Keeps the day's derivative orders current and turns them into rows for the books that ask for
 * them. Apply looks up a message's order by its reference, tests it against the rule from RuleOf,
 * then adds it, merges the permitted fields or leaves the cache as it was. A snapshot request
 * becomes an OrderFilter, which compares orders through FilterKeysOf. SendToUI builds a
 * short-lived OrderRow for a delivery and lends it to the book's callback before the window is
 * notified.
 */
#include "order_book.h"

#include <algorithm>
#include <string>

#include "pelk/common/status_transition.h"
#include "pelk/common/strings.h"
#include "pelk/derivorderbook/exports.h"
#include "pelk/platform/bstr.h"

namespace derivorderbook {
namespace {

using pelk::common::TrimPad;

// The filter's text widths.
constexpr size_t kInvestorFilterWidth = 12;
// One wider than kOrderRefWidth, so a 19-character request is not cut down to an 18-character
// stored reference and matched by mistake.
constexpr size_t kOrderRefFilterWidth = 19;
constexpr size_t kSymbolFilterWidth = 14;

// The caller owns the returned text; in this file it always goes into an OrderRow, whose
// destructor frees it.
char16_t* NewText(std::string_view text) {
    return pelk::common::CharToWide(text).release();
}

// A text with its blanks removed within the width, one blank when nothing is left.
std::string BlankWhenEmpty(std::string_view text, size_t width) {
    // "  EX77  " gives "EX77", while an empty or all-blank text gives a single blank.
    std::string trimmed = TrimmedWithin(text, width);
    return trimmed.empty() ? std::string(" ") : trimmed;
}

}  // namespace

// The order reference goes in as it is, because it is stored with its blanks already removed.
pelk::common::OrderFilterKeys FilterKeysOf(const DerivOrder& order) {
    return {order.orderRef,
            order.status,
            order.exchange,
            order.product,
            order.segment,
            TrimPad(order.clientId, ' '),
            TrimPad(order.uniqueSymbol, ' ')};
}

std::unique_ptr<OrderFilter> FilterFromRequest(const pelk::records::SnapshotFilterRec& request,
                                               const InstrumentLookups& lookups) {
    auto filter = std::make_unique<OrderFilter>(pelk::common::OrderFilterFieldsOf(request));
    // Longer texts are cut to the filter's widths and compared as cut.
    filter->investor.resize(std::min(filter->investor.size(), kInvestorFilterWidth));
    filter->orderRef.resize(std::min(filter->orderRef.size(), kOrderRefFilterWidth));
    // "ALL" has to stay as it is and must not go through the lookup. With another text, an empty
    // lookup answer stays empty, and substr accepts that.
    if (filter->uniqueSymbol != "ALL") {
        filter->uniqueSymbol =
            lookups.GetDerivUniqueSymbolByProdExch(filter->uniqueSymbol, 5, filter->exchange)
                .substr(0, kSymbolFilterWidth);
    }
    return filter;
}

void DerivOrderCollection::Apply(OrderMessage message, DerivOrder order) {
    const UpdateRule rule = RuleOf(message);
    // Finding, testing and changing the order happen in one Locked call, so the cached pointer is
    // used only there and no other message comes between the test and the copy.
    Locked([&](Book& book) {
        DerivOrder* cached = book.Find(order.orderRef);
        if (cached == nullptr) {
            if (rule.addWhenMissing) {
                // Copied first, because the same call moves the order away and the key could
                // otherwise be read after its text is gone.
                std::string key = order.orderRef;
                book.AddClient(key, std::move(order));
            }
            return;
        }
        switch (rule.test) {
            case UpdateRule::Test::RankNotLower:
                // An equal rank passes: with a cached rank of 1, an incoming 1 is copied and a 0
                // is refused.
                if (order.rank < cached->rank) {
                    return;
                }
                break;
            case UpdateRule::Test::Transition:
                // The test compares ranks, not the status fields, so the result depends on the
                // rank the cached order holds now.
                if (!pelk::common::CheckStatusTransition(cached->rank, order.rank)) {
                    return;
                }
                break;
            case UpdateRule::Test::None:
                break;
        }
        // Fields outside the rule's set keep their cached values, even if the message carried
        // others.
        CopyFields(*cached, order, rule.copied);
        if (rule.deliverUpdate) {
            book.UpdateUI(*cached);
        }
    });
}

void DerivOrderCollection::Snapshot(int32_t asker, RowCallback callback,
                                    std::unique_ptr<OrderFilter> filter) {
    pelk::common::AnswerOrderSnapshot(*this, asker, callback, std::move(filter));
}

int32_t DerivOrderCollection::GetOrderTime(std::string_view orderRef) const {
    return pelk::common::CachedField(*this, std::string(orderRef), &DerivOrder::exchangeTime);
}

bool DerivOrderCollection::IsCached(std::string_view orderRef) const {
    return pelk::common::IsCached(*this, std::string(orderRef));
}

void DerivOrderCollection::SendToUI(const Delivery& delivery) {
    if (delivery.callback == nullptr) {
        return;
    }
    // The row and its texts last only until this function returns, so a callback must copy what it
    // wants to keep.
    OrderRow row(delivery.row, lookups_);
    log_("Expirydate -- > " + std::to_string(delivery.row.validityDate));
    log_("F&O ORDER CACHE SENDS THE DATA TO UI");
    // The row goes out before the notification, so the window already has it when it is notified.
    delivery.callback(delivery.asker, row.get());
    pelk::common::NotifyAsker(delivery.window, pelk::derivorderbook::kNotifyOrderRow);
}

OrderRow::OrderRow(const DerivOrder& o, const InstrumentLookups& lookups) {
    row_.Side = o.side;
    row_.Exchange = o.exchange;
    row_.TotalQty = o.totalQty;
    row_.PendingQty = o.pendingQty;
    row_.ExecutedQty = o.executedQty;
    row_.Price = o.price;
    row_.AvgPrice = o.avgPrice;
    row_.Reserved28 = 0;
    row_.Status = o.status;
    row_.SubStatus = o.subStatus;
    row_.DisclosedQty = o.disclosedQty;
    row_.MinFillQty = o.minQty;
    row_.TriggerPrice = o.triggerPrice;
    row_.Percentage = o.percentage;
    row_.OrderType = o.orderType;
    row_.FillType = o.fillType;
    row_.Segment = o.segment;
    row_.LastChangeDate = o.lastChangeDate;
    row_.DisplayProduct =
        lookups.GetDisplayProductByProdExch(o.uniqueSymbol, o.product, o.exchange);
    row_.ExchangeTime = o.exchangeTime;
    row_.ExchangeDate = o.exchangeDate;
    row_.RejectCode = o.rejectCode;
    row_.ValidityDate = o.validityDate;
    row_.BrokerType = o.brokerType;
    row_.OrderRef = NewText(o.orderRef);
    row_.InvestorId = NewText(o.clientId);
    row_.Symbol = NewText(lookups.GetDerivSymbolByProdExch(o.uniqueSymbol, o.product, o.exchange));
    row_.ExchangeOrderNo = NewText(BlankWhenEmpty(o.exchangeOrderNo, kExchangeOrderNoWidth));
    row_.Timestamp = NewText(std::to_string(o.timeStamp));
    row_.Series = NewText("  ");
    row_.Settlor = NewText(BlankWhenEmpty(o.settlor, 12));
    row_.BoardCode = NewText("");
    row_.ReferenceId = NewText("");
}

// Frees the texts made by NewText; a copied row would free them twice, which is why copying is
// deleted.
OrderRow::~OrderRow() {
    pelk::common::FreeOrderRowTexts(row_);
}

}  // namespace derivorderbook
