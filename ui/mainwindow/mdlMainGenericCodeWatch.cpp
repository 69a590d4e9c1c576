// The watch-list and quote commands of the main window and its pop-up menu commands.

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaObject>

#include <stdexcept>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "depth/frmQuickWatch.h"
#include "instruments/frmInstrumentSelect.h"
#include "instruments/frmSecurityInfo.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmGraph.h"
#include "market/frmPriceGraph.h"
#include "market/frmTickerSettings.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WorkspaceCalls.h"
#include "watch/WatchCommands.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchListStore.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "web/frmCompanyDetailsWeb.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

// Carries out the main window's watch-list, quote, graph and statistics commands, and binds the
// pop-up menu items to them. Watch commands read the focused frmMW, either by running its own
// command or by taking field text from its grid; several first ask which form is active, because
// showing another window changes that answer. A new list name passes from prompt to check to
// store, then to the navigation list, a watch window and the mniWatch menu array.
// RegisterMdlMainGenericCodeWatch must run before the pop-up procedures can be found by name.
const QString kDefaultMark = QStringLiteral("(DEFAULT)");
const QString kOpenTitle = QStringLiteral("Open Watch List");

// Compares the exact, case-sensitive form name. The answer changes as soon as another window is
// shown, so callers that depend on where the command started must ask first.
bool ActiveIs(const char* form) {
    return forms::FormRegistry::ActiveFormName() == QLatin1String(form);
}

// frmMW::FocusedWatch gives the watch's identity and Window turns it into a pointer. The result
// can be null, which the callers below test for. It does not depend on the active form, so it can
// be used after another window has been shown.
frmMW* FocusedWatch() {
    return frmMW::Window(frmMW::FocusedWatch());
}

// Returns the named grid field of the focused watch as text. With no focused watch it returns an
// empty string, so a caller cannot tell that case from an empty cell.
QString Field(const char* name) {
    frmMW* w = FocusedWatch();
    return w != nullptr ? w->grdMW().GetFieldbyName(QString::fromLatin1(name)) : QString();
}

// The navigation window's list of watch names once the window has loaded it; a window only
// built has an empty list, which is not "no watch lists".
QListWidget* NavigationList() {
    return WatchListBox();
}

// Does nothing when no watch has focus, so menu items can call it without a check of their own.
void RunOnFocused(const QString& command) {
    if (frmMW* w = FocusedWatch()) {
        w->RunCommand(command);
    }
}

void RunOnFocused(watch::PopupCommand command) {
    if (frmMW* w = FocusedWatch()) {
        w->RunPopupCommand(command);
    }
}

// A new element of mniWatch beside element 0.
void AddWatchMenuItem(const QString& caption) {
    // The new element copies its place from element 0: without the main window or that element
    // there is no menu to insert into, and nothing is added.
    frmMainRix* main = frmMainRix::Existing();
    QAction* first = main != nullptr ? main->ArrayItem(menus::mniWatch, 0) : nullptr;
    if (first == nullptr) {
        return;
    }
    // The next free index is one above the highest in use, not the number of items. With elements
    // 0, 1 and 4 present the new one gets 5, so hidden elements keep their index and it is never
    // handed out twice.
    int upper = 0;
    for (QAction* a : main->findChildren<QAction*>(menus::mniWatch)) {
        upper = std::max(upper, a->property("Index").toInt());
    }
    // A single ampersand in menu text marks a shortcut key, so it is doubled for display: "A&B"
    // becomes "A&&B". ListName below keeps the plain name, which is what lookups compare. The main
    // window is the parent and owns the action.
    auto* item = new QAction(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")), main);
    item->setObjectName(menus::mniWatch);
    item->setProperty("Index", upper + 1);
    item->setProperty("ListName", caption);
    // Element 0 may sit in more than one menu; the same action is inserted in each menu that holds
    // it.
    for (QObject* owner : first->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            // After the last list already in the menu, so the lists stay above the separator
            // and the board watches.
            const QList<QAction*> actions = menu->actions();
            qsizetype last = actions.indexOf(first);
            for (qsizetype i = last + 1; i < actions.size(); ++i) {
                if (actions[i]->objectName() == QLatin1String(menus::mniWatch)) {
                    last = i;
                }
            }
            // With the menu [list 0, list 1, separator, board], last ends at 1 and the item goes
            // before the separator at position 2. If the last list ends the menu, the null
            // argument makes insertAction append.
            menu->insertAction(last + 1 < actions.size() ? actions[last + 1] : nullptr, item);
        }
    }
    const int index = upper + 1;
    // The index is captured by value because the local is gone when the item is clicked. Passing
    // main as context drops the connection when the main window is destroyed.
    QObject::connect(item, &QAction::triggered, main,
                     [index] { RunCommand(menus::mniWatch, index); });
    item->setVisible(true);
}

// The list is stored before CheckMaximumWatches is asked, so when that returns false the name is
// already saved but CallMyWatch is not run and no menu item is added. The snapshot is prepared
// only after the watch has been called up, and only if scrips are open.
void OpenNewList(const QString& name) {
    watch::lists::SaveWatchList(name);
    if (!frmMW::CheckMaximumWatches(name)) {
        return;
    }
    frmMW::CallMyWatch(watch::lists::GetMyWatchUSymbols(name));
    AddWatchMenuItem(name);
    if (watch::lists::OpenedScripCount() > 0) {
        frmMW::PrepareGetsnapshot();
    }
}

}  // namespace

// Makes the mniWatch array match the given names in order: element 0 is reused and relabelled
// because AddWatchMenuItem needs it as its anchor, while elements from 1 up are discarded and made
// again. For names A, B, C the indexes become 0, 1, 2.
void RebuildWatchMenu(const QStringList& names) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    for (QAction* a : main->findChildren<QAction*>(menus::mniWatch)) {
        if (a->property("Index").toInt() >= 1) {
            a->setVisible(false);
            a->deleteLater();
            // deleteLater leaves the action a child of the main window until the event loop runs.
            // Clearing its name keeps it out of the findChildren search in AddWatchMenuItem;
            // otherwise old elements 1 to 3 would make the first new one number 4.
            a->setObjectName(QString());
        }
    }
    if (names.isEmpty()) {
        return;
    }
    if (QAction* first = main->ArrayItem(menus::mniWatch, 0)) {
        first->setText(QString(names[0]).replace(QLatin1Char('&'), QLatin1String("&&")));
        first->setProperty("ListName", names[0]);
        first->setVisible(true);
    }
    for (qsizetype i = 1; i < names.size(); ++i) {
        AddWatchMenuItem(names[i]);
    }
}

// Matches on the ListName property, not the displayed text, whose ampersands are doubled. The
// items are hidden rather than deleted, so their indexes stay taken and the other elements keep
// theirs.
void HideWatchMenuItems(const QString& name) {
    if (frmMainRix* main = frmMainRix::Existing()) {
        for (QAction* a : main->findChildren<QAction*>(menus::mniWatch)) {
            if (a->property("ListName").toString() == name) {
                a->setVisible(false);
            }
        }
    }
}

// Prefers the navigation window's list and falls back to the store only when that list is not
// available. A loaded list with no rows returns an empty result without asking the store.
QStringList WatchListNames() {
    if (QListWidget* list = NavigationList()) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    return watch::lists::GetWatchList();
}

// Returns the name in upper case and trimmed, or an empty string when it is blank, refused or
// already taken. A blank name is dropped without a message, which also covers a cancelled prompt;
// the other two refusals tell the user.
QString CheckNewWatchName(const QString& typed, const QStringList& existing, const QString& title) {
    const QString name = typed.toUpper().trimmed();
    if (name.isEmpty()) {
        return {};
    }
    for (const QChar c : name) {
        // Input is already upper case, so testing A to Z is enough for Latin letters: "my1" passes
        // as "MY1", while "MY 1" fails on the inner space.
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z'))) {
            prompt::MsgBox(QStringLiteral("Special characters not allowed"), prompt::vbInformation,
                           title);
            return {};
        }
    }
    // The loop takes each entry by value because remove changes the string. Stripping the mark
    // lets "ABC(DEFAULT)" count as a duplicate of "ABC".
    for (QString entry : existing) {
        if (entry.remove(kDefaultMark) == name) {
            prompt::MsgBox(QStringLiteral("Watch list already exists. Select different name."),
                           prompt::vbCritical, QStringLiteral("Add New Watchlist Error"));
            return {};
        }
    }
    return name;
}

// Asks until the text fits in 10 characters; empty when cancelled.
static QString AskWatchName() {
    funds::AllowDigitsInName() = true;
    for (;;) {
        const std::optional<QString> text = prompt::Prompt().input(
            QStringLiteral("Enter New Market Watch Name"), QStringLiteral("WatchName"), QString());
        if (!text) {
            funds::AllowDigitsInName() = false;
            return {};
        }
        // The length is measured before trimming, so ten letters followed by a space count as 11
        // and the question is asked again.
        if (text->size() <= 10) {
            return *text;
        }
        prompt::MsgBox(QStringLiteral("Type a Watch Name(less than 10 characters) to open."),
                       prompt::vbInformation, kOpenTitle);
    }
}

void fnNewMarketWatch() {
    try {
        const QString name = CheckNewWatchName(AskWatchName(), WatchListNames(), kOpenTitle);
        if (name.isEmpty()) {
            return;
        }
        // The navigation list is extended only if it is loaded; the name is stored by OpenNewList
        // in either case.
        if (QListWidget* list = NavigationList()) {
            list->addItem(name);
        }
        OpenNewList(name);
    } catch (const std::exception& e) {
        prompt::MsgBox(QStringLiteral("new_Click ") + QString::fromUtf8(e.what()),
                       prompt::vbOKOnly);
    }
}

void fnmniWatch(int index) {
    frmMainRix* main = frmMainRix::Existing();
    QAction* item = main != nullptr ? main->ArrayItem(menus::mniWatch, index) : nullptr;
    if (item == nullptr) {
        return;
    }
    // Element items carry the plain name in ListName. An item without that property falls back to
    // its text with the doubled ampersands undone, so "A&&B" is looked up as "A&B".
    const QString caption =
        item->property("ListName").isValid()
            ? item->property("ListName").toString()
            : QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&"));
    // The navigation window is loaded first so that its list is filled before the search. The
    // watch is then opened by selecting its row and running the window's own Command4_Click, which
    // therefore must come last.
    modules::LoadedWindow<frmMwNavigatiion>();
    if (QListWidget* list = NavigationList()) {
        // Clearing the selection first means that a caption not found in the list leaves no row
        // selected, instead of the one chosen earlier.
        list->setCurrentRow(-1);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text() == caption) {
                list->setCurrentRow(i);
                break;
            }
        }
    }
    forms::FormRegistry::Get<frmMwNavigatiion>().Command4_Click();
}

// Only a start from a watch window fills in a symbol and its prices; from elsewhere the window is
// shown with what it already holds. The caption is built last because it is read back from the
// controls.
void fnQuickWatch() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fnQuickWatch"), [] {
        frmQuickWatch& quick = modules::LoadedWindow<frmQuickWatch>();
        if (ActiveIs("frmMW")) {
            quick.Hide();
            quick.Show();
            if (session::IsEdition(Edition::Mbrtl)) {
                quick.edtSymbol().setText(Field("Symbol"));
            } else if (session::IsEdition(Edition::Ulvan)) {
                // Symbol "ABC" in scrip group "X" becomes "ABC (X)". In editions other than these
                // two the symbol box keeps its text.
                quick.edtSymbol().setText(Field("Symbol") + QStringLiteral(" (") +
                                          Field("ScripGroup") + QLatin1Char(')'));
            }
            quick.edtSymbol().setText(
                quick.edtSymbol().text().replace(QLatin1String("&&"), QLatin1String("&")));
            quick.lstDisp().setVisible(false);
            quick.ShowQuote(Field("BuyPrice"), Field("SellPrice"), Field("LTP"));
        } else if (ActiveIs("frmQuickWatch")) {
            quick.Hide();
            quick.Show();
        } else {
            quick.Hide();
            quick.Show();
            quick.widget()->raise();
        }
        quick.setCaption(QStringLiteral("Quick Watch - [") + quick.cmbexcode().currentText() +
                         QLatin1Char('/') + quick.cmbProduct().currentText() +
                         QStringLiteral("] - ") + quick.edtSymbol().text());
    });
}

// Opens the price graph for the focused watch's row. Row fields are read first, then the window is
// shown, then exchange, product and symbol are set in that order, and Go runs last so it works on
// the finished selection.
void fnmPriceGraph() {
    err::Guard(QStringLiteral("mdlMainGenericCodes.fnmPriceGraph"), [] {
        const QString exchange = Field("Exchange");
        const QString unique = Field("UniqueSymbol").trimmed();
        // The names of exchanges 7 and 8, the two Rix markets.
        const QString seven = mdlEnum::GetExchangeName(7);
        const QString eight = mdlEnum::GetExchangeName(8);
        QString display = mdlLineReader::GetSymbolByUniqueID(unique).trimmed();
        if (exchange != seven) {
            display += QStringLiteral(" (") + mdlLineReader::GetSeriesByUniqueID(unique) +
                       QLatin1Char(')');
        }
        frmPriceGraph& graph = modules::LoadedWindow<frmPriceGraph>();
        if (exchange == eight) {
            graph.SetBoardCode(mdlGenericCodes::GetBoardCode(Field("Board")));
        }
        // Asked before the graph is shown: once shown, the graph is the active window.
        const bool fromWatch = ActiveIs("frmMW");
        graph.Show();
        if (ActiveIs("frmPriceGraph")) {
            graph.Hide();
            graph.Show();
        }
        // A market the session switched off (its master failed in a Masters Download) is not
        // in the graph's lists: the graph opens without the row, as from the menu.
        bool offered = !fromWatch || graph.cmbExch().TakesText(exchange);
        if (offered && fromWatch) {
            graph.cmbExch().setText(exchange);
        }
        const bool series = !Field("Series").trimmed().isEmpty();
        // Rows with a series, and rows of exchanges 7 and 8, use EQUITY. For others the product is
        // the first six characters of InSymbol, so "FUTSTKABC" gives "FUTSTK".
        const QString product = series || exchange == seven || exchange == eight
                                    ? QStringLiteral("EQUITY")
                                    : Field("InSymbol").left(6);
        // Chosen after the exchange, whose choice fills the product list.
        offered = offered && graph.cmbProduct().TakesText(product);
        if (!offered) {
            // An emptied symbol box keeps Go from drawing the symbol of an earlier graph under
            // this command.
            graph.txtSymbol().clear();
        } else if (series) {
            graph.cmbProduct().setText(product);
            graph.txtSymbol().setText(display);
        } else {
            graph.cmbProduct().setText(product);
            graph.KeepSymbol();
            graph.txtSymbol().setText(Field("InSymbol"));
        }
        graph.cmdGo_Click();
        if (graph.isMinimized()) {
            graph.showNormal();
        }
    });
}

void fnmniPriceGraph() {
    err::Guard(modules::MenuItemProcedure(menus::mniPriceGraph),
               [] { ShowAndRaise(modules::LoadedWindow<frmPriceGraph>()); });
}

// Acts only while a watch window is the active form, unlike the pop-up's Market Depth item, which
// goes straight to the focused watch.
void fnmniMarketDepth() {
    if (!ActiveIs("frmMW")) {
        return;
    }
    if (frmMW* w = FocusedWatch()) {
        w->miMarketDepth_Click();
    }
}

void fnmniInstruments() {
    frmInstrumentSelect& search = modules::LoadedWindow<frmInstrumentSelect>();
    search.setCaption(session::IsEdition(Edition::Mbrtl)
                          ? QStringLiteral("Add Scrip to market watch")
                          : QStringLiteral("Instrument Search"));
    prompt::Prompt().showModal(search);
}

void IndicesGraph() {
    fnmniIndexGraph();
    // The index graph is the window frmGraph; Go draws it.
    if (frmGraph* graph = modules::LoadedWindowOrNull<frmGraph>();
        graph != nullptr && graph->Visible()) {
        graph->cmdGo_Click();
    }
}

namespace {

// From a watch window the focused watch shows the details of its own row; from elsewhere the
// details page opens at its index page. The page is looked up by caption first, so one already
// open is reused.
void CompanyDetailsFromWatch() {
    err::Guard(QStringLiteral("frmMainRix.mnuCompanyDetailsMW_Click"), [] {
        forms::FormBase* page =
            forms::FormRegistry::FindByCaption(QStringLiteral("Company Details"));
        if (page == nullptr) {
            page = &modules::LoadedWindow<frmCompanyDetailsWeb>();
        }
        if (!ActiveIs("frmMW")) {
            if (page == nullptr) {
                return;
            }
            forms::Expect<frmCompanyDetailsWeb>(*page).NavigateURL(QStringLiteral("index.html"));
            if (!page->Visible()) {
                page->Show();
            }
            return;
        }
        RunOnFocused(QStringLiteral("ShowCompanyDetails"));
    });
}

void TickerSettings() {
    prompt::Prompt().showModal(modules::LoadedWindow<frmTickerSettings>());
}

// Takes the symbol from the active depth window and shows its statistics. The form is fetched
// before frmSecurityInfo is loaded and shown, since that would become the active form.
void InstrumentStatistics() {
    forms::FormBase* depth = forms::FormRegistry::ActiveForm();
    if (depth == nullptr) {
        return;
    }
    QString symbol;
    if (session::IsEdition(Edition::Ulvan)) {
        QString unique = modules::Depth().DepthSymbol(*depth);
        // The depth module is asked first and the IPO module only if it has no symbol for this
        // form. The id is then turned into "name (series)"; an unknown id leaves the symbol empty.
        if (unique.isEmpty()) {
            unique = modules::Ipo().IpoDepthSymbol(*depth);
        }
        unique = unique.trimmed();
        const QString name = mdlLineReader::GetSymbolByUniqueID(unique).trimmed();
        if (!unique.isEmpty() && !name.isEmpty()) {
            symbol = name + QStringLiteral(" (") + mdlLineReader::GetSeriesByUniqueID(unique) +
                     QLatin1Char(')');
        }
    } else {
        const QString caption = depth->Caption();
        // The symbol follows the last "] -" in the caption. In "Depth [EQ] - ABC" the match is at
        // 9 and the text is taken from 13, past the three matched characters and a space. Without
        // a match the symbol is empty.
        const qsizetype at = caption.lastIndexOf(QStringLiteral("] -"));
        symbol = at < 0 ? QString() : caption.mid(at + 4, 50).trimmed();
    }
    frmSecurityInfo& stats = modules::LoadedWindow<frmSecurityInfo>();
    stats.Show();
    stats.edtSymbol().setText(symbol);
    stats.Refresh();
    stats.Hide();
    stats.Show();
}

void Reposition() {
    modules::Workspace().RepositionForms();
}

}  // namespace

void RegisterMdlMainGenericCodeWatch() {
    // A pop-up item's procedure.
    const auto reg = [](const char* item, std::function<void()> f) {
        Procedures::Register(modules::PopupItemProcedure(QLatin1String(item)), std::move(f));
    };
    // The watch's context menu: the focused watch's own command.
    using watch::PopupCommand;
    const std::pair<const char*, PopupCommand> onWatch[] = {
        {menus::miAddScrip, PopupCommand::AddScrip},
        {menus::miRemoveScrip, PopupCommand::RemoveScrip},
        {menus::mniSaveScrip, PopupCommand::SaveScrip},
        {menus::mniCustomize, PopupCommand::Customize},
        {menus::miExport, PopupCommand::Export},
        {menus::miThemeEditor, PopupCommand::ThemeEditor},
        {menus::miMarketDepth, PopupCommand::MarketDepth},
        {menus::miNBDepth, PopupCommand::NBDepth},
        {menus::miOptionChain, PopupCommand::OptionChain},
        {menus::mniInstrument, PopupCommand::Instrument},
        {menus::mniContractDet, PopupCommand::ContractDetails},
        {menus::mniQuickAdd, PopupCommand::QuickAdd},
    };
    for (const auto& entry : onWatch) {
        // The command is copied so that each registered procedure holds its own value after the
        // loop and the table are gone.
        const PopupCommand c = entry.second;
        reg(entry.first, [c] { RunOnFocused(c); });
    }
    reg(menus::mniSaveAs, [] { fnmniSaveAs(); });
    reg(menus::mnuSectorStatistics, [] { RunCommand(menus::mniSectorStatistics); });
    // The watch's F9 (editions 1 and 2) and its pop-up item run the menu's market statistics
    // commands by name.
    reg(menus::mniMarketStatistics,
        [] { Procedures::Call(modules::MenuItemProcedure(menus::mniMarketStatistics)); });
    reg(menus::mniMarketStatistic,
        [] { Procedures::Call(modules::MenuItemProcedure(menus::mniMarketStatistic)); });
    reg(menus::mnuCompanyDetailsMW, [] { CompanyDetailsFromWatch(); });
    reg(menus::mIndexGraph, [] { IndicesGraph(); });
    // The ticker menus.
    reg(menus::mnuTickerSettings, [] { TickerSettings(); });
    reg(menus::mnuCustomiseTickerSettings, [] { TickerSettings(); });
    reg(menus::mnuCloseTicker, [] {
        RunCommand(menus::mniMarketTicker);
        Reposition();
    });
    reg(menus::mnuCloseCustomiseTicker, [] {
        if (frmMainRix* main = frmMainRix::Existing()) {
            if (QAction* a = main->Action(menus::mniCustomiseTicker)) {
                // setChecked does not emit triggered, so clearing the mark does not run the menu
                // command; the window is unloaded separately below, and only if it is already
                // loaded.
                a->setChecked(false);
            }
        }
        if (frmCustomiseTicker* t = modules::LoadedWindowOrNull<frmCustomiseTicker>()) {
            t->unloadForm();
        }
        Reposition();
    });
    // The depth grid menu.
    reg(menus::mnuStkQtBuy, [] { RunCommand(menus::mniEQBuyOrder); });
    reg(menus::mnuStkQtSell, [] { RunCommand(menus::mniEQSellOrder); });
    reg(menus::mnuStkQtInstStat, [] { InstrumentStatistics(); });
    reg(menus::mnuStkQtTrades, [] {});
}

}  // namespace mdlMainGenericCode
