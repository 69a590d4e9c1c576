// The routines of mdlMain that act on many windows at once: the main-menu lock during an order
// modification, the font of the book grids and the log-off reset of the investor-bound windows.

#include <QAction>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowTools.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbNumber.h"
#include "shell/modules/ByNameTables.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainWindows.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

namespace mdlMain {
namespace {

const QString kMainWindow = QStringLiteral("frmMainRix");
const QString kMessageWindow = QStringLiteral("frmMessageWindow");

// The main window's menus a lock greys, by the names of the menu table.
const QStringList& LockedMenus() {
    static const QStringList names = {
        menus::mnuMarkets,  menus::mnuTrading,    menus::mniMfipo,
        menus::mnuTransfer, menus::mnuStatements, menus::miView,
        menus::mniWindow,   menus::mnuHelp,       menus::mniInvestorDetails};
    return names;
}

void SetMainMenusEnabled(bool enabled) {
    modules::Market().SetIndexPanelEnabled(enabled);
    modules::Messages().SetIndexConfigEnabled(enabled);
    modules::MainWindowCalls* mainWindow = modules::BuiltMainWindow();
    if (mainWindow == nullptr) {
        MenusLocked() = !enabled;
        return;
    }
    QWidget& main = *mainWindow->Widget();
    mainWindow->MenuTB()->setEnabled(enabled);
    const QStringList& locked = LockedMenus();
    // Every menu item of the main window is visited; only those names are touched. A top menu
    // takes its whole tree with it, so that no shortcut below it fires.
    // A menu already in that state is left alone, so that a second unlock does not enable the
    // items that were greyed before the lock.
    for (QMenu* menu : main.findChildren<QMenu*>()) {
        if (locked.contains(menu->objectName()) && menu->isEnabled() != enabled) {
            forms::SetMenuTreeEnabled(menu, enabled);
        }
    }
    for (QAction* action : main.findChildren<QAction*>()) {
        if (locked.contains(action->objectName())) {
            action->setEnabled(enabled);
        }
    }
    MenusLocked() = !enabled;
}

grid::DataGrid* GridOf(const QString& form, const QString& grid) {
    forms::FormBase* window = modules::FormNamed(form);
    return window != nullptr ? &forms::Control<grid::DataGrid>(*window->widget(), grid) : nullptr;
}

// What the log-off reset does to one investor-bound window, in this order: its investor boxes
// emptied and enabled, its print button off (named as the window spells it), grids closed, grids
// closed and opened again (empty and usable), its height set, its carry-forward grid cut, its own
// unload step run. The names are the windows' own; the by-name tables hold them (ByNameTables.h).
struct ResetRow {
    const char* form;
    std::vector<const char*> investorBoxes;
    std::vector<const char*> closedGrids = {};
    std::vector<const char*> emptiedGrids = {};
    const char* printButton = nullptr;
    int heightTwips = 0;
    const char* flexGrid = nullptr;
    const char* procedure = nullptr;
};

const std::vector<ResetRow>& ResetRows() {
    static const std::vector<ResetRow> rows = {
        {"frmInvestorOrdBook_Split", {"edtInvestorID"}, {"grdThis", "grdThis1"}},
        {"frmInvestorTradeBook_Split", {"edtInvestorID"}, {"grdThis", "grdThis1"}},
        {"frmInvestorOrdBook", {"edtInvestorID"}, {"grdThis"}},
        {"frmInvestorTradeBook", {"edtInvestorID"}, {"grdThis"}},
        {"frmInvesterSpdQuery", {"edtInvestorID"}, {"grdThis"}},
        {"frmBulkDelete", {"edtInvestorID"}},
        {"frmCashStatement", {"cmbInvestorID"}, {}, {}, nullptr, 1200},
        {"frmMarginStatement", {"cmbInvestorID"}, {}, {}, nullptr, 1200},
        {"frmStockStatement", {"cmbInvestorID"}, {}, {}, "cmdPrint", 0, nullptr, "BeforeUnLoad"},
        {"frmStockTransfer", {"cmbInvestorID"}, {}, {}, nullptr, 0, nullptr, "BeforeUnLoad"},
        {"frmPayinPayout", {"cmbInvestorID"}, {}, {}, nullptr, 0, nullptr, "BeforeUnLoad"},
        {"frmCashTransfer", {"cmbInvestorID"}, {}, {}, nullptr, 0, nullptr, "BeforeUnLoad"},
        {"frmFnoMarginCons", {"cmbInvestorID"}, {}, {}, nullptr, 1200, "grdCarryFwd"},
        {"frmConversionLookup", {"cmbInvestorID"}, {"grdConversionLookup"}, {}, "cmdprint"},
        // The exercise position tab is never shown nor filled: the window builds no grid there.
        {"frmExerciseRequest",
         {"edtOrdClientID", "edtAssClientID", "edtInvestorID"},
         {"grdExAssign", "Grdord"}},
        {"frmOptionChain", {}, {"grdOPC"}},
        {"frmEquityMargins", {"cmbInvestorID"}, {}, {"grdEqMargin"}, "cmdprint"},
        {"frmEqOrderPosition",
         {"cmbInvestorID"},
         {},
         {"grdEqPos", "grdEqOrder", "grdEqPL"},
         "cmdPrint"},
        {"frmFNOTradePosition", {"cmbInvestorID"}, {}, {"grdFnoPos", "grdFnoOrder", "grdFnoPL"}},
    };
    return rows;
}

QStringList Names(const std::vector<const char*>& names) {
    QStringList list;
    for (const char* name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

void ClearInvestorField(QWidget& w, const QString& name) {
    modules::SetEnabled(w, name, true);
    modules::SetText(w, name, QString());
}

// Closed and opened again: empty and usable.
void EmptyGrid(QWidget& w, const QString& name) {
    grid::MemTable& table = forms::Control<grid::DataGrid>(w, name).table();
    table.close();
    table.open();
}

void ApplyReset(const ResetRow& row, forms::FormBase& form) {
    QWidget& w = *form.widget();
    for (const char* box : row.investorBoxes) {
        ClearInvestorField(w, QString::fromLatin1(box));
    }
    if (row.printButton != nullptr) {
        modules::SetEnabled(w, QString::fromLatin1(row.printButton), false);
    }
    for (const char* name : row.closedGrids) {
        forms::Control<grid::DataGrid>(w, QString::fromLatin1(name)).table().close();
    }
    for (const char* name : row.emptiedGrids) {
        EmptyGrid(w, QString::fromLatin1(name));
    }
    if (row.heightTwips > 0) {
        form.Move(form.Left(), form.Top(), form.Width(), row.heightTwips);
    }
    if (row.flexGrid != nullptr) {
        forms::Control<grid::FlexGrid>(w, QString::fromLatin1(row.flexGrid)).setRows(4);
    }
    if (row.procedure != nullptr) {
        modules::CallMethod(w, row.procedure);
    }
}

void ResetMessageWindow(forms::FormBase&) {
    modules::Messages().ClearForNextUser();
}

// Every ticket hands its investor box over, whatever it calls it: an investor's session locked
// it on his own account, and the next user's session must find it open and empty.
void UnlockInvestorBox(forms::FormBase& f) {
    auto* ticket = dynamic_cast<OrderTicket*>(&f);
    if (QLineEdit* box = ticket != nullptr ? ticket->InvestorBox() : nullptr) {
        box->setEnabled(true);
        box->clear();
    }
}

// The quick entry stays loaded for the next session: nothing typed into it stays either.
void ResetQuickEntry(forms::FormBase& f) {
    if (auto* ticket = dynamic_cast<OrderTicket*>(&f)) {
        ticket->ClearFields();
    }
}

using Reset = std::function<void(forms::FormBase&)>;

const std::map<QString, Reset>& ResetTable() {
    static const std::map<QString, Reset> table = [] {
        std::map<QString, Reset> t;
        for (const ResetRow& row : ResetRows()) {
            t[QString::fromLatin1(row.form)] = [&row](forms::FormBase& f) { ApplyReset(row, f); };
        }
        t[kMessageWindow] = ResetMessageWindow;
        t[QStringLiteral("frmQOrderEntry")] = ResetQuickEntry;
        return t;
    }();
    return table;
}

// The grids of the order, trade and order-history windows that take the book font.
constexpr const char* kFontGrids[][2] = {
    {"frmEQOrdBook", "grdThis"},
    {"frmEQOrdBook_Split", "grdThis"},
    {"frmEQOrdBook_Split", "grdThis1"},
    {"frmEQTradeBook", "grdThis"},
    {"frmEQTradeBook_Split", "grdThis"},
    {"frmEQTradeBook_Split", "grdThis1"},
    {"frmInvestorOrdBook", "grdThis"},
    {"frmInvestorOrdBook_Split", "grdThis"},
    {"frmInvestorOrdBook_Split", "grdThis1"},
    {"frmInvestorTradeBook", "grdThis"},
    {"frmInvestorTradeBook_Split", "grdThis"},
    {"frmInvestorTradeBook_Split", "grdThis1"},
    {"frmOrderTrail", "grdHist"},
};

constexpr const char* kSessionCounters[] = {
    "TotSqty", "TotBqty",  "TBQty",    "TSQty",    "TFBQty",    "TFSQty",   "TNBQty",
    "TNSQty",  "TotFBqty", "TotFSqty", "TotNBqty", "TotNSqty",  "TotCBqty", "TotCSqty",
    "TCBQTY",  "TCSQTY",   "TMCBQTY",  "TMCSQTY",  "TotMCBqty", "TotMCSqty"};
constexpr const char* kTradeBooks[] = {"frmEQTradeBook", "frmEQTradeBook_Split"};

void ClearSessionTotals() {
    if (forms::FormBase* totals = modules::FormNamed(QStringLiteral("frmTotal"))) {
        EmptyGrid(*totals->widget(), QStringLiteral("grdThis"));
    }
    for (const char* book : kTradeBooks) {
        forms::FormBase* w = modules::FormNamed(QString::fromLatin1(book));
        if (w == nullptr) {
            continue;
        }
        for (const char* counter : kSessionCounters) {
            modules::SetProperty(*w->widget(), counter, 0);
        }
    }
    if (forms::FormBase* main = modules::FormNamed(kMainWindow)) {
        forms::Control<QAction>(*main->widget(), menus::mniServerTime)
            .setText(QStringLiteral("Show System Time"));
    }
}

}  // namespace

bool& MenusLocked() {
    static bool locked = false;
    return locked;
}

void DisableMainMenus() {
    SetMainMenusEnabled(false);
}

void EnableMainMenus() {
    SetMainMenusEnabled(true);
}

void ApplyToGrid(const QString& fontName, const QString& fontSize) {
    err::Guard(QStringLiteral("ApplyToGrid"), [&] {
        // The book grids draw their cells in the theme's grid font.
        // The name first: a size that is no number stops at the first grid, which keeps the name.
        QFont theme = style::ThemeFonts::gridFont();
        theme.setFamily(style::MapFontFamily(fontName));
        style::ThemeFonts::setGridFont(theme);
        for (const auto& [form, name] : kFontGrids) {
            grid::DataGrid* grid = GridOf(QString::fromLatin1(form), QString::fromLatin1(name));
            if (grid == nullptr) {
                continue;
            }
            QTableView& view = *grid->view();
            QFont font = view.font();
            font.setFamily(style::MapFontFamily(fontName));
            view.setFont(font);
            font.setPointSizeF(vb::CDbl(fontSize));
            view.setFont(font);
        }
        theme.setPointSizeF(vb::CDbl(fontSize));
        style::ThemeFonts::setGridFont(theme);
    });
}

void ResetInvestorViews() {
    bool totalsCleared = false;
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() == kMainWindow) {
            continue;
        }
        // Shown, hidden or minimised, a window holds this user's data until it is reset: the
        // next user's session must find none of it. Each instance of a window opened several
        // times is met on its own; one that fails its reset leaves the others' to run.
        err::CatchAndReport(QStringLiteral("mdlMain.ResetInvestorViews ") + form->name(), [&] {
            UnlockInvestorBox(*form);
            const auto row = ResetTable().find(form->name());
            if (row != ResetTable().end()) {
                row->second(*form);
            }
        });
        if (!totalsCleared) {
            ClearSessionTotals();
            totalsCleared = true;
        }
    }
}

void DeclareWindowNames() {
    using modules::MemberKind;
    for (const auto& [form, name] : kFontGrids) {
        modules::DeclareNames(MemberKind::Control, QStringLiteral("mdlMain.ApplyToGrid"),
                              QString::fromLatin1(form), {QString::fromLatin1(name)});
    }
    const QString reader = QStringLiteral("mdlMain.ResetInvestorViews");
    for (const ResetRow& row : ResetRows()) {
        QStringList controls =
            Names(row.investorBoxes) + Names(row.closedGrids) + Names(row.emptiedGrids);
        if (row.printButton != nullptr) {
            controls << QString::fromLatin1(row.printButton);
        }
        if (row.flexGrid != nullptr) {
            controls << QString::fromLatin1(row.flexGrid);
        }
        const QString form = QString::fromLatin1(row.form);
        modules::DeclareNames(MemberKind::Control, reader, form, controls);
        if (row.procedure != nullptr) {
            modules::DeclareNames(MemberKind::Procedure, reader, form,
                                  {QString::fromLatin1(row.procedure)});
        }
    }
    modules::DeclareNames(MemberKind::Control, reader, QStringLiteral("frmTotal"),
                          {QStringLiteral("grdThis")});
    modules::DeclareNames(MemberKind::Control, reader, kMainWindow, {menus::mniServerTime});
    const QString locker = QStringLiteral("mdlMain.SetMainMenusEnabled");
    modules::DeclareNames(MemberKind::Control, locker, kMainWindow, LockedMenus());
    QStringList counters;
    for (const char* counter : kSessionCounters) {
        counters << QString::fromLatin1(counter);
    }
    for (const char* book : kTradeBooks) {
        modules::DeclareNames(MemberKind::Property, reader, QString::fromLatin1(book), counters);
    }
}

}  // namespace mdlMain
