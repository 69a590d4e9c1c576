// The row callbacks of the order, trade and position books and the download-end markers.

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

ROAD_BOX(int32_t, OrderDownloadBox, UIDWLDEND)
ROAD_BOX(int32_t, TradeDownloadBox, UITRDWLDEND)

// "ORDSNAP" and "FOORDSNAP": one mailbox, the books take every row.
void OnOrderRow(int32_t, void* row) {
    if (row != nullptr) {
        Road().ORDSNAP.push(mdlMain::OrderRecordFrom(*static_cast<const rec::OrderRowRec*>(row)));
    }
}

void OnTradeRow(int32_t, void* row) {
    if (row != nullptr) {
        Road().TRDSNAP.push(mdlMain::TradeRecordFrom(*static_cast<const rec::TradeRowRec*>(row)));
    }
}

void OnSpreadRow(int32_t, void* row) {
    if (row == nullptr) {
        return;
    }
    const auto& r = *static_cast<const rec::SpreadOrderRowRec*>(row);
    // Ten references, then one more integer.
    auto item = CopyRecord<SpreadRowItem>(r, {ROAD_TEXTS(SpreadOrderRowRec, OrderRef), 10});
    item.raw.MktProtection = conv::Percentage(r.MktProtection);
    item.PriceText = conv::SpreadPriceText(
        r.Price, conv::IsSpreadSymbol(item.text(&rec::SpreadOrderRowRec::SpreadSymbol)));
    item.AvgPriceText = conv::PriceText(r.AvgPrice);
    item.TriggerPriceText = conv::PriceText(r.StopPrice);
    Road().FOSPORDSNAP.push(std::move(item));
}

void OnBoardRow(int32_t, void* row) {
    if (row != nullptr) {
        const auto& r = *static_cast<const rec::OddLotRowRec*>(row);
        Road().ODDORDSNAP.push(CopyAll<OddLotItem>(r, ROAD_TEXTS(OddLotRowRec, UniqueSymbol)));
    }
}

void OnConversionRow(int32_t, void* row) {
    if (row == nullptr) {
        return;
    }
    const auto& r = *static_cast<const rec::CTODRowRec*>(row);
    auto item = CopyAll<CtodItem>(r, ROAD_TEXTS(CTODRowRec, Series));
    item.raw.st_PriNum = conv::WholeUnits(r.st_PriNum);
    item.raw.st_PriDem = conv::WholeUnits(r.st_PriDem);
    item.CTODPriceText = conv::PriceText(r.Price);
    Road().CTODSNAP.push(std::move(item));
}

}  // namespace

void AddRowCallbacks(TopicTable& topics, RowTable& rows) {
    rows.push_back({topics::ORDSNAP, OnOrderRow});
    rows.push_back({"FOORDSNAP", OnOrderRow});
    rows.push_back({topics::TRDSNAP, OnTradeRow});
    rows.push_back({topics::FOTRDSNAP, OnTradeRow});
    rows.push_back({topics::FOSPORDSNAP, OnSpreadRow});
    rows.push_back({topics::ODDORDSNAP, OnBoardRow});
    rows.push_back({topics::CTODSNAP, OnConversionRow});
    topics.push_back({topics::UIDWLDEND, OnFirstWord<OrderDownloadBox>});
    topics.push_back({topics::UITRDWLDEND, OnFirstWord<TradeDownloadBox>});
}

}  // namespace notification::callbacks
