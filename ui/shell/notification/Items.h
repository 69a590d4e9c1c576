#pragma once
// What the topic and row callbacks hand to the GUI thread: one owned item per delivered record
// (its integers, converted where the topic asks, and copies of its strings) in the mailbox of
// its topic. The windows read the item being handled through the mailbox's current().

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/notification/Mailbox.h"
#include "core/notification/RowSignal.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/records/funds.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"
#include "pelk/records/queries.h"
#include "shell/modules/BookDownload.h"
#include "shell/notification/RowKinds.h"

namespace notification {

namespace rec = pelk::records;

// Where the string references of a record start and how many there are.
template <typename Rec>
struct TextRun {
    size_t first = 0;
    size_t count = 0;
};

struct NoExtra {};

// A record copied out of the publisher's memory: the integers in `raw` (string references
// nulled) and the strings, in record order, in `texts`.
template <typename Rec, typename Extra = NoExtra>
struct RecordItem : Extra {
    using Record = Rec;
    Rec raw{};
    std::vector<QString> texts;
    size_t firstText = 0;

    const QString& text(char16_t* Rec::*field) const { return texts[indexOf(field)]; }
    QString& text(char16_t* Rec::*field) { return texts[indexOf(field)]; }

private:
    size_t indexOf(char16_t* Rec::*field) const {
        const auto offset = static_cast<size_t>(reinterpret_cast<const char*>(&(raw.*field)) -
                                                reinterpret_cast<const char*>(&raw));
        return (offset - firstText) / sizeof(char16_t*);
    }
};

// Copies a record: the integers as they are, the strings of the run as texts.
template <typename Item, typename Rec>
Item CopyRecord(const Rec& record, TextRun<Rec> run) {
    Item item;
    item.raw = record;
    item.firstText = run.first;
    item.texts.reserve(run.count);
    auto* bytes = reinterpret_cast<unsigned char*>(&item.raw);
    for (size_t i = 0; i < run.count; ++i) {
        char16_t* text = nullptr;
        std::memcpy(&text, bytes + run.first + i * sizeof(char16_t*), sizeof text);
        item.texts.push_back(text != nullptr ? QString::fromUtf16(text) : QString());
        text = nullptr;
        std::memcpy(bytes + run.first + i * sizeof(char16_t*), &text, sizeof text);
    }
    return item;
}

// The run from the first string field to the end of the record.
template <typename Rec>
constexpr TextRun<Rec> TextsFrom(size_t first) {
    return {first, (sizeof(Rec) - first) / sizeof(char16_t*)};
}

// A topic whose record is not read.
struct Signal {};

// Derived values beside the records.
struct PriceTexts {
    QString PriceText;
    QString AvgPriceText;
    QString TriggerPriceText;
};
struct CtodExtra {
    QString CTODPriceText;
};
struct QueryPriceExtra {
    QString QueryPriceText;
};
struct TradeQueryExtra {
    QString gPrice;
    QString gtradevalue;
};
struct HistoryExtra {
    QString HistPriceText;
    QString HistTriggerPriceText;
    QString HistAvgPriceText;
};
struct ExerciseTradeExtra {
    QString ReceivableText;
    QString PayableText;
};
struct EquityPositionExtra {
    QString BuyPriceText;
    QString OtherPriceText;
    QString SellPriceText;
};
struct DerivPositionExtra {
    double BuyPrice = 0;
    double SellPrice = 0;
    double AvgPrice = 0;
    double StrikePrice = 0;
};
struct SysInfoExtra {
    int32_t DisclosedPercent = 0;
    QString ValueLimitText;
};
struct LogonExtra {};
struct CircuitExtra {
    QString CircuitHighText;
    QString CircuitLowText;
    QString CircuitLTPText;
};
struct IndexExtra {
    QString IndexNetChangeText;
};
struct TopGainLossExtra {
    QString TopLTPText;
    QString TopNetChangeText;
    QString TopCloseText;
};
struct TopQtyValueExtra {
    QString TopLTPText;
    QString TopTradeValueText;
};
struct ContractExtra {
    // The 1/10000 values of the integers at 4, 12, 16, 20, 28, 32, 36, 48, 52, 56 and 60.
    double StrikePrice = 0, TickSize = 0, RangeHigh = 0, RangeLow = 0, CarryFwdMarPct = 0,
           IntraDayMarPct = 0, GrossExposure = 0, AddBuyMargin = 0, AddSellMargin = 0,
           TenderBuyMargin = 0, TenderSellMargin = 0;
};
struct NavExtra {
    double Nav = 0;  // the exact 1/10000 value, set on the window before its handler
};

// An order message or alert text for the message window (both topics share one queue).
struct UserMessageItem {
    int32_t TabIndex = 0;
    QString MsgText;
    bool IsOrderMessage = false;
};
// The end of a masters download from the menu: how many master files failed, and their names.
struct MasterDownloadItem {
    int32_t Failed = 0;
    QString Names;
};
// The result of an order action whose window waits for nothing.
struct ActionResultItem {
    QString Topic;
    int32_t Code = 0;
};

using OddLotItem = RecordItem<rec::OddLotRowRec>;
using SpreadRowItem = RecordItem<rec::SpreadOrderRowRec, PriceTexts>;
using CtodItem = RecordItem<rec::CTODRowRec, CtodExtra>;
using OrderQueryItem = RecordItem<rec::OrderLookupRecord, QueryPriceExtra>;
using SpreadQueryItem = RecordItem<rec::SpreadOrderLookupRecord, QueryPriceExtra>;
using TradeQueryItem = RecordItem<rec::ExecutionRowRec, TradeQueryExtra>;
using HistoryItem = RecordItem<rec::HistoryEventRec, HistoryExtra>;
using ExerciseOrderItem = RecordItem<rec::ExerciseOrderRowRec>;
using ExerciseTradeItem = RecordItem<rec::ExerciseTradeRowRec, ExerciseTradeExtra>;
using EquityPositionItem = RecordItem<rec::EquityPositionRec, EquityPositionExtra>;
using DerivPositionItem = RecordItem<rec::DerivPositionRec, DerivPositionExtra>;
using MtmItem = RecordItem<rec::MarkToMarketRec>;
using MarginGroupItem = RecordItem<rec::MarginGroupRec>;
using SysInfoItem = RecordItem<rec::SysInfoEntryRec, SysInfoExtra>;
using RequestItem = RecordItem<rec::RequestStatusRec>;
using NameItem = RecordItem<rec::NameResultRec>;
using UserStatusItem = RecordItem<rec::UserStatusRec>;
using LogonItem = RecordItem<rec::LogonResultRec>;
using CircuitItem = RecordItem<rec::CircuitPriceRec, CircuitExtra>;
using NewsItem = RecordItem<rec::NewsRec>;
using NewsRowItem = RecordItem<rec::NewsRowRec>;
using IndexItem = RecordItem<rec::IndexRowRec, IndexExtra>;
using MarketStatusItem = RecordItem<rec::MarketStatusRec>;
using TopGainLossItem = RecordItem<rec::TopGainLossRec, TopGainLossExtra>;
using TopQtyValueItem = RecordItem<rec::TopQtyValueRec, TopQtyValueExtra>;
using SpreadContractItem = RecordItem<rec::SpreadContractReplyRec>;
using ContractItem = RecordItem<rec::ContractDetailsReplyRec, ContractExtra>;
using InstrumentItem = RecordItem<rec::InstrumentInfoReplyRec>;
using BoardStatsItem = RecordItem<rec::BoardStatsRec>;
using MarketStatsItem = RecordItem<rec::MarketStatsRec>;
// Statements, transfers and margins.
using StockHoldingItem = RecordItem<rec::StockHoldingRec>;
using DepositoryItem = RecordItem<rec::DepositoryAccountRec>;
using CashBalanceItem = RecordItem<rec::CashBalanceRec>;
using StockViewItem = RecordItem<rec::StockViewRec>;
using TraderLimitItem = RecordItem<rec::TraderLimitRowRec>;
using StockAuctionItem = RecordItem<rec::StockAuctionRec>;
using MarginLimitsItem = RecordItem<rec::MarginLimitsRec>;
using MarginStatementItem = RecordItem<rec::MarginStatementRec>;
using ConsolidatedRowItem = RecordItem<rec::ConsolidatedRowRec>;
using ConsolidatedHeaderItem = RecordItem<rec::ConsolidatedHeaderRec>;
// The derivative margin answer's three records (an underlying's header, a contract's row, the
// flag that closes the underlying) in one mailbox: their order is what puts each row under
// its underlying, and separate mailboxes would be drained kind by kind.
struct FnoMarginItem {
    enum class Kind { Header, Row, Flag };
    Kind kind = Kind::Row;
    ConsolidatedHeaderItem header;
    ConsolidatedRowItem row;
    int32_t flag = 0;
};
using PayInOutItem = RecordItem<rec::PayInOutRec>;
using CashSummaryItem = RecordItem<rec::CashSummaryRec>;
using CashDetailItem = RecordItem<rec::CashDetailRec>;
using NetCashItem = RecordItem<rec::NetCashRec>;
using EquityMarginItem = RecordItem<rec::EquityMarginRowRec>;
// Funds and IPO.
using SystematicItem = RecordItem<rec::SystematicOrderRowRec>;
using FundOrderItem = RecordItem<rec::FundOrderRowRec>;
using FundHoldingItem = RecordItem<rec::FundHoldingRec>;
using HoldingDetailItem = RecordItem<rec::HoldingDetailRec, NavExtra>;
using HoldingTxnItem = RecordItem<rec::HoldingTxnRec, NavExtra>;
using HoldingItem = RecordItem<rec::HoldingRowRec, NavExtra>;
using NomineeItem = RecordItem<rec::InvestorNomineeRec>;
using FundOrderDetailItem = RecordItem<rec::FundOrderDetailRec>;
using FundOrderLegItem = RecordItem<rec::FundOrderLegRec>;
using OnlineBankItem = RecordItem<rec::OnlineBankRec>;
using ChequeItem = RecordItem<rec::ChequeRec>;
using FundMessageItem = RecordItem<rec::FundMessageRec>;
using IpoMessageItem = RecordItem<rec::IpoMessageRec>;
using InvestorDetailItem = RecordItem<rec::InvestorDetailRec>;
using JointItem = RecordItem<rec::InvestorJointRec>;
using DpItem = RecordItem<rec::InvestorDpRec>;
using BankItem = RecordItem<rec::InvestorBankRec>;
using FundHistoryItem = RecordItem<rec::FundHistoryRowRec>;
using IpoBookItem = RecordItem<rec::IPOBookRowRec>;
using IpoDetailItem = RecordItem<rec::IPODetailRec>;
using IpoBidLegItem = RecordItem<rec::IpoBidLegRec>;
using IpoBidHistoryItem = RecordItem<rec::IpoBidHistoryRec>;
using IpoStatusItem = RecordItem<rec::IpoOrderStatusRec>;

// The mailboxes of the road, one per topic or group of topics sharing a callback, named by
// topic; the code is the NOTIFY code under which the dispatcher drains it. Those of the scan
// (code 0) come from the kinds of row (RowKinds.h); "UIORDADDRSP" takes "UIALERTDWN" too,
// "UIDTLQRYRP" "UIIPODTYRP", "FnoMargins" the three derivative margin topics.
#define PELK_ROAD_MAILBOX(topic, Item, ...) Mailbox<Item> topic{0};
struct Slots {
    // The rows of the books, drained under their own codes.
    Mailbox<mdlMain::CurrentOrderRecord> ORDSNAP{1001};
    Mailbox<SpreadRowItem> FOSPORDSNAP{100};
    Mailbox<CtodItem> CTODSNAP{1003};
    Mailbox<mdlMain::CurrentTradeRecord> TRDSNAP{1002};
    PELK_ROAD_ROWS(PELK_ROAD_MAILBOX, PELK_ROAD_MAILBOX, PELK_ROAD_MAILBOX, PELK_ROAD_MAILBOX,
                   PELK_ROAD_MAILBOX)
};
#undef PELK_ROAD_MAILBOX

// The road's mailboxes (one set per process).
Slots& Road();

// The item of each kind of row, by its topic.
namespace items {
#define PELK_ROAD_ITEM(topic, Item, ...) using topic = Item;
PELK_ROAD_ROWS(PELK_ROAD_ITEM, PELK_ROAD_ITEM, PELK_ROAD_ITEM, PELK_ROAD_ITEM, PELK_ROAD_ITEM)
#undef PELK_ROAD_ITEM
}  // namespace items

// The signal of each kind of row the windows take (RowKinds.h: ROW and AFTER).
namespace rows {
#define PELK_ROW_SIGNAL(topic, Item, ...) RowSignal<Item>& topic();
#define PELK_NO_SIGNAL(topic, Item, ...)
PELK_ROAD_ROWS(PELK_ROW_SIGNAL, PELK_NO_SIGNAL, PELK_NO_SIGNAL, PELK_NO_SIGNAL, PELK_ROW_SIGNAL)
#undef PELK_ROW_SIGNAL
#undef PELK_NO_SIGNAL
}  // namespace rows

}  // namespace notification
