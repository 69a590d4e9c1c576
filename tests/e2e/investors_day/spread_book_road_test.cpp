// The investor's spreads as he sees them: Shift+F7 opens his spread order book, whose Refresh
// lists the day's spreads of his that the dealer's spread book holds; his server order book of
// futures and options lists none of them as a plain order.
#include <QLabel>

#include "InvestorsDay.h"
#include "core/refdata/mdlLineReader.h"

namespace {

using namespace investorsday;

// Whether a book's rows show the exchange order number.
bool Shows(const char* form, const QString& number) {
    return Rows(form, "grdThis").join(u'\n').contains(number);
}

// The shown row of a pending spread, bought or sold as `side` says (any side when empty); -1
// when the book shows none.
int PendingSpreadRow(grid::DataGrid& g, const QString& side) {
    for (int r = 0; r < g.rowCount(); ++r) {
        const int t = g.tableRow(r);
        if (g.valueAt(t, QStringLiteral("Status")).toString().trimmed() ==
                QLatin1String("PENDING") &&
            (side.isEmpty() || g.valueAt(t, QStringLiteral("B/S")).toString().trimmed() == side) &&
            g.valueAt(t, QStringLiteral("Contract ID")).toString().contains(u"-SPD")) {
            return r;
        }
    }
    return -1;
}

TEST_F(InvestorsDay, HisSpreadBookListsHisSpreadsAndHisOrderBookNone) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    QStringList spreads;
    for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
        if (d.spread && d.client == "INV0001") {
            spreads << QString::fromStdString(d.exchangeOrderNo);
        }
    }
    ASSERT_FALSE(spreads.isEmpty()) << "the demo day has no spread of his";

    AwayFromTheWatch();
    hands::Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvesterSpdQuery"); }, kAnswerMs));
    auto* refresh = Control<QPushButton>("frmInvesterSpdQuery", "cmdrefresh");
    ASSERT_NE(refresh, nullptr);
    hands::Click(refresh);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return std::all_of(spreads.begin(), spreads.end(),
                               [](const QString& s) { return Shows("frmInvesterSpdQuery", s); });
        },
        kAnswerMs))
        << Rows("frmInvesterSpdQuery", "grdThis").join('\n').toStdString() << "\nhis "
        << spreads.join(' ').toStdString();

    // His server order book of futures and options: no spread among its orders.
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorOrdBook"); }, kAnswerMs));
    PickInList(Control<forms::VbComboBox>("frmInvestorOrdBook", "cmbProduct"),
               QStringLiteral("FUTOPT"));
    const size_t asked = road_.sim().RequestCount("ORBQRYRQ");
    hands::Click(Control<QPushButton>("frmInvestorOrdBook", "cmdrefresh"));
    ASSERT_TRUE(road_.sim().WaitRequests("ORBQRYRQ", asked + 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Control<QPushButton>("frmInvestorOrdBook", "cmdrefresh")->isEnabled(); },
        kAnswerMs));
    EXPECT_GT(Rows("frmInvestorOrdBook", "grdThis").size(), 1) << "his futures orders show";
    for (const QString& s : spreads) {
        EXPECT_FALSE(Shows("frmInvestorOrdBook", s)) << s.toStdString() << " is a spread";
    }
}

// Modify of his pending bought spread: the ticket comes up with the legs beside it, the first
// leg beside "BUY", and the keys he types go to the ticket's quantity, not to nowhere; Esc there
// drops the modification.
TEST_F(InvestorsDay, AModifiedSpreadTakesHisKeysInTheTicket) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    AwayFromTheWatch();
    hands::Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvesterSpdQuery"); }, kAnswerMs));
    auto* g = Control<grid::DataGrid>("frmInvesterSpdQuery", "grdThis");
    ASSERT_NE(g, nullptr);
    const auto pendingSpread = [g] { return PendingSpreadRow(*g, QStringLiteral("BUY")); };
    hands::Click(Control<QPushButton>("frmInvesterSpdQuery", "cmdrefresh"));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Control<QPushButton>("frmInvesterSpdQuery", "cmdrefresh")->isEnabled() &&
                   pendingSpread() >= 0;
        },
        kAnswerMs))
        << Rows("frmInvesterSpdQuery", "grdThis").join('\n').toStdString();
    const int row = pendingSpread();
    const auto leg = [&](const char* column) {
        return g->valueAt(g->tableRow(row), QString::fromLatin1(column)).toString().trimmed();
    };
    const QString first = leg("Symbol1");
    const QString second = leg("Symbol2");
    ASSERT_NO_FATAL_FAILURE(ClickCell(*g, row, "Contract ID"));
    auto* modify = Control<QPushButton>("frmInvesterSpdQuery", "CmdModify");
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs));
    hands::Click(modify);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Showing("frmEQOrderEntry") && Showing("frmEQSpreadEntry"); }, kAnswerMs));
    const auto shown = [](const char* label) {
        return Control<QLabel>("frmEQSpreadEntry", label)
            ->text()
            .replace(QStringLiteral("&&"), QStringLiteral("&"));
    };
    EXPECT_EQ(shown("lblSpread1"), first) << "beside BUY";
    EXPECT_EQ(shown("lblSpread2"), second) << "beside SELL";
    auto* qty = Control<QLineEdit>("frmEQOrderEntry", "edtQty");
    ASSERT_NE(qty, nullptr);
    EXPECT_TRUE(uitest::WaitFor([&] { return hands::Focused() == qty; }, kAnswerMs))
        << "the keyboard is at "
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    const QString before = qty->text();
    hands::Key(Qt::Key_7);
    EXPECT_NE(qty->text(), before) << "a typed digit changed nothing";
    // Esc asks before the modification is dropped; yes closes the ticket with its legs.
    prompt_.answerMessage(prompt::vbYes);
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("Abort modification in progress?")));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return !Showing("frmEQOrderEntry") && !Showing("frmEQSpreadEntry"); }, kAnswerMs));
    ExpectMenusUsable();
}

// His books' openings, in his session and again in another investor's after his: his investor
// box is locked, so the exchange box takes the keyboard and shows his name, not the last
// investor's; Escape closes each.
TEST_F(InvestorsDay, HisBooksOpeningsTakeTheKeyboardAndNameHim) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* form;
    } books[] = {
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, "frmInvestorOrdBook"},
        {Qt::Key_F7, Qt::ShiftModifier, "frmInvesterSpdQuery"},
    };
    for (const char* investor : {"INV0011", "INV0013"}) {
        SCOPED_TRACE(investor);
        ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QLatin1String(investor)));
        ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
        AwayFromTheWatch();
        const QString own = mdlLineReader::GetInvestorName(QLatin1String(investor)).trimmed();
        ASSERT_FALSE(own.isEmpty());
        for (const auto& b : books) {
            SCOPED_TRACE(b.form);
            hands::Key(b.key, b.modifiers);
            ASSERT_TRUE(uitest::WaitFor([&] { return Showing(b.form); }, kAnswerMs));
            QWidget* exchange = Control(b.form, "cmbExchange");
            EXPECT_TRUE(uitest::WaitFor([&] { return hands::Focused() == exchange; }, kAnswerMs))
                << "the keyboard is on "
                << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
            auto* name = Control<QLabel>(b.form, "lbltxtInvName");
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->text().contains(own))
                << name->text().toStdString() << " is not " << own.toStdString();
            // Refreshed, the book gives the exchange box the keyboard back, which it keeps
            // while hidden.
            hands::Key(Qt::Key_R, Qt::AltModifier);
            auto* refresh = Control<QPushButton>(b.form, "cmdrefresh");
            ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
            uitest::ProcessEventsFor(100);
            hands::Key(Qt::Key_Escape);
            EXPECT_TRUE(uitest::WaitFor([&] { return !Showing(b.form); }, kAnswerMs));
        }
        ExpectMenusUsable();
    }
}

// Alt+C in his spread book is Cancel: on his pending spread it sends the spread cancel, and the
// book stays open.
TEST_F(InvestorsDay, AltCCancelsHisPendingSpread) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    AwayFromTheWatch();
    hands::Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvesterSpdQuery"); }, kAnswerMs));
    auto* g = Control<grid::DataGrid>("frmInvesterSpdQuery", "grdThis");
    auto* refresh = Control<QPushButton>("frmInvesterSpdQuery", "cmdrefresh");
    ASSERT_NE(g, nullptr);
    hands::Key(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return refresh->isEnabled() && PendingSpreadRow(*g, QString()) >= 0; }, kAnswerMs))
        << Rows("frmInvesterSpdQuery", "grdThis").join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(ClickCell(*g, PendingSpreadRow(*g, QString()), "Contract ID"));
    auto* cancel = Control<QPushButton>("frmInvesterSpdQuery", "cmdCancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return cancel->isEnabled(); }, kAnswerMs));
    const size_t cancels = road_.sim().RequestCount("DRSPCARQ");
    hands::Key(Qt::Key_C, Qt::AltModifier);
    // The cancel asks for his transaction password first, when it asks.
    uitest::WaitFor([] { return Showing("frmAuthentication"); }, 2000);
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    EXPECT_TRUE(road_.sim().WaitRequests("DRSPCARQ", cancels + 1, kAnswerMs))
        << "Alt+C sent no cancel; the keyboard is on "
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    EXPECT_TRUE(Showing("frmInvesterSpdQuery"));
    ExpectMenusUsable();
}

}  // namespace
