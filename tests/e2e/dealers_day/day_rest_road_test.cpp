// The rest of the dealer's day: orders from the option chain's entry cells and keys, Escape in
// the position windows while an investor list is open, a click in the quick entry's symbol
// list, and the watch row's own commands (instrument details, market movement, trades graph).
#include <QDate>
#include <QLocale>

#include <cmath>

#include "DealersDay.h"
#include "entry/frmQOrderEntry.h"
#include "options/frmOptionChain.h"
#include "widgets/LookAheadList.h"

namespace dealersday {
namespace {

// The row of the chain's grid whose cells hold a price on both sides, as the dealer picks one.
int PricedRow(grid::DataGrid& g) {
    for (int r = 0; r < g.rowCount(); ++r) {
        const int t = g.tableRow(r);
        const auto priced = [&](const char* field) {
            return g.valueAt(t, QString::fromLatin1(field)).toString().trimmed().size() > 1;
        };
        if (priced("C_Sell") && priced("C_Buy") && priced("P_Sell") && priced("P_Buy")) {
            return r;
        }
    }
    return -1;
}

// A price as a box or a cell shows it, digit grouping and all.
double PriceOf(QString text) {
    return text.remove(QLatin1Char(',')).trimmed().toDouble();
}

}  // namespace

TEST_F(DealersDay, TheOptionChainsEntryCellsAndKeysOpenTheTicketForTheRowsContract) {
    // The chain of the first row's stock, from the watch row's menu.
    ClickWatchRow(1);
    const QString underlying = WatchField("Symbol");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miOptionChain"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmOptionChain"); }, kAnswerMs));
    auto* g = Control<grid::DataGrid>("frmOptionChain", "grdOPC");
    ASSERT_NE(g, nullptr);
    int row = -1;
    ASSERT_TRUE(uitest::WaitFor([&] { return (row = PricedRow(*g)) >= 0; }, kAnswerMs))
        << underlying.toStdString() << ": " << g->rowCount() << " rows";
    const int t = g->tableRow(row);
    const auto cell = [&](const char* field) {
        return g->valueAt(t, QString::fromLatin1(field)).toString().trimmed();
    };
    const QString call = cell("C_UniqueSym");
    const QString put = cell("P_UniqueSym");

    struct Case {
        const char* field;
        const char* priceField;
        bool buy;
        bool callSide;
    };
    // "+" buys at the other side's best price, "-" sells at it; the call's cells on the left.
    for (const Case& c :
         {Case{"C_BuyEntry", "C_Sell", true, true}, Case{"P_SellEntry", "P_Buy", false, false}}) {
        SCOPED_TRACE(c.field);
        const QString price = cell(c.priceField);
        ClickCell(*g, row, c.field);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        const QString symbol = Text("frmEQOrderEntry", "edtSymbol");
        EXPECT_TRUE(symbol.startsWith(QLatin1String("OPTSTK-") + underlying))
            << symbol.toStdString();
        EXPECT_TRUE(symbol.endsWith(c.callSide ? QLatin1String("-CA") : QLatin1String("-PA")))
            << symbol.toStdString() << " from " << (c.callSide ? call : put).toStdString();
        EXPECT_EQ(PriceOf(Text("frmEQOrderEntry", "edtprice")), PriceOf(price));
        auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
        EXPECT_EQ(order->text().remove(QLatin1Char('&')),
                  c.buy ? QStringLiteral("Buy Order") : QStringLiteral("Sell Order"));
        // The keyboard waits in the quantity, and Escape gives the chain back.
        EXPECT_EQ(QApplication::focusWidget(), Control("frmEQOrderEntry", "edtQty"));
        CloseTicket();
        ASSERT_TRUE(Showing("frmOptionChain"));
    }

    // A click on a call cell chooses the side; "+" in the grid opens the quick ticket for it.
    ClickCell(*g, row, "C_Last");
    hands::KeyTo(g->view(), Qt::Key_Plus);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
    const QString quick = Text("frmQOrderEntry", "edtSymbol");
    EXPECT_TRUE(quick.endsWith(QLatin1String("-CA"))) << quick.toStdString();
    EXPECT_EQ(PriceOf(Text("frmQOrderEntry", "edtprice")), PriceOf(cell("C_Sell")));
    ExpectMenusUsable();
}

// An index with weekly expiries has two in its first month: its chain is the nearest one's.
// A row shows the prices of the contract it names, whatever the other expiry of the month
// trades, and its entry cell opens the ticket for that contract at that price.
TEST_F(DealersDay, TheChainOfAMonthWithTwoExpiriesIsTheNearestOnes) {
    using pelk::gen::Instrument;
    // The index options of the universe, and the first month's expiries of their underlying.
    std::string index, nearest, later;
    for (const Instrument& i : Universe().instruments) {
        if (i.productCode == "IDO" && (index.empty() || i.symbol == index)) {
            index = i.symbol;
            if (nearest.empty() || i.expiry < nearest) {
                nearest = i.expiry;
            }
        }
    }
    for (const Instrument& i : Universe().instruments) {
        if (i.productCode == "IDO" && i.symbol == index && i.expiry != nearest &&
            i.expiry.substr(0, 7) == nearest.substr(0, 7) && (later.empty() || i.expiry < later)) {
            later = i.expiry;
        }
    }
    ASSERT_FALSE(later.empty()) << index << " has one expiry in the month of " << nearest;
    // The option of the expiry, side and strike of a contract.
    const auto option = [&](const Instrument& like, const std::string& expiry) {
        const Instrument* found = nullptr;
        for (const Instrument& i : Universe().instruments) {
            if (i.productCode == "IDO" && i.symbol == index && i.expiry == expiry &&
                i.instrumentClass == like.instrumentClass && i.strike1e4 == like.strike1e4) {
                found = &i;
            }
        }
        return found;
    };
    const auto byToken = [&](const QString& unique) {
        const int32_t token = unique.section(QLatin1Char('-'), -1).toInt();
        const Instrument* found = nullptr;
        for (const Instrument& i : Universe().instruments) {
            if (i.token == token && i.productCode == "IDO") {
                found = &i;
            }
        }
        return found;
    };

    // The chain from the index future's watch row.
    int watchRow = 0;
    for (int r = 1; r < Watch().grdMW().RowCount() && watchRow == 0; ++r) {
        watchRow =
            WatchRowSymbol(r).startsWith(QString::fromStdString(index) + QLatin1Char('-')) ? r : 0;
    }
    ASSERT_GT(watchRow, 0) << "no future of " << index << " in the watch";
    ClickWatchRow(watchRow);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miOptionChain"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmOptionChain"); }, kAnswerMs));
    auto* g = Control<grid::DataGrid>("frmOptionChain", "grdOPC");
    ASSERT_NE(g, nullptr);
    const auto cell = [&](int row, const char* field) {
        return g->valueAt(g->tableRow(row), QString::fromLatin1(field)).toString().trimmed();
    };
    // Two priced rows; each names its calls and puts of the nearest expiry.
    std::vector<int> rows;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            rows.clear();
            for (int r = 0; r < g->rowCount() && rows.size() < 2; ++r) {
                if (cell(r, "C_Sell").size() > 1 && byToken(cell(r, "C_UniqueSym")) != nullptr) {
                    rows.push_back(r);
                }
            }
            return rows.size() == 2;
        },
        kAnswerMs))
        << g->rowCount() << " rows";
    for (int r = 0; r < g->rowCount(); ++r) {
        for (const char* field : {"C_UniqueSym", "P_UniqueSym"}) {
            if (const Instrument* i = byToken(cell(r, field))) {
                EXPECT_EQ(i->expiry, nearest) << field << " of row " << r;
            }
        }
    }
    const Instrument* own = byToken(cell(rows[0], "C_UniqueSym"));
    const Instrument* sync = byToken(cell(rows[1], "C_UniqueSym"));
    ASSERT_TRUE(own != nullptr && sync != nullptr);
    const Instrument* other = option(*own, later);
    ASSERT_NE(other, nullptr);

    // The row's own call trades, then the later expiry's call of its strike, then another
    // row's call: once that one shows, the record of the later one has been through.
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    const auto trade = [&](const Instrument& i, int32_t price) {
        return feed->SendTrade(std::to_string(i.token), 0, price);
    };
    const int32_t ownPrice = own->basePrice1e4 + 40 * own->tickSize1e4;
    const int32_t otherPrice = ownPrice + 4000 * own->tickSize1e4;
    const int32_t syncPrice = sync->basePrice1e4 + 40 * sync->tickSize1e4;
    const auto last = [&](int row) { return PriceOf(cell(row, "C_Last")); };
    ASSERT_TRUE(trade(*own, ownPrice));
    ASSERT_TRUE(uitest::WaitFor([&] { return last(rows[0]) == ownPrice / 10000.0; }, kAnswerMs))
        << cell(rows[0], "C_Last").toStdString();
    ASSERT_TRUE(trade(*other, otherPrice));
    ASSERT_TRUE(trade(*sync, syncPrice));
    ASSERT_TRUE(uitest::WaitFor([&] { return last(rows[1]) == syncPrice / 10000.0; }, kAnswerMs))
        << cell(rows[1], "C_Last").toStdString();
    // The market may have moved the row's call a few ticks since; the later call is far off.
    EXPECT_LT(std::abs(last(rows[0]) - ownPrice / 10000.0),
              std::abs(last(rows[0]) - otherPrice / 10000.0))
        << cell(rows[0], "C_Last").toStdString();

    // "+" of the row's call: the ticket names its contract at the row's offer.
    const QString offer = cell(rows[0], "C_Sell");
    ClickCell(*g, rows[0], "C_BuyEntry");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    const QString expiry =
        QLocale(QLocale::English)
            .toString(QDate::fromString(QString::fromStdString(nearest), Qt::ISODate),
                      QStringLiteral("ddMMMyyyy"));
    EXPECT_TRUE(Text("frmEQOrderEntry", "edtSymbol").contains(expiry))
        << Text("frmEQOrderEntry", "edtSymbol").toStdString() << " for " << expiry.toStdString();
    EXPECT_EQ(PriceOf(Text("frmEQOrderEntry", "edtprice")), PriceOf(offer));
    CloseTicket();
    ASSERT_TRUE(Showing("frmOptionChain"));
    ExpectMenusUsable();
}

TEST_F(DealersDay, EscapeInAPositionWindowClosesTheOpenInvestorListFirst) {
    for (const auto& [item, form] : {std::pair{"mnifnoPosition", "frmFNOTradePosition"},
                                     std::pair{"mniEqPosition", "frmEqOrderPosition"}}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(item))));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
        QWidget* box = Control(form, "cmbInvestorID");
        ASSERT_NE(box, nullptr);
        hands::TypeInto(box, QStringLiteral("INV00"));
        auto* list = Form(form)->widget()->findChild<widgets::LookAheadList*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
        // The first Escape closes the list only: the typed text and the keyboard stay.
        hands::Key(Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs));
        EXPECT_TRUE(Showing(form));
        EXPECT_EQ(Text(form, "cmbInvestorID"), QStringLiteral("INV00"));
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The next one closes the window.
        hands::Key(Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    }
    ExpectMenusUsable();
}

// The equity position refreshed for an investor and closed with Escape opens again as at its
// first opening: its view and export buttons off over the empty grid, no investor's name.
TEST_F(DealersDay, TheEquityPositionOpenedAgainLooksAsAtItsFirstOpening) {
    const auto state = [] {
        QStringList s;
        for (const char* b :
             {"cmdOrderPosition", "cmdPL", "cmdShowFilter", "cmdCustomize", "cmdExport"}) {
            s << QString::fromLatin1(b) + (Control("frmEqOrderPosition", b)->isEnabled()
                                               ? QStringLiteral(" on")
                                               : QStringLiteral(" off"));
        }
        s << (Control("frmEqOrderPosition", "lblInvestName")->isVisible() ? "name caption"
                                                                          : "no name caption");
        s << Text("frmEqOrderPosition", "lbltxtInvName").trimmed();
        return s;
    };
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniEqPosition"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEqOrderPosition"); }, kAnswerMs));
    const QStringList first = state();
    hands::TypeInto(Control("frmEqOrderPosition", "cmbInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>("frmEqOrderPosition", "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return refresh->isEnabled() && Control<grid::DataGrid>("frmEqOrderPosition", "grdEqPos")
                                                   ->table()
                                                   .recordCount() > 0;
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEqOrderPosition"); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniEqPosition"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEqOrderPosition"); }, kAnswerMs));
    EXPECT_EQ(state(), first) << state().join('|').toStdString() << " / "
                              << first.join('|').toStdString();
    hands::Key(Qt::Key_Escape);
    ExpectMenusUsable();
}

TEST_F(DealersDay, AClickOnTheQuickEntrysSymbolListTakesTheSymbol) {
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("D"));
    auto* list = Control<QTreeView>("frmQOrderEntry", "lstDisp");
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible() && list->model()->rowCount() > 2; },
                                kAnswerMs));
    const QModelIndex third = list->model()->index(2, 0);
    const QString wanted = third.data().toString().trimmed();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(third).center());
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs));
    EXPECT_EQ(Text("frmQOrderEntry", "edtSymbol").trimmed(), wanted);
    // The ticket goes on from there: the quantity takes the keyboard.
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QStringLiteral("5"));
    EXPECT_EQ(Text("frmQOrderEntry", "edtQty"), QStringLiteral("5"));
    EXPECT_EQ(Text("frmQOrderEntry", "edtSymbol").trimmed(), wanted);
}

TEST_F(DealersDay, TheWatchRowsMenuShowsThatRowsDetailsMovementAndGraph) {
    // A row with trades of the day, picked by a click, then its menu's commands.
    ClickWatchRow(3);
    const QString symbol = WatchField("Symbol");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInstrument"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSecurityInfo"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Text("frmSecurityInfo", "edtSymbol").startsWith(symbol))
        << Text("frmSecurityInfo", "edtSymbol").toStdString();

    // Another row, and the main menu's Market Movement reads that one.
    ClickWatchRow(4);
    const QString next = WatchField("Symbol");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarketMovement"))));
    EXPECT_FALSE(prompt_.messageTexts().contains(
        QStringLiteral("No valid Records to show Market Movement")));
    forms::FormBase* page = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            page = nullptr;
            for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
                if (f->Visible() && f->Caption() == QLatin1String("Market Movement")) {
                    page = f;
                }
            }
            return page != nullptr;
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    bool namesRow = false;
    for (const auto* edit : page->widget()->findChildren<QLineEdit*>()) {
        namesRow = namesRow || edit->text().contains(QStringLiteral("symbol=") + next);
    }
    EXPECT_TRUE(namesRow) << "the page does not ask for " << next.toStdString();

    // The row menu's trades graph draws the row it was opened on.
    ClickWatchRow(2);
    const QString graphed = WatchField("Symbol");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mPriceGraph"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmPriceGraph"); }, kAnswerMs));
    EXPECT_TRUE(Text("frmPriceGraph", "txtSymbol").startsWith(graphed))
        << Text("frmPriceGraph", "txtSymbol").toStdString();
    ExpectMenusUsable();
}

// Instrument Details (Ctrl+I) and the trades graph (Ctrl+M) of a watch row ask for the row's
// instrument on the row's own market, whatever market the window showed before: each market of
// the dealer's watch in turn, and back to the first, for a dealer and a Rix dealer.
TEST_F(DealersDay, InstrumentDetailsAndTheTradesGraphOfAWatchRowTakeTheRowsMarket) {
    for (const char* user : {"DEALER01", "RIXDLR01"}) {
        SCOPED_TRACE(user);
        if (QLatin1String(user) != QLatin1String("DEALER01")) {
            ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QLatin1String(user)));
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 2; }, kAnswerMs));
        // One row of each market the watch lists, then the first market's again.
        std::vector<int> rows;
        QStringList markets;
        for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
            const QString market =
                Watch().grdMW().IndexByValue(row, QStringLiteral("Exchange")).trimmed();
            const bool equity =
                !Watch().grdMW().IndexByValue(row, QStringLiteral("Series")).trimmed().isEmpty();
            if (!market.isEmpty() && equity && !markets.contains(market)) {
                markets << market;
                rows.push_back(row);
            }
        }
        ASSERT_GE(rows.size(), 2U) << markets.join('|').toStdString();
        // A row's board comes with its first record, and the second Rix market's details ask
        // for the symbol with its board.
        for (const int row : rows) {
            ASSERT_TRUE(uitest::WaitFor(
                [&] {
                    return !Watch()
                                .grdMW()
                                .IndexByValue(row, QStringLiteral("Board"))
                                .trimmed()
                                .isEmpty();
                },
                kAnswerMs))
                << "row " << row << " has no board";
        }
        rows.push_back(rows.front());
        for (const int row : rows) {
            ASSERT_NO_FATAL_FAILURE(ClickWatchRow(row));
            const QString symbol = WatchField("Symbol");
            const QString market = WatchField("Exchange");
            SCOPED_TRACE((symbol + u'/' + market).toStdString());
            const auto refusals = [&] {
                return prompt_.messageTexts().count(QStringLiteral("Invalid Symbol."));
            };
            const qsizetype before = refusals();
            hands::Key(Qt::Key_I, Qt::ControlModifier);
            ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSecurityInfo"); }, kAnswerMs));
            EXPECT_EQ(Control<QComboBox>("frmSecurityInfo", "cmbExchange")->currentText(), market);
            EXPECT_TRUE(Text("frmSecurityInfo", "edtSymbol").startsWith(symbol))
                << Text("frmSecurityInfo", "edtSymbol").toStdString();
            EXPECT_EQ(refusals(), before) << "Instrument Details refused the row";
            // The answer is the row's instrument: its scrip code shows.
            const QString token = WatchField("UniqueSymbol").section(u'-', 1).trimmed();
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return Text("frmSecurityInfo", "edtToken").trimmed() == token; }, kAnswerMs))
                << Text("frmSecurityInfo", "edtToken").toStdString() << " for "
                << token.toStdString();

            ASSERT_NO_FATAL_FAILURE(ClickWatchRow(row));
            hands::Key(Qt::Key_M, Qt::ControlModifier);
            ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmPriceGraph"); }, kAnswerMs));
            EXPECT_EQ(Control<QComboBox>("frmPriceGraph", "cmbExch")->currentText(), market);
            EXPECT_TRUE(Text("frmPriceGraph", "txtSymbol").startsWith(symbol))
                << Text("frmPriceGraph", "txtSymbol").toStdString();
            EXPECT_EQ(refusals(), before) << "the graph refused the row";
        }
    }
    ExpectMenusUsable();
}

}  // namespace dealersday
