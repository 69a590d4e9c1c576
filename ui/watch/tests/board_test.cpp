// The board watch: its row intake over a fixture of board rows (the grid row per symbol and
// quantity, the side and order tables, the ladder), its order panel's names and looks, the grid
// order entry, the quantity keys, and the messages of opening and closing on the real bus.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/records/caches.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/notification/CallBackSupport.h"
#include "testsupport/NarrowWorkspace.h"
#include "watch/BoardPanel.h"
#include "watch/BoardRows.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

using board::BoardRow;

// side 0 buy, 1 sell, 2 trade, 3 reference price; action 0 add, 1 modify, 2 remove.
BoardRow Row(int side, int action, const char* u, const char* ref, int qty, int price) {
    // Prices are whole numbers in ten-thousandths, so 125000 shows as 12.5. The symbol is the part
    // of u after its last dash: 1-ABC gives ABC, and U alone gives U. Entry type 0 belongs to
    // board 3, so a row meant for another board's window needs its entryType changed before it is
    // delivered.
    BoardRow r;
    r.entryType = 0;
    r.exchange = 8;
    r.side = side;
    r.action = action;
    r.uniqueSymbol = QString::fromLatin1(u);
    r.reference = QString::fromLatin1(ref);
    r.symbol = QString::fromLatin1(u).section(QLatin1Char('-'), -1);
    r.series = QStringLiteral("N");
    r.quantity = qty;
    r.price = price;
    return r;
}

// A BoardBook on two in-memory tables with no window around it. The tables are declared first
// because the book is built on them, and the callbacks keep what the book reports for the test to
// read. They capture this object, so a Book has to stay where it was made.
struct Book {
    grid::MemTable main;
    grid::MemTable depth;
    board::BoardBook book{main, depth};
    QStringList log;
    QString ltp = QStringLiteral("none");
    int referenceCleared = 0;
    Book() {
        board::PrepareMainFields(main);
        board::PrepareDepthFields(depth);
        book.secondRixName = QStringLiteral("Rix2");
        book.logRow = [this](const QString& l) { log << l; };
        book.updateLtp = [this](double p, int32_t q) {
            ltp = board::Number(p) + QLatin1Char('/') + QString::number(q);
        };
        book.clearReferencePrice = [this] { ++referenceCleared; };
    }
    void Apply(const BoardRow& r) { book.RandomAddRowsToGridDataSet(r); }
    // "key bid/offer ref" for every main-grid row in order.
    QStringList Main() {
        QStringList out;
        for (int i = 0; i < main.recordCount(); ++i) {
            const auto v = [&](const char* f) { return main.value(i, main.fieldIndex(f)); };
            out << QStringLiteral("%1 %2/%3 %4 #%5")
                       .arg(v("InSymbol").toString(), board::Number(v("BuyPrice").toDouble()),
                            board::Number(v("SellPrice").toDouble()), v("RefId").toString(),
                            v("ID").toString());
        }
        return out;
    }
    QStringList Ladder() {
        QStringList out;
        for (int i = 0; i < depth.recordCount(); ++i) {
            const auto v = [&](const char* f) { return depth.value(i, depth.fieldIndex(f)); };
            out << QStringLiteral("%1|%2 %3")
                       .arg(board::Number(v("BuyPrice").toDouble()),
                            board::Number(v("SellPrice").toDouble()), v("RefId").toString());
        }
        return out;
    }
    int Orders() { return book.OrderCount(); }
};

// The grid key is the unique symbol followed by the quantity, so 1-ABC at 100 and at 200 are two
// rows, numbered in order of arrival. The best bid is the highest and the best offer the lowest:
// offers of 14 and 13.5 show 13.5 with S2 as the reference. The first row added also becomes the
// selection that the ladder follows.
TEST(BoardIntake, AddsKeepOneRowPerSymbolAndQuantityWithTheBestPricesAndSelectTheFirst) {
    Book b;
    b.Apply(Row(0, 0, "1-ABC", "B1", 100, 125000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC100 12.5/0 B1 #1"});
    EXPECT_EQ(b.book.strSelectedSymbol, "1-ABC");
    EXPECT_EQ(b.book.lngSelectedQty, 100);
    EXPECT_EQ(b.Ladder(), QStringList{"12.5|0 B1"});
    data::RecordSet& sides = b.book.SidesOf("1-ABC");
    sides.SetFilter(QString());
    ASSERT_EQ(sides.RecordCount(), 1);
    EXPECT_EQ(sides.Value("Verb").toString(), "0");

    b.Apply(Row(0, 0, "1-ABC", "B2", 100, 130000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC100 13/0 B1 #1"}) << "no sell order: the reference stays";
    b.Apply(Row(1, 0, "1-ABC", "S1", 100, 140000));
    b.Apply(Row(1, 0, "1-ABC", "S2", 100, 135000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC100 13/13.5 S2 #1"});
    b.Apply(Row(1, 0, "1-ABC", "S3", 200, 150000));
    b.Apply(Row(0, 0, "2-XYZ", "X1", 100, 90000));
    EXPECT_EQ(b.Main(),
              (QStringList{"1-ABC100 13/13.5 S2 #1", "1-ABC200 0/15 S3 #2", "2-XYZ100 9/0 X1 #3"}));
    // The ladder pairs the n-th best bid with the n-th best offer of the selected group only.
    EXPECT_EQ(b.Ladder(), (QStringList{"13|13.5 S2", "12.5|14 S1"}));
    EXPECT_EQ(b.Orders(), 6);
    EXPECT_EQ(b.log.size(), 6);
}

// After B2 at 13 goes, the group falls back to B1 at 12.5; when B1 goes too, no order of quantity
// 100 is left and the row disappears. Row numbers are not handed out again: the group of 100 that
// B3 reopens gets 3, not its former 1.
TEST(BoardIntake, RemovalsShowTheBestRemainingOrderAndDropAnEmptiedGroup) {
    Book b;
    b.Apply(Row(0, 0, "1-ABC", "B1", 100, 125000));
    b.Apply(Row(0, 0, "1-ABC", "B2", 100, 130000));
    b.Apply(Row(1, 0, "1-ABC", "S1", 50, 140000));
    b.Apply(Row(0, 2, "1-ABC", "B2", 100, 130000));
    EXPECT_EQ(b.Main(), (QStringList{"1-ABC100 12.5/0 B1 #1", "1-ABC50 0/14 S1 #2"}));
    b.Apply(Row(0, 2, "1-ABC", "B1", 100, 125000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC50 0/14 S1 #2"});
    // The emptied selection shows the main grid's current line in its place.
    EXPECT_EQ(b.Ladder(), QStringList{"0|14 S1"});
    // An unknown order's removal changes nothing; a new group takes the next number.
    b.Apply(Row(1, 2, "1-ABC", "NOPE", 50, 140000));
    EXPECT_EQ(b.Orders(), 1);
    b.Apply(Row(0, 0, "1-ABC", "B3", 100, 120000));
    EXPECT_EQ(b.Main(), (QStringList{"1-ABC50 0/14 S1 #2", "1-ABC100 12/0 B3 #3"}));
}

// The references contain the quote that ends a text in a filter expression, so they have to be
// matched literally. Removing O'1 must leave O in place, which takes the group from 12.5 to 12,
// and removing Q' OR ''=' must take out just its own order.
TEST(BoardIntake, AReferenceWithAnApostropheMatchesItselfOnly) {
    Book b;
    b.Apply(Row(0, 0, "1-ABC", "O'1", 100, 125000));
    b.Apply(Row(0, 0, "1-ABC", "O", 100, 120000));
    b.Apply(Row(0, 0, "1-A'B", "Q' OR ''='", 10, 100000));
    b.Apply(Row(0, 2, "1-ABC", "O'1", 100, 125000));
    EXPECT_EQ(b.Orders(), 2);
    EXPECT_EQ(b.Main(), (QStringList{"1-ABC100 12/0 O #1", "1-A'B10 10/0 Q' OR ''=' #2"}));
    b.Apply(Row(0, 2, "1-A'B", "Q' OR ''='", 10, 100000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC100 12/0 O #1"});
}

// Quantity is part of the key, so changing B1 from 100 to 200 moves its row from 1-ABC100 to
// 1-ABC200 under the same number 1, and the order count stays 1. The price changes in the same
// step, 126000 showing as 12.6.
TEST(BoardIntake, AModificationReKeysTheRowAndRebuildsTheOldGroup) {
    Book b;
    b.Apply(Row(0, 0, "1-ABC", "B1", 100, 125000));
    b.Apply(Row(0, 1, "1-ABC", "B1", 200, 126000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC200 12.6/0 B1 #1"});
    EXPECT_EQ(b.Orders(), 1);
    // A modification of an order never seen is taken as an addition.
    b.Apply(Row(1, 1, "1-ABC", "S9", 200, 130000));
    EXPECT_EQ(b.Main(), QStringList{"1-ABC200 12.6/13 S9 #1"});
    EXPECT_EQ(b.Orders(), 2);
}

// A trade goes to updateLtp and the LTP field, not to the orders: after T1 the count is still 1
// and the field holds 12.4. A trade of zero price and quantity is passed on as 0/0. All four rows
// reach the log, including the two trades and the reference price that make no order.
TEST(BoardIntake, TradesSetTheLastPriceWithoutRowsAndAReferencePriceOnlyClearsItsLabel) {
    Book b;
    b.Apply(Row(0, 0, "1-ABC", "B1", 100, 125000));
    b.Apply(Row(2, 0, "1-ABC", "T1", 100, 124000));
    EXPECT_EQ(b.ltp, "12.4/100");
    EXPECT_EQ(b.Orders(), 1);
    EXPECT_EQ(b.main.value(0, b.main.fieldIndex("LTP")).toDouble(), 12.4);
    b.Apply(Row(2, 0, "1-ABC", "T2", 0, 0));
    EXPECT_EQ(b.ltp, "0/0");
    b.Apply(Row(3, 0, "1-ABC", "", 0, 125000));
    EXPECT_EQ(b.referenceCleared, 1);
    EXPECT_EQ(b.main.recordCount(), 1);
    EXPECT_EQ(b.log.size(), 4);
    EXPECT_TRUE(b.log.back().endsWith(",0,N;")) << b.log.back().toStdString();
}

// A group rebuilt from its orders names the market as a row made from a delivered order does.
TEST(BoardIntake, RebuiltRowsNameTheMarketAsNewRowsDo) {
    Book b;
    b.Apply(Row(0, 0, "2-ABC", "B1", 100, 125000));
    b.Apply(Row(0, 0, "2-ABC", "B2", 100, 120000));
    // B1 takes the existing row along to quantity 200 and keeps number 1, so the group of 100 has
    // to be made afresh from the remaining B2 and becomes number 2. Both ways of making a row are
    // then in the table at once.
    b.Apply(Row(0, 1, "2-ABC", "B1", 200, 126000));
    ASSERT_EQ(b.Main(), (QStringList{"2-ABC200 12.6/0 B1 #1", "2-ABC100 12/0 B2 #2"}));
    for (int i = 0; i < b.main.recordCount(); ++i) {
        EXPECT_EQ(b.main.value(i, b.main.fieldIndex("Exchange")).toString(), "Rix2") << i;
    }
}

// Bids run from the highest down and offers from the lowest up. In the first case one offer meets
// three bids, so lines two and three show 0 as the offer and fall back to the bid's reference. The
// rows named other sit at 9, below the wanted 10.75, so one let in from another quantity or symbol
// would show on the first line.
TEST(BoardLadder, BidsAndOffersPairByRankAndTheRestFillWithZero) {
    struct Case {
        std::vector<BoardRow> rows;
        QStringList ladder;
    };
    const Case cases[] = {
        {{Row(0, 0, "U", "b1", 10, 105000), Row(0, 0, "U", "b2", 10, 102500),
          Row(0, 0, "U", "b3", 10, 100000), Row(1, 0, "U", "s1", 10, 107500),
          Row(1, 0, "U", "other", 20, 90000), Row(1, 0, "V", "other", 10, 90000)},
         {"10.5|10.75 s1", "10.25|0 b2", "10|0 b3"}},
        {{Row(0, 0, "U", "b1", 10, 100000), Row(1, 0, "U", "s1", 10, 105000),
          Row(1, 0, "U", "s2", 10, 107500), Row(1, 0, "U", "s3", 10, 110000)},
         {"10|10.5 s1", "0|10.75 s2", "0|11 s3"}},
    };
    for (const Case& c : cases) {
        Book b;
        for (const BoardRow& r : c.rows) {
            b.Apply(r);
        }
        b.book.SendDataToSubGrid("U", 10, QString());
        EXPECT_EQ(b.Ladder(), c.ladder);
    }
    Book empty;
    empty.book.ClearDxDbGrid();
    empty.book.SendDataToSubGrid(QString(), 0, QString());
    EXPECT_TRUE(empty.Ladder().isEmpty());
}

TEST(BoardLog, TheRowLogStaysWithinItsBound) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Forty lines of 60 characters make at least 2400 bytes against a bound of 1000, so the log
    // has to roll over at least once, which leaves the .001 file behind.
    for (int i = 0; i < 40; ++i) {
        board::AppendStructLog(folder, QString(60, QLatin1Char('x')), 1000);
    }
    EXPECT_LE(QFileInfo(dir.filePath("StructData.log")).size(), 1000);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("StructData.log.001")));
}

// The entry module as these tests see it: the window's stand-in plus what a test hooks in.
struct FakeModule : board::PanelStandIn {
    // An unset hook does nothing, so a test sets just the one it watches. A hook receives the
    // window and may call back into it, which lets a test try re-entry.
    std::function<void(forms::FormBase&)> verbClick;
    std::function<void(forms::FormBase&)> orderClick;
    int32_t lot = 0;
    void cmbVerb_Click(Form& w) override {
        if (verbClick) {
            verbClick(w);
        }
    }
    void cmd_Order_Click(Form& w) override {
        if (orderClick) {
            orderClick(w);
        }
    }
    int32_t GetLot(Form&) override { return lot; }
    // The texts the security-name title was asked for.
    QStringList titles;
    QString SetOrderEntryTitle(Form&, const QString& text) override {
        titles << text;
        return {};
    }
};

class BoardWindow : public ::testing::Test {
protected:
    // The panel module, session, order entry defaults and open flags are global to the program, so
    // each test starts by setting them anew. Install returns the module it replaces, which real_
    // keeps for TearDown. IncrementQty 5 is the step the quantity arrows are checked against.
    void SetUp() override {
        real_ = board::Panel::Install(&fake_);
        refdatatest::SetDisplayNames();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        mdlMain::OrderEntryDefaults() = {};
        mdlMain::OrderEntryDefaults().IncrementQty = 5;
        mdlMain::OrderEntryContext() = {};
        for (int board = 0; board < 4; ++board) {
            board::BoardWindowOpen(board) = false;
        }
        messagecentre::Folders().Log.clear();
    }
    void TearDown() override {
        // The windows are destroyed while the fake is still in place, so that whatever they call
        // on the way out does not land in the replaced module. The fake belongs to the fixture and
        // must be uninstalled before the fixture ends.
        forms::FormRegistry::DestroyAll();
        board::Panel::Install(real_);
    }
    FakeModule fake_;
    board::PanelModule* real_ = nullptr;
    // board and number must belong together: BULK 1, ODDLOT 3, AUCTION 0, FOREIGN 2. The window is
    // loaded first so that its controls exist, and the name goes into lblPname before
    // SetDefaultValues runs. The open flag is set here because RouteRow delivers rows only to a
    // board whose flag is true.
    frmMwBoardTemplate& Open(const char* board, int number) {
        auto& w = forms::FormRegistry::Instance<frmMwBoardTemplate>(number + 10);
        w.ensureLoaded();
        board::BoardWindowOpen(number) = true;
        w.findChild<QLabel*>("lblPname")->setText(QLatin1String(board));
        w.SetDefaultValues();
        w.resize(1000, 560);
        return w;
    }
    template <typename W>
    W& C(frmMwBoardTemplate& w, const char* name) {
        W* c = w.findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    void Shot(QWidget* w, const char* file) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(file)));
    }
};

// These names are looked up as strings at run time, so a renamed control or member still compiles
// and fails only when it is used. The lists cover three kinds: child widgets by object name,
// properties, which must give a valid value, and methods without arguments, found by their
// normalized signature.
TEST_F(BoardWindow, ThePanelCarriesEveryNameTheEntryModuleReaches) {
    auto& w = Open("BULK", 1);
    for (const char* name : {"cmbBoard",    "cmbVerb",          "cmbfilltype",      "cmbexcode",
                             "cmbProduct",  "chkForeignclient", "CmbCustodianList", "CustodianList",
                             "Label2",      "Label3",           "cmd_Order",        "edtInvestorID",
                             "edtSymbol",   "edtQty",           "edtprice",         "ExpDT",
                             "lblBoard",    "lblVerb",          "lblSymbol",        "lblQty",
                             "lblPrice",    "lblExpiryDt",      "lblinvestorid",    "lblfilltype",
                             "lblLTPvalue", "lblQTYvalue",      "lblCtitle",        "lblCname",
                             "lblPname",    "lbltxtInvName",    "lblInvestName",    "lstDisp",
                             "lstInvID",    "grdMain",          "grdThis",          "fraOrder",
                             "picCtitle",   "lblActRefPrice"}) {
        EXPECT_NE(w.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    }
    for (const char* member :
         {"InvSelect", "SymSelect", "EditQtyFlag", "CurIncVal", "blnShowList", "g_SymValidFlag"}) {
        EXPECT_TRUE(w.property(member).isValid()) << member;
    }
    for (const char* op :
         {"SetasBuy", "SetasSell", "ResetOrderModifyControls", "edtSymbol_Change"}) {
        EXPECT_GE(w.metaObject()->indexOfMethod(
                      QMetaObject::normalizedSignature((std::string(op) + "()").c_str())),
                  0)
            << op;
    }
    EXPECT_EQ(w.getBoardID(), 1);
    EXPECT_FALSE(C<QComboBox>(w, "cmbBoard").isEnabled());
    EXPECT_FALSE(C<QComboBox>(w, "cmbfilltype").isEnabled());
    EXPECT_EQ(C<QComboBox>(w, "cmbVerb").count(), 2);
    EXPECT_TRUE(w.blnShowList);
}

TEST_F(BoardWindow, SidesColourThePanelAndNeverLoopThroughTheVerbClick) {
    auto& w = Open("ODDLOT", 3);
    int clicks = 0;
    // The hook calls SetasSell from inside the click, so if a change of the verb box by code
    // raised the click again, the count would climb and could loop. Setting the side twice by code
    // leaves clicks at 0; the pick further down makes it exactly 1.
    fake_.verbClick = [&](forms::FormBase& f) {
        ++clicks;
        static_cast<frmMwBoardTemplate&>(f).SetasSell();
    };
    C<QLineEdit>(w, "edtSymbol").setText("ABC (N)");
    w.SetasSell();
    w.SetasSell();
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Sell &Order");
    EXPECT_EQ(C<QComboBox>(w, "cmbVerb").currentText(), "SELL");
    EXPECT_EQ(w.findChild<QFrame*>("fraOrder")->palette().color(QPalette::Window),
              QColor(255, 128, 0));
    EXPECT_EQ(clicks, 0);
    int16_t f2 = 113;
    w.Form_KeyDown(f2, 1);
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Buy &Order");
    EXPECT_EQ(mdlMain::EntrySource(), "ODDLOT");
    EXPECT_EQ(mdlMain::EntryVerb(), "BUY");
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "ABC (N)");
    w.Form_KeyDown(113, 3);
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Buy &Order");
    // The user's pick of a verb reaches the module once.
    C<QComboBox>(w, "cmbVerb").setCurrentIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(C<QComboBox>(w, "cmbfilltype").isEnabled()) << "the odd-lot board's fill type";
    w.ResetOrderModifyControls();
    EXPECT_TRUE(C<QLineEdit>(w, "edtSymbol").text().isEmpty());
    EXPECT_EQ(mdlMain::EntrySource(), "DEFAULT");
}

TEST_F(BoardWindow, GridPricesFillTheOpposingOrderAndNothingElseDoes) {
    auto& w = Open("BULK", 1);
    w.Show();
    BoardRow buy = Row(0, 0, "1-ABC", "B1", 30, 125000);
    buy.entryType = 1;
    w.CallResponse(buy);
    BoardRow sellOnly = Row(1, 0, "1-XYZ", "S1", 40, 99000);
    sellOnly.entryType = 1;
    w.CallResponse(sellOnly);
    QCoreApplication::processEvents();
    grid::DataGrid& g = w.mainGrid();
    int cmdOrders = 0;
    fake_.orderClick = [&](forms::FormBase&) { ++cmdOrders; };

    // Below the rows: nothing.
    w.setPointer(5, g.height() - 3);
    w.grdOnMouseClickOE();
    EXPECT_TRUE(C<QLineEdit>(w, "edtSymbol").text().isEmpty());
    EXPECT_TRUE(w.blnShowList);

    g.setFocusedRow(0);
    // The first row's BuyPrice cell, found as the pointer would find it.
    const int rowY = g.view()->viewport()->mapTo(&g, g.view()->viewport()->rect().topLeft()).y() +
                     g.view()->rowHeight(0) / 2;
    QPoint at(-1, rowY);
    // Column positions depend on layout and fonts, so the row is scanned pixel by pixel for the
    // first x over BuyPrice. Five pixels further in keeps the point off the cell's edge. If no
    // column matches, x stays -1 and the assertion after the loop stops the test.
    for (int x = 0; x < g.width(); ++x) {
        const int col = g.columnAt(QPoint(x, rowY));
        if (col >= 0 && g.column(col).fieldName == "BuyPrice") {
            at.setX(x + 5);
            break;
        }
    }
    ASSERT_GE(at.x(), 0);
    w.setPointer(at.x(), at.y());
    ASSERT_EQ(g.focusedRow(), 0);
    // Taking a bid means selling to it: the panel turns to sell with the row's own quantity 30 and
    // its bid, 125000 shown with two decimals as 12.50.
    w.grdOnMouseClickOE();
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "ABC (N)");
    EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), "30");
    EXPECT_EQ(C<QLineEdit>(w, "edtprice").text(), "12.50");
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Sell &Order");
    EXPECT_EQ(C<QLabel>(w, "lblCtitle").text(), "Pelk Order Entry - ABC (N)");
    EXPECT_EQ(fake_.titles, QStringList{"ABC ("}) << "the double click names the security";
    EXPECT_TRUE(w.blnShowList);

    // Shift+F2 pressed in the grid: the window's own key handling sets the buy look, the grid
    // then the sell order at the row's bid.
    C<QPushButton>(w, "cmd_Order").setText(QStringLiteral("Buy &Order"));
    g.setFocus();
    QTest::keyClick(g.view(), Qt::Key_F2, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Sell &Order");
    EXPECT_EQ(C<QLineEdit>(w, "edtprice").text(), "12.50");

    // The sell-only row: Shift+F2 (needs a bid) does nothing, Shift+F3 buys at the offer.
    g.setFocusedRow(1);
    // The XYZ row has no bid, so the sell key leaves ABC in the panel. The buy key takes the
    // offer, 99000 shown as 9.90, and replaces symbol, price and side together.
    w.grdOnKeyDownOE(113, 1);
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "ABC (N)");
    w.grdOnKeyDownOE(114, 1);
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "XYZ (N)");
    EXPECT_EQ(C<QLineEdit>(w, "edtprice").text(), "9.90");
    EXPECT_EQ(C<QPushButton>(w, "cmd_Order").text(), "Buy &Order");
    // The keys leave the symbol text title: no security-name title.
    EXPECT_EQ(C<QLabel>(w, "lblCtitle").text(), "Pelk Order Entry - XYZ (N)");
    EXPECT_FALSE(fake_.titles.contains(QStringLiteral("XYZ (")))
        << fake_.titles.join('|').toStdString();
    C<QPushButton>(w, "cmd_Order").click();
    EXPECT_EQ(cmdOrders, 1);
    EXPECT_EQ(w.selectedSymbol(), "1-XYZ");
    EXPECT_EQ(C<QLabel>(w, "lblQTYvalue").text(), "QTY : 40");
}

// The rows arrive at indexes 0, 1 and 2, and DEF is picked at 1. Removing ABC later moves DEF to
// 0, so a grid that kept the index instead of the record would end up on GHI. The grid's focus and
// the table's current record are separate positions, and both must stay on DEF.
TEST_F(BoardWindow, TheDealersRowStaysCurrentWhileRowsComeAndGo) {
    auto& w = Open("ODDLOT", 3);
    w.Show();
    w.CallResponse(Row(0, 0, "1-ABC", "B1", 36, 125000));
    w.CallResponse(Row(0, 0, "1-DEF", "B2", 41, 99000));
    w.CallResponse(Row(0, 0, "1-GHI", "B3", 48, 88000));
    QCoreApplication::processEvents();
    grid::DataGrid& g = w.mainGrid();
    grid::MemTable& table = g.table();
    const auto symbolAt = [&](int row) {
        return row < 0 ? QString() : table.value(row, table.fieldIndex("Symbol")).toString();
    };
    ASSERT_TRUE(table.locate("InSymbol", "1-DEF41"));
    g.setFocusedRow(table.recNo());
    ASSERT_EQ(symbolAt(g.focusedRow()), "DEF");
    // A row added, then another removed: the picked row stays the grid's and the table's.
    const struct {
        BoardRow row;
        int count;
    } changes[] = {
        {Row(0, 0, "1-JKL", "B4", 53, 77000), 4},
        {Row(0, 2, "1-ABC", "B1", 36, 125000), 3},
    };
    for (const auto& c : changes) {
        w.CallResponse(c.row);
        QCoreApplication::processEvents();
        ASSERT_EQ(table.recordCount(), c.count);
        EXPECT_EQ(symbolAt(g.focusedRow()), "DEF");
        EXPECT_EQ(table.fieldByName("Symbol").toString(), "DEF");
    }
    // The order the dealer then takes from the grid is that row's.
    w.grdOnKeyDownOE(113, 1);
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "DEF (N)");
    EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), "41");
    EXPECT_EQ(C<QLineEdit>(w, "edtprice").text(), "9.90");
    // The picked row itself gone: no row is highlighted, so the keys take none.
    w.CallResponse(Row(0, 2, "1-DEF", "B2", 41, 99000));
    QCoreApplication::processEvents();
    ASSERT_EQ(g.focusedRow(), -1);
    // With no focused row the key has nothing to read, so the panel keeps DEF's quantity of 41
    // from the step before.
    w.grdOnKeyDownOE(113, 1);
    EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), "41");
}

TEST_F(BoardWindow, QuantityArrowsStepOnTheBulkBoardOnlyAndLettersAreDropped) {
    struct Case {
        const char* board;
        int number;
        const char* before;
        int16_t key;
        const char* after;
    };
    // Key 38 is the up arrow and 40 the down arrow. On the bulk board the step is IncrementQty: 12
    // goes up to 17, 3 goes down to 0 instead of -2, and x counts as 0 and becomes 5. On the other
    // three boards the arrows leave the text alone.
    const Case cases[] = {{"BULK", 1, "12", 38, "17"},   {"BULK", 1, "3", 40, "0"},
                          {"BULK", 1, "0", 40, "0"},     {"BULK", 1, "x", 38, "5"},
                          {"ODDLOT", 3, "12", 38, "12"}, {"AUCTION", 0, "12", 40, "12"},
                          {"FOREIGN", 2, "12", 38, "12"}};
    for (const Case& c : cases) {
        auto& w = Open(c.board, c.number);
        // The first item added to an emptied combo box becomes its current one, so the window sees
        // NSE and EQUITY without a call to select them.
        w.findChild<QComboBox*>("cmbexcode")->clear();
        w.findChild<QComboBox*>("cmbexcode")->addItem("NSE");
        w.findChild<QComboBox*>("cmbProduct")->clear();
        w.findChild<QComboBox*>("cmbProduct")->addItem("EQUITY");
        C<QLineEdit>(w, "edtQty").setText(QLatin1String(c.before));
        int16_t key = c.key;
        w.edtQty_KeyDown(key);
        EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), QLatin1String(c.after)) << c.board << c.before;
    }
    // On a Rix exchange the step is the symbol's lot, which may pass 16 bits.
    auto& w = Open("BULK", 1);
    // 50000 plus a lot of 100000 gives 150000, far above 32767, the top of a signed 16-bit number.
    // The configured step of 5 is not used here.
    fake_.lot = 100000;
    w.findChild<QComboBox*>("cmbexcode")->clear();
    w.findChild<QComboBox*>("cmbexcode")->addItem("Rix");
    w.findChild<QComboBox*>("cmbProduct")->clear();
    w.findChild<QComboBox*>("cmbProduct")->addItem("EQUITY");
    C<QLineEdit>(w, "edtQty").setText("50000");
    int16_t up = 38;
    w.edtQty_KeyDown(up);
    EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), "150000");
    fake_.lot = 0;
    // A letter is simply not typed: the number stays and the next digit is taken.
    int16_t letter = 'a';
    // edtQty_KeyPress takes the key by reference: setting it to 0 swallows the letter, while a
    // digit keeps its value and so goes on to the box.
    w.edtQty_KeyPress(letter);
    EXPECT_EQ(letter, 0);
    EXPECT_EQ(C<QLineEdit>(w, "edtQty").text(), "150000");
    int16_t digit = '7';
    w.edtQty_KeyPress(digit);
    EXPECT_EQ(digit, '7');
}

TEST_F(BoardWindow, AnEmptiedGridZeroesTheLabelsAndARowOfAnotherBoardIsDropped) {
    auto& w = Open("ODDLOT", 3);
    w.CallResponse(Row(0, 0, "1-ABC", "B1", 5, 125000));
    EXPECT_EQ(w.mainGrid().table().recordCount(), 1);
    w.UpdateLTP(12.5, 5);
    EXPECT_EQ(C<QLabel>(w, "lblLTPvalue").text(), "LTP : 12.5");
    w.CallResponse(Row(0, 2, "1-ABC", "B1", 5, 125000));
    EXPECT_EQ(w.mainGrid().table().recordCount(), 0);
    EXPECT_EQ(C<QLabel>(w, "lblLTPvalue").text(), "LTP : 0");
    EXPECT_EQ(C<QLabel>(w, "lblQTYvalue").text(), "QTY : 0");
    // Entry types and board numbers are two different numberings: type 0 is board 3, while type 3
    // has no board and gives -1.
    EXPECT_EQ(frmMwBoardTemplate::BoardOfEntryType(3), -1);
    EXPECT_EQ(frmMwBoardTemplate::BoardOfEntryType(0), 3);
}

TEST_F(BoardWindow, ARowOfTheRoadReachesItsBoardOnlyWhileTheBoardIsOpen) {
    auto& w = Open("ODDLOT", 3);
    // raw holds bare pointers into these strings, so they must live until CopyAll has made the
    // item that RouteRow is given.
    std::u16string unique = u"1-ABC", ref = u"B1", symbol = u"ABC", series = u"N";
    pelk::records::OddLotRowRec raw{};
    raw.ExDestination = 8;
    raw.Quantity = 5;
    raw.Price = 125000;
    raw.UniqueSymbol = unique.data();
    raw.ExchangeRefNo = ref.data();
    raw.Symbol = symbol.data();
    raw.Series = series.data();
    const auto item = notification::callbacks::CopyAll<notification::OddLotItem>(
        raw, ROAD_TEXTS(OddLotRowRec, UniqueSymbol));
    // The window exists the whole time and the flag alone decides. While it is false the row is
    // dropped, not kept for later, so after the second call one row stands in the table rather
    // than two.
    board::BoardWindowOpen(3) = false;
    frmMwBoardTemplate::RouteRow(item, 4);
    EXPECT_EQ(w.mainGrid().table().recordCount(), 0);
    board::BoardWindowOpen(3) = true;
    frmMwBoardTemplate::RouteRow(item, 4);
    EXPECT_EQ(w.mainGrid().table().recordCount(), 1);
}

TEST_F(BoardWindow, OpeningAsksTheBoardAndClosingRemovesItWithTheBoardsNumbers) {
    pelk::common::testing::BusRecorder bus;
    ASSERT_TRUE(bus.Record("UIRECREQ"));
    ASSERT_TRUE(bus.Record("UIODDLOTREM"));
    ASSERT_TRUE(bus.Record("REMOFCHE"));
    // subject is the number that the request and the closing message carry, entryType the one that
    // the cache removal carries. For ODDLOT they are 2 and 0, and neither equals its board number
    // 3.
    const struct {
        const char* board;
        int number;
        int32_t subject;
        int32_t entryType;
    } boards[] = {
        {"ODDLOT", 3, 2, 0}, {"AUCTION", 0, 4, 4}, {"BULK", 1, 5, 1}, {"FOREIGN", 2, 6, 2}};
    int expected = 0;
    for (const auto& b : boards) {
        auto& w = Open(b.board, b.number);
        w.OtherBookrequest(b.number);
        // No board has the number 7, so this request must send nothing: the final count of
        // UIRECREQ is 4, one for each board.
        w.OtherBookrequest(7);
        w.unloadForm();
        ++expected;
        ASSERT_TRUE(
            bus.WaitFor("REMOFCHE", static_cast<size_t>(expected), std::chrono::seconds(2)));
        const auto ask = bus.Received("UIRECREQ").back();
        const auto close = bus.Received("UIODDLOTREM").back();
        const auto remove = bus.Received("REMOFCHE").back();
        int32_t v[4]{};
        // The request starts with four 32-bit numbers, the third being the subject; the other two
        // messages have their number in first place. memcpy reads the bytes whatever their
        // alignment.
        std::memcpy(v, ask.data(), 16);
        EXPECT_EQ(v[2], b.subject) << b.board;
        std::memcpy(v, close.data(), 8);
        EXPECT_EQ(v[0], b.subject) << b.board;
        std::memcpy(v, remove.data(), 8);
        EXPECT_EQ(v[0], b.entryType) << b.board;
        EXPECT_FALSE(board::BoardWindowOpen(b.number));
    }
    EXPECT_EQ(bus.Received("UIRECREQ").size(), 4u);
}

TEST_F(BoardWindow, ScreenshotWithABoardAndItsLadder) {
    auto& w = Open("BULK", 1);
    w.setCaption("Bulk Watch");
    w.Show();
    const struct {
        int side;
        const char* u;
        const char* ref;
        int qty;
        int price;
    } rows[] = {{0, "1-RELIND", "BK-0-101", 50000, 24515000},
                {0, "1-RELIND", "BK-0-102", 50000, 24490000},
                {0, "1-RELIND", "BK-0-103", 50000, 24475000},
                {1, "1-RELIND", "BK-1-201", 50000, 24550000},
                {1, "1-RELIND", "BK-1-202", 50000, 24580000},
                {0, "1-RELIND", "BK-0-104", 120000, 24400000},
                {1, "1-TATSTL", "BK-1-203", 75000, 1285000},
                {0, "1-TATSTL", "BK-0-105", 75000, 1279500},
                {0, "1-INFTEC", "BK-0-106", 30000, 15620000},
                {1, "1-HDFBNK", "BK-1-204", 100000, 16435000},
                {0, "1-HDFBNK", "BK-0-107", 100000, 16410000},
                {1, "1-ITCLTD", "BK-1-205", 250000, 4382500}};
    for (const auto& r : rows) {
        BoardRow row = Row(r.side, 0, r.u, r.ref, r.qty, r.price);
        row.entryType = 1;
        w.CallResponse(row);
    }
    BoardRow trade = Row(2, 0, "1-RELIND", "T-1", 50000, 24520000);
    trade.entryType = 1;
    w.CallResponse(trade);
    w.mainGrid().setFocusedRow(0);
    w.grdOnKeyDownOE(114, 1);
    // The selected group, 1-RELIND at 50000, has three bids and two offers, so the ladder has
    // three lines. The bid for 120000 is a group of its own, and the trade adds no line.
    EXPECT_EQ(w.depthGrid().table().recordCount(), 3);
    Shot(&w, "board_watch.png");
}

// The ladder beside the grid shows its three columns whole, on every screen.
TEST_F(BoardWindow, TheLadderShowsWholeBesideTheGrid) {
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        // The workspace has to be in place before the window is opened and sized, and it ends with
        // each turn of the loop, so the next size starts from a clear state.
        uitest::NarrowWorkspace workspace(screen);
        auto& w = Open("ODDLOT", 3);
        w.setCaption("Oddlot Watch");
        w.Show();
        w.resize(std::max(screen.width(), w.minimumWidth()), screen.height() - 200);
        for (const auto& [side, ref, price] :
             {std::tuple{0, "OL-0-1", 36812700}, std::tuple{1, "OL-1-1", 36812400}}) {
            w.CallResponse(Row(side, 0, "2-ELMCAP", ref, 84, price));
        }
        QCoreApplication::processEvents();
        const grid::DataGrid& ladder = w.depthGrid();
        ASSERT_EQ(ladder.table().recordCount(), 1) << screen.width();
        // One bid and one offer of the same quantity make a single line. Their prices, 3681.27 and
        // 3681.24, have six digits each, and the width needed to show SellPrice must fit in the
        // ladder as laid out.
        EXPECT_LE(ladder.widthShowing({QStringLiteral("SellPrice")}), ladder.width())
            << screen.width();
    }
}

}  // namespace

namespace {

// The first case, 6950 high from top 0, is the measure for the others. A visible ticker of 400
// moves the top to 400 and leaves 6550, the enlarged message centre takes 1350 and leaves 5600,
// and bars of 500 and 300 leave 6150. A hidden ticker takes nothing, and neither does a message
// centre of 9000 that is not enlarged. Minimised gives height 0 but keeps the full width.
TEST(BoardDock, TickersMessageCentreAndBarsShapeThePlace) {
    board::DockInputs base;
    base.innerWidth = 15000;
    base.innerHeight = 6300;  // 6000 free after the 300 of the frame
    base.panelHeight = 1500;
    base.titleHeight = 300;
    struct Case {
        const char* what;
        std::function<void(board::DockInputs&)> set;
        int top;
        int height;
    };
    const Case cases[] = {
        {"free 6000, panel 1500, title 300", [](board::DockInputs&) {}, 0, 6950},
        {"a visible ticker of 400",
         [](board::DockInputs& i) {
             i.tickerVisible = true;
             i.tickerHeight = 400;
         },
         400, 6550},
        {"a hidden ticker", [](board::DockInputs& i) { i.tickerHeight = 400; }, 0, 6950},
        {"a message centre taller than the room",
         [](board::DockInputs& i) { i.messagesHeight = 9000; }, 0, 6950},
        {"the message centre enlarged keeps 1350",
         [](board::DockInputs& i) {
             i.messagesEnlarged = true;
             i.messagesHeight = 5000;
         },
         0, 5600},
        {"tool and bottom bars",
         [](board::DockInputs& i) {
             i.toolBarHeight = 500;
             i.bottomBarHeight = 300;
         },
         0, 6150},
        {"minimised", [](board::DockInputs& i) { i.minimised = true; }, 0, 0},
    };
    for (const Case& c : cases) {
        board::DockInputs in = base;
        c.set(in);
        const board::DockPlace p = board::DockPlacement(in);
        EXPECT_EQ(p.top, c.top) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
        EXPECT_EQ(p.width, 15000) << c.what;
        EXPECT_EQ(p.left, 0) << c.what;
    }
}

}  // namespace
