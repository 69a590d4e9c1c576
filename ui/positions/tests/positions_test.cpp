// The position windows offscreen: reply rows into the three grids, the views, square-off and
// cancel records as the order component receives them, one-row and bulk conversions with the
// message centre's count-down, the conversion query's record and rows, layout and export.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

#include <mutex>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "positions/frmConDelivery.h"
#include "positions/frmConversionLookup.h"
#include "positions/frmEqOrderPosition.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/Reactions.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using Item = notification::EquityPositionItem;

// Puts itself in place as the setting source on construction and hands the place back on
// destruction, so an earlier source is in force again once the fixture is gone. The fixture holds
// it as a member, which ties one installation to one test.
class Settings : public refdata::SettingSource {
public:
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // The two numbers are dropped and the texts kept in the order of the calls. Tests look both
    // for a text anywhere in the list and for the last two entries, so the order matters.
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// A null reference becomes a null QString, which compares equal to an empty one. The expected
// lists can therefore use QString() for a reference that is null as well as for one to an empty
// text.
QString Wide(const char16_t* text) {
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

// The records as their receivers see them during the send: integers and the texts behind the
// string references.
struct Sent {
    QString topic;
    std::vector<int32_t> ints;
    QStringList texts;
};
// Held by Record while it decodes and appends, and by Taken while it copies. Decode runs inside
// Record's lock and must not lock again, as std::mutex is not recursive.
std::mutex gLock;
// The list is a function static, made at first use and kept for the whole process. Records
// therefore outlive a test, and SetUp has to empty it.
std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
// Turns a record into numbers and texts without naming its fields. Ints is the count of leading
// 32-bit fields, and everything after them is read as pointers to UTF-16 texts. This holds for
// records laid out in just that way with no gap between the two parts; with 8-byte pointers an odd
// Ints would bring padding and shift the texts.
template <typename Rec, size_t Ints>
void Decode(const QString& topic, const void* data) {
    // The bytes are copied into a real object first, so data need not be aligned for the record.
    // The texts are copied further down, because the pointers in the record can be counted on only
    // while the send runs.
    Rec r;
    std::memcpy(&r, data, sizeof r);
    Sent s{topic, {}, {}};
    const auto* words = reinterpret_cast<const int32_t*>(&r);
    s.ints.assign(words, words + Ints);
    const auto* refs = reinterpret_cast<const char16_t* const*>(reinterpret_cast<const char*>(&r) +
                                                                Ints * sizeof(int32_t));
    // The number of references follows from the size. A record of 40 bytes with six integers and
    // 8-byte pointers leaves 40 - 24 = 16 bytes, so two texts are read.
    for (size_t i = 0; i < (sizeof r - Ints * sizeof(int32_t)) / sizeof(char16_t*); ++i) {
        s.texts << Wide(refs[i]);
    }
    SentRecords().push_back(std::move(s));
}
// Receiver for the topics of kServiceTopics. Each topic picks its record type and its number of
// leading integers, and both must agree with the record the window sends, since data carries no
// type. A topic without a branch here is taken and leaves no trace, so a new one needs a branch as
// well as an entry in kServiceTopics.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const std::lock_guard lock(gLock);
    const QString t = QString::fromUtf16(topic);
    if (t == QLatin1String("BULKDLRQ")) {
        Decode<rec::BulkDeleteRec, 6>(t, data);
    } else if (t == QLatin1String("CONVDELV")) {
        Decode<rec::ConvertDeliveryRec, 6>(t, data);
    } else if (t == QLatin1String("EQPOSQRYQ")) {
        Decode<rec::PositionQueryRec, 4>(t, data);
    } else if (t == QLatin1String("CTODQRYQ")) {
        Decode<rec::ConversionQueryRec, 6>(t, data);
    }
    return 0;
}

// Returns copies of the topic's records in the order they were sent and leaves the list as it is.
// A second call returns the earlier records again, so a test that expects a single record after
// several sends clears the list between them, while one that expects no further send can check
// that the count has not grown.
std::vector<Sent> Taken(const char* topic) {
    const std::lock_guard lock(gLock);
    std::vector<Sent> out;
    for (const Sent& s : SentRecords()) {
        if (s.topic == QLatin1String(topic)) {
            out.push_back(s);
        }
    }
    return out;
}

// A reply row as the notification road hands it over.
struct Row {
    int exchange = 1;  // BSE
    int kind = 1;      // INTRADAY
    // Quantities start at 0 and the value texts below at "0", so a test sets just what it is
    // about. A row left at these defaults goes to none of the three grids, as the "all zero" case
    // checks.
    int bqty = 0, sqty = 0, netQty = 0, boQty = 0, soQty = 0, closedQty = 0, ssOrderQty = 0;
    QString symbol = QStringLiteral("TATASTEEL");
    QString series = QStringLiteral("EQ");
    QString unique = QStringLiteral("2500470");
    QString buyValue = QStringLiteral("0"), sellValue = QStringLiteral("0"),
            netValue = QStringLiteral("0"), closedPL = QStringLiteral("0"),
            mtm = QStringLiteral("0"), buyOrderValue = QStringLiteral("0"),
            coBuy = QStringLiteral("0"), coSell = QStringLiteral("0"), margin = QStringLiteral("0");
    QString buyAvg = QStringLiteral("0"), sellAvg = QStringLiteral("0"),
            netAvg = QStringLiteral("0");
    // One blank is the ordinary type. With "I" the row gets a star in the EQType column.
    QString type = QStringLiteral(" ");
};
// Builds the item as it looks after the notification road has taken the record apart: numbers in
// raw, prices as ready decimal texts, and the strings as a list.
Item Make(const Row& r) {
    using P = rec::EquityPositionRec;
    Item item;
    item.raw.Exchange = r.exchange;
    item.raw.PositionKind = r.kind;
    item.raw.BuyQty = r.bqty;
    item.raw.SellQty = r.sqty;
    item.raw.NetQty = r.netQty;
    item.raw.BuyOrderQty = r.boQty;
    item.raw.SellOrderQty = r.soQty;
    // The names on the two sides differ here: closedQty travels in CarriedQty and ssOrderQty in
    // Int16.
    item.raw.CarriedQty = r.closedQty;
    item.raw.Int16 = r.ssOrderQty;
    item.BuyPriceText = r.buyAvg;
    item.SellPriceText = r.sellAvg;
    item.OtherPriceText = r.netAvg;
    // The texts are found by their place after this first string field. The list below must
    // therefore keep the order of the record's strings from Board on; leaving one out would shift
    // all that follow. The unique symbol goes first, in Board's place, and the tenth entry is a
    // fixed "0" that no Row field sets.
    item.firstText = offsetof(P, Board);
    item.texts = {r.unique,   r.series,   r.symbol, r.buyValue,      r.sellValue,
                  r.netValue, r.closedPL, r.mtm,    r.buyOrderValue, QStringLiteral("0"),
                  r.coBuy,    r.coSell,   r.margin, r.type};
    return item;
}

// Shared fixture for the position windows. The windows live in the form registry and not in the
// fixture; TearDown destroys them before the members go, so the settings, the scripted prompt and
// the recorders are still there while a window closes.
class Positions : public ::testing::Test {
protected:
    // Used in two places: SetUp subscribes Record to these topics, and the NoServices test makes
    // sure that none of them has a receiver.
    static constexpr const char* kServiceTopics[] = {"BULKDLRQ", "CONVDELV", "EQPOSQRYQ",
                                                     "CTODQRYQ"};
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        n.RixFirst = QStringLiteral("RIX");
        n.RixSecond = QStringLiteral("VEY");
        mdlMain::InitEnum();
        // The session is shared by the whole process, so what another test left must be
        // overwritten. The test for edition 4 changes this value after SetUp and before it fetches
        // its window.
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // The process id in the prefix keeps two test runs on one machine from sharing
        // configuration files.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/positions_cfg_%1_").arg(QCoreApplication::applicationPid());
        // A layout saved by an earlier test in this process would be loaded by the next window,
        // for instance the one with a symbol column 140 wide.
        QFile::remove(frmEqOrderPosition::LayoutPath());
        // NoServices clears the flag in its constructor, which runs before SetUp. Its windows then
        // send to topics without a receiver.
        if (withServices_) {
            for (const char* t : kServiceTopics) {
                recorders_.Subscribe(t, &Record);
            }
        }
        SentRecords().clear();
        // Brings the count of pending conversions and the bulk flag back to their start values,
        // since the message centre's state outlives the windows.
        messagecentre::State() = {};
        mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
        mdlMain::OrderEntryDefaults().RetainOfficeId = 0;
    }
    // The registry hands out the same window until it is destroyed. Without this, rows, view and
    // button states would pass from one test to the next.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Loads the window without showing it, which is enough for grids and buttons to work. Calls
    // within one test return the same window with its rows, so a loop over cases has to clear the
    // data itself.
    frmEqOrderPosition& Window() {
        auto& w = forms::FormRegistry::Get<frmEqOrderPosition>();
        w.ensureLoaded();
        return w;
    }
    static QString Cell(grid::DataGrid& g, const QString& key, const char* field) {
        grid::MemTable& t = g.table();
        const int row = t.findKey(key);
        return row < 0 ? QStringLiteral("<none>")
                       : t.value(row, t.fieldIndex(QString::fromLatin1(field))).toString();
    }
    static QPushButton* Button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Found as a line edit, although its name begins like that of a combo box. Setting the text
    // does not start a query.
    static void Investor(QWidget& w, const QString& id) {
        w.findChild<QLineEdit*>(QStringLiteral("cmbInvestorID"))->setText(id);
    }
    // Saves a picture of the window in the current directory and checks nothing. The short run of
    // the event loop lets layout and painting finish before the grab.
    static void Shot(QWidget& w, const char* file, int width = 1016, int height = 300) {
        w.resize(width, height);
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }
    // A click on the cell of the field in the row of the key.
    static void Click(frmEqOrderPosition& w, grid::DataGrid& g, const QString& key,
                      const char* caption) {
        // Two columns may carry one caption. The first match is taken even if it is hidden, and a
        // later match replaces it when visible: hidden column 3 and visible column 7 give 7. An
        // unknown caption leaves -1, and an unknown key gives row -1.
        int column = -1;
        for (int c = 0; c < g.columnCount(); ++c) {
            if (g.column(c).caption == QLatin1String(caption) &&
                (column < 0 || g.column(c).visible)) {
                column = c;
            }
        }
        w.GridClick(g, g.table().findKey(key), column);
    }

    Settings settings_;
    uitest::ScriptedPrompt prompt_;
    bool withServices_ = true;
    uitest::BusRecorders recorders_{77};
};

// Symbol, product, exchange and unique symbol.
const QString kKey = QStringLiteral("TATASTEEL112500470");

// Each grid decides for itself whether a row belongs to it, so one reply may land in two grids, as
// the closed profit does, or in none. The negative profit and the margin of 0.01 show that any
// value other than zero counts, whatever its sign or size.
TEST_F(Positions, ReplyRowsGoToTheGridsTheirValuesBelongTo) {
    struct Case {
        const char* what;
        Row row;
        bool pos, order, pl;
    };
    Row orders;
    orders.boQty = 100;
    orders.buyOrderValue = QStringLiteral("45010");
    Row closed;
    closed.coBuy = QStringLiteral("1000");
    closed.coSell = QStringLiteral("1100");
    closed.closedQty = 10;
    Row closedPL;
    closedPL.closedPL = QStringLiteral("-12.5");
    Row margin;
    margin.margin = QStringLiteral("0.01");
    const Case cases[] = {{"only order quantities", orders, false, true, false},
                          {"closed values and quantity", closed, false, false, true},
                          {"closed profit", closedPL, true, false, true},
                          {"margin held", margin, false, true, false},
                          {"all zero", Row{}, false, false, false}};
    for (const Case& c : cases) {
        // The cases share one window, so the grids are emptied before each of them; otherwise the
        // counts would add up.
        frmEqOrderPosition& w = Window();
        w.ClearDataSet();
        w.AddReplyRow(Make(c.row));
        EXPECT_EQ(w.grdEqPos().table().recordCount(), c.pos ? 1 : 0) << c.what;
        EXPECT_EQ(w.grdEqOrder().table().recordCount(), c.order ? 1 : 0) << c.what;
        EXPECT_EQ(w.grdEqPL().table().recordCount(), c.pl ? 1 : 0) << c.what;
    }
}

// Follows one instrument through two replies and then adds a second product. The first reply has
// 500 bought and 200 sold, net 300, which gives it a delivery cell, a box and a square-off cell.
TEST_F(Positions, ARowIsKeyedAndItsActionCellsFollowTheValues) {
    frmEqOrderPosition& w = Window();
    Row r;
    r.bqty = 500;
    r.sqty = 200;
    r.netQty = 300;
    r.buyValue = QStringLiteral("450100.5");
    r.buyAvg = QStringLiteral("900.201");
    r.boQty = 50;
    r.soQty = 50;
    r.type = QStringLiteral("I");
    w.AddReplyRow(Make(r));
    grid::DataGrid& g = w.grdEqPos();
    ASSERT_EQ(g.table().recordCount(), 1);
    EXPECT_EQ(Cell(g, kKey, "Exch"), QStringLiteral("BSE"));
    EXPECT_EQ(Cell(g, kKey, "Segment"), QStringLiteral("INTRADAY"));
    EXPECT_EQ(Cell(g, kKey, "Board"), QStringLiteral("Normal"));
    EXPECT_EQ(Cell(g, kKey, "CTOD"), QStringLiteral("DL"));
    EXPECT_EQ(Cell(g, kKey, "Check"), QStringLiteral("q"));
    EXPECT_EQ(Cell(g, kKey, "SQOff"), QStringLiteral("SQ"));
    EXPECT_EQ(Cell(g, kKey, "Cancel"), QString());  // equal order quantities
    EXPECT_EQ(Cell(g, kKey, "EQType"), QStringLiteral("*"));
    // The field holds a number; the fixed two decimals come from the display text alone, so
    // 450100.5 is shown as 450100.50.
    EXPECT_EQ(g.table().value(0, g.table().fieldIndex(QStringLiteral("BValue"))).toDouble(),
              450100.5);
    const int bv = g.columnByField(QStringLiteral("BValue"));
    EXPECT_EQ(g.displayText(0, bv), QStringLiteral("450100.50"));

    // The same instrument again: the row is updated; a zero net quantity clears the delivery
    // cell but keeps the selection mark.
    g.table().setRecNo(0);
    w.Check1_Click();
    // Now 500 bought stand against 500 sold, so neither conversion nor square-off is offered. The
    // orders are 50 to buy against 10 to sell, no longer equal, so the cancel cell appears.
    r.netQty = 0;
    r.sqty = 500;
    r.soQty = 10;
    w.AddReplyRow(Make(r));
    EXPECT_EQ(g.table().recordCount(), 1);
    EXPECT_EQ(Cell(g, kKey, "CTOD"), QString());
    EXPECT_EQ(Cell(g, kKey, "Check"), QStringLiteral("q"));
    EXPECT_EQ(Cell(g, kKey, "SQOff"), QString());
    EXPECT_EQ(Cell(g, kKey, "Cancel"), QStringLiteral("CN"));
    EXPECT_EQ(Cell(g, kKey, "SQty"), QStringLiteral("500"));

    // A delivery row offers no conversion; another product is another row.
    Row delivery = r;
    // The product is part of the key. Kind 0 instead of 1 changes TATASTEEL 1 1 2500470 into
    // TATASTEEL 0 1 2500470, so the reply adds a row and does not overwrite the intraday one.
    delivery.kind = 0;
    delivery.netQty = 10;
    w.AddReplyRow(Make(delivery));
    EXPECT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(Cell(g, QStringLiteral("TATASTEEL012500470"), "CTOD"), QString());
    EXPECT_EQ(Cell(g, QStringLiteral("TATASTEEL012500470"), "Check"), QString());
}

// Covers the refusal of a blank investor, the record sent for different board texts, and the
// Refresh button, which stays off from the send to the end of the query.
TEST_F(Positions, RefreshSendsTheQueryAndHoldsTheWindowUntilTheEnd) {
    frmEqOrderPosition& w = Window();
    w.AddReplyRow(Make([] {
        Row r;
        r.netQty = 5;
        return r;
    }()));
    // A blank investor empties the grids first, then refuses.
    Investor(w, QStringLiteral("   "));
    w.cmdrefresh_Click();
    EXPECT_EQ(w.grdEqPos().table().recordCount(), 0);
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Investor ID field is required"));
    EXPECT_TRUE(Taken("EQPOSQRYQ").empty());

    struct Case {
        QString board;
        int32_t index;
    };
    auto* board = w.findChild<QComboBox*>(QStringLiteral("cmbBoard"));
    // The last number of the record is the board's index, looked up from the text. "Foreign "
    // carries a trailing blank as part of its name, and an unknown text falls back to 6, the index
    // of "All".
    for (const Case& c : {Case{QStringLiteral("All"), 6}, Case{QStringLiteral("Foreign "), 5},
                          Case{QStringLiteral("Spot"), 1}, Case{QStringLiteral("Nowhere"), 6}}) {
        SentRecords().clear();
        board->setEditText(c.board);
        // The blank at the end is sent along. The check for an empty investor ignores blanks, but
        // the text in the record is the one in the box.
        Investor(w, QStringLiteral("INV001 "));
        w.cmdrefresh_Click();
        const auto sent = Taken("EQPOSQRYQ");
        ASSERT_EQ(sent.size(), 1U) << c.board.toStdString();
        EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 0, 1, c.index})) << c.board.toStdString();
        EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral("INV001 ")});
        EXPECT_FALSE(Button(w, "cmdrefresh")->isEnabled());
        // Ends the query the click began. Each round needs this, as Refresh is off until then and
        // the next round clicks again.
        notification::QueryEnd(notification::kPositions);
        EXPECT_TRUE(Button(w, "cmdrefresh")->isEnabled());
    }
    EXPECT_TRUE(settings_.log.contains(QStringLiteral("EQOrderPosition  After SendMsg")));
    // No row came: every action button stays off.
    for (const char* b : {"cmdExport", "cmdPrint", "cmdSquareoff", "cmdBulkConvert", "cmdCancel"}) {
        EXPECT_FALSE(Button(w, b)->isEnabled()) << b;
    }
}

TEST_F(Positions, ViewButtonsSwitchTheGridsAndTheirButtons) {
    frmEqOrderPosition& w = Window();
    Row r;
    r.netQty = 10;
    r.bqty = 10;
    w.AddReplyRow(Make(r));
    w.fixcontrol();
    EXPECT_TRUE(Button(w, "cmdExport")->isEnabled());
    EXPECT_TRUE(Button(w, "cmdBulkConvert")->isEnabled());
    struct Step {
        void (frmEqOrderPosition::*click)();
        const char *order, *pl, *grid;
        bool cancel, squareoff, customize;
    };
    // The steps build on each other: each starts in the view the one before left. A view's own
    // button reads "Trade View" while that view is open, and a second click leads back to the
    // position grid. The doubled ampersand is how Qt writes a plain "&" in a button text, and
    // text() returns both.
    const Step steps[] = {
        {&frmEqOrderPosition::cmdOrderPosition_Click, "Trade View", "P&&L View", "grdEqOrder", true,
         false, false},
        {&frmEqOrderPosition::cmdPL_Click, "Order View", "Trade View", "grdEqPL", false, false,
         false},
        {&frmEqOrderPosition::cmdPL_Click, "Order View", "P&&L View", "grdEqPos", false, true,
         true},
        {&frmEqOrderPosition::cmdOrderPosition_Click, "Trade View", "P&&L View", "grdEqOrder", true,
         false, false},
        {&frmEqOrderPosition::cmdOrderPosition_Click, "Order View", "P&&L View", "grdEqPos", false,
         true, true},
    };
    for (const Step& s : steps) {
        (w.*s.click)();
        EXPECT_EQ(Button(w, "cmdOrderPosition")->text(), QString::fromLatin1(s.order));
        EXPECT_EQ(Button(w, "cmdPL")->text(), QString::fromLatin1(s.pl));
        for (grid::DataGrid* g : {&w.grdEqPos(), &w.grdEqOrder(), &w.grdEqPL()}) {
            // isHidden is asked and not isVisible, because this window is not shown and isVisible
            // would be false for all three grids. The comparison also makes sure that exactly one
            // grid is open.
            EXPECT_EQ(!g->isHidden(), g->objectName() == QLatin1String(s.grid)) << s.grid;
        }
        EXPECT_EQ(Button(w, "cmdCancel")->isEnabled(), s.cancel) << s.grid;
        EXPECT_EQ(Button(w, "cmdSquareoff")->isEnabled(), s.squareoff) << s.grid;
        EXPECT_EQ(Button(w, "cmdCustomize")->isEnabled(), s.customize) << s.grid;
    }
}

TEST_F(Positions, EditionFourHasNoSquareOffNoProfitViewAndNoBulkConversion) {
    // Set before the window is fetched for the first time, so that loading it already happens
    // under edition 4.
    session::Session().Edition = 4;
    frmEqOrderPosition& w = Window();
    w.Show();
    Row r;
    r.netQty = 5;
    r.bqty = 5;
    w.AddReplyRow(Make(r));
    w.fixcontrol();
    EXPECT_TRUE(Button(w, "cmdSquareoff")->isHidden());
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("Check1"))->isHidden());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("DL::Delivery   CN::Cancel   * - Institutional Orders"));
    EXPECT_FALSE(Button(w, "cmdBulkConvert")->isEnabled());
    EXPECT_EQ(Button(w, "cmdPL")->text(), QStringLiteral("Trade View"));
    // In this edition the P&L button does not open a view of its own. It reads "Trade View" from
    // the start and is the way back from the order view, while the profit grid stays hidden.
    w.cmdOrderPosition_Click();
    EXPECT_TRUE(w.OrderViewActive);
    EXPECT_FALSE(w.grdEqOrder().isHidden());
    w.cmdPL_Click();
    EXPECT_FALSE(w.OrderViewActive);
    EXPECT_FALSE(w.grdEqPos().isHidden());
    EXPECT_TRUE(w.grdEqPL().isHidden());
    const int ctod = w.grdEqPos().columnByField(QStringLiteral("CTOD"));
    EXPECT_FALSE(w.grdEqPos().column(ctod).visible);
}

TEST_F(Positions, CheckAllTicksOnlyRowsWithABoxAndKeepsTheCurrentRow) {
    frmEqOrderPosition& w = Window();
    for (const char* s : {"ACC", "BHEL", "CIPLA"}) {
        Row r;
        r.symbol = QString::fromLatin1(s);
        r.unique = QString::fromLatin1(s);
        r.netQty = 5;
        r.bqty = 5;
        // Kind 0 also shows in the key: the row is found as BHEL01BHEL, the others as ACC11ACC and
        // CIPLA11CIPLA.
        r.kind = QByteArray(s) == "BHEL" ? 0 : 1;  // the delivery row has no box
        w.AddReplyRow(Make(r));
    }
    grid::MemTable& t = w.grdEqPos().table();
    // Ticking all walks over the table, which moves the current row. Starting from the last row
    // shows that the place is put back and not just left at the first one.
    t.setRecNo(2);
    auto* check = w.findChild<QCheckBox*>(QStringLiteral("Check1"));
    // setChecked emits Qt's toggled signal but not clicked, so the rows follow the box here only
    // because its handler hangs on the change of state.
    check->setChecked(true);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check"), QStringLiteral("\u00fe"));
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("BHEL01BHEL"), "Check"), QString());
    check->setChecked(false);
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("CIPLA11CIPLA"), "Check"), QStringLiteral("q"));
    // A click on a box toggles it; twice leaves it as it was; an empty box stays empty.
    Click(w, w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check");
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check"), QStringLiteral("\u00fe"));
    Click(w, w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check");
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check"), QStringLiteral("q"));
    Click(w, w.grdEqPos(), QStringLiteral("BHEL01BHEL"), "Check");
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("BHEL01BHEL"), "Check"), QString());
}

// The same record serves cancelling and squaring off everything. Both need an investor, ask first,
// and send nothing unless the answer is OK.
TEST_F(Positions, TheButtonsCancelAndSquareOffEverything) {
    frmEqOrderPosition& w = Window();
    Row r;
    r.netQty = 5;
    r.bqty = 5;
    w.AddReplyRow(Make(r));
    w.fixcontrol();
    // No investor: nothing asked, nothing sent.
    w.cmdCancel_Click();
    w.cmdSquareoff_Click();
    EXPECT_TRUE(prompt_.calls().empty());
    Investor(w, QStringLiteral("INV001"));
    // The reply has to be laid down before the click, because the question is asked and answered
    // while the handler runs. Each click that asks needs its own.
    prompt_.answerMessage(prompt::vbCancel);
    w.cmdCancel_Click();
    EXPECT_TRUE(Taken("BULKDLRQ").empty());
    prompt_.answerMessage(prompt::vbOK);
    w.cmdCancel_Click();
    w.findChild<QComboBox*>(QStringLiteral("cmbBoard"))->setCurrentIndex(5);  // "Foreign "
    prompt_.answerMessage(prompt::vbOK);
    w.cmdSquareoff_Click();
    EXPECT_EQ(prompt_.messageTexts(),
              (QStringList{QStringLiteral("Do you want to perform Cancel All Pending ?"),
                           QStringLiteral("Do you want to perform Cancel All Pending ?"),
                           QStringLiteral("Do you want to perform Square-Off Net Open ?")}));
    const auto sent = Taken("BULKDLRQ");
    ASSERT_EQ(sent.size(), 2U);
    // The second number tells cancel (1) from square-off (2). The third is 3 for everything, where
    // a single row sends 1. The fifth is the board index, 6 for the untouched box and 5 after
    // "Foreign " was chosen.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{5, 1, 3, 2, 6, 5}));
    EXPECT_EQ(sent[1].ints, (std::vector<int32_t>{5, 2, 3, 2, 5, 5}));
    EXPECT_EQ(sent[1].texts, (QStringList{QStringLiteral("INV001"), QString()}));
    // The button goes off with the request and stays off until the answer arrives, which keeps a
    // second click from sending the same square-off again.
    EXPECT_FALSE(Button(w, "cmdSquareoff")->isEnabled());
    EXPECT_EQ(
        settings_.log.mid(settings_.log.size() - 2),
        (QStringList{QStringLiteral("UIEQPOSITION BULKDELETE REQUEST SENT"), QStringLiteral("3")}));
    // The server's answer, filed by the message centre, gives the button back.
    messagecentre::reactions::BulkDelete(QStringLiteral("Bulk Delete / SquareOff Response"));
    EXPECT_TRUE(Button(w, "cmdSquareoff")->isEnabled());
}

// Checks how a row is named to the order component. The first number is the exchange, the second
// the action and the fifth the board index: Normal 0, Spot 1, Oddlot 2. On BSE and NSE the symbol
// carries its series in brackets. For RIX and VEY the position grid leaves the series out and adds
// an ending for the board, while the order grid keeps the series before that ending.
TEST_F(Positions, ARowsSquareOffAndCancelNameItsInstrument) {
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    struct Case {
        const char* what;
        int exchange;  // in the exchange-name table
        QString exchName;
        bool orderGrid;
        const char* caption;
        QString board;  // the row's board name
        std::vector<int32_t> ints;
        QString key;
    };
    // The rows' board comes from the master; the cases set it on the row as the master would.
    const Case cases[] = {
        {"BSE square-off",
         1,
         QStringLiteral("BSE"),
         false,
         "SQ. Off",
         QStringLiteral("Normal"),
         {1, 2, 1, 2, 0, 5},
         QStringLiteral("TATASTEEL (EQ)")},
        {"NSE cancel from the order grid",
         0,
         QStringLiteral("NSE"),
         true,
         "Cancel",
         QStringLiteral("Normal"),
         {0, 1, 1, 2, 0, 5},
         QStringLiteral("TATASTEEL (EQ)")},
        {"Rix odd lot",
         7,
         QStringLiteral("RIX"),
         false,
         "SQ. Off",
         QStringLiteral("Oddlot"),
         {7, 2, 1, 2, 2, 5},
         QStringLiteral("TATASTEEL-NR")},
        {"Vey spot, position grid",
         8,
         QStringLiteral("VEY"),
         false,
         "SQ. Off",
         QStringLiteral("Spot"),
         {8, 2, 1, 2, 1, 5},
         QStringLiteral("TATASTEEL-SP")},
        {"Vey spot, order grid",
         8,
         QStringLiteral("VEY"),
         true,
         "Cancel",
         QStringLiteral("Spot"),
         {8, 1, 1, 2, 1, 5},
         QStringLiteral("TATASTEEL (EQ)-SP")},
    };
    for (const Case& c : cases) {
        w.ClearDataSet();
        SentRecords().clear();
        Row r;
        r.exchange = c.exchange;
        r.netQty = 5;
        r.bqty = 5;
        // An open order beside the net quantity puts the same reply into both the position and the
        // order grid, so each case can click in either.
        r.boQty = 5;
        w.AddReplyRow(Make(r));
        grid::DataGrid& g = c.orderGrid ? w.grdEqOrder() : w.grdEqPos();
        grid::MemTable& t = g.table();
        ASSERT_EQ(t.recordCount(), 1) << c.what;
        t.setRecNo(0);
        // The table takes field changes between edit and post, on the current row; setRecNo before
        // it chooses that row.
        t.edit();
        t.setFieldByName(QStringLiteral("Exch"), c.exchName);
        t.setFieldByName(QStringLiteral("Board"), c.board);
        t.post();
        prompt_.answerMessage(prompt::vbOK);
        w.GridClick(g, 0, g.columnByCaption(QString::fromLatin1(c.caption)));
        const auto sent = Taken("BULKDLRQ");
        ASSERT_EQ(sent.size(), 1U) << c.what;
        EXPECT_EQ(sent[0].ints, c.ints) << c.what;
        EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("INV001"), c.key})) << c.what;
    }
    EXPECT_EQ(prompt_.messageTexts().first(),
              QStringLiteral("Do you want to perform Square Off Operation ?"));
    EXPECT_EQ(prompt_.messageTexts().at(1),
              QStringLiteral("Do you want to perform Cancel Operation ?"));
}

// A board name without an index stops the square-off before the question is asked, so the user
// does not confirm something that cannot be sent. Clicks outside the rows leave the prompt
// untouched as well.
TEST_F(Positions, ABoardWithoutIndexOrAnEmptyCellSendsNothing) {
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    Row r;
    r.netQty = 5;
    r.bqty = 5;
    w.AddReplyRow(Make(r));
    grid::MemTable& t = w.grdEqPos().table();
    t.setRecNo(0);
    t.edit();
    t.setFieldByName(QStringLiteral("Board"), QStringLiteral("Big Lot"));
    t.post();
    // The error report is the only box: no question, no request.
    w.GridClick(w.grdEqPos(), 0, w.grdEqPos().columnByCaption(QStringLiteral("SQ. Off")));
    EXPECT_TRUE(Taken("BULKDLRQ").empty());
    for (const auto& call : prompt_.calls()) {
        EXPECT_FALSE(call.text.contains(QStringLiteral("Square Off Operation")));
    }
    // Header, below the rows, a cell whose value is not its column's action.
    const int calls = static_cast<int>(prompt_.calls().size());
    w.GridClick(w.grdEqPos(), -1, 3);
    w.GridClick(w.grdEqPos(), 5, 3);
    w.GridClick(w.grdEqOrder(), 0, w.grdEqOrder().columnByCaption(QStringLiteral("Cancel")));
    EXPECT_EQ(static_cast<int>(prompt_.calls().size()), calls);
    EXPECT_TRUE(Taken("BULKDLRQ").empty());
}

TEST_F(Positions, TheConvertCellFillsTheConversionWindow) {
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    // Fetched once before the loop. Each Convert click fills this same window, so the references
    // to its boxes stay good.
    auto& c = forms::FormRegistry::Get<frmConDelivery>();
    struct Case {
        int bqty, sqty, net;
        int exchange;
        QString exchName;
        QString symbol, qty, verb;
    };
    // Quantity and side come from bought less sold: 500 - 200 = 300 is a BUY, 100 - 400 = -300 is
    // shown as 300 with SELL. The RIX row gives its symbol without the series.
    for (const Case& k :
         {Case{500, 200, 300, 1, QStringLiteral("BSE"), QStringLiteral("TATASTEEL (EQ)"),
               QStringLiteral("300"), QStringLiteral("BUY")},
          Case{100, 400, -300, 1, QStringLiteral("BSE"), QStringLiteral("TATASTEEL (EQ)"),
               QStringLiteral("300"), QStringLiteral("SELL")},
          Case{100, 40, 60, 7, QStringLiteral("RIX"), QStringLiteral("TATASTEEL"),
               QStringLiteral("60"), QStringLiteral("BUY")}}) {
        w.ClearDataSet();
        Row r;
        r.bqty = k.bqty;
        r.sqty = k.sqty;
        r.netQty = k.net;
        r.soQty = 25;
        w.AddReplyRow(Make(r));
        grid::MemTable& t = w.grdEqPos().table();
        t.setRecNo(0);
        t.edit();
        t.setFieldByName(QStringLiteral("Exch"), k.exchName);
        t.post();
        w.GridClick(w.grdEqPos(), 0, w.grdEqPos().columnByCaption(QStringLiteral("Convert")));
        EXPECT_TRUE(c.Visible());
        EXPECT_EQ(c.Caption(), QStringLiteral("Convert to Delivery"));
        EXPECT_EQ(c.edtSymbol->text(), k.symbol);
        EXPECT_EQ(c.edtExchange->text(), k.exchName);
        EXPECT_EQ(c.edtClientCode->text(), QStringLiteral("INV001"));
        EXPECT_EQ(c.edtNetOpenQty->text(), QString::number(std::abs(k.net)));
        EXPECT_EQ(c.edtQtyConverted->text(), k.qty);
        EXPECT_EQ(c.edtVerb->text(), k.verb);
        // The open sell orders do not appear in a box; they pass to the conversion window through
        // this shared record, which its question reads later.
        EXPECT_EQ(positions::ConversionRowQty().SOQty, 25);
    }
    Shot(c, "frmConDelivery.png", 260, 250);
    // Equal quantities: the zero message and nothing else.
    c.Hide();
    w.ClearDataSet();
    Row even;
    even.bqty = 100;
    even.sqty = 100;
    // With a net of 0 the row would have no delivery cell to click. A net of 1 with 100 bought and
    // 100 sold gives the cell and still makes the difference 0, so the click reaches the message.
    even.netQty = 1;  // the server's net counts the brought-forward quantity too
    w.AddReplyRow(Make(even));
    w.GridClick(w.grdEqPos(), 0, w.grdEqPos().columnByCaption(QStringLiteral("Convert")));
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery ."));
    EXPECT_FALSE(c.Visible());
}

// On a small screen the conversion window is its client area of 3645 twips square scaled, and
// each Convert cell opens it where it took its place when it was scaled, inside the workspace.
TEST_F(Positions, TheConversionWindowOpensScaledAndAtOnePlaceOnASmallScreen) {
    // Has to exist before the first window is fetched, because the window takes its scale and
    // place from the workspace it finds.
    uitest::NarrowWorkspace workspace;
    frmEqOrderPosition& w = Window();
    auto& c = forms::FormRegistry::Get<frmConDelivery>();
    Row r;
    r.bqty = 500;
    r.sqty = 200;
    r.netQty = 300;
    w.AddReplyRow(Make(r));
    const int convert = w.grdEqPos().columnByCaption(QStringLiteral("Convert"));
    w.GridClick(w.grdEqPos(), 0, convert);
    ASSERT_TRUE(c.Visible());
    const QRect first = c.container()->geometry();
    // 3645 twips at 15 to the pixel are 243 pixels. Scaled, the width is 243 * 800 / 1024 = 189
    // and the height 243 * 600 / 786 = 185 in whole numbers, with one pixel left for rounding.
    EXPECT_NEAR(c.widget()->width(), 243 * 800 / 1024, 1);
    EXPECT_NEAR(c.widget()->height(), 243 * 600 / 786, 1);
    EXPECT_LE(first.right(), 800);
    c.Hide();
    w.GridClick(w.grdEqPos(), 0, convert);
    ASSERT_TRUE(c.Visible());
    // Opening again must not scale or move the window a second time, which would let it drift with
    // every click.
    EXPECT_EQ(c.container()->geometry(), first);
}

// Adds a way to fill the conversion window directly, so its checks can be tested without a
// position row behind it.
class Conversion : public Positions {
protected:
    // Loads the window, empties its boxes and fills them anew. The shared order quantities are
    // reset at the end, so a test that wants open orders in the question sets them after this
    // call. The window is the same at each call, and references from earlier calls stay valid.
    frmConDelivery& Filled(const QString& symbol, const QString& exchange, const QString& net,
                           const QString& qty) {
        auto& c = forms::FormRegistry::Get<frmConDelivery>();
        c.ensureLoaded();
        c.ClearTexts();
        c.edtSymbol->setText(symbol);
        c.edtExchange->setText(exchange);
        c.edtClientCode->setText(QStringLiteral("INV001"));
        c.edtVerb->setText(QStringLiteral("BUY"));
        c.edtNetOpenQty->setText(net);
        c.edtQtyConverted->setText(qty);
        positions::ConversionRowQty() = {};
        return c;
    }
};

// Empty, zero and negative quantities share one message. The upper limit is the net quantity: 301
// of 300 is refused, while 300 of 300 goes through in the next test.
TEST_F(Conversion, TheQuantityIsCheckedBeforeTheQuestion) {
    struct Case {
        QString qty;
        const char* message;
    };
    for (const Case& k :
         {Case{QString(), "Quantity should not be Zero or Negative"},
          Case{QStringLiteral("0"), "Quantity should not be Zero or Negative"},
          Case{QStringLiteral("-5"), "Quantity should not be Zero or Negative"},
          Case{QStringLiteral("301"), "Quantity should be less than Net open Quantity"}}) {
        frmConDelivery& c = Filled(QStringLiteral("TATASTEEL (EQ)"), QStringLiteral("BSE"),
                                   QStringLiteral("300"), k.qty);
        c.cmdConDelivery_Click();
        EXPECT_EQ(prompt_.messageTexts().back(), QString::fromLatin1(k.message));
        EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Error !!!"));
    }
    EXPECT_TRUE(Taken("CONVDELV").empty());
    // Beyond 32 bits: the error report, nothing sent, no question.
    frmConDelivery& c = Filled(QStringLiteral("TATASTEEL (EQ)"), QStringLiteral("BSE"),
                               QStringLiteral("99999999999"), QStringLiteral("9999999999"));
    // The quantity 9999999999 is above 2147483647, the largest 32-bit value, and the net is set
    // larger still so that the comparison with it is not what stops the conversion. Prompts are
    // counted from here on, to look only at those of this click.
    const int calls = static_cast<int>(prompt_.calls().size());
    c.cmdConDelivery_Click();
    EXPECT_TRUE(Taken("CONVDELV").empty());
    for (size_t i = static_cast<size_t>(calls); i < prompt_.calls().size(); ++i) {
        EXPECT_FALSE(prompt_.calls()[i].text.contains(QStringLiteral("Do you Want")));
    }
}

TEST_F(Conversion, OKSendsTheRecordAndCancelSendsNothing) {
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("KEPT");
    frmConDelivery& c = Filled(QStringLiteral("TATASTEEL (EQ)"), QStringLiteral("BSE"),
                               QStringLiteral("300"), QStringLiteral("300"));
    // Set after Filled, which clears it. With sell orders alone the question names one side; after
    // the next Filled there are none, and the question comes without its first line.
    positions::ConversionRowQty().SOQty = 25;
    prompt_.answerMessage(prompt::vbCancel);
    c.Show();
    c.cmdConDelivery_Click();
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("     You Have 25 Outstanding Sell Orders \r\n\r\n Do you Want to "
                             "Perform Convert to Delivery Operation ?"));
    EXPECT_TRUE(Taken("CONVDELV").empty());
    // Declining also closes the window. The retained account stays "KEPT", as it is replaced only
    // when a conversion is sent, which the end of this test checks.
    EXPECT_FALSE(c.Visible());
    EXPECT_EQ(mdlMain::OrderEntryContext().RetainedAccount, QStringLiteral("KEPT"));

    struct Case {
        QString symbol, exchange;
        std::vector<int32_t> ints;
        QString sentSymbol;
    };
    // The third number is the exchange and the fifth the quantity. RIX and VEY get "-NR" appended
    // to whatever the symbol box holds, even behind a series in brackets, while BSE sends the text
    // unchanged.
    for (const Case& k : {Case{QStringLiteral("TATASTEEL (EQ)"),
                               QStringLiteral("BSE"),
                               {2, 0, 1, 0, 300, 0},
                               QStringLiteral("TATASTEEL (EQ)")},
                          Case{QStringLiteral("TATASTEEL"),
                               QStringLiteral("RIX"),
                               {2, 0, 7, 0, 300, 0},
                               QStringLiteral("TATASTEEL-NR")},
                          Case{QStringLiteral("TATASTEEL (SP)"),
                               QStringLiteral("VEY"),
                               {2, 0, 8, 0, 300, 0},
                               QStringLiteral("TATASTEEL (SP)-NR")}}) {
        SentRecords().clear();
        // The returned reference is not needed, as c already refers to this window.
        Filled(k.symbol, k.exchange, QStringLiteral("300"), QStringLiteral("300"));
        prompt_.answerMessage(prompt::vbOK);
        c.cmdConDelivery_Click();
        EXPECT_EQ(prompt_.messageTexts().back(),
                  QStringLiteral(" Do you Want to Perform Convert to Delivery Operation ?"));
        const auto sent = Taken("CONVDELV");
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].ints, k.ints) << k.exchange.toStdString();
        EXPECT_EQ(sent[0].texts, (QStringList{k.sentSymbol, QStringLiteral("INV001"), QString()}));
    }
    EXPECT_EQ(mdlMain::OrderEntryContext().RetainedAccount, QStringLiteral("INV001"));
}

TEST_F(Conversion, SegmentsPromptsAndLotSteps) {
    using R = frmConDelivery::Routine;
    struct Case {
        const char* symbol;
        std::pair<int32_t, int32_t> single, bulkDelivery, bulkCarry;
    };
    // The beginning of the symbol decides the pair of numbers, and so does the routine that asks.
    // Index futures give {5, 8} throughout. Currency and commodity futures keep their own pair for
    // single and carry-forward conversions but get {2, 0}, the equity pair, in a bulk delivery.
    for (const Case& k : {Case{"FUTIDX-NIFTY-26JAN", {5, 8}, {5, 8}, {5, 8}},
                          Case{"FUTCUR-USDINR-26JAN", {1, 8}, {2, 0}, {1, 8}},
                          Case{"FUTCOM-GOLD-26FEB", {0, 8}, {2, 0}, {0, 8}},
                          Case{"TATASTEEL (EQ)", {2, 0}, {2, 0}, {2, 0}}}) {
        const QString s = QString::fromLatin1(k.symbol);
        EXPECT_EQ(frmConDelivery::SegmentAndKind(s, R::Single, QStringLiteral("NSE")), k.single)
            << k.symbol;
        EXPECT_EQ(frmConDelivery::SegmentAndKind(s, R::BulkDelivery, QStringLiteral("NSE")),
                  k.bulkDelivery)
            << k.symbol;
        EXPECT_EQ(frmConDelivery::SegmentAndKind(s, R::BulkCarryForward, QStringLiteral("NSE")),
                  k.bulkCarry)
            << k.symbol;
    }
    // The arguments are the carry-forward flag, the buy orders and the sell orders. With both
    // sides open, delivery names the sells first and carry forward the buys; with one side at 0
    // the text speaks of the other alone.
    EXPECT_EQ(frmConDelivery::PromptText(false, 10, 25),
              QStringLiteral("     You Have  25 Sell And 10 Buy Outstanding Orders \r\n\r\n Do "
                             "you Want to Perform Convert to Delivery Operation ?"));
    EXPECT_EQ(frmConDelivery::PromptText(true, 10, 25),
              QStringLiteral("     You Have  10 Buy And 25 Sell Outstanding Orders \r\n\r\n Do "
                             "you Want to Perform Convert to Carry Forward Operation ?"));
    EXPECT_EQ(frmConDelivery::PromptText(false, 10, 0),
              QStringLiteral("     You Have 10 Outstanding Buy Orders \r\n\r\n Do you Want to "
                             "Perform Convert to Delivery Operation ?"));

    // Equity lines take digits only; the arrow keys do nothing.
    frmConDelivery& c = Filled(QStringLiteral("TATASTEEL (EQ)"), QStringLiteral("BSE"),
                               QStringLiteral("300"), QString());
    c.show();
    c.edtQtyConverted->setFocus();
    // Letters and the minus sign are swallowed, so "1a2-" leaves "12". A negative quantity cannot
    // be typed, though it can still be set as text, which is why the button checks for it as well.
    QTest::keyClicks(c.edtQtyConverted, QStringLiteral("1a2-"));
    EXPECT_EQ(c.edtQtyConverted->text(), QStringLiteral("12"));
    QTest::keyClick(c.edtQtyConverted, Qt::Key_Up);
    EXPECT_EQ(c.edtQtyConverted->text(), QStringLiteral("12"));
    QTest::keyClick(c.edtQtyConverted, Qt::Key_Backspace);
    EXPECT_EQ(c.edtQtyConverted->text(), QStringLiteral("1"));
    // An index future takes no typing: the hint, and the text stays.
    Filled(QStringLiteral("FUTIDX-NIFTY-26JAN"), QStringLiteral("NSE"), QStringLiteral("100"),
           QStringLiteral("50"));
    // For an index future the quantity moves in lots by the arrow keys, so digits and Backspace
    // are both refused and 50 stays.
    QTest::keyClicks(c.edtQtyConverted, QStringLiteral("7"));
    QTest::keyClick(c.edtQtyConverted, Qt::Key_Backspace);
    EXPECT_EQ(c.edtQtyConverted->text(), QStringLiteral("50"));
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Press Up Arrow to Increase the Quantity.Press Down Arrow to "
                             "Decrease the Quantity"));
    // Without a master the lot is 0: Down from 0 says so.
    c.edtQtyConverted->setText(QStringLiteral("0"));
    QTest::keyClick(c.edtQtyConverted, Qt::Key_Down);
    EXPECT_EQ(prompt_.messageTexts().back(), QStringLiteral("Quantity is Zero"));
    c.edtQtyConverted->setText(QStringLiteral("100"));
    // The box already holds the whole net of 100, so Up is refused at equality even though the lot
    // would add 0. The OK button, by contrast, accepts a quantity equal to the net.
    QTest::keyClick(c.edtQtyConverted, Qt::Key_Up);
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Quantity should be less than Net open Quantity"));
}

// Four rows, of which three are marked. ACC sends 500 - 200 = 300 as a buy, CIPLA 50 - 80 = -30 as
// a sell of 30, and BHEL has a difference of 0, which brings a message and no record. DLF is
// unmarked and must not show up.
TEST_F(Positions, BulkConvertSendsOneRequestPerMarkedRowAndTheCentreCountsDown) {
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    struct R {
        const char* symbol;
        int b, s;
    };
    for (const R& x :
         {R{"ACC", 500, 200}, R{"BHEL", 100, 100}, R{"CIPLA", 50, 80}, R{"DLF", 30, 10}}) {
        Row r;
        r.symbol = r.unique = QString::fromLatin1(x.symbol);
        r.bqty = x.b;
        r.sqty = x.s;
        r.netQty = x.b == x.s ? 1 : x.b - x.s;  // a zero difference with a brought-forward net
        w.AddReplyRow(Make(r));
    }
    w.fixcontrol();
    // No mark: nothing sent, the button stays.
    w.cmdBulkConvert_Click();
    EXPECT_TRUE(Taken("CONVDELV").empty());
    EXPECT_TRUE(Button(w, "cmdBulkConvert")->isEnabled());
    for (const char* key : {"ACC11ACC", "BHEL11BHEL", "CIPLA11CIPLA"}) {
        Click(w, w.grdEqPos(), QString::fromLatin1(key), "Check");
    }
    // Moves away from the first row, so the later check for row 0 proves that the click went there
    // and that the table was not simply standing on it.
    w.grdEqPos().table().setRecNo(3);
    w.cmdBulkConvert_Click();
    const auto sent = Taken("CONVDELV");
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 0, 1, 0, 300, 0}));
    EXPECT_EQ(sent[0].texts.first(), QStringLiteral("ACC (EQ)"));
    // The fourth number is the side, 0 for buy and 1 for sell; the quantity is sent without its
    // sign.
    EXPECT_EQ(sent[1].ints, (std::vector<int32_t>{2, 0, 1, 1, 30, 0}));
    EXPECT_EQ(
        prompt_.messageTexts(),
        QStringList{QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery .")});
    EXPECT_FALSE(Button(w, "cmdBulkConvert")->isEnabled());
    // Counts the records that were sent and not the marked rows. Were BHEL counted too, the centre
    // would wait for a third line that does not come, and the marks would stay.
    EXPECT_EQ(messagecentre::State().EqConvertPending, 2);
    EXPECT_TRUE(messagecentre::State().EqBulkConvertActive);
    EXPECT_FALSE(w.BulkConvertRunning);
    EXPECT_EQ(w.grdEqPos().table().recNo(), 0);  // the click starts from the first row
    EXPECT_TRUE(settings_.log.contains(QStringLiteral("CountforBulkCTOD 2")));

    // The requested lines count down; at 0 the marks are cleared.
    messagecentre::reactions::OrderFlow(
        QStringLiteral("    Pelk :  Convert to Delivery Requested - ACC BSE BUY 300"));
    // One of two lines has arrived, so the marks still stand; they are cleared together when the
    // count reaches 0, and BHEL's goes with them although nothing was sent for it.
    EXPECT_EQ(Cell(w.grdEqPos(), QStringLiteral("ACC11ACC"), "Check"), QStringLiteral("\u00fe"));
    messagecentre::reactions::OrderFlow(
        QStringLiteral("    Pelk :  Convert to Delivery Requested - CIPLA BSE SELL 30"));
    EXPECT_EQ(messagecentre::State().EqConvertPending, 0);
    EXPECT_FALSE(messagecentre::State().EqBulkConvertActive);
    for (const char* key : {"ACC11ACC", "BHEL11BHEL", "CIPLA11CIPLA"}) {
        EXPECT_EQ(Cell(w.grdEqPos(), QString::fromLatin1(key), "Check"), QStringLiteral("q"));
    }
    // The button comes back with the line that reports the conversion as done, which is a
    // different line from those that count down.
    messagecentre::reactions::OrderFlow(QStringLiteral("    Exch :  Convert to Delivery done"));
    EXPECT_TRUE(Button(w, "cmdBulkConvert")->isEnabled());
    // A pass run by the centre after a reconnection keeps the current row.
    w.grdEqPos().table().setRecNo(3);
    // Called directly and not through the button, whose click would first go to row 0. No row is
    // marked any more, so the pass has nothing to send.
    w.BulkConvert();
    EXPECT_EQ(w.grdEqPos().table().recNo(), 3);
}

TEST_F(Positions, EscHidesAndEmptiesOnlyWhenNoQueryRuns) {
    frmEqOrderPosition& w = Window();
    Row r;
    r.netQty = 5;
    r.bqty = 5;
    w.AddReplyRow(Make(r));
    w.Show();
    Investor(w, QStringLiteral("INV001"));
    // The query stays open because nothing ends it here, so the first Esc must leave the window as
    // it is.
    w.cmdrefresh_Click();  // waits for its end
    int16_t esc = 27;
    w.KeyDown(esc, 0);
    EXPECT_TRUE(w.Visible());
    notification::QueryEnd(notification::kPositions);
    // Refresh emptied the grid when it started. A row is put back so that the count of 0 after Esc
    // shows that Esc did the emptying.
    w.AddReplyRow(Make(r));
    w.KeyDown(esc, 0);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.grdEqPos().table().recordCount(), 0);
}

// Closed with its frame's close box, the window is hidden and emptied as by Esc: opened again,
// it offers no command on its empty grids.
TEST_F(Positions, TheCloseBoxLeavesTheWindowAsAtItsFirstOpening) {
    frmEqOrderPosition& w = Window();
    Row r;
    r.netQty = 5;
    r.bqty = 5;
    w.AddReplyRow(Make(r));
    w.Show();
    w.fixcontrol();
    ASSERT_TRUE(w.cmdSquareoff()->isEnabled());
    // Left in the order view of another board.
    auto* board = w.findChild<QComboBox*>(QStringLiteral("cmbBoard"));
    ASSERT_NE(board, nullptr);
    // Board and view are both moved away from their start, as the checks after reopening would
    // otherwise pass without any reset.
    board->setCurrentIndex(2);
    w.cmdOrderPosition_Click();
    ASSERT_FALSE(w.grdEqOrder().isHidden());
    w.container()->close();
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.grdEqPos().table().recordCount(), 0);
    w.Show();
    EXPECT_FALSE(w.grdEqPos().isHidden());
    EXPECT_TRUE(w.grdEqOrder().isHidden());
    // Index 6 is "All", the board the window starts with.
    EXPECT_EQ(board->currentIndex(), 6);
    EXPECT_FALSE(w.cmdSquareoff()->isEnabled());
    for (const char* name : {"cmdShowFilter", "cmdCustomize", "cmdExport", "cmdOrderPosition"}) {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
}

TEST_F(Positions, AStoredLayoutIsUsedOnlyWhenItFits) {
    // A corrupt file: a warning and the built-in layout.
    {
        // The inner block closes the file before the window is fetched, so the text is on disk
        // when the layout is read.
        QFile f(frmEqOrderPosition::LayoutPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a layout");
    }
    frmEqOrderPosition& w = Window();
    EXPECT_EQ(w.grdEqPos().columnCount(), frmEqOrderPosition::PositionColumnCount());
    EXPECT_EQ(prompt_.messageTexts().size(), 1);
    // A layout is read when the window loads, so the window has to be destroyed before another one
    // can be tried.
    forms::FormRegistry::DestroyAll();
    // A saved layout with a narrower symbol column comes back at the next load.
    {
        auto& first = Window();
        const int symbol = first.grdEqPos().columnByField(QStringLiteral("Symbol"));
        first.grdEqPos().setColumnWidth(symbol, 140);
        // Writes over the corrupt file of the first part, so the last load finds a layout that
        // fits.
        ASSERT_TRUE(first.grdEqPos().saveLayout(frmEqOrderPosition::LayoutPath()));
        // From here on the reference to the first window is dead; the block ends with it, and the
        // column is looked up again in the new window.
        forms::FormRegistry::DestroyAll();
    }
    auto& again = Window();
    const int symbol = again.grdEqPos().columnByField(QStringLiteral("Symbol"));
    EXPECT_EQ(again.grdEqPos().column(symbol).width, 140);
}

TEST_F(Positions, ExportWritesThePositionGridAsCsvAndScreenshot) {
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    struct R {
        const char* symbol;
        int exchange, kind, b, s, bo;
        const char *bv, *sv, *avg, *pl, *mtm;
    };
    for (const R& x :
         {R{"RELIANCE", 0, 1, 500, 200, 0, "1228750", "493200", "2457.50", "1250", "3600.5"},
          R{"TATASTEEL", 1, 1, 1200, 1200, 300, "171240", "172080", "142.70", "840", "0"},
          R{"INFY", 0, 0, 100, 0, 0, "152310", "0", "1523.10", "0", "-410"},
          R{"HDFCBANK", 0, 1, 0, 250, 100, "0", "409875", "1639.50", "0", "275"}}) {
        Row r;
        r.symbol = r.unique = QString::fromLatin1(x.symbol);
        r.exchange = x.exchange;
        r.kind = x.kind;
        r.bqty = x.b;
        r.sqty = x.s;
        r.netQty = x.b - x.s;
        r.boQty = x.bo;
        r.buyValue = QString::fromLatin1(x.bv);
        r.sellValue = QString::fromLatin1(x.sv);
        // An average is given only for a side that traded. The last row sold 250 and bought none,
        // so its buy average is "0" and its sell average 1639.50.
        r.buyAvg = x.b > 0 ? QString::fromLatin1(x.avg) : QStringLiteral("0");
        r.sellAvg = x.s > 0 ? QString::fromLatin1(x.avg) : QStringLiteral("0");
        r.netAvg = QString::fromLatin1(x.avg);
        // The net value is the buy value less the sell value, for the first row 1228750 - 493200 =
        // 735550.
        r.netValue = QString::number(QString::fromLatin1(x.bv).toDouble() -
                                     QString::fromLatin1(x.sv).toDouble());
        r.closedPL = QString::fromLatin1(x.pl);
        r.mtm = QString::fromLatin1(x.mtm);
        r.buyOrderValue = QString::number(x.bo * 142.5);
        w.AddReplyRow(Make(r));
    }
    w.fixcontrol();
    const QString target = QDir::temp().absoluteFilePath(QStringLiteral("positions_export"));
    // Removes the file of an earlier run, which would let the test pass even if nothing were
    // written. The target is given without an ending, and the export adds ".csv".
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    w.cmdExport_Click();
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Exch,Symbol,Series,Segment")))
        << lines.value(0).toStdString();
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("RELIANCE")))
        << lines.value(1).toStdString();
    // Set after the export, just for the pictures that follow.
    w.findChild<QLabel*>(QStringLiteral("lbltxtInvName"))->setText(QStringLiteral("R K SHARMA"));
    Shot(w, "frmEqOrderPosition.png", 1700, 330);
    w.cmdOrderPosition_Click();
    Shot(w, "frmEqOrderPosition_orders.png", 1100, 330);
}

// A stand-in of the position query component: what it publishes goes over the real bus and the
// notification road into the window.
int32_t Publish(const char* topic, void* data, int32_t length) {
    // The library is looked up anew at each call, so a test needs no preparation beyond its
    // subscriptions. Topic and length go over by address, and a result of 0 means that the record
    // was taken.
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    auto* send = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
    int32_t id = 9;
    return send(&id, &topic, &topic, data, &length);
}

TEST_F(Positions, TheQueryRoadBringsRowsNoRecordAndTheEnd) {
    // Subscribed by hand, as the main window that would otherwise bring these end topics into the
    // test is not running here.
    notification::MainSubscriptions::Subscribe(0, QStringLiteral("UIQURYEND"));
    notification::MainSubscriptions::Subscribe(0, QStringLiteral("ENBLREFSH"));
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    w.cmdrefresh_Click();
    ASSERT_FALSE(Button(w, "cmdrefresh")->isEnabled());
    // The record holds bare pointers, so the strings must be variables that live until the
    // publishing is over. They are not const because the fields point to writable text.
    std::u16string unique = u"2500470", series = u"EQ", symbol = u"TATASTEEL", zero = u"0",
                   value = u"4501005000", blank = u" ";
    rec::EquityPositionRec r{};
    r.Exchange = 1;
    r.PositionKind = 1;
    r.BuyQty = 500;
    r.NetQty = 500;
    // Prices and values travel scaled by 10000: 9002010 arrives as 900.201 and 4501005000 as
    // 450100.5. The value goes as text, being too large for 32 bits.
    r.BuyPrice = 9002010;
    r.Board = unique.data();
    r.Series = series.data();
    r.Symbol = symbol.data();
    r.BuyValue = value.data();
    // The empty braces left every text pointer null. These get "0", so that each numeric text of
    // the row can be read as a number.
    for (char16_t** text :
         {&r.SellValue, &r.NetValue, &r.NetProfitLoss, &r.MtmProfitLoss, &r.BuyOrderValue,
          &r.SellOrderValue, &r.CarryBuy, &r.CarrySell, &r.MarginHeld}) {
        *text = zero.data();
    }
    r.Text108 = blank.data();
    ASSERT_EQ(Publish("UIEQMARPOSQRY", &r, sizeof r), 0);
    // The end names the query it belongs to. It is published after the row, so one dispatch brings
    // the row into the grid first and then frees Refresh.
    int32_t kind = notification::kPositions;
    ASSERT_EQ(Publish("UIQURYEND", &kind, sizeof kind), 0);
    notification::DispatchNotify(0, 0);
    EXPECT_TRUE(Button(w, "cmdrefresh")->isEnabled());
    ASSERT_EQ(w.grdEqPos().table().recordCount(), 1);
    EXPECT_DOUBLE_EQ(w.grdEqPos().valueAt(0, QStringLiteral("BValue")).toDouble(), 450100.5);
    EXPECT_DOUBLE_EQ(w.grdEqPos().valueAt(0, QStringLiteral("BPrice")).toDouble(), 900.201);

    // No position: the buttons go off, no message; the end gives Refresh back.
    w.cmdrefresh_Click();
    int32_t none = 0;
    ASSERT_EQ(Publish("UINOREC", &none, sizeof none), 0);
    notification::DispatchNotify(0, 0);
    EXPECT_FALSE(Button(w, "cmdExport")->isEnabled());
    // The notice that there are no records switches off the action buttons but does not end the
    // wait; Refresh comes back with the topic published next.
    EXPECT_FALSE(Button(w, "cmdrefresh")->isEnabled());
    ASSERT_EQ(Publish("ENBLREFSH", &none, sizeof none), 0);
    notification::DispatchNotify(0, 0);
    EXPECT_TRUE(Button(w, "cmdrefresh")->isEnabled());
    EXPECT_TRUE(prompt_.calls().empty());
}

// Nobody takes the records: the windows are given back at once and nothing is counted.
class NoServices : public Positions {
protected:
    // Assigned in the body because a derived class cannot name a base's member in its initialiser
    // list. It takes effect in time, since SetUp runs after construction.
    NoServices() { withServices_ = false; }
};

TEST_F(NoServices, QueriesAndConversionsThatNobodyTakes) {
    // The test holds only as long as the bus has no receiver for these topics. Another test in the
    // same process may have put one there, and then this one is skipped.
    for (const char* t : kServiceTopics) {
        if (!uitest::BusRecorders::NewToTheBus(t)) {
            GTEST_SKIP();
        }
    }
    frmEqOrderPosition& w = Window();
    Investor(w, QStringLiteral("INV001"));
    w.cmdrefresh_Click();
    EXPECT_TRUE(Button(w, "cmdrefresh")->isEnabled());
    // With no receiver there will be no end of the query either, so it must not stay pending;
    // otherwise Refresh would be off for good.
    EXPECT_EQ(notification::PendingQuery(notification::kPositions), 0);
    auto& q = forms::FormRegistry::Get<frmConversionLookup>();
    q.ensureLoaded();
    q.cmbInvestorID->setText(QStringLiteral("INV001"));
    q.cmdRefresh_Click();
    EXPECT_TRUE(q.cmdRefresh->isEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kConversionQuery), 0);
    auto& c = forms::FormRegistry::Get<frmConDelivery>();
    c.ensureLoaded();
    c.edtSymbol->setText(QStringLiteral("ACC (EQ)"));
    c.edtExchange->setText(QStringLiteral("NSE"));
    c.edtVerb->setText(QStringLiteral("BUY"));
    c.edtNetOpenQty->setText(QStringLiteral("10"));
    c.edtQtyConverted->setText(QStringLiteral("10"));
    // False tells the bulk pass that no record was taken, and the pending count stays at 0, so the
    // centre does not wait for a line that cannot come.
    EXPECT_FALSE(c.BulkConverttoDelivery());
    EXPECT_EQ(messagecentre::State().EqConvertPending, 0);
}

// ---- The conversion query ----

notification::items::UICTDQRYP Reply(int status, int qty, int side, int date, int code,
                                     const QString& symbol) {
    using R = rec::ConversionQueryRowRec;
    // Builds one row of the conversion reply. The arguments do not follow the order of the fields:
    // the quantity goes to Int4 and the status to Int8. The five texts start at Text32 and must
    // keep their order, with the time third and the dealer fourth.
    notification::items::UICTDQRYP item;
    item.raw.Int4 = qty;
    item.raw.Int8 = status;
    item.raw.SettlementNo = 2026001;
    item.raw.Int16 = date;
    item.raw.Int24 = code;
    item.raw.Int28 = side;
    item.firstText = offsetof(R, Text32);
    item.texts = {symbol, QStringLiteral("EQ"), QStringLiteral("101502"), QStringLiteral("DEALER7"),
                  QString()};
    return item;
}

// Goes through the refusals and the one record that is sent. The start date may equal the end date
// but not lie after it: 6 March to 5 March is refused, 5 March to 5 March goes out.
TEST_F(Positions, TheConversionQueryRecordFollowsTheBoxes) {
    auto& q = forms::FormRegistry::Get<frmConversionLookup>();
    q.ensureLoaded();
    q.cmbInvestorID->setText(QStringLiteral(" "));
    q.cmdRefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), QStringLiteral("Enter Investor ID."));
    q.cmbInvestorID->setText(QStringLiteral("INV001"));
    q.dtpicStartDate->setDate(QDate(2026, 3, 6));
    q.dtpicEndDate->setDate(QDate(2026, 3, 5));
    q.cmdRefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), QStringLiteral("Start Date Greater than End Date"));
    EXPECT_TRUE(Taken("CTODQRYQ").empty());
    q.dtpicStartDate->setDate(QDate(2026, 3, 5));
    q.cmdRefresh_Click();
    auto sent = Taken("CTODQRYQ");
    ASSERT_EQ(sent.size(), 1U);
    // Dates are sent as a single number, year * 10000 + month * 100 + day, so 5 March 2026 is
    // 20260305.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 0, 0, 20260305, 20260305, 0}));
    EXPECT_EQ(sent[0].texts,
              (QStringList{QStringLiteral("0"), QString(), QStringLiteral("INV001")}));
    EXPECT_FALSE(q.cmdRefresh->isEnabled());
    notification::QueryEnd(notification::kConversionQuery);
    EXPECT_TRUE(q.cmdRefresh->isEnabled());
    for (const auto& [product, numbers] :
         std::vector<std::pair<QString, std::pair<int32_t, int32_t>>>{
             {QStringLiteral("EQUITY"), {2, 0}},
             {QStringLiteral("OPTIDX"), {5, 8}},
             {QStringLiteral("FUTCUR"), {1, 8}},
             {QStringLiteral("FUTCOM"), {0, 8}}}) {
        EXPECT_EQ(frmConversionLookup::ProductNumbers(product), numbers) << product.toStdString();
    }
    // An equity symbol without its series in brackets is refused.
    q.edtSymbol->setText(QStringLiteral("TATASTEEL"));
    q.cmdRefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(),
              QStringLiteral("Enter Symbol with valid Series enclosed within ( )"));
    // Taken still returns the record of the first query, so a count of 1 means that the refused
    // one added nothing.
    EXPECT_EQ(Taken("CTODQRYQ").size(), 1U);
}

// Replies carry no key, so each one appends a row and the row number is the place of arrival.
// Status 1 reads "Converted" and 2 "Rejected", side 0 is BUY, and the time 101502 is shown as
// 10:15:02.
TEST_F(Positions, ConversionRepliesAppendRowsInArrivalOrder) {
    auto& q = forms::FormRegistry::Get<frmConversionLookup>();
    q.ensureLoaded();
    EXPECT_FALSE(q.cmdprint->isEnabled());
    q.PopulateResponseData(Reply(1, 300, 0, 20261105, 0, QStringLiteral("ACC")));
    q.PopulateResponseData(Reply(2, 40, 1, 20261106, 16273, QStringLiteral("BHEL")));
    q.PopulateResponseData(Reply(0, 75, 0, 20261106, 0, QStringLiteral("CIPLA")));
    q.PopulateResponseData(Reply(1, 120, 1, 20261106, 0, QStringLiteral("DLF")));
    grid::MemTable& t = q.grid().table();
    ASSERT_EQ(t.recordCount(), 4);
    const auto at = [&](int row, const char* field) {
        return t.value(row, t.fieldIndex(QString::fromLatin1(field))).toString();
    };
    EXPECT_EQ(at(0, "Symbol"), QStringLiteral("ACC"));
    EXPECT_EQ(at(0, "Status"), QStringLiteral("Converted"));
    EXPECT_EQ(at(0, "TradeDate"), QStringLiteral("11/05/2026"));
    EXPECT_EQ(at(0, "Time"), QStringLiteral("10:15:02"));
    EXPECT_EQ(at(0, "B/S"), QStringLiteral("BUY"));
    EXPECT_EQ(at(1, "Status"), QStringLiteral("Rejected"));
    EXPECT_EQ(at(1, "RejectCode"), QStringLiteral("16273"));
    EXPECT_EQ(at(1, "Series"), at(1, "ScripGroup"));
    EXPECT_EQ(at(3, "Triggered By"), QStringLiteral("DEALER7"));
    // The date is cut up as text without a check for zero. "0" has no month and no day part, which
    // leaves the two slashes and the 0 in the year's place.
    EXPECT_EQ(frmConversionLookup::TradeDateText(0), QStringLiteral("//0"));
    EXPECT_TRUE(q.cmdprint->isEnabled());
    q.cmbInvestorID->setText(QStringLiteral("INV001"));
    Shot(q, "frmConversionLookup.png", 860, 233);
}

TEST_F(Positions, TheSymbolPickerNamesItsListAndKeepsTheTypePrefix) {
    struct Case {
        const char *exchange, *type, *list;
    };
    // The list name joins a prefix for the exchange with a group for the type. The prefix is not
    // the display name: RIX gives Bw, VEY gives Rix and MCX-SX gives MCX. Types beginning with FUT
    // share one list per exchange, and currency options have none, which gives an empty name.
    for (const Case& c :
         {Case{"BSE", "EQUITY", "BSEEQUITY"}, Case{"RIX", "EQUITY", "BwEQUITY"},
          Case{"VEY", "EQUITY", "RixEQUITY"}, Case{"NSE", "EQUITY", "NSEEQUITY"},
          Case{"NSE", "FUTIDX", "NSEFUTURE"}, Case{"NSE", "FUTIRD", "NSEFUTURE"},
          Case{"NSE", "OPTSTK", "NSEOPTIONS"}, Case{"MCX-SX", "FUTCUR", "MCXFUTURE"},
          Case{"NSE", "OPTCUR", ""}, Case{"MCX-SX", "OPTCUR", ""}}) {
        EXPECT_EQ(frmConversionLookup::SymbolListName(QString::fromLatin1(c.exchange),
                                                      QString::fromLatin1(c.type)),
                  QString::fromLatin1(c.list))
            << c.exchange << " " << c.type;
    }
    auto& q = forms::FormRegistry::Get<frmConversionLookup>();
    q.ensureLoaded();
    // In an emptied combo box the first item added becomes the current one, so FUTIDX is the
    // chosen type without a selection.
    q.cmbProduct->clear();
    q.cmbProduct->addItem(QStringLiteral("FUTIDX"));
    q.show();
    q.edtSymbol->clear();
    q.edtSymbol->setFocus();
    QTest::qWait(10);
    // Entering the box starts it with the type and a dash; the letters of the type stay.
    QFocusEvent focusIn(QEvent::FocusIn);
    // Sent by hand because offscreen the window may not become active, and setFocus alone would
    // then bring no event. If both arrive, the prefix must still stand there once.
    QApplication::sendEvent(q.edtSymbol, &focusIn);
    EXPECT_EQ(q.edtSymbol->text(), QStringLiteral("FUTIDX-"));
    // The first Backspace takes the dash away. The second finds just the letters of the type and
    // must change nothing, so the prefix cannot be damaged.
    QTest::keyClick(q.edtSymbol, Qt::Key_Backspace);
    EXPECT_EQ(q.edtSymbol->text(), QStringLiteral("FUTIDX"));
    QTest::keyClick(q.edtSymbol, Qt::Key_Backspace);
    EXPECT_EQ(q.edtSymbol->text(), QStringLiteral("FUTIDX"));
    // Typed letters are turned into capitals.
    QTest::keyClicks(q.edtSymbol, QStringLiteral("-nifty"));
    EXPECT_EQ(q.edtSymbol->text(), QStringLiteral("FUTIDX-NIFTY"));
}

}  // namespace
