// The main window's launchers that act on the focused window: the order entry opened from it
// for a buy or a sell, the local books opened filtered on its instrument or on the open
// orders, and the server books, positions, index graph and fund order window.

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/WindowCalls.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

QString ActiveName() {
    return forms::FormRegistry::ActiveFormName();
}

mdlMain::OrderTicket& Ticket(forms::FormBase& entry) {
    auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(entry.widget());
    if (ticket == nullptr) {
        err::Raise(438, QStringLiteral("frmEQOrderEntry is not an order ticket"));
    }
    return *ticket;
}

void HideControl(forms::FormBase& form, const char* name) {
    if (QWidget* w = form.widget()->findChild<QWidget*>(QLatin1String(name))) {
        w->hide();
    }
}

void Focus(forms::FormBase& form, const char* name) {
    if (QWidget* w = form.widget()->findChild<QWidget*>(QLatin1String(name))) {
        // A field that has the focus already takes it anew, so that what it does on getting
        // the focus runs: the quantity takes its default again after a launch.
        if (w->hasFocus()) {
            w->clearFocus();
        }
        w->setFocus();
    }
}

// The entry window keeps its symbol and takes the other side; `show` when it has the focus
// itself, `rerun` when the symbol's change handling runs again after the side is set.
void SwitchSide(forms::FormBase& entry, bool buy, bool show, bool rerun) {
    if (show) {
        entry.Show();
    }
    const QString symbol = modules::TextOf(*entry.widget(), QStringLiteral("edtSymbol"));
    modules::SetText(*entry.widget(), QStringLiteral("edtSymbol"), QString());
    modules::SetText(*entry.widget(), QStringLiteral("edtSymbol"), symbol);
    HideControl(entry, "lstDisp");
    if (buy) {
        Ticket(entry).SetasBuy();
    } else {
        Ticket(entry).SetasSell();
    }
    if (rerun) {
        Ticket(entry).edtSymbol_Change();
        HideControl(entry, "lstDisp");
    }
}

void BlankOrder(forms::FormBase& entry, const QString& side) {
    mdlMain::CurrentOrderSide() = side;
    mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
    Ticket(entry).ResetOrderModifyControls();
    mdlMain::ApplyOrderEntryDefaults(Ticket(entry));
    entry.setCaption(QStringLiteral("Pelk Order Entry"));
}

int16_t DepthIndex() {
    forms::FormBase* active = forms::FormRegistry::ActiveForm();
    return active != nullptr ? static_cast<int16_t>(active->Tag().toInt()) : 0;
}

void LaunchEntry(bool buy) {
    const QString label = buy ? QStringLiteral("mdlMainGenericCode.fnmt_EqBuyOrderEntry")
                              : QStringLiteral("mdlMainGenericCode.fnmt_EqSellOrderEntry");
    err::Guard(label, [buy] {
        forms::FormBase* entry = Window(QStringLiteral("frmEQOrderEntry"));
        if (entry == nullptr) {
            return;
        }
        Ticket(*entry).SetEditQtyFlag(false);
        const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        const QString active = ActiveName();
        forms::FormBase* focused = forms::FormRegistry::ActiveForm();
        // The watch, the depth windows, the option chain and the stock statement fill the
        // ticket from their own selected row.
        auto* source =
            focused != nullptr ? dynamic_cast<forms::OrderHandOver*>(focused->widget()) : nullptr;
        if (source != nullptr && source->HandsOverSide(buy)) {
            source->HandOverOrder(buy, DepthIndex());
        } else if (active == QLatin1String("frmEQOrderEntry")) {
            SwitchSide(*entry, buy, true, true);
            if (!buy) {
                Focus(*entry, "edtQty");
            }
        } else if (active == QLatin1String("frmEQSpreadEntry")) {
            SwitchSide(*entry, buy, false, buy);
        } else {
            BlankOrder(*entry, side);
        }
        if (entry->Visible() && session::Session().InvestorLogin) {
            HideControl(*entry, "lnkInvesSearch");
            HideControl(*entry, "cmdIdBrowser");
        }
        if (session::IsEdition(Edition::Ulvan)) {
            HideControl(*entry, "cmdIdBrowser");
        }
        const QString now = ActiveName();
        if (buy) {
            if (now == QLatin1String("frmIPOOrderEntry")) {
                if (forms::FormBase* ipo = forms::FormRegistry::ActiveForm()) {
                    if (QWidget* client =
                            ipo->widget()->findChild<QWidget*>(QStringLiteral("edtClientId"))) {
                        client->setEnabled(true);
                        client->setFocus();
                    }
                }
            } else if (now == QLatin1String("frmEQOrderEntry")) {
                Focus(*entry, "edtQty");
            }
        } else if (now == QLatin1String("frmEQOrderEntry") && entry->Visible()) {
            Focus(*entry, "edtQty");
        }
    });
}

// ---- Books on the focused instrument ----

struct Criterion {
    const char* column;
    grid::FilterOp op;
    QVariant value;
    QString shown;
    bool orWithPrevious;
};

grid::DataGrid* Grid(forms::FormBase& book, const char* name) {
    return book.widget()->findChild<grid::DataGrid*>(QLatin1String(name));
}

std::vector<grid::DataGrid*> Grids(forms::FormBase& book, bool split) {
    std::vector<grid::DataGrid*> grids;
    for (const char* name : {"grdThis", "grdThis1"}) {
        if (name[7] == '1' && !split) {
            break;
        }
        if (grid::DataGrid* g = Grid(book, name)) {
            grids.push_back(g);
        }
    }
    return grids;
}

void AddCriteria(grid::DataGrid& grid, const std::vector<Criterion>& criteria) {
    grid.clearFilter();
    for (const Criterion& c : criteria) {
        int column = grid.columnByName(QLatin1String(c.column));
        if (column < 0) {
            column = grid.columnByCaption(QLatin1String(c.column));
        }
        if (column < 0) {
            err::Raise(9, QStringLiteral("no column ") + QLatin1String(c.column));
        }
        grid.addFilterCondition({column, c.op, c.value, c.shown, c.orWithPrevious});
    }
}

void SetFilterButtons(forms::FormBase& book, bool filtered) {
    if (QWidget* clear = book.widget()->findChild<QWidget*>(QStringLiteral("cmdClearFilter"))) {
        clear->setEnabled(filtered);
    }
    if (filtered) {
        modules::SetText(*book.widget(), QStringLiteral("cmdClearFilter"), QStringLiteral("Þ"));
        modules::SetText(*book.widget(), QStringLiteral("cmdShowFilter"),
                         QStringLiteral("Hide &Filter"));
    }
}

void ShowAndReactivateBook(forms::FormBase& book) {
    book.Show();
    if (ActiveName() == book.name()) {
        book.Hide();
        book.Show();
    }
}

bool SplitBook() {
    return mdlMain::OrderEntryDefaults().SplitBook != 0;
}

// Opens the book filtered: caption, buttons, the criteria on each grid of the view, the order
// books' Initform, and the show.
void OpenFiltered(const QString& form, bool split, const QString& caption,
                  const std::vector<Criterion>& criteria, bool orderBook, bool refreshBefore,
                  bool refreshAfter) {
    forms::FormBase* book = Window(form);
    if (book == nullptr) {
        return;
    }
    book->setCaption(caption);
    if (refreshBefore) {
        modules::LocalBooks().RefreshOnActivate();
    }
    SetFilterButtons(*book, true);
    const std::vector<grid::DataGrid*> grids = Grids(*book, split);
    for (grid::DataGrid* g : grids) {
        AddCriteria(*g, criteria);
    }
    if (orderBook) {
        modules::CallMethod(*book->widget(), "Initform");
    }
    for (grid::DataGrid* g : grids) {
        g->setFilterActive(true);
    }
    if (refreshAfter) {
        modules::LocalBooks().RefreshOnActivate();
    }
    ShowAndReactivateBook(*book);
}

std::vector<Criterion> Instrument(const char* exchangeColumn, const QString& symbol,
                                  const QString& exchange, bool openOnly) {
    std::vector<Criterion> c = {
        {exchangeColumn, grid::FilterOp::Equal, exchange, exchange, false},
        {"Symbol", grid::FilterOp::Equal, symbol, symbol, false},
    };
    if (openOnly) {
        c.push_back({"PStatus", grid::FilterOp::Equal, QStringLiteral("P"),
                     QStringLiteral("REQUESTED OR PENDING OR PARTIALLY EXECUTED"), false});
    }
    return c;
}

const std::vector<Criterion>& PendingWithQuantity() {
    static const std::vector<Criterion> c = {
        {"Status", grid::FilterOp::Equal, QStringLiteral("PENDING"), QStringLiteral("PENDING"),
         false},
        {"Pend.Qty", grid::FilterOp::Greater, 0, QStringLiteral("0"), false},
    };
    return c;
}

QString UserCaption(const char* title) {
    return QLatin1String(title) + QStringLiteral(" ( ") + mdlMain::Get_UserName() +
           QStringLiteral(" )");
}

QString InstrumentCaption(const char* title, const QString& symbol, const QString& exchange) {
    return QLatin1String(title) + QStringLiteral(" for ( ") + exchange + QStringLiteral(" - ") +
           symbol + QStringLiteral(" )");
}

// ---- Server books and other launchers ----

void PrefillInvestor(forms::FormBase& book) {
    auto* investor = book.widget()->findChild<QWidget*>(QStringLiteral("edtInvestorID"));
    if (investor == nullptr || !investor->isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::SetText(*book.widget(), QStringLiteral("edtInvestorID"),
                     d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                         ? mdlMain::OrderEntryContext().RetainedAccount
                         : QString());
    HideControl(book, "lstInvID");
}

void ShowServerBook(const char* splitForm, const char* plainForm) {
    if (SplitBook()) {
        forms::FormBase* book = Window(QLatin1String(splitForm));
        if (book == nullptr) {
            return;
        }
        PrefillInvestor(*book);
        ShowAndReactivateBook(*book);
        return;
    }
    forms::FormBase* book = Window(QLatin1String(plainForm));
    if (book == nullptr) {
        return;
    }
    book->Show();
    if (ActiveName() == book->name()) {
        book->Hide();
        PrefillInvestor(*book);
        book->Show();
    }
}

}  // namespace

void fnmt_EqBuyOrderEntry() {
    LaunchEntry(true);
}

void fnmt_EqSellOrderEntry() {
    LaunchEntry(false);
}

void ShowLocalOrderBook() {
    const bool split = SplitBook();
    const std::vector<Criterion> splitCriteria = {
        {"Status", grid::FilterOp::Equal, QStringLiteral("PENDING"), QStringLiteral("PENDING"),
         false},
        {"Status", grid::FilterOp::Equal, QStringLiteral("PARTIALLY EXECUTED"),
         QStringLiteral("PARTIALLY EXECUTED"), true},
    };
    OpenFiltered(split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"),
                 split, UserCaption("Local Order Book"),
                 split ? splitCriteria : PendingWithQuantity(), true, false, true);
}

void ShowPendingOrderBook(const QString& symbol, const QString& exchange) {
    const bool split = SplitBook();
    OpenFiltered(split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"),
                 split, InstrumentCaption("Pending Order Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, true), true, true, false);
}

void ShowLocalTradeBook(const QString& symbol, const QString& exchange) {
    const bool split = SplitBook();
    OpenFiltered(split ? QStringLiteral("frmEQTradeBook_Split") : QStringLiteral("frmEQTradeBook"),
                 split, InstrumentCaption("Local Trade Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, false), false, false, false);
}

void ShowLocalSpreadOrderBook() {
    OpenFiltered(QStringLiteral("frmEQOrdSpread"), false, UserCaption("Local Spread Order Book"),
                 PendingWithQuantity(), false, false, true);
}

void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) {
    OpenFiltered(QStringLiteral("frmEQOrdSpread"), false,
                 InstrumentCaption("Pending Spread Order Book", symbol, exchange),
                 Instrument("Exch", symbol, exchange, true), false, true, false);
}

void ShowUnfilteredTradeBook() {
    const bool split = SplitBook();
    forms::FormBase* book =
        Window(split ? QStringLiteral("frmEQTradeBook_Split") : QStringLiteral("frmEQTradeBook"));
    if (book == nullptr) {
        return;
    }
    book->setCaption(UserCaption("Local Trade Book"));
    SetFilterButtons(*book, false);
    for (grid::DataGrid* g : Grids(*book, split)) {
        g->clearFilter();
        g->setFilterActive(false);
    }
    modules::SetText(*book->widget(), QStringLiteral("cmdClearFilter"), QStringLiteral("Ý"));
    modules::SetText(*book->widget(), QStringLiteral("cmdShowFilter"),
                     QStringLiteral("Show &Filter"));
    ShowAndReactivateBook(*book);
}

void ShowServerOrderBook() {
    ShowServerBook("frmInvestorOrdBook_Split", "frmInvestorOrdBook");
}

void ShowServerTradeBook() {
    ShowServerBook("frmInvestorTradeBook_Split", "frmInvestorTradeBook");
}

void ShowEquityPosition() {
    ShowAndRaise(QStringLiteral("frmEqOrderPosition"));
}

void fnmniIndexGraph() {
    forms::FormBase* graph = Window(QStringLiteral("frmGraph"));
    if (graph == nullptr) {
        return;
    }
    if (auto* list = graph->widget()->findChild<QComboBox*>(QStringLiteral("cmbIndex"));
        list != nullptr && list->count() > 0) {
        list->setCurrentIndex(0);
    }
    ShowAndReactivateBook(*graph);
    if (graph->container()->isMinimized()) {
        graph->container()->showNormal();
    }
}

void ShowDerivativeTradePosition() {
    // The equity-derivative instance is the first of the three.
    forms::FormBase* position = modules::FormNamed(QStringLiteral("frmFNOTradePosition"), 0);
    if (position == nullptr) {
        return;
    }
    position->setCaption(QStringLiteral("Investor Equity Derivative Trade Position"));
    ShowAndReactivateBook(*position);
}

void ShowFundOrderEntry() {
    forms::FormBase* funds = Window(QStringLiteral("frmFundOrders"));
    if (funds == nullptr) {
        return;
    }
    for (const char* box : {"edtClientId", "edtAmount", "edtUNRedemUnits"}) {
        modules::SetText(*funds->widget(), QLatin1String(box), QString());
    }
    ShowAndReactivateBook(*funds);
}

namespace {

// The book openers the windows below reach typed, and the spread leg panel beside the tickets.
class BookOpeners final : public modules::BookCalls {
public:
    void FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) override {
        frmEQSpreadEntry::FollowSymbol(symbol, orderCaption, quick);
    }
    void ShowLocalOrderBook() override { mdlMainGenericCode::ShowLocalOrderBook(); }
    void ShowUnfilteredTradeBook() override { mdlMainGenericCode::ShowUnfilteredTradeBook(); }
    // The menu's "Local Spread Order Book": the pending spread orders of the local book.
    void ShowUnfilteredSpreadOrderBook() override {
        mdlMainGenericCode::ShowLocalSpreadOrderBook();
    }
    void ShowPendingOrderBook(const QString& symbol, const QString& exchange) override {
        mdlMainGenericCode::ShowPendingOrderBook(symbol, exchange);
    }
    void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) override {
        mdlMainGenericCode::ShowPendingSpreadOrderBook(symbol, exchange);
    }
    void ShowLocalTradeBook(const QString& symbol, const QString& exchange) override {
        mdlMainGenericCode::ShowLocalTradeBook(symbol, exchange);
    }
};

}  // namespace

void RegisterMdlMainGenericCodeLaunchers() {
    modules::InstallAreaCalls<modules::BookCalls, BookOpeners>();
    const std::pair<const char*, void (*)()> procedures[] = {
        {"fnmt_EqBuyOrderEntry", fnmt_EqBuyOrderEntry},
        {"fnmt_EqSellOrderEntry", fnmt_EqSellOrderEntry},
        {"ShowLocalOrderBook", ShowLocalOrderBook},
        {"ShowUnfilteredTradeBook", ShowUnfilteredTradeBook},
        {"ShowLocalSpreadOrderBook", ShowLocalSpreadOrderBook},
        {"ShowServerOrderBook", ShowServerOrderBook},
        {"ShowServerTradeBook", ShowServerTradeBook},
        {"ShowEquityPosition", ShowEquityPosition},
        {"fnmniIndexGraph", fnmniIndexGraph},
        {"ShowDerivativeTradePosition", ShowDerivativeTradePosition},
        {"ShowDerivativePosition", ShowDerivativeTradePosition},
        {"ShowFundOrderEntry", ShowFundOrderEntry},
        {"fnmnuFundOrders", ShowFundOrderEntry},
    };
    for (const auto& [name, procedure] : procedures) {
        Procedures::Register(QStringLiteral("mdlMainGenericCode.") + QLatin1String(name),
                             std::function<void()>(procedure));
    }
    using Instrumented = void (*)(const QString&, const QString&);
    const std::pair<const char*, Instrumented> filtered[] = {
        {"ShowPendingOrderBook", ShowPendingOrderBook},
        {"ShowLocalTradeBook", ShowLocalTradeBook},
        {"ShowPendingSpreadOrderBook", ShowPendingSpreadOrderBook},
    };
    for (const auto& [name, procedure] : filtered) {
        Procedures::Register(QStringLiteral("mdlMainGenericCode.") + QLatin1String(name),
                             Procedures::Procedure([p = procedure](const QVariantList& args) {
                                 p(args.value(0).toString(), args.value(1).toString());
                                 return QVariant();
                             }));
    }
}

}  // namespace mdlMainGenericCode
