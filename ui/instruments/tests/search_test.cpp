// The instrument search: the three searches over the generator's masters with a few crafted
// instruments, the window's lists, boxes and keys, the caller modes and their hand-over, Insert
// All, and the add to a real market watch with its capacity and duplicate rules.

#include <gtest/gtest.h>

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "instruments/InstrumentSearch.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "instruments/frmSecuritySpdContract.h"
#include "instruments/tests/SearchFixture.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using namespace searchtest;

TEST_F(SearchData, SymbolSearchMatchesTheBeginningWithoutCaseOrSurroundingBlanks) {
    struct Case {
        QString exchange, product, text;
        QStringList symbols;
    };
    const Case cases[] = {
        {N().NseEquity, "EQUITY", "zqa", {"ZQA", "ZQAB"}},
        {N().NseEquity, "EQUITY", "ZQA ", {"ZQA", "ZQAB"}},
        {N().NseEquity, "EQUITY", " ZQA", {"ZQA", "ZQAB"}},
        {N().NseEquity, "EQUITY", "ZQAB", {"ZQAB"}},
        {N().NseEquity, "EQUITY", "ZQAX", {}},
        {N().BseEquity, "EQUITY", "ZQA", {"ZQA"}},
        {N().Mcx, "EQUITY", "ZQA", {}},            // no list for the pair
        {N().RixSecond, "EQUITY", "ZQ", {"ZQV"}},  // boards NR and SP, its own market only
        {N().RixFirst, "EQUITY", "ZQ", {"ZQR"}},   // its own market only
        {N().NseEquity, "FUTSTK", "FUTSTK-", {}},  // the prefix alone lists nothing
    };
    for (const Case& c : cases) {
        const auto o = instruments::SymbolSearch({c.exchange, c.product, "ALL", c.text});
        EXPECT_EQ(Symbols(o), c.symbols) << c.exchange.toStdString() << " " << c.text.toStdString();
    }
    const auto row = instruments::SymbolSearch({N().NseEquity, "EQUITY", "ALL", "ZQAB"}).rows.at(0);
    EXPECT_EQ(row[0], N().NseEquity);
    EXPECT_EQ(row[1], "EQUITY");
    EXPECT_EQ(row[3], "Zqx Corp");
    EXPECT_EQ(row[4], "TCZQAB");  // the exchange symbol on NSE
    EXPECT_EQ(row[5], "BE");
    EXPECT_EQ(row[6], "2-990002");
    EXPECT_EQ(row[7], kUnticked);
    const auto bse = instruments::SymbolSearch({N().BseEquity, "EQUITY", "ALL", "ZQA"}).rows.at(0);
    EXPECT_EQ(bse[4], "990006");  // the token elsewhere
    const auto vey = instruments::SymbolSearch({N().RixSecond, "EQUITY", "ALL", "ZQV"}).rows.at(0);
    EXPECT_EQ(vey[5], "EQ");
    EXPECT_EQ(vey[8], "NR");
}

TEST_F(SearchData, DerivativeSearchesNeedMoreThanThePrefixAndFilterBySegment) {
    const QString stock = FirstSymbol("FUTSTK", false);
    ASSERT_FALSE(stock.isEmpty());
    // The exchange box lists NSE by its equity name; the derivatives' own name is "NFO".
    const auto o = instruments::SymbolSearch({N().NseEquity, "FUTSTK", "ALL", stock.left(8)});
    ASSERT_FALSE(o.rows.empty());
    for (const auto& r : o.rows) {
        EXPECT_TRUE(r[2].startsWith(stock.left(8)));
        EXPECT_FALSE(r[6].startsWith('8'));
        EXPECT_EQ(r[1], "FUTSTK");
    }
    const QString index = FirstSymbol("OPTIDX", true);
    ASSERT_FALSE(index.isEmpty());
    EXPECT_FALSE(
        instruments::SymbolSearch({N().NseEquity, "OPTIDX", "ALL", index.left(8)}).rows.empty());
    // The company search has no list for currency options; the code search finds them by token.
    EXPECT_TRUE(instruments::CompanySearch({N().NseFo, "OPTCUR", "ALL", "A"}).rows.empty());
    // A currency's company lists its options with its futures, each under its own product.
    const auto currency = instruments::CompanySearch({N().NseFo, "FUTCUR", "ALL", "USDINR"});
    bool option = false;
    for (const auto& r : currency.rows) {
        EXPECT_EQ(r[1], r[2].left(6)) << r[2].toStdString();
        option = option || r[2].startsWith(QLatin1String("OPTCUR"));
    }
    EXPECT_TRUE(option) << currency.rows.size() << " rows, no currency option";
}

TEST_F(SearchData, SymbolSearchWritesAtMost999Rows) {
    const auto o = instruments::SymbolSearch({N().NseEquity, "EQUITY", "ALL", "ZZCAP"});
    EXPECT_EQ(o.rows.size(), 999u);
    EXPECT_FALSE(o.overflow && o.rows.size() != 999u);
}

TEST_F(SearchData, CompanySearchCountsTheTypedBlanks) {
    struct Case {
        QString text;
        QStringList symbols;
    };
    const Case cases[] = {
        {"zqx", {"ZQA", "ZQAB", "ZQ", "ZQE"}},
        {"zqx ", {"ZQA", "ZQAB", "ZQE"}},  // a blank after the letters, or the name ends
        {" zqx", {"ZQA", "ZQAB", "ZQE"}},  // the first four characters without blanks
        {"zqxyz", {}},                     // a shorter name never matches
        {"   ", {}},
    };
    for (const Case& c : cases) {
        const auto o = instruments::CompanySearch({N().NseEquity, "EQUITY", "ALL", c.text});
        EXPECT_EQ(Symbols(o), c.symbols) << c.text.toStdString();
    }
    // Codes: NSE by its exchange symbol, BSE by token.
    EXPECT_EQ(
        Symbols(instruments::ExchangeSymbolSearch({N().NseEquity, "EQUITY", "ALL", "TCZQAB"})),
        QStringList{"ZQAB"});
    EXPECT_EQ(
        Symbols(instruments::ExchangeSymbolSearch({N().BseEquity, "EQUITY", "ALL", "990006"})),
        QStringList{"ZQA"});
    // More matches than the grid holds: the first rows stay, unsorted, and the search fails.
    const auto full = instruments::CompanySearch({N().NseEquity, "EQUITY", "ALL", "Cap"}, 100);
    EXPECT_TRUE(full.overflow);
    EXPECT_EQ(full.rows.size(), 100u);
}

TEST_F(SearchData, IpoIssuesOfEveryExchangeNseFirst) {
    const auto list = refdata::gIPODisplayList();
    ASSERT_TRUE(list && list->Count() > 0);
    const auto o =
        instruments::CompanySearch({N().NseEquity, "IPO", "ALL", list->Item(1)->IssueName.left(1)});
    ASSERT_FALSE(o.rows.empty());
    for (size_t i = 1; i < o.rows.size(); ++i) {
        EXPECT_GE(o.rows[i - 1][0], o.rows[i][0]);
    }
    EXPECT_EQ(o.rows[0][6], "7-" + o.rows[0][4]);
}

TEST(KeyFilter, KeepsLettersKeypadAndEditingKeys) {
    for (const int16_t k : {64, 123, 40, 38, 13, 0}) {
        EXPECT_EQ(frmInstrumentSelect::keyvalid(k), 0) << k;
    }
    for (const int16_t k : {65, 122, 46, 8, 32, 37, 39, 96}) {
        EXPECT_EQ(frmInstrumentSelect::keyvalid(k), k) << k;
    }
}

// ---- the window -------------------------------------------------------------------------

TEST_F(SearchWindow, LoadFillsTheListsAndTheHeadingRow) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    EXPECT_EQ(f.cmbExch().Text(), N().NseEquity);
    EXPECT_EQ(f.cmbEq().Text(), "EQUITY");
    EXPECT_EQ(f.cmbEq().List(f.cmbEq().ListCount() - 1), "IPO");  // IPO is enabled
    EXPECT_EQ(f.SearchType().Text(), "Symbol");
    EXPECT_EQ(f.SearchType().ListCount(), 3);
    grid::FlexGrid& g = f.grdInstrulist();
    EXPECT_EQ(g.Cols(), 13);
    EXPECT_EQ(g.TextMatrix(0, 2), "Symbol");
    EXPECT_EQ(g.TextMatrix(0, 5), "Series");
    EXPECT_EQ(g.TextMatrix(0, 7), kUnticked);
    EXPECT_EQ(g.ColWidth(6), 0);
    EXPECT_FALSE(f.cmdApply().isEnabled());
    f.cmbExch().setText(N().Mcx);
    EXPECT_FALSE(f.cmbEq().findText("IPO") >= 0);
}

TEST_F(SearchWindow, SymbolBoxRefillsTheGridAndKeepsTheCounts) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    search(N().NseEquity, "EQUITY", "zqa");
    EXPECT_EQ(f.edtsymb().text(), "ZQA");
    EXPECT_EQ(f.grdInstrulist().Rows(), 3);
    EXPECT_EQ(Modes().g_TotNoofRows, 2);
    EXPECT_EQ(Modes().NextRow, 3);
    EXPECT_EQ(f.grdInstrulist().Row(), 1);
    // Blanks only: heading and one empty row, the counts as they were.
    f.edtsymb().setText("  ");
    EXPECT_EQ(f.grdInstrulist().Rows(), 2);
    EXPECT_EQ(Modes().g_TotNoofRows, 2);
    // More than 999 matches: the written rows only.
    f.edtsymb().setText("ZZCAP");
    EXPECT_EQ(Modes().g_TotNoofRows, 999);
    EXPECT_EQ(f.grdInstrulist().Rows(), 1000);
    // The company box: one empty row under the found rows.
    f.edtCompany().setText("Zqx ");
    EXPECT_EQ(Modes().g_TotNoofRows, 3);
    EXPECT_EQ(f.grdInstrulist().Rows(), 5);
    EXPECT_TRUE(f.grdInstrulist().TextMatrix(4, 7).isEmpty());
}

TEST_F(SearchWindow, FocusAndKeyRulesOfTheBoxes) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    f.cmbExch().setText(N().NseEquity);
    f.cmbEq().setText("FUTIDX");
    f.edtsymb_GotFocus();
    EXPECT_EQ(f.edtsymb().text(), "FUTIDX-");
    // The keyboard coming back to a box that holds a search of the product keeps the search.
    f.edtsymb().setText("FUTIDX-N");
    const int found = f.grdInstrulist().Rows();
    f.edtsymb_GotFocus();
    EXPECT_EQ(f.edtsymb().text(), "FUTIDX-N");
    EXPECT_EQ(f.grdInstrulist().Rows(), found);
    // Backspace at the bare product is swallowed (the key goes through the form's router).
    f.edtsymb().setText("FUTIDX");
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QCoreApplication::sendEvent(&f.edtsymb(), &backspace);
    EXPECT_EQ(f.edtsymb().text(), "FUTIDX");
    // With a derivative product the company box keeps the prefix; with EQUITY it clears it.
    f.edtsymb().setText("FUTIDX-");
    f.edtCompany_GotFocus();
    EXPECT_EQ(f.edtsymb().text(), "FUTIDX-");
    f.cmbExch().setText(N().NseEquity);
    f.cmbEq().setText("EQUITY");
    f.edtsymb().setText("ZQ");
    f.edtCompany_GotFocus();
    EXPECT_TRUE(f.edtsymb().text().isEmpty());
    // Leaving the search type on "CompanyName" clears the symbol box.
    f.edtsymb().setText("ZQ");
    f.SearchType().setText("CompanyName");
    f.SearchType_LostFocus();
    EXPECT_TRUE(f.edtsymb().text().isEmpty());
}

TEST_F(SearchWindow, TickMarksByMouseKeyAndHeading) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    search(N().NseEquity, "EQUITY", "ZQ");
    grid::FlexGrid& g = f.grdInstrulist();
    const int rows = g.Rows();
    ASSERT_GT(rows, 3);
    tick(2);
    EXPECT_EQ(g.TextMatrix(2, 7), kTicked);
    // The heading ticks every result row; a row toggled back clears the heading.
    g.setTextMatrix(0, 7, kUnticked);
    f.grdInstrulist().setCurrentCell(0, 7);
    // Heading click as the control reports it: pointer on row 0, column 7.
    QTableWidgetItem* heading = g.item(0, 7);
    ASSERT_NE(heading, nullptr);
    const QRect rect = g.visualItemRect(heading);
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(),
                      g.viewport()->mapToGlobal(rect.center()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, rect.center(),
                        g.viewport()->mapToGlobal(rect.center()), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &release);
    EXPECT_EQ(g.TextMatrix(0, 7), kTicked);
    for (int r = 1; r < rows; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 7), kTicked) << r;
    }
    g.setRow(1);
    int16_t space = 32;
    f.grdInstrulist_KeyPress(space);
    EXPECT_EQ(g.TextMatrix(1, 7), kUnticked);
    EXPECT_EQ(g.TextMatrix(0, 7), kUnticked);
}

// The modes' buttons and exchange list after the activation; each row shows the window as
// its caller does and closes it.
TEST_F(SearchWindow, EachModeSetsItsButtons) {
    struct Case {
        const char* mode;
        bool insert, insertAll, exchange;
    };
    const Case cases[] = {
        {"browse", false, false, true}, {"list", true, true, true},    {"depth", true, false, true},
        {"nbdepth", true, false, true}, {"graph", true, false, false},
    };
    for (const Case& c : cases) {
        instruments::ResetSearchState();
        frmInstrumentSelect& f = form();
        f.ensureLoaded();
        const std::string mode = c.mode;
        f.setCaption(mode == "browse" ? "Instrument Search" : "Select");
        if (mode == "list") {
            f.PrepareCall("frmMwNavigatiion");
        } else if (mode == "depth") {
            Modes().GetSymbolToDepth = true;
        } else if (mode == "nbdepth") {
            Modes().GetSymbolToNBDepth = true;
        } else if (mode == "graph") {
            Modes().CallerName = "frmPriceGraph";
            Modes().GetSymbolToPriceGraph = true;
        }
        bool insert = false, all = false, exchange = false;
        QString heading, tickHeading;
        prompt.onModal([&](forms::FormBase&) {
            insert = f.cmdInsert().isEnabled();
            all = f.cmdApply().isEnabled();
            exchange = f.cmbExch().isEnabled();
            heading = f.grdInstrulist().TextMatrix(0, 2);
            tickHeading = f.grdInstrulist().TextMatrix(0, 7);
            f.cmdClose_Click();
        });
        prompt::Prompt().showModal(f);
        // Every mode opens on an empty result with its heading row written.
        EXPECT_EQ(heading, "Symbol") << mode;
        EXPECT_EQ(tickHeading, kUnticked) << mode;
        EXPECT_EQ(insert, c.insert) << mode;
        EXPECT_EQ(all, c.insertAll) << mode;
        EXPECT_EQ(exchange, c.exchange) << mode;
        // Deactivation ends the price-graph and caller modes.
        EXPECT_TRUE(Modes().CallerName.isEmpty());
        EXPECT_FALSE(Modes().GetSymbolToPriceGraph);
    }
}

TEST_F(SearchWindow, DepthModesHandOverTheCurrentRow) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    Globals().DepthExchange = N().NseEquity;
    Globals().DepthProduct = "EQUITY";
    Modes().GetSymbolToDepth = true;
    prompt.onModal([&](forms::FormBase&) {
        f.edtsymb().setText("ZQAB");
        tick(1);
        f.cmdInsert_Click();
    });
    prompt::Prompt().showModal(f);
    EXPECT_EQ(Globals().DUNQID, "2-990002");
    EXPECT_EQ(Globals().DSymbol, "ZQAB (BE)");
    EXPECT_EQ(Globals().DExch, N().NseEquity);
    EXPECT_EQ(Globals().DSeries, "EQUITY");
    EXPECT_FALSE(f.isVisible());

    // A ticked heading and a row are two marks: refused, and no mark stays.
    Globals().DUNQID.clear();
    prompt.onModal([&](forms::FormBase&) {
        f.edtsymb().setText("ZQA");
        tick(1);
        f.grdInstrulist().setTextMatrix(0, 7, kTicked);
        f.grdInstrulist_DblClickEvent();
        for (int r = 0; r < f.grdInstrulist().Rows(); ++r) {
            EXPECT_NE(f.grdInstrulist().TextMatrix(r, 7), kTicked);
        }
        f.cmdClose_Click();
    });
    prompt::Prompt().showModal(f);
    EXPECT_EQ(prompt.messageTexts().back(), "Please select any one script");
    EXPECT_TRUE(Globals().DUNQID.isEmpty());

    // Two-exchange depth with a derivative product: "EMPTY".
    Modes().GetSymbolToDepth = false;
    Modes().GetSymbolToNBDepth = true;
    const QString stock = FirstSymbol("FUTSTK", false);
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "FUTSTK", stock);
        tick(1);
        f.cmdInsert_Click();
    });
    prompt::Prompt().showModal(f);
    EXPECT_EQ(Globals().DUNQID, "EMPTY");
    EXPECT_EQ(Globals().DSymbol, stock);
}

TEST_F(SearchWindow, DepthModeTakesTheDepthWindowsProduct) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    struct Case {
        QString product, symbolBox;
        bool productEnabled;
    };
    const Case cases[] = {{"FUTIDX", "FUTIDX-", true}, {"OPTCUR", "", true}};
    for (const Case& c : cases) {
        Modes().GetSymbolToDepth = true;
        Globals().DepthExchange = c.product == "OPTCUR" ? N().Mcx : N().NseFo;
        Globals().DepthProduct = c.product;
        QString product, box;
        prompt.onModal([&](forms::FormBase&) {
            product = f.cmbEq().Text();
            box = f.edtsymb().text();
            f.cmdClose_Click();
        });
        prompt::Prompt().showModal(f);
        EXPECT_EQ(product, c.product);
        EXPECT_EQ(box, c.symbolBox) << c.product.toStdString();
    }
}

// The price graph is the market's window: the search takes its choice and hands the pick back
// through the market's calls.
TEST_F(SearchWindow, PriceGraphPickGoesThroughTheMarketsCalls) {
    struct Graph final : modules::NotLoaded<modules::MarketCalls> {
        std::optional<modules::PriceGraphChoice> PriceGraphShows() override {
            return modules::PriceGraphChoice{N().NseEquity, QStringLiteral("EQUITY"),
                                             QStringLiteral("ZQAB")};
        }
        bool PutInPriceGraph(const QString& product, const QString& symbol, const QString& id,
                             const QString& board) override {
            put = {product, symbol, id, board};
            return true;
        }
        QStringList put;
    } graph;
    const modules::ScopedAreaCalls<modules::MarketCalls> installed(graph);
    frmInstrumentSelect& f = form();
    f.PrepareCall(QStringLiteral("frmPriceGraph"));
    EXPECT_EQ(f.edtsymb().text(), "ZQAB");
    EXPECT_EQ(f.cmbEq().Text(), "EQUITY");
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "EQUITY", "ZQAB");
        tick(1);
        f.cmdInsert_Click();
    });
    prompt::Prompt().showModal(f);
    ASSERT_EQ(graph.put.size(), 4);
    EXPECT_EQ(graph.put[0], "EQUITY");
    EXPECT_EQ(graph.put[1], "ZQAB (BE)");
    EXPECT_EQ(graph.put[2], "2-990002");
    EXPECT_FALSE(f.isVisible());
}

// A price graph whose lists show what the search's do not hold (no product chosen, or a market
// the search does not list) opens the search as it is, without an Error Report.
TEST_F(SearchWindow, PriceGraphChoiceTheListsDoNotHoldRaisesNoErrorReport) {
    struct Graph final : modules::NotLoaded<modules::MarketCalls> {
        std::optional<modules::PriceGraphChoice> PriceGraphShows() override { return choice; }
        modules::PriceGraphChoice choice;
    } graph;
    const modules::ScopedAreaCalls<modules::MarketCalls> installed(graph);
    for (const modules::PriceGraphChoice& choice :
         {modules::PriceGraphChoice{N().NseEquity, QString(), QString()},
          modules::PriceGraphChoice{QString(), QString(), QString()},
          modules::PriceGraphChoice{QStringLiteral("NOWHERE"), QStringLiteral("EQUITY"),
                                    QString()}}) {
        graph.choice = choice;
        const QString before = err::ReportText();
        frmInstrumentSelect& f = form();
        f.PrepareCall(QStringLiteral("frmPriceGraph"));
        prompt.onModal([&](forms::FormBase&) { f.cmdClose_Click(); });
        prompt::Prompt().showModal(f);
        EXPECT_EQ(err::ReportText().toStdString(), before.toStdString())
            << choice.exchange.toStdString() << "/" << choice.product.toStdString();
    }
}

TEST_F(SearchWindow, InsertAllListsAtMost25NewRowsForTheNavigationWindow) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    f.PrepareCall("frmMwNavigatiion");
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "EQUITY", "ZZCAP1");  // 500 rows
        f.cmdApply_Click();
    });
    prompt::Prompt().showModal(form());
    EXPECT_TRUE(Globals().ScripsPicked);
    EXPECT_TRUE(Modes().SaveNeeded);
    EXPECT_EQ(Modes().instrumentCount, 25);
    EXPECT_EQ(Globals().PickedScrips[0].field[0], "ZZCAP1000");
    EXPECT_EQ(Globals().PickedScrips[0].field[1], N().NseEquity);
    EXPECT_EQ(Globals().PickedScrips[0].field[3], "2-980000");
    // Again without ClearCounter: rows already picked are passed over.
    f.PrepareCall("frmMwNavigatiion");
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "EQUITY", "ZZCAP100");  // 10 rows, all picked
        form().cmdApply_Click();
    });
    prompt::Prompt().showModal(form());
    EXPECT_EQ(Modes().instrumentCount, 25);
    // After ClearCounter the list starts again at entry 0.
    form().ClearCounter();
    form().PrepareCall("frmMwNavigatiion");
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "EQUITY", "ZQA");
        form().cmdApply_Click();
    });
    prompt::Prompt().showModal(form());
    EXPECT_EQ(Modes().instrumentCount, 2);
    EXPECT_EQ(Globals().PickedScrips.size(), 2u);
    EXPECT_EQ(Globals().PickedScrips[1].field[0], "ZQAB");
}

TEST_F(SearchWindow, AddToWatchRespectsCapacityAndDuplicates) {
    feed.most = 5;
    struct Case {
        QStringList held;  // the watch's instruments
        int picks;
        QString message;
        int rowsAfter;  // instruments in the watch afterwards
    };
    const QStringList five = {"2-980000", "2-980001", "2-980002", "2-980003", "2-980004"};
    const Case cases[] = {
        {{}, 5, "", 5},
        {{}, 6, "You can add only 5 Stocks", 0},
        {five.mid(0, 3), 2, "", 5},
        {five.mid(0, 3), 3, "You can add only 2 Stocks", 3},
        {five, 1,
         "Maximum symbols added...Watch List is Full, Delete the Script to Add more Script", 5},
    };
    for (const Case& c : cases) {
        instruments::ResetSearchState();
        frmMW& w = watchWith(c.held);
        Modes().CurrentMW = w.hWnd();
        Modes().CallerName = "frmMW";
        frmInstrumentSelect& f = form();
        f.ensureLoaded();
        Modes().PickedWatchSymbols = {QString()};
        for (int i = 0; i < c.picks; ++i) {
            Modes().PickedWatchSymbols << QString("2-98%1").arg(100 + i, 4, 10, QChar('0'));
        }
        w.NewUniqueSymbol = Modes().PickedWatchSymbols.last();
        const size_t before = prompt.calls().size();
        f.addtoMw();
        const QString shown = prompt.calls().size() > before ? prompt.calls().back().text : "";
        EXPECT_EQ(shown, c.message) << c.held.size() << "+" << c.picks;
        int count = 0;
        for (int r = 1; r < w.grdMW().RowCount(); ++r) {
            count += w.grdMW().IndexByValue(r, "UniqueSymbol").trimmed().isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(count, c.rowsAfter) << c.held.size() << "+" << c.picks;
        EXPECT_EQ(Modes().PickedWatchSymbols, QStringList{QString()});
        w.unloadForm(forms::UnloadMode::Code);
    }
}

TEST_F(SearchWindow, WatchAddScripFromTheWatchCommand) {
    frmMW& w = watchWith({"2-990001", "2-990003"});
    feed.lists.clear();
    prompt.onModal([&](forms::FormBase&) {
        frmInstrumentSelect& f = form();
        EXPECT_EQ(f.Caption(), "Add Scrip to Market watch");
        EXPECT_FALSE(f.cmdApply().isVisibleTo(&f));
        search(N().NseEquity, "EQUITY", "ZQ");
        // ZQ, ZQA, ZQAB, ZQC&D, ZQE: tick ZQ (already in), ZQC&D and ZQE.
        for (int r = 1; r < f.grdInstrulist().Rows(); ++r) {
            const QString s = f.grdInstrulist().TextMatrix(r, 2);
            if (s == "ZQ" || s == "ZQC&D" || s == "ZQE") {
                tick(r);
            }
        }
        f.cmdInsert_Click();
        // After the add the window is the plain search again.
        EXPECT_EQ(f.Caption(), "Instruments Search");
        f.cmdClose_Click();
    });
    w.RunCommand("miAddScrip_Click");
    EXPECT_EQ(prompt.messageTexts().back(), "Symbol Already Exist");
    ASSERT_FALSE(feed.lists.isEmpty());
    EXPECT_EQ(feed.lists.back(), "|2-990003|2-990004|2-990005;");
    EXPECT_EQ(feed.topics.back(), "GETMWINFO");
    EXPECT_TRUE(w.grdMW().Locate("2-990004"));
    EXPECT_EQ(w.grdMW().IndexByValue(w.grdMW().GetLocateRow(), "Symbol"), "ZQC&&D");
    EXPECT_TRUE(w.grdMW().Locate("2-990005"));
    EXPECT_TRUE(w.NewSymbol.isEmpty());  // Close in add-to-watch mode
    EXPECT_FALSE(Modes().DirectToList);
}

TEST_F(SearchWindow, NavigationWindowTakesTheInsertAllPicks) {
    auto& nav = forms::FormRegistry::Get<frmMwNavigatiion>();
    nav.ensureLoaded();
    prompt.onModal([&](forms::FormBase&) {
        search(N().NseEquity, "EQUITY", "ZQA");
        form().cmdApply_Click();
    });
    // The navigation's Add Scrip with a watch list chosen.
    QListWidget* lists = nav.lstWatchName();
    lists->addItem("MYLIST");
    lists->setCurrentRow(lists->count() - 1);
    nav.cmdClear_Click();
    QListWidget* symbols = nav.lstSymbol();
    EXPECT_EQ(symbols->count(), 2);
    EXPECT_FALSE(Globals().ScripsPicked);
}

// The tick boxes stay in view beside the vertical scroll bar on every screen, with the
// series and exchange-symbol columns widened to show their headings and codes.
TEST_F(SearchWindow, TickColumnShowsBesideTheScrollBarOnEachScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        frmInstrumentSelect& f = form();
        f.ensureLoaded();
        f.Show();
        search(N().NseEquity, "EQUITY", "A");
        uitest::ProcessEventsFor(20);
        grid::FlexGrid& g = f.grdInstrulist();
        ASSERT_TRUE(g.verticalScrollBar()->isVisible()) << screen.width();
        EXPECT_LE(g.columnViewportPosition(7) + g.columnWidth(7), g.viewport()->width())
            << screen.width();
        EXPECT_GE(g.columnWidth(5), g.fontMetrics().horizontalAdvance("Series")) << screen.width();
        EXPECT_GE(g.columnWidth(4), g.fontMetrics().horizontalAdvance(g.TextMatrix(1, 4)))
            << screen.width();
        EXPECT_TRUE(f.rect().contains(f.cmdClose().geometry())) << screen.width();
        f.Hide();
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(SearchWindow, Screenshot) {
    frmInstrumentSelect& f = form();
    f.ensureLoaded();
    f.setCaption("Instrument Search");
    f.Show();
    search(N().NseEquity, "EQUITY", "A");
    tick(2);
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(f.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmInstrumentSelect.png")));
    f.Hide();
}

}  // namespace

namespace {

TEST_F(SearchWindow, SpreadDetailsListsSpreadsAndAsksByProductGroup) {
    auto& w = forms::FormRegistry::Get<frmSecuritySpdContract>();
    w.ensureLoaded();
    ASSERT_EQ(w.cmbExchange().List(0), N().NseEquity);
    EXPECT_EQ(w.cmbExchange().List(1), N().Mcx);
    QStringList products;
    for (int i = 0; i < w.cmbProduct().ListCount(); ++i) {
        products << w.cmbProduct().List(i);
    }
    EXPECT_EQ(products, QStringList({"FUTIDX", "FUTSTK", "FUTCUR", "FUTIRD"}));
    EXPECT_EQ(w.cmbProduct().Text(), "FUTIDX");
    // One character lists every spread of the product, whatever the character.
    w.edtSymbol().setText("Q");
    ASSERT_GE(w.lstDisp().ListCount(), 1);
    for (int i = 1; i <= w.lstDisp().ListCount(); ++i) {
        EXPECT_TRUE(w.lstDisp().ItemText(i).endsWith("SPD")) << i;
    }
    const QString spread = w.lstDisp().ItemText(1);
    EXPECT_EQ(w.lstDisp().SelectedItem(), 1);
    w.TakeRow();
    EXPECT_EQ(w.edtSymbol().text(), spread);

    std::u16string text;
    w.edtSymbol().setText(spread + " ");
    auto r = w.BuildRequest(text);
    EXPECT_EQ(r.Product, 5);
    EXPECT_EQ(r.Exchange, 0);
    EXPECT_EQ(QString::fromStdU16String(text), spread + " ");  // untrimmed
    w.cmbExchange().setText(N().Mcx);
    EXPECT_EQ(w.cmbProduct().Text(), "FUTCUR");
    r = w.BuildRequest(text);
    EXPECT_EQ(r.Product, 8);
    EXPECT_EQ(r.Exchange, 2);

    // A blank symbol is refused and nothing is cleared.
    w.Box("edtStatus")->setText("A");
    w.edtSymbol().setText("  ");
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Symbol field should not be Blank.");
    EXPECT_EQ(w.Box("edtStatus")->text(), "A");

    pelk::records::SpreadContractReplyRec reply{};
    reply.RefPrice = 123450;
    reply.LowRange = -120000;
    reply.HighRange = 130000;
    w.ShowAnswer(reply, {"A", "LEG ONE", "LEG TWO", "PLKFIFTY"});
    EXPECT_EQ(w.Box("edtRefPri")->text(), "123450");
    EXPECT_EQ(w.Box("edtLow")->text(), "-120000");
    EXPECT_EQ(w.Box("edtHigh")->text(), "130000");
    EXPECT_EQ(w.Box("edtSymb2")->text(), "LEG TWO");
    EXPECT_EQ(w.Box("edtUnderSymbol")->text(), "PLKFIFTY");
    w.cmbExchange().setText(N().NseEquity);
    w.edtSymbol().setText(spread);
    w.Show();
    w.lstDisp().hide();  // as Refresh leaves it
    uitest::ProcessEventsFor(30);
    EXPECT_TRUE(w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmSecuritySpdContract.png")));
}

}  // namespace
