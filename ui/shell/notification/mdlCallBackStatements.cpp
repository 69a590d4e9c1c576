// The callbacks of the statement, transfer, trader-limit and margin answers: amounts arrive as
// number texts in 1/10000 and are kept as plain decimal texts.

#include <cstring>

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

// The flag that closes an underlying of the derivative margin answer.
int32_t OnFnoMarginFlag(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(int32_t))) {
        FnoMarginItem item;
        item.kind = FnoMarginItem::Kind::Flag;
        std::memcpy(&item.flag, data, sizeof item.flag);
        Road().FnoMargins.push(std::move(item));
    }
    return 0;
}
ROAD_BOX(Signal, PayEndBox, UIPAYSTMEND)

// Every text of the item an amount.
template <typename Item>
void AllAmounts(Item& item) {
    RangeToNumberText(item, 0, item.texts.size() - 1);
}

void BuildStockHolding(const rec::StockHoldingRec& r) {
    Road().UISKTINFOP.push(CopyAll<StockHoldingItem>(r, ROAD_TEXTS(StockHoldingRec, Symbol)));
}

void BuildDepository(const rec::DepositoryAccountRec& r) {
    Road().UIDPACCP.push(
        CopyAll<DepositoryItem>(r, ROAD_TEXTS(DepositoryAccountRec, DepositoryId)));
}

void BuildCashBalance(const rec::CashBalanceRec& r) {
    auto item = CopyAll<CashBalanceItem>(r, 0);
    AllAmounts(item);
    Road().UICASHQRYP.push(std::move(item));
}

void BuildStockView(const rec::StockViewRec& r) {
    auto item = CopyAll<StockViewItem>(r, ROAD_TEXTS(StockViewRec, MarketValue));
    ToNumberText(item, &rec::StockViewRec::MarketValue);
    Road().UISTKVIEWP.push(std::move(item));
}

void BuildTraderLimit(const rec::TraderLimitRowRec& r) {
    auto item = CopyAll<TraderLimitItem>(r, ROAD_TEXTS(TraderLimitRowRec, MaxOrderValue));
    item.raw.CumOrderQty = conv::WholeUnits(r.CumOrderQty);
    RangeToNumberText(item, 2, item.texts.size() - 1);  // the two maximum order values as sent
    Road().UITRDLMIT.push(std::move(item));
}

void BuildStockAuction(const rec::StockAuctionRec& r) {
    Road().UISTACRP.push(CopyAll<StockAuctionItem>(r, ROAD_TEXTS(StockAuctionRec, Symbol)));
}

void BuildMarginLimits(const rec::MarginLimitsRec& r) {
    auto item = CopyAll<MarginLimitsItem>(r, ROAD_TEXTS(MarginLimitsRec, st_IntraDayLimit));
    RangeToNumberText(item, 0, 1);  // +8 and +12; the two strings after them as sent
    RangeToNumberText(item, 4, item.texts.size() - 1);
    Road().UIMARLIMITS.push(std::move(item));
}

void BuildMarginStatement(const rec::MarginStatementRec& r) {
    auto item = CopyAll<MarginStatementItem>(r, 0);
    AllAmounts(item);
    Road().UIMARVIEWP.push(std::move(item));
}

void BuildConsolidatedRow(const rec::ConsolidatedRowRec& r) {
    auto item = CopyAll<ConsolidatedRowItem>(r, ROAD_TEXTS(ConsolidatedRowRec, InstrumentType));
    RangeToNumberText(item, 1, item.texts.size() - 1);
    FnoMarginItem margin;
    margin.kind = FnoMarginItem::Kind::Row;
    margin.row = std::move(item);
    Road().FnoMargins.push(std::move(margin));
}

void BuildConsolidatedHeader(const rec::ConsolidatedHeaderRec& r) {
    using H = rec::ConsolidatedHeaderRec;
    auto item = CopyAll<ConsolidatedHeaderItem>(r, ROAD_TEXTS(ConsolidatedHeaderRec, Underlying));
    // The price stays in 1/10000: the currency window shows it with four decimals.
    for (char16_t* H::*field : {&H::MarginSubtotal, &H::HedgeMargin, &H::TotalMargin,
                                &H::FurtherMargin, &H::GrossExposure, &H::SpecialMargin,
                                &H::AdditionalMargin, &H::MiscMargin, &H::Amount56}) {
        ToNumberText(item, field);
    }
    FnoMarginItem margin;
    margin.kind = FnoMarginItem::Kind::Header;
    margin.header = std::move(item);
    Road().FnoMargins.push(std::move(margin));
}

void BuildPayInOut(const rec::PayInOutRec& r) {
    Road().UIPAYSTMTRP.push(CopyAll<PayInOutItem>(r, ROAD_TEXTS(PayInOutRec, Symbol)));
}

void BuildCashSummary(const rec::CashSummaryRec& r) {
    auto item = CopyAll<CashSummaryItem>(r, ROAD_TEXTS(CashSummaryRec, Amount1));
    AllAmounts(item);
    Road().UICASHSMRY.push(std::move(item));
}

void BuildCashDetail(const rec::CashDetailRec& r) {
    auto item = CopyAll<CashDetailItem>(r, ROAD_TEXTS(CashDetailRec, Receivable));
    AllAmounts(item);
    Road().UICASHDETL.push(std::move(item));
}

void BuildNetCash(const rec::NetCashRec& r) {
    auto item = CopyAll<NetCashItem>(r, ROAD_TEXTS(NetCashRec, NetCash));
    AllAmounts(item);
    Road().UINETCASH.push(std::move(item));
}

void BuildEquityMargin(const rec::EquityMarginRowRec& r) {
    auto item = CopyAll<EquityMarginItem>(r, ROAD_TEXTS(EquityMarginRowRec, UniqueKey));
    RangeToNumberText(item, 3, item.texts.size() - 1);
    Road().UIEQMARDETP.push(std::move(item));
}

}  // namespace

void AddStatementCallbacks(TopicTable& topics) {
    topics.push_back({topics::UISKTINFOP, OnRecord<rec::StockHoldingRec, BuildStockHolding>});
    topics.push_back({topics::UIDPACCP, OnRecord<rec::DepositoryAccountRec, BuildDepository>});
    topics.push_back({topics::UICASHQRYP, OnRecord<rec::CashBalanceRec, BuildCashBalance>});
    topics.push_back({topics::UISTKVIEWP, OnRecord<rec::StockViewRec, BuildStockView>});
    topics.push_back({topics::UITRDLMIT, OnRecord<rec::TraderLimitRowRec, BuildTraderLimit>});
    topics.push_back({topics::UISTACRP, OnRecord<rec::StockAuctionRec, BuildStockAuction>});
    topics.push_back({topics::UIMARLIMITS, OnRecord<rec::MarginLimitsRec, BuildMarginLimits>});
    topics.push_back({topics::UIMARVIEWP, OnRecord<rec::MarginStatementRec, BuildMarginStatement>});
    topics.push_back(
        {topics::UIFOCONSRSP, OnRecord<rec::ConsolidatedRowRec, BuildConsolidatedRow>});
    topics.push_back({topics::UIFOHDFLGRSP, OnFnoMarginFlag});
    topics.push_back(
        {topics::UIFOCONHDRSP, OnRecord<rec::ConsolidatedHeaderRec, BuildConsolidatedHeader>});
    topics.push_back({topics::UIPAYSTMTRP, OnRecord<rec::PayInOutRec, BuildPayInOut>});
    topics.push_back({topics::UIPAYSTMEND, OnSignal<PayEndBox>});
    topics.push_back({topics::UICASHSMRY, OnRecord<rec::CashSummaryRec, BuildCashSummary>});
    topics.push_back({topics::UICASHDETL, OnRecord<rec::CashDetailRec, BuildCashDetail>});
    topics.push_back({topics::UINETCASH, OnRecord<rec::NetCashRec, BuildNetCash>});
    topics.push_back({topics::UIEQMARDETP, OnRecord<rec::EquityMarginRowRec, BuildEquityMargin>});
}

}  // namespace notification::callbacks
