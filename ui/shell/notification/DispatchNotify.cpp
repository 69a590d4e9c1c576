#include "shell/notification/DispatchNotify.h"

#include <QWidget>

#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/BookRows.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyCodes.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PriceRoad.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "pelk/common/exchanges.h"
#include "pelk/platform/library.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/QueryButtons.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/notification/EntryRows.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/SessionRows.h"
#include "shell/notification/StatementRows.h"

using pelk::common::Exchange;

namespace notification {
namespace {

namespace rec = pelk::records;

session::NotificationFlags& F() {
    return session::Flags();
}

// The rows of the scan in their order, noted once by a scan that only notes (GUI thread). The
// end of an answer comes after its rows in the scan, but its rows can land in their mailbox
// after the scan has passed it: an end waits while a row before it holds an item older than it.
struct ScanOrder {
    std::vector<MailboxBase*> rows;
    bool noted = false;
    bool noting = false;
};
ScanOrder gOrder;

// The scan that only notes: the row is noted, nothing is handled.
bool Noted(MailboxBase& box) {
    if (!gOrder.noting) {
        return false;
    }
    gOrder.rows.push_back(&box);
    return true;
}

// Whether an item of `end` with this stamp may be handled now. Each row before it that holds
// it back asks for the end's dispatch once it has caught up.
bool Due(const MailboxBase& end, uint64_t stamp) {
    bool due = true;
    for (MailboxBase* row : gOrder.rows) {
        if (row == &end) {
            break;
        }
        if (row->oldest() < stamp) {
            row->wakeWhenCaughtUp(end.code());
            due = false;
        }
    }
    return due;
}

// Pops every item of the row's mailbox and hands each to `handle`.
template <typename Item, typename Handle>
void Row(Mailbox<Item>& box, const char* row, Handle&& handle) {
    if (Noted(box)) [[unlikely]] {
        return;
    }
    if (box.pending()) {
        box.drain(QString::fromLatin1(row), [&](const Item& item) { handle(item); });
    }
}

// A row that ends an answer: its items wait for every older item of the rows scanned before.
template <typename Item, typename Handle>
void EndRow(Mailbox<Item>& box, const char* row, Handle&& handle) {
    if (Noted(box)) [[unlikely]] {
        return;
    }
    if (box.pending()) {
        box.drain(
            QString::fromLatin1(row), [&](const Item& item) { handle(item); },
            [&](uint64_t stamp) { return Due(box, stamp); });
    }
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// A reply of the log-on road is taken only while its road waits for it.
bool Awaited(const char* topic, bool waited) {
    if (!waited) {
        Log(QStringLiteral("%1 arrived while no log-on or masters download waits for it; dropped")
                .arg(QLatin1String(topic)));
    }
    return waited;
}

}  // namespace

int32_t SegmentGroupOf(const QString& instrumentType) {
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(instrumentType);
    return segment == 5 || segment == 1 ? segment : 0;
}

namespace {

// The position window of a segment group, by the group named in its caption (the captions begin
// "Investor "); null when none is loaded.
forms::FormBase* GroupInstance(int32_t group) {
    const QLatin1String prefix(group == 5   ? "Equity Derivative"
                               : group == 1 ? "Currency"
                                            : "Commodity");
    for (forms::FormBase* form : FamilyMembers(Family::Positions)) {
        if (form->Caption().contains(prefix)) {
            return form;
        }
    }
    return nullptr;
}

// The instance waits for its answer, as it says.
bool Waiting(forms::FormBase* form) {
    auto* member = dynamic_cast<AwaitsAnswer*>(form);
    return member != nullptr && member->WaitingForAnswer();
}

// The derivative margin rows go to the instance whose query PositionMargins answers: of the
// waiting instances, the one that sent first (a later one was refused and waits for this end).
// The contract of the last row would name the previous answer's family for a first underlying.
forms::FormBase* MarginWindow() {
    forms::FormBase* target = nullptr;
    qint64 first = 0;
    for (forms::FormBase* form : FamilyMembers(Family::Margins)) {
        if (!Waiting(form)) {
            continue;
        }
        const qint64 sequence = forms::Expect<QueryOrdered>(*form).QueryNumber();
        if (target == nullptr || sequence < first) {
            target = form;
            first = sequence;
        }
    }
    return target;
}

void FnoMarginRecord(const FnoMarginItem& item) {
    forms::FormBase* target = MarginWindow();
    if (target == nullptr) {
        return;
    }
    const intptr_t window = target->hWnd();
    switch (item.kind) {
        case FnoMarginItem::Kind::Header:
            emit StatementRows().fnoMarginHeader(window, item.header);
            break;
        case FnoMarginItem::Kind::Row:
            emit StatementRows().fnoMarginRow(window, item.row);
            break;
        case FnoMarginItem::Kind::Flag:
            emit StatementRows().fnoMarginFlag(window, item.flag);
            break;
    }
}

// The description of a response code (SettingStore's table).
QString ErrorCodeText(int32_t code) {
    static const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    auto* get = store != 0 ? platform::BindProc<char*(int32_t)>(store, "GetErrorCode") : nullptr;
    auto* release =
        store != 0 ? platform::BindProc<void(char*)>(store, "FreeSettingText") : nullptr;
    if (get == nullptr) {
        return QStringLiteral("Unkown Error");
    }
    char* text = get(code);
    const QString result = text != nullptr ? QString::fromLatin1(text).trimmed() : QString();
    if (release != nullptr && text != nullptr) {
        release(text);
    }
    return result;
}

// The results of the order actions whose windows wait for nothing: a line in the program's
// log tab, the only place the user hears of them.
void ActionResult(const ActionResultItem& item) {
    struct Action {
        const char* topic;
        const char* what;
    };
    static const Action kActions[] = {
        {"UIORCANP", "Order Cancel Response"},
        {"UIFOORCANACPP", "Order Cancel Response"},
        {"UIBULKDLRQ", "Bulk Delete Response"},
        {"CTODACRP", "Convert To Delivery Response"},
    };
    for (const Action& a : kActions) {
        if (item.Topic == QLatin1String(a.topic)) {
            MessageSink::Write(QStringLiteral("%1 : %2 %3")
                                   .arg(QLatin1String(a.what))
                                   .arg(item.Code)
                                   .arg(ErrorCodeText(item.Code)),
                               4);
            return;
        }
    }
}

// The system information of one segment: the display name and the minimum disclosed
// percentage under their pair.
void FileSystemInfo(const SysInfoItem& item) {
    F().SupervisorQtyLimit = item.raw.MaxOrderQty;
    F().SupervisorValueLimit = item.ValueLimitText;
    const int32_t segment = item.raw.Product;
    const int32_t exchange = item.raw.Exchange;
    int pair = 0;  // 1 to 9; 0 files nothing
    if (segment == 2) {
        pair = exchange == Exchange::Nse   ? 1
               : exchange == Exchange::Bse ? 2
               : exchange == Exchange::Rix ? 3
               : exchange == Exchange::Vey ? 4
                                           : 0;
    } else if (segment == 1) {
        pair = exchange == Exchange::Nse ? 5 : 6;
    } else if (segment == 0) {
        pair = exchange == Exchange::Mcd ? 7 : 8;
    } else if (segment == 5) {
        pair = 9;
    }
    if (pair == 0) {
        return;
    }
    const QString name = item.text(&rec::SysInfoEntryRec::DisplayExchange);
    refdata::DisplayNameSet& names = refdata::SegmentSysInfo();
    // The sixth pair is the second currency exchange (MCX), the eighth the second commodity
    // exchange (NCD), as the exchange-name table numbers them.
    QString* const kNames[] = {&names.NseEquity, &names.BseEquity,   &names.RixFirst,
                               &names.RixSecond, &names.NseCurrency, &names.Mcx,
                               &names.Mcd,       &names.Ncd,         &names.NseFo};
    *kNames[pair - 1] = name;
    if (pair != 3 && pair != 4) {  // the two other exchanges keep no percentage
        F().MinDisclosedPercent[pair - 1] = item.DisclosedPercent;
    }
}

// Row 76: an index update reaches the index windows by its symbol.
void IndexUpdate(const IndexItem& item) {
    auto& row = const_cast<IndexItem&>(item);  // the popped item belongs to this drain
    const QString id = row.text(&rec::IndexRowRec::IndexId);
    const auto sectors = refdata::Sectors();
    const auto sector = sectors ? sectors->Item(id) : nullptr;
    const QString symbol = sector ? sector->SectorDescription.trimmed() : QString();
    if (symbol.isEmpty()) {
        Log(QStringLiteral("Index Invalid Symbol Update : [ID] : ") + id);
        return;
    }
    row.text(&rec::IndexRowRec::IndexId) = symbol;
    if (row.raw.Marker2 == 1) {
        emit MarketRows().indicesRow(row);
        // NIFTY and SENSEX too: the two-index strip shows them by default, and the index watch
        // may list them; each window picks the names it shows.
        emit MarketRows().indexConfigRow(row);
        emit MarketRows().indexRow(row);
        emit MarketRows().sensexRow(row);
    }
    // The market-index broadcast's own indices: UVO and ZET, ASI and MPI on older feeds.
    if (row.raw.Marker1 == 1 &&
        (symbol == QLatin1String("UVO") || symbol == QLatin1String("ZET") ||
         symbol == QLatin1String("ASI") || symbol == QLatin1String("MPI"))) {
        emit MarketRows().indexRow(row);
        emit MarketRows().indexConfigRow(row);
        emit MarketRows().sensexRow(row);
    }
}

// Code 0: every row in its fixed order, the server's time first.
void ScanRows() {
    Slots& r = Road();
    // The notice that follows a new server time is posted, not sent, so the time can wait in
    // the same scan as the lines after it: set first, the clock stamps them with the session's
    // time and not the machine's.
    Row(r.SINKTIME, "SINKTIME", [](int32_t time) {
        F().SinkTimeValue = time;
        emit SessionRows().exchangeTime(time);
    });
    Row(r.UIDWLDEND, "UIDWLDEND", [](int32_t count) {
        mdlMain::ExpectedOrderTotal() = count;
        mdlMain::ProcessOrderBookData(0, true);
    });
    Row(r.UITRDWLDEND, "UITRDWLDEND", [](int32_t count) {
        mdlMain::ExpectedTradeTotal() = count;
        mdlMain::ProcessTradeBookData();
    });
    Row(r.ODDORDSNAP, "ODDORDSNAP", [](const OddLotItem& item) {
        // Board code 4, 1, 2, 0: the first to the fourth board window, which takes it while
        // it is open.
        const int32_t code = item.raw.EntryType;
        const int board = code == 4 ? 1 : code == 1 ? 2 : code == 2 ? 3 : code == 0 ? 4 : 0;
        if (board != 0) {
            emit MarketRows().boardRow(item, board);
        }
    });
    Row(r.UIINSFOREP, "UIINSFOREP", [](const ContractItem& item) {
        emit QueryRows().contractInfoRow(item);  // taken while the window is shown
    });
    Row(r.STRMDIS, "STRMDIS", [](Signal) { emit SessionRows().priceModeLost(); });
    Row(r.USRSTANP, "USRSTANP",
        [](const UserStatusItem& item) { emit SessionRows().userStatusRow(item); });
    Row(r.UIMTMRESMSG, "UIMTMRESMSG",
        [](const MtmItem& item) { emit PositionRows().mtmRow(item); });
    Row(r.UIINSINFREP, "UIINSINFREP", [](const InstrumentItem& item) {
        emit QueryRows().securityInfoRow(item);  // taken while the window is shown
    });
    Row(r.UIFOSPRES, "UIFOSPRES", [](const SpreadContractItem& item) {
        emit QueryRows().spreadContractRow(item);  // taken while the window is shown
    });
    Row(r.UICHPWDP, "UICHPWDP", [](const LogonItem& item) {
        session::Session().Logon.ResponseCode = item.raw.ResultCode;
        F().PasswordStatus = item.raw.LogUserStatus;
        emit SessionRows().passwordAnswered();
    });
    Row(r.UITOPGLP, "UITOPGLP",
        [](const TopGainLossItem& item) { emit MarketRows().topGainLossRow(item); });
    Row(r.UITOPQVALP, "UITOPQVALP",
        [](const TopQtyValueItem& item) { emit MarketRows().topQtyValueRow(item); });
    Row(r.UIMFORDHISP, "UIMFORDHISP",
        [](const FundHistoryItem& item) { emit FundRows().historyRow(item); });
    Row(r.UIORDHIS, "UIORDHIS",
        [](const HistoryItem& item) { emit QueryRows().orderTrailRow(item); });
    Row(r.UISTKGRPH, "UISTKGRPH", [](double close) { emit MarketRows().priceGraphClose(close); });
    Row(r.InvestorDetails, "UIDTLQRYRP", [](const InvestorDetailItem& item) {
        if (Routes().investorDetails == InvestorDetailsFor::Ipo) {
            emit IpoRows().investorRow(item);
        } else {
            emit FundRows().investorRow(item);
        }
    });
    Row(r.UIIPODTLRP, "UIIPODTLRP", [](const DpItem& item) { emit IpoRows().dpRow(item); });
    Row(r.UIDTLQRYDPRP, "UIDTLQRYDPRP", [](const DpItem& item) { emit FundRows().dpRow(item); });
    Row(r.UIMFINVDTLRP, "UIMFINVDTLRP",
        [](const JointItem& item) { emit FundRows().jointRow(item); });
    Row(r.UIDTLQRYBNRP, "UIDTLQRYBNRP",
        [](const BankItem& item) { emit FundRows().bankRow(item); });
    const auto modifying = [] { return Routes().ipoModifyAsked || Routes().ipoCancelAsked; };
    Row(r.IPODETLEGP, "IPODETLEGP", [&](const IpoBidLegItem& item) {
        if (modifying()) {
            emit IpoRows().modifyLegRow(item);
        } else {
            emit IpoRows().legRow(item);
        }
    });
    Row(r.IPOBIDDET, "IPOBIDDET",
        [](const IpoBidHistoryItem& item) { emit IpoRows().bidHistoryRow(item); });
    Row(r.IPODETP, "IPODETP", [&](const IpoDetailItem& item) {
        if (modifying()) {
            emit IpoRows().modifyDetailRow(item);
        } else {
            emit IpoRows().detailRow(item);
        }
    });
    Row(r.UIUSRRESP, "UIUSRRESP", [](const NameItem& item) {
        mdlInvestor::Response() = {item.text(&rec::NameResultRec::UserCode),
                                   item.text(&rec::NameResultRec::AccountCode),
                                   item.text(&rec::NameResultRec::UserName)};
        mdlInvestor::CallResponseInvestor();
    });
    Row(r.UIPOQRYRP, "UIPOQRYRP",
        [](const FundOrderItem& item) { emit FundRows().orderRow(item); });
    Row(r.UINOREC, "UINOREC", [](Signal) { emit PositionRows().noPositions(); });
    Row(r.UICFTCP, "UICFTCP", [](const CircuitItem& item) { emit MarketRows().circuitRow(item); });
    Row(r.STKMFRSP, "STKMFRSP",
        [](const FundHoldingItem& item) { emit FundRows().dpHoldingRow(item); });
    Row(r.UIABCRYRP, "UIABCRYRP", [](const IpoBookItem& item) { emit IpoRows().bookRow(item); });
    Row(r.UIPODETQRYRP, "UIPODETQRYRP",
        [](const FundOrderDetailItem& item) { emit FundRows().orderDetailRow(item); });
    Row(r.UIORDDETLEG, "UIORDDETLEG",
        [](const FundOrderLegItem& item) { emit FundRows().orderLegRow(item); });
    Row(r.IPONLINEBRSP, "IPONLINEBRSP",
        [](const OnlineBankItem& item) { emit IpoRows().onlineBankRow(item); });
    Row(r.ONLINEBRSP, "ONLINEBRSP",
        [](const OnlineBankItem& item) { emit FundRows().onlineBankRow(item); });
    Row(r.UISYSP, "UISYSP", [](Signal) {
        if (Awaited("UISYSP", F().Awaited.SystemInfo || F().Awaited.MenuDownload)) {
            emit SessionRows().systemParams();
        }
    });
    Row(r.UIMFRESMSG, "UIMFRESMSG",
        [](const FundMessageItem& item) { emit SessionRows().fundMessageRow(item); });
    Row(r.UIIPORESMSG, "UIIPORESMSG",
        [](const IpoMessageItem& item) { emit SessionRows().ipoMessageRow(item); });
    Row(r.UIPODETBQRYRP, "UIPODETBQRYRP", [](const ChequeItem& item) {
        if (Routes().chequeDetails == ChequeDetailsFor::Ipo) {
            emit IpoRows().chequeRow(item);
        } else {
            emit FundRows().chequeRow(item);
        }
    });
    Row(r.IPODETBQRYRP, "IPODETBQRYRP",
        [](const ChequeItem& item) { emit IpoRows().chequeRow(item); });
    Row(r.UIIDXGRPH, "UIIDXGRPH", [](double close) { emit MarketRows().indexGraphClose(close); });
    Row(r.UIMFSYSORBRES, "UIMFSYSORBRES",
        [](const SystematicItem& item) { emit FundRows().systematicRow(item); });
    Row(r.UIHOLQRYP, "UIHOLQRYP", [](const HoldingItem& item) {
        if (Routes().holdingBookAsked) {
            emit FundRows().holdingBookRow(item);
        } else {
            emit FundRows().ticketHoldingRow(item);
        }
    });
    Row(r.UIHOLDETQRYP, "UIHOLDETQRYP",
        [](const HoldingDetailItem& item) { emit FundRows().holdingDetailRow(item); });
    Row(r.UIHOLRECP, "UIHOLRECP",
        [](const HoldingTxnItem& item) { emit FundRows().holdingTxnRow(item); });
    Row(r.UITXNHOLQRYP, "UITXNHOLQRYP",
        [](const HoldingItem& item) { emit FundRows().holdRow(item); });
    Row(r.UINONMINIP, "UINONMINIP",
        [](const NomineeItem& item) { emit FundRows().nomineeRow(item); });
    Row(r.UIRESPCODE, "UIRESPCODE", [](const IpoStatusItem& item) {
        if (item.raw.RespKind == 7) {
            emit IpoRows().entryStatusRow(item);
        } else if (item.raw.RespKind == 0) {
            // A new application's answer: its refusal code travels in the record only.
            emit IpoRows().applicationRow(item);
        } else if (item.raw.RespKind == 8) {
            emit IpoRows().modifyStatusRow(item);
        }
    });
    Row(r.UISPORDQRYP, "UISPORDQRYP",
        [](const SpreadQueryItem& item) { emit QueryRows().investorSpreadRow(item); });
    Row(r.UIORDQRYP, "UIORDQRYP", [](const OrderQueryItem& item) {
        if (Routes().investorOrdersSplit) {
            emit QueryRows().investorOrderSplitRow(item);
        } else {
            emit QueryRows().investorOrderRow(item);
        }
    });
    Row(r.UITRDQRYP, "UITRDQRYP", [](const TradeQueryItem& item) {
        if (Routes().investorTradesSplit) {
            emit QueryRows().investorTradeSplitRow(item);
        } else {
            emit QueryRows().investorTradeRow(item);
        }
    });
    Row(r.UILOGONP, "UILOGONP", [](const LogonItem& item) {
        using L = rec::LogonResultRec;
        session::NotificationFlags::AwaitedReplies& awaited = F().Awaited;
        if (!Awaited("UILOGONP", awaited.LogonResult)) {
            return;
        }
        awaited.LogonResult = false;
        // The system information of a successful log-on may still be in this pass.
        awaited.EndAfterScan = true;
        session::LogonValues& logon = session::Session().Logon;
        F().LogonResponseReceived = true;
        logon.ResponseCode = item.raw.ResultCode;
        logon.LogonStatus = static_cast<int16_t>(item.raw.LogUserStatus);
        logon.PasswordExpiryDays = item.raw.PasswordExpiry;
        logon.LastLogonDate = item.raw.LastLogonDate;
        logon.LastLogonTime = item.raw.LastLogonTime;
        F().LogonAttemptsLeft = item.raw.ValidAttemptsLeft;
        // LoginGate writes the participant name before the participant id.
        logon.ParticipantId = item.text(&L::ParticipantId);
        F().LogonInfoText = item.text(&L::ParticipantName);
        F().LogonPending = true;
        emit SessionRows().logonAnswered();
    });
    Row(r.UISKTINFOP, "UISKTINFOP",
        [](const StockHoldingItem& item) { emit StatementRows().stockHoldingRow(item); });
    Row(r.UIDPACCP, "UIDPACCP",
        [](const DepositoryItem& item) { emit StatementRows().depositoryRow(item); });
    Row(r.FnoMargins, "FnoMargins", FnoMarginRecord);
    Row(r.UICASHQRYP, "UICASHQRYP",
        [](const CashBalanceItem& item) { emit StatementRows().cashBalanceRow(item); });
    Row(r.MRGGRP, "MRGGRP",
        [](const MarginGroupItem& item) { emit SessionRows().marginGroupRow(item); });
    Row(r.UITRDLMIT, "UITRDLMIT",
        [](const TraderLimitItem& item) { emit StatementRows().traderLimitRow(item); });
    Row(r.UISTKVIEWP, "UISTKVIEWP",
        [](const StockViewItem& item) { emit StatementRows().stockViewRow(item); });
    Row(r.UISTACRP, "UISTACRP",
        [](const StockAuctionItem& item) { emit StatementRows().stockAuctionRow(item); });
    Row(r.UIMARVIEWP, "UIMARVIEWP",
        [](const MarginStatementItem& item) { emit StatementRows().marginStatementRow(item); });
    Row(r.UIMARLIMITS, "UIMARLIMITS",
        [](const MarginLimitsItem& item) { emit StatementRows().marginLimitsRow(item); });
    Row(r.UIPAYSTMTRP, "UIPAYSTMTRP", [](const PayInOutItem& item) {
        if (item.raw.Exchange == Exchange::Nse || item.raw.Exchange == Exchange::Rix) {
            emit StatementRows().payInOutRow(item);
        }
        if (item.raw.Exchange == Exchange::Bse) {
            emit StatementRows().payInOutBseRow(item);
        }
    });
    EndRow(r.UIPAYSTMEND, "UIPAYSTMEND", [](Signal) { emit StatementRows().payInOutEnd(); });
    Row(r.UICASHSMRY, "UICASHSMRY",
        [](const CashSummaryItem& item) { emit StatementRows().cashSummaryRow(item); });
    Row(r.UICASHDETL, "UICASHDETL",
        [](const CashDetailItem& item) { emit StatementRows().cashDetailRow(item); });
    Row(r.UINETCASH, "UINETCASH",
        [](const NetCashItem& item) { emit StatementRows().netCashRow(item); });
    Row(r.UIEXORDQRYRP, "UIEXORDQRYRP",
        [](const ExerciseOrderItem& item) { emit PositionRows().exerciseOrderRow(item); });
    Row(r.UIEXTRDQRYRP, "UIEXTRDQRYRP", [](const ExerciseTradeItem& item) {
        auto& row = const_cast<ExerciseTradeItem&>(item);  // the popped item belongs to this drain
        const QString& amount = row.text(&rec::ExerciseTradeRowRec::Amount);
        const bool exercised =
            mdlEnum::GetExerciseStatusName(mdlEnum::GetExerciseStatusIndexByCode(
                QString::number(row.raw.ExerciseFlag))) == QLatin1String("Exercised");
        row.ReceivableText = exercised ? amount : QStringLiteral(" ");
        row.PayableText = exercised ? QStringLiteral(" ") : amount;
        emit PositionRows().exerciseTradeRow(item);
    });
    Row(r.UIREQUEST, "UIREQUEST",
        [](const RequestItem& item) { emit SessionRows().requestRow(item); });
    Row(r.ORDERRES, "ORDERRES", [](Signal) {
        if (F().BulkOrderRows != 0 && F().BulkSending) {
            emit EntryRows().bulkOrderNext();
        }
    });
    Row(r.UINEWS, "UINEWS", [](const NewsItem& item) { emit SessionRows().newsRow(item); });
    // The order messages and the alert texts share one queue, taken in arrival order.
    Row(r.UserMessages, "UIORDADDRSP", [](const UserMessageItem& item) {
        F().IsOrderMessage = item.IsOrderMessage;
        emit SessionRows().userMessageRow(item);
    });
    Row(r.UINEWSQRYP, "UINEWSQRYP",
        [](const NewsRowItem& item) { emit MarketRows().newsRow(item); });
    Row(r.UIEQMARDETP, "UIEQMARDETP",
        [](const EquityMarginItem& item) { emit StatementRows().equityMarginRow(item); });
    Row(r.INDXSNAP, "INDXSNAP", IndexUpdate);
    Row(r.UICTDQRYP, "UICTDQRYP",
        [](const ConversionQueryItem& item) { emit PositionRows().conversionQueryRow(item); });
    Row(r.UIEQMARPOSQRY, "UIEQMARPOSQRY",
        [](const EquityPositionItem& item) { emit PositionRows().equityPositionRow(item); });
    Row(r.UIFOMARPOSQRY, "UIFOMARPOSQRY", [](const DerivPositionItem& item) {
        forms::FormBase* w =
            GroupInstance(item.raw.Segment == 1 || item.raw.Segment == 5 ? item.raw.Segment : 0);
        if (Waiting(w)) {
            emit PositionRows().derivPositionRow(w->hWnd(), item);
        }
    });
    // A violation waits until an entry window asks for it (so it holds no end back).
    const QString& mode = F().OrderEntryMode;
    if (!gOrder.noting &&
        (mode == QLatin1String("MainOrdEntry") || mode == QLatin1String("QuickOrdEntry"))) {
        Row(r.UIORDVOIL, "UIORDVOIL", [](int32_t code) {
            F().OrderViolationCode = code;
            if (F().OrderEntryMode == QLatin1String("MainOrdEntry")) {
                emit EntryRows().priceAnswer(code);
            } else {
                emit EntryRows().quickPriceAnswer(code);
            }
        });
    }
    Row(r.ActionResults, "ActionResults", ActionResult);
    EndRow(r.UIQURYEND, "UIQURYEND", [](int32_t kind) { QueryEnd(kind); });
    EndRow(r.ENBLREFSH, "ENBLREFSH", [](Signal) { RefreshAll(); });
    Row(r.UISTATS, "UISTATS",
        [](const MarketStatusItem& item) { emit SessionRows().marketStatusRow(item); });
    Row(r.UIBOARDWISE, "UIBOARDWISE",
        [](const BoardStatsItem& item) { emit SessionRows().boardStatsRow(item); });
    Row(r.UIMKTWISE, "UIMKTWISE",
        [](const MarketStatsItem& item) { emit SessionRows().marketStatsRow(item); });
    Row(r.UILOGOFP, "UILOGOFP", [](int32_t code) {
        session::Session().Logon.ResponseCode = code;  // 1002: a forced log-off
        emit SessionRows().logOff(code);
    });
    Row(r.UISYSINFO, "UISYSINFO", [](const SysInfoItem& item) {
        if (!Awaited("UISYSINFO", F().Awaited.SystemInfo || F().Awaited.MenuDownload)) {
            return;
        }
        FileSystemInfo(item);
        emit SessionRows().sysInfoPhase(item);
        emit SessionRows().sysInfoRow(item);
    });
    Row(r.UIENABLE, "UIENABLE", [](Signal) {
        F().OptionChainReady = true;
        emit SessionRows().optionChainReady();
    });
    Row(r.UIROLEMAP, "UIROLEMAP", [](Signal) {
        F().DealerRiskAllowed = true;
        emit SessionRows().dealerRisk();
    });
    Row(r.UIDISCON, "UIDISCON", [](Signal) { emit SessionRows().restartRequest(); });
    Row(r.UIMNUSYSEND, "UIMNUSYSEND", [](int32_t result) {
        if (!Awaited("UIMNUSYSEND", F().Awaited.MenuDownload)) {
            return;
        }
        F().Awaited.MenuDownload = false;
        F().MasterDataDownloadFailed = result != 0;
        emit SessionRows().masterFileResult(result != 0);
    });
}

void Scan() {
    session::NotificationFlags::AwaitedReplies& awaited = F().Awaited;
    if (awaited.EndAfterScan) {
        awaited.EndAfterScan = false;
        awaited.SystemInfo = false;
    }
    if (!gOrder.noted) {
        gOrder.noted = true;
        gOrder.noting = true;
        ScanRows();  // handles nothing
        gOrder.noting = false;
    }
    ScanRows();
}

void MarketWindows(NotifyCode code, intptr_t id) {
    const auto call = [id](PriceWindow window) { PricesReady(window, id); };
    switch (code) {
        case NotifyCode::WatchPrices:
            if (!F().MWClosed) {
                call(PriceWindow::Watch);
            }
            if (!session::IsInvestorSession() &&
                refdata::Settings().Enabled(refdata::Market::Ipo)) {
                call(PriceWindow::IpoWatch);
            }
            break;
        case NotifyCode::DepthPrices:
            if (F().StkQtOpen) {
                call(PriceWindow::Depth);
            }
            if (F().QuickWatchOpen) {
                call(PriceWindow::QuickWatch);
            }
            break;
        case NotifyCode::OptionChainPrices:
            if (!F().OptionChainClosed) {
                call(PriceWindow::OptionChain);
            }
            break;
        case NotifyCode::BoardDepthPrices:
            if (!F().NBStkQtClosed) {
                call(PriceWindow::BoardDepth);
            }
            break;
        case NotifyCode::IpoDepthPrices:
            if (!F().IPOStkQtClosed) {
                call(PriceWindow::IpoDepth);
            }
            break;
        case NotifyCode::SpreadDepthPrices:
            if (!F().StkQtSpreadClosed) {
                call(PriceWindow::SpreadDepth);
            }
            break;
        case NotifyCode::TickerPrices:
            if (!F().TickerClosed) {
                call(F().TickerMode != 0 ? PriceWindow::RollingTicker : PriceWindow::Ticker);
            }
            if (!F().CustomiseTickerClosed) {
                call(PriceWindow::CustomiseTicker);
            }
            break;
        default:
            break;  // 9994 and the other codes above 9992
    }
}

}  // namespace

void DispatchNotify(uintptr_t code, intptr_t id) {
    Slots& r = Road();
    const auto kind = static_cast<NotifyCode>(code);
    if (code >= +NotifyCode::TickerPrices && code <= +NotifyCode::WatchPrices) {
        MarketWindows(kind, id);
        return;
    }
    switch (kind) {
        case NotifyCode::Scan:
            Scan();
            break;
        case NotifyCode::SpreadOrderRow:
            Row(r.FOSPORDSNAP, "FOSPORDSNAP",
                [](const SpreadRowItem& item) { emit QueryRows().spreadOrderRow(item); });
            break;
        case NotifyCode::OrderRow:
            // Both books take every row.
            Row(r.ORDSNAP, "ORDSNAP", [](const mdlMain::CurrentOrderRecord& item) {
                emit BookRows().orderRow(item, true);
            });
            break;
        case NotifyCode::TradeRow:
            Row(r.TRDSNAP, "TRDSNAP", [](const mdlMain::CurrentTradeRecord& item) {
                emit BookRows().tradeRow(item, true);
            });
            break;
        case NotifyCode::ConversionRow:
            Row(r.CTODSNAP, "CTODSNAP",
                [](const CtodItem& item) { emit PositionRows().conversionRow(item); });
            break;
        case NotifyCode::FnoMarginRow:
            Row(r.FnoMargins, "FnoMargins", FnoMarginRecord);
            break;
        case NotifyCode::TransactionPending:
            emit SessionRows().transactionPending();
            break;
        default:
            break;  // codes without an action
    }
}

void InstallRoad() {
    NotifyPump::SetDispatcher(DispatchNotify);
    SetSysCommandHandler(
        [](uintptr_t, intptr_t) { MessageSink::Write(QStringLiteral("got it"), 4); });
}

}  // namespace notification
