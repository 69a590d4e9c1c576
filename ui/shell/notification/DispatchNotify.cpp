#include "shell/notification/DispatchNotify.h"

#include <QWidget>

#include <utility>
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
#include "shell/notification/Topics.h"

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

// A row whose items follow those of a row scanned after it (two topics of one answer, such as
// an IPO application's acknowledgement and its confirmation): an item waits while the later row
// holds one that came before it, and that row asks for the scan again once it has caught up.
template <typename Item, typename Handle>
void RowAfter(Mailbox<Item>& box, MailboxBase& later, const char* row, Handle&& handle) {
    if (Noted(box)) [[unlikely]] {
        return;
    }
    if (box.pending()) {
        box.drain(
            QString::fromLatin1(row), [&](const Item& item) { handle(item); },
            [&](uint64_t stamp) {
                if (later.oldest() < stamp) {
                    later.wakeWhenCaughtUp(box.code());
                    return false;
                }
                return true;
            });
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

// The server's refusal of the last bulk delete, told by the answer's request status: the bulk
// delete's own answer holds 0 whatever the server said.
int32_t gBulkDeleteRefusal = 0;

void NoteRequestStatus(const RequestItem& item) {
    if (item.text(&rec::RequestStatusRec::MessageCode).trimmed() == QLatin1String("BULKDLRP")) {
        gBulkDeleteRefusal = item.raw.ResponseCode;
    }
}

// The results of the order actions whose windows wait for nothing: a line in the program's
// log tab, the only place the user hears of them.
void ActionResult(const ActionResultItem& item) {
    struct Action {
        const char* topic;
        const char* what;
    };
    static const Action kActions[] = {
        {topics::UIORCANP, "Order Cancel Response"},
        {topics::UIFOORCANACPP, "Order Cancel Response"},
        {topics::UIBULKDLRQ, "Bulk Delete Response"},
        {topics::CTODACRP, "Convert To Delivery Response"},
    };
    for (const Action& a : kActions) {
        if (item.Topic == QLatin1String(a.topic)) {
            const int32_t refusal = item.Topic == QLatin1String(topics::UIBULKDLRQ)
                                        ? std::exchange(gBulkDeleteRefusal, 0)
                                        : 0;
            const int32_t code = refusal != 0 ? refusal : item.Code;
            MessageSink::Write(QStringLiteral("%1 : %2 %3")
                                   .arg(QLatin1String(a.what))
                                   .arg(code)
                                   .arg(ErrorCodeText(code)),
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

// The routes of the kinds of row the road hands on itself (RowKinds.h), by topic.
namespace route {

bool Modifying() {
    return Routes().ipoModifyAsked || Routes().ipoCancelAsked;
}

// The notice that follows a new server time is posted, not sent, so the time can wait in the
// same scan as the lines after it: set first, the clock stamps them with the session's time and
// not the machine's.
void SINKTIME(int32_t time) {
    F().SinkTimeValue = time;
    emit SessionRows().exchangeTime(time);
}

void UIDWLDEND(int32_t count) {
    mdlMain::ExpectedOrderTotal() = count;
    mdlMain::ProcessOrderBookData(0, true);
}

void UITRDWLDEND(int32_t count) {
    mdlMain::ExpectedTradeTotal() = count;
    mdlMain::ProcessTradeBookData();
}

void ODDORDSNAP(const OddLotItem& item) {
    // Board code 4, 1, 2, 0: the first to the fourth board window, which takes it while
    // it is open.
    const int32_t code = item.raw.EntryType;
    const int board = code == 4 ? 1 : code == 1 ? 2 : code == 2 ? 3 : code == 0 ? 4 : 0;
    if (board != 0) {
        emit MarketRows().boardRow(item, board);
    }
}

void STRMDIS(Signal) {
    emit SessionRows().priceModeLost();
}

void UICHPWDP(const LogonItem& item) {
    session::Session().Logon.ResponseCode = item.raw.ResultCode;
    F().PasswordStatus = item.raw.LogUserStatus;
    emit SessionRows().passwordAnswered();
}

void UIDTLQRYRP(const InvestorDetailItem& item) {
    if (Routes().investorDetails == InvestorDetailsFor::Ipo) {
        emit IpoRows().investorRow(item);
    } else {
        emit FundRows().investorRow(item);
    }
}

void IPODETLEGP(const IpoBidLegItem& item) {
    if (Modifying()) {
        emit IpoRows().modifyLegRow(item);
    } else {
        emit IpoRows().legRow(item);
    }
}

void IPODETP(const IpoDetailItem& item) {
    if (Modifying()) {
        emit IpoRows().modifyDetailRow(item);
    } else {
        emit IpoRows().detailRow(item);
    }
}

void UIUSRRESP(const NameItem& item) {
    mdlInvestor::Response() = {item.text(&rec::NameResultRec::UserCode),
                               item.text(&rec::NameResultRec::AccountCode),
                               item.text(&rec::NameResultRec::UserName)};
    mdlInvestor::CallResponseInvestor();
}

void UINOREC(Signal) {
    emit PositionRows().noPositions();
}

void UISYSP(Signal) {
    if (Awaited(topics::UISYSP, F().Awaited.SystemInfo || F().Awaited.MenuDownload)) {
        emit SessionRows().systemParams();
    }
}

void UIPODETBQRYRP(const ChequeItem& item) {
    if (Routes().chequeDetails == ChequeDetailsFor::Ipo) {
        emit IpoRows().chequeRow(item);
    } else {
        emit FundRows().chequeRow(item);
    }
}

void IPODETBQRYRP(const ChequeItem& item) {
    emit IpoRows().chequeRow(item);
}

void UIHOLQRYP(const HoldingItem& item) {
    if (Routes().holdingBookAsked) {
        emit FundRows().holdingBookRow(item);
    } else {
        emit FundRows().ticketHoldingRow(item);
    }
}

void UIRESPCODE(const IpoStatusItem& item) {
    if (item.raw.RespKind == 7) {
        emit IpoRows().entryStatusRow(item);
    } else if (item.raw.RespKind == 0) {
        // A new application's answer: its refusal code travels in the record only.
        emit IpoRows().applicationRow(item);
    } else if (item.raw.RespKind == 8) {
        emit IpoRows().modifyStatusRow(item);
    }
}

void UIORDQRYP(const OrderQueryItem& item) {
    if (Routes().investorOrdersSplit) {
        emit QueryRows().investorOrderSplitRow(item);
    } else {
        emit QueryRows().investorOrderRow(item);
    }
}

void UITRDQRYP(const TradeQueryItem& item) {
    if (Routes().investorTradesSplit) {
        emit QueryRows().investorTradeSplitRow(item);
    } else {
        emit QueryRows().investorTradeRow(item);
    }
}

void UISYSINFO(const SysInfoItem& item);

// The system information LoginGate published before its log-on answer, filed before the answer
// is acted on: the after-log-on road reads the market names at once, and a modal loop in it
// would end the waiting for the records this pass had not reached yet, dropping them.
void FileSystemInfoBefore(uint64_t answer) {
    const NotifyPump::Budget budget(NotifyPump::Budget::Scope::Fresh);
    Road().UISYSINFO.drain(
        QString::fromLatin1(topics::UISYSINFO), [](const SysInfoItem& item) { UISYSINFO(item); },
        [answer](uint64_t stamp) { return stamp < answer; });
}

void UILOGONP(const LogonItem& item) {
    using L = rec::LogonResultRec;
    session::NotificationFlags::AwaitedReplies& awaited = F().Awaited;
    if (!Awaited(topics::UILOGONP, awaited.LogonResult)) {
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
    FileSystemInfoBefore(Road().UILOGONP.oldest());
    emit SessionRows().logonAnswered();
}

void FnoMargins(const FnoMarginItem& item) {
    FnoMarginRecord(item);
}

void UIPAYSTMTRP(const PayInOutItem& item) {
    if (item.raw.Exchange == Exchange::Nse || item.raw.Exchange == Exchange::Rix) {
        emit StatementRows().payInOutRow(item);
    }
    if (item.raw.Exchange == Exchange::Bse) {
        emit StatementRows().payInOutBseRow(item);
    }
}

void UIPAYSTMEND(Signal) {
    emit StatementRows().payInOutEnd();
}

void UIEXTRDQRYRP(const ExerciseTradeItem& item) {
    auto& row = const_cast<ExerciseTradeItem&>(item);  // the popped item belongs to this drain
    const QString& amount = row.text(&rec::ExerciseTradeRowRec::Amount);
    const bool exercised =
        mdlEnum::GetExerciseStatusName(mdlEnum::GetExerciseStatusIndexByCode(
            QString::number(row.raw.ExerciseFlag))) == QLatin1String("Exercised");
    row.ReceivableText = exercised ? amount : QStringLiteral(" ");
    row.PayableText = exercised ? QStringLiteral(" ") : amount;
    emit PositionRows().exerciseTradeRow(item);
}

void ORDERRES(Signal) {
    if (F().BulkOrderRows != 0 && F().BulkSending) {
        emit EntryRows().bulkOrderNext();
    }
}

// The order messages and the alert texts share one queue, taken in arrival order.
void UIORDADDRSP(const UserMessageItem& item) {
    F().IsOrderMessage = item.IsOrderMessage;
    emit SessionRows().userMessageRow(item);
}

void INDXSNAP(const IndexItem& item) {
    IndexUpdate(item);
}

void UIFOMARPOSQRY(const DerivPositionItem& item) {
    forms::FormBase* w =
        GroupInstance(item.raw.Segment == 1 || item.raw.Segment == 5 ? item.raw.Segment : 0);
    if (Waiting(w)) {
        emit PositionRows().derivPositionRow(w->hWnd(), item);
    }
}

void UIORDVOIL(int32_t code) {
    F().OrderViolationCode = code;
    if (F().OrderEntryMode == QLatin1String("MainOrdEntry")) {
        emit EntryRows().priceAnswer(code);
    } else {
        emit EntryRows().quickPriceAnswer(code);
    }
}

void ActionResults(const ActionResultItem& item) {
    ActionResult(item);
}

void UIQURYEND(int32_t kind) {
    QueryEnd(kind);
}

void ENBLREFSH(Signal) {
    RefreshAll();
}

void UILOGOFP(int32_t code) {
    session::Session().Logon.ResponseCode = code;  // 1002: a forced log-off
    emit SessionRows().logOff(code);
}

void UISYSINFO(const SysInfoItem& item) {
    if (!Awaited(topics::UISYSINFO, F().Awaited.SystemInfo || F().Awaited.MenuDownload)) {
        return;
    }
    FileSystemInfo(item);
    emit SessionRows().sysInfoPhase(item);
    emit SessionRows().sysInfoRow(item);
}

void UIENABLE(Signal) {
    F().OptionChainReady = true;
    emit SessionRows().optionChainReady();
}

void UIROLEMAP(Signal) {
    F().DealerRiskAllowed = true;
    emit SessionRows().dealerRisk();
}

void UIDISCON(Signal) {
    emit SessionRows().restartRequest();
}

void UIMNUSYSEND(const MasterDownloadItem& result) {
    if (!Awaited(topics::UIMNUSYSEND, F().Awaited.MenuDownload)) {
        return;
    }
    F().Awaited.MenuDownload = false;
    F().MasterDataDownloadFailed = result.Failed != 0;
    emit SessionRows().masterFileResult(result.Failed != 0, result.Names);
}

}  // namespace route

// A violation waits until an entry window asks for it (so it holds no end back).
bool EntryWindowAsks() {
    const QString& mode = F().OrderEntryMode;
    return !gOrder.noting &&
           (mode == QLatin1String("MainOrdEntry") || mode == QLatin1String("QuickOrdEntry"));
}

// Code 0: every row in its fixed order (RowKinds.h), the server's time first.
void ScanRows() {
    Slots& r = Road();
#define PELK_SCAN_ROW(topic, Item, ...) \
    Row(r.topic, #topic, [](const Item& item) { rows::topic().deliver(item); });
#define PELK_SCAN_ROUTE(topic, Item, ...) Row(r.topic, #topic, route::topic);
#define PELK_SCAN_END(topic, Item, ...) EndRow(r.topic, #topic, route::topic);
#define PELK_SCAN_ASKED(topic, Item, ...)   \
    if (EntryWindowAsks()) {                \
        Row(r.topic, #topic, route::topic); \
    }
#define PELK_SCAN_AFTER(topic, Item, later) \
    RowAfter(r.topic, r.later, #topic, [](const Item& item) { rows::topic().deliver(item); });
    PELK_ROAD_ROWS(PELK_SCAN_ROW, PELK_SCAN_ROUTE, PELK_SCAN_END, PELK_SCAN_ASKED, PELK_SCAN_AFTER)
#undef PELK_SCAN_ROW
#undef PELK_SCAN_ROUTE
#undef PELK_SCAN_END
#undef PELK_SCAN_ASKED
#undef PELK_SCAN_AFTER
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
            Row(r.FOSPORDSNAP, topics::FOSPORDSNAP,
                [](const SpreadRowItem& item) { emit QueryRows().spreadOrderRow(item); });
            break;
        case NotifyCode::OrderRow:
            // Both books take every row.
            Row(r.ORDSNAP, topics::ORDSNAP, [](const mdlMain::CurrentOrderRecord& item) {
                emit BookRows().orderRow(item, true);
            });
            break;
        case NotifyCode::TradeRow:
            Row(r.TRDSNAP, topics::TRDSNAP, [](const mdlMain::CurrentTradeRecord& item) {
                emit BookRows().tradeRow(item, true);
            });
            break;
        case NotifyCode::ConversionRow:
            Row(r.CTODSNAP, topics::CTODSNAP,
                [](const CtodItem& item) { emit PositionRows().conversionRow(item); });
            break;
        case NotifyCode::FnoMarginRow:
            Row(r.FnoMargins, topics::FnoMargins, FnoMarginRecord);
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
    // The request statuses come in the scan before the action results that follow them.
    static const QMetaObject::Connection noted =
        rows::UIREQUEST().connect(&rows::UIREQUEST(), NoteRequestStatus);
    SetSysCommandHandler(
        [](uintptr_t, intptr_t) { MessageSink::Write(QStringLiteral("got it"), 4); });
}

}  // namespace notification
