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
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/records/funds.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"
#include "pelk/records/queries.h"
#include "shell/modules/BookDownload.h"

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
using ConversionQueryItem = RecordItem<rec::ConversionQueryRowRec>;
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
// topic; the code is the NOTIFY code under which the dispatcher drains it.
struct Slots {
    // Rows of the books.
    Mailbox<mdlMain::CurrentOrderRecord> ORDSNAP{1001};
    Mailbox<SpreadRowItem> FOSPORDSNAP{100};
    Mailbox<OddLotItem> ODDORDSNAP{0};
    Mailbox<CtodItem> CTODSNAP{1003};
    Mailbox<mdlMain::CurrentTradeRecord> TRDSNAP{1002};
    Mailbox<int32_t> UIDWLDEND{0};
    Mailbox<int32_t> UITRDWLDEND{0};
    // Queries.
    Mailbox<OrderQueryItem> UIORDQRYP{0};
    Mailbox<SpreadQueryItem> UISPORDQRYP{0};
    Mailbox<TradeQueryItem> UITRDQRYP{0};
    Mailbox<HistoryItem> UIORDHIS{0};
    Mailbox<int32_t> UIQURYEND{0};
    Mailbox<ExerciseOrderItem> UIEXORDQRYRP{0};
    Mailbox<ExerciseTradeItem> UIEXTRDQRYRP{0};
    Mailbox<ConversionQueryItem> UICTDQRYP{0};
    Mailbox<EquityPositionItem> UIEQMARPOSQRY{0};
    Mailbox<DerivPositionItem> UIFOMARPOSQRY{0};
    Mailbox<Signal> UINOREC{0};
    Mailbox<MtmItem> UIMTMRESMSG{0};
    Mailbox<ActionResultItem> ActionResults{0};
    // Session and system.
    Mailbox<MarginGroupItem> MRGGRP{0};
    Mailbox<Signal> UIDISCON{0};
    Mailbox<int32_t> SINKTIME{0};
    Mailbox<SysInfoItem> UISYSINFO{0};
    Mailbox<Signal> UIROLEMAP{0};
    Mailbox<int32_t> UIMNUSYSEND{0};
    Mailbox<RequestItem> UIREQUEST{0};
    Mailbox<Signal> ENBLREFSH{0};
    Mailbox<Signal> ORDERRES{0};
    Mailbox<NameItem> UIUSRRESP{0};
    Mailbox<Signal> UISYSP{0};
    Mailbox<Signal> STRMDIS{0};
    Mailbox<UserMessageItem> UserMessages{0};  // UIORDADDRSP and UIALERTDWN
    Mailbox<UserStatusItem> USRSTANP{0};
    Mailbox<int32_t> UILOGOFP{0};
    Mailbox<int32_t> UIORDVOIL{0};
    Mailbox<LogonItem> UILOGONP{0};
    Mailbox<LogonItem> UICHPWDP{0};
    // Statements, transfers and margins.
    Mailbox<StockHoldingItem> UISKTINFOP{0};
    Mailbox<DepositoryItem> UIDPACCP{0};
    Mailbox<CashBalanceItem> UICASHQRYP{0};
    Mailbox<StockViewItem> UISTKVIEWP{0};
    Mailbox<TraderLimitItem> UITRDLMIT{0};
    Mailbox<StockAuctionItem> UISTACRP{0};
    Mailbox<MarginLimitsItem> UIMARLIMITS{0};
    Mailbox<MarginStatementItem> UIMARVIEWP{0};
    Mailbox<FnoMarginItem> FnoMargins{0};  // UIFOCONHDRSP, UIFOCONSRSP, UIFOHDFLGRSP
    Mailbox<PayInOutItem> UIPAYSTMTRP{0};
    Mailbox<Signal> UIPAYSTMEND{0};
    Mailbox<CashSummaryItem> UICASHSMRY{0};
    Mailbox<CashDetailItem> UICASHDETL{0};
    Mailbox<NetCashItem> UINETCASH{0};
    Mailbox<EquityMarginItem> UIEQMARDETP{0};
    // Market data.
    Mailbox<Signal> UIENABLE{0};
    Mailbox<CircuitItem> UICFTCP{0};
    Mailbox<NewsItem> UINEWS{0};
    Mailbox<NewsRowItem> UINEWSQRYP{0};
    Mailbox<IndexItem> INDXSNAP{0};
    Mailbox<double> UISTKGRPH{0};
    Mailbox<double> UIIDXGRPH{0};
    Mailbox<MarketStatusItem> UISTATS{0};
    Mailbox<TopGainLossItem> UITOPGLP{0};
    Mailbox<TopQtyValueItem> UITOPQVALP{0};
    Mailbox<SpreadContractItem> UIFOSPRES{0};
    Mailbox<ContractItem> UIINSFOREP{0};
    Mailbox<InstrumentItem> UIINSINFREP{0};
    Mailbox<BoardStatsItem> UIBOARDWISE{0};
    Mailbox<MarketStatsItem> UIMKTWISE{0};
    // Funds.
    Mailbox<SystematicItem> UIMFSYSORBRES{0};
    Mailbox<FundOrderItem> UIPOQRYRP{0};
    Mailbox<FundHoldingItem> STKMFRSP{0};
    Mailbox<HoldingDetailItem> UIHOLDETQRYP{0};
    Mailbox<HoldingTxnItem> UIHOLRECP{0};
    Mailbox<HoldingItem> UIHOLQRYP{0};
    Mailbox<NomineeItem> UINONMINIP{0};
    Mailbox<HoldingItem> UITXNHOLQRYP{0};
    Mailbox<FundOrderDetailItem> UIPODETQRYRP{0};
    Mailbox<FundOrderLegItem> UIORDDETLEG{0};
    Mailbox<OnlineBankItem> ONLINEBRSP{0};
    Mailbox<ChequeItem> UIPODETBQRYRP{0};
    Mailbox<FundMessageItem> UIMFRESMSG{0};
    Mailbox<InvestorDetailItem> InvestorDetails{0};  // UIDTLQRYRP and UIIPODTYRP
    Mailbox<JointItem> UIMFINVDTLRP{0};
    Mailbox<DpItem> UIDTLQRYDPRP{0};
    Mailbox<BankItem> UIDTLQRYBNRP{0};
    Mailbox<FundHistoryItem> UIMFORDHISP{0};
    // IPO.
    Mailbox<IpoBookItem> UIABCRYRP{0};
    Mailbox<OnlineBankItem> IPONLINEBRSP{0};
    Mailbox<ChequeItem> IPODETBQRYRP{0};
    Mailbox<IpoMessageItem> UIIPORESMSG{0};
    Mailbox<DpItem> UIIPODTLRP{0};
    Mailbox<IpoStatusItem> UIRESPCODE{0};
    Mailbox<IpoDetailItem> IPODETP{0};
    Mailbox<IpoBidLegItem> IPODETLEGP{0};
    Mailbox<IpoBidHistoryItem> IPOBIDDET{0};
};

// The road's mailboxes (one set per process).
Slots& Road();

}  // namespace notification
