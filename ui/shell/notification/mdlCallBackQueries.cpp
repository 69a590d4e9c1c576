// The callbacks of the order, trade and position queries and of the order actions' results.

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

using R = rec::OrderLookupRecord;

ROAD_BOX(int32_t, QueryEndBox, UIQURYEND)
ROAD_BOX(Signal, NoRecordBox, UINOREC)

// The price of a query row: its whole-unit value in place and its text beside it.
template <typename Item>
void QueryPrice(Item& item, int32_t price, bool spread) {
    if (spread ? price != 0 : price > 0) {
        item.QueryPriceText = conv::SpreadPriceText(price, spread);
        item.raw.Price = conv::WholeUnits(price);
    } else {
        item.QueryPriceText = QStringLiteral("0");
        item.raw.Price = 0;
    }
}

void BuildOrder(const R& r) {
    auto item = CopyAll<OrderQueryItem>(r, ROAD_TEXTS(OrderLookupRecord, OrderRef));
    QueryPrice(item, r.Price, false);
    item.raw.PriceProtection = conv::Percentage(r.PriceProtection);
    ToNumberText(item, &R::Amount1);
    ToNumberText(item, &R::Amount2);
    ToNumberValueText(item, &R::NumberText136);
    Road().UIORDQRYP.push(std::move(item));
}

void BuildSpreadOrder(const rec::SpreadOrderLookupRecord& r) {
    using S = rec::SpreadOrderLookupRecord;
    auto item = CopyAll<SpreadQueryItem>(r, ROAD_TEXTS(SpreadOrderLookupRecord, OrderRef));
    QueryPrice(item, r.Price, conv::IsSpreadSymbol(item.text(&S::ContractId)));
    item.raw.PriceProtection = conv::Percentage(r.PriceProtection);
    ToNumberText(item, &S::Amount1);
    ToNumberText(item, &S::Amount2);
    ToNumberValueText(item, &S::NumberText128);
    Road().UISPORDQRYP.push(std::move(item));
}

void BuildTrade(const rec::ExecutionRowRec& r) {
    using T = rec::ExecutionRowRec;
    auto item = CopyAll<TradeQueryItem>(r, ROAD_TEXTS(ExecutionRowRec, TradeValue));
    if (r.TradePrice > 0) {
        item.gPrice = conv::PriceText(r.TradePrice);
        item.raw.TradePrice = conv::WholeUnits(r.TradePrice);
    } else {
        item.gPrice = QStringLiteral("0");
        item.raw.TradePrice = 0;
    }
    ToNumberText(item, &T::Amount96);
    ToNumberText(item, &T::Amount100);
    ToNumberValueText(item, &T::Number104);
    for (char16_t* T::*field :
         {&T::Number88, &T::Number92, &T::Amount96, &T::Amount100, &T::Number104}) {
        if (vb::Val(item.text(field)) == 0) {
            item.text(field) = QStringLiteral("1");
        }
    }
    QString& value = item.text(&T::TradeValue);
    value = vb::Val(value) > 0 ? conv::NumberText(value) : QStringLiteral("0");
    item.gtradevalue = value;
    Road().UITRDQRYP.push(std::move(item));
}

void BuildHistory(const rec::HistoryEventRec& r) {
    using H = rec::HistoryEventRec;
    auto item = CopyAll<HistoryItem>(r, ROAD_TEXTS(HistoryEventRec, Text84));
    item.HistPriceText = conv::SpreadPriceText(r.Price, !item.text(&H::Symbol2).isEmpty());
    item.HistTriggerPriceText = conv::DecimalText(r.TriggerPrice);
    item.HistAvgPriceText = conv::PriceText(r.AvgPrice);
    item.raw.PricePercentage = conv::Percentage(r.PricePercentage);
    Road().UIORDHIS.push(std::move(item));
}

void BuildExerciseOrder(const rec::ExerciseOrderRowRec& r) {
    auto item = CopyAll<ExerciseOrderItem>(r, ROAD_TEXTS(ExerciseOrderRowRec, OrderId));
    item.text(&rec::ExerciseOrderRowRec::Text56).clear();  // not taken
    Road().UIEXORDQRYRP.push(std::move(item));
}

// The receivable and payable texts need the exercise-flag names, which the GUI thread owns: the
// dispatcher sets them from the amount kept here.
void BuildExerciseTrade(const rec::ExerciseTradeRowRec& r) {
    auto item = CopyAll<ExerciseTradeItem>(r, ROAD_TEXTS(ExerciseTradeRowRec, Text28));
    ToNumberText(item, &rec::ExerciseTradeRowRec::Amount);
    Road().UIEXTRDQRYRP.push(std::move(item));
}

void BuildEquityPosition(const rec::EquityPositionRec& r) {
    using P = rec::EquityPositionRec;
    auto item = CopyAll<EquityPositionItem>(r, ROAD_TEXTS(EquityPositionRec, Board));
    item.BuyPriceText = conv::DecimalText(r.BuyPrice);
    item.OtherPriceText = conv::DecimalText(r.OtherPrice);
    item.SellPriceText = conv::DecimalText(r.SellPrice);
    for (char16_t* P::*field :
         {&P::BuyValue, &P::SellValue, &P::NetValue, &P::NetProfitLoss, &P::MtmProfitLoss,
          &P::BuyOrderValue, &P::SellOrderValue, &P::CarryBuy, &P::CarrySell, &P::MarginHeld}) {
        ToNumberText(item, field);
    }
    Road().UIEQMARPOSQRY.push(std::move(item));
}

void BuildDerivPosition(const rec::DerivPositionRec& r) {
    using P = rec::DerivPositionRec;
    auto item = CopyAll<DerivPositionItem>(r, ROAD_TEXTS(DerivPositionRec, Symbol));
    item.BuyPrice = r.BuyPrice / 10000.0;
    item.SellPrice = r.SellPrice / 10000.0;
    item.AvgPrice = r.AvgPrice / 10000.0;
    item.StrikePrice = r.StrikePrice / 10000.0;
    ToNumberText(item, &P::Text64);
    for (char16_t* P::*field :
         {&P::BuyValue, &P::SellValue, &P::NetValue, &P::PremiumPaid, &P::PremiumReceived,
          &P::MarginHeld, &P::NetProfitLoss, &P::SpotMargin, &P::DerivMargin, &P::BuyOrderValue,
          &P::SellOrderValue, &P::CarryBuyValue, &P::CarrySellValue}) {
        ToNumberText(item, field);
    }
    Road().UIFOMARPOSQRY.push(std::move(item));
}

// The result code of an order action whose window waits for nothing.
template <const char* Topic>
int32_t OnActionResult(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(int32_t))) {
        int32_t code = 0;
        std::memcpy(&code, data, sizeof code);
        Road().ActionResults.push({QString::fromLatin1(Topic), code});
    }
    return 0;
}
// The bulk delete's answer: its first word when it has one.
int32_t OnBulkDelete(const char16_t*, const char16_t*, void* data, intptr_t length) {
    int32_t code = 0;
    if (data != nullptr && length >= static_cast<intptr_t>(sizeof code)) {
        std::memcpy(&code, data, sizeof code);
    }
    Road().ActionResults.push({QLatin1String(topics::UIBULKDLRQ), code});
    return 0;
}

}  // namespace

void AddQueryCallbacks(TopicTable& topics) {
    topics.push_back({topics::UIORDQRYP, OnRecord<R, BuildOrder>});
    topics.push_back(
        {topics::UISPORDQRYP, OnRecord<rec::SpreadOrderLookupRecord, BuildSpreadOrder>});
    topics.push_back({topics::UITRDQRYP, OnRecord<rec::ExecutionRowRec, BuildTrade>});
    topics.push_back({topics::UIORDHIS, OnRecord<rec::HistoryEventRec, BuildHistory>});
    topics.push_back({topics::UIQURYEND, OnFirstWord<QueryEndBox>});
    topics.push_back(
        {topics::UIEXORDQRYRP, OnRecord<rec::ExerciseOrderRowRec, BuildExerciseOrder>});
    topics.push_back(
        {topics::UIEXTRDQRYRP, OnRecord<rec::ExerciseTradeRowRec, BuildExerciseTrade>});
    topics.push_back(
        {topics::UIEQMARPOSQRY, OnRecord<rec::EquityPositionRec, BuildEquityPosition>});
    topics.push_back({topics::UIFOMARPOSQRY, OnRecord<rec::DerivPositionRec, BuildDerivPosition>});
    topics.push_back({topics::UINOREC, OnSignal<NoRecordBox>});
    topics.push_back({topics::UIORCANP, OnActionResult<topics::UIORCANP>});
    topics.push_back({topics::UIFOORCANACPP, OnActionResult<topics::UIFOORCANACPP>});
    topics.push_back({topics::CTODACRP, OnActionResult<topics::CTODACRP>});
    topics.push_back({topics::UIBULKDLRQ, OnBulkDelete});
}

}  // namespace notification::callbacks
