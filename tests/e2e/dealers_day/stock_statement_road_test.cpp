// The dealer sells a holding from the stock statement: the minus key asks for the quick entry and
// "SELL" in the Option column for the full ticket.
#include <QToolBar>

#include "DealersDay.h"
#include "accounts/frmStockStatement.h"
#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "widgets/print/PrintPreview.h"

namespace dealersday {
namespace {

class StockStatementSell : public DealersDay {
protected:
    // Holdings (Ctrl+O) of the investor, refreshed; the first row with a quantity to sell (of
    // the market asked, when one is; and, asked for, of an instrument the session's masters
    // name).
    void OpenHoldings(int* row, pelk::gen::Segment* market = nullptr,
                      const char* investor = kInvestor, bool named = false) {
        AwayFromTheWatch();
        hands::Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
        auto& w = *dynamic_cast<frmStockStatement*>(Form("frmStockStatement"));
        hands::TypeInto(w.cmbInvestorID(), QLatin1String(investor));
        auto* refresh = Control<QPushButton>("frmStockStatement", "cmdrefresh");
        hands::Click(refresh);
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return refresh->isEnabled() && w.grdStock()->table().recordCount() > 0; },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        *row = -1;
        for (int r = 0; r < w.grdStock()->table().recordCount() && *row < 0; ++r) {
            if (Net(r) > 0 &&
                w.grdStock()->valueAt(r, QStringLiteral("Sell")).toString() ==
                    QLatin1String("SELL") &&
                (market == nullptr || SegmentOf(r) == *market) &&
                (!named || !mdlLineReader::GetDisplaySymbol(
                                w.grdStock()->valueAt(r, QStringLiteral("Symbol1")).toString())
                                .trimmed()
                                .isEmpty())) {
                *row = r;
            }
        }
        ASSERT_GE(*row, 0) << "no holding to sell";
    }
    static frmStockStatement& Statement() {
        return *dynamic_cast<frmStockStatement*>(Form("frmStockStatement"));
    }
    static int Net(int row) {
        return Statement().grdStock()->valueAt(row, QStringLiteral("Net")).toString().toInt();
    }
    // The demo instrument of a row's holding, by the token its unique symbol ends in.
    static const pelk::gen::Instrument* HeldAt(int row) {
        const QString unique =
            Statement().grdStock()->valueAt(row, QStringLiteral("Symbol1")).toString();
        const int32_t token = unique.section(QLatin1Char('-'), 1).toInt();
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.token == token) {
                return &i;
            }
        }
        return nullptr;
    }
    static pelk::gen::Segment SegmentOf(int row) {
        const pelk::gen::Instrument* held = HeldAt(row);
        return held != nullptr ? held->segment : pelk::gen::Segment::Ipo;
    }

    // An investor without a log-on of his own: he holds every segment, the second Rix market's
    // shares included (one with a log-on holds the shares of his own segments only).
    static constexpr const char* kInvestor = "INV0003";
};

// A dealer without the holding's market is told so, and no ticket changes; nothing raises.
TEST_F(StockStatementSell, AMarketOutsideTheSegmentsIsToldAndNoTicketChanges) {
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, nullptr, kInvestor, true));
    const QString report = err::ReportText();
    grid::DataGrid& g = *Statement().grdStock();
    const QString refused =
        mdlGenericCodes::NotInSegmentsText(refdata::MarketDisplayNames().RixSecond);
    const QString quantity = Text("frmQOrderEntry", "edtQty");

    ASSERT_NO_FATAL_FAILURE(ClickCell(g, row, "Net"));
    QTest::keyClick(g.view(), Qt::Key_Minus, Qt::NoModifier);
    EXPECT_TRUE(
        uitest::WaitFor([&] { return prompt_.messageTexts().count(refused) == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Text("frmQOrderEntry", "edtQty"), quantity);

    // "SELL" in the Option column.
    ASSERT_NO_FATAL_FAILURE(ClickCell(g, row, "Sell"));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return prompt_.messageTexts().count(refused) == 2; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(Showing("frmEQOrderEntry"));
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    ExpectMenusUsable();
}

// An investor with a log-on of his own holds shares of his own segments only: INV0001 trades
// NSE, NSE F&O and BSE, so no holding of his is of a market his sale would be refused on.
TEST_F(StockStatementSell, AnInvestorsHoldingsAreOfTheSegmentsHeTrades) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, nullptr, "INV0001"));
    std::set<pelk::gen::Segment> held;
    for (int r = 0; r < Statement().grdStock()->table().recordCount(); ++r) {
        held.insert(SegmentOf(r));
    }
    EXPECT_EQ(held, (std::set{pelk::gen::Segment::NseEquity}));
}

// A dealer of the second Rix market sells his investor's holding of that market: the minus key
// opens the quick entry with the holding's instrument, its market, its quantity and the
// investor, to sell; the order goes out as that sale.
TEST_F(StockStatementSell, ADealerOfTheHoldingsMarketGetsThePrefilledSell) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    pelk::gen::Segment market = pelk::gen::Segment::VeyEquity;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, &market));
    const int net = Net(row);
    grid::DataGrid& g = *Statement().grdStock();
    const QStringList told = prompt_.messageTexts();
    ASSERT_NO_FATAL_FAILURE(ClickCell(g, row, "Net"));
    QTest::keyClick(g.view(), Qt::Key_Minus, Qt::NoModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Showing("frmQOrderEntry") &&
                   Text("frmQOrderEntry", "edtQty") == QString::number(net);
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(prompt_.messageTexts(), told) << "no refusal";
    EXPECT_EQ(Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode")->Text(),
              refdata::MarketDisplayNames().RixSecond);
    EXPECT_EQ(Text("frmQOrderEntry", "edtInvestorid").trimmed(), QLatin1String(kInvestor));
    EXPECT_FALSE(Text("frmQOrderEntry", "edtSymbol").trimmed().isEmpty());
    // The sale goes out on the holding's board: pelksim finds its book (its answer about the
    // investor's segments is pelksim's own).
    EXPECT_EQ(Control<QLabel>("frmQOrderEntry", "lbltxtBoard")->text(), QStringLiteral("NR"));
    const size_t asked = road_.sim().RequestCount("EQORADRQ");
    const pelk::gen::Instrument* held = HeldAt(row);
    ASSERT_NE(held, nullptr);
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"), Price(held->basePrice1e4));
    hands::Click(Control<QPushButton>("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORADRQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // The sale is the investor's to make: the exchange confirms it.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return AllTold().contains(QLatin1String("Order Confirmed")) &&
                   AllTold().contains(QLatin1String("for Client INV0003"));
        },
        kAnswerMs))
        << AllTold().right(300).toStdString();
    EXPECT_FALSE(AllTold().contains(QLatin1String("Rejected")))
        << AllTold().right(300).toStdString();
    ExpectMenusUsable();
}

// The quick sell's board stays with its symbol: a symbol typed over it drops it until a row of
// the list is picked, and the next dealer's session starts without it.
TEST_F(StockStatementSell, TheQuickEntrysBoardFollowsTheSymbolAndNoSessionInheritsIt) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    pelk::gen::Segment market = pelk::gen::Segment::VeyEquity;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, &market));
    ASSERT_NO_FATAL_FAILURE(ClickCell(*Statement().grdStock(), row, "Net"));
    QTest::keyClick(Statement().grdStock()->view(), Qt::Key_Minus, Qt::NoModifier);
    auto* board = Control<QLabel>("frmQOrderEntry", "lbltxtBoard");
    ASSERT_TRUE(uitest::WaitFor([&] { return board->text() == QLatin1String("NR"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    QWidget* symbol = Control("frmQOrderEntry", "edtSymbol");
    const QString held = Text("frmQOrderEntry", "edtSymbol").trimmed();
    hands::TypeInto(symbol, held.left(1));
    EXPECT_EQ(board->text(), QString()) << "the typed symbol kept the sold one's board";
    hands::KeyTo(symbol, Qt::Key_Return);
    EXPECT_TRUE(uitest::WaitFor([&] { return !board->text().isEmpty(); }, kAnswerMs))
        << "the picked row gave no board";

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
    board = Control<QLabel>("frmQOrderEntry", "lbltxtBoard");
    EXPECT_EQ(board->text(), QString()) << "DEALER01 got RIXDLR01's board";
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("R"));
    EXPECT_EQ(board->text(), QString());
    ExpectMenusUsable();
}

// The full ticket opened by "SELL" and closed with Escape gives the keyboard back to the
// holdings grid the dealer clicked: the arrows move its row and "-" asks for the quick sell.
TEST_F(StockStatementSell, TheTicketClosedGivesTheKeyboardBackToTheHoldings) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    pelk::gen::Segment market = pelk::gen::Segment::VeyEquity;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, &market));
    grid::DataGrid& g = *Statement().grdStock();
    ASSERT_GE(g.table().recordCount(), 2) << "one row moves nowhere";
    ASSERT_NO_FATAL_FAILURE(ClickCell(g, row, "Sell"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == g.view(); }, kAnswerMs))
        << "the keyboard is in "
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("no window"));
    const bool last = row == g.table().recordCount() - 1;
    hands::Key(last ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_TRUE(
        uitest::WaitFor([&] { return g.focusedRow() == (last ? row - 1 : row + 1); }, kAnswerMs));
    EXPECT_EQ(Statement().cmbInvestorID()->text().trimmed(), QLatin1String(kInvestor));
    ExpectMenusUsable();
}

// After an investor's session and a full ticket opened on a BSE watch row, "SELL" on a holding
// of the second Rix market opens the full ticket for the statement's investor, his box open to
// the dealer, and with a fill type that market lists: the sale goes to no other account and
// nothing raises.
TEST_F(StockStatementSell, TheSellTicketIsTheStatementsInvestorsAfterOtherSessionsAndTickets) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0011")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const int rows = Watch().grdMW().RowCount() - 1;
    int bse = 0;
    for (int r = 1; r <= rows && bse == 0; ++r) {
        ClickWatchRow(r);
        bse = WatchField("Exchange") == QLatin1String("BSE") ? r : 0;
    }
    ASSERT_GT(bse, 0) << "no BSE row in the watch";
    hands::Key(Qt::Key_F3);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    CloseTicket();
    pelk::gen::Segment market = pelk::gen::Segment::VeyEquity;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row, &market));
    const QString report = err::ReportText();
    ASSERT_NO_FATAL_FAILURE(ClickCell(*Statement().grdStock(), row, "Sell"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString() << err::ReportText().toStdString();
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    EXPECT_FALSE(Showing("frmShowError"));
    QWidget* investor = Control("frmEQOrderEntry", "edtInvestorID");
    EXPECT_TRUE(investor->isEnabled());
    EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID").trimmed(), QLatin1String(kInvestor));
    auto* fill = Control<forms::VbComboBox>("frmEQOrderEntry", "cmbfilltype");
    EXPECT_GE(fill->findText(fill->Text()), 0) << fill->Text().toStdString();
    // The sale goes out: the order symbol carries its group, as this market's tickets need.
    const pelk::gen::Instrument* held = HeldAt(row);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Text("frmEQOrderEntry", "edtSymbol").trimmed(),
              QString::fromStdString(held->symbol + " (" + held->series + ")"));
    const size_t asked = road_.sim().RequestCount("EQORADRQ");
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), Price(held->basePrice1e4));
    hands::Click(Control<QPushButton>("frmEQOrderEntry", "cmd_Order"));
    EXPECT_TRUE(road_.sim().WaitRequests("EQORADRQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return AllTold().contains(QStringLiteral("Order Sent DELIVERY ") +
                                      QString::fromStdString(held->symbol) +
                                      QStringLiteral(" (EQ) Vey SELL")) &&
                   AllTold().contains(QLatin1String("for Client INV0003"));
        },
        kAnswerMs))
        << AllTold().right(300).toStdString();
    CloseTicket();
    ExpectMenusUsable();
}

// The holdings printed: the preview's Close gives the stock statement the keyboard back, so
// Escape closes it.
TEST_F(StockStatementSell, ThePrintPreviewClosedGivesTheStatementTheKeyboardBack) {
    prompt_.setPrinterAvailable(true);
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(OpenHoldings(&row));
    auto* print = Control<QPushButton>("frmStockStatement", "cmdPrint");
    ASSERT_TRUE(print != nullptr && print->isEnabled());
    hands::Click(print);
    ASSERT_TRUE(uitest::WaitFor([] { return print::OpenPreviews().size() == 1; }, kAnswerMs));
    QWidget* preview = print::OpenPreviews().front();
    preview->findChild<QToolBar*>()->actions().last()->trigger();
    ASSERT_TRUE(uitest::WaitFor([] { return print::OpenPreviews().empty(); }, kAnswerMs));
    QWidget* statement = Form("frmStockStatement")->widget();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return forms::FormRegistry::ActiveForm() == Form("frmStockStatement") &&
                   QApplication::focusWidget() != nullptr &&
                   statement->isAncestorOf(QApplication::focusWidget());
        },
        kAnswerMs))
        << "the keyboard is in "
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("no window"));
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmStockStatement"); }, kAnswerMs));
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
