// The day's books opened, used, closed and opened again, and opened again after another user's
// session: each shows the caption, the filter buttons and conditions, the rows, the focused
// row and the main window's menus it showed at its first opening.
#include <QAbstractButton>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <iterator>

#include "DealersDay.h"

namespace dealersday {
namespace {

// What a book shows, as the dealer reads it.
struct BookLook {
    QString caption;
    QStringList buttons;     // the filter buttons' captions
    QStringList conditions;  // each grid's filter: its fields and values, and whether it is on
    QStringList rows;        // the rows of each grid in view
    QStringList focused;     // each grid's focused order, by its reference
    bool operator==(const BookLook&) const = default;
};

void PrintTo(const BookLook& l, std::ostream* out) {
    *out << l.caption.toStdString() << " | " << l.buttons.join(',').toStdString() << " | "
         << l.conditions.join(',').toStdString() << " | focused "
         << l.focused.join(',').toStdString() << "\n"
         << l.rows.join(u'\n').toStdString();
}

BookLook LookOf(const char* form) {
    BookLook look;
    forms::FormBase* f = Form(form);
    look.caption = f->Caption();
    for (const char* name : {"cmdShowFilter", "cmdClearFilter"}) {
        look.buttons << Text(form, name);
    }
    for (auto* g : f->widget()->findChildren<grid::DataGrid*>()) {
        if (!g->isVisible()) {
            continue;
        }
        QString conditions = g->filterActive() ? QStringLiteral("on:") : QStringLiteral("off:");
        for (const grid::FilterCondition& c : g->filterConditions()) {
            conditions += g->column(c.column).fieldName + u'=' + c.value.toString() + u';';
        }
        look.conditions << conditions;
        // Rows of one time stamp keep the order their answers came in, and the equity and the
        // derivative answers may come either way round: the rows are compared as a set.
        QStringList lines = g->exportText().split(u'\n');
        if (lines.size() > 1) {
            std::sort(lines.begin() + 1, lines.end());
        }
        look.rows << lines.join(u'\n');
        const int row = g->focusedRow();
        look.focused << (row < 0 ? QStringLiteral("none")
                                 : g->valueAt(row, QStringLiteral("OrderRefNo")).toString() +
                                       g->valueAt(row, QStringLiteral("Trade Ref. No")).toString());
    }
    return look;
}

class BooksAgain : public DealersDay {
protected:
    struct Book {
        const char* form;
        std::function<void()> open;
    };
    // Each book of the day by the dealer's key, with the message window in front: the whole
    // book (its pending view, for the order books).
    std::vector<Book> Books() {
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
            return [k, m] {
                // A click on the message window: the keys are the main window's, and the book
                // the key opens is the whole book, not a watch row's (its caption says which).
                hands::Click(Form("frmMessageWindow")->widget());
                uitest::ProcessEventsFor(100);
                hands::Key(k, m);
            };
        };
        return {{"frmEQOrdBook", key(Qt::Key_B, Qt::ControlModifier)},
                {"frmEQTradeBook", key(Qt::Key_E, Qt::ControlModifier)},
                {"frmEQOrdSpread", key(Qt::Key_F5, Qt::ShiftModifier)}};
    }
    // The book opened and read once its rows have come: once it shows what it is expected to,
    // or, at a first opening, once it has shown the same twice running.
    BookLook Open(const Book& book, const BookLook* expected = nullptr) {
        book.open();
        EXPECT_TRUE(uitest::WaitFor([&] { return Showing(book.form); }, kAnswerMs)) << book.form;
        BookLook last = LookOf(book.form);
        uitest::WaitFor(
            [&] {
                uitest::ProcessEventsFor(200);
                const BookLook now = LookOf(book.form);
                const bool settled = expected != nullptr ? now == *expected : now == last;
                last = now;
                return settled;
            },
            kAnswerMs);
        return last;
    }
    // The filter shown and hidden again, and the columns' customising opened and closed: the
    // book as it was.
    void Use(const Book& book) {
        for (int i = 0; i < 2; ++i) {
            hands::Click(Control(book.form, "cmdShowFilter"));
        }
        if (auto* customize = Control<QAbstractButton>(book.form, "Command2")) {
            hands::Click(customize);
            for (auto* g : Form(book.form)->widget()->findChildren<grid::DataGrid*>()) {
                g->closeCustomizeWindow();
            }
        }
    }
    void Close(const Book& book) {
        hands::KeyTo(Form(book.form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(book.form); }, kAnswerMs))
            << book.form << " stayed open";
        ExpectMenusUsable();
    }
};

TEST_F(BooksAgain, EachBookOpenedAgainAndAfterAnotherUsersSessionIsAsAtItsFirstOpening) {
    std::vector<BookLook> first;
    for (const Book& book : Books()) {
        first.push_back(Open(book));
        EXPECT_FALSE(first.back().rows.isEmpty()) << book.form;
        ASSERT_NO_FATAL_FAILURE(Use(book));
        ASSERT_NO_FATAL_FAILURE(Close(book));
        EXPECT_EQ(Open(book, &first.back()), first.back()) << book.form << " opened again";
        ASSERT_NO_FATAL_FAILURE(Close(book));
    }

    // Another user's session (a dealer of other markets, investors of other segments), then
    // the dealer's again: each book as at its first opening.
    const QString others[] = {QStringLiteral("RIXDLR01"), QStringLiteral("INV0002"),
                              QStringLiteral("INV0011")};
    size_t n = 0;
    for (const Book& book : Books()) {
        ASSERT_NO_FATAL_FAILURE(LogOffAndOn(others[n % std::size(others)]));
        ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
        EXPECT_EQ(Open(book, &first[n]), first[n]) << book.form << " after another user's session";
        ++n;
        ASSERT_NO_FATAL_FAILURE(Close(book));
    }
}

// The server order book filled and closed greys its row buttons again over its empty grid, as
// at its first opening: opened again by the dealer (the single book, then the split view), and
// opened by the investor who logs on after him.
TEST_F(BooksAgain, TheServerOrderBookOpenedAgainOffersNoRowButtonsOverItsEmptyGrid) {
    const char* const rowButtons[] = {"cmdCancel", "CmdModify", "cmdHistroy", "cmdExport",
                                      "cmd_print"};
    const auto enabled = [&](const char* form) {
        QStringList on;
        for (const char* name : rowButtons) {
            if (Control<QAbstractButton>(form, name)->isEnabled()) {
                on << QLatin1String(name);
            }
        }
        return on.join(u' ').toStdString();
    };
    const auto open = [&](const char* form) {
        AwayFromTheWatch();
        hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs)) << form;
    };
    const auto close = [&](const char* form) {
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs)) << form;
    };
    const auto fill = [&](const char* form) {
        hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
        hands::Key(Qt::Key_Return);
        auto* refresh = Control<QPushButton>(form, "cmdrefresh");
        hands::Click(refresh);
        auto* rows = Control<grid::DataGrid>(form, "grdThis");
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled() && rows->rowCount() > 0; },
                                    kAnswerMs))
            << form << ": no orders of INV0003";
        ASSERT_TRUE(Control<QAbstractButton>(form, "cmdHistroy")->isEnabled()) << form;
    };
    const auto emptyAndGrey = [&](const char* form, const char* when) {
        EXPECT_EQ(Control<grid::DataGrid>(form, "grdThis")->rowCount(), 0) << form << when;
        EXPECT_EQ(enabled(form), "") << form << when;
    };

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const char* single = "frmInvestorOrdBook";
    ASSERT_NO_FATAL_FAILURE(open(single));
    emptyAndGrey(single, " at its first opening");
    ASSERT_NO_FATAL_FAILURE(fill(single));
    ASSERT_NO_FATAL_FAILURE(close(single));
    ASSERT_NO_FATAL_FAILURE(open(single));
    emptyAndGrey(single, " opened again");
    ASSERT_NO_FATAL_FAILURE(fill(single));
    ASSERT_NO_FATAL_FAILURE(close(single));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0011")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(open(single));
    emptyAndGrey(single, " in the next user's session");
    ASSERT_NO_FATAL_FAILURE(close(single));
    ExpectMenusUsable();

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    const char* split = "frmInvestorOrdBook_Split";
    ASSERT_NO_FATAL_FAILURE(open(split));
    ASSERT_NO_FATAL_FAILURE(fill(split));
    ASSERT_NO_FATAL_FAILURE(close(split));
    ASSERT_NO_FATAL_FAILURE(open(split));
    emptyAndGrey(split, " opened again");
    ASSERT_NO_FATAL_FAILURE(close(split));
    ExpectMenusUsable();
}

// Ctrl+B on a watch row, that scrip's last order clicked, the book closed; the toolbar's order
// book then shows every open order with the row it acts on shown selected, and its Cancel
// cancels that order and no other.
TEST_F(BooksAgain, TheToolbarsOrderBookAfterAScripsBookCancelsOnlyTheRowShownSelected) {
    PlaceRestingBuy(2, 6);
    PlaceRestingBuy(3, 5);
    const DayOrderRecord last = PlaceRestingBuy(2, 4);
    const char* form = "frmEQOrdBook";
    auto* grid = Control<grid::DataGrid>(form, "grdThis");
    ASSERT_NE(grid, nullptr);
    const auto rowOf = [&](const std::string& number) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->displayText(grid->tableRow(r), c).trimmed() ==
                    QString::fromStdString(number)) {
                    return r;
                }
            }
        }
        return -1;
    };

    ClickWatchRow(2);
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form) && rowOf(last.exchangeOrderNo) >= 0; },
                                kAnswerMs));
    ASSERT_TRUE(Form(form)->Caption().startsWith(QLatin1String("Pending Order Book for ( ")));
    const int row = rowOf(last.exchangeOrderNo);
    ASSERT_TRUE(hands::ClickItem(
        grid->view(), grid->view()->model()->index(row, grid->visibleColumns().front())));
    hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));

    QWidget* button = nullptr;
    for (QToolBar* bar : road_.Main().findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->objectName() == QLatin1String("MenuTB_3")) {
                button = bar->widgetForAction(a);
            }
        }
    }
    ASSERT_NE(button, nullptr);
    hands::Click(button);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Showing(form) &&
                   Form(form)->Caption().startsWith(QLatin1String("Local Order Book"));
        },
        kAnswerMs));
    uitest::ProcessEventsFor(300);

    const int focused = grid->focusedRow();
    ASSERT_GE(focused, 0) << "no row current";
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{focused});
    QTableView* view = grid->view();
    const int top = view->rowViewportPosition(grid->viewRow(focused));
    EXPECT_TRUE(top >= 0 && top < view->viewport()->height())
        << "the current row (" << grid->viewRow(focused) << " of " << grid->rowCount()
        << ") is out of sight";
    QString selected = QStringLiteral("|");
    for (int c = 0; c < grid->columnCount(); ++c) {
        selected += grid->displayText(focused, c).trimmed() + u'|';
    }

    std::map<std::string, int32_t> before;
    for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
        before[r.orderNo] = r.status;
    }
    const auto cancelled = [&] {
        std::vector<DayOrderRecord> now;
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            if (r.status == 3 && before[r.orderNo] != 3) {
                now.push_back(r);
            }
        }
        return now;
    };
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return !cancelled().empty(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    uitest::ProcessEventsFor(300);
    const std::vector<DayOrderRecord> gone = cancelled();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(selected.contains(u'|' + QString::fromStdString(gone[0].exchangeOrderNo) + u'|'))
        << "cancelled " << gone[0].exchangeOrderNo
        << ", shown selected: " << selected.toStdString();
}

}  // namespace
}  // namespace dealersday
