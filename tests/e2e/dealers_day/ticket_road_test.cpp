// The order ticket as a dealer types in it: a key a box refuses is simply not typed, Enter on the
// focused order button sends, each opening starts clean, and Escape in an open list closes only
// the list.
#include <QComboBox>
#include <QPalette>

#include "DealersDay.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

// The quantity box emptied by its keys, then the text typed.
void TypeOverByKeys(QWidget* box, const QString& text) {
    hands::KeyTo(box, Qt::Key_End);
    hands::KeyTo(box, Qt::Key_Home, Qt::ShiftModifier);
    hands::KeyTo(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

bool IsRed(const char* label) {
    auto* l = Control<QLabel>("frmEQOrderEntry", label);
    return l != nullptr && l->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

TEST_F(DealersDay, AKeyTheTicketRefusesIsNotTypedAndTheWatchQuantityStaysAway) {
    ClickWatchRow(2);
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchField("SellQty").toDouble() > 0; }, kAnswerMs))
        << "the watch row shows no offer";
    const QString handed = WatchField("SellQty");
    OpenTicketFromWatch(2, true);
    QWidget* qty = Control("frmEQOrderEntry", "edtQty");
    QWidget* price = Control("frmEQOrderEntry", "edtprice");
    // The watch row's offered quantity is in the box at once.
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Text("frmEQOrderEntry", "edtQty") == handed; }, kAnswerMs))
        << "the ticket opened from the watch with the quantity '"
        << Text("frmEQOrderEntry", "edtQty").toStdString() << "' for " << handed.toStdString();
    hands::Click(qty);
    struct Case {
        QWidget* box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {qty, "-5", "5"},      {qty, "5abc", "5"},
        {qty, "12a3", "123"},  {qty, "3000000000", "300000000"},  // the tenth digit would not fit
        {qty, "12..5", "125"}, {price, "12..5", "12.5"},
        {price, "-", ""},
    };
    for (const Case& c : cases) {
        TypeOverByKeys(c.box, QLatin1String(c.typed));
        EXPECT_EQ(
            c.box == qty ? Text("frmEQOrderEntry", "edtQty") : Text("frmEQOrderEntry", "edtprice"),
            QLatin1String(c.shown))
            << c.typed << " (the watch handed " << handed.toStdString() << ")";
    }
    CloseTicket();
}

TEST_F(DealersDay, EnterOnTheFocusedOrderButtonSendsAndTheNextOpeningStartsClean) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFor(i);
    // A failed check first: no price, the price caption turns red.
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("5"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
    auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
    hands::Click(order);
    ASSERT_TRUE(uitest::WaitFor([] { return IsRed("lblPrice"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // Then the order, sent with Enter on the button the keyboard reached.
    const size_t before = Received().size();
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"),
                    Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("6"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
    // Enter in the investor box moves on to the order button; Enter there sends.
    hands::Key(Qt::Key_Return);
    ASSERT_TRUE(uitest::WaitFor([&] { return hands::Focused() == order; }, kAnswerMs))
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    hands::Key(Qt::Key_Return);
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[before].quantity, 6);
    auto* name = Control<QLabel>("frmEQOrderEntry", "lbltxtInvName");
    ASSERT_NE(name, nullptr);
    // After the send, a ticket whose investor box was emptied names no client.
    if (Text("frmEQOrderEntry", "edtInvestorID").isEmpty()) {
        EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
    }
    CloseTicket();

    // The next opening shows nothing of that order.
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_TRUE(Text("frmEQOrderEntry", "edtInvestorID").isEmpty());
    EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
    EXPECT_TRUE(Text("frmEQOrderEntry", "edtQty").isEmpty());
    EXPECT_FALSE(IsRed("lblPrice"));
    CloseTicket();
}

TEST_F(DealersDay, EscapeWithTheFillTypeListOpenClosesOnlyTheList) {
    OpenTicketFromWatch(1, true);
    auto* fill = Control<QComboBox>("frmEQOrderEntry", "cmbfilltype");
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isEnabled());
    hands::Click(fill);
    QWidget* list = fill->view()->window();
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs));
    EXPECT_TRUE(Showing("frmEQOrderEntry")) << "Escape closed the ticket with the list";
    EXPECT_FALSE(Text("frmEQOrderEntry", "edtSymbol").isEmpty());
    CloseTicket();
}

// An order the server refuses leaves the ticket ready for the corrected one, and every ticket
// after it sends.
TEST_F(DealersDay, AfterAnOrderTheServerRefusesTheSameTicketAndANewOneSend) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFromWatch(1, false);
    auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
    const QString price = Price(i.basePrice1e4 + 4 * i.tickSize1e4);
    const auto send = [&](const char* investor) {
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("3"));
        hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), price);
        hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QLatin1String(investor));
        ASSERT_TRUE(order->isEnabled()) << "the order button is disabled";
        hands::Click(order);
    };
    const size_t refusalsBefore = road_.sim().RequestCount("EQORADRQ");
    send("INV9999");
    ASSERT_TRUE(road_.sim().WaitRequests("EQORADRQ", refusalsBefore + 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Rejected Reason:"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // The refusal gives the button back.
    EXPECT_TRUE(uitest::WaitFor([&] { return order->isEnabled(); }, kAnswerMs))
        << "the order button stayed disabled after the refusal";
    const size_t before = Received().size();
    send("INV0001");
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[before].client, "INV0001");
    ASSERT_TRUE(uitest::WaitFor([&] { return order->isEnabled(); }, kAnswerMs));
    CloseTicket();
    // A new ticket sends as well.
    OpenTicketFromWatch(1, false);
    send("INV0001");
    EXPECT_TRUE(ReceivedCount(before + 2)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return order->isEnabled(); }, kAnswerMs));
    CloseTicket();
}

}  // namespace

namespace {

using namespace dealersday;

// The ticket's symbol list as the dealer leaves it: backwards with Shift+Tab it closes; a click
// into the quantity takes the row and names it in the caption; Escape in the list takes the row
// too and goes on to the price type, the ticket left open.
TEST_F(DealersDay, TheTicketsSymbolListIsLeftByEveryRoadWithTheRowTaken) {
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(1, true));
    forms::FormBase& ticket = *Form("frmEQOrderEntry");
    auto* symbol = Control<QLineEdit>("frmEQOrderEntry", "edtSymbol");
    auto* list = Control<widgets::LookAheadList>("frmEQOrderEntry", "lstDisp");
    const auto typeSymbol = [&] {
        hands::TypeInto(symbol, QString());
        hands::TypeInto(symbol, QStringLiteral("BRI"));
        ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    };
    ASSERT_NO_FATAL_FAILURE(typeSymbol());
    hands::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs))
        << "the list stayed open behind the keyboard";

    ASSERT_NO_FATAL_FAILURE(typeSymbol());
    const QString row = list->ItemText(list->SelectedItem()).trimmed();
    hands::Click(Control("frmEQOrderEntry", "edtQty"));
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs));
    EXPECT_EQ(symbol->text().trimmed(), row);
    EXPECT_TRUE(ticket.Caption().startsWith(QLatin1String("Pelk Order Entry - ")))
        << ticket.Caption().toStdString();

    ASSERT_NO_FATAL_FAILURE(typeSymbol());
    hands::KeyTo(symbol, Qt::Key_Down);
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == list; }, kAnswerMs));
    const QString chosen = list->ItemText(list->SelectedItem()).trimmed();
    hands::KeyTo(list, Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs));
    EXPECT_TRUE(Showing("frmEQOrderEntry")) << "Escape in the list closed the ticket";
    EXPECT_EQ(symbol->text().trimmed(), chosen);
    EXPECT_EQ(QApplication::focusWidget(), Control("frmEQOrderEntry", "cmbmtype"));
    CloseTicket();
    ExpectMenusUsable();
}

}  // namespace
