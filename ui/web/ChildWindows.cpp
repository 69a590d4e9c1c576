// The menu commands that only prepare one of the program's child windows and show it: the show
// step, the caption some of them set, the investor and group boxes of the statement windows and
// the focus of the margin and position queries.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/mdlMain.h"
#include "web/ChildWindows.h"
#include "web/MenuPages.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace {

namespace M = mdlMainGenericCode;
namespace C = modules::childcontrol;

// An enabled investor box gets the retained account when a retain option is on, else nothing;
// its look-up list is hidden.
void FillInvestorBox(forms::FormBase& window) {
    QWidget* box = window.widget()->findChild<QWidget*>(QLatin1String(C::kInvestorBox));
    if (box == nullptr || !box->isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::SetWidgetText(*box, d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                     ? mdlMain::OrderEntryContext().RetainedAccount
                                     : QString());
    if (QWidget* list =
            forms::FindControl<QWidget>(*window.widget(), QLatin1String(C::kInvestorList))) {
        list->setVisible(false);
    }
}

// Shows the window; when it is then the active window (any instance of its form), hides it and
// shows it again.
void ShowStep(forms::FormBase& window, bool reshow) {
    window.Show();
    if (reshow && forms::FormRegistry::ActiveFormName() == window.name()) {
        window.Hide();
        window.Show();
    }
}

template <typename Widget>
Widget* Child(forms::FormBase& window, const char* name) {
    return window.widget()->findChild<Widget*>(QString::fromLatin1(name));
}

// ---- Statement, transfer and net-worth windows ----

// The group box filled from the session's account groups. The window comes by its form's name,
// so its box does too; a window without one is error 438.
void FillGroups(forms::FormBase& window) {
    const QObject& w = *window.widget();
    mdlGenericCodes::FillGroupCombo(
        {forms::Control<forms::VbComboBox>(w, QLatin1String(C::kGroupBox)),
         forms::Control<QLabel>(w, QLatin1String(C::kGroupLabel))});
}

// Filled while the window is visible, then hidden again, before the show step.
void GroupsThenInvestor(forms::FormBase& window) {
    FillGroups(window);
    window.Show();
    FillInvestorBox(window);
    window.Hide();
    ShowStep(window, true);
}

void InvestorThenGroups(forms::FormBase& window) {
    FillInvestorBox(window);
    FillGroups(window);
    ShowStep(window, true);
}

// With two groups or more the transfer between groups is offered: the "To Group" box gets every
// group, read by selecting each item of the group box in turn.
void GroupTransferPage(forms::FormBase& window) {
    auto* tabs = Child<QTabWidget>(window, C::kTransferPages);
    auto* from = Child<QComboBox>(window, C::kGroupBox);
    const bool groups = from != nullptr && !from->isHidden();
    if (tabs != nullptr && tabs->count() > 1) {
        tabs->setTabVisible(1, groups);
    }
    auto* to = Child<QComboBox>(window, C::kGroupToBox);
    if (!groups || to == nullptr) {
        return;
    }
    to->clear();
    const int selected = from->currentIndex();
    for (int i = 0; i < from->count(); ++i) {
        from->setCurrentIndex(i);
        to->addItem(from->currentText());
    }
    // The source group stays the one selected before (the first, as the box was filled).
    from->setCurrentIndex(selected);
    if (to->count() > 0) {
        to->setCurrentIndex(0);
    }
}

void MarginStatementView(forms::FormBase& window) {
    const bool collapsed = mdlMain::OrderEntryDefaults().MarginSummary == 1;
    if (auto* collapse = Child<QCheckBox>(window, C::kSummaryBox)) {
        collapse->setChecked(collapsed);
    }
    if (auto* button = Child<QAbstractButton>(window, C::kSummaryButton)) {
        button->setText(collapsed ? QStringLiteral("Show &Margins")
                                  : QStringLiteral("Show &Limits"));
    }
}

// ---- Derivative margin and position windows, one instance per product family ----

// Refresh for an investor, whose box is locked to himself; the investor box for a dealer.
void QueryFocus(forms::FormBase& window) {
    const char* target = session::Session().InvestorLogin ? C::kRefresh : C::kInvestorBox;
    if (QWidget* control = Child<QWidget>(window, target)) {
        control->setFocus();
    }
}

void OpenFamilyWindow(const QString& form, const modules::ChildCommand& f) {
    forms::FormBase* window = modules::FormNamed(form, f.instance);
    if (window == nullptr) {
        return;
    }
    const bool first = f.instance == 0;
    // The equity-derivative windows are captioned first; the others once they are visible.
    if (first) {
        window->setCaption(f.caption);
    }
    window->Show();
    if (!first) {
        window->setCaption(f.caption);
    }
    if (f.open == modules::ChildOpen::FamilyPositions) {
        FillInvestorBox(*window);
        QueryFocus(*window);
    } else {
        QueryFocus(*window);
        FillInvestorBox(*window);
    }
    window->Hide();
    // Only the equity-derivative window is shown a second time.
    ShowStep(*window, first);
}

// ---- The local books ----

using Book = modules::LocalBook;

// Whether the active book already shows the whole book the command would show. An order book
// opened for one instrument takes the caption "Local Order Book" at its next activation in
// edition 4, so its filter tells it apart, not its caption.
bool ShowsUnfiltered(Book book, const forms::FormBase& window) {
    const QString caption = window.Caption();
    if (book != Book::Trades) {
        if (caption.left(5) != QLatin1String("Local")) {
            return false;
        }
        for (const auto* grid : window.widget()->findChildren<grid::DataGrid*>()) {
            for (const grid::FilterCondition& c : grid->filterConditions()) {
                if (c.column >= 0 && c.column < grid->columnCount() &&
                    grid->column(c.column).fieldName == QLatin1String("Symbol")) {
                    return false;
                }
            }
        }
        return true;
    }
    return !caption.contains(QLatin1String("SE -")) && !caption.contains(QLatin1String("CX -")) &&
           !caption.contains(QLatin1String("Rix -"));
}

// The menu's command of the book, which its errors are reported under.
QString LocalBookCommand(Book book) {
    switch (book) {
        case Book::Spreads:
            return modules::MenuItemProcedure(menus::mniSpdOrderBook);
        case Book::Trades:
            return modules::MenuItemProcedure(menus::mniEQTradeBook);
        case Book::Orders:
            break;
    }
    return modules::MenuItemProcedure(menus::mniOrderBook);
}

void LocalBook(Book book) {
    const QString active = forms::FormRegistry::ActiveFormName();
    if (active == QLatin1String("frmMW")) {
        modules::Books().ShowActiveWatchBook(book);
        return;
    }
    const bool split = mdlMain::OrderEntryDefaults().SplitBook == 1;
    const QString form =
        book == Book::Spreads ? QStringLiteral("frmEQOrdSpread")
        : book == Book::Orders
            ? (split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"))
            : (split ? QStringLiteral("frmEQTradeBook_Split") : QStringLiteral("frmEQTradeBook"));
    forms::FormBase* activeForm = forms::FormRegistry::ActiveForm();
    if (active == form && activeForm != nullptr && ShowsUnfiltered(book, *activeForm)) {
        return;
    }
    auto* depth = activeForm != nullptr
                      ? dynamic_cast<forms::InstrumentBooks*>(activeForm->widget())
                      : nullptr;
    const bool depthActive =
        active == QLatin1String("frmStkQt") || active == QLatin1String("frmMWStkQt");
    if (book != Book::Spreads && depthActive && depth != nullptr) {
        if (book == Book::Orders) {
            depth->ShowInstrumentOrderBook();
        } else {
            depth->ShowInstrumentTradeBook();
        }
        return;
    }
    switch (book) {
        case Book::Orders:
            modules::Books().ShowLocalOrderBook();
            modules::Books().FocusLocalOrderGrid();
            break;
        case Book::Trades:
            modules::Books().ShowUnfilteredTradeBook();
            break;
        case Book::Spreads:
            modules::Books().ShowUnfilteredSpreadOrderBook();
            break;
    }
}

// ---- Instrument details ----

void InstrumentDetails() {
    if (forms::FormRegistry::ActiveFormName() != QLatin1String("frmMW")) {
        if (forms::FormBase* window = modules::Instruments().InstrumentStatistics()) {
            M::ShowAndRaise(*window);
        }
        return;
    }
    const int32_t edition = session::Session().Edition;
    if (web::FocusedWatchRowCount() < 1) {
        prompt::MsgBox(edition == Edition::Ulvan
                           ? QStringLiteral("No valid Records to show Instrument Details")
                           : QStringLiteral("No valid Records to show Instrument Statistics"),
                       prompt::vbInformation, QStringLiteral("Pelk"));
        return;
    }
    QString symbol = web::FocusedWatchField(QStringLiteral("Symbol"));
    const QString group = edition == Edition::Ulvan
                              ? web::FocusedWatchField(QStringLiteral("ScripGroup"))
                              : QString();
    const QString board = web::FocusedWatchField(QStringLiteral("Board"));
    const QString exchange = web::FocusedWatchField(QStringLiteral("Exchange"));
    forms::FormBase* window = modules::Instruments().InstrumentStatistics();
    if (window == nullptr) {
        return;
    }
    window->Show();
    symbol.replace(QStringLiteral("&&"), QStringLiteral("&"));
    QString symbolText;  // null: the box keeps its text
    if (edition == Edition::Mbrtl) {
        symbolText = symbol;
    } else if (edition == Edition::Ulvan && !symbol.trimmed().isEmpty()) {
        // The first Rix market knows its symbols bare, as its look-ahead lists them.
        symbolText = exchange == mdlEnum::GetExchangeName(7)
                         ? symbol
                         : symbol + QStringLiteral(" (") + group + QLatin1Char(')');
    }
    modules::Instruments().FillInstrumentStatistics(exchange, symbolText,
                                                    mdlGenericCodes::GetBoardCode(board));
    M::ShowAndRaise(*window);
}

}  // namespace

namespace mdlMainGenericCode {

void LoadInstmntStat(const QString& symbol, const QString& board) {
    err::Guard(QStringLiteral("mdlMainGenericCode.LoadInstmntStat"), [&] {
        forms::FormBase* window = modules::Instruments().InstrumentStatistics();
        if (window == nullptr) {
            return;
        }
        window->Show();
        if (symbol.isEmpty()) {
            return;
        }
        QString text = symbol;
        modules::Instruments().FillInstrumentStatistics(
            QString(), text.replace(QStringLiteral("&&"), QStringLiteral("&")), board);
        if (forms::FormRegistry::ActiveFormName() == window->name()) {
            window->Hide();
            window->Show();
        }
    });
}

}  // namespace mdlMainGenericCode

namespace {

void CashTransfer(forms::FormBase& w) {
    FillInvestorBox(w);
    FillGroups(w);
    GroupTransferPage(w);
    ShowStep(w, true);
}

void MarginStatement(forms::FormBase& w) {
    MarginStatementView(w);
    InvestorThenGroups(w);
}

void NetWorth(forms::FormBase& w) {
    FillGroups(w);
    w.setCaption(QStringLiteral("NetWorth"));
    ShowStep(w, true);
    if (w.container()->isMinimized()) {
        w.container()->showNormal();
    }
}

// A new window at every use, beside the shared window (instance 0).
void NewNetWorth(const QString& form) {
    static int next = 0;
    forms::FormBase* w = modules::FormNamed(form, ++next);
    if (w == nullptr) {
        return;
    }
    FillGroups(*w);
    w->setCaption(QStringLiteral("Online Fund Transfer"));
    w->Show();
}

// Shown and raised as its menu item shows it, the investor box filled first when asked.
void ShowChild(const QString& form, bool investorBox) {
    forms::FormBase* window = M::Window(form);
    if (window == nullptr) {
        return;
    }
    if (investorBox) {
        FillInvestorBox(*window);
    }
    M::ShowAndRaise(form);
}

void OpenChild(const modules::ChildWindow& child) {
    using modules::ChildOpen;
    const modules::ChildCommand& c = child.command;
    const auto onWindow = [&child](void (*prepare)(forms::FormBase&)) {
        // Instance 0 also of the windows opened more than once.
        if (forms::FormBase* window = modules::FormNamed(child.form, 0)) {
            prepare(*window);
        }
    };
    switch (c.open) {
        case ChildOpen::Show:
        case ChildOpen::ShowWithInvestor:
            ShowChild(child.form, c.open == ChildOpen::ShowWithInvestor);
            break;
        case ChildOpen::GroupsThenInvestor:
            onWindow(GroupsThenInvestor);
            break;
        case ChildOpen::InvestorThenGroups:
            onWindow(InvestorThenGroups);
            break;
        case ChildOpen::CashTransfer:
            onWindow(CashTransfer);
            break;
        case ChildOpen::MarginStatement:
            onWindow(MarginStatement);
            break;
        case ChildOpen::NetWorth:
            onWindow(NetWorth);
            break;
        case ChildOpen::NewNetWorth:
            NewNetWorth(child.form);
            break;
        case ChildOpen::FamilyMargins:
        case ChildOpen::FamilyPositions:
            OpenFamilyWindow(child.form, c);
            break;
    }
}

}  // namespace

namespace web {

void ShowLocalBook(modules::LocalBook book) {
    const QString label = LocalBookCommand(book);
    err::Guard(label, [book] { LocalBook(book); });
}

int TopBelowStrips() {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area == nullptr) {
        return 0;
    }
    std::vector<QRect> strips;
    for (const QMdiSubWindow* w : area->subWindowList()) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            strips.push_back(w->geometry());
        }
    }
    // Stacked strips (a customised ticker over the ticker) are passed top down.
    std::sort(strips.begin(), strips.end(),
              [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
    int top = 0;
    for (const QRect& strip : strips) {
        if (strip.y() <= top) {
            top = std::max(top, strip.bottom() + 1);
        }
    }
    return static_cast<int>(std::lround(forms::Twips::fromPx(top)));
}

bool OpenChildWindow(const QString& command) {
    const QString prefix = QStringLiteral("mdlMainGenericCode.");
    if (!command.startsWith(prefix)) {
        return false;
    }
    const std::optional<modules::ChildWindow> child =
        modules::FindChildWindow(command.mid(prefix.size()));
    if (!child) {
        return false;
    }
    // The plain shows pass their errors to the menu item that ran them.
    const modules::ChildOpen open = child->command.open;
    if (open == modules::ChildOpen::Show || open == modules::ChildOpen::ShowWithInvestor) {
        OpenChild(*child);
    } else {
        err::Guard(command, [&] { OpenChild(*child); });
    }
    return true;
}

}  // namespace web

namespace pelkui_web {

void RegisterChildWindows() {
    for (const Book book : {Book::Orders, Book::Spreads, Book::Trades}) {
        M::Procedures::Register(LocalBookCommand(book), [book] { web::ShowLocalBook(book); });
    }
    M::Procedures::Register(modules::MenuItemProcedure(menus::mniInstru), [] {
        err::Guard(modules::MenuItemProcedure(menus::mniInstru), [] { InstrumentDetails(); });
    });
    M::Procedures::Register(QString::fromLatin1(modules::kInstrumentStatisticsProcedure),
                            [](const QVariantList& a) {
                                M::LoadInstmntStat(a.value(0).toString(), a.value(1).toString());
                                return QVariant();
                            });
}

}  // namespace pelkui_web
