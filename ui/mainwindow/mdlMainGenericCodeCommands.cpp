// The command of every menu item and tool button of the main window, the window openers and
// the external links.

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmTraderLmit.h"
#include "instruments/frmSecurityContractInfo.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmAlerts.h"
#include "market/frmGraph.h"
#include "market/frmIndex.h"
#include "market/frmIndexIndices.h"
#include "market/frmMktNews.h"
#include "market/frmPriceGraph.h"
#include "market/frmTickerSettings.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MarginCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WorkspaceCalls.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "web/BackOffice.h"
#include "web/HelpWindows.h"
#include "web/frmCompanyDetailsWeb.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

using Command = std::function<void(int index)>;

// Compares the registry's active form name with the class name of the watch window. CompanyDetails
// and PriceGraph ask this to choose between the watch's own command and the main window's.
bool ActiveIsWatch() {
    return forms::FormRegistry::ActiveFormName() == QLatin1String("frmMW");
}

// A procedure of another area, by name.
Command P(const char* name) {
    // The name is copied into the command and handed to Procedures::Call at each click, so
    // building the table needs no procedure to be in place yet.
    return [n = QString::fromLatin1(name)](int) { Procedures::Call(n); };
}

// The focused watch's or the main window's command of a pop-up item.
Command Popup(const char* control) {
    // The item's procedure name is worked out once, when the table is built; the call itself waits
    // for the click.
    return [n = modules::PopupItemProcedure(QLatin1String(control))](int) { Procedures::Call(n); };
}

void Reposition() {
    modules::Workspace().RepositionForms();
}

// A missing value and one made only of blanks both come back as an empty string, so a caller has
// one case to test for "not set".
QString RegistryText(const char* name) {
    const std::optional<std::string> value =
        platform::ReadRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", name);
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

}  // namespace

namespace {

QString Site(const char* value, const char* path = "") {
    return SiteAddress(value, path);
}

// The menu item's name serves twice: it selects the page in ExternalPage and it starts the log
// lines that OpenExternal writes when nothing opens.
void ExternalLink(const QString& command) {
    OpenExternal(ExternalPage(command), command);
}

void CompanyDetails() {
    err::Guard(QStringLiteral("frmMainRix.mnuCompanyDetails_Click"), [] {
        // With a watch active the request belongs to the focused watch, and the general page is
        // left alone even when no watch window is found.
        if (ActiveIsWatch()) {
            if (frmMW* watch = frmMW::Window(frmMW::FocusedWatch())) {
                watch->ShowCompanyDetails();
            }
            return;
        }
        // A page still loaded from an earlier click is unloaded first, so that the LoadedWindow
        // call below does not go on with the old one and the index page starts in a new window.
        if (frmCompanyDetailsWeb* old = modules::LoadedWindowOrNull<frmCompanyDetailsWeb>()) {
            old->unloadForm();
        }
        frmCompanyDetailsWeb& page = modules::LoadedWindow<frmCompanyDetailsWeb>();
        page.NavigateURL(QStringLiteral("index.html"));
        if (!page.Visible()) {
            page.Show();
        }
    });
}

void PriceGraph() {
    err::Guard(QStringLiteral("frmMainRix.mniPriceGraph_Click"), [] {
        if (ActiveIsWatch()) {
            fnmPriceGraph();
        } else {
            fnmniPriceGraph();
        }
    });
}

// The calculator: the program and its arguments of the "Calculator" value, split at blanks and
// started without a shell.
void Calculator() {
    // SkipEmptyParts keeps doubled blanks from making empty arguments. A value "calc  /a b" gives
    // the program "calc" and the arguments "/a" and "b". Quotation marks get no special treatment,
    // so neither the program's path nor a single argument can contain a blank.
    const QStringList words =
        RegistryText("Calculator").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Both failures, no program set and a program that does not start, show the same message; only
    // the log lines tell them apart.
    const auto tell = [] {
        prompt::MsgBox(QStringLiteral("The calculator could not be started."),
                       prompt::vbInformation, QStringLiteral("Pelk Workstation"));
    };
    if (words.isEmpty()) {
        Log(QStringLiteral("miCalc: no calculator is set (Calculator of SOFTWARE\\Pelk\\Kvo)"));
        tell();
        return;
    }
    std::vector<std::string> args;
    // Starts at 1 because word 0 is the program itself, which StartDetached takes separately.
    for (qsizetype i = 1; i < words.size(); ++i) {
        args.push_back(words[i].toStdString());
    }
    if (!platform::StartDetached(words.first().toStdString(), args)) {
        Log(QStringLiteral("miCalc: ") + words.first() + QStringLiteral(" could not be started"));
        tell();
    }
}

void BulkOrder() {
    frmBulkOrder& bulk = modules::LoadedWindow<frmBulkOrder>();
    if (session::IsEdition(Edition::Ulvan)) {
        bulk.setCaption(QStringLiteral("Batch Upload"));
    }
    // Cleared before the modal window opens, so a file name left from an earlier use of the same
    // window is not offered again.
    bulk.FileNm.clear();
    prompt::Prompt().showModal(bulk);
}

// The windows Cascade and Tile arrange, in their stacking order: the framed ones shown. The
// strips drawn as part of the workspace (tickers, quick entry, message centre) keep their places.
QList<QMdiSubWindow*> ArrangedWindows(const QMdiArea& area) {
    QList<QMdiSubWindow*> windows;
    // Qt's StackingOrder lists the topmost window last. Cascade relies on this: going through the
    // list and raising each window in turn leaves the one that was on top still on top.
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->isMinimized() &&
            !w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            windows << w;
        }
    }
    return windows;
}

// The room below the strips docked along the workspace's top and above those at its foot.
QRect ArrangingRoom(const frmMainRix& main) {
    // WorkspaceRoom can be empty, for instance when the docked strips take up the whole height.
    // The full viewport is used then, so that Tile and Cascade still have an area to divide.
    const QRect room = WorkspaceRoom();
    return room.isEmpty() ? main.mdiArea()->viewport()->rect() : room;
}

// Horizontal gives strips of the full width, one below the other; Vertical gives columns of the
// full height, side by side. The windows fill the places in stacking order, so the lowest window
// of the stack comes first, at the top or at the left.
void Tile(Qt::Orientation orientation) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const QList<QMdiSubWindow*> windows = ArrangedWindows(*main->mdiArea());
    // Besides saving work, this return keeps n above zero for the divisions below.
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = ArrangingRoom(*main);
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // Comes before setGeometry so that a maximised window is back in its normal state when it
        // takes its tile.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Whole-number division: 900 pixels for 4 windows give heights of 225 at offsets 0,
            // 225, 450 and 675. With 1000 pixels for 3 windows each gets 333 and one pixel stays
            // free at the foot.
            const int h = area.height() / n;
            windows[i]->setGeometry(area.left(), area.top() + i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(area.left() + i * w, area.top(), w, area.height());
        }
    }
}

// Each window a caption lower and to the right of the one under it, keeping its size as far as
// the room allows; the stack starts again at the room's corner when it would leave the room.
void Cascade() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const QList<QMdiSubWindow*> windows = ArrangedWindows(*main->mdiArea());
    if (windows.isEmpty()) {
        return;
    }
    const QRect room = ArrangingRoom(*main);
    // The title bar height of the current style, so each caption stays visible above the next
    // window. The floor of 1 keeps the division on the next line valid if a style reports 0.
    const int step = std::max(1, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                       nullptr, windows.front()));
    // The number of places before the stack starts again, chosen so that the offset stays within
    // half the room's height. A room 600 high with a step of 30 gives 10 places with offsets 0 to
    // 270; the eleventh window is back at the corner.
    const int steps = std::max(1, room.height() / (2 * step));
    int k = 0;
    for (QMdiSubWindow* w : windows) {
        w->showNormal();
        const QPoint at = room.topLeft() + QPoint(k * step, k * step);
        // QRect's right() and bottom() are the last pixels inside, hence the + 1. In a room from 0
        // with width 1000, a window placed at x = 90 may be 910 wide. The minimum size is applied
        // last and wins, so a window with a large minimum can reach beyond the room.
        const QSize size =
            w->size()
                .boundedTo(QSize(room.right() + 1 - at.x(), room.bottom() + 1 - at.y()))
                .expandedTo(w->minimumSize());
        w->setGeometry(QRect(at, size));
        w->raise();
        k = (k + 1) % steps;
    }
}

void Contents() {
    prompt::MsgBox(session::IsEdition(Edition::Ulvan)
                       ? QStringLiteral("Refer the KVO User Manual")
                       : QStringLiteral("Help System under construction."),
                   prompt::vbInformation);
}

// Has an entry of its own in the table because the margin subscription must be asked for before
// the procedure of the menu item is called. EquityMargins follows the same order for its window.
void MarginStatement() {
    modules::Margins().SubscribeWhenOpened(modules::MarginWindow::Statement);
    Procedures::Call(modules::MenuItemProcedure(menus::mniMarginStatement));
}

void EquityMargins() {
    modules::Margins().SubscribeWhenOpened(modules::MarginWindow::EquityMargins);
    Procedures::Call(modules::MenuItemProcedure(menus::mniEquityMargins));
}

// The Ulvan edition uses the back office's web page, the other editions the accounts area's own
// window.
void PayInPayOut() {
    if (session::IsEdition(Edition::Ulvan)) {
        fnStockPayInPayOutPage();
    } else {
        modules::Accounts().OpenPayInPayOut();
    }
}

void AddSymbol() {
    // Set before the chooser loads, as its layout follows the caller.
    forms::FormRegistry::Get<frmTickerSettings>().setCallerForm(QStringLiteral("NormalOrderBook"));
    fnmnuAddSymbol();
}

// Built once, at the first call, and constant from then on. Entries are assigned, not inserted, so
// a later line replaces an earlier one for the same name; the order of the blocks below therefore
// decides which command wins. The commands look up their windows when they run, so the table holds
// no window pointers that could outlive a window.
const std::map<QString, Command>& Table() {
    static const std::map<QString, Command> table = [] {
        std::map<QString, Command> t;
        // Turns a member function of the main window into a command. The window is looked up at
        // each click, and without one the command does nothing.
        auto main = [](void (frmMainRix::*member)()) -> Command {
            return [member](int) {
                if (frmMainRix* m = frmMainRix::Existing()) {
                    (m->*member)();
                }
            };
        };
        // File.
        t[menus::mniLogOn] = [](int) { mniLogOn(); };
        t[menus::mniLogoff] = [](int) { mniLogoff(); };
        t[menus::miLockWS] = P(modules::kLockWorkstationProcedure);
        t[menus::mniChangePassword] = [](int) {
            if (frmMainRix* m = frmMainRix::Existing()) {
                m->mt_ChnagePassword(0);
            }
        };
        t[menus::mniReconnect] = [](int) { fnmniReconnect(); };
        t[menus::mniDownload] = [](int) { fnmniDownload(); };
        t[menus::mniConfig] = P(modules::kOpenConfigWindowProcedure);
        t[menus::miBackupTrades] = [](int) { fnmiBackupTrades(); };
        // The main module's own commands of the File, View and Help menus and the watch's.
        t[menus::mniServerTime] = [](int) { fnmniServerTime(); };
        t[menus::miPelk] = [](int) { fnmiPelk(); };
        t[menus::miMsgCenter] = [](int) { fnmiMsgCenter(); };
        t[menus::miToolBar] = [](int) { fnmiToolBar(); };
        t[menus::miStatus] = [](int) { fnmiStatus(); };
        t[menus::mniShortcut] = [](int) { fnmniShortcut(); };
        t[menus::mniError] = [](int) { fnmniError(); };
        t[menus::mniMarketDepth] = [](int) { fnmniMarketDepth(); };
        t[menus::mniInstruments] = [](int) { fnmniInstruments(); };
        // The web pages and the commands of other areas; a window's own items come with its
        // registration.
        for (const char* page :
             {menus::mniCashAlerts,  menus::mniDeliveryAlerts,  menus::mniMarginAlerts,
              menus::mniCreditTrack, menus::mniInvDeaTrack,     menus::mniInvestorSearch,
              menus::mniBackOffice,  menus::mniGroup,           menus::mniIndMargin,
              menus::mniNAV,         menus::mniMFInvOrderEntry, menus::mniSysBook,
              menus::mniIPOWatch,    menus::mniIPOOrdBook,      menus::mniDP,
              menus::mniReports,     menus::mniTransTracker,    menus::mniHoldingBook,
              menus::mniReturn,      menus::mniTaxStatement,    menus::mniAccStmt,
              menus::mniInstru,      menus::mniScripDetail,     menus::mniMarketMovement,
              menus::mniOrderBook,   menus::mniSpdOrderBook,    menus::mniInvSpdBook,
              menus::mniEQTradeBook, menus::mniTradePos,        menus::mniEqPosition}) {
            // The procedure's name is captured by value: the command outlives the loop, and the
            // click needs no further lookup of the menu item.
            t[QString::fromLatin1(page)] = [n = modules::MenuItemProcedure(page)](int) {
                Procedures::Call(n);
            };
        }
        // Whatever this list contains at the table's first use is what stays; an item added to it
        // afterwards gets no command. It has to stay ahead of the single entries below, which may
        // replace one of its items with a special command.
        for (const QString& item : modules::WindowMenuItems()) {
            t[item] = [n = modules::MenuItemProcedure(item)](int) { Procedures::Call(n); };
        }
        // The menu bar's Indices Graph draws the chart as the watch's item does.
        t[menus::mniIndexGraph] = [](int) { IndicesGraph(); };
        t[menus::mnuFundOrders] = [](int) { ShowFundOrderEntry(); };
        t[menus::miExcercise] = [](int) { fnmiExcercise(); };
        for (const char* link :
             {menus::mniRixSL, menus::mniRixEx, menus::mni_sebi, menus::mni_nse, menus::mni_bse,
              menus::mni_amfi, menus::mniMcx, menus::mniNcd, menus::mniMcxnd, menus::mnifmc,
              menus::mni_TermsandCondition, menus::mni_Disclaimer, menus::mni_bseInvComplaints,
              menus::mniResearch, menus::mniOnlineTradingSupport}) {
            // Each link passes its own name on, as ExternalPage picks the address by that name. A
            // new link therefore needs an entry here and a case or table row there.
            t[QString::fromLatin1(link)] = [n = QString::fromLatin1(link)](int) {
                ExternalLink(n);
            };
        }
        const char* workspaces[] = {menus::mnuWorkSpace1, menus::mnuWorkSpace2,
                                    menus::mnuWorkSpace3, menus::mnuWorkSpace4,
                                    menus::mnuWorkSpace5};
        // The handler counts workspaces from 1 and the array from 0, hence n - 1: mnuWorkSpace3 is
        // element 2 and calls the handler with 3. n is captured by value so that each command
        // keeps its own number.
        for (int n = 1; n <= 5; ++n) {
            t[QString::fromLatin1(workspaces[n - 1])] = [n](int) {
                if (frmMainRix* m = frmMainRix::Existing()) {
                    m->mnuWorkSpace_Click(n);
                }
            };
        }
        t[menus::mniExit1] = [](int) { QuitApplication(); };
        // Markets.
        t[menus::kNewWatch] = [](int) { fnNewMarketWatch(); };
        // One of two commands that use the index given to RunCommand, the other being zzz; the
        // rest ignore it.
        t[menus::mniWatch] = [](int index) { fnmniWatch(index); };
        const char* boards[] = {menus::mniAuctionWatch, menus::mniBulkWatch, menus::mniForeignWatch,
                                menus::mniOddLotWatch};
        // The position in the array is the board number ShowBoardWatch receives: mniAuctionWatch
        // passes 0 and mniOddLotWatch 3. Changing the order of the names would make the menu items
        // open each other's boards.
        for (int16_t b = 0; b < 4; ++b) {
            t[QString::fromLatin1(boards[b])] = [b](int) { xBoarder::ShowBoardWatch(b); };
        }
        t[menus::mnuBoardStatus] = [](int) { fnmnuBoardStatus(); };
        t[menus::minQuickWatch] = [](int) { fnQuickWatch(); };
        t[menus::mniMarketNavigation] = [](int) { fnmniMarketNavigation(); };
        t[menus::mnSectorMntr] = [](int) { fnmniIndex(); };
        t[menus::mniIndex] = [](int) { fnmniIndex(); };
        t[menus::mniSectorStatistics] = [](int) { fnmniSectorStatistics(); };
        t[menus::mniBoardStatistics] = [](int) { fnmniBoardStatistics(); };
        t[menus::mnuMarket] = [](int) { fnmnuMarket(); };
        // The repositioning comes second so that the windows are arranged for the state the ticker
        // command leaves behind.
        t[menus::mniMarketTicker] = [](int) {
            fnmniMarketTicker();
            Reposition();
        };
        t[menus::mniCustomiseTicker] = [](int) { fnmniCustomiseTicker(); };
        t[menus::mniPriceGraph] = [](int) { PriceGraph(); };
        t[menus::mnuContract] = [](int) { fnmnuContract(); };
        t[menus::mnuCompanyDetails] = [](int) { CompanyDetails(); };
        t[menus::miAlertSetting] = [](int) { fnmiAlertSetting(); };
        t[menus::miCalc] = [](int) { Calculator(); };
        // Trading.
        t[menus::mniEQBuyOrder] = main(&frmMainRix::mt_EqBuyOrderEntry);
        t[menus::mniEQSellOrder] = main(&frmMainRix::mt_EqSellOrderEntry);
        t[menus::mniEQOddLotBuyOrder] = [](int) {
            modules::LoadedWindow<frmEQOddLotOrderEntry>().fnmt_EQOddLotBuyOrderEntry();
        };
        t[menus::mniEQOddLotSellOrder] = [](int) {
            modules::LoadedWindow<frmEQOddLotOrderEntry>().fnmt_EQOddLotSellOrderEntry();
        };
        t[menus::mniBulkOrder] = [](int) { BulkOrder(); };
        t[menus::mniTraderLimit] = [](int) { fnmniTraderLimit(); };
        t[menus::mniInvestorOrderBook] = P(modules::kServerOrderBookProcedure);
        t[menus::mniInvestorTradeBook] = P(modules::kServerTradeBookProcedure);
        t[menus::mniOrderEntrySettings] = main(&frmMainRix::mt_EqOrderEntrySettings);
        // Investing, Statements.
        t[menus::mniMFOrderBook] = [](int) { fnmniMFOrderBook(); };
        t[menus::mniMarginStatement] = [](int) { MarginStatement(); };
        t[menus::mniEquityMargins] = [](int) { EquityMargins(); };
        t[menus::mniPayInPayOut] = [](int) { PayInPayOut(); };
        // View, Window, Help.
        t[menus::miAlert] = [](int) { fnmiAlert(); };
        t[menus::miTileHori] = [](int) { Tile(Qt::Horizontal); };
        t[menus::miTileVerti] = [](int) { Tile(Qt::Vertical); };
        t[menus::miCascade] = [](int) { Cascade(); };
        t[menus::miContents] = [](int) { Contents(); };
        t[menus::miAbout] = [](int) { modules::LoadedWindow<frmAbout>().Show(); };
        t[menus::miAboutWorkSpace] = [](int) { modules::LoadedWindow<frmAboutWorkSpace>().Show(); };
        // Pop-up items of the focused watch and the depth tabs.
        t[menus::mBuy] = P(modules::kWatchBuyProcedure);
        t[menus::mSell] = P(modules::kWatchSellProcedure);
        // The index tells the items of this control apart and is narrowed to the 16 bits zzz_Click
        // takes. Without a focused watch window the click does nothing.
        t[menus::zzz] = [](int index) {
            if (frmMW* watch = frmMW::Window(frmMW::FocusedWatch())) {
                watch->zzz_Click(static_cast<int16_t>(index));
            }
        };
        t[menus::mPriceGraph] = [](int) { fnmPriceGraph(); };
        for (const char* add : {menus::mnuAddSymbol, menus::mnuTabAdd}) {
            t[QString::fromLatin1(add)] = [](int) { AddSymbol(); };
        }
        for (const char* remove : {menus::mnuRemove, menus::mnuTabRemove}) {
            t[QString::fromLatin1(remove)] = [](int) { fnmnuRemoveTab(); };
        }
        for (const char* all : {menus::mnuRemoveAll, menus::mnuTabRemoveAll}) {
            t[QString::fromLatin1(all)] = [](int) { fnmnuRemoveAllTab(); };
        }
        // These go through the pop-up procedure names, not the menu bar's. Some names differ from
        // a menu bar item only in their prefix, such as miMarketDepth here and mniMarketDepth
        // above, and the two are separate entries with separate commands.
        for (const char* item : {menus::miAddScrip,
                                 menus::miRemoveScrip,
                                 menus::mniSaveScrip,
                                 menus::mniSaveAs,
                                 menus::mniCustomize,
                                 menus::miExport,
                                 menus::miThemeEditor,
                                 menus::miMarketDepth,
                                 menus::miNBDepth,
                                 menus::miOptionChain,
                                 menus::mnuSectorStatistics,
                                 menus::mniMarketStatistic,
                                 menus::mniInstrument,
                                 menus::mniContractDet,
                                 menus::mniMktMovement,
                                 menus::mnuCompanyDetailsMW,
                                 menus::mIndexGraph,
                                 menus::mniQuickAdd,
                                 menus::mniAbout,
                                 menus::mniHistoricalChart,
                                 menus::mniFXTracker,
                                 menus::mnuTickerSettings,
                                 menus::mnuCloseTicker,
                                 menus::mnuCustomiseTickerSettings,
                                 menus::mnuCloseCustomiseTicker,
                                 menus::mnuStkQtBuy,
                                 menus::mnuStkQtSell,
                                 menus::mnuStkQtInstStat,
                                 menus::mnuStkQtTrades}) {
            t[QString::fromLatin1(item)] = Popup(item);
        }
        return t;
    }();
    return table;
}

}  // namespace

// True means that the name was found and its command was run under the guard, not that the command
// achieved anything. A caller that leaves out the index passes -1 on to the command. The guard is
// given the name in the form "frmMainRix.miCalc_Click".
bool RunCommand(const QString& control, int index) {
    const auto it = Table().find(control);
    if (it == Table().end()) {
        return false;
    }
    err::Guard(QStringLiteral("frmMainRix.") + control + QStringLiteral("_Click"),
               [&] { it->second(index); });
    return true;
}

// The names come in the map's sorted order, not in the order of the menus. A call made before any
// command has run builds the table.
QStringList CommandNames() {
    QStringList names;
    for (const auto& [name, command] : Table()) {
        names << name;
    }
    return names;
}

QString ExternalPage(const QString& command) {
    const bool four = session::IsEdition(Edition::Ulvan);
    // These two pages are edition texts from the web store, not site settings, so they are
    // answered before the site table is consulted. Trimming turns a blank text into an empty one,
    // which OpenExternal treats as not set.
    if (command == QLatin1String(menus::mni_Disclaimer) ||
        command == QLatin1String(menus::mni_TermsandCondition)) {
        return web::Store()
            .EditionText(command == QLatin1String(menus::mni_Disclaimer) ? 6 : 7)
            .trimmed();
    }
    // Each row holds the name of a setting and a path passed along with it. Two items can share a
    // setting: mni_bse and mni_bseInvComplaints both read WebSiteBSE and differ only in the path.
    // The setting's name need not resemble the item's: mniMcx reads WebSiteMCXSX, while mniMcxnd
    // reads WebSiteMCX.
    static const std::map<QString, std::pair<const char*, const char*>> kSites = {
        {menus::mni_amfi, {"WebSiteAMFI", ""}},
        {menus::mni_bse, {"WebSiteBSE", ""}},
        {menus::mni_bseInvComplaints, {"WebSiteBSE", "/invdesk/services.asp"}},
        {menus::mni_nse, {"WebSiteNSE", ""}},
        {menus::mni_sebi, {"WebSiteSEBI", ""}},
        {menus::mniMcx, {"WebSiteMCXSX", ""}},
        {menus::mniMcxnd, {"WebSiteMCX", ""}},
        {menus::mniNcd, {"WebSiteNCDEX", ""}},
        {menus::mnifmc, {"WebSiteFMC", ""}},
        {menus::mniResearch, {"WebSiteResearch", ""}},
        {menus::mniOnlineTradingSupport, {"WebSiteSupport", "/assistance"}},
    };
    // The two Rix links stay out of the constant table because their setting, and for mniRixEx the
    // path as well, depends on the edition.
    if (command == QLatin1String(menus::mniRixSL)) {
        return Site(four ? "WebSiteSECEdition4" : "WebSiteSEC");
    }
    if (command == QLatin1String(menus::mniRixEx)) {
        return four ? Site("WebSiteRixEdition4", "/home.php") : Site("WebSiteRix");
    }
    const auto it = kSites.find(command);
    // A name without a row gives an empty address, which OpenExternal logs and does not open.
    return it != kSites.end() ? Site(it->second.first, it->second.second) : QString();
}

bool OpenExternal(const QString& address, const QString& command) {
    if (address.isEmpty()) {
        Log(command + QStringLiteral(": no page is set; nothing opened"));
        return false;
    }
    // Strict parsing rejects a malformed address where Qt's tolerant mode would try to repair it.
    // A setting that holds a bare host name has no scheme and is refused by the test below, so the
    // settings must include http or https.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Log(command + QStringLiteral(": the page is not an http or https address; nothing opened"));
        return false;
    }
    // The browser is given the address as configured; the parsed QUrl serves only for the checks
    // above.
    if (!platform::OpenUrl(address.toStdString())) {
        // The desktop's opener has told the dealer where to go.
        Log(command + QStringLiteral(": no web browser could open ") + address);
        return false;
    }
    return true;
}

// ---- Tool bar and openers ----

void fnMenuTBButtonClick(int32_t button) {
    // The buttons with a command have the odd numbers 1 to 23; any other number falls through to
    // the default and does nothing. Most of them first ask whether the matching menu is visible,
    // so hiding a menu for a session also disables its buttons. A new button needs the same test
    // if its command belongs to such a menu.
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    auto visible = [main](const char* name) {
        QAction* a = main->Action(QString::fromLatin1(name));
        // An action that does not exist counts as hidden, so a misspelt name disables its button
        // without any message.
        return a != nullptr && a->isVisible();
    };
    const bool trading = visible(menus::mnuTrading);
    switch (button) {
        case 1:
            fnmniMarketNavigation();
            break;
        case 3:
            if (trading) {
                main->mt_EqOrderBook();
            }
            break;
        case 5:
            if (trading) {
                Procedures::Call(modules::MenuItemProcedure(menus::mniEQTradeBook));
            }
            break;
        case 7:
            if (trading) {
                fnmt_EqBuyOrderEntry();
            }
            break;
        case 9:
            if (trading) {
                fnmt_EqSellOrderEntry();
            }
            break;
        case 11:
            // The two position buttons, 11 and 13, test their own menu items and not the Trading
            // menu, as a session can hide these items separately.
            if (visible(menus::mnifnoPosition)) {
                ShowDerivativeTradePosition();
            }
            break;
        case 13:
            if (visible(menus::mniEqPosition)) {
                ShowEquityPosition();
            }
            break;
        case 15: {
            // The window is loaded in either case; the Trading menu decides only whether it is
            // shown. A minimised window is then restored by a separate step.
            frmPriceGraph& graph = modules::LoadedWindow<frmPriceGraph>();
            if (trading) {
                graph.Show();
            }
            if (graph.container()->isMinimized()) {
                graph.container()->showNormal();
            }
            break;
        }
        case 17: {
            frmGraph& graph = modules::LoadedWindow<frmGraph>();
            // Puts the graph back to the first index at each click. An empty list is left as it
            // is, since it has no entry 0 to copy.
            if (forms::VbComboBox& list = graph.cmbIndex(); list.count() > 0) {
                list.setText(list.itemText(0));
            }
            if (trading) {
                graph.Show();
            }
            if (graph.container()->isMinimized()) {
                graph.container()->showNormal();
            }
            // If the graph is the active window by now, it is hidden and shown once more. With the
            // Trading menu hidden the second Show is left out, and the graph stays hidden.
            if (forms::FormRegistry::ActiveFormName() == graph.name()) {
                graph.Hide();
                if (trading) {
                    graph.Show();
                }
            }
            break;
        }
        case 19:
            // Goes through the table, so this button runs under the same guard and name as the
            // menu item; the other cases call their procedures directly.
            RunCommand(menus::miAlertSetting);
            break;
        case 21:
            if (trading) {
                main->mt_EqOrderEntrySettings();
            }
            break;
        case 23:
            // The button has two meanings: the quick watch in the Mbrtl and Ulvan editions,
            // whatever the Trading menu's state, and the unfiltered spread order book in the
            // others, only while that menu is visible.
            if (session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
                fnQuickWatch();
            } else if (trading) {
                modules::Books().ShowUnfilteredSpreadOrderBook();
            }
            break;
        default:
            break;
    }
}

void fnmiAlertSetting() {
    frmAlerts& alerts = modules::LoadedWindow<frmAlerts>();
    // Selects the first index before the window is shown, so each opening starts from the same
    // entry; an empty list is skipped.
    if (forms::VbComboBox& list = alerts.cmbIndex(); list.count() > 0) {
        list.setCurrentIndex(0);
    }
    ShowAndRaise(alerts);
}

void fnmniSectorStatistics() {
    ShowAndRaise(modules::LoadedWindow<frmIndexIndices>());
}
void fnmniMarketNavigation() {
    ShowAndRaise(modules::LoadedWindow<frmMwNavigatiion>());
}
void fnmnuContract() {
    ShowAndRaise(modules::LoadedWindow<frmSecurityContractInfo>());
}
void fnmnuMarket() {
    ShowAndRaise(modules::LoadedWindow<frmMktNews>());
}
void fnmniTraderLimit() {
    ShowAndRaise(modules::LoadedWindow<frmTraderLmit>());
}

void fnmniIndex() {
    frmIndex& index = modules::LoadedWindow<frmIndex>();
    // Set before Show, so that automatic redrawing is already on when the window appears.
    index.SetAutoRedraw(true);
    index.Show();
}

// Reads the user, session context and participant at the moment of the call, so an address belongs
// to the current session and has to be built again for each opening. The same user id is sent as
// both onbehalfid and sendersubid. The fixed text pieces bring their own "&" and "=", while the
// names given to key are bare.
QString MFOrderBookAddress() {
    const QString uid = web::Store().UniqueUserId();
    return web::PageAddress(web::WebBaseURL())
        .text(u"//mforderbook.do?KvoInvrequest=YES&sessioncontext=")
        .value(web::Store().SessionContext())
        .key(u"onbehalfid", uid)
        .key(u"sendersubid", uid)
        .key(u"participantid", session::Session().Logon.ParticipantId)
        .text(u"&action=newact&createsession=YES")
        .str();
}

QString StockPayInPayOutAddress() {
    const QString uid = web::Store().UniqueUserId();
    return web::PageAddress(web::WebBaseURL())
        .text(
            u"//switchMod.do?prefix=/Supervisor&page=/../reports/StockPayinPayout.jsp?"
            u"defaultFlag=Y&KvoInvrequest=YES&participantid=")
        .value(session::Session().Logon.ParticipantId)
        .key(u"sessioncontext", web::Store().SessionContext())
        .key(u"sendersubid", uid)
        .key(u"onbehalfid", uid)
        .key(u"dealerId", uid.trimmed())
        .str();
}

void fnmniMFOrderBook() {
    // An investor's log-on gets the back office's web page, any other user the program's own fund
    // order book. The address is built only on the investor's path.
    if (session::Session().InvestorLogin) {
        web::OpenPage(QStringLiteral("Mutual Funds"), MFOrderBookAddress(),
                      QStringLiteral("MF ORDERBOOK   "));
        return;
    }
    modules::Funds().ShowFundOrderBook();
}

// Reached from PayInPayOut in the Ulvan edition. The address is built at each call, so it carries
// the session context of that moment.
void fnStockPayInPayOutPage() {
    web::OpenPage(QStringLiteral("Stock PayInPayOut"), StockPayInPayOutAddress(),
                  QStringLiteral("Stock PayInPayOut:  "));
}

}  // namespace mdlMainGenericCode
