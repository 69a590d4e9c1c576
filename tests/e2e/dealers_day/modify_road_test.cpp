// Modifying an order as the dealer does it: from the server order book, in its single and its
// split view, and from the local book by the keyboard, with the ticket that stays open afterwards
// ready for a new order.
#include <QComboBox>

#include "DealersDay.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace dealersday {
namespace {

QStringList Items(const char* form, const char* name) {
    QStringList items;
    if (auto* combo = Control<QComboBox>(form, name)) {
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
    }
    return items;
}

class Modify : public DealersDay {
protected:
    // The modify request the ticket sent reached the order at pelksim: its quantity changed.
    void ExpectModified(const DayOrderRecord& placed, int quantity) {
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                for (const DayOrderRecord& r : Received()) {
                    if (r.orderNo == placed.orderNo) {
                        return r.quantity == quantity;
                    }
                }
                return false;
            },
            kAnswerMs))
            << "order " << placed.orderNo << " was not changed to " << quantity;
    }
    // Enter from the quantity box until the keyboard reaches the order button.
    void EnterUntilTheOrderButton() {
        auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
        for (int n = 0; n < 8 && hands::Focused() != order; ++n) {
            hands::Key(Qt::Key_Return);
        }
        ASSERT_EQ(hands::Focused(), order)
            << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    }
};

// Modify on the investor's row of the server order book opens the ticket for that order, and
// its order button changes the order at the server; in the single and in the split view.
TEST_F(Modify, FromTheServerOrderBookTheInvestorsOrderIsChanged) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split view" : "single view");
        if (split) {
            ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
        }
        const char* form = split ? "frmInvestorOrdBook_Split" : "frmInvestorOrdBook";
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorOrderBook"))));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
        hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
        auto* refresh = Control<QPushButton>(form, "cmdrefresh");
        hands::Click(refresh);
        grid::DataGrid* grid = nullptr;
        int record = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (const char* name : {"grdThis", "grdThis1"}) {
                    auto* g = Control<grid::DataGrid>(form, name);
                    for (int r = 0; g != nullptr && r < g->table().recordCount(); ++r) {
                        if (g->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                            QString::fromStdString(placed.orderNo)) {
                            grid = g;
                            record = r;
                        }
                    }
                }
                return refresh->isEnabled() && grid != nullptr;
            },
            kAnswerMs))
            << "order " << placed.orderNo << " is not in the server order book";
        const int row = grid->viewRow(record);
        ASSERT_GE(row, 0);
        QTableView* view = grid->view();
        const QModelIndex index = view->model()->index(row, grid->visibleColumns().front());
        ASSERT_TRUE(hands::ClickItem(view, index));
        auto* modify = Control<QPushButton>(form, "CmdModify");
        ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs))
            << "Modify stayed disabled";
        hands::Click(modify);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        const int quantity = split ? 11 : 9;
        const size_t asked = road_.sim().RequestCount("EQORMORQ");
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(quantity));
        hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
        ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", asked + 1, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        ExpectModified(placed, quantity);
        EXPECT_FALSE(Told("Order not found"));
        ExpectMenusUsable();
        if (Showing("frmEQOrderEntry")) {
            CloseTicket();
        }
        // The book shows the server's orders as its last query found them: the next Refresh
        // brings the change.
        hands::Click(refresh);
        const auto shown = [&] {
            for (const char* name : {"grdThis", "grdThis1"}) {
                auto* g = Control<grid::DataGrid>(form, name);
                for (int r = 0; g != nullptr && r < g->table().recordCount(); ++r) {
                    if (g->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                        QString::fromStdString(placed.orderNo)) {
                        return g->valueAt(r, QStringLiteral("Tot.Qty")).toString().trimmed();
                    }
                }
            }
            return QString();
        };
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return refresh->isEnabled() && shown() == QString::number(quantity); },
            kAnswerMs))
            << "the refreshed book shows the quantity " << shown().toStdString();
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    }
}

// In a modify, Enter on the order button the keyboard reached sends it; the ticket left open
// then offers what a new order's ticket offers, and F2 in it presets the quantity again.
TEST_F(Modify, EnterSendsTheModifyAndTheTicketThenStartsANewOrderAsAfterF2) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    OpenBookAt(placed);
    // The window system may hand the activation back to the book for a moment as the ticket
    // opens, which asks whether the modify is given up: it is not.
    prompt_.answerMessage(prompt::vbNo);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor(
        [] {
            return Showing("frmEQOrderEntry") &&
                   QApplication::activeWindow() == Form("frmEQOrderEntry")->widget()->window();
        },
        kAnswerMs));
    const QStringList modifyFillTypes = Items("frmEQOrderEntry", "cmbfilltype");
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("8"));
    ASSERT_NO_FATAL_FAILURE(EnterUntilTheOrderButton());
    const size_t asked = road_.sim().RequestCount("EQORMORQ");
    hands::Key(Qt::Key_Return);
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", asked + 1, kAnswerMs))
        << "Enter on the order button sent nothing; "
        << prompt_.messageTexts().join('|').toStdString();
    ExpectModified(placed, 8);
    ExpectMenusUsable();
    const bool leftOpen = Showing("frmEQOrderEntry");
    const QStringList afterFillTypes = Items("frmEQOrderEntry", "cmbfilltype");
    if (leftOpen) {
        CloseTicket();
    }
    // The modify is over: the workspaces switch again.
    AwayFromTheWatch();
    hands::Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return mdlMainGenericCode::State().CurrentWorkSpace == 2; },
                                kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(Told("Modification in progress, We can't switch to another!"));
    hands::Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return mdlMainGenericCode::State().CurrentWorkSpace == 1 && Showing("frmMW"); },
        kAnswerMs));

    // A new order's ticket, opened afresh from the watch.
    OpenTicketFromWatch(1, true);
    ASSERT_TRUE(uitest::WaitFor(
        [] {
            return QApplication::activeWindow() == Form("frmEQOrderEntry")->widget()->window() &&
                   !Text("frmEQOrderEntry", "edtQty").isEmpty();
        },
        kAnswerMs));
    const QStringList fillTypes = Items("frmEQOrderEntry", "cmbfilltype");
    const QString presetQty = Text("frmEQOrderEntry", "edtQty");
    ASSERT_NE(fillTypes, modifyFillTypes) << "a modify offers a new order's list; nothing shown";
    if (leftOpen) {
        EXPECT_EQ(afterFillTypes, fillTypes) << "the ticket kept the modify's fill types";
    }
    // F2 in the ticket, its quantity emptied: the quantity starts as a new order's again.
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString());
    hands::Key(Qt::Key_F2);
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Text("frmEQOrderEntry", "edtQty") == presetQty; }, kAnswerMs))
        << "a second F2 left the quantity '" << Text("frmEQOrderEntry", "edtQty").toStdString()
        << "', a new order starts with '" << presetQty.toStdString() << "'";
    CloseTicket();
}

// An investor's modify left open in the ticket at his log-off is left by the ticket's own reset:
// the next dealer's ticket from a watch row takes a typed symbol, on the first F2 and later ones.
TEST_F(Modify, AModifyLeftOpenAtLogOffLeavesTheNextUsersTicketWhole) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    const char* form = "frmInvestorOrdBook";
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    hands::Click(refresh);
    auto* grid = Control<grid::DataGrid>(form, "grdThis");
    int record = -1;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < grid->table().recordCount(); ++r) {
                if (grid->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                    QString::fromStdString(placed.orderNo)) {
                    record = r;
                }
            }
            return refresh->isEnabled() && record >= 0;
        },
        kAnswerMs))
        << "order " << placed.orderNo << " is not in the investor's order book";
    QTableView* view = grid->view();
    const QModelIndex index =
        view->model()->index(grid->viewRow(record), grid->visibleColumns().front());
    ASSERT_TRUE(hands::ClickItem(view, index));
    auto* modify = Control<QPushButton>(form, "CmdModify");
    ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs));
    hands::Click(modify);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    ASSERT_FALSE(Control("frmEQOrderEntry", "edtSymbol")->isEnabled()) << "no modify state";

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("DEALER01")));
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        OpenTicketFromWatch(1, true);
        auto* symbol = Control<QLineEdit>("frmEQOrderEntry", "edtSymbol");
        EXPECT_TRUE(symbol->isEnabled()) << "the symbol box is grey";
        EXPECT_TRUE(Control("frmEQOrderEntry", "edtInvestorID")->isEnabled());
        CloseTicket();
    }
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
