// The day's books opened, used, closed and opened again, and opened again after another user's
// session: each shows the caption, the filter buttons and conditions, the rows, the focused
// row and the main window's menus it showed at its first opening.
#include <QAbstractButton>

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
        look.rows << g->exportText();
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

}  // namespace
}  // namespace dealersday
