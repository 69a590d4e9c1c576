// The callbacks of the market-data windows and of the news and alert feeds of the message
// window. The price snapshots' row callbacks do nothing: the market windows pull their rows
// after the market codes.

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

ROAD_BOX(Signal, EnableBox, UIENABLE)

void IgnoreRow(int32_t, void*) {}

// "UIENABLE" changes the option chain on the GUI thread, when the dispatcher takes it.
int32_t OnEnable(const char16_t*, const char16_t*, void*, intptr_t) {
    EnableBox().push(Signal{});
    return 0;
}

void BuildCircuit(const rec::CircuitPriceRec& r) {
    auto item = CopyAll<CircuitItem>(r, ROAD_TEXTS(CircuitPriceRec, Symbol));
    item.CircuitHighText = conv::DecimalText(r.High);
    item.CircuitLowText = conv::DecimalText(r.Low);
    item.CircuitLTPText = conv::DecimalText(r.LastPrice);
    Road().UICFTCP.push(std::move(item));
}

// "INDXSNAP": IndexBoard hands one index row per update to the asker's row callback.
void OnIndexRow(int32_t, void* row) {
    if (row == nullptr) {
        return;
    }
    const auto& r = *static_cast<const rec::IndexRowRec*>(row);
    auto item = CopyAll<IndexItem>(r, ROAD_TEXTS(IndexRowRec, IndexId));
    // Positions 12 and 60 to 72 are not taken.
    item.raw.Int12 = item.raw.Int60 = item.raw.Int64 = item.raw.Int68 = item.raw.Int72 = 0;
    item.text(&rec::IndexRowRec::Turnover) =
        conv::StrictNumberText(item.text(&rec::IndexRowRec::Turnover), "INDXSNAP turnover");
    item.IndexNetChangeText = conv::DecimalText(r.NetChange);
    Road().INDXSNAP.push(std::move(item));
}

ROAD_BOX(double, StockGraphBox, UISTKGRPH)
ROAD_BOX(double, IndexGraphBox, UIIDXGRPH)

// The charts' one integer, kept as its value in the chart's unit.
template <Mailbox<double>& (*Box)(), int Unit>
int32_t OnGraphValue(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(int32_t))) {
        int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        Box().push(static_cast<double>(value) / Unit);
    }
    return 0;
}

void BuildTopGainLoss(const rec::TopGainLossRec& r) {
    auto item = CopyAll<TopGainLossItem>(r, ROAD_TEXTS(TopGainLossRec, Symbol));
    item.TopLTPText = conv::DecimalText(r.LastPrice);
    item.TopNetChangeText = conv::DecimalText(r.NetChangePct);
    item.TopCloseText = conv::DecimalText(r.ClosePrice);
    Road().UITOPGLP.push(std::move(item));
}

void BuildTopQtyValue(const rec::TopQtyValueRec& r) {
    auto item = CopyAll<TopQtyValueItem>(r, ROAD_TEXTS(TopQtyValueRec, TradeValue));
    item.TopLTPText = conv::DecimalText(r.LastPrice);
    item.TopTradeValueText =
        conv::StrictNumberText(item.text(&rec::TopQtyValueRec::TradeValue), "UITOPQVALP value");
    Road().UITOPQVALP.push(std::move(item));
}

void BuildSpreadContract(const rec::SpreadContractReplyRec& r) {
    Road().UIFOSPRES.push(
        CopyAll<SpreadContractItem>(r, ROAD_TEXTS(SpreadContractReplyRec, Status)));
}

void BuildContract(const rec::ContractDetailsReplyRec& r) {
    using C = rec::ContractDetailsReplyRec;
    auto item = CopyAll<ContractItem>(r, ROAD_TEXTS(ContractDetailsReplyRec, ExchangeId));
    // The 1/10000 values live only beside the record.
    struct Value {
        int32_t C::*field;
        double ContractExtra::*value;
    };
    for (const Value& v : {Value{&C::StrikePrice, &ContractExtra::StrikePrice},
                           Value{&C::TickSize, &ContractExtra::TickSize},
                           Value{&C::RangeHigh, &ContractExtra::RangeHigh},
                           Value{&C::RangeLow, &ContractExtra::RangeLow},
                           Value{&C::st_CarryFwdMarPct, &ContractExtra::CarryFwdMarPct},
                           Value{&C::st_IntraDayMarPct, &ContractExtra::IntraDayMarPct},
                           Value{&C::GrossExposure, &ContractExtra::GrossExposure},
                           Value{&C::AddBuyMargin, &ContractExtra::AddBuyMargin},
                           Value{&C::AddSellMargin, &ContractExtra::AddSellMargin},
                           Value{&C::TenderBuyMargin, &ContractExtra::TenderBuyMargin},
                           Value{&C::TenderSellMargin, &ContractExtra::TenderSellMargin}}) {
        item.*v.value = r.*v.field / 10000.0;
        item.raw.*v.field = 0;
    }
    item.raw.Int24 = conv::WholeUnits(r.Int24);
    for (char16_t* C::*field :
         {&C::Lot, &C::Multiplier, &C::MaxOrderSize, &C::MaxOrderValue, &C::st_SpeBMar,
          &C::st_SpeSMar, &C::st_TotMargin, &C::Multiplier2, &C::TickText}) {
        ToStrictNumberText(item, field, topics::UIINSFOREP);
    }
    Road().UIINSFOREP.push(std::move(item));
}

void BuildInstrument(const rec::InstrumentInfoReplyRec& r) {
    Road().UIINSINFREP.push(
        CopyAll<InstrumentItem>(r, ROAD_TEXTS(InstrumentInfoReplyRec, SecurityName)));
}

void BuildBoardStats(const rec::BoardStatsRec& r) {
    auto item = CopyAll<BoardStatsItem>(r, ROAD_TEXTS(BoardStatsRec, TotalValue));
    ToNumberText(item, &rec::BoardStatsRec::TotalValue);
    Road().UIBOARDWISE.push(std::move(item));
}

void BuildMarketStats(const rec::MarketStatsRec& r) {
    auto item = CopyAll<MarketStatsItem>(r, ROAD_TEXTS(MarketStatsRec, TotalTurnover));
    // A short broadcast's record carries no turnover: a null text tells the strip to keep the
    // one it shows.
    if (r.TotalTurnover == nullptr) {
        item.text(&rec::MarketStatsRec::TotalTurnover) = QString();
    } else {
        ToNumberText(item, &rec::MarketStatsRec::TotalTurnover);
    }
    Road().UIMKTWISE.push(std::move(item));
}

}  // namespace

void AddMarketCallbacks(TopicTable& topics, RowTable& rows) {
    for (const char* snapshot : {"GETOPTCHN", "GETTICK", "GETMWINFO", "GETMWDATA", "GETMWDELT",
                                 "STKQT", "SPSTKQT", "NSEBSESTKQT", "IPOSTKQT", "PGPRAPH"}) {
        rows.push_back({snapshot, IgnoreRow});
    }
    rows.push_back({topics::INDXSNAP, OnIndexRow});
    topics.push_back({topics::UIENABLE, OnEnable});
    topics.push_back({topics::UICFTCP, OnRecord<rec::CircuitPriceRec, BuildCircuit>});
    topics.push_back({topics::UISTKGRPH, OnGraphValue<StockGraphBox, 10000>});
    topics.push_back({topics::UIIDXGRPH, OnGraphValue<IndexGraphBox, 100>});
    topics.push_back({topics::UITOPGLP, OnRecord<rec::TopGainLossRec, BuildTopGainLoss>});
    topics.push_back({topics::UITOPQVALP, OnRecord<rec::TopQtyValueRec, BuildTopQtyValue>});
    topics.push_back(
        {topics::UIFOSPRES, OnRecord<rec::SpreadContractReplyRec, BuildSpreadContract>});
    topics.push_back({topics::UIINSFOREP, OnRecord<rec::ContractDetailsReplyRec, BuildContract>});
    topics.push_back({topics::UIINSINFREP, OnRecord<rec::InstrumentInfoReplyRec, BuildInstrument>});
    topics.push_back({topics::UIBOARDWISE, OnRecord<rec::BoardStatsRec, BuildBoardStats>});
    topics.push_back({topics::UIMKTWISE, OnRecord<rec::MarketStatsRec, BuildMarketStats>});
}

}  // namespace notification::callbacks
