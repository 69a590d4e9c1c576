// The tickets of the day opened, used, closed and opened again: each opening shows what the
// first one showed (its caption, its lists, its fields), also after another user's session.
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "DealersDay.h"
#include "widgets/LookAheadList.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

QString SecurityName(const QString& symbol) {
    for (const pelk::gen::Instrument& i :
         pelk::gen::BuildUniverse(pelk::gen::Options{}).instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity &&
            QString::fromStdString(i.symbol) == symbol) {
            return QString::fromStdString(i.securityName);
        }
    }
    return {};
}

// What an opening shows that no row changes: every list with its entries and its choice, which
// look-ahead lists are open, and which captions are red.
QStringList Look(const char* form) {
    QStringList look;
    QWidget* w = Form(form)->widget();
    for (const auto* combo : w->findChildren<forms::VbComboBox*>()) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        look << combo->objectName() + QLatin1Char('=') + combo->Text() + QLatin1Char('|') +
                    items.join(QLatin1Char(','));
    }
    for (const auto* list :
         Form(form)->widget()->window()->findChildren<widgets::LookAheadList*>()) {
        if (list->isVisible()) {
            look << list->objectName() + QStringLiteral(" open");
        }
    }
    for (const auto* label : w->findChildren<QLabel*>()) {
        if (label->palette().color(QPalette::WindowText) == QColor(Qt::red)) {
            look << label->objectName() + QStringLiteral(" red");
        }
    }
    look.sort();
    return look;
}

// Each ticket of the day opened, used (a refused field, a list opened), closed and opened again,
// also after another user's session: the same lists with the same choices, no list left open,
// no caption left red, and the keyboard where a field's message pointed.
TEST_F(DealersDay, EachTicketOpensAgainAsAtItsFirstOpening) {
    const char* ticket = "frmEQOrderEntry";
    const auto openFromWatch = [&](int row) {
        OpenTicketFromWatch(row, true);
        EXPECT_TRUE(Form(ticket)->Caption().startsWith(QLatin1String("Pelk Order Entry - ")))
            << Form(ticket)->Caption().toStdString();
    };
    openFromWatch(2);
    const QStringList first = Look(ticket);
    // Used: a quantity of 0 is refused, the box emptied with the keyboard in it.
    auto* qty = Control<QLineEdit>(ticket, "edtQty");
    hands::TypeInto(qty, QStringLiteral("0"));
    hands::TypeInto(Control(ticket, "edtInvestorID"), QStringLiteral("INV0001"));
    hands::Click(Control(ticket, "cmd_Order"));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return Told("Quantity should be greater than Zero."); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return hands::Focused() == qty; }, kAnswerMs));
    EXPECT_TRUE(qty->text().isEmpty()) << qty->text().toStdString();
    hands::TypeInto(Control(ticket, "edtSymbol"), QStringLiteral("D"));
    CloseTicket();
    openFromWatch(3);
    EXPECT_EQ(Look(ticket), first);
    CloseTicket();

    // The board ticket of the Rix dealer, then the first user again.
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const char* board = "frmEQOddLotOrderEntry";
    const auto openBoard = [&] {
        AwayFromTheWatch();
        hands::Key(Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(board); }, kAnswerMs));
    };
    ASSERT_NO_FATAL_FAILURE(openBoard());
    const QStringList boardFirst = Look(board);
    hands::TypeInto(Control(board, "edtSymbol"), QStringLiteral("E"));
    hands::TypeInto(Control(board, "edtQty"), QStringLiteral("0"));
    hands::Click(Control(board, "cmd_Order"));
    hands::KeyTo(Control(board, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(board); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(openBoard());
    EXPECT_EQ(Look(board), boardFirst);
    EXPECT_TRUE(Text(board, "edtSymbol").isEmpty());
    hands::KeyTo(Control(board, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(board); }, kAnswerMs));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("DEALER01")));
    openFromWatch(2);
    EXPECT_EQ(Look(ticket), first);
    CloseTicket();
    ExpectMenusUsable();
}

// F3 on another watch row while the ticket is open with a typed quantity: the ticket takes the
// new row's quantity with its symbol and price, not the one typed for the last instrument.
TEST_F(DealersDay, AnOpenTicketTakesTheNextWatchRowsQuantity) {
    OpenTicketFromWatch(1, false);
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("777"));
    // The row hands over its bid quantity once its first price record has come.
    ClickWatchRow(2);
    ASSERT_TRUE(uitest::WaitFor([&] { return !WatchField("BuyQty").isEmpty(); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(2, false));
    const QString handed = mdlMain::OrderEntryContext().EntryQuantity.trimmed();
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty").trimmed(), handed);
    CloseTicket();
}

TEST_F(DealersDay, EveryTicketFromTheWatchIsCaptionedWithItsInstrumentsName) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const int row : {2, 3}) {
            const QString symbol = WatchRowSymbol(row);
            // A row restored at log-on shows its market (the board the caption names) from its
            // first price record on.
            ASSERT_TRUE(uitest::WaitFor([&] { return !WatchField("Board").isEmpty(); }, kAnswerMs))
                << "row " << row << " shows no market";
            OpenTicketFromWatch(row, false);
            const QString name = SecurityName(symbol);
            ASSERT_FALSE(name.isEmpty()) << symbol.toStdString();
            EXPECT_EQ(Form("frmEQOrderEntry")->Caption(),
                      QStringLiteral("Pelk Order Entry - ") + name + QStringLiteral("(NR)"))
                << "row " << row << ", pass " << pass;
            CloseTicket();
        }
        if (pass == 0) {
            LogOffAndOn(QStringLiteral("DEALER01"));
        }
    }
}

// The ticket's symbol and investor lists open by their boxes with three whole rows of a longer
// list, nothing of them cut by the ticket's edge or the main window.
TEST_F(DealersDay, TheTicketsListsOpenWholeByTheirBoxes) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    struct Case {
        const char* box;
        const char* list;
        QString typed;
    };
    const Case cases[] = {
        {"edtSymbol", "lstDisp",
         QString::fromStdString(Instrument(WatchRowSymbol(2)).symbol).left(1)},
        {"edtInvestorID", "lstInvID", QStringLiteral("INV")},
    };
    // The row click went to the watch: the ticket is the window typed in again.
    hands::Click(Control("frmEQOrderEntry", "edtQty"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto* box = Control<QLineEdit>("frmEQOrderEntry", c.box);
        hands::TypeInto(box, c.typed);
        auto* list = Control<widgets::LookAheadList>("frmEQOrderEntry", c.list);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
        ASSERT_GE(list->ListCount(), 3);
        EXPECT_EQ(list->visibleRegion().boundingRect(), list->rect()) << "the list is cut";
        EXPECT_GE(list->viewport()->height(), 3 * list->sizeHintForRow(0));
        const QWidget* main = box->window();
        const QRect at(list->mapTo(main, QPoint(0, 0)), list->size());
        EXPECT_TRUE(main->rect().contains(at));
        // Under its box, or over it where the main window has no room below.
        const QRect boxAt(box->mapTo(main, QPoint(0, 0)), box->size());
        EXPECT_TRUE(std::abs(at.top() - boxAt.bottom() - 1) <= 2 ||
                    std::abs(at.bottom() + 1 - boxAt.top()) <= 2)
            << "away from its box";
        hands::KeyTo(box, Qt::Key_Backspace);
        box->clear();
    }
    CloseTicket();
}

// An id picked from the investor list, by Enter or by a double click, moves the keyboard on to
// the short-sell box of a sell (or the order button): the next key typed does not replace the
// id. Enter also shows the investor's name.
TEST_F(DealersDay, AnInvestorPickedFromTheListMovesTheKeyboardOn) {
    const char* ticket = "frmEQOrderEntry";
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "double click");
        ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(1, false));
        auto* box = Control<QLineEdit>(ticket, "edtInvestorID");
        auto* list = Control<widgets::LookAheadList>(ticket, "lstInvID");
        hands::TypeInto(box, QStringLiteral("INV00"));
        ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
        ASSERT_GE(list->ListCount(), 3);
        QString picked;
        if (byEnter) {
            hands::KeyTo(box, Qt::Key_Down);
            ASSERT_EQ(hands::Focused(), list);
            hands::Key(Qt::Key_Down);
            hands::Key(Qt::Key_Down);
            picked = list->ItemText(list->SelectedItem()).trimmed();
            hands::Key(Qt::Key_Return);
        } else {
            picked = list->ItemText(3).trimmed();
            const QRect entry = list->visualRect(list->model()->index(2, 0));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        }
        uitest::ProcessEventsFor(50);
        ASSERT_FALSE(picked.isEmpty());
        EXPECT_EQ(box->text(), picked);
        EXPECT_FALSE(list->isVisible());
        QWidget* shortSell = Control(ticket, "chkShortSell");
        QWidget* next = shortSell->isVisible() && shortSell->isEnabled()
                            ? shortSell
                            : Control(ticket, "cmd_Order");
        EXPECT_EQ(hands::Focused(), next);
        if (byEnter) {
            EXPECT_FALSE(Control<QLabel>(ticket, "lbltxtInvName")->text().trimmed().isEmpty())
                << "no investor name";
        }
        hands::Key(Qt::Key_Z);
        EXPECT_EQ(box->text(), picked) << "the next key replaced the picked id";
        CloseTicket();
    }
}

// A ticket left minimised comes back whole on the next F2, in front, with the keyboard in its
// quantity box: in the same session and after another dealer's log-on.
TEST_F(DealersDay, AMinimisedTicketComesBackWholeOnTheNextF2) {
    const char* ticket = "frmEQOrderEntry";
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(2, true));
    QMdiSubWindow* frame = Form(ticket)->subWindow();
    ASSERT_NE(frame, nullptr);
    const QRect whole = frame->geometry();
    const auto minimise = [&] {
        frame->showMinimized();
        ASSERT_TRUE(uitest::WaitFor([&] { return frame->isMinimized(); }, kAnswerMs));
    };
    const auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(uitest::WaitFor([&] { return !frame->isMinimized(); }, kAnswerMs));
        EXPECT_EQ(frame->geometry(), whole);
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
        EXPECT_TRUE(uitest::WaitFor([&] { return hands::Focused() == Control(ticket, "edtQty"); },
                                    kAnswerMs));
    };
    ASSERT_NO_FATAL_FAILURE(minimise());
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(3, true));
    expectWhole("same session");
    ASSERT_NO_FATAL_FAILURE(minimise());
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(1, true));
    expectWhole("after another log-on");
    CloseTicket();
    ExpectMenusUsable();
}

// F2 on each of the Rix dealer's watch rows opens the row's ticket on the row's market (the
// saved defaults name a fill type, "DAY", that the Rix markets list under another name), and its
// order reaches the server.
TEST_F(DealersDay, F2OnEachOfTheRixDealersRowsOpensItsTicket) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    for (int r = 1; r < Watch().grdMW().RowCount(); ++r) {
        ClickWatchRow(r);
        const QString exchange = WatchField("Exchange");
        SCOPED_TRACE(WatchRowSymbol(r).toStdString() + " on " + exchange.toStdString());
        // The buy ticket takes the row's offer and its quantity: wait for the market to give them.
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return !WatchField("SellQty").trimmed().isEmpty() &&
                       !WatchField("SellPrice").trimmed().isEmpty();
            },
            kAnswerMs));
        const qsizetype told = prompt_.messageTexts().size();
        hands::Key(Qt::Key_F2);
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        EXPECT_FALSE(Showing("frmShowError")) << "the opening failed";
        auto* market = Control<QComboBox>("frmEQOrderEntry", "cmbexcode");
        auto* fill = Control<QComboBox>("frmEQOrderEntry", "cmbfilltype");
        ASSERT_TRUE(market != nullptr && fill != nullptr);
        EXPECT_EQ(market->currentText(), exchange);
        EXPECT_FALSE(fill->currentText().isEmpty());
        const size_t sent = road_.sim().RequestCount("EQORADRQ");
        hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
        hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
        EXPECT_TRUE(road_.sim().WaitRequests("EQORADRQ", sent + 1, kAnswerMs))
            << prompt_.messageTexts().mid(told).join('|').toStdString();
        uitest::WaitFor([] { return !Showing("frmShowError"); }, kAnswerMs);
        if (Showing("frmEQOrderEntry")) {
            CloseTicket();
        }
        ASSERT_FALSE(Showing("frmShowError"));
    }
    ExpectMenusUsable();
}

}  // namespace
