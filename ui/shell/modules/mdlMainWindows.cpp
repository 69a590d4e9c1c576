// The routines of mdlMain that act on many windows at once: the main-menu lock during an order
// modification, the font of the book grids and the log-off reset of the investor-bound windows.

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <map>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowTools.h"
#include "core/vb/VbNumber.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/mdlMain.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

namespace mdlMain {
namespace {

const QString kMainWindow = QStringLiteral("frmMainRix");

void SetMainMenusEnabled(bool enabled) {
    if (forms::FormBase* sensex = modules::FormNamed(QStringLiteral("frmSensex"))) {
        sensex->widget()->setEnabled(enabled);
    }
    if (forms::FormBase* dummy = modules::FormNamed(QStringLiteral("frmDummy"))) {
        forms::Control<QAction>(*dummy->widget(), QStringLiteral("mniConfig")).setEnabled(enabled);
    }
    forms::FormBase* mainForm = modules::FormNamed(kMainWindow);
    if (mainForm == nullptr) {
        MenusLocked() = !enabled;
        return;
    }
    QWidget& main = *mainForm->widget();
    forms::Control<QWidget>(main, QStringLiteral("MenuTB")).setEnabled(enabled);
    static const QStringList kLocked = {
        QStringLiteral("mnuMarkets"),        QStringLiteral("mnuTrading"),
        QStringLiteral("mniMfipo"),          QStringLiteral("mnuTransfer"),
        QStringLiteral("mnuStatements"),     QStringLiteral("miView"),
        QStringLiteral("mniWindow"),         QStringLiteral("mnuHelp"),
        QStringLiteral("mniInvestorDetails")};
    // Every menu item of the main window is visited; only those names are touched. A top menu
    // takes its whole tree with it, so that no shortcut below it fires.
    // A menu already in that state is left alone, so that a second unlock does not enable the
    // items that were greyed before the lock.
    for (QMenu* menu : main.findChildren<QMenu*>()) {
        if (kLocked.contains(menu->objectName()) && menu->isEnabled() != enabled) {
            forms::SetMenuTreeEnabled(menu, enabled);
        }
    }
    for (QAction* action : main.findChildren<QAction*>()) {
        if (kLocked.contains(action->objectName())) {
            action->setEnabled(enabled);
        }
    }
    MenusLocked() = !enabled;
}

grid::DataGrid* GridOf(const QString& form, const QString& grid) {
    forms::FormBase* window = modules::FormNamed(form);
    return window != nullptr ? &forms::Control<grid::DataGrid>(*window->widget(), grid) : nullptr;
}

// What the log-off reset does to one window.
void ClearInvestorField(QWidget& w, const QString& name) {
    modules::SetEnabled(w, name, true);
    modules::SetText(w, name, QString());
}

void CloseGrids(QWidget& w, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        forms::Control<grid::DataGrid>(w, QString::fromLatin1(name)).table().close();
    }
}

// Closed and opened again: empty and usable.
void EmptyGrids(QWidget& w, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        grid::MemTable& table =
            forms::Control<grid::DataGrid>(w, QString::fromLatin1(name)).table();
        table.close();
        table.open();
    }
}

void SetHeight(forms::FormBase& form, int twips) {
    form.Move(form.Left(), form.Top(), form.Width(), twips);
}

void DisablePrint(QWidget& w) {
    modules::SetEnabled(w, QStringLiteral("cmdPrint"), false);
}

// Pane n of the message window's control array Log_txt.
void ClearMessagePane(QWidget& w, int index) {
    for (QWidget* pane : w.findChildren<QWidget*>(QStringLiteral("Log_txt"))) {
        if (pane->property("Index").toInt() == index) {
            modules::SetWidgetText(*pane, QString());
            return;
        }
    }
    err::Raise(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

using Reset = std::function<void(forms::FormBase&)>;

const std::map<QString, Reset>& ResetTable() {
    static const std::map<QString, Reset> table = {
        {QStringLiteral("frmInvestorOrdBook_Split"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("edtInvestorID"));
             CloseGrids(*f.widget(), {"grdThis", "grdThis1"});
         }},
        {QStringLiteral("frmInvestorTradeBook_Split"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("edtInvestorID"));
             CloseGrids(*f.widget(), {"grdThis", "grdThis1"});
         }},
        {QStringLiteral("frmInvestorOrdBook"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("edtInvestorID"));
             CloseGrids(*f.widget(), {"grdThis"});
         }},
        {QStringLiteral("frmInvestorTradeBook"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("edtInvestorID"));
             CloseGrids(*f.widget(), {"grdThis"});
         }},
        {QStringLiteral("frmCashStatement"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             SetHeight(f, 1200);
         }},
        {QStringLiteral("frmMarginStatement"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             SetHeight(f, 1200);
         }},
        {QStringLiteral("frmStockStatement"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             DisablePrint(*f.widget());
             modules::CallMethod(*f.widget(), "BeforeUnLoad");
         }},
        {QStringLiteral("frmStockTransfer"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             modules::CallMethod(*f.widget(), "BeforeUnLoad");
         }},
        {QStringLiteral("frmPayinPayout"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             modules::CallMethod(*f.widget(), "BeforeUnLoad");
         }},
        {QStringLiteral("frmCashTransfer"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             modules::CallMethod(*f.widget(), "BeforeUnLoad");
         }},
        {QStringLiteral("frmFnoMarginCons"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             SetHeight(f, 1200);
             forms::Control<grid::FlexGrid>(*f.widget(), QStringLiteral("grdCarryFwd")).setRows(4);
         }},
        {QStringLiteral("frmConversionLookup"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             DisablePrint(*f.widget());
             CloseGrids(*f.widget(), {"grdConversionLookup"});
         }},
        {QStringLiteral("frmExerciseRequest"),
         [](forms::FormBase& f) {
             for (const char* field : {"edtOrdClientID", "edtAssClientID", "edtInvestorID"}) {
                 ClearInvestorField(*f.widget(), QString::fromLatin1(field));
             }
             CloseGrids(*f.widget(), {"grdExAssign", "Grdord", "grdexPos"});
         }},
        {QStringLiteral("frmOptionChain"),
         [](forms::FormBase& f) { CloseGrids(*f.widget(), {"grdOPC"}); }},
        {QStringLiteral("frmMessageWindow"),
         [](forms::FormBase& f) {
             for (const int pane : {0, 3, 4}) {
                 ClearMessagePane(*f.widget(), pane);
             }
             EmptyGrids(*f.widget(), {"grdnews"});
             // An enlarged view goes back to the compact strip; a compact one stays so: the
             // log-on window and the docked quick entry need the workspace it would cover.
             if (modules::GetProperty(*f.widget(), "ALTT").toBool()) {
                 modules::CallMethod(*f.widget(), "EnlargeMsgWindow");
             }
         }},
        {QStringLiteral("frmEquityMargins"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             DisablePrint(*f.widget());
             EmptyGrids(*f.widget(), {"grdEqMargin"});
         }},
        {QStringLiteral("frmEqOrderPosition"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             DisablePrint(*f.widget());
             EmptyGrids(*f.widget(), {"grdEqPos", "grdEqOrder", "grdEqPL"});
         }},
        {QStringLiteral("frmFNOTradePosition"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("cmbInvestorID"));
             EmptyGrids(*f.widget(), {"grdFnoPos", "grdFnoOrder", "grdFnoPL"});
         }},
        {QStringLiteral("frmQOrderEntry"),
         [](forms::FormBase& f) {
             ClearInvestorField(*f.widget(), QStringLiteral("edtInvestorID"));
         }},
    };
    return table;
}

// The windows opened in several instances: every instance is reset when one is met.
bool HasInstances(const QString& name) {
    return name == QStringLiteral("frmFnoMarginCons") ||
           name == QStringLiteral("frmFNOTradePosition");
}

void ClearSessionTotals() {
    if (forms::FormBase* totals = modules::FormNamed(QStringLiteral("frmTotal"))) {
        EmptyGrids(*totals->widget(), {"grdThis"});
    }
    static const char* const kCounters[] = {
        "TotSqty", "TotBqty",  "TBQty",    "TSQty",    "TFBQty",    "TFSQty",   "TNBQty",
        "TNSQty",  "TotFBqty", "TotFSqty", "TotNBqty", "TotNSqty",  "TotCBqty", "TotCSqty",
        "TCBQTY",  "TCSQTY",   "TMCBQTY",  "TMCSQTY",  "TotMCBqty", "TotMCSqty"};
    for (const QString& book :
         {QStringLiteral("frmEQTradeBook"), QStringLiteral("frmEQTradeBook_Split")}) {
        forms::FormBase* w = modules::FormNamed(book);
        if (w == nullptr) {
            continue;
        }
        for (const char* counter : kCounters) {
            modules::SetProperty(*w->widget(), counter, 0);
        }
    }
    if (forms::FormBase* main = modules::FormNamed(kMainWindow)) {
        forms::Control<QAction>(*main->widget(), QStringLiteral("mniServerTime"))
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
        static const char* const kGrids[][2] = {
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
        // The book grids draw their cells in the theme's grid font.
        // The name first: a size that is no number stops at the first grid, which keeps the name.
        QFont theme = style::ThemeFonts::gridFont();
        theme.setFamily(style::MapFontFamily(fontName));
        style::ThemeFonts::setGridFont(theme);
        for (const auto& [form, name] : kGrids) {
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
        const QString name = form->name();
        const auto row = ResetTable().find(name);
        if (form->Visible() && row != ResetTable().end()) {
            if (HasInstances(name)) {
                for (forms::FormBase* instance : forms::FormRegistry::LoadedForms()) {
                    if (instance->name() == name) {
                        row->second(*instance);
                    }
                }
            } else {
                row->second(*form);
            }
        }
        if (!totalsCleared) {
            ClearSessionTotals();
            totalsCleared = true;
        }
    }
}

}  // namespace mdlMain
