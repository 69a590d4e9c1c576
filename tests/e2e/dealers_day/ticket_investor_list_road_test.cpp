// The ticket's investor list open under a typed id: what the dealer typed stays his, whatever
// he clicks or opens next.
#include <QMenu>

#include "DealersDay.h"
#include "shell/modules/MenuNames.h"
#include "widgets/LookAheadList.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

constexpr const char* kTicket = "frmEQOrderEntry";

// A single click on an entry of the list selects it; a click into the quantity box then
// refills nothing from the watch row and closes the list, which no box serves any more.
TEST_F(DealersDay, AClickIntoTheQuantityAfterAnInvestorListClickKeepsTheTypedQuantity) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ClickWatchRow(1);
    // The buy ticket takes the row's offer quantity once the market has given it.
    ASSERT_TRUE(uitest::WaitFor([&] { return !WatchField("SellQty").isEmpty(); }, kAnswerMs));
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing(kTicket); }, kAnswerMs));
    ASSERT_FALSE(mdlMain::OrderEntryContext().EntryQuantity.trimmed().isEmpty());
    auto* qty = Control<QLineEdit>(kTicket, "edtQty");
    auto* box = Control<QLineEdit>(kTicket, "edtInvestorID");
    auto* list = Control<widgets::LookAheadList>(kTicket, "lstInvID");
    hands::TypeInto(qty, QStringLiteral("1"));
    hands::TypeInto(Control(kTicket, "edtprice"), QStringLiteral("900"));
    hands::TypeInto(box, QStringLiteral("INV00"));
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    ASSERT_GE(list->ListCount(), 3);
    ASSERT_TRUE(hands::ClickItem(list, list->model()->index(2, 0)));
    hands::Click(qty);
    EXPECT_EQ(hands::Focused(), qty);
    EXPECT_EQ(qty->text(), QStringLiteral("1")) << "the typed quantity was overwritten";
    EXPECT_EQ(Text(kTicket, "edtprice").toDouble(), 900.0);
    EXPECT_FALSE(list->isVisible());
    // Tab on to the price and back: still the dealer's quantity.
    hands::Key(Qt::Key_Tab, Qt::ShiftModifier);
    hands::Click(qty);
    EXPECT_EQ(qty->text(), QStringLiteral("1"));
    CloseTicket();
}

// Alt+F with the list open under a typed beginning of an id: the File menu opens, the box keeps
// what was typed (the dealer chose no entry) and the list closes.
TEST_F(DealersDay, OpeningAMenuOverTheTicketsInvestorListKeepsTheTypedId) {
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(1, true));
    auto* box = Control<QLineEdit>(kTicket, "edtInvestorID");
    auto* list = Control<widgets::LookAheadList>(kTicket, "lstInvID");
    hands::TypeInto(box, QStringLiteral("INV00"));
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    ASSERT_GT(list->SelectedItem(), 0);
    QMenu* file = road_.Main().Menu(QString::fromLatin1(menus::mnuFile));
    ASSERT_NE(file, nullptr);
    hands::Key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return QApplication::activePopupWidget() == file; }, kAnswerMs));
    EXPECT_EQ(box->text(), QStringLiteral("INV00"));
    EXPECT_FALSE(list->isVisible());
    hands::Key(Qt::Key_Escape);
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(
        uitest::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kAnswerMs));
    EXPECT_EQ(box->text(), QStringLiteral("INV00"));
    CloseTicket();
}

// The same in the trade position's investor box, which after typing hands the keyboard to its
// Refresh on leaving: a menu opened from it moves no keyboard and takes no entry.
TEST_F(DealersDay, OpeningAMenuOverThePositionsInvestorListKeepsTheTypedId) {
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    hands::Click(Control<QPushButton>("frmEQTradePos", "cmdInvestorWise"));
    auto* box = Control<QLineEdit>("frmEQTradePos", "edtInvestorID");
    ASSERT_TRUE(uitest::WaitFor([&] { return box->isEnabled(); }, kAnswerMs));
    hands::TypeInto(box, QStringLiteral("INV00"));
    widgets::LookAheadList* list = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (auto* l : box->window()->findChildren<widgets::LookAheadList*>()) {
                if (l->isVisible() && l->box() == box) {
                    list = l;
                }
            }
            return list != nullptr;
        },
        kAnswerMs))
        << "no investor list opened";
    QMenu* file = road_.Main().Menu(QString::fromLatin1(menus::mnuFile));
    hands::Key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return QApplication::activePopupWidget() == file; }, kAnswerMs));
    EXPECT_EQ(box->text(), QStringLiteral("INV00"));
    EXPECT_FALSE(list->isVisible());
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(
        uitest::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kAnswerMs));
    EXPECT_EQ(box->text(), QStringLiteral("INV00"));
    EXPECT_EQ(hands::Focused(), box)
        << "the menu moved the keyboard to " << hands::Focused()->metaObject()->className();
}

}  // namespace
