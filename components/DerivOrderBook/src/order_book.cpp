#include "order_book.h"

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
constexpr size_t kOrderRefFilterWidth = 19;
constexpr size_t kSymbolFilterWidth = 14;

char16_t* NewText(std::string_view text) {
    return pelk::common::CharToWide(text).release();
}

// A text with its blanks removed within the width, one blank when nothing is left.
std::string BlankWhenEmpty(std::string_view text, size_t width) {
    std::string trimmed = TrimmedWithin(text, width);
    return trimmed.empty() ? std::string(" ") : trimmed;
}

}  // namespace

bool OrderFilter::Match(const DerivOrder& order) const {
    if (order.orderRef.empty()) {
        return false;
    }
    return (status == kAnyStatus || status == order.status) &&
           (exchange == kAnyExchange || exchange == order.exchange) &&
           (product == kAnyProduct || product == order.product) &&
           (segment == kAnySegment || segment == order.segment) &&
           (investor == "ALL" || investor == TrimPad(order.clientId, ' ')) &&
           (orderRef == "ALL" || orderRef == order.orderRef) &&
           (uniqueSymbol == "ALL" || uniqueSymbol == TrimPad(order.uniqueSymbol, ' '));
}

std::unique_ptr<OrderFilter> FilterFromRequest(const pelk::records::SnapshotFilterRec& request,
                                               const InstrumentLookups& lookups) {
    using pelk::common::WideToChar;
    auto filter = std::make_unique<OrderFilter>();
    filter->status = request.StatusFilter;
    filter->exchange = request.ExchangeFilter;
    filter->product = request.InstrumentKindFilter;
    filter->segment = request.PositionKindFilter;
    // Longer texts are cut to the filter's widths and compared as cut.
    filter->investor = WideToChar(request.InvestorFilter).substr(0, kInvestorFilterWidth);
    filter->orderRef = WideToChar(request.OrderFilter).substr(0, kOrderRefFilterWidth);
    const std::string symbol = WideToChar(request.SymbolFilter);
    filter->uniqueSymbol = symbol == "ALL"
                               ? symbol
                               : lookups.GetDerivUniqueSymbolByProdExch(symbol, 5, filter->exchange)
                                     .substr(0, kSymbolFilterWidth);
    return filter;
}

void DerivOrderCollection::Apply(OrderMessage message, DerivOrder order) {
    const UpdateRule rule = RuleOf(message);
    Locked([&](Book& book) {
        DerivOrder* cached = book.Find(order.orderRef);
        if (cached == nullptr) {
            if (rule.addWhenMissing) {
                std::string key = order.orderRef;
                book.AddClient(key, std::move(order));
            }
            return;
        }
        switch (rule.test) {
            case UpdateRule::Test::RankNotLower:
                if (order.rank < cached->rank) {
                    return;
                }
                break;
            case UpdateRule::Test::Transition:
                if (!pelk::common::CheckStatusTransition(cached->rank, order.rank)) {
                    return;
                }
                break;
            case UpdateRule::Test::None:
                break;
        }
        CopyFields(*cached, order, rule.copied);
        if (rule.deliverUpdate) {
            book.UpdateUI(*cached);
        }
    });
}

void DerivOrderCollection::Snapshot(int32_t asker, RowCallback callback,
                                    std::unique_ptr<OrderFilter> filter) {
    if (filter->Registers()) {
        AddToFilter(asker, callback, std::move(filter));
    } else {
        ApplyFilterOnce(asker, callback, *filter);
    }
}

int32_t DerivOrderCollection::GetOrderTime(std::string_view orderRef) const {
    const std::string key(orderRef);
    return Read([&](const Book& book) {
        const DerivOrder* order = book.Find(key);
        return order == nullptr ? 0 : order->exchangeTime;
    });
}

bool DerivOrderCollection::IsCached(std::string_view orderRef) const {
    const std::string key(orderRef);
    return Read([&](const Book& book) { return book.Contains(key); });
}

void DerivOrderCollection::SendToUI(const Delivery& delivery) {
    if (delivery.callback == nullptr) {
        return;
    }
    OrderRow row(delivery.row, lookups_);
    log_("Expirydate -- > " + std::to_string(delivery.row.validityDate));
    log_("F&O ORDER CACHE SENDS THE DATA TO UI");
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

OrderRow::~OrderRow() {
    for (char16_t* text :
         {row_.OrderRef, row_.InvestorId, row_.Symbol, row_.ExchangeOrderNo, row_.Timestamp,
          row_.Series, row_.Settlor, row_.BoardCode, row_.ReferenceId}) {
        platform::SysFreeString(text);
    }
}

}  // namespace derivorderbook
