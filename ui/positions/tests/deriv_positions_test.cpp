// The derivative position windows and the exercise window offscreen: reply rows into the three
// grids with their markers, the query, bulk and row requests as the components receive them,
// the hand-over to the conversion and exercise windows, and the exercise requests, queries
// and rows.

#include <gtest/gtest.h>

#include <QTableView>

#include <QMdiSubWindow>

#include <QLabel>
#include <QMdiArea>

#include <QDir>
#include <QTest>

#include <functional>
#include <mutex>
#include <set>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "positions/frmConDelivery.h"
#include "positions/frmExerciseRequest.h"
#include "positions/frmFNOTradePosition.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/PositionCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;
using Item = notification::DerivPositionItem;

// Stands in as the program's settings for the lifetime of one test object. The constructor
// installs it and keeps the source it displaced, and the destructor puts that one back, so these
// objects must be destroyed in the reverse of the order they were made. With every market enabled,
// no test depends on what a real settings source would allow.
class QuietSettings : public refdata::SettingSource {
public:
    QuietSettings() { previous_ = refdata::InstallSettings(this); }
    ~QuietSettings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    refdata::SettingSource* previous_ = nullptr;
};

// A record as its receiver sees it during the send: the integers and the texts.
struct Taken {
    // In the order of the record's fields, so the tests can check single places by index: in a
    // BULKDLRQ record ints[1] is the action, 1 to cancel and 2 to square off.
    std::vector<int32_t> ints;
    QStringList texts;
};
// Taken by Record while it appends and by Of while it copies, so a copy is never made halfway
// through an append.
std::mutex gLock;
std::map<QString, std::vector<Taken>>& Sent() {
    // A function-local static lives until the process ends, so it carries records from one test to
    // the next. SetUp clears it, and so do the tests that count requests afresh partway through.
    static std::map<QString, std::vector<Taken>> sent;
    return sent;
}
// Splits a record into its leading int32 fields and the text pointers that fill the rest. The
// caller must give the exact number of integers: one too few and integer bytes would be read as a
// pointer. With 6 integers the pointers start at byte 24; the counts used, 4, 6 and 8, keep
// eight-byte pointers aligned.
template <typename Rec>
Taken Decode(const void* data, size_t ints) {
    Rec r;
    // The copy is shallow: its pointers still lead to the sender's texts. They are turned into
    // QStrings before Decode returns, because the sender need not keep them once the send is over.
    std::memcpy(&r, data, sizeof r);
    Taken t;
    const auto* words = reinterpret_cast<const int32_t*>(&r);
    t.ints.assign(words, words + ints);
    const auto* refs = reinterpret_cast<const char16_t* const*>(reinterpret_cast<const char*>(&r) +
                                                                ints * sizeof(int32_t));
    for (size_t i = 0; i < (sizeof r - ints * sizeof(int32_t)) / sizeof(char16_t*); ++i) {
        // A null pointer gets a visible mark of its own. Without it a null would compare equal to
        // the empty QString that several tests expect, and a sender passing null in place of an
        // empty text would go unnoticed.
        t.texts << (refs[i] != nullptr ? QString::fromUtf16(refs[i]) : QStringLiteral("<null>"));
    }
    return t;
}
// The callback registered for the subscribed topics. The topic decides which record type the
// untyped data is read as and how many integers lead it, so a new topic needs a branch here as
// well as an entry in SetUp's list; without the branch its sends are not stored.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const std::lock_guard lock(gLock);
    const QString t = QString::fromUtf16(topic);
    if (t == QLatin1String("BULKDLRQ")) {
        Sent()[t].push_back(Decode<rec::BulkDeleteRec>(data, 6));
    } else if (t == QLatin1String("FOPOSQRYQ")) {
        Sent()[t].push_back(Decode<rec::PositionQueryRec>(data, 4));
    } else if (t == QLatin1String("CONVDELV")) {
        Sent()[t].push_back(Decode<rec::ConvertDeliveryRec>(data, 6));
    } else if (t == QLatin1String("EXORDERRQ")) {
        Sent()[t].push_back(Decode<rec::ExerciseRequestRec>(data, 8));
    } else if (t == QLatin1String("EXRQRYRQ") || t == QLatin1String("EXRASQRQ")) {
        // Order and assignment queries share one record layout but are stored under their own
        // topics, so a test can tell which of the two refresh buttons sent.
        Sent()[t].push_back(Decode<rec::ExerciseQueryRec>(data, 6));
    }
    return 0;
}
// Registers Record for a topic once per process. SetUp calls this before each test while the
// subscription outlasts the test; registering again each time could store one send several times
// and upset the counts.
void Subscribe(const char* topic) {
    static std::set<std::string> done;
    if (!done.insert(topic).second) {
        return;
    }
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 78;
    ASSERT_EQ(subscribe(&id, &topic, &topic, &Record), 0);
}
// Returns a snapshot, not a view: requests sent later do not show in it, so a test must call again
// after further clicks. A topic with no sends gives an empty vector, since operator[] creates the
// entry.
std::vector<Taken> Of(const char* topic) {
    const std::lock_guard lock(gLock);
    return Sent()[QString::fromLatin1(topic)];
}

// A position as the notification road hands it over.
struct Pos {
    // The defaults describe a record that AddReplyRow puts into none of the three grids, the "all
    // zero" case below. A test therefore sets only the figures it is about, and a row that appears
    // is due to those.
    int exchange = 0;  // NSE
    int kind = 1;      // INTRADAY
    // Two of these land in fields of other names: Make writes closed to CarriedQty and exercise to
    // Int32.
    int bqty = 0, sqty = 0, net = 0, boQty = 0, soQty = 0, closed = 0, exercise = 0, bf = 0;
    double buyPrice = 0, settle = 0;
    QString symbol = QStringLiteral("NIFTY26JAN24000CE");
    QString key = QStringLiteral("41235");
    QString buyValue = QStringLiteral("0"), sellValue = QStringLiteral("0"),
            netValue = QStringLiteral("0"), paid = QStringLiteral("0"),
            margin = QStringLiteral("0"), closedPL = QStringLiteral("0"),
            mtmDeri = QStringLiteral("0"), buyOrderValue = QStringLiteral("0"),
            text68 = QStringLiteral("0");
};
// Builds the item from a Pos. The family only fills the record's Segment; the window takes its own
// family from its caption, so the two can differ, as they do in the decimals test.
Item Make(const Pos& p, int32_t family = 5) {
    using P = rec::DerivPositionRec;
    Item item;
    item.raw.Exchange = p.exchange;
    item.raw.PositionKind = p.kind;
    item.raw.BuyQty = p.bqty;
    item.raw.SellQty = p.sqty;
    item.raw.NetQty = p.net;
    item.raw.BuyOrderQty = p.boQty;
    item.raw.SellOrderQty = p.soQty;
    item.raw.CarriedQty = p.closed;
    item.raw.Int32 = p.exercise;
    item.raw.BroughtForwardQty = p.bf;
    item.raw.Segment = family;
    item.BuyPrice = p.buyPrice;
    item.StrikePrice = p.settle;
    item.firstText = offsetof(P, Symbol);
    const QString z = QStringLiteral("0");
    // The texts are positional, counted from the field named by firstText: index 0 is the symbol,
    // 3 the buy value, 8 the margin and 16 the key. The zeros hold the places of fields these
    // tests leave alone; dropping one would shift each later text into its neighbour's field.
    item.texts = {p.symbol,        z, p.text68, p.buyValue, p.sellValue, p.netValue,
                  p.paid,          z, p.margin, p.closedPL, z,           p.mtmDeri,
                  p.buyOrderValue, z, z,        z,          p.key};
    return item;
}

// These must match the window's captions letter for letter, since QueryProduct reads the family
// from them. The question about saving a layout is also titled with the caption, between "Save"
// and "Layout?".
const QString kEquity = QStringLiteral("Investor Equity Derivative Trade Position");
const QString kCurrency = QStringLiteral("Investor Currency Derivative Trade Position");
const QString kCommodity = QStringLiteral("Investor Commodity Derivative Trade Position");

// Gives each test fresh global state, an empty store of sent records and no stored layout, plus
// helpers that drive the window through its public handlers instead of mouse events.
class DerivPositions : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // The process id keeps test programs running side by side from reading or deleting each
        // other's layout file.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/derivpos_cfg_%1_").arg(QCoreApplication::applicationPid());
        // Tests in one process share this path. A layout saved by one would otherwise be loaded by
        // the next window opened and change its column widths.
        QFile::remove(frmFNOTradePosition::LayoutPath());
        for (const char* t :
             {"BULKDLRQ", "FOPOSQRYQ", "CONVDELV", "EXORDERRQ", "EXRQRYRQ", "EXRASQRQ"}) {
            Subscribe(t);
        }
        Sent().clear();
        messagecentre::State() = {};
        mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
        mdlMain::OrderEntryDefaults().RetainOfficeId = 0;
    }
    // Windows go here and not later, because settings_ and prompt_ are destroyed only after
    // TearDown: a window that reads a setting or asks a question while closing still finds both in
    // place.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Returns the same window for the same instance number until DestroyAll, so a test that goes
    // through several captions destroys the windows in between. The caption is set before
    // ensureLoaded, so that anything loading derives from the family sees the right one.
    static frmFNOTradePosition& Window(int instance = 0, const QString& caption = kEquity) {
        auto& w = forms::FormRegistry::Instance<frmFNOTradePosition>(instance);
        w.setCaption(caption);
        w.ensureLoaded();
        return w;
    }
    static QString Cell(grid::DataGrid& g, const QString& key, const char* field) {
        grid::MemTable& t = g.table();
        const int row = t.findKey(key);
        return row < 0 ? QStringLiteral("<none>")
                       : t.value(row, t.fieldIndex(QString::fromLatin1(field))).toString();
    }
    // Finds the column by its heading, not its field name: the heading "SQ. Off" belongs to the
    // field SQOff. A heading that is not found leaves column at -1, and a key that is not found
    // gives a negative row, which GridClick takes as a click off the rows.
    static void Click(frmFNOTradePosition& w, grid::DataGrid& g, const QString& key,
                      const char* caption) {
        int column = -1;
        for (int c = 0; c < g.columnCount(); ++c) {
            if (g.column(c).caption == QLatin1String(caption)) {
                column = c;
            }
        }
        w.GridClick(g, g.table().findKey(key), column);
    }
    static void Shot(QWidget& w, const char* file, int width, int height) {
        w.resize(width, height);
        w.show();
        // Layout and painting need the event loop to run; grabbing straight after show could catch
        // the window before it has settled. The picture goes to the working directory and is not
        // compared with anything.
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    QuietSettings settings_;
    uitest::ScriptedPrompt prompt_;
};

// The row key is put together from the symbol, the position kind, the record's key text and a
// final 0, the exchange being 0 here: "NIFTY26JAN24000CE" + "1" + "41235" + "0". Kind is part of
// it, so intraday and carried positions in one contract are separate rows.
const QString kKey = QStringLiteral("NIFTY26JAN24000CE1412350");

// Each case sets one figure and states which grids gain a row. The grids are not exclusive: a
// margin of 1500 puts the record into both the position and the order grid, while an outstanding
// order alone reaches only the order grid.
TEST_F(DerivPositions, RecordsGoToTheGridsTheirFiguresBelongTo) {
    struct Case {
        const char* what;
        Pos p;
        bool pos, order, pl;
    };
    Pos orders;
    orders.boQty = 50;
    Pos further;
    further.text68 = QStringLiteral("12abc");  // a text counts as its leading number
    Pos closed;
    closed.closed = 50;
    Pos margin;
    margin.margin = QStringLiteral("1500");
    Pos premium;
    premium.paid = QStringLiteral("250");
    Pos mtm;
    mtm.mtmDeri = QStringLiteral("-75");
    const Case cases[] = {{"only outstanding orders", orders, false, true, false},
                          {"the further order amount", further, false, true, false},
                          {"only a closed quantity", closed, false, false, true},
                          {"margin held", margin, true, true, false},
                          {"premium paid", premium, true, false, false},
                          {"mark to market", mtm, false, false, true},
                          {"all zero", Pos{}, false, false, false}};
    frmFNOTradePosition& w = Window();
    for (const Case& c : cases) {
        // The cases share one window and one row key. A row left from the case before would
        // satisfy a count of 1 that the present record did not earn.
        w.ClearDataSet();
        w.AddReplyRow(Make(c.p));
        EXPECT_EQ(w.grdFnoPos().table().recordCount(), c.pos ? 1 : 0) << c.what;
        EXPECT_EQ(w.grdFnoOrder().table().recordCount(), c.order ? 1 : 0) << c.what;
        EXPECT_EQ(w.grdFnoPL().table().recordCount(), c.pl ? 1 : 0) << c.what;
    }
}

// The cases spell out the rules: CF and the box need an intraday position with a net quantity, SQ
// needs a net quantity of any kind, CN needs buy and sell order quantities that differ (3 against
// 3 gives none, 0 against 2 does), and EX needs kind 2 with the exercise figure set. The box value
// "q" means not ticked.
TEST_F(DerivPositions, MarkersFollowTheFiguresAndOneKeyIsOneRow) {
    struct Case {
        const char* what;
        int kind, net, bo, so, exercise;
        const char *ctod, *check, *sq, *cn, *ex;
    };
    const Case cases[] = {
        {"intraday, open", 1, 50, 0, 0, 0, "CF", "q", "SQ", "", ""},
        {"intraday, flat", 1, 0, 0, 0, 0, "", "", "", "", ""},
        {"delivery, open", 0, 50, 0, 0, 0, "", "", "SQ", "", ""},
        {"equal orders", 1, 50, 3, 3, 0, "CF", "q", "SQ", "", ""},
        {"a sell order", 1, 50, 0, 2, 0, "CF", "q", "SQ", "CN", ""},
        {"carried, exercisable", 2, 50, 0, 0, 1, "", "", "SQ", "", "EX"},
        {"carried, not exercisable", 2, 50, 0, 0, 0, "", "", "SQ", "", ""},
    };
    frmFNOTradePosition& w = Window();
    for (const Case& c : cases) {
        w.ClearDataSet();
        Pos p;
        p.kind = c.kind;
        // A bought quantity keeps the record in the position grid even when net is 0, so the flat
        // case reads empty cells of a real row.
        p.bqty = 100;
        p.net = c.net;
        p.boQty = c.bo;
        p.soQty = c.so;
        p.exercise = c.exercise;
        w.AddReplyRow(Make(p));
        // The key is rebuilt for each case because the kind is part of it: kind 2 gives
        // "NIFTY26JAN24000CE2412350".
        const QString key = QStringLiteral("NIFTY26JAN24000CE") + QString::number(c.kind) +
                            QStringLiteral("412350");
        grid::DataGrid& g = w.grdFnoPos();
        EXPECT_EQ(Cell(g, key, "CTOD"), QLatin1String(c.ctod)) << c.what;
        EXPECT_EQ(Cell(g, key, "Check"), QLatin1String(c.check)) << c.what;
        EXPECT_EQ(Cell(g, key, "SQOff"), QLatin1String(c.sq)) << c.what;
        EXPECT_EQ(Cell(g, key, "Cancel"), QLatin1String(c.cn)) << c.what;
        EXPECT_EQ(Cell(g, key, "Exercise"), QLatin1String(c.ex)) << c.what;
    }
    // A second record of the key updates the row; "EX" stays once shown.
    w.ClearDataSet();
    Pos p;
    p.kind = 2;
    p.bqty = 100;
    p.net = 100;
    p.exercise = 1;
    w.AddReplyRow(Make(p));
    // Symbol, kind, key and exchange stay as they were, so the second record finds the first one's
    // row. Its bought quantity replaces 100 with 150, while an exercise figure of 0 does not take
    // the marker away.
    p.bqty = 150;
    p.exercise = 0;
    w.AddReplyRow(Make(p));
    const QString key = QStringLiteral("NIFTY26JAN24000CE2412350");
    EXPECT_EQ(w.grdFnoPos().table().recordCount(), 1);
    EXPECT_EQ(Cell(w.grdFnoPos(), key, "BQty"), QStringLiteral("150"));
    EXPECT_EQ(Cell(w.grdFnoPos(), key, "Exercise"), QStringLiteral("EX"));
}

TEST_F(DerivPositions, TheSymbolColumnShowsASpreadContractWhole) {
    frmFNOTradePosition& w = Window();
    Pos p;
    p.bqty = 50;
    p.net = 50;
    p.symbol = QStringLiteral("FUTSTK-GALELMGAL-31Dec2026-FUTSTK-GALELMGAL-28Jan2027");
    w.AddReplyRow(Make(p));
    grid::DataGrid& g = w.grdFnoPos();
    const int c = g.columnByField(QStringLiteral("Symbol"));
    // Strictly greater, because a cell needs some room beside its text; a column exactly as wide
    // as the text would still cut it.
    EXPECT_GT(g.column(c).width, g.view()->fontMetrics().horizontalAdvance(p.symbol));
    // A shorter one later leaves the column as wide as the longest.
    const int wide = g.column(c).width;
    p.symbol = QStringLiteral("NIFTY26JAN24000CE");
    // A different key makes this a second row. With the old key and the old symbol it would have
    // updated the first one, and the width would have been tested against a single value.
    p.key = QStringLiteral("41236");
    w.AddReplyRow(Make(p));
    EXPECT_EQ(g.column(c).width, wide);
}

TEST_F(DerivPositions, CurrencyShowsFourDecimalsTheOthersTwo) {
    for (const auto& [caption, text] :
         {std::pair{kEquity, "1234.50"}, std::pair{kCurrency, "1234.5000"},
          std::pair{kCommodity, "1234.50"}}) {
        frmFNOTradePosition& w = Window(0, caption);
        w.ClearDataSet();
        Pos p;
        p.bqty = 10;
        p.net = 10;
        p.buyValue = QStringLiteral("1234.5");
        // The value arrives as text and the price as a double, so the two checks cover both ways a
        // figure gets its decimals.
        p.buyPrice = 82.25;
        // The record carries family 5 in all three passes, yet only the currency window shows
        // 1234.5000. The number of decimals thus follows the window's caption, not the record.
        w.AddReplyRow(Make(p));
        EXPECT_EQ(Cell(w.grdFnoPos(), kKey, "BValue"), QLatin1String(text))
            << caption.toStdString();
        EXPECT_EQ(Cell(w.grdFnoPos(), kKey, "BPrice"),
                  caption == kCurrency ? QStringLiteral("82.2500") : QStringLiteral("82.25"));
        // Each pass uses instance 0. Without this the next Window call would return the window
        // already loaded under the previous caption.
        forms::FormRegistry::DestroyAll();
    }
}

// The footer adds up quantities and values; a settlement price is a price per unit, and two
// rows' settlement prices make no sum.
TEST_F(DerivPositions, TheFooterSumsValuesButNotSettlementPrices) {
    frmFNOTradePosition& w = Window(0, kCurrency);
    // Both settlement prices are real figures, so a footer that did add them would show 166.75 and
    // not happen to be blank. The other two footers must come to 1000 + 1000 and 100 + 100.
    for (const auto& [key, settle] : {std::pair{"41235", 83.25}, std::pair{"41236", 83.5}}) {
        Pos p;
        p.key = QString::fromLatin1(key);
        p.symbol = QStringLiteral("USDINR") + p.key;
        p.bf = 1000;
        p.net = 1000;
        p.settle = settle;
        p.buyValue = QStringLiteral("100");
        w.AddReplyRow(Make(p, 1));
    }
    grid::DataGrid& g = w.grdFnoPos();
    ASSERT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(g.footerValue(g.columnByField(QStringLiteral("BFQty"))), 2000);
    EXPECT_EQ(g.footerValue(g.columnByField(QStringLiteral("BValue"))), 200);
    EXPECT_EQ(g.column(g.columnByField(QStringLiteral("StPrice"))).summaryFooterType, 0);
    EXPECT_TRUE(g.footerText(g.columnByField(QStringLiteral("StPrice"))).trimmed().isEmpty())
        << g.footerText(g.columnByField(QStringLiteral("StPrice"))).toStdString();
}

TEST_F(DerivPositions, RefreshSendsTheFamilysQueryAndABlankInvestorNothing) {
    frmFNOTradePosition& w = Window(1, kCurrency);
    w.cmbInvestorID().setText(QStringLiteral("   "));
    w.cmdRefresh_Click();
    EXPECT_TRUE(Of("FOPOSQRYQ").empty());
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    // The object name is all lower case, unlike the member's name, and findChild compares names
    // case-sensitively.
    auto* refresh = w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
    // Nothing was sent, so no answer will come to bring the button back; greying it here would
    // leave the window without a Refresh.
    EXPECT_TRUE(refresh->isEnabled());

    w.cmbInvestorID().setText(QStringLiteral(" A1"));
    w.cmdRefresh_Click();
    const auto sent = Of("FOPOSQRYQ");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral(" A1")});  // sent as typed
    // Greyed while the answer is awaited, which is also what WaitingForAnswer goes by.
    // QueryWaitEnded brings the button back.
    EXPECT_FALSE(refresh->isEnabled());
}

// The rows stand while the box names the investor they were asked for (blanks around it
// aside): another ID empties them and its buttons, and rows of the old query that come late
// are not shown until the next Refresh.
TEST_F(DerivPositions, RowsStandOnlyWhileTheBoxNamesTheirInvestor) {
    // Rows come in through CallResponse here, because that is where a row of an outdated query is
    // held back. AddReplyRow, used by most other tests, puts a row straight into the grids.
    frmFNOTradePosition& w = Window();
    Pos open;
    open.bqty = open.net = 50;
    w.cmbInvestorID().setText(QStringLiteral("INV0001"));
    w.cmdRefresh_Click();
    w.CallResponse(Make(open));
    w.cmbInvestorID().setText(QStringLiteral("INV0001 "));
    ASSERT_EQ(w.grdFnoPos().table().recordCount(), 1);
    EXPECT_TRUE(w.cmdSquareoff()->isEnabled());

    // The rows go as soon as the text changes, without a Refresh. Otherwise Square Off would act
    // for the investor now in the box while the grid still showed the positions of another.
    w.cmbInvestorID().setText(QStringLiteral("INV0010"));
    EXPECT_EQ(w.grdFnoPos().table().recordCount(), 0);
    EXPECT_FALSE(w.cmdSquareoff()->isEnabled());
    w.CallResponse(Make(open));
    EXPECT_EQ(w.grdFnoPos().table().recordCount(), 0) << "a late row of INV0001 shown";

    w.cmdRefresh_Click();
    w.CallResponse(Make(open));
    EXPECT_EQ(w.grdFnoPos().table().recordCount(), 1);
}

// The caption beside the investor's name reads in full once the box is used.
TEST_F(DerivPositions, TheInvestorsNameStandsUnderItsFullCaption) {
    // The flag belongs to the whole program and SetUp does not reset it, so the test sets it back
    // itself; later tests type IDs that are in no investor list.
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow("INV8", "Ravi Kumar", "N", "");
    frmFNOTradePosition& w = Window(1, kCurrency);
    auto* caption = w.findChild<QLabel*>(QStringLiteral("lblInvestName"));
    ASSERT_NE(caption, nullptr);
    w.cmbInvestorID().setText(QStringLiteral("INV8"));
    EXPECT_EQ(caption->text(), QStringLiteral("Investor Name"));
    w.cmbInvestorID().ShowName();
    EXPECT_EQ(caption->text(), QStringLiteral("Investor Name"));
    startup::State().IsInvestorMasterLoaded = false;
}

// Closed with its close box (or Esc) and opened again, the window is as loaded: the position
// view, no name caption beside the box, the symbol column as wide as at the first opening.
TEST_F(DerivPositions, TheCloseBoxBringsThePositionViewBack) {
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow("INV8", "Ravi Kumar", "N", "");
    frmFNOTradePosition& w = Window(1, kCurrency);
    auto* caption = w.findChild<QLabel*>(QStringLiteral("lblInvestName"));
    ASSERT_NE(caption, nullptr);
    grid::DataGrid& g = w.grdFnoPos();
    const int symbol = g.columnByField(QStringLiteral("Symbol"));
    const int loadedWidth = g.column(symbol).width;
    // Puts the window into the used state that closing has to undo: the name caption shown and the
    // symbol column widened by a long contract. It runs before each of the two ways of closing, so
    // the second is not tested on a window already clean.
    const auto session = [&] {
        w.cmbInvestorID().setText(QStringLiteral("INV8"));
        w.cmbInvestorID().ShowName();
        // isVisibleTo asks whether the caption would show if the window did, so it works before
        // the window has been put on screen.
        ASSERT_TRUE(caption->isVisibleTo(&w));
        Pos p;
        p.bqty = p.net = 50;
        p.symbol = QStringLiteral("FUTSTK-GALELMGAL-31Dec2026-FUTSTK-GALELMGAL-28Jan2027");
        w.AddReplyRow(Make(p));
        ASSERT_GT(g.column(symbol).width, loadedWidth);
    };
    session();
    w.cmdOrderPosition_Click();
    ASSERT_TRUE(g.isHidden());
    // Closing only hides the window, and the same object is shown again. Nothing is loaded anew,
    // so the view, the caption and the widths must be put back by the closing or the showing.
    w.container()->close();
    w.Show();
    EXPECT_FALSE(g.isHidden());
    auto* view = w.findChild<QPushButton*>(QStringLiteral("cmdOrderPosition"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), QStringLiteral("Order View"));
    EXPECT_FALSE(caption->isVisibleTo(&w));
    EXPECT_EQ(g.column(symbol).width, loadedWidth);
    session();
    for (int i = 0; i < 2 && w.Visible(); ++i) {  // the first may close the look-ahead list
        // KeyPress takes the key by reference, so it needs a variable; a literal 27 would not
        // bind.
        int16_t esc = 27;
        w.KeyPress(esc);
    }
    ASSERT_FALSE(w.Visible());
    w.Show();
    EXPECT_FALSE(caption->isVisibleTo(&w));
    EXPECT_EQ(g.column(symbol).width, loadedWidth);
    startup::State().IsInvestorMasterLoaded = false;
}

TEST_F(DerivPositions, BulkAndRowRequestsCarryTheFamilyAndTheRow) {
    struct Case {
        QString caption;
        int32_t product;
    };
    for (const Case& c : {Case{kEquity, 5}, Case{kCurrency, 1}, Case{kCommodity, 0}}) {
        Sent().clear();
        frmFNOTradePosition& w = Window(0, c.caption);
        w.cmbInvestorID().setText(QStringLiteral("A1"));
        // The answer is queued before the click, because the question is asked and answered inside
        // the handler; there is no moment in between.
        prompt_.answerMessage(prompt::vbOK);
        w.cmdCancel_Click();
        prompt_.answerMessage(prompt::vbOK);
        w.cmdSquareoff_Click();
        const auto sent = Of("BULKDLRQ");
        ASSERT_EQ(sent.size(), 2U);
        // For the whole book, 5 and 3 stand where a single row's request has its exchange and
        // kind, and the symbol is empty. The fourth value is the family's product. Square Off
        // sends the same record with action 2.
        EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{5, 1, 3, c.product, 0, 5}));
        EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("A1"), QString()}));
        EXPECT_EQ(sent[1].ints[1], 2);
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdSquareoff"))->isEnabled());
        forms::FormRegistry::DestroyAll();
    }
    // One row: its exchange code, kind and symbol; an empty cell or Cancel sends nothing.
    Sent().clear();
    frmFNOTradePosition& w = Window();
    w.cmbInvestorID().setText(QStringLiteral("A1"));
    Pos p;
    p.bqty = 100;
    p.net = 100;
    // The sell order puts the record into the order grid as well and gives it a CN marker, so one
    // key serves the clicks in both grids below.
    p.soQty = 50;
    w.AddReplyRow(Make(p));
    prompt_.answerMessage(prompt::vbCancel);
    Click(w, w.grdFnoPos(), kKey, "SQ. Off");
    prompt_.answerMessage(prompt::vbOK);
    Click(w, w.grdFnoPos(), kKey, "SQ. Off");
    prompt_.answerMessage(prompt::vbOK);
    Click(w, w.grdFnoOrder(), kKey, "Cancel");
    // A cell that is not an action. No answer is queued for it, and the count of two shows that
    // only the confirmed Square Off and the confirmed Cancel were sent.
    Click(w, w.grdFnoOrder(), kKey, "Exch");
    const auto rows = Of("BULKDLRQ");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].ints, (std::vector<int32_t>{0, 2, 1, 5, 0, 5}));
    EXPECT_EQ(rows[0].texts[1], QStringLiteral("NIFTY26JAN24000CE"));
    EXPECT_EQ(rows[1].ints[1], 1);
    // No investor: neither question nor request.
    w.cmbInvestorID().clear();
    // Taken just before the click so that questions asked earlier in the test do not count.
    const size_t asked = prompt_.calls().size();
    w.cmdCancel_Click();
    EXPECT_EQ(prompt_.calls().size(), asked);
    EXPECT_EQ(Of("BULKDLRQ").size(), 2U);
}

TEST_F(DerivPositions, ConversionAndExerciseTakeTheRowsOpenQuantity) {
    frmFNOTradePosition& w = Window();
    w.cmbInvestorID().setText(QStringLiteral("A1"));
    Pos p;
    p.bqty = 300;
    // The sold quantity comes in negative here and positive further down. Its sign must not
    // matter: 300 bought and 100 sold leave 200 open, where plain subtraction of -100 would give
    // 400.
    p.sqty = -100;
    p.net = 200;
    w.AddReplyRow(Make(p));
    Click(w, w.grdFnoPos(), kKey, "CTOD");
    auto& c = forms::FormRegistry::Get<frmConDelivery>();
    EXPECT_EQ(c.Caption(), QStringLiteral("Convert to CarryForward"));
    EXPECT_EQ(c.cmdConDelivery->text(), QStringLiteral("Convert to CF"));
    EXPECT_EQ(c.edtQtyConverted->text(), QStringLiteral("200"));
    EXPECT_EQ(c.edtVerb->text(), QStringLiteral("BUY"));

    // A short carried option: the exercise window opens with "-50".
    Pos s;
    s.kind = 2;
    s.sqty = 50;
    s.net = -50;
    s.exercise = 1;
    w.AddReplyRow(Make(s));
    Click(w, w.grdFnoPos(), QStringLiteral("NIFTY26JAN24000CE2412350"), "Exercise");
    auto& x = forms::FormRegistry::Get<frmExerciseRequest>();
    // Mode 2 is an opening from a position row; the menu gives 1. From a row the investor is
    // fixed, so the box is filled and locked, which keeps the request with the investor whose
    // position was clicked.
    EXPECT_EQ(x.OpenMode, 2);
    EXPECT_EQ(x.edtQuantity->text(), QStringLiteral("-50"));
    EXPECT_EQ(x.edtInvestorID->text(), QStringLiteral("A1"));
    EXPECT_FALSE(x.edtInvestorID->isEnabled());

    // A call bought on an earlier day and not traded today: its brought-forward quantity.
    Pos held;
    held.symbol = QStringLiteral("NIFTY26JAN24100CE");
    held.kind = 2;
    held.bf = 75;
    held.net = 75;
    held.exercise = 1;
    w.AddReplyRow(Make(held));
    // The exercise window is still the one opened above and holds "-50". Emptying the box makes
    // sure that the 75 comes from this click.
    x.edtQuantity->clear();
    Click(w, w.grdFnoPos(), QStringLiteral("NIFTY26JAN24100CE2412350"), "Exercise");
    EXPECT_EQ(x.edtContractCode->text(), held.symbol);
    EXPECT_EQ(x.edtQuantity->text(), QStringLiteral("75"));

    // Equal quantities: the message and no dialog.
    Pos flat;
    flat.symbol = QStringLiteral("BANKNIFTY26JANFUT");
    flat.bqty = 100;
    flat.sqty = 100;
    flat.net = 1;  // a stale net quantity still shows "CF"
    w.AddReplyRow(Make(flat));
    // The conversion window is still open from the first click. Hidden first, it can show by
    // staying hidden that the refused row did not open it.
    c.Hide();
    Click(w, w.grdFnoPos(), QStringLiteral("BANKNIFTY26JANFUT1412350"), "CTOD");
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Your Net Open Qty is Zero.Can't Convert to Delivery ."));
    EXPECT_FALSE(c.Visible());
}

// Of five rows three are intraday and get ticked, and of those only two have an open quantity: 150
// - 0 and 0 - 60. The 500 against 500 row is refused without stopping the run.
TEST_F(DerivPositions, CheckAllAndBulkConvertSendOneConversionPerTickedOpenRow) {
    frmFNOTradePosition& w = Window();
    w.cmbInvestorID().setText(QStringLiteral("A1"));
    const struct {
        const char* symbol;
        int kind, bqty, sqty;
    } rows[] = {{"NIFTY26JANFUT", 1, 150, 0},
                {"BANKNIFTY26JANFUT", 1, 0, 60},
                {"RELIANCE26JANFUT", 1, 500, 500},
                {"INFY26JANFUT", 0, 400, 0},
                {"TCS26JANFUT", 2, 100, 0}};
    for (const auto& r : rows) {
        Pos p;
        p.symbol = QString::fromLatin1(r.symbol);
        p.kind = r.kind;
        p.bqty = r.bqty;
        p.sqty = r.sqty;
        // The flat intraday row gets a net quantity of 1 so that it has a box to tick. With its
        // true 0 it would have none, and the refusal could not be reached.
        p.net = r.kind == 1 && r.bqty == r.sqty ? 1 : r.bqty - r.sqty;
        w.AddReplyRow(Make(p));
    }
    grid::MemTable& t = w.grdFnoPos().table();
    // Ticking all boxes walks through the table. The current row is set away from the start to
    // show that the walk puts it back; the row actions would otherwise work on another row than
    // the one selected.
    t.setRecNo(4);
    auto* all = w.findChild<QCheckBox*>(QStringLiteral("Check1"));
    all->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand, after the new state is
    // in place for it to read.
    w.Check1_Click();
    int ticked = 0;
    for (int r = 0; r < t.recordCount(); ++r) {
        ticked += t.value(r, t.fieldIndex(QStringLiteral("Check"))).toString() == u"\u00fe";
    }
    EXPECT_EQ(ticked, 3);  // the three intraday rows; the others have no box
    EXPECT_EQ(t.recNo(), 4);
    w.cmdBulkConvert_Click();
    // The flat row is refused with its message; the other two go out.
    const auto sent = Of("CONVDELV");
    ASSERT_EQ(sent.size(), 2U);
    // The fifth integer is the quantity to convert and carries no sign: the short 60 goes out as
    // 60. The requests follow the order of the rows.
    EXPECT_EQ(sent[0].ints[4], 150);
    EXPECT_EQ(sent[1].ints[4], 60);
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery ."));
    // The box and all ticks are gone afterwards, the refused row's included. A tick left standing
    // would send the same conversion again at the next press.
    EXPECT_FALSE(all->isChecked());
    EXPECT_FALSE(w.BulkConverting);
    for (int r = 0; r < t.recordCount(); ++r) {
        EXPECT_NE(t.value(r, t.fieldIndex(QStringLiteral("Check"))).toString(), u"\u00fe");
    }
}

TEST_F(DerivPositions, ViewsSwitchTheirGridsAndButtons) {
    frmFNOTradePosition& w = Window();
    Pos p;
    p.bqty = 10;
    p.net = 10;
    w.AddReplyRow(Make(p));
    w.fixcontrol();
    auto* bulk = w.findChild<QPushButton*>(QStringLiteral("cmdBulkConvert"));
    auto* pl = w.findChild<QPushButton*>(QStringLiteral("cmdPL"));
    auto* order = w.findChild<QPushButton*>(QStringLiteral("cmdOrderPosition"));
    // isVisible is true only for a widget whose window is on screen, hence the show before the
    // views are checked.
    w.show();
    w.cmdPL_Click();
    EXPECT_FALSE(bulk->isEnabled());
    EXPECT_TRUE(w.grdFnoPL().isVisible());
    w.cmdOrderPosition_Click();  // from the P&L view: Bulk Convert stays disabled
    // A single & in a button's text marks a shortcut letter in Qt; it must be doubled for the
    // button to read P&L View.
    EXPECT_EQ(pl->text(), QStringLiteral("P&&L View"));
    // The button names the view a click leads to, not the one on show: "Order View" over the
    // positions, "Trade View" over the orders.
    EXPECT_EQ(order->text(), QStringLiteral("Trade View"));
    EXPECT_FALSE(bulk->isEnabled());
    EXPECT_TRUE(w.grdFnoOrder().isVisible());
    w.cmdOrderPosition_Click();
    EXPECT_TRUE(bulk->isEnabled());
    EXPECT_TRUE(w.grdFnoPos().isVisible());
}

// The grid's action columns, the last of it, whole in its view with every caption and value,
// the window inside the workspace.
void ShowsTheActionColumns(frmFNOTradePosition& w) {
    grid::DataGrid& g = w.grdFnoPos();
    const QTableView& view = *g.view();
    // Looks among the visible columns only, so a column that exists but is hidden gives -1 and
    // fails the check.
    const auto columnOf = [&g](const char* caption) {
        int column = -1;
        for (const int c : g.visibleColumns()) {
            if (g.column(c).caption == QLatin1String(caption)) {
                column = c;
            }
        }
        return column;
    };
    const auto rightOf = [&view](int column) {
        // One pixel past the column's right edge, in viewport coordinates and so after any
        // scrolling. A column is whole in view when this is no more than the viewport's width.
        return view.columnViewportPosition(column) + view.columnWidth(column);
    };
    const char* const actions[] = {"SQ. Off", "Exercise", "Check"};
    // The window's fitting follows its showing by a pass or two.
    uitest::WaitFor(
        [&] {
            for (const char* caption : actions) {
                const int column = columnOf(caption);
                if (column < 0 || rightOf(column) > view.viewport()->width()) {
                    return false;
                }
            }
            return true;
        },
        2000);
    // The wait's own result is not used. Checking again column by column makes a timeout report
    // which column is out of view.
    for (const char* caption : actions) {
        const int column = columnOf(caption);
        ASSERT_GE(column, 0) << caption;
        EXPECT_LE(rightOf(column), view.viewport()->width()) << caption << " is scrolled off";
    }
    // Room is not made by cutting a caption or a value.
    for (const int c : g.visibleColumns()) {
        // Without this the columns could be brought into view simply by squeezing the others until
        // their texts were cut.
        EXPECT_GE(view.columnWidth(c), g.narrowestWidth(c)) << g.column(c).caption.toStdString();
    }
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    // QRect::right() is the last pixel inside the rectangle, so for a viewport 1920 wide the limit
    // is 1919.
    EXPECT_LE(w.subWindow()->geometry().right(), area->viewport()->width() - 1);
}

// On a large screen the window opens wide enough for its grid's action columns, the last of
// it, whole inside the workspace, and keeps them in view when the rows come in after it shows
// and a spread contract widens the symbol column.
TEST_F(DerivPositions, OnALargeScreenTheActionColumnsShowWithoutScrolling) {
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "with rows" : "empty");
        uitest::NarrowWorkspace workspace(QSize(1920, 1080));
        frmFNOTradePosition& w = Window();
        w.Show();
        if (rows) {
            // Lets the window go through its first fitting while still empty, so the rows arrive
            // at a window already showing, as an answer does after a Refresh.
            QApplication::processEvents();
            Pos p;
            p.kind = 2;  // CARYFWD
            p.net = p.bf = -125;
            p.exercise = 1;
            for (const char* symbol :
                 {"FUTSTK-BRIHEXDEL-28Jan2027-XX", "FUTSTK-GALELMGAL-28Jan2027-25Feb2027-SPD",
                  "FUTIDX-PLKBANK-14Jan2027-XX"}) {
                p.symbol = QString::fromLatin1(symbol);
                // The symbol doubles as the key to make three separate rows.
                p.key = p.symbol;
                w.CallResponse(Make(p));
            }
        }
        ShowsTheActionColumns(w);
    }
}
// The rows' spread contract widens the window for the action columns; closed (the close box,
// then Esc) and opened again, it is as wide as it first opened, its columns too.
TEST_F(DerivPositions, ClosedAndOpenedAgainTheWindowHasItsFirstWidth) {
    uitest::NarrowWorkspace workspace(QSize(1366, 768));
    frmFNOTradePosition& w = Window();
    w.Show();
    uitest::ProcessEventsFor(50);
    // The width after the first fitting, which the window must come back to each time. Read before
    // the events had run, it could be a width that the fitting was about to change.
    const int opened = w.container()->width();
    const QTableView& view = *w.grdFnoPos().view();
    const int symbol = w.grdFnoPos().columnByField(QStringLiteral("Symbol"));
    const int symbolWidth = view.columnWidth(symbol);
    // The close box and Esc reach the window by different routes, so both have to give back the
    // width that the rows made it take.
    const std::function<void()> closings[] = {[&] { w.container()->close(); },
                                              [&] {
                                                  int16_t esc = 27;
                                                  w.KeyPress(esc);
                                              }};
    for (const auto& close : closings) {
        Pos p;
        p.kind = 2;  // CARYFWD
        p.net = p.bf = -125;
        p.symbol = p.key = QStringLiteral("FUTSTK-GALELMGAL-28Jan2027-25Feb2027-SPD");
        w.CallResponse(Make(p));
        // A slow machine (the sanitizers) takes its time over the reply's fit.
        ASSERT_TRUE(uitest::WaitFor([&] { return w.container()->width() > opened; }, 60000));
        close();
        ASSERT_FALSE(w.Visible());
        // As in the program, another workspace window is the active one until it opens again.
        QMdiArea* area = forms::FormRegistry::MdiArea();
        ASSERT_NE(area, nullptr);
        // With another window active, showing this one activates it, and the fitting runs as at a
        // normal opening. It is deleted at the end of the pass so that the second way of closing
        // starts from the same workspace; the next test covers a showing that brings no
        // activation.
        QMdiSubWindow* other = area->addSubWindow(new QWidget);
        other->show();
        area->setActiveSubWindow(other);
        w.Show();
        // The opening fits it again, as the first did.
        uitest::WaitFor([&] { return w.container()->width() == opened; }, 60000);
        // A fitting that came late could still move the window off the right width after the wait
        // saw it; these events give it the chance to show before the width is compared.
        uitest::ProcessEventsFor(50);
        EXPECT_EQ(w.container()->width(), opened);
        EXPECT_EQ(view.columnWidth(symbol), symbolWidth);
        delete other;
    }
}

// The workspace's only window, closed while active (the close box, Esc) and shown again, is not
// activated anew: the workspace still has it as its active window. It widens for its action
// columns all the same.
TEST_F(DerivPositions, ShownAgainWithoutAnActivationItWidensAsAtItsFirstOpening) {
    uitest::NarrowWorkspace workspace(QSize(1920, 1080));
    frmFNOTradePosition& w = Window();
    w.Show();
    ShowsTheActionColumns(w);
    // Read only after the helper has waited for the action columns, so it is the widened width and
    // not the one the window was created with.
    const int opened = w.container()->width();
    QMdiArea* area = forms::FormRegistry::MdiArea();
    ASSERT_NE(area, nullptr);
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"close box", [&] { w.container()->close(); }},
        {"Esc",
         [&] {
             int16_t esc = 27;
             w.KeyPress(esc);
         }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        area->setActiveSubWindow(w.subWindow());
        uitest::ProcessEventsFor(50);
        close();
        ASSERT_FALSE(w.Visible());
        // The width must be given back at the closing itself. If it were kept, the comparison
        // after the showing would pass without any fitting having run.
        ASSERT_LT(w.container()->width(), opened);  // back to its first size
        w.Show();
        ShowsTheActionColumns(w);
        EXPECT_EQ(w.container()->width(), opened);
    }
}

// A column the dealer sized is the window's next opening's only when he saved the layout at the
// close box: No gives the next opening the width it was loaded with, Yes keeps his.
TEST_F(DerivPositions, AColumnSizedAndNotSavedIsNotThereAtTheNextOpening) {
    // The unsaved pass comes first, and each pass ends by destroying the window and deleting the
    // file, so the saved width cannot reach the other pass.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "not saved");
        frmFNOTradePosition& w = Window();
        w.Show();
        grid::DataGrid& g = w.grdFnoPos();
        const int symbol = g.columnByField(QStringLiteral("Symbol"));
        const int loaded = g.column(symbol).width;
        grid::GridColumn sized = g.column(symbol);
        sized.width = loaded + 70;
        sized.sizedByUser = true;  // as a drag of its edge leaves it
        g.setColumn(symbol, sized);
        // Set by hand, since the column was changed through code and not by a drag. The flag is
        // what makes the close box ask; without it the queued answer would go unused.
        w.LayoutChanged = true;
        prompt_.answerMessage(save ? prompt::vbYes : prompt::vbNo);
        w.container()->close();
        ASSERT_FALSE(w.Visible());
        w.Show();
        EXPECT_EQ(g.column(symbol).width, save ? loaded + 70 : loaded);
        // Cleared after either answer. Left set, the next closing would ask about a change that
        // has been saved or dropped already.
        EXPECT_FALSE(w.LayoutChanged);
        w.Hide();
        forms::FormRegistry::DestroyAll();
        QFile::remove(frmFNOTradePosition::LayoutPath());
    }
}

TEST_F(DerivPositions, AStoredLayoutIsUsedOnlyAtItsOwnColumnCount) {
    const int columns = frmFNOTradePosition::PositionColumnCount();
    // The count decides whether a stored layout may be used. Adding a column to the window or
    // removing one makes layouts saved earlier be ignored, so dealers start again from the default
    // widths; this number has to change with it.
    ASSERT_EQ(columns, 21);
    struct Case {
        int change;  // columns taken away (< 0) or added (> 0) before saving
        bool used;
    };
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{0, true}}) {
        {
            grid::DataGrid& g = Window().grdFnoPos();
            // The width 140 marks the stored layout: the reopened window shows it only when the
            // file was taken.
            g.setColumnWidth(g.columnByField(QStringLiteral("Symbol")), 140);
            if (c.change < 0) {
                g.removeColumn(g.columnCount() - 1);
            } else if (c.change > 0) {
                grid::GridColumn extra;
                extra.name = extra.caption = QStringLiteral("Extra");
                // The extra column shows a field the table already has, so only the column count
                // differs from the window's own.
                extra.fieldName = QStringLiteral("NQty");
                g.addColumn(extra);
            }
            ASSERT_EQ(g.columnCount(), columns + c.change);
            ASSERT_TRUE(g.saveLayout(frmFNOTradePosition::LayoutPath()));
            // The reopened window must be a new object, since the layout is read while loading.
            // The inner block ends here because its grid reference is dead from now on.
            forms::FormRegistry::DestroyAll();
        }
        grid::DataGrid& g = Window().grdFnoPos();
        EXPECT_EQ(g.columnCount(), columns) << c.change;
        EXPECT_EQ(g.column(g.columnByField(QStringLiteral("Symbol"))).width == 140, c.used)
            << c.change;
        // A layout that does not fit is passed over in silence; the dealer is not asked or told
        // anything.
        EXPECT_TRUE(prompt_.messageTexts().isEmpty()) << c.change;
        forms::FormRegistry::DestroyAll();
    }
}

TEST_F(DerivPositions, EscAndUnloadAskToSaveAChangedLayout) {
    const QString question = QStringLiteral("Do you want to save the current layout of the Book?");
    const QString title = QStringLiteral("Save Investor Equity Derivative Trade Position Layout?");
    const auto symbolWidth = [](frmFNOTradePosition& w) {
        grid::DataGrid& g = w.grdFnoPos();
        return g.column(g.columnByField(QStringLiteral("Symbol"))).width;
    };
    // Changes the width and sets the flag, which together stand for a dealer's drag. The widths
    // 140 and 160 differ so that the end of the test can tell which one was stored.
    const auto widen = [](frmFNOTradePosition& w, int width) {
        grid::DataGrid& g = w.grdFnoPos();
        g.setColumnWidth(g.columnByField(QStringLiteral("Symbol")), width);
        w.LayoutChanged = true;
    };
    int16_t esc = 27;
    {
        // Nothing changed: Esc hides without a question.
        frmFNOTradePosition& w = Window();
        w.Show();
        w.KeyPress(esc);
        EXPECT_FALSE(w.Visible());
        EXPECT_TRUE(prompt_.calls().empty());
        // Changed: Esc hides, asks, and Yes stores the layout.
        w.Show();
        widen(w, 140);
        prompt_.answerMessage(prompt::vbYes);
        w.KeyPress(esc);
        EXPECT_FALSE(w.Visible());
        // Exactly one call: hiding the window must not raise the question a second time.
        ASSERT_EQ(prompt_.calls().size(), 1u);
        EXPECT_EQ(prompt_.calls()[0].text, question);
        EXPECT_EQ(prompt_.calls()[0].title, title);
        EXPECT_FALSE(w.LayoutChanged);
        ASSERT_TRUE(QFile::exists(frmFNOTradePosition::LayoutPath()));
        // Unloading: Cancel keeps the window, No unloads without storing.
        w.Show();
        widen(w, 160);
        prompt_.answerMessage(prompt::vbCancel);
        // Cancel makes unloadForm return false and leaves the window registered, so a caller
        // unloading several windows can stop there.
        EXPECT_FALSE(w.unloadForm());
        EXPECT_EQ(prompt_.calls().size(), 2u);
        EXPECT_TRUE(forms::FormRegistry::Exists<frmFNOTradePosition>());
        // Set again so that the second attempt asks, whatever the cancelled one left of the flag.
        w.LayoutChanged = true;
        prompt_.answerMessage(prompt::vbNo);
        EXPECT_TRUE(w.unloadForm());
        EXPECT_EQ(prompt_.calls().size(), 3u);
    }
    forms::FormRegistry::DestroyAll();
    // The width is 140, the one stored by Yes. A result of 160 would mean that No had saved the
    // layout after all.
    EXPECT_EQ(symbolWidth(Window()), 140);
}

TEST_F(DerivPositions, ScreenshotsOfTheThreeViews) {
    frmFNOTradePosition& w = Window();
    w.cmbInvestorID().setText(QStringLiteral("CLI0042"));
    const struct {
        const char* symbol;
        int kind, bqty, sqty, bo, so, ex;
        const char *bv, *sv;
        double avg;
    } rows[] = {{"NIFTY26JANFUT", 1, 150, 75, 0, 75, 0, "3612375", "1807012.5", 24082.5},
                {"BANKNIFTY26JAN52000CE", 2, 60, 0, 30, 0, 1, "21780", "0", 363},
                {"RELIANCE26JANFUT", 1, 500, 500, 0, 0, 0, "1428250", "1431000", 2856.5},
                {"INFY26JAN1900PE", 0, 0, 400, 0, 0, 0, "0", "11400", 28.5}};
    int token = 41000;
    for (const auto& r : rows) {
        Pos p;
        p.symbol = QString::fromLatin1(r.symbol);
        p.key = QString::number(++token);
        p.kind = r.kind;
        p.bqty = r.bqty;
        p.sqty = r.sqty;
        p.net = r.bqty - r.sqty;
        p.boQty = r.bo;
        p.soQty = r.so;
        p.exercise = r.ex;
        // Bought and sold quantities cancel out up to the smaller one: 150 bought and 75 sold
        // close 75 and leave a net 75.
        p.closed = std::min(r.bqty, r.sqty);
        p.buyValue = QString::fromLatin1(r.bv);
        p.sellValue = QString::fromLatin1(r.sv);
        // The values travel as text, so they are read with Val and written back with two decimals:
        // 3612375 - 1807012.5 gives "1805362.50".
        p.netValue = QString::number(vb::Val(p.buyValue) - vb::Val(p.sellValue), 'f', 2);
        p.buyPrice = r.avg;
        // The size of the position counts, not its side, so the short 400 at 28.5 gives 400 * 28.5
        // * 0.12 = "1368.00" and the flat row "0.00".
        p.margin = QString::number(std::abs(p.net) * r.avg * 0.12, 'f', 2);
        p.buyOrderValue = r.bo != 0 ? QStringLiteral("10890") : QStringLiteral("0");
        p.closedPL = p.closed != 0 ? QStringLiteral("2750") : QStringLiteral("0");
        p.mtmDeri = QStringLiteral("-1325.5");
        w.AddReplyRow(Make(p));
    }
    w.fixcontrol();
    Shot(w, "frmFNOTradePosition_positions.png", 1100, 300);
    w.cmdOrderPosition_Click();
    Shot(w, "frmFNOTradePosition_orders.png", 1100, 300);
    w.cmdPL_Click();
    Shot(w, "frmFNOTradePosition_pl.png", 1100, 300);
}

// ---- The exercise window ----

class Exercise : public DerivPositions {
protected:
    // The window stays the same between calls within a test, and TearDown of the base class
    // destroys it.
    frmExerciseRequest& Ex() {
        auto& w = forms::FormRegistry::Get<frmExerciseRequest>();
        w.ensureLoaded();
        return w;
    }
    // Feeds one order book row in through the road's own box, so the row takes the same way as a
    // real answer. Status goes to Int28, where 4 reads PendingNew, and flag to Int12, where 2
    // reads DoNotExercise. The row is in the grid when the function returns.
    static void OrderRow(frmExerciseRequest& w, int status, int flag, const char* order,
                         const char* modified, int rejectCode = 0) {
        using R = rec::ExerciseOrderRowRec;
        notification::ExerciseOrderItem item;
        item.raw.Exchange = 0;
        item.raw.Int12 = flag;
        item.raw.ExerciseQty = 75;
        item.raw.Int28 = status;
        item.raw.RejectCode = rejectCode;
        item.raw.ModifiedDate = 20260112;
        item.raw.ModifiedTime = 93015;
        item.raw.RequestDate = 20260112;
        item.firstText = offsetof(R, OrderId);
        // Counted from OrderId, as in Make: the order's ID comes first and the modification text
        // last, with empty texts holding the places between.
        item.texts = {QString::fromLatin1(order),
                      QStringLiteral("X") + QLatin1String(order),
                      QStringLiteral("A1"),
                      QString(),
                      QStringLiteral("NIFTY26JAN24000CE"),
                      QString(),
                      QString::fromLatin1(modified)};
        auto& box = notification::Road().UIEXORDQRYRP;
        box.push(std::move(item));
        box.drain(QStringLiteral("test"), [&](const auto& row) { w.CallResponse1(row); });
    }
};

TEST_F(Exercise, QuantitiesShortcutsAndTimes) {
    // Halves round to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. A text counts as its
    // leading number, 0 if it has none, and a minus sign is kept.
    const std::pair<const char*, int32_t> quantities[] = {
        {"12.5", 12}, {"13.5", 14}, {"abc", 0}, {"7lots", 7}, {"-50", -50}};
    for (const auto& [text, q] : quantities) {
        EXPECT_EQ(frmExerciseRequest::QuantityOf(QString::fromLatin1(text)), q) << text;
    }
    // One field per letter from A to Z, 4 + 22 = 26. The digit is a power of ten: A with 3 gives
    // 1000, C with 6 gives 1000000, and B with 0 has no shortcut, which is not an error. D with 9
    // is refused through the error flag.
    const QString table = QStringLiteral("3|0|6|9|") + QStringLiteral("0|").repeated(22);
    bool error = false;
    EXPECT_EQ(frmExerciseRequest::ShortcutQuantity(table, QLatin1Char('a'), &error),
              QStringLiteral("1000"));
    EXPECT_EQ(frmExerciseRequest::ShortcutQuantity(table, QLatin1Char('B'), &error), std::nullopt);
    EXPECT_FALSE(error);
    EXPECT_EQ(frmExerciseRequest::ShortcutQuantity(table, QLatin1Char('C'), &error),
              QStringLiteral("1000000"));
    frmExerciseRequest::ShortcutQuantity(table, QLatin1Char('D'), &error);
    EXPECT_TRUE(error);
    // Two characters each for hours, minutes and seconds, and the rest after a point. Six
    // characters leave no rest and give an empty text.
    EXPECT_EQ(frmExerciseRequest::FormatLastModTime(QStringLiteral("1230151234")),
              QStringLiteral("12:30:15.1234"));
    EXPECT_EQ(frmExerciseRequest::FormatLastModTime(QStringLiteral("123015")), QString());
    // An hour before 10: its characters as they come.
    EXPECT_EQ(frmExerciseRequest::FormatLastModTime(QStringLiteral("93015123")),
              QStringLiteral("93:01:51.23"));
}

TEST_F(Exercise, TheMenuOpeningGivesTheInvestorBoxesTheCodeUnlessTheRequestBoxIsLocked) {
    frmExerciseRequest& w = Ex();
    // A known investor: the text given fills the look-ahead list, which must not stay open.
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow("INV7", "Asha Rao", "N", "");
    modules::Positions().OpenExercise(QStringLiteral("INV7"));
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.OpenMode, 1);
    for (books::InvestorIdBox* box : {w.edtInvestorID, w.edtOrdClientID, w.edtAssClientID}) {
        EXPECT_EQ(box->text(), QStringLiteral("INV7")) << qPrintable(box->objectName());
        EXPECT_FALSE(box->list().isVisible()) << qPrintable(box->objectName());
    }
    startup::State().IsInvestorMasterLoaded = false;
    // The state an opening from a position row leaves behind. The menu's code must then not
    // replace the texts, and the order box still reads INV7 after the second opening.
    w.edtInvestorID->setEnabled(false);
    modules::Positions().OpenExercise(QString());
    EXPECT_EQ(w.edtOrdClientID->text(), QStringLiteral("INV7"));
    w.edtInvestorID->setEnabled(true);
}

TEST_F(Exercise, RequestModeShowsTheRequestFrameAloneAtTheTop) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        uitest::NarrowWorkspace workspace(screen);
        frmExerciseRequest& w = Ex();
        w.LOAD_FORM();
        QCoreApplication::processEvents();
        // Height of the window with its query parts laid out, kept to show that request mode
        // shrinks the window and does not just hide what lies below the frame.
        const int queryHeight = w.container()->height();
        w.ExerciseRequest_FO_Handler(QStringLiteral("NSE"), QStringLiteral("NIFTY26JAN24000CE"),
                                     QStringLiteral("A1"), QStringLiteral("75"));
        QCoreApplication::processEvents();
        ASSERT_NE(w.subWindow(), nullptr);
        EXPECT_EQ(w.Frame1()->geometry().top(), 0);
        EXPECT_GE(w.height(), w.Frame1()->height());
        const int frame = w.Frame1()->sizeHint().height();
        // The window may be taller than its frame only by a small allowance or by its own title
        // bar and borders, whichever is more. At a scale of 1 the allowance is 36 + 1 pixels,
        // since 550 / 15 is cut to 36.
        EXPECT_LE(w.container()->height(),
                  std::max(frame + static_cast<int>(550 * forms::ScaleRatioY() / 15) + 1,
                           frame + w.container()->height() - w.height() + 2));
        EXPECT_LT(w.container()->height(), queryHeight);
        EXPECT_EQ(w.edtQuantity->geometry().top(), w.edtContractCode->geometry().top());
    }
}

TEST_F(Exercise, RequestsModifyAndCancelAsExerciseDeskReadsThem) {
    frmExerciseRequest& w = Ex();
    // Blanks around the contract code and a fractional quantity are given on purpose: the record
    // must carry the code trimmed and 12 for "12.5".
    w.ExerciseRequest_FO_Handler(QStringLiteral("BSE"), QStringLiteral(" NIFTY26JAN24000CE "),
                                 QStringLiteral("A1"), QStringLiteral("12.5"));
    w.cmdExercise_Click();
    EXPECT_TRUE(w.Frame1()->isVisibleTo(&w));  // request mode keeps the frame
    EXPECT_FALSE(w.GrdExOrd()->isVisibleTo(&w));
    Shot(w, "frmExerciseRequest_request.png", w.width(), w.height());
    w.cmdDontExercise_Click();
    auto sent = Of("EXORDERRQ");
    ASSERT_EQ(sent.size(), 2U);
    // The first integer tells the requests apart: 0 new, 1 modify, 2 cancel. The fifth is the
    // choice, 0 to exercise and 1 not to, and the sixth the quantity. A new request has no order
    // yet, so its first two texts are single blanks and its last two integers 0.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{0, 5, 8, 0, 0, 12, 0, 0}));
    EXPECT_EQ(sent[0].texts,
              (QStringList{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("A1"),
                           QStringLiteral("NIFTY26JAN24000CE")}));
    EXPECT_EQ(sent[1].ints[4], 1);

    // The order book: an acknowledged row can be modified and cancelled, a pending one not.
    w.LOAD_FORM();
    w.edtOrdClientID->setText(QStringLiteral("A1"));
    OrderRow(w, 0, 2, "E100000001", "1230151234");
    OrderRow(w, 4, 1, "E100000002", "93015123");
    grid::MemTable& t = w.Grdord().table();
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.value(0, t.fieldIndex(QStringLiteral("Exr Flag"))).toString(),
              QStringLiteral("DoNotExercise"));
    EXPECT_EQ(t.value(1, t.fieldIndex(QStringLiteral("OrdStatus"))).toString(),
              QStringLiteral("PendingNew"));
    EXPECT_EQ(t.value(1, t.fieldIndex(QStringLiteral("ExchLmDate"))).toString(), QString());
    // Both rows were given 20260112, shown day first, but only the acknowledged one displays it.
    EXPECT_EQ(t.value(0, t.fieldIndex(QStringLiteral("ExchLmDate"))).toString(),
              QStringLiteral("12/01/2026"));
    // The time comes as the number 93015, which has lost its leading zero; it is filled up to six
    // digits before it is split.
    EXPECT_EQ(t.value(1, t.fieldIndex(QStringLiteral("LastModTime"))).toString(),
              QStringLiteral("09:30:15"));
    t.setRecNo(1);
    // The buttons follow the table's current row only when this runs, so it is called after each
    // setRecNo.
    w.FollowOrderStatus();
    EXPECT_FALSE(w.cmdModify->isEnabled());
    t.setRecNo(0);
    w.FollowOrderStatus();
    EXPECT_TRUE(w.cmdModify->isEnabled());

    Sent().clear();
    // Takes up the current row's order, so the next Exercise sends a modify with that order's ID
    // and the new quantity. That holds for one send only.
    w.cmdModify_Click();
    w.edtQuantity->setText(QStringLiteral("50"));
    w.cmdExercise_Click();
    w.cmdExercise_Click();  // the modify is done: a new request again
    w.cmdCancel_Click();
    sent = Of("EXORDERRQ");
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{1, 5, 8, 0, 0, 50, 20260112, 154012}));
    EXPECT_EQ(sent[0].texts[1], QStringLiteral("E100000001"));
    EXPECT_EQ(sent[1].ints[0], 0);
    EXPECT_EQ(sent[2].ints[0], 2);
    EXPECT_EQ(sent[2].ints[4], 2);  // the row's flag reads "DoNotExercise"
    EXPECT_EQ(sent[2].texts[0], QString());
}

TEST_F(Exercise, QueriesCarryTheDatesAndAssignmentsTheirSide) {
    frmExerciseRequest& w = Ex();
    w.LOAD_FORM();
    w.cmdOrdRefresh_Click();
    EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Investor Id field is required"));
    EXPECT_TRUE(Of("EXRQRYRQ").empty());
    // The trailing blank goes out with the query, as the position query also sends its investor as
    // typed.
    w.edtAssClientID->setText(QStringLiteral("A1 "));
    w.dtpicAssStartDate->setDate(QDate(2026, 3, 1));
    w.dtpicAssEndDate->setDate(QDate(2026, 3, 5));
    w.cmdAssRefresh_Click();
    const auto sent = Of("EXRASQRQ");
    ASSERT_EQ(sent.size(), 1U);
    // Dates travel as plain numbers, year first: 1 March 2026 is 20260301. The third and fourth
    // integers are the start and the end of the range.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{5, 8, 20260301, 20260305, 0, 0}));
    EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("0"), QStringLiteral("A1 ")}));
    EXPECT_EQ(w.rest, QDate(2026, 3, 1));

    using R = rec::ExerciseTradeRowRec;
    for (const auto& [flag, receivable, payable] :
         {std::tuple{1, "0.05", ""}, std::tuple{2, "", "0.05"}}) {
        notification::ExerciseTradeItem item;
        item.raw.Product = 4;
        item.raw.ExerciseFlag = flag;
        item.raw.Quantity = 75;
        item.raw.Date = 20260301;
        item.firstText = offsetof(R, Text28);
        item.texts = {QString(), QStringLiteral("A1"), QStringLiteral("0.05"),
                      QStringLiteral("NIFTY26MAR24000CE")};
        // The side that does not apply holds a blank, not an empty text, and must still display as
        // empty. Flag 1 fills Receivable and reads Exercised, flag 2 fills Payable and reads
        // Assigned.
        item.ReceivableText = flag == 1 ? QStringLiteral("0.05") : QStringLiteral(" ");
        item.PayableText = flag == 1 ? QStringLiteral(" ") : QStringLiteral("0.05");
        auto& box = notification::Road().UIEXTRDQRYRP;
        box.push(std::move(item));
        box.drain(QStringLiteral("test"), [&](const auto& row) { w.CallResponse2(row); });
        grid::DataGrid& g = w.grdExAssign();
        // New rows go to the end, so the last one is the row just drained.
        const int row = g.table().recordCount() - 1;
        EXPECT_EQ(g.displayText(row, g.columnByField(QStringLiteral("Receivable"))),
                  QLatin1String(receivable));
        EXPECT_EQ(g.displayText(row, g.columnByField(QStringLiteral("Payable"))),
                  QLatin1String(payable));
        EXPECT_EQ(g.table().value(row, g.table().fieldIndex(QStringLiteral("Flag"))).toString(),
                  flag == 1 ? QStringLiteral("Exercised") : QStringLiteral("Assigned"));
    }
    EXPECT_EQ(w.grdExAssign().table().recordCount(), 2);  // one investor, both rows kept
}

}  // namespace
