// The dealer's-day fixture: pelksim in the process with the demo's day, the main window with
// every library the start-up loads, the log-on through the log-on window's fields, and from there
// only keys, menu items, toolbar buttons and mouse clicks, as a dealer works. Each suite of the
// day's steps includes it; a step checks what pelksim received and what the windows show.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WorkstationRoad.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "depth/frmStkQt.h"
#include "entry/frmEQOrderEntry.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/simulator.h"
#include "shell/modules/OrderEntry.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/frmMW.h"
#include "widgets/BrowserView.h"
#include "widgets/StatusPanels.h"
#include "widgets/frmClock.h"
#include "widgets/grid/DataGrid.h"

// Texts in failure messages as the windows show them.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace dealersday {

using pelk::sim::DayOrderRecord;
namespace hands = uitest::hands;

inline constexpr int kAnswerMs = 10000;

inline forms::FormBase* Form(const char* name) {
    return forms::FormRegistry::FindByName(QString::fromLatin1(name));
}
inline bool Showing(const char* name) {
    const forms::FormBase* f = Form(name);
    return f != nullptr && f->Visible();
}
template <typename W = QWidget>
inline W* Control(const char* form, const char* name) {
    forms::FormBase* f = Form(form);
    return f == nullptr ? nullptr : forms::FindControl<W>(*f->widget(), QString::fromLatin1(name));
}
inline QString Text(const char* form, const char* name) {
    if (auto* edit = Control<QLineEdit>(form, name)) {
        return edit->text();
    }
    if (auto* button = Control<QAbstractButton>(form, name)) {
        return button->text();
    }
    return {};
}
// The rows of a book grid as it shows them, one line per row, captions first.
inline QStringList Rows(const char* form, const char* grid) {
    auto* g = Control<grid::DataGrid>(form, grid);
    return g == nullptr ? QStringList() : g->exportText().split(QLatin1Char('\n'));
}
// One column of such rows (by caption), of the rows whose column `where` holds `is`.
inline QStringList Column(const QStringList& rows, const char* caption, const char* where = nullptr,
                          const char* is = nullptr) {
    if (rows.isEmpty()) {
        return {};
    }
    const QStringList head = rows.front().split(QLatin1Char('\t'));
    const int c = static_cast<int>(head.indexOf(QLatin1String(caption)));
    const int w = where == nullptr ? -1 : static_cast<int>(head.indexOf(QLatin1String(where)));
    QStringList values;
    for (qsizetype r = 1; r < rows.size() && c >= 0; ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        if (c < cells.size() && (w < 0 || (w < cells.size() && cells[w] == QLatin1String(is)))) {
            values << cells[c].trimmed();
        }
    }
    values.removeDuplicates();
    return values;
}

// Whether the widget's whole height shows in the workspace, above the quick order entry.
inline bool InSight(const QWidget* w) {
    if (w == nullptr || !w->isVisible()) {
        return false;
    }
    const QRect place(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    const QRect workspace(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    if (place.top() < workspace.top() || place.bottom() > workspace.bottom()) {
        return false;
    }
    const forms::FormBase* quick = Form("frmQOrderEntry");
    return quick == nullptr || !quick->Visible() ||
           place.bottom() < quick->container()->mapToGlobal(QPoint(0, 0)).y();
}

inline widgets::BrowserView* ViewOf(const char* form, const char* name = "brwWebBrowser") {
    return Control<widgets::BrowserView>(form, name);
}
// The text of the page a browser view shows, once it holds `what` (empty when it never does).
inline constexpr int kPageMs = 30000;
inline QString PageHolding(widgets::BrowserView* view, const QString& what) {
    if (view == nullptr) {
        return {};
    }
    QString text;
    const bool came = uitest::WaitFor(
        [&] {
            // Shared: the page may hand its text over after this wait has given up.
            auto answer = std::make_shared<std::optional<QString>>();
            view->PageText([answer](const QString& t) { *answer = t; });
            uitest::WaitFor([&] { return answer->has_value(); }, 5000);
            text = answer->value_or(QString());
            return text.contains(what);
        },
        kPageMs);
    return came ? text : QString();
}

// A click on the cell of a grid's shown row (a view row) in the column of a field.
inline void ClickCell(grid::DataGrid& g, int row, const char* field) {
    QTableView* view = g.view();
    const QModelIndex index =
        view->model()->index(row, g.columnByField(QString::fromLatin1(field)));
    ASSERT_TRUE(hands::ClickItem(view, index)) << "row " << row << " " << field << " not in sight";
}

class DealersDay : public ::testing::Test {
protected:
    void SetUp() override {
        orders_ = pelk::sim::EquityOrdersOf(road_.sim());
        ASSERT_NE(orders_, nullptr);
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            generated_.insert(r.orderNo);
        }
        road_.Start();
        LogOn();
    }

    using PasswordBox = uitest::WorkstationRoad::PasswordBox;
    void LogOn(const QString& user = QStringLiteral("DEALER01"),
               PasswordBox box = PasswordBox::Give) {
        std::string why;
        ASSERT_TRUE(road_.LogOn(user, QString::fromStdString(road_.password()), &why, box)) << why;
        // The window manager's part: the main window is the active one.
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs));
    }

    // An investor's session asks for the password again: he gives it, and the main window has
    // the keyboard again. Nothing when the box is not showing.
    void AnswerAuthentication() {
        if (!Showing("frmAuthentication")) {
            return;
        }
        hands::TypeInto(Control("frmAuthentication", "edtPassword"),
                        QString::fromStdString(road_.password()));
        hands::Click(Control("frmAuthentication", "cmdSubmit"));
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmAuthentication"); }, kAnswerMs));
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
    }

    frmMW& Watch() { return *dynamic_cast<frmMW*>(Form("frmMW")); }
    // A click on the watch's row (1 the first), as the dealer picks an instrument.
    void ClickWatchRow(int row) {
        auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        // The window manager's part of a click: the watch's window comes to the front. A
        // window just closed (the ticket) may otherwise still count as active, and the keys
        // that follow would go to it.
        QWidget* const top = view->window();
        if (QApplication::activeWindow() != top) {
            top->activateWindow();
            QApplication::setActiveWindow(top);
        }
        const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_EQ(Watch().grdMW().Row(), row);
        ASSERT_TRUE(uitest::WaitFor(
            [this] { return forms::FormRegistry::ActiveForm() == &Watch(); }, kAnswerMs))
            << "the watch did not become the active window; "
            << forms::FormRegistry::ActiveFormName().toStdString() << " is";
    }
    QString WatchRowSymbol(int row) {
        ClickWatchRow(row);
        return WatchField("Symbol");
    }
    QString WatchField(const char* field) {
        return Watch().grdMW().GetFieldbyName(QString::fromLatin1(field)).trimmed();
    }
    // The demo's instruments, as the generator made them for pelksim and the masters.
    static const pelk::gen::Universe& Universe() {
        static const pelk::gen::Universe universe = pelk::gen::BuildUniverse(pelk::gen::Options{});
        return universe;
    }
    // The demo equity of a watch row.
    static const pelk::gen::Instrument& Instrument(const QString& symbol) {
        const pelk::gen::Universe& universe = Universe();
        for (const pelk::gen::Instrument& i : universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity &&
                QString::fromStdString(i.symbol) == symbol) {
                return i;
            }
        }
        ADD_FAILURE() << "no demo instrument " << symbol.toStdString();
        return universe.instruments.front();
    }
    // Prices a tick apart as the ticket takes them: below the best bid (it rests) and at the
    // best offer (it trades).
    static QString Price(int32_t price1e4) { return QString::number(price1e4 / 10000.0, 'f', 2); }

    // The orders of this session pelksim received, in arrival order. A generated order the
    // session changed moves among them, so they are told apart by number.
    std::vector<DayOrderRecord> Received() const {
        std::vector<DayOrderRecord> all = orders_->OrdersOfDay();
        std::erase_if(all, [&](const DayOrderRecord& r) { return generated_.contains(r.orderNo); });
        return all;
    }
    bool ReceivedCount(size_t n) {
        return uitest::WaitFor([&] { return Received().size() >= n; }, kAnswerMs);
    }

    // F2 (buy) or F3 (sell) on the watch row: the ticket opens with the row's instrument.
    void OpenTicketFromWatch(int row, bool buy) {
        ClickWatchRow(row);
        hands::Key(buy ? Qt::Key_F2 : Qt::Key_F3);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    }
    // Escape in the ticket closes it.
    void CloseTicket() {
        hands::KeyTo(Control("frmEQOrderEntry", "edtQty"), Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs))
            << "the ticket stayed open";
    }
    // Quantity, price and investor typed into the open ticket, then its order button clicked.
    void SendFromTicket(int quantity, const QString& price) {
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(quantity));
        hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), price);
        hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
        auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
        ASSERT_TRUE(order->isEnabled()) << "the order button is disabled";
        hands::Click(order);
    }
    // The dealer was told the text, in a message box or in a log of the message window.
    bool Told(const char* text) { return AllTold().contains(QLatin1String(text)); }
    QString AllTold() {
        QString all = prompt_.messageTexts().join('\n');
        for (const auto* log :
             Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
            all += log->toPlainText();
        }
        return all;
    }
    // A click on the message window, and the wait until the window system has made it the
    // active one: until then the main window's keys (Ctrl+B, Ctrl+E) are still the watch's,
    // whose books list its row's orders only.
    void AwayFromTheWatch() {
        hands::Click(Form("frmMessageWindow")->widget());
        ASSERT_TRUE(uitest::WaitFor(
            [] { return dynamic_cast<frmMW*>(forms::FormRegistry::ActiveForm()) == nullptr; },
            kAnswerMs))
            << "the watch is still the active window";
    }
    // F2 with the order book in front: an empty buy ticket, the instrument typed into it.
    void OpenTicketFor(const pelk::gen::Instrument& i) {
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        // The split book when Split Book is on.
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Showing("frmEQOrdBook") || Showing("frmEQOrdBook_Split"); }, kAnswerMs));
        hands::Key(Qt::Key_F2);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        hands::TypeInto(Control("frmEQOrderEntry", "edtSymbol"),
                        QString::fromStdString(i.symbol + " (" + i.series + ")"));
        hands::Key(Qt::Key_Return);
    }
    // A list's entry picked as the dealer does: the list opened with the mouse, the entry
    // reached with the arrow keys.
    void PickInList(forms::VbComboBox* combo, const QString& entry) {
        ASSERT_NE(combo, nullptr);
        const int wanted = combo->findText(entry);
        ASSERT_GE(wanted, 0) << entry.toStdString() << " is not in the list";
        const int steps = wanted - combo->currentIndex();
        hands::Click(combo);
        for (int n = 0; n < std::abs(steps); ++n) {
            hands::Key(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        hands::Key(Qt::Key_Return);
        ASSERT_EQ(combo->Text(), entry);
    }
    // A resting buy of a watch row's instrument, placed from the ticket; its record at pelksim.
    DayOrderRecord PlaceRestingBuy(int row, int quantity) {
        const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(row));
        OpenTicketFor(i);
        const size_t before = Received().size();
        SendFromTicket(quantity, Price(i.basePrice1e4 - 4 * i.tickSize1e4));
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        // The order button stays off until the order's answer is in; a modify opened before
        // that would find it still off.
        EXPECT_TRUE(uitest::WaitFor(
            [] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs))
            << "no answer to the order reached the ticket";
        CloseTicket();
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    }

    // The dealer's order book with the order's row focused by a click. Ctrl+B on a watch row
    // opens the book of that instrument; Ctrl+B in the book shows every order.
    void OpenBookAt(const DayOrderRecord& order) {
        // Away from the watch, the book shows every order.
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
        auto* grid = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
        ASSERT_NE(grid, nullptr);
        // A click into the book brings it to the front when it was open behind another window.
        hands::Click(grid->view()->viewport());
        const QString number = QString::fromStdString(order.exchangeOrderNo);
        int row = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (int r = 0; r < grid->rowCount() && row < 0; ++r) {
                    const int t = grid->tableRow(r);
                    for (int c = 0; c < grid->columnCount(); ++c) {
                        if (grid->displayText(t, c).trimmed() == number) {
                            row = r;
                        }
                    }
                }
                return row >= 0;
            },
            kAnswerMs))
            << "order " << order.exchangeOrderNo << " not in the book (" << grid->rowCount()
            << " of " << grid->table().recordCount() << " rows shown; filter " <<
            [&] {
                std::string t = Form("frmEQOrdBook")->Caption().toStdString();
                for (const auto& c : grid->filterConditions()) {
                    t += " | " + grid->column(c.column).fieldName.toStdString() + "=" +
                         c.value.toString().toStdString();
                }
                return t;
            }()
            << "):\n"
            << Rows("frmEQOrdBook", "grdThis").mid(0, 4).join('\n').toStdString();
        // Scrolled into sight as with the scroll bar, then clicked.
        QTableView* view = grid->view();
        const QModelIndex index = view->model()->index(row, grid->visibleColumns().front());
        ASSERT_TRUE(hands::ClickItem(view, index)) << BookRow(order).toStdString();
        ASSERT_EQ(grid->focusedRow(), grid->tableRow(row)) << BookRow(order).toStdString();
    }
    // The book's row of the order as it shows it.
    QString BookRow(const DayOrderRecord& order) {
        for (const QString& row : Rows("frmEQOrdBook", "grdThis")) {
            if (row.contains(QString::fromStdString(order.exchangeOrderNo))) {
                return row;
            }
        }
        return {};
    }
    void ClickBookButton(const char* name) {
        auto* button = Control<QPushButton>("frmEQOrdBook", name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return button->isEnabled(); }, kAnswerMs))
            << name << " is disabled; the book shows:\n"
            << Rows("frmEQOrdBook", "grdThis").mid(0, 3).join('\n').toStdString();
        hands::Click(button);
    }

    // A double-click on a watch row opens one depth window of that form, showing the row's
    // instrument; F2 in it opens the ticket with that symbol.
    void DepthFromWatchTakesF2(const char* form) {
        ClickWatchRow(3);
        const QString symbol = WatchField("Symbol");
        // A double-click on the row opens its depth window.
        auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           view->visualRect(view->model()->index(2, 1)).center());
        const auto depths = [] {
            std::vector<forms::FormBase*> shown;
            for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
                if (f->Visible() && f->name().endsWith(QLatin1String("StkQt"))) {
                    shown.push_back(f);
                }
            }
            return shown;
        };
        ASSERT_TRUE(uitest::WaitFor([&] { return !depths().empty(); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        // One window, and it shows the row's instrument.
        ASSERT_EQ(depths().size(), 1u) << depths().back()->Caption().toStdString();
        forms::FormBase* depth = depths().front();
        EXPECT_EQ(depth->name(), QLatin1String(form));
        // Edition 4 captions an instrument by its Rix security name, which a market of
        // another exchange has not: its symbol stands on the window's selected tab then.
        const auto* tabs = dynamic_cast<frmStkQt*>(depth);
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(depth->Caption().contains(symbol) ||
                    tabs->tabStkQt().tabText(tabs->tabStkQt().currentIndex()).contains(symbol))
            << depth->Caption().toStdString();
        hands::Click(depth->widget());
        hands::Key(Qt::Key_F2);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        EXPECT_TRUE(Text("frmEQOrderEntry", "edtSymbol").startsWith(symbol))
            << Text("frmEQOrderEntry", "edtSymbol").toStdString();
    }

    // A click on the menu bar's first title, as the dealer reaches for a menu, and Escape: the
    // keyboard leaves the window's box for the menu.
    void ReachForTheMenuBar() {
        QMenuBar& bar = *road_.Main().menuBar();
        QAction* first = nullptr;
        for (QAction* a : bar.actions()) {
            if (first == nullptr && a->isVisible() && !bar.actionGeometry(a).isEmpty()) {
                first = a;
            }
        }
        ASSERT_NE(first, nullptr);
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(first).center());
        uitest::ProcessEventsFor(200);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
            uitest::ProcessEventsFor(100);
        }
    }

    // Every menu of the menu bar and the toolbar take the mouse.
    void ExpectMenusUsable() {
        frmMainRix& main = road_.Main();
        for (const char* menu : {"mnuMarkets", "mnuTrading", "mnuStatements", "miView"}) {
            EXPECT_TRUE(main.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
        }
        EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("MenuTB"))->isEnabled());
    }

    // A High-priority news line shown while the dealer types in the ticket's quantity: the
    // quantity box, which had the keyboard when the pop-up came.
    void NewsOverTheTicket(const char* title, const char* text, QWidget** field) {
        OpenTicketFromWatch(1, true);
        *field = Control("frmEQOrderEntry", "edtQty");
        QWidget* const qty = *field;
        hands::Click(qty);
        ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == qty; }, kAnswerMs));
        const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
        ASSERT_NE(feed, nullptr);
        feed->SendMarketNews("PELK", 1, title, text);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlertMsg"); }, kAnswerMs));
    }
    // A buy of nine of a watch row's instrument for INV0001 that trades at once (the instrument
    // in bought); the ticket closed.
    void BuyThatTrades(int row, const pelk::gen::Instrument** bought = nullptr) {
        const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(row));
        if (bought != nullptr) {
            *bought = &i;
        }
        OpenTicketFor(i);
        SendFromTicket(9, Price(i.basePrice1e4 + 2 * i.tickSize1e4));
        ASSERT_TRUE(ReceivedCount(1));
        ASSERT_TRUE(uitest::WaitFor([&] { return Received()[0].executed == 9; }, kAnswerMs));
        CloseTicket();
    }

    // The first stock future the quick entry's list offers, picked with a double-click, and one
    // lot of it typed into the quantity box.
    void PickQuickFuture(QString* contract, int32_t* lotSize) {
        PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
                   QStringLiteral("FUTSTK"));
        hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("F"));
        auto* list = Control<QTreeView>("frmQOrderEntry", "lstDisp");
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return list->isVisible() && list->model()->rowCount() > 0; }, kAnswerMs));
        // A double-click on the first contract of the list.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualRect(list->model()->index(0, 0)).center());
        const QString future = Text("frmQOrderEntry", "edtSymbol");
        ASSERT_TRUE(future.startsWith(QLatin1String("FUTSTK-")))
            << future.toStdString() << " product "
            << Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct")->Text().toStdString();
        // One lot of the contract's underlying.
        int32_t lot = 0;
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.productCode == "STF" &&
                QString::fromStdString(i.symbol) == future.section('-', 1, 1)) {
                lot = i.lotSize;
            }
        }
        ASSERT_GT(lot, 0) << future.toStdString();
        hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(lot));
        *contract = future;
        *lotSize = lot;
    }
    // A stock future bought from the quick entry by its own list and button: the first contract
    // the list offers, one lot, for the investor. pelksim has the request when it returns.
    void BuyQuickFuture(const char* investor, QString* contract = nullptr,
                        int32_t* lotSize = nullptr) {
        QString future;
        int32_t lot = 0;
        ASSERT_NO_FATAL_FAILURE(PickQuickFuture(&future, &lot));
        hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QString::fromLatin1(investor));
        ASSERT_TRUE(Control("frmQOrderEntry", "cmd_Order")->isEnabled())
            << "the order button stayed disabled";
        hands::Click(Control("frmQOrderEntry", "cmd_Order"));
        ASSERT_TRUE(road_.sim().WaitRequests("DRORADRQ", 1, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        if (contract != nullptr) {
            *contract = future;
        }
        if (lotSize != nullptr) {
            *lotSize = lot;
        }
    }

    // Order Entry Settings, Split Book ticked, Save, Close: as the dealer switches it
    // during the session.
    void SwitchSplitBookOn() {
        // The settings take no new defaults while a book is open.
        for (const char* book :
             {"frmEQOrdBook", "frmEQTradeBook", "frmInvestorOrdBook", "frmInvestorTradeBook"}) {
            if (Showing(book)) {
                hands::KeyTo(Form(book)->widget(), Qt::Key_Escape);
                ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(book); }, kAnswerMs)) << book;
            }
        }
        // The settings window is modal: the dealer's clicks run inside it.
        QString why;
        prompt_.onModal([&](forms::FormBase& settings) {
            auto* split =
                settings.widget()->findChild<forms::VbCheckBox*>(QStringLiteral("ChkSplitBk"));
            if (split == nullptr) {
                why = QStringLiteral("no Split Book box");
                settings.Hide();
                return;
            }
            if (split->Value() != 1) {
                hands::Click(split);
            }
            // The click lands once the modal window is the active one; Space ticks it too.
            if (split->Value() != 1) {
                split->setFocus();
                hands::KeyTo(split, Qt::Key_Space);
            }
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
            if (!uitest::WaitFor([] { return mdlMain::OrderEntryDefaults().SplitBook == 1; },
                                 kAnswerMs)) {
                why = QStringLiteral("not saved: ") + prompt_.messageTexts().join('|');
            }
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
        });
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderEntrySettings"))));
        ASSERT_TRUE(uitest::WaitFor(
            [] { return mdlMain::OrderEntryDefaults().SplitBook == 1 && !Showing("frmEntrySet"); },
            kAnswerMs))
            << why.toStdString();
        // The window manager's part: the main window is the active one again.
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
    }

    // The log-off menu item, confirmed; done once the log-on item is offered again.
    void LogOff() {
        prompt_.answerMessage(prompt::vbYes);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); },
            kAnswerMs));
    }

    void LogOffAndOn(const QString& user = QStringLiteral("DEALER01"),
                     PasswordBox box = PasswordBox::Give) {
        LogOff();
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        LogOn(user, box);
    }

    // The IPO book lists the client's application in its first row: its "M" opens the
    // modification, one lot more on the first bid with a cheque for the new value goes to
    // pelksim; its "C" then cancels the bid. Each answer's line is in the message window.
    void ModifyAndCancelFromTheIpoBook(const std::string& client, int64_t lot, int64_t price) {
        const auto funds = pelk::sim::FundOrdersOf(road_.sim());
        ASSERT_NE(funds, nullptr);
        auto* book = Control<grid::DataGrid>("frmIPOOrderBook", "dxDBGrid1");
        ASSERT_NE(book, nullptr);
        const auto click = [&](const char* field) {
            QTableView* rows = book->view();
            const QModelIndex cell = rows->model()->index(
                book->viewRow(0), book->columnByField(QString::fromLatin1(field)));
            rows->scrollTo(cell);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                              rows->visualRect(cell).center());
        };
        const auto book0 = [&](const char* field) {
            return book->valueAt(0, QString::fromLatin1(field)).toString();
        };
        ASSERT_EQ(book0("Modify"), QStringLiteral("M"))
            << Rows("frmIPOOrderBook", "dxDBGrid1").mid(0, 2).join('\n').toStdString();
        const size_t before = road_.sim().RequestCount("IPOORDQ");
        click("Modify");
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderModify"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        auto* bid = Control<QLineEdit>("frmIPOOrderModify", "edtBid1");
        ASSERT_TRUE(uitest::WaitFor([&] { return !bid->text().trimmed().isEmpty(); }, kAnswerMs))
            << "the modification shows no bid";
        hands::TypeInto(bid, QString::number(2 * lot));
        hands::TypeInto(Control("frmIPOOrderModify", "edtChAmt"), QString::number(2 * lot * price));
        hands::TypeInto(Control("frmIPOOrderModify", "edtDrBank"), QStringLiteral("HARBOR BANK"));
        hands::TypeInto(Control("frmIPOOrderModify", "edtChNum"), QStringLiteral("100235"));
        hands::TypeInto(Control("frmIPOOrderModify", "edtBranch"), QStringLiteral("FORT"));
        prompt_.answerMessage(prompt::vbYes);
        hands::Click(Control("frmIPOOrderModify", "Command1"));
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                const auto mine = funds->ApplicationsOf(client);
                return !mine.empty() && !mine.back().bids.empty() &&
                       mine.back().bids.front().first == 2 * lot;
            },
            kAnswerMs))
            << "pelksim has no modification (" << road_.sim().RequestCount("IPOORDQ") - before
            << " requests); told: " << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(
            uitest::WaitFor([&] { return Told("Order Modification Requested"); }, kAnswerMs));
        // Sent, the window goes and the keyboard is back on the book's row.
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                return !Showing("frmIPOOrderModify") && QApplication::focusWidget() == book->view();
            },
            kAnswerMs))
            << "the keyboard is in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("no window"));
        // The exchange's confirmation, in the log tab: it names what the application is worth
        // now, its largest live bid, as its book row and its detail do.
        int64_t worth = 0;
        const auto modified = funds->ApplicationsOf(client);
        ASSERT_FALSE(modified.empty());
        for (size_t b = 0; b < modified.back().bids.size(); ++b) {
            if (b >= modified.back().bidCancelled.size() || !modified.back().bidCancelled[b]) {
                worth = std::max(worth, modified.back().bids[b].first *
                                            static_cast<int64_t>(modified.back().bids[b].second));
            }
        }
        const QString confirmed = QStringLiteral("] IPO Order Modification for  ") +
                                  QLocale().toString(worth / 10000.0, 'f', 2) +
                                  QStringLiteral(" is Confirmed - ");
        EXPECT_TRUE(uitest::WaitFor([&] { return AllTold().contains(confirmed); }, kAnswerMs))
            << confirmed.toStdString() << " in " << AllTold().right(600).toStdString();
        if (Showing("frmIPOOrderModify")) {
            hands::KeyTo(Form("frmIPOOrderModify")->widget(), Qt::Key_Escape);
        }

        // Refreshed, the book shows the application accepted again, to be modified or
        // cancelled; its "C" cancels the bid.
        hands::Click(Control("frmIPOOrderBook", "cmdrefresh"));
        ASSERT_TRUE(
            uitest::WaitFor([&] { return book0("Cancel") == QLatin1String("C"); }, kAnswerMs))
            << Rows("frmIPOOrderBook", "dxDBGrid1").mid(0, 2).join('\n').toStdString();
        EXPECT_EQ(book0("Status"), QStringLiteral("Accepted"));
        EXPECT_EQ(book0("Modify"), QStringLiteral("M"));
        click("Cancel");
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderModify"); }, kAnswerMs));
        // The bid's box shows once the server's legs are in; before that there is no bid to
        // tick, and a busy machine can open the window well before the legs come.
        auto* first = Control<QAbstractButton>("frmIPOOrderModify", "Check1");
        auto* bid1 = Control<QLineEdit>("frmIPOOrderModify", "edtBid1");
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return first->isVisible() && first->isEnabled() &&
                       !bid1->text().trimmed().isEmpty();
            },
            kAnswerMs))
            << "the cancellation shows no bid to tick";
        if (!first->isChecked()) {
            hands::Click(first);
        }
        prompt_.answerMessage(prompt::vbYes);
        hands::Click(Control("frmIPOOrderModify", "Command1"));
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                const auto mine = funds->ApplicationsOf(client);
                return !mine.empty() && !mine.back().bidCancelled.empty() &&
                       mine.back().bidCancelled.front();
            },
            kAnswerMs))
            << "pelksim has no cancellation; told: "
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(uitest::WaitFor([&] { return Told("IPO Order Cancellation request Sent"); },
                                    kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor([&] { return Told("] IPO Order Cancellation Confirmed -"); },
                                    kAnswerMs));
        if (Showing("frmIPOOrderModify")) {
            hands::KeyTo(Form("frmIPOOrderModify")->widget(), Qt::Key_Escape);
        }
    }

    uitest::WorkstationRoad road_;
    uitest::ScriptedPrompt prompt_;
    std::shared_ptr<pelk::sim::EquityOrders> orders_;
    std::set<std::string> generated_;
};

}  // namespace dealersday
