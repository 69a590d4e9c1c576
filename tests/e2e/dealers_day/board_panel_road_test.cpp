// The order panel of a special board's watch, as a dealer of the Rix markets types a symbol into
// it: the board's instruments offered under the box, searched as he types on, and the panel's
// title back to its own when he clears the box.
#include <QListWidget>

#include "DealersDay.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

forms::FormBase* OddLotWatch() {
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible() && f->name() == QLatin1String("frmMwBoardTemplate") &&
            f->Caption().trimmed() == QLatin1String("Oddlot Watch")) {
            return f;
        }
    }
    return nullptr;
}

QStringList ListRows(const QListWidget& list) {
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) {
        rows << list.item(i)->text();
    }
    return rows;
}

TEST_F(DealersDay, TheOddLotPanelsSymbolListOffersTheBoardsInstrumentsAsTheDealerTypes) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOddLotWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return OddLotWatch() != nullptr; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    QWidget& board = *OddLotWatch()->widget();
    auto* box = board.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    auto* list = board.findChild<QListWidget*>(QStringLiteral("lstDisp"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(list, nullptr);

    // The odd-lot lines of the second Rix market whose symbol begins as the first one's does.
    const pelk::gen::Instrument* first = nullptr;
    QStringList expected;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (i.segment != pelk::gen::Segment::VeyEquity || i.board != "OD") {
            continue;
        }
        first = first == nullptr ? &i : first;
        if (i.symbol.front() == first->symbol.front()) {
            expected << QString::fromStdString(i.symbol + " (" + i.series + ")");
        }
    }
    ASSERT_NE(first, nullptr) << "no odd-lot instrument";
    const QString symbol = QString::fromStdString(first->symbol);

    // The first letter, typed in small: every such line, none chosen yet, under the box.
    hands::TypeInto(box, symbol.left(1).toLower());
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    EXPECT_EQ(ListRows(*list), expected);
    EXPECT_EQ(list->currentRow(), -1);
    const QRect shown(list->mapTo(&board, QPoint(0, 0)), list->size());
    EXPECT_TRUE(board.rect().contains(shown)) << "the list is cut off by its window";
    const QRect typedIn(box->mapTo(&board, QPoint(0, 0)), box->size());
    EXPECT_TRUE(shown.top() >= typedIn.center().y() || shown.bottom() <= typedIn.top())
        << "the list covers the box it lists for";

    // Typed on: the first line that begins so is chosen, and the list stays.
    hands::TypeInto(box, symbol.left(2));
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->currentRow(), 0);
    EXPECT_TRUE(list->currentItem()->text().startsWith(symbol.left(2), Qt::CaseInsensitive));
    // Enter takes the chosen line into the box and moves on to the quantity.
    const QString chosen = list->currentItem()->text().trimmed();
    hands::Key(Qt::Key_Return);
    EXPECT_EQ(box->text(), chosen);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), board.findChild<QWidget*>(QStringLiteral("edtQty")));
    auto* title = board.findChild<QLabel*>(QStringLiteral("lblCtitle"));
    ASSERT_NE(title, nullptr);
    // A text no line begins with hides the list.
    QString none;
    for (char c = 'Z'; c >= 'A' && none.isEmpty(); --c) {
        const QString text = symbol.left(1) + QLatin1Char(c);
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const QString& row) { return row.startsWith(text); })) {
            none = text;
        }
    }
    ASSERT_FALSE(none.isEmpty());
    hands::TypeInto(box, none);
    EXPECT_FALSE(list->isVisible());

    // The box cleared: no list, and the panel's title is its own again.
    hands::TypeInto(box, QString());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Pelk Order Entry"));
    ExpectMenusUsable();
}

// An investor picked from the panel's list with the mouse, then a click into the quantity: the box
// shows the investor picked, not the letters typed, and the order pelksim holds is his.
TEST_F(DealersDay, AnInvestorPickedByMouseInTheOddLotPanelIsTheOneTheOrderGoesOutFor) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOddLotWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return OddLotWatch() != nullptr; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    QWidget& board = *OddLotWatch()->widget();
    const pelk::gen::Instrument* odd = nullptr;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (odd == nullptr && i.segment == pelk::gen::Segment::VeyEquity && i.board == "OD") {
            odd = &i;
        }
    }
    ASSERT_NE(odd, nullptr) << "no odd-lot instrument";
    auto* symbol = board.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    auto* qty = board.findChild<QLineEdit*>(QStringLiteral("edtQty"));
    auto* price = board.findChild<QLineEdit*>(QStringLiteral("edtprice"));
    auto* box = board.findChild<QLineEdit*>(QStringLiteral("edtInvestorID"));
    auto* list = board.findChild<QListWidget*>(QStringLiteral("lstInvID"));
    ASSERT_TRUE(symbol != nullptr && qty != nullptr && price != nullptr && box != nullptr &&
                list != nullptr);
    hands::TypeInto(symbol, QString::fromStdString(odd->symbol + " (" + odd->series + ")"));
    hands::Key(Qt::Key_Return);
    ASSERT_EQ(hands::Focused(), qty);
    hands::TypeInto(qty, QStringLiteral("5"));
    hands::TypeInto(price, Price(odd->basePrice1e4 - 4 * odd->tickSize1e4));
    hands::TypeInto(box, QStringLiteral("INV000"));
    ASSERT_TRUE(list->isVisible()) << "no investor list";
    const QList<QListWidgetItem*> found =
        list->findItems(QStringLiteral("INV0003"), Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty()) << "INV0003 is not in the list";
    ASSERT_NE(list->currentItem(), found.front()) << "the typed letters already select INV0003";
    ASSERT_TRUE(hands::ClickItem(list, list->indexFromItem(found.front())));
    EXPECT_EQ(list->currentItem(), found.front()) << "the click did not stay on its row";
    hands::Click(qty);
    EXPECT_EQ(hands::Focused(), qty);
    EXPECT_FALSE(list->isVisible());
    const QString shown = box->text();
    EXPECT_EQ(shown, QLatin1String("INV0003"));

    const size_t before = Received().size();
    hands::Click(board.findChild<QWidget*>(QStringLiteral("cmd_Order")));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(QString::fromStdString(Received()[before].client), shown);
    EXPECT_FALSE(Told("Invalid investor code"));
    ExpectMenusUsable();
}

}  // namespace
