// The second half of the after-log-on work: the session banner, caption and status panels, the
// windows shown for the session, and the menus by kind of user and by trading segments.

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>

#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQOrdSpread.h"
#include "books/frmEQTradeBook.h"
#include "books/frmTotal.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/SessionMenus.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/TickerSettings.h"
#include "market/frmAlerts.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/library.h"
#include "positions/frmEQTradePos.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "widgets/StatusPanels.h"
#include "widgets/frmClock.h"

using session::Edition;

namespace startup {

namespace {

using refdata::Market;

void SetShown(const char* name, bool visible) {
    mdlMainGenericCode::ShowForSession(name, visible);
}

void SetEnabled(const char* name, bool enabled) {
    if (QAction* a = mdlMainGenericCode::MenuEntry(QString::fromLatin1(name))) {
        a->setEnabled(enabled);
    }
}

// The windows of the areas below, by their classes: a step on one is made loaded (created
// hidden when it is not open); a window to hide is hidden only when it was made.
template <typename W>
W& Made() {
    return modules::LoadedWindow<W>();
}

template <typename W>
void HideWindow() {
    if (forms::FormRegistry::Exists<W>()) {
        forms::FormRegistry::Get<W>().Hide();
    }
}

template <typename W>
void ShowWindow() {
    Made<W>().Show();
}

struct SegmentLine {
    Market market;
    QString refdata::DisplayNameSet::*name;
    const char* label;
    int memberText;
    const char* registrationLabel;
    int registrationText;
    QString refdata::MasterData::*userId;
    bool bseLike;  // one blank before the user-id label in the investor banner
};

const char* const kCash = " Cash -> Member Name : ";
const char* const kSebi = "    SEBI  Reg No : ";
const char* const kCommodity = " Commodity  Derivative -> Member Name : ";
const char* const kCurrency = " Currency Derivative -> Member Name : ";

// Fields 5 to 11 of the investor master's header: NSE equity, NSE derivatives, BSE, NSE
// currency, MCX, NCD, MCD.
const SegmentLine kSegments[] = {
    {Market::Bse, &refdata::DisplayNameSet::BseEquity, kCash, 11, kSebi, 18,
     &refdata::MasterData::HeaderUserId7, true},
    {Market::RixFirst, &refdata::DisplayNameSet::RixFirst, kCash, 26, kSebi, 25,
     &refdata::MasterData::HeaderUserId7, true},
    {Market::RixSecond, &refdata::DisplayNameSet::RixSecond, kCash, 26, kSebi, 25,
     &refdata::MasterData::HeaderUserId7, true},
    {Market::NseEquity, &refdata::DisplayNameSet::NseEquity, kCash, 12, kSebi, 19,
     &refdata::MasterData::HeaderUserId5, false},
    {Market::NseFo, &refdata::DisplayNameSet::NseFo, " Equity Derivative -> Member Name : ", 13,
     kSebi, 20, &refdata::MasterData::HeaderUserId6, false},
    {Market::NseCurrency, &refdata::DisplayNameSet::NseCurrency, kCurrency, 14, kSebi, 21,
     &refdata::MasterData::HeaderUserId8, false},
    {Market::Mcx, &refdata::DisplayNameSet::Mcx, kCurrency, 15, kSebi, 22,
     &refdata::MasterData::HeaderUserId9, false},
    {Market::Ncd, &refdata::DisplayNameSet::Ncd, kCommodity, 16, "    FMC No : ", 23,
     &refdata::MasterData::HeaderUserId10, false},
    {Market::Mcd, &refdata::DisplayNameSet::Mcd, kCommodity, 17, "    FMC No : ", 24,
     &refdata::MasterData::HeaderUserId11, false},
};

void DrawGainPanels(widgets::StatusPanels& panels) {
    const struct {
        const char* key;
        const char* text;
        int64_t colour;
    } kPanels[] = {{"Gain", "Gainer: ", 0x008000},
                   {"Lose", "Loser: ", 0x0000FF},
                   {"Unchange", "Unchanged: ", 0x000000}};
    for (const auto& p : kPanels) {
        const QString key = QString::fromLatin1(p.key);
        panels.setText(key, QString::fromLatin1(p.text));
        panels.setColours(key, -2147483633, p.colour);  // the button face behind
        if (QLabel* label = panels.panel(key)) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
}

// The investor's own account is the id he logs on with: the server's unique user id is its
// internal user number, which names no account, so every window would ask for another one.
QString InvestorOwnId() {
    return session::Session().Logon.UserName.trimmed().toUpper();
}

void EditionPanels(frmMainRix& main, bool investor, bool gainers, const QString& participant) {
    const int32_t edition = session::Session().Edition;
    if (edition != Edition::Mbrtl && edition != Edition::Ulvan) {
        return;
    }
    widgets::StatusPanels& panels = main.stBarRix();
    panels.setText(QStringLiteral("BrkID"),
                   participant.isEmpty() ? EditionText(5).trimmed() : participant);
    if (gainers) {
        DrawGainPanels(panels);
    }
    panels.setText(QStringLiteral("User"),
                   investor ? InvestorOwnId() : session::Session().Logon.UserName);
    if (edition == Edition::Mbrtl) {
        panels.setText(QStringLiteral("Status"), QStringLiteral("OPEN"));
    }
    if (!investor || edition == Edition::Ulvan) {
        panels.setText(QStringLiteral("UserStatus"), SessionUserStatus());
    }
}

void TransferMenus(bool investor) {
    if (refdata::Settings().Enabled(Market::RixFirst) ||
        refdata::Settings().Enabled(Market::RixSecond)) {
        SetShown(menus::mniOnlineFund, false);
        SetShown(menus::mniDP, false);
    } else {
        SetEnabled(menus::mniOnlineFund, investor);
        SetEnabled(menus::mniDP, investor);
    }
}

}  // namespace

QString SessionBanner(bool investor, const QString& user, const QString& firm,
                      const QString& uniqueUserId) {
    QString banner =
        investor ? QStringLiteral("    Logged in as -> ") + user +
                       QStringLiteral("     Investor ID  [ ") + uniqueUserId +
                       QStringLiteral(" ]      ") + QStringLiteral(" Participant ID : ") + firm +
                       QStringLiteral("      ")
                 : QStringLiteral("    Logged in as -> ") + user + QStringLiteral("      ") +
                       QStringLiteral(" Participant ID : ") + firm + QStringLiteral("     ");
    const refdata::DisplayNameSet& names = refdata::SegmentSysInfo();
    const refdata::MasterData& master = refdata::Master();
    for (const SegmentLine& s : kSegments) {
        if (!refdata::Settings().Enabled(s.market)) {
            continue;
        }
        const char* userLabel = investor && s.bseLike ? " User Id : " : "    User Id : ";
        banner += names.*s.name + QLatin1String(s.label) + EditionText(s.memberText).trimmed() +
                  QLatin1String(userLabel) + master.*s.userId + QLatin1String(s.registrationLabel) +
                  EditionText(s.registrationText).trimmed() + QStringLiteral("      ");
    }
    return banner;
}

QString& SessionUserStatus() {
    static QString status = QStringLiteral("ACTIVE");
    return status;
}

void WriteSessionBanner(bool investor) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const QString participant = session::Flags().LogonInfoText.trimmed();
    const QString firm = participant.isEmpty() ? EditionText(5).trimmed() : participant;
    mdlMainGenericCode::State().LogonFirmName = firm;
    const bool master = State().IsInvestorMasterLoaded;
    const QString user = session::Session().Logon.UserName;
    const auto put = [main](const QString& text) {
        if (controls::ITapeStrip* strip = main->tckStatusbar()) {
            strip->put_Caption(text);
        }
    };
    if (investor) {
        const QString unique = InvestorOwnId();
        mdlMain::OrderEntryContext().RetainedAccount = unique;
        // The investor trades on his own account: the windows put it in their investor boxes.
        session::Session().OwnInvestorId = unique;
        // Without his own investor master the session names no member lines: none of the last
        // user's banner stays either.
        put(master ? SessionBanner(true, user, firm, unique) : QString());
        EditionPanels(*main, true, master, participant);
        State().IsTransactionAuthenticated = false;
        main->setCaption(QStringLiteral("Pelk Investor Workstation  [ %1 ]").arg(firm));
        TransferMenus(true);
    } else {
        TransferMenus(false);
        if (master) {
            main->setCaption(QStringLiteral("Pelk Kvo  [ %1 ]").arg(firm));
            put(SessionBanner(false, user, firm, {}));
        } else {
            // As the start-up set it, not as the last user's session left it.
            main->setCaption(StartupCaption());
            put(QString());
        }
        EditionPanels(*main, false, master, participant);
    }
}

void SessionBooks() {
    // The office of the investor master, a blank when it has none, for the components.
    const QString office = mdlLineReader::GetOfficeId().trimmed();
    if (auto* set = platform::BindProc<int32_t(const char*)>(
            platform::LoadLibrary("SettingStore.dll"), "SetOfficeID")) {
        set((office.isEmpty() ? QStringLiteral(" ") : office).toLatin1().constData());
    }
    // It is also the office the windows retain as the account code ("Retain Off ID"); the
    // defaults file, read after this, replaces it with a stored one.
    mdlMain::OrderEntryDefaults().OfficeId = office;
    mdlMainGenericCode::ShowSessionPriceMode();
    Made<frmEQOrdBook>().OrdInIt();
    Made<frmEQOrdBook_Split>().OrdInIt();
    Made<frmEQTradeBook>().TradeInit();
    Made<frmEQTradeBook_Split>().TradeInit();
    // Every edition: the spread book is the only window that shows spread orders, and the
    // download and the tickets bring them in edition 4 too.
    Made<frmEQOrdSpread>().OrdInIt();
    Made<frmEQTradePos>().TrdInit();
}

void SessionWindows() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    // The log-off hid the strip; it stands still, full width, until the play button starts it.
    if (controls::ITapeStrip* strip = main->tckStatusbar()) {
        strip->put_Enabled(false);
        strip->widget()->show();
    }
    if (main->cmdPlay() != nullptr) {
        main->cmdPlay()->setVisible(true);
    }
    Made<frmSensex>().Show();
    Made<frmSensex>().ShowSensex();
    if (QAction* time = main->Action(menus::mniServerTime)) {
        time->setText(QStringLiteral("Hide System Time"));
    }
    ShowWindow<frmClock>();
}

void SessionMenusAndEntry(bool investor) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const bool trading = State().IsTradingSegmentEnabled;
    mdlMain::CurrentOrderSide() = QStringLiteral("BUY");
    HideWindow<frmAlerts>();
    Made<frmAlerts>().ReadFromFile();
    HideWindow<frmQOrderEntry>();
    if (trading) {
        Made<frmQOrderEntry>().InitialiseQuickOrderEntry();
        mdlMain::LoadOrderEntryDefaults();
        mdlMain::ApplyOrderEntryDefaults(Made<frmQOrderEntry>());
        // The defaults of a second session fill the boxes from the last session's mode: every
        // session starts with the placeholders, as the first does.
        Made<frmQOrderEntry>().ActivateForm();
        HideWindow<frmEQOrderEntry>();
        Made<frmEQOrderEntry>().InitialiseOrderEntry();
    }
    HideWindow<frmTotal>();
    if (auto* logon =
            dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")))) {
        logon->ProgressBar()->setValue(100);
        logon->ProgressBar()->hide();
        logon->ProgressBar()->setValue(0);
        logon->lblStatus()->clear();
        logon->edtPassword()->setFocus();
        logon->Hide();
    }
    if (trading) {
        ShowWindow<frmQOrderEntry>();
        // Docked again now that it has its frame, so that the frame too lies above the message
        // centre.
        mdlMainGenericCode::PlaceQuickOrderEntry(true);
    }
    const QString user = mdlMain::Get_UserName();
    const bool edition3 = session::IsEdition(Edition::Mbrtl);
    if (QAction* a = main->Action(menus::mniOrderBook)) {
        a->setText(
            (edition3 ? QStringLiteral("Local - Blotter ") : QStringLiteral("Local Order Book ")) +
            user);
    }
    if (QAction* a = main->Action(menus::mniEQTradeBook)) {
        a->setText(QStringLiteral("Local Trade Book ") + user);
    }
    if (QAction* a = main->Action(menus::mniSpdOrderBook)) {
        a->setText(QStringLiteral("Local Spread Order Book ") + user);
    }
    SetShown(menus::mniBulkOrder, !investor);
    SetEnabled(menus::mniTransTracker, investor);
    SetShown(menus::mniMFInvOrderEntry, investor);
    SetEnabled(menus::mniReturn, investor);
    SetEnabled(menus::mniTaxStatement, investor);
    SetEnabled(menus::mniAccStmt, investor);
    SetShown(menus::mnuFundOrders, !investor);
    SetShown(menus::mniInvestorSearch, !investor);
    SetShown(menus::mniTraderLimit, !investor);
    SetEnabled(menus::mniReconnect, false);
    if (trading) {
        main->tmrLockTimer().start();
    }
    Made<frmTotal>().InitGrid();
    SetShown(menus::mnuTrading, trading);
    SetShown(menus::miAddScrip, trading);
    SetShown(menus::mniQuickAdd, trading);
    if (trading) {
        SetShown(menus::mnuContract, false);
        SetShown(menus::mniScripDetail, false);
    }
    const int32_t edition = session::Session().Edition;
    if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
        if (mdlMain::GetTickerMode() != 0) {
            ShowWindow<frmRollingTicker>();
        } else {
            ShowWindow<frmTicker>();
        }
    }
    if (QAction* customise = main->Action(menus::mniCustomiseTicker);
        customise != nullptr && customise->isChecked()) {
        // The strip is its user's: one who chose no instruments for it does not get the last
        // user's strip shown empty; it is put away as its menu item does.
        if (market::ReadTickerSettings(market::kCustomiseTicker, {.symbols = true})
                .symbols.trimmed()
                .isEmpty()) {
            mdlMainGenericCode::fnmniCustomiseTicker();
        } else {
            if (forms::FormRegistry::Exists<frmCustomiseTicker>()) {
                forms::FormRegistry::Get<frmCustomiseTicker>().unloadForm();
            }
            ShowWindow<frmCustomiseTicker>();
            modules::Workspace().RepositionForms();
        }
    }
    SetShown(menus::mniReports, !investor);
    SetShown(menus::mniPayInPayOut, investor);
}

}  // namespace startup
