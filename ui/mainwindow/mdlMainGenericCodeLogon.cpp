// The main window's menus before and after a log-on, and the default market watch.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/SessionMenus.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainWindows.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "web/BackOffice.h"

namespace mdlMainGenericCode {

namespace {

// Decides which menu items can be seen and used before and after a log-on, and opens the default
// market watch. SetMenuVisibility disables everything, reopens the few items a logged-off user
// needs and runs PrepareSessionMenus, which sorts the items by market; EnableMenusAfterLogon
// enables the rest and then takes the exceptions away again. For the watch, OpenDefaultMW finds
// the section, GetMyWatchUSymbols turns its entries into unique ids and leaves their number in
// State(), and CallPrepareGetsnapshot reads that number, so it has to run after it.
void Enable(frmMainRix& main, const char* name, bool on) {
    if (QAction* a = main.Action(QLatin1String(name))) {
        a->setEnabled(on);
    }
    if (QMenu* m = main.Menu(QLatin1String(name))) {
        m->setEnabled(on);
        m->menuAction()->setEnabled(on);
    }
}

// Either of the two Rix markets is enough. The settings are asked at each call, so the answer can
// differ before and after a log-on.
bool RixSession() {
    return refdata::Settings().Enabled(refdata::Market::RixFirst) ||
           refdata::Settings().Enabled(refdata::Market::RixSecond);
}

}  // namespace

// Safe to repeat for each session, because it first undoes the earlier session's changes and then
// sets the items for the market found now. Does nothing while the main window does not exist.
void PrepareSessionMenus() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    // What the session before hid for its own kind of user comes back first.
    RestoreSessionMenus();
    const bool rix = RixSession();
    static const char* const kOtherExchanges[] = {menus::mni_sebi,
                                                  menus::mni_nse,
                                                  menus::mni_bse,
                                                  menus::mni_amfi,
                                                  menus::mniMcx,
                                                  menus::mniCom,
                                                  menus::mniNcd,
                                                  menus::mnifmc,
                                                  menus::mni_bseInvComplaints,
                                                  menus::mniOnlineTradingSupport,
                                                  menus::mniSpdOrderBook,
                                                  menus::mniInvSpdBook,
                                                  menus::mniScripDetail,
                                                  menus::mnuContract,
                                                  menus::mniIndMargin,
                                                  menus::mniFXTracker,
                                                  menus::mniAbout,
                                                  menus::mniHistoricalChart};
    for (const char* name : kOtherExchanges) {
        if (rix) {
            // Hidden through the session call, not directly, so that RestoreSessionMenus can bring
            // the item back when the next session turns out to be of another market.
            ShowForSession(name, false);
        } else {
            // SetMenuVisibility calls this after it has disabled every action, so without a Rix
            // market these items are usable before log-on as well.
            Enable(*main, name, true);
        }
    }
    // These two and mniStockTransfer are set in both cases and exclude each other: a Rix session
    // shows the pair, any other session shows the transfer.
    ShowForSession(menus::mniRixEx, rix);
    ShowForSession(menus::mniRixSL, rix);
    ShowForSession(menus::mniStockTransfer, !rix);
    if (rix) {
        ShowForSession(menus::mniIndex, false);
        CaptionForSession(menus::mnSectorMntr, QStringLiteral("Index Watch"));
        // Only where the ticket is already loaded: loading it here would build it before log-on.
        if (frmEQOrderEntry* ticket = modules::LoadedWindowOrNull<frmEQOrderEntry>()) {
            ticket->IndicativeMarginLink().setVisible(false);
        }
    } else {
        Enable(*main, menus::mnSectorMntr, true);
        ShowForSession(menus::mniInstruments, false);
        ShowForSession(menus::mniCommMargins, false);
    }
}

void SetMenuVisibility() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    main->MenuTB()->setEnabled(false);
    // Every item, not only the top menus: a shortcut or a submenu reached another way would act.
    for (QAction* action : main->findChildren<QAction*>()) {
        // An item whose text is a lone dash counts as a separator; EnableMenusAfterLogon skips the
        // same ones.
        if (!action->isSeparator() && action->text() != QLatin1String("-")) {
            action->setEnabled(false);
        }
    }
    // A lock taken during a modify belongs to the session that has ended.
    forms::ForgetMenuTreeState(*main);
    mdlMain::MenusLocked() = false;
    // Has to follow the sweep above, which would disable these items again. The same holds for the
    // help items at the end.
    for (const char* name : {menus::mnuFile, menus::mniLogOn, menus::mniExit1, menus::mni_links}) {
        Enable(*main, name, true);
    }
    // Asks only for a quick entry window that has already been built, so that a log-off does not
    // create one just to hide it.
    if (frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>()) {
        quick->Hide();
    }
    // The session that has just ended decides: before the first log-on, no Rix market.
    PrepareSessionMenus();
    for (const char* name : {menus::mni_TermsandCondition, menus::mni_Disclaimer, menus::mnuHelp,
                             menus::miContents, menus::miAbout}) {
        Enable(*main, name, true);
    }
}

// Works by exception: first everything that is disabled is enabled, then the items that do not fit
// the market or the session are closed. A new exception must go below the two loops, or into kKept
// if other code decides it.
void EnableMenusAfterLogon() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    main->MenuTB()->setEnabled(true);
    forms::ForgetMenuTreeState(*main);
    mdlMain::MenusLocked() = false;
    const bool funds = refdata::Settings().Enabled(refdata::Market::Mf);
    // The items the after-log-on work decides by user type, role and segment.
    static const QStringList kKept = {
        menus::mniDealerRisk,   menus::mniOnlineFund, menus::mniReconnect,
        menus::mniTransTracker, menus::mniDP,         menus::mniReturn,
        menus::mniTaxStatement, menus::mniAccStmt,    menus::mniCommMargins};
    for (QAction* action : main->findChildren<QAction*>()) {
        // An item in kKept is left exactly as it stands, enabled or not, so this loop cannot
        // overrule the decision made elsewhere.
        if (action->isSeparator() || action->text() == QLatin1String("-") || action->isEnabled() ||
            kKept.contains(action->objectName())) {
            continue;
        }
        action->setEnabled(true);
    }
    for (QMenu* menu : main->findChildren<QMenu*>()) {
        // The names in kKept may belong to a submenu as well as to a single item, so the menus are
        // checked against the same list by their own object names.
        if (!kKept.contains(menu->objectName())) {
            menu->setEnabled(true);
            menu->menuAction()->setEnabled(true);
        }
    }
    if (RixSession()) {
        // A Rix session does not see these items at all, while on other markets the ledger and
        // contract items stay visible but disabled.
        for (const char* name : {menus::mniLedger, menus::mniContract, menus::mniCommMargins}) {
            ShowForSession(name, false);
        }
        Enable(*main, menus::mniCTOD, false);
    } else {
        Enable(*main, menus::mniLedger, false);
        Enable(*main, menus::mniContract, false);
    }
    // Logging on a second time is barred while the session runs; SetMenuVisibility enables the
    // item again.
    Enable(*main, menus::mniLogOn, false);
    if (!funds) {
        // The items under it too: a shortcut of a disabled menu's item would still act.
        Enable(*main, menus::mniFundOrders, false);
        if (QMenu* fundsMenu = main->Menu(menus::mniFundOrders)) {
            for (QAction* a : fundsMenu->actions()) {
                a->setEnabled(false);
            }
        }
    }
}

QString GetWebBaseURL() {
    return web::WebBaseURL();
}

// The list returned starts and ends with an empty string, so the ids sit at positions 1 to
// WatchSymbolCount. Two usable entries give four strings and a count of 2; an empty section gives
// two empty strings and a count of 0.
QStringList GetMyWatchUSymbols(const QString& section, bool symbolKeys) {
    MainState& state = State();
    // Set to zero before anything is read, so that a section without usable entries cannot leave
    // the count of an earlier watch for CallPrepareGetsnapshot.
    state.WatchSymbolCount = 0;
    QStringList list{QString()};
    err::Guard(QStringLiteral("mdlMainGenericCode.GetMyWatchUSymbols"), [&] {
        const files::IniFile& ini = mdlMain::WatchListIni();
        const QStringList keys = ini.keys(section);
        // A list that holds unique symbols is read by them; symbols alone resolve only where
        // their market can find them.
        if (symbolKeys && std::any_of(keys.begin(), keys.end(), [](const QString& k) {
                return k.startsWith(QLatin1Char('U'));
            })) {
            // One key with a U switches the whole list over. With the keys U1, S1 and S2 only U1
            // is read and the two symbols are passed over.
            symbolKeys = false;
        }
        QStringList seen;
        for (const QString& key : keys) {
            if (!symbolKeys && key.startsWith(QLatin1Char('U'))) {
                const QString unique = ini.read(section, key);
                // An id of a segment that is not enabled is dropped and not counted, so the count
                // always matches the ids in the list.
                if (mdlLineReader::IsUniqueIDSegmentEnabled(unique)) {
                    list << unique;
                    ++state.WatchSymbolCount;
                }
            } else if (symbolKeys && key.startsWith(QLatin1Char('S'))) {
                // Only the first part of the entry is the symbol. value(0) yields an empty string
                // where there is no part, and the terminator is removed so that the comparison and
                // the lookup see the bare text.
                QString symbol = modStrings::SplitString(ini.read(section, key), u"/", u"\\")
                                     .value(0)
                                     .remove(modStrings::kTerminator);
                if (seen.contains(symbol, Qt::CaseInsensitive)) {
                    continue;
                }
                // Noted before the lookup, so a symbol that cannot be resolved is not looked up
                // again when it is repeated. Case does not matter: ABC and abc count as one.
                seen << symbol;
                const QString unique = mdlLineReader::GetUniqueIDBySymbol(symbol, 1);
                if (!unique.isEmpty()) {
                    list << unique;
                    ++state.WatchSymbolCount;
                }
            }
        }
    });
    list << QString();
    return list;
}

// Returns null while the navigation window is not loaded, and does not load it, so callers have to
// check.
QListWidget* WatchListBox() {
    auto* navigation = modules::LoadedWindowOrNull<frmMwNavigatiion>();
    return navigation != nullptr ? navigation->lstWatchName() : nullptr;
}

void FillWatchMenu(const QStringList& names) {
    RebuildWatchMenu(names);
}

// Relies on the count left by the latest GetMyWatchUSymbols call; with no symbols there is nothing
// to ask a snapshot for.
void CallPrepareGetsnapshot() {
    if (State().WatchSymbolCount > 0) {
        frmMW::PrepareGetsnapshot();
    }
}

void OpenDefaultMW(const QString& theme) {
    err::Guard(QStringLiteral("mdlMainGenericCode.OpenDefaultMW"), [&] {
        if (!QFileInfo::exists(session::ConfigFilePath(QStringLiteral("MW.INI")))) {
            return;
        }
        QString section;
        // The first section whose name contains the marker wins, as in "Metals (DEFAULT)"; the
        // match is case-sensitive and later sections are not looked at.
        for (const QString& name : mdlMain::WatchListIni().sections()) {
            if (name.contains(QLatin1String("(DEFAULT)"))) {
                section = name;
                break;
            }
        }
        if (section.isEmpty()) {
            return;
        }
        // The theme serves only the check on the number of watches here; CallMyWatch receives just
        // the ids.
        const QString chosen = theme.isEmpty() ? QStringLiteral("Pelk CLASSIC") : theme;
        if (!frmMW::CheckMaximumWatches(section, chosen)) {
            return;
        }
        // Asks for symbol keys, but the list is still read by unique ids if it holds any. The call
        // also sets the count that the next line depends on, so the two must keep this order.
        frmMW::CallMyWatch(GetMyWatchUSymbols(section, true));
        CallPrepareGetsnapshot();
    });
}

}  // namespace mdlMainGenericCode
