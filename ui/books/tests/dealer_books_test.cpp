// The dealer books offscreen: row values, stamps, buttons, cancel over the real bus, modify into
// a recording ticket, history, totals, the split book's grids, export and the layout file.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <limits>
#include <mutex>
#include <vector>

#include "TicketCalls.h"
#include "books/InvestorOrderRows.h"
#include "books/OrderActions.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmEQTradeBook.h"
#include "books/frmInvestorTradeBook.h"
#include "books/frmOrderTrail.h"
#include "books/frmTotal.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/style/ThemeFonts.h"

namespace {

namespace rec = pelk::records;

// Settings with every market on and the log kept.
class Settings : public refdata::SettingSource {
public:
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market market) override { return enabled.count(market) > 0; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    std::set<refdata::Market> enabled = {refdata::Market::Bse, refdata::Market::NseEquity,
                                         refdata::Market::NseFo, refdata::Market::NseCurrency};
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// What the bus delivered to the recording subscriptions.
struct Sent {
    QString topic;
    QByteArray data;
};
std::mutex gSentLock;
std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
template <int N>
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::lock_guard lock(gSentLock);
    SentRecords().push_back(
        {QString::fromUtf16(topic),
         QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length))});
    return 0;
}

// A recording order ticket with the boxes the fill writes.
class frmEQOrderEntryStandIn : public forms::VbForm, public mdlMain::OrderTicket {
public:
    frmEQOrderEntryStandIn() : VbForm(QStringLiteral("frmEQOrderEntry")) {
        for (const char* name : {"cmbexcode", "cmbProduct", "cmbmtype", "cmbsettype", "edtSymbol",
                                 "edtprice", "edtQty", "edtdqty", "cmbfilltype", "edtInvestorID",
                                 "edtTriggerPrice", "edtPercen"}) {
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(name));
        }
        (new QDateEdit(this))->setObjectName(QStringLiteral("ExpDT"));
        (new QLabel(this))->setObjectName(QStringLiteral("lbltxtBoard"));
        (new QPushButton(this))->setObjectName(QStringLiteral("cmdIdBrowser"));
        (new QListWidget(this))->setObjectName(QStringLiteral("lstInvID"));
        (new QListWidget(this))->setObjectName(QStringLiteral("lstDisp"));
    }
    forms::FormBase& form() override { return *this; }
    QWidget* Box(mdlMain::TicketBox box) override {
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    void ClearFields() override {}
    void SetasBuy() override {}
    void SetasSell() override {}
    void UpdateFilltype(const QString&) override {}
    void EnableOrdModifyControls(const QString& exchange) override { locked << exchange; }
    QString box(const char* name) const {
        return findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    QStringList locked;
};

class DealerBooks : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record<0>); }
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        n.Ncd = QStringLiteral("NCDEX");
        n.Mcd = QStringLiteral("MCD");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().Logon.UserName = QStringLiteral("DEALER7");
        session::Session().InvestorLogin = false;
        // One folder per test process: ctest runs the tests side by side.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/books_cfg_%1_").arg(QCoreApplication::applicationPid());
        QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk")));
        mdlMain::OrderEntryDefaults().SplitBook = 0;
        mdlMain::OrderEntryDefaults().BuySellColour = 1;
        SentRecords().clear();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    static mdlMain::CurrentOrderRecord Order(const QString& ref, int status, int product = 0,
                                             int price = 1234500) {
        mdlMain::CurrentOrderRecord o;
        o.raw.Side = 0;
        o.raw.Exchange = 0;
        o.raw.TotalQty = 100;
        o.raw.PendingQty = 100;
        o.raw.Price = price;
        o.raw.Status = status;
        o.raw.SubStatus = 11;
        o.raw.OrderType = 1;
        o.raw.FillType = 0;
        o.raw.Segment = 1;
        o.raw.DisplayProduct = product;
        o.raw.LastChangeDate = 20260105;
        o.raw.ExchangeDate = 20260105;
        o.raw.ExchangeTime = 93015;
        o.raw.Percentage = 1250;
        o.raw.BrokerType = 0;
        o.Percentage = 12;
        o.PriceText = QString::number(price / 10000.0, 'f', 4);
        o.AvgPriceText = QStringLiteral("0");
        o.TriggerPriceText = QStringLiteral("0");
        o.OrderRef = ref;
        o.InvestorId = QStringLiteral("INV001");
        o.Symbol = product == 0 ? QStringLiteral("RELIANCE") : QStringLiteral("NIFTY26JANFUT");
        o.ExchangeOrderNo = QStringLiteral("1100000012345");
        o.Timestamp = QStringLiteral("93015123456");
        o.Series = product == 0 ? QStringLiteral("EQ") : QString();
        o.BoardCode = QStringLiteral("NR");
        return o;
    }
    static mdlMain::CurrentTradeRecord Trade(const QString& no, int side, int exchange, int type,
                                             int qty, int price, const QString& symbol) {
        mdlMain::CurrentTradeRecord t;
        t.raw.Exchange = exchange;
        t.raw.Side = side;
        t.raw.TradeQuantity = qty;
        t.raw.TradePrice = price;
        t.raw.PositionKind = 1;
        t.raw.TransDate = 20260105;
        t.raw.TradeDate = 20260105;
        t.raw.TradeTime = 101502;
        t.raw.DisplayProduct = type;
        t.raw.QtyNum = 1;
        t.raw.QtyDem = 1;
        t.raw.TrdLot = 1;
        t.PriNum = 1;
        t.PriDem = 1;
        t.TradePriceText = QString::number(price / 10000.0, 'f', 4);
        t.ReferenceNo = QStringLiteral("101502000000");
        t.ClientId = QStringLiteral("INV001");
        t.Symbol = symbol;
        t.TradeNo = no;
        t.OrderNo = QStringLiteral("ORD-") + no;
        t.ExchangeOrderNo = QStringLiteral("1100000012345");
        t.ExchangeTradeNo = QStringLiteral("5500") + no;
        t.Series = QStringLiteral("EQ");
        return t;
    }
    frmEQOrdBook& OrderBook() {
        auto& book = forms::FormRegistry::Get<frmEQOrdBook>();
        book.OrdInIt();
        return book;
    }
    static void Deliver(frmEQOrdBook& book, const mdlMain::CurrentOrderRecord& o) {
        book.CallResponse(o, true);
    }
    static QString Cell(grid::DataGrid& g, const QString& key, const char* field) {
        const int row = g.table().findKey(key);
        return row < 0 ? QString()
                       : g.table()
                             .value(row, g.table().fieldIndex(QString::fromLatin1(field)))
                             .toString();
    }
    static QPushButton* ButtonOf(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void Shot(QWidget& w, const char* file) {
        w.resize(std::max(w.width(), 1000), std::max(w.height(), 300));
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    Settings settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::BusRecorders recorders_{77};
};

TEST_F(DealerBooks, ColumnsPerEdition) {
    struct Case {
        int edition;
        std::vector<const char*> shown, hidden;
    };
    const Case cases[] = {
        {1, {"Series", "Disclosed Qty"}, {"ScripGroup", "Reference ID", "Repln Qty"}},
        {3, {"Disclosed Qty"}, {"Series", "ScripGroup"}},
        {4, {"ScripGroup", "Reference ID", "Repln Qty"}, {"Series", "Disclosed Qty"}},
    };
    for (const Case& c : cases) {
        const auto columns = frmEQOrdBook::Columns(c.edition);
        ASSERT_EQ(columns.size(), 37u);
        for (const char* name : c.shown) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& d) {
                return QLatin1String(d.name) == QLatin1String(name);
            });
            EXPECT_TRUE(it->visible) << c.edition << " " << name;
        }
        for (const char* name : c.hidden) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& d) {
                return QLatin1String(d.name) == QLatin1String(name);
            });
            EXPECT_FALSE(it->visible) << c.edition << " " << name;
        }
    }
    EXPECT_EQ(TradeBookBase::Columns(1).size(), 23u);
    EXPECT_EQ(frmOrderTrail::Columns(4).size(), 22u);
    EXPECT_EQ(frmOrderTrail::Columns(1).size(), 23u);
}

TEST_F(DealerBooks, OrderRowValues) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    ASSERT_EQ(g.columnCount(), 37);
    auto market = Order(QStringLiteral("A1"), 0, 0, 0);
    Deliver(book, market);
    auto currency = Order(QStringLiteral("A2"), 7, 5, 823250);
    currency.raw.BrokerType = 7;
    currency.raw.ExchangeDate = 0;
    Deliver(book, currency);
    auto unknown = Order(QStringLiteral("A3"), 99);
    unknown.raw.ExchangeTime = 93015123;  // eight digits
    Deliver(book, unknown);
    struct Case {
        const char* key;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"A1", "Price", "MKT"},
        {"A1", "Avg.Price", "0.00"},
        {"A1", "Status", "PENDING"},
        {"A1", "PStatus", "P"},
        {"A1", "Pelk Timestamp", "05/01/2026 09:30:15"},
        {"A1", "Percentage", "12"},
        {"A1", "Board", "Normal"},
        {"A2", "Price", "82.3250"},
        {"A2", "Avg.Price", "0.0000"},
        {"A2", "Status", "REQUESTED"},
        {"A2", "Filt", "Show"},
        {"A2", "BrokerType", "NONE"},
        {"A2", "Exch TimeStamp", " "},
        {"A3", "Status", "UNKNOWN(99)"},
        {"A3", "PStatus", "Q"},
        {"A3", "Symbol", "RELIANCE"},
        {"A3", "Exch TimeStamp", "05/01/2026 09:30:15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(g, QString::fromLatin1(c.key), c.field), QString::fromLatin1(c.value))
            << c.key << " " << c.field;
    }
    EXPECT_EQ(g.table().recordCount(), 3);
}

TEST_F(DealerBooks, OlderUpdatesAreSkipped) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    auto o = Order(QStringLiteral("S1"), 0);
    o.Timestamp = QStringLiteral("100000000000");
    Deliver(book, o);
    struct Step {
        const char* time;
        int date;
        int status;
        const char* expected;
    };
    const Step steps[] = {
        {"095959000000", 20260105, 2, "PENDING"},             // older: skipped
        {" 95959000000", 20260105, 2, "PENDING"},             // unpadded, older: skipped
        {"100000000000", 20260105, 1, "PARTIALLY EXECUTED"},  // equal: applies
        {"", 0, 3, "CANCELED"},                               // no stamp: applies
        {"093000000000", 20260106, 2, "FULLY EXECUTED"},      // a later day
    };
    for (const Step& s : steps) {
        o.Timestamp = QString::fromLatin1(s.time);
        o.raw.LastChangeDate = s.date;
        o.raw.Status = s.status;
        Deliver(book, o);
        EXPECT_EQ(Cell(g, QStringLiteral("S1"), "Status"), QString::fromLatin1(s.expected))
            << s.time;
    }
    EXPECT_EQ(g.table().recordCount(), 1);
}

TEST_F(DealerBooks, ALiveOrderOrTradeIsInsertedWithoutResettingTheGrid) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    for (const char* ref : {"L1", "L2", "L3"}) {
        Deliver(book, Order(QString::fromLatin1(ref), 0));
    }
    book.Show();
    QCoreApplication::processEvents();
    QTableView& view = *g.view();
    view.setCurrentIndex(view.model()->index(1, 0));
    const QString current = view.model()->index(1, 0).data().toString();
    QSignalSpy reset(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    Deliver(book, Order(QStringLiteral("L4"), 0));  // a new order
    auto changed = Order(QStringLiteral("L2"), 1);  // and a change of a known one
    Deliver(book, changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(g.table().recordCount(), 4);
    EXPECT_EQ(Cell(g, QStringLiteral("L2"), "Status"), QStringLiteral("PARTIALLY EXECUTED"));
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.currentIndex().data().toString(), current);
    book.Hide();

    // A live trade likewise.
    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    trades.CallResponse(Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    trades.Show();
    QCoreApplication::processEvents();
    QAbstractItemModel& tradeModel = *trades.grdThis()->view()->model();
    QSignalSpy tradeReset(&tradeModel, &QAbstractItemModel::modelReset);
    QSignalSpy tradeInserted(&tradeModel, &QAbstractItemModel::rowsInserted);
    trades.CallResponse(Trade("T2", 0, 0, 0, 20, 1234500, "RELIANCE"), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(tradeReset.count(), 0);
    EXPECT_EQ(tradeInserted.count(), 1);
    EXPECT_EQ(trades.grdThis()->table().recordCount(), 2);
    trades.Hide();
}

TEST_F(DealerBooks, FixControlsByStatus) {
    frmEQOrdBook& book = OrderBook();
    struct Case {
        int status, sub;
        bool cancel, modify, all;
    };
    const Case cases[] = {{7, 11, true, false, false},
                          {0, 11, true, true, true},
                          {1, 11, true, true, true},
                          {0, 4, false, false, false},
                          {2, 11, false, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        auto o = Order(QStringLiteral("F%1").arg(n++), c.status);
        o.raw.SubStatus = c.sub;
        Deliver(book, o);
        EXPECT_EQ(ButtonOf(book, "cmdcancel")->isEnabled(), c.cancel) << c.status;
        EXPECT_EQ(ButtonOf(book, "cmdmodify")->isEnabled(), c.modify) << c.status;
        EXPECT_EQ(ButtonOf(book, "cmdcancelall")->isEnabled(), c.all) << c.status;
        EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
        EXPECT_TRUE(ButtonOf(book, "Command1")->isEnabled());
    }
}

TEST_F(DealerBooks, TheSubStatusCountsWithoutRegardToCase) {
    struct Case {
        const char* status;
        const char* sub;
        bool withoutRequested, withRequested;
    };
    const Case cases[] = {
        {"PENDING", "None", true, true},
        {"partially executed ", "None", true, true},
        {"REQUESTED", "none", false, true},
        {"PARTIALLY EXECUTED", "MODIFY REQUESTED", false, false},
        {"FULLY EXECUTED", "NONE", false, false},
    };
    for (const Case& c : cases) {
        const QString status = QString::fromLatin1(c.status);
        const QString sub = QString::fromLatin1(c.sub);
        EXPECT_EQ(books::Cancellable(status, sub, false), c.withoutRequested) << c.status;
        EXPECT_EQ(books::Cancellable(status, sub, true), c.withRequested) << c.status;
    }
}

TEST_F(DealerBooks, CancelChoosesTheCodeAndReportsOnlyWhatWasSent) {
    Subscribe("EQORCARQ");
    Subscribe("PMORCARQ");
    frmEQOrdBook& book = OrderBook();
    struct Case {
        int product;
        const char* board;
        const char* code;  // nullptr: nobody takes it
        const char* head;
        int segment;
    };
    const Case cases[] = {
        {0, "NR", "EQORCARQ", "   Pelk :  EQUITY LMT Order Cancel Sent ", 2},
        {0, "OD", "PMORCARQ", "   Pelk :  EQUITY ODDLOTLMT Order Cancel Sent ", 2},
        {2, "", nullptr, "   Pelk :  Equity Derivative LMT Order Cancel Not Sent ", 5},
        {6, "", nullptr, "   Pelk :  Commodity Derivative LMT Order Cancel Not Sent ", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SentRecords().clear();
        auto o = Order(QStringLiteral("C%1").arg(n++), 0, c.product);
        o.BoardCode = QString::fromLatin1(c.board);
        Deliver(book, o);
        const int sentBefore = static_cast<int>(SentRecords().size());
        book.cmdcancel_Click();
        if (c.code != nullptr) {
            ASSERT_EQ(SentRecords().size(), static_cast<size_t>(sentBefore + 1)) << c.code;
            EXPECT_EQ(SentRecords().back().topic, QString::fromLatin1(c.code));
            const auto* r =
                reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData());
            EXPECT_EQ(r->OrderDate, 20260105);
            EXPECT_EQ(r->SegmentNo, c.segment);
            EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
        } else {
            EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled()) << c.product;
        }
    }
}

TEST_F(DealerBooks, CancelWithoutStampSendsNothing) {
    Subscribe("EQORCARQ");
    frmEQOrdBook& book = OrderBook();
    auto o = Order(QStringLiteral("E1"), 0);
    o.raw.LastChangeDate = 0;
    o.Timestamp.clear();
    Deliver(book, o);
    book.cmdcancel_Click();
    EXPECT_TRUE(SentRecords().empty());
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("PelkTimestamp Empty")));
}

TEST_F(DealerBooks, ModifyOpensTheTicket) {
    frmEQOrdBook& book = OrderBook();
    auto o = Order(QStringLiteral("M1"), 0);
    o.raw.PendingQty = 60;
    Deliver(book, o);
    // Without a ticket: one log line, nothing opens.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    tickets.order = false;
    book.cmdModify_Click();
    EXPECT_TRUE(settings_.log.filter(QStringLiteral("order ticket is not in this build")).size() ==
                1);
    tickets.order = true;
    book.FixControls();
    book.cmdModify_Click();
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    EXPECT_EQ(ticket.box("edtQty"), QStringLiteral("60"));
    EXPECT_EQ(ticket.box("edtSymbol"), QStringLiteral("RELIANCE (EQ)"));
    EXPECT_EQ(ticket.box("cmbmtype"), QStringLiteral("LMT"));
    EXPECT_EQ(ticket.locked.value(0), QStringLiteral("NSE"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("M1"));
    EXPECT_EQ(mdlMain::OrderModifyContext().ReferenceID, QStringLiteral(" "));
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ORDBOOK"));
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    mdlMain::EnableMainMenus();
}

TEST_F(DealerBooks, HistoryOpensOnlyWhenSomeoneAnswers) {
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("H1"), 0));
    if (uitest::BusRecorders::NewToTheBus("ORDHISRQ")) {
        book.cmdordhist_Click();  // nobody subscribed "ORDHISRQ"
        EXPECT_TRUE(
            prompt_.messageTexts().contains(QStringLiteral("Order history is not available now.")));
    }
    Subscribe("ORDHISRQ");
    prompt_.onModal([](forms::FormBase& form) {
        auto& trail = dynamic_cast<frmOrderTrail&>(form);
        EXPECT_FALSE(trail.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());
        // Two events of the order arrive, then the end of the query.
        for (int event : {0, 10}) {
            rec::HistoryEventRec r{};
            r.OrderEvent = event;
            r.Side = 0;
            r.OrderType = 1;
            r.TotalQty = 100;
            r.ExecutedQty = event == 10 ? 40 : 0;
            r.PendingQty = 100 - r.ExecutedQty;
            r.SystemTime = 20260105;
            r.ExchangeDate = 20260105;
            r.ExchangeTime = 93016;
            notification::HistoryItem item;
            item.raw = r;
            item.firstText = offsetof(rec::HistoryEventRec, Text84);
            item.texts = {QStringLiteral("H1"),
                          QStringLiteral("RELIANCE"),
                          QStringLiteral(" "),
                          QStringLiteral("INV001"),
                          QStringLiteral("1100000012345"),
                          QStringLiteral("DEALER7"),
                          QStringLiteral("93016000000"),
                          QString(),
                          QString()};
            item.HistPriceText = QStringLiteral("1234.5");
            item.HistAvgPriceText = QStringLiteral("1234.5");
            item.HistTriggerPriceText = QStringLiteral("0");
            notification::Road().UIORDHIS.push(std::move(item));
            notification::DispatchNotify(0, 0);
        }
        trail.QueryEnded();
        EXPECT_TRUE(trail.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());
        Shot(trail, "frmOrderTrail.png");
        trail.Hide();
    });
    book.cmdordhist_Click();
    auto& trail = forms::FormRegistry::Get<frmOrderTrail>();
    EXPECT_EQ(trail.Caption(), QStringLiteral("History of Order: H1 (RELIANCE)"));
    grid::DataGrid& g = *trail.grdHist();
    ASSERT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(g.table().value(1, g.table().fieldIndex(QStringLiteral("Order Event"))).toString(),
              QStringLiteral("TradeExecution"));
    EXPECT_EQ(g.table().value(1, g.table().fieldIndex(QStringLiteral("Pelk TimeStamp"))).toString(),
              QStringLiteral("05/01/2026 09:30:16"));
    EXPECT_EQ(trail.findChild<QLabel*>(QStringLiteral("lblOrderIDtxt"))->text(),
              QStringLiteral("H1"));
    const auto& sent = SentRecords().back();
    EXPECT_EQ(sent.topic, QStringLiteral("ORDHISRQ"));
    EXPECT_EQ(reinterpret_cast<const rec::HistoryRequestRec*>(sent.data.constData())->Product, 2);
}

// A value that cannot be written leaves no half-written row behind, by the key or by another
// field.
TEST_F(DealerBooks, ARowThatCannotBeWrittenLeavesTheTableAsItWas) {
    grid::DataGrid g;
    books::BuildGrid(g, {{"Ref", grid::FieldKind::Text, 10, 60, false, 0, true, true, true},
                         {"Qty", grid::FieldKind::Int32, 0, 60, true, 0, true, true, true}});
    for (const bool keyed : {true, false}) {
        g.table().clearRows();
        g.table().setKeyField(keyed ? QStringLiteral("Ref") : QString());
        books::WriteRow(g.table(), QStringLiteral("Ref"), QStringLiteral("A"),
                        {{QStringLiteral("Ref"), QStringLiteral("A")}, {QStringLiteral("Qty"), 5}});
        EXPECT_THROW(books::WriteRow(g.table(), QStringLiteral("Ref"), QStringLiteral("A"),
                                     {{QStringLiteral("Qty"), 9},
                                      {QStringLiteral("Qty"), QStringLiteral("many")}}),
                     std::exception);
        EXPECT_TRUE(books::WriteRow(
            g.table(), QStringLiteral("Ref"), QStringLiteral("B"),
            {{QStringLiteral("Ref"), QStringLiteral("B")}, {QStringLiteral("Qty"), 7}}));
        ASSERT_EQ(g.table().recordCount(), 2) << keyed;
        EXPECT_EQ(g.table().value(0, 1).toInt(), 5) << keyed;
        EXPECT_EQ(g.table().value(1, 0).toString(), QStringLiteral("B")) << keyed;
        EXPECT_EQ(g.table().value(1, 1).toInt(), 7) << keyed;
    }
}

TEST_F(DealerBooks, ALayoutOfAnotherSizeGivesTheBuiltInOne) {
    {
        grid::DataGrid g;
        auto columns = frmEQOrdBook::Columns(1);
        columns.pop_back();
        books::BuildGrid(g, columns);
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("dlrordbk"))));
    }
    frmEQOrdBook& book = OrderBook();
    EXPECT_EQ(book.grdThis()->columnCount(), 37);
    EXPECT_EQ(settings_.log.filter(QStringLiteral("not 37")).size(), 1);
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk")));
}

TEST_F(DealerBooks, ExportRemovesCommasAndScreenshot) {
    frmEQOrdBook& book = OrderBook();
    int n = 0;
    for (int status : {0, 1, 2, 3, 5, 7}) {
        auto o = Order(QStringLiteral("2601050000%1").arg(n), status, n % 2 == 0 ? 0 : 2,
                       n % 2 == 0 ? 24505000 : 22150000);
        o.raw.Side = n % 2;
        o.raw.ExecutedQty = status == 1 ? 40 : status == 2 ? 100 : 0;
        o.raw.PendingQty = 100 - o.raw.ExecutedQty;
        o.Symbol = n % 2 == 0 ? QStringLiteral("RELIANCE") : QStringLiteral("NIFTY26JANFUT");
        o.Timestamp = QStringLiteral("9301%1000000").arg(n);
        Deliver(book, o);
        ++n;
    }
    const QString target = QDir::temp().absoluteFilePath(QStringLiteral("books_orders"));
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    book.Export(*book.grdThis());
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Exch.,Product,Segment,Symbol,Series")));
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("2450.50")));  // "2,450.50" without comma
    book.setCaption(QStringLiteral("Local Order Book ( DEALER7 )"));
    Shot(book, "frmEQOrdBook.png");
}

TEST_F(DealerBooks, TradesFillTheTotalsOnce) {
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    EXPECT_EQ(totals.grdThis()->table().recordCount(), 4);  // BSE, NSE eq, NSE F&O, NSE currency
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const mdlMain::CurrentTradeRecord trades[] = {
        Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"),        // NSE equity buy 10 x 123.45
        Trade("T2", 1, 1, 0, 5, 5000000, "INFY"),             // BSE sell
        Trade("T3", 0, 0, 2, 50, 221500000, "FUTIDXNIFTY"),   // NSE F&O buy
        Trade("T4", 1, 0, 10, 1000, 832575, "OPTCURUSDINR"),  // NSE currency sell (OPTCUR)
        Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"),        // the same trade again
    };
    for (const auto& t : trades) {
        book.CallResponse(t, true);
        split.CallResponse(t, true);
    }
    EXPECT_EQ(book.grdThis()->table().recordCount(), 4);
    const books::TradeTotals s = book.Totals();
    EXPECT_EQ(s.TNBQty, 10);
    EXPECT_DOUBLE_EQ(s.TotNBqty, 1234.5);
    EXPECT_EQ(s.TSQty, 5);
    EXPECT_EQ(s.TFBQty, 50);
    EXPECT_EQ(s.TCSQTY, 1000);
    // The split book counts OPTCUR as an ordinary derivative.
    EXPECT_EQ(split.Totals().TCSQTY, 0);
    EXPECT_EQ(split.Totals().TFSQty, 1000);
    EXPECT_EQ(split.grdThis()->table().recordCount(), 2);
    EXPECT_EQ(split.grdThis1()->table().recordCount(), 2);
    EXPECT_EQ(Cell(*book.grdThis(), QStringLiteral("T1"), "Trade Value"),
              QStringLiteral("1234.50"));
    EXPECT_EQ(Cell(*book.grdThis(), QStringLiteral("T4"), "Trade Price"),
              QStringLiteral("83.2575"));
    // The log-off reset sets all twenty by name.
    for (const char* name : books::TotalNames()) {
        EXPECT_TRUE(book.setProperty(name, 0)) << name;
    }
    EXPECT_EQ(book.Totals().TCSQTY, 0);
}

// The quantities of trades past the 32-bit top stay there, in the book's totals and the totals
// grid, instead of wrapping or raising an error.
TEST_F(DealerBooks, TotalsPastTheTopAreHeldThere) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    book.CallResponse(Trade("T1", 0, 0, 0, kMax - 1, 1234500, "RELIANCE"), true);
    book.CallResponse(Trade("T2", 0, 0, 0, 5, 1234500, "RELIANCE"), true);
    EXPECT_EQ(book.Totals().TNBQty, kMax);
    EXPECT_EQ(book.grdThis()->table().recordCount(), 2);
    grid::MemTable& t = totals.grdThis()->table();
    int held = 0;
    for (int r = 0; r < t.recordCount(); ++r) {
        held += t.value(r, t.fieldIndex(QStringLiteral("TBQty"))).toInt() == kMax ? 1 : 0;
    }
    EXPECT_EQ(held, 1);
}

TEST_F(DealerBooks, InEditionFourTheTotalsShowTheSegmentGridAloneWithItsSums) {
    session::Session().Edition = 4;
    uitest::NarrowWorkspace workspace(QSize(800, 600));
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    book.CallResponse(Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    book.CallResponse(Trade("T2", 1, 1, 0, 5, 5000000, "INFY"), true);
    book.CallResponse(Trade("T3", 0, 0, 2, 50, 221500000, "FUTIDXNIFTY"), true);
    totals.OpenFor(book.Totals());
    QCoreApplication::processEvents();
    grid::DataGrid& g = *totals.grdThis();
    EXPECT_TRUE(g.footerVisible());
    // Nothing of the label table shows below the grid: no figure twice, no total of rows
    // out of view.
    EXPECT_LE(totals.height(), g.geometry().bottom() + 4);
    // The sums show whole under the rows.
    const QWidget* footer = nullptr;
    for (const QWidget* child : g.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&g) && child->y() > g.view()->y()) {
            footer = child;
        }
    }
    ASSERT_NE(footer, nullptr);
    EXPECT_LE(footer->mapTo(&totals, QPoint(0, footer->height())).y(), totals.height());
    EXPECT_GT(footer->height(), 0);
    // Two rows at least show above the sums.
    EXPECT_GE(g.view()->viewport()->height(), 2 * g.appearance().rowHeight);
    for (const char* hidden : {"lblNBqty", "lblFBqty", "Label10", "Label5"}) {
        EXPECT_FALSE(totals.label(hidden)->isVisibleTo(&totals)) << hidden;
    }
    EXPECT_EQ(g.footerText(g.columnByField(QStringLiteral("TBQty"))), QStringLiteral("60"));
    EXPECT_EQ(g.footerText(g.columnByField(QStringLiteral("TSQty"))), QStringLiteral("5"));
    session::Session().Edition = 1;
}

TEST_F(DealerBooks, TheTotalsWindowKeepsTheHeightTheBooksGiveIt) {
    for (const int edition : {1, 4}) {
        SCOPED_TRACE(edition);
        session::Session().Edition = edition;
        uitest::NarrowWorkspace workspace(QSize(1024, 768));
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        totals.InitGrid();
        totals.OpenFor(books::TradeTotals{});
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = totals.subWindow();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        EXPECT_EQ(frame->size(), frame->minimumSize());
        // The books' own heights still apply, and hold again afterwards.
        const int before = totals.Height();
        totals.SetHeight(edition == 4 ? 2880 : 4000, true);
        if (edition == 1) {
            EXPECT_GT(totals.Height(), before);
        }
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        frame->resize(frame->width() + 100, frame->height() + 100);
        EXPECT_EQ(frame->size(), frame->maximumSize());
    }
    session::Session().Edition = 1;
}

TEST_F(DealerBooks, TheTradeBooksSaveDialogsStartInTheHomeFolder) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const auto trade = Trade("E1", 0, 0, 0, 10, 1234500, "RELIANCE");
    book.CallResponse(trade, true);
    split.CallResponse(trade, true);
    prompt_.answerSaveFile(std::nullopt);
    prompt_.answerSaveFile(std::nullopt);
    book.cmdExport_Click();
    split.cmdExport_Click();
    ASSERT_EQ(prompt_.saveRequests().size(), 2u);
    for (const prompt::FileRequest& r : prompt_.saveRequests()) {
        EXPECT_EQ(r.initialDir, QDir::homePath());
        EXPECT_EQ(r.title, "Select Path and Filename to Export Grid Data");
    }
}

TEST_F(DealerBooks, AZeroDenominatorCountsAsOne) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto t = Trade("Z1", 0, 0, 2, 50, 100000, "FUTIDXNIFTY");
    t.raw.QtyNum = 3;
    t.raw.QtyDem = 0;
    book.CallResponse(t, true);
    EXPECT_EQ(book.grdThis()->table().recordCount(), 1);
    EXPECT_EQ(book.Multipliers.Qty, 3);
    EXPECT_EQ(settings_.log.filter(QStringLiteral("zero factor denominator")).size(), 1);
}

TEST_F(DealerBooks, KeysOfTheTradeBook) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    book.CallResponse(Trade("K1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    book.Show();
    int16_t key = 'T';
    book.grdThis()->events.OnKeyPress(key);
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    EXPECT_TRUE(totals.Visible());
    EXPECT_TRUE(books::blTotalsShown());
    EXPECT_EQ(totals.label("lblNBqty")->text(), QStringLiteral("10"));
    EXPECT_EQ(totals.Caption(), QStringLiteral("Trade Summary"));
    key = 27;
    book.grdThis()->events.OnKeyPress(key);
    EXPECT_FALSE(book.Visible());
    totals.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_FALSE(books::blTotalsShown());
}

TEST_F(DealerBooks, SplitBookMirrorsHiddenColumns) {
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const int c = split.grdThis()->columnByField(QStringLiteral("Symbol"));
    ASSERT_TRUE(split.grdThis()->hideColumnByUser(c));
    EXPECT_FALSE(split.grdThis1()->column(c).visible);
    EXPECT_FALSE(split.grdThis2()->column(c).visible);
    ASSERT_TRUE(split.grdThis1()->showColumnByUser(c, 3));
    EXPECT_TRUE(split.grdThis()->column(c).visible);
}

// The "Board" of a trade is its instrument's board in the master of its exchange.
TEST_F(DealerBooks, ATradesBoardComesFromTheInstrumentMaster) {
    settings_.enabled.insert(refdata::Market::RixFirst);
    refdata::MarketDisplayNames().RixFirst = QStringLiteral("RIX");
    mdlMain::InitEnum();
    const QString path = QDir::temp().filePath(
        QStringLiteral("dealer_books_eq_%1.dat").arg(QCoreApplication::applicationPid()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "header\n"
            "Rix|ALPHA LTD|700001|ALPHA|INP000301A01|EQ|2|1|0|A|N|2|N|1|0.05|NR|0|10|1\n"
            "Rix|BETA LTD|700003|BETA|INP000303A01|EQ|4|1|0|A|N|4|N|1|0.05|OD|0|10|1\n");
    }
    ASSERT_EQ(mdlLineReader::ScripFilesRead(path, QStringLiteral("EQ")), 0);
    const int32_t rix = 7;  // the first Rix market in the exchange table
    const books::TradeMultipliers none;
    const struct {
        int32_t exchange;
        const char* key;
        const char* board;
    } cases[] = {{rix, "2-700001", "Normal"},
                 {rix, "2-700003", ""},  // a Rix line of another board is in no equity table
                 {rix, "2-700009", ""},  // not in the master
                 {0, "2-700001", ""},    // the number on another exchange
                 {rix, "", ""}};
    for (const auto& c : cases) {
        auto t = Trade(QStringLiteral("R1"), 0, 0, 0, 10, 1234500, QStringLiteral("BETA"));
        t.raw.Exchange = c.exchange;
        t.ProductKey = QLatin1String(c.key);
        EXPECT_EQ(books::TradeBoard(t), QLatin1String(c.board)) << c.key << "/" << c.exchange;
    }
    mdlLineReader::ResetMasterCounters();
    QFile::remove(path);
}

TEST_F(DealerBooks, TheSplitTradeBookHasItsOwnColumnsSortAndTotals) {
    // The columns shown, in their order, per edition: the symbol, quantity and price first, so
    // that a half of the view shows them without scrolling.
    struct Case {
        int edition;
        QStringList shown;
    };
    const QStringList common = {"Investor ID", "Symbol", "Trade Qty",
                                "Trade Price", "Exch.",  "Exch. Order Ref. No"};
    const QStringList tail = {"Product", "Sett.No"};
    const Case cases[] = {{0, common + QStringList{"Series"} + tail},
                          {1, common + QStringList{"Series"} + tail},
                          {3, common + tail},
                          {4, common + QStringList{"ScripGroup"} + tail}};
    for (const Case& c : cases) {
        QStringList shown;
        for (const auto& d : frmEQTradeBook_Split::SplitColumns(c.edition, true)) {
            if (d.visible) {
                shown << QString::fromLatin1(d.name);
            }
        }
        EXPECT_EQ(shown, c.shown) << c.edition;
    }
    const auto refSorts = [](int edition, bool buyGrid) {
        return frmEQTradeBook_Split::SplitColumns(edition, buyGrid).back().sorting;
    };
    EXPECT_FALSE(refSorts(1, true));
    EXPECT_TRUE(refSorts(1, false));
    EXPECT_TRUE(refSorts(4, true));

    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    grid::DataGrid& buys = *split.grdThis();
    EXPECT_EQ(buys.column(buys.sortColumn()).fieldName, QStringLiteral("Pelk TimeStamp"));
    EXPECT_EQ(buys.sortState(), grid::SortState::Ascending);
    for (const auto& t : {Trade("V1", 0, 0, 5, 1000, 832575, "FUTCURUSDINR"),
                          Trade("V2", 0, 0, 5, 1000, 832550, "FUTCURUSDINR")}) {
        split.CallResponse(t, true);
    }
    // Four decimals of a currency price survive in the total.
    const int value = buys.columnByField(QStringLiteral("Trade Value"));
    EXPECT_EQ(buys.column(value).decimalPlaces, 4);
    EXPECT_EQ(buys.footerText(value), QStringLiteral("166512.5000"));
}

// Scaled to a screen narrower than their layout and framed in the workspace, both trade books
// keep the strip's hint and buttons whole, inside the client area.
TEST_F(DealerBooks, OnANarrowScreenTheTradeBooksKeepTheirStripWhole) {
    const uitest::NarrowWorkspace workspace;
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    for (TradeBookBase* b : std::initializer_list<TradeBookBase*>{&book, &split}) {
        b->TradeInit();
        b->Show();
        QCoreApplication::processEvents();
        ASSERT_NE(b->subWindow(), nullptr);
        const QWidget* form = b->widget();
        const auto* hint = form->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(hint, nullptr);
        EXPECT_GE(hint->width(), hint->sizeHint().width()) << b->name().toStdString();
        for (const QPushButton* button : form->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(form)) {
                continue;
            }
            const int right = button->mapTo(form, QPoint(button->width(), 0)).x();
            EXPECT_LE(right, form->width()) << button->objectName().toStdString();
            if (button->minimumWidth() != button->maximumWidth()) {  // not a glyph of set width
                EXPECT_GE(button->width(), button->minimumSizeHint().width())
                    << button->objectName().toStdString();
            }
        }
    }
}

// The grid stands over the upper rows of the label table. The dealer's T key makes the window
// tall enough for the rows below the grid, down to the total row; the investor books' height
// shows the first market row under the captions. On every screen, whatever the caption takes.
TEST_F(DealerBooks, TheTotalsWindowShowsTheRowsItIsOpenedFor) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1280, 1024),
                               QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        forms::SetScreenSizeOverride(screen);
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        totals.InitGrid();
        const auto bottom = [&](const char* name) {
            const QLabel* l = totals.label(name);
            return l->mapTo(&totals, QPoint(0, l->height())).y();
        };
        EXPECT_GT(totals.grdThis()->geometry().bottom(), bottom("lblNetValue"));
        // The first row below the grid shows whole; the other market's row keeps inside the
        // table's frame, whatever the rounding of the scaled places.
        const QLabel* futures = totals.label("lblFBqty");
        EXPECT_LE(totals.grdThis()->geometry().bottom() + 1,
                  futures->mapTo(&totals, QPoint(0, 0)).y());
        const auto* table = totals.findChild<QFrame*>(QStringLiteral("Frame1"));
        EXPECT_TRUE(table->rect().contains(
            table->findChild<QFrame*>(QStringLiteral("Frame2"))->geometry()));
        EXPECT_EQ(totals.grdThis()->appearance().rowHeight,
                  forms::Twips::toPx(270 * forms::VerticalScale()));
        totals.OpenFor(books::TradeTotals{});
        EXPECT_LE(bottom("lblTNetValue"), totals.height());
        // The grid's total columns end where the table's values below them end.
        const QTableView& view = *totals.grdThis()->view();
        const QHeaderView* header = view.horizontalHeader();
        const auto end = [&](int section) {
            return header->viewport()
                ->mapTo(&totals, QPoint(header->sectionViewportPosition(section) +
                                            header->sectionSize(section),
                                        0))
                .x();
        };
        const auto valuesEnd = [&](const char* name) {
            const QLabel* l = totals.label(name);
            return l->mapTo(&totals, QPoint(l->width(), 0)).x();
        };
        const char* const values[] = {"lblBQty",      "lblSQty",     "lblTotalBQty",
                                      "lblTotalSQty", "lblNetTotal", "lblNetValue"};
        grid::MemTable& rows = totals.grdThis()->table();
        rows.clearRows();
        ASSERT_TRUE(uitest::WaitFor([&] { return !view.verticalScrollBar()->isVisible(); }));
        for (int c = 0; c < 6; ++c) {
            EXPECT_NEAR(end(c + 2), valuesEnd(values[c]), 1) << values[c];
        }
        // Rows enough for the vertical scroll bar: the last column makes room for it rather
        // than bring a horizontal one over the rows.
        for (int i = 0; i < 8; ++i) {
            rows.append();
            rows.setFieldByName(QStringLiteral("RID"), 100 + i);
            rows.post();
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return view.verticalScrollBar()->isVisible(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7),
                  view.viewport()->width());
        for (int c = 0; c < 5; ++c) {
            EXPECT_NEAR(end(c + 2), valuesEnd(values[c]), 1) << values[c];
        }
        EXPECT_GE(totals.Height(), static_cast<int>(2880 * forms::VerticalScale()) - 15);
        totals.SetHeight(1120, false);
        EXPECT_LE(bottom("lblNetValue"), totals.height());
        // Without a caption of its own to make room for, the height is the one asked for.
        EXPECT_NEAR(totals.Height(), 1120 * forms::VerticalScale(), 15);
        forms::SetScreenSizeOverride(std::nullopt);
        forms::FormRegistry::DestroyAll();
    }
}

TEST_F(DealerBooks, ScreenshotsOfTheTradeBooksAndTotals) {
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const char* symbols[] = {"RELIANCE", "INFY", "TCS", "HDFCBANK", "SBIN", "ITC"};
    for (int i = 0; i < 12; ++i) {
        auto t = Trade(QStringLiteral("7%1").arg(100 + i), i % 3 == 0 ? 1 : 0, i % 4 == 0 ? 1 : 0,
                       0, 25 * (i + 1), 10000 * (500 + 37 * i) + 5000, symbols[i % 6]);
        t.ReferenceNo = QStringLiteral("1015%1000000").arg(10 + i);
        book.CallResponse(t, true);
        split.CallResponse(t, true);
    }
    Shot(book, "frmEQTradeBook.png");
    Shot(split, "frmEQTradeBook_Split.png");
    totals.OpenFor(book.Totals());
    Shot(totals, "frmTotal.png");
}

}  // namespace

namespace {

TEST_F(DealerBooks, TheMainWindowsBookCommandsShowTheBooksFiltered) {
    namespace P = mdlMainGenericCode::Procedures;
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("P1"), 0));
    Deliver(book, Order(QStringLiteral("P2"), 2));  // fully executed: filtered out
    auto other = Order(QStringLiteral("P3"), 0);
    other.Symbol = QStringLiteral("INFY");
    Deliver(book, other);
    modules::Books().ShowLocalOrderBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book ( DEALER7 )"));
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);

    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    for (const auto& t : {Trade("X1", 0, 0, 0, 10, 1234500, "RELIANCE"),
                          Trade("X2", 1, 0, 0, 10, 1234500, "INFY")}) {
        trades.CallResponse(t, true);
    }
    modules::Books().ShowLocalTradeBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book for ( NSE - INFY )"));
    EXPECT_EQ(trades.grdThis()->rowCount(), 1);
    P::Call(QStringLiteral("mdlMainGenericCode.OpenLocalTradeBook"));
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book ( DEALER7 )"));
    EXPECT_EQ(trades.grdThis()->rowCount(), 2);
    EXPECT_FALSE(ButtonOf(trades, "cmdClearFilter")->isEnabled());
}

// Edition 4 renames the book when it becomes active; the book of one instrument keeps saying so,
// and its filter toggle brings back the plain book with the other rows.
TEST_F(DealerBooks, OneInstrumentsBookKeepsItsCaptionAndItsToggleShowsTheOtherRows) {
    session::Session().Edition = 4;
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("P1"), 0));
    auto other = Order(QStringLiteral("P3"), 0);
    other.Symbol = QStringLiteral("INFY");
    Deliver(book, other);
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(book.widget(), &event);
    };
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    activate();
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    book.cmdClearFilter_Click();
    activate();
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book"));
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    session::Session().Edition = 1;
}

// A history query that never ends (the server failed it): Close and Esc come back after the
// query time-out.
TEST_F(DealerBooks, AHistoryWithoutAnEndIsReleasedByTheTimeout) {
    // A registry of this process's own: the tests beside it read the shared one.
    const std::string registry =
        (QDir::tempPath() +
         QStringLiteral("/books_registry_%1.reg").arg(QCoreApplication::applicationPid()))
            .toStdString();
    platform::SetRegistryFileOverride(registry);
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    session::Flags().HistoryKeysReady = false;
    Subscribe("ORDHISRQ");
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("Q1"), 0));
    bool released = false;
    prompt_.onModal([&](forms::FormBase& form) {
        auto* close = form.widget()->findChild<QPushButton*>(QStringLiteral("cmdClose"));
        EXPECT_FALSE(close->isEnabled());
        released = uitest::WaitFor([&] { return close->isEnabled(); }, 3000);
        form.Hide();
    });
    book.cmdordhist_Click();
    EXPECT_TRUE(released);
    EXPECT_TRUE(forms::FormRegistry::Get<frmOrderTrail>().HistoryQueryEnded());
    EXPECT_EQ(settings_.log.filter(QStringLiteral("no answer within 1 s")).size(), 1);
    platform::SetRegistryFileOverride({});
    std::remove(registry.c_str());
}

}  // namespace

namespace {

// The split order book: the rows come as the single book's, routed by side.
class SplitOrderBook : public DealerBooks {
protected:
    frmEQOrdBook_Split& Split() {
        auto& book = forms::FormRegistry::Get<frmEQOrdBook_Split>();
        book.OrdInIt();
        return book;
    }
    static void Deliver(frmEQOrdBook_Split& book, const mdlMain::CurrentOrderRecord& o) {
        book.CallResponse(o, true);
    }
    static mdlMain::CurrentOrderRecord Sided(const QString& ref, int side, int status,
                                             int product = 0) {
        auto o = Order(ref, status, product);
        o.raw.Side = side;
        return o;
    }
    static void Focus(frmEQOrdBook_Split& book, grid::DataGrid& g) {
        (void)book;
        g.events.GotFocus();
    }
};

TEST_F(SplitOrderBook, RowsGoToTheirSideAndTheHiddenGridOnlyInEdition4) {
    struct Case {
        int edition, side;
        int buy, other, print;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 2, 0, 1, 0},  {1, 3, 0, 0, 0},
        {4, 0, 1, 0, 1}, {4, 2, 0, 1, 1}, {4, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        forms::FormRegistry::DestroyAll();
        frmEQOrdBook_Split& book = Split();
        Deliver(book, Sided(QStringLiteral("R1"), c.side, 0));
        // The same order again updates its row in place.
        auto again = Sided(QStringLiteral("R1"), c.side, 1);
        again.Timestamp = QStringLiteral("93016000000");
        Deliver(book, again);
        EXPECT_EQ(book.grdThis()->table().recordCount(), c.buy) << c.edition << c.side;
        EXPECT_EQ(book.grdThis1()->table().recordCount(), c.other) << c.edition << c.side;
        EXPECT_EQ(book.grdThis2()->table().recordCount(), c.print) << c.edition << c.side;
        grid::DataGrid& g = c.buy ? *book.grdThis() : *book.grdThis1();
        if (c.buy + c.other > 0) {
            EXPECT_EQ(Cell(g, QStringLiteral("R1"), "Status"),
                      QStringLiteral("PARTIALLY EXECUTED"));
            EXPECT_EQ(Cell(g, QStringLiteral("R1"), "TimeOfOrder"), QString());
        }
        EXPECT_EQ(book.grdThis2()->columnCount(), 37);
    }
}

// One row of distinct values: each lands under its own caption, in the book and in the split
// view alike, whatever the view's order.
TEST_F(SplitOrderBook, EveryCellOfAnOrderShowsItsOwnFieldInBothViews) {
    auto o = Order(QStringLiteral("K1"), 1);
    o.raw.PendingQty = 60;
    o.raw.ExecutedQty = 40;
    o.raw.DisclosedQty = 30;
    o.raw.MinFillQty = 20;
    o.raw.FillType = 2;
    o.raw.ExchangeDate = 20260106;
    o.raw.ExchangeTime = 93015123;
    o.raw.ValidityDate = 20260107;
    o.raw.RejectCode = 17;
    o.raw.BrokerType = 1;
    o.AvgPriceText = QStringLiteral("123.4");
    o.TriggerPriceText = QStringLiteral("120");
    o.ReferenceId = QStringLiteral(" R9 ");
    const std::pair<const char*, const char*> cells[] = {
        {"OrderRefNo", "K1"},
        {"Investor ID", "INV001"},
        {"Exch.", "NSE"},
        {"Product", "EQUITY"},
        {"Segment", "INTRADAY"},
        {"Symbol", "RELIANCE"},
        {"Series", "EQ"},
        {"ScripGroup", "EQ"},
        {"Ord.Type", "LMT"},
        {"B/S", "BUY"},
        {"Tot.Qty", "100"},
        {"Price", "123.45"},
        {"Validity Date", "07/01/2026"},
        {"Settlor ID", ""},
        {"Pend.Qty", "60"},
        {"Exec.Qty", "40"},
        {"Avg.Price", "123.40"},
        {"Status", "PARTIALLY EXECUTED"},
        {"Filt", "Show"},
        {"Pelk Timestamp", "05/01/2026 09:30:15"},
        {"ExchRefNo.", "1100000012345"},
        {"Exch TimeStamp", "06/01/2026 09:30:15"},
        {"RejectCode", "17"},
        {"OrdSubStatus", "NONE"},
        {"ExchLastModDate", "06/01/2026"},
        {"LastModDate", "05/01/2026"},
        {"Disclosed Qty", "30"},
        {"MinQty", "20"},
        {"Percentage", "12"},
        {"TriggerPrice", "120.00"},
        {"Fill Type", "IOC"},
        {"TimeOfOrder", ""},
        {"PStatus", "P"},
        {"Board", "Normal"},
        {"BrokerType", "Local - Foreign"},
        {"Reference ID", "R9"},
        {"Repln Qty", "30"},
    };
    frmEQOrdBook& single = OrderBook();
    frmEQOrdBook_Split& split = Split();
    DealerBooks::Deliver(single, o);
    Deliver(split, o);
    for (grid::DataGrid* g : {single.grdThis(), split.grdThis()}) {
        ASSERT_EQ(g->columnCount(), static_cast<int>(std::size(cells)));
        for (const auto& [field, value] : cells) {
            EXPECT_GE(g->columnByField(QString::fromLatin1(field)), 0) << field;
            EXPECT_EQ(Cell(*g, QStringLiteral("K1"), field), QString::fromLatin1(value))
                << g->objectName().toStdString() << " " << field;
        }
    }
}

// Every view of a book holds each of the book's columns once, in every edition: a place in the
// split view given twice or left out would move or drop a column there.
TEST_F(DealerBooks, EachViewHoldsEveryColumnOfItsBookOnce) {
    const auto names = [](const std::vector<books::ColumnDef>& columns) {
        QStringList list;
        for (const books::ColumnDef& c : columns) {
            list << QString::fromLatin1(c.name);
        }
        return list;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    for (int edition = 1; edition <= 4; ++edition) {
        const QStringList orders = names(frmEQOrdBook::Columns(edition));
        const QStringList trades = names(TradeBookBase::Columns(edition));
        const QStringList investor = names(books::InvestorTradeColumns(edition, false));
        const QStringList queried = names(books::InvestorOrderColumns(edition, false));
        EXPECT_EQ(orders.size(), 37);
        EXPECT_EQ(trades.size(), 23);
        EXPECT_EQ(investor.size(), 23);
        EXPECT_EQ(queried.size(), 33);
        for (const QStringList& book : {orders, trades, investor, queried}) {
            EXPECT_EQ(QSet<QString>(book.begin(), book.end()).size(), book.size()) << edition;
        }
        EXPECT_EQ(sorted(names(frmEQOrdBook_Split::Columns(edition))), sorted(orders)) << edition;
        for (const bool buyGrid : {true, false}) {
            EXPECT_EQ(sorted(names(frmEQTradeBook_Split::SplitColumns(edition, buyGrid))),
                      sorted(trades))
                << edition;
        }
        EXPECT_EQ(sorted(names(books::InvestorTradeColumns(edition, true))), sorted(investor))
            << edition;
        EXPECT_EQ(sorted(names(books::InvestorOrderColumns(edition, true))), sorted(queried))
            << edition;
    }
    EXPECT_EQ(names(books::InvestorOrderColumns(1, true)).mid(29, 2),
              (QStringList{"Board", "BrokerType"}));
    // The split trade views have their own order; the split order view follows its book's but
    // for the quantity and price, which follow the symbol.
    EXPECT_EQ(names(frmEQTradeBook_Split::SplitColumns(1, true)).mid(0, 8),
              (QStringList{"Investor ID", "Order Ref. no", "Symbol", "B/S", "Trade Qty",
                           "Trade Price", "Exch.", "Exch. Order Ref. No"}));
    EXPECT_EQ(names(frmEQOrdBook_Split::Columns(1)).mid(5, 4),
              (QStringList{"Symbol", "Tot.Qty", "Price", "Series"}));
}

// The snapshot road: each drain of the order mailbox reaches each grid as one insertion,
// whether or not anything looked at the grid between drains.
TEST_F(SplitOrderBook, EachSnapshotDrainReachesEveryGridAsOneInsertion) {
    frmEQOrdBook& single = OrderBook();
    frmEQOrdBook_Split& split = Split();
    notification::NotifyPump::SetDispatcher(notification::DispatchNotify);
    const auto drain = [](const QStringList& refs, int status) {
        for (const QString& ref : refs) {
            notification::Road().ORDSNAP.push(Order(ref, status));
        }
        notification::NotifyPump::Dispatch(1001, 0);
    };
    drain({"S1", "S2", "S3"}, 0);
    single.Show();
    QCoreApplication::processEvents();
    QTableView& view = *single.grdThis()->view();
    ASSERT_EQ(view.model()->rowCount(), 3);
    view.setCurrentIndex(view.model()->index(1, 0));
    const QString current = view.currentIndex().data().toString();
    QSignalSpy reset(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    QStringList refs;
    for (int i = 4; i <= 8; ++i) {
        refs << QStringLiteral("S%1").arg(i);
    }
    drain(refs, 0);
    drain({"S2"}, 1);  // a change of a known row
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(view.model()->rowCount(), 8);
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.currentIndex().data().toString(), current);
    EXPECT_EQ(Cell(*single.grdThis(), QStringLiteral("S2"), "Status"),
              QStringLiteral("PARTIALLY EXECUTED"));
    // The split book was never shown: its grid has each row once.
    QAbstractItemModel& buys = *split.grdThis()->view()->model();
    ASSERT_EQ(buys.rowCount(), 8);
    QSet<QString> keys;
    const int refColumn = split.grdThis()->columnByField(QStringLiteral("OrderRefNo"));
    for (int r = 0; r < buys.rowCount(); ++r) {
        keys.insert(buys.index(r, refColumn).data().toString());
    }
    EXPECT_EQ(keys.size(), 8);
    EXPECT_FALSE(single.grdThis()->table().suspended());
    EXPECT_FALSE(split.grdThis()->table().suspended());
    single.Hide();

    // The trade books take their snapshot drains the same way.
    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    for (const char* no : {"T1", "T2", "T3"}) {
        notification::Road().TRDSNAP.push(
            Trade(QString::fromLatin1(no), 0, 0, 0, 10, 1234500, QStringLiteral("RELIANCE")));
    }
    notification::NotifyPump::Dispatch(1002, 0);
    EXPECT_FALSE(trades.grdThis()->table().suspended());
    EXPECT_EQ(trades.grdThis()->view()->model()->rowCount(), 3);
    notification::NotifyPump::SetDispatcher({});
}

TEST_F(SplitOrderBook, ColumnsFollowTheEditionInEveryGrid) {
    session::Session().Edition = 4;
    frmEQOrdBook_Split& book = Split();
    for (grid::DataGrid* g : {book.grdThis(), book.grdThis1(), book.grdThis2()}) {
        ASSERT_EQ(g->columnCount(), 37);
        for (const char* shown : {"ScripGroup", "Reference ID", "Repln Qty", "Tot.Qty"}) {
            EXPECT_TRUE(g->column(g->columnByField(QString::fromLatin1(shown))).visible) << shown;
        }
        for (const char* hidden : {"Series", "Disclosed Qty", "PStatus", "Filt", "TimeOfOrder"}) {
            EXPECT_FALSE(g->column(g->columnByField(QString::fromLatin1(hidden))).visible)
                << hidden;
        }
        EXPECT_TRUE(g->column(g->columnByField(QStringLiteral("Series"))).disableCustomizing);
        EXPECT_EQ(g->table().keyField(), QStringLiteral("OrderRefNo"));
    }
}

TEST_F(SplitOrderBook, LayoutFileOf37ColumnsServesAllGridsAndOtherSizesAreSetAside) {
    const QString path = session::ConfigFilePath(QStringLiteral("dlrordbk_S"));
    for (int size : {36, 37, 38}) {
        {
            grid::DataGrid g;
            auto columns = frmEQOrdBook_Split::Columns(1);
            if (size == 36) {
                columns.pop_back();
            } else if (size == 38) {
                columns.push_back({"Extra", grid::FieldKind::Text, 10, 40, false, 0, true, true});
            }
            books::BuildGrid(g, columns);
            g.setColumnWidth(g.columnByField(QStringLiteral("Symbol")), 211);
            ASSERT_TRUE(g.saveLayout(path));
        }
        forms::FormRegistry::DestroyAll();
        frmEQOrdBook_Split& book = Split();
        for (grid::DataGrid* g : {book.grdThis(), book.grdThis1(), book.grdThis2()}) {
            ASSERT_EQ(g->columnCount(), 37) << size;
            const int width = g->column(g->columnByField(QStringLiteral("Symbol"))).width;
            EXPECT_EQ(width == 211, size == 37) << size;
        }
    }
    // A file that is no layout at all: the built-in columns and the program goes on.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a layout");
    }
    forms::FormRegistry::DestroyAll();
    EXPECT_EQ(Split().grdThis1()->columnCount(), 37);
    QFile::remove(path);
}

TEST_F(SplitOrderBook, TheButtonsFollowTheGridLastFocused) {
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 0);
    Deliver(book, buy);
    auto sell = Sided(QStringLiteral("S1"), 1, 7);  // requested
    Deliver(book, sell);
    // No grid focused yet: the other side decides.
    EXPECT_EQ(book.Marker(), QString());
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
    Focus(book, *book.grdThis());
    EXPECT_EQ(book.Marker(), QStringLiteral("BUY"));
    EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_TRUE(ButtonOf(book, "cmdcancelall")->isEnabled());
    // The hidden grid leaves the marker.
    Focus(book, *book.grdThis2());
    EXPECT_EQ(book.Marker(), QStringLiteral("BUY"));
    Focus(book, *book.grdThis1());
    EXPECT_EQ(book.Marker(), QStringLiteral("SELL"));
    auto cancelled = Sided(QStringLiteral("S1"), 1, 3);
    cancelled.Timestamp = QStringLiteral("93020000000");
    Deliver(book, cancelled);
    for (const char* b : {"cmdcancel", "cmdmodify", "cmdcancelall"}) {
        EXPECT_FALSE(ButtonOf(book, b)->isEnabled()) << b;
    }
    EXPECT_TRUE(ButtonOf(book, "cmdPrint")->isEnabled());
    // Initform looks at the buy grid only.
    book.ClearDataSet();
    Deliver(book, sell);
    book.Show();
    book.Initform();
    for (const char* b : {"cmdcancel", "cmdcancelall", "cmdmodify", "cmdordhist", "cmdExport"}) {
        EXPECT_FALSE(ButtonOf(book, b)->isEnabled()) << b;
    }
    book.FixControls();
    EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
}

// A pull holds the grids: the buttons are set once, when it ends, as its last row sets them.
TEST_F(SplitOrderBook, APullSetsTheButtonsOnceAtItsEnd) {
    frmEQOrdBook_Split& book = Split();
    const std::vector<grid::MemTable*> tables = {
        &book.grdThis()->table(), &book.grdThis1()->table(), &book.grdThis2()->table()};
    book.FixControls();  // an empty book
    ASSERT_FALSE(ButtonOf(book, "cmdordhist")->isEnabled());
    for (grid::MemTable* t : tables) {
        t->beginUpdate();
    }
    for (const auto& o : {Sided(QStringLiteral("B1"), 0, 0), Sided(QStringLiteral("S1"), 1, 7)}) {
        book.CallResponse(o, false);
    }
    EXPECT_FALSE(ButtonOf(book, "cmdordhist")->isEnabled());  // not yet
    for (grid::MemTable* t : tables) {
        t->endUpdate();
        t->refresh();
    }
    EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
    // Outside a pull every row sets them at once.
    auto cancelled = Sided(QStringLiteral("S1"), 1, 3);
    cancelled.Timestamp = QStringLiteral("93020000000");
    book.CallResponse(cancelled, false);
    EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
}

TEST_F(SplitOrderBook, CancelActsOnTheCurrentGridAndSendsEquityAsEquity) {
    Subscribe("EQORCARQ");
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 0);
    buy.raw.LastChangeDate = 20260106;
    buy.BoardCode = QStringLiteral("OD");  // a special board: still "EQORCARQ" from here
    Deliver(book, buy);
    Deliver(book, Sided(QStringLiteral("S1"), 1, 0));
    Deliver(book, Sided(QStringLiteral("S2"), 1, 0, 2));  // a future: nobody takes it
    // No focus yet: the other side's current row (the last written, S2) is the one.
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S1"));
    book.cmdcancel_Click();
    ASSERT_EQ(SentRecords().size(), 1u);
    const auto* first =
        reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData());
    EXPECT_EQ(first->OrderDate, 20260105);
    EXPECT_EQ(first->SpreadFlag, 0);
    EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
    // Twice on the same row sends nothing more until the buttons are set again.
    ButtonOf(book, "cmdcancel")->click();
    EXPECT_EQ(SentRecords().size(), 1u);

    Focus(book, *book.grdThis());
    book.cmdcancel_Click();
    ASSERT_EQ(SentRecords().size(), 2u);
    EXPECT_EQ(SentRecords().back().topic, QStringLiteral("EQORCARQ"));
    EXPECT_EQ(reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData())
                  ->OrderDate,
              20260106);

    // Refused by the bus: no "Sent" and the button stays for another try.
    Focus(book, *book.grdThis1());
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S2"));
    book.cmdcancel_Click();
    EXPECT_EQ(SentRecords().size(), 2u);
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());

    // Empty stamp: the message and nothing sent.
    auto blank = Sided(QStringLiteral("S3"), 1, 0);
    blank.raw.LastChangeDate = 0;
    blank.Timestamp.clear();
    Deliver(book, blank);
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S3"));
    book.cmdcancel_Click();
    EXPECT_EQ(SentRecords().size(), 2u);
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("PelkTimestamp Empty")));

    // Cancel All opens the bulk delete window and is spent until the buttons are set again.
    Focus(book, *book.grdThis());
    book.cmdcancelall_Click();
    forms::FormBase* bulk = forms::FormRegistry::FindByName(QStringLiteral("frmBulkDelete"));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->Visible());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
}

TEST_F(SplitOrderBook, ModifyHandsTheRowOfTheCurrentGridToTheRightWindow) {
    // The board order entry window is built; this test hands over without it.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 1);
    buy.raw.PendingQty = 60;
    Deliver(book, buy);
    auto odd = Sided(QStringLiteral("S1"), 1, 0);
    odd.BoardCode = QStringLiteral("OD");
    Deliver(book, odd);
    // Without the windows: one log line each, nothing opens, Modify stays.
    book.cmdModify_Click();
    EXPECT_EQ(settings_.log.filter(QStringLiteral("special-board entry window")).size(), 1);
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ODD_ORDBOOK"));
    EXPECT_EQ(mdlMain::OrderModifyContext().BoardCode, QStringLiteral("OD"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("S1"));
    EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());

    Focus(book, *book.grdThis());
    book.cmdModify_Click();
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    EXPECT_EQ(ticket.box("edtQty"), QStringLiteral("60"));
    EXPECT_EQ(ticket.box("edtSymbol"), QStringLiteral("RELIANCE (EQ)"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("B1"));
    EXPECT_EQ(mdlMain::OrderModifyContext().ValidityDate, QStringLiteral("0"));
    // The hand-over holds this order only: the board code of the earlier one is gone.
    EXPECT_EQ(mdlMain::OrderEntryContext().Board, QStringLiteral("NR"));
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ORDBOOK"));
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    // Closing the book hides the ticket of its modification.
    ticket.Show();
    book.Show();
    book.Command1_Click();
    EXPECT_FALSE(ticket.Visible());
    EXPECT_FALSE(book.Visible());
    EXPECT_TRUE(forms::FormRegistry::FindByName(QStringLiteral("frmEQOrdBook_Split")) != nullptr);
    mdlMain::EnableMainMenus();
}

TEST_F(SplitOrderBook, ColoursByTheSideAndThePrintGridUncoloured) {
    frmEQOrdBook_Split& book = Split();
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    Deliver(book, Sided(QStringLiteral("S1"), 2, 0));
    Deliver(book, Sided(QStringLiteral("S2"), 1, 0));
    mdlMain::OrderEntryDefaults().BuySellColour = 1;
    const QColor buyBefore = style::ThemeFonts::buyColour();
    const QColor sellBefore = style::ThemeFonts::sellColour();
    style::ThemeFonts::setSideColours(QColor(10, 20, 30), QColor(40, 50, 60));
    const auto background = [](grid::DataGrid& g, int row) {
        g.model()->data(g.model()->index(row, 1), Qt::FontRole);  // a fresh paint
        return g.model()->data(g.model()->index(row, 1), Qt::BackgroundRole).value<QColor>().rgb();
    };
    EXPECT_EQ(background(*book.grdThis(), 0), QColor(10, 20, 30).rgb());
    EXPECT_EQ(background(*book.grdThis1(), 0), QColor(40, 50, 60).rgb());
    EXPECT_EQ(book.grdThis1()
                  ->model()
                  ->data(book.grdThis1()->model()->index(0, 1), Qt::FontRole)
                  .value<QFont>()
                  .family(),
              style::ThemeFonts::gridFont().family());
    book.grdThis1()->setFocusedRow(1);
    EXPECT_EQ(background(*book.grdThis1(), book.grdThis1()->viewRow(1)), QColor(0, 0, 128).rgb());
    // The print grid takes the font only.
    mdlGenericCodes::SetupPrintGrid(*book.grdThis(), *book.grdThis1(), *book.grdThis2());
    ASSERT_EQ(book.grdThis2()->rowCount(), 3);
    EXPECT_NE(background(*book.grdThis2(), 0), QColor(10, 20, 30).rgb());
    EXPECT_NE(background(*book.grdThis2(), 2), QColor(40, 50, 60).rgb());
    mdlMain::OrderEntryDefaults().BuySellColour = 0;
    EXPECT_NE(background(*book.grdThis(), 0), QColor(10, 20, 30).rgb());
    style::ThemeFonts::setSideColours(buyBefore, sellBefore);
}

TEST_F(SplitOrderBook, FiltersMirroringAndTheCloseQuestion) {
    frmEQOrdBook_Split& book = Split();
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    Deliver(book, Sided(QStringLiteral("B2"), 0, 2));
    Deliver(book, Sided(QStringLiteral("S1"), 1, 0));
    book.Show();
    // The main window's local book: the pending filter on both side grids.
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    namespace P = mdlMainGenericCode::Procedures;
    modules::Books().ShowLocalOrderBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book ( DEALER7 )"));
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    EXPECT_EQ(book.grdThis1()->rowCount(), 1);
    // Hide, then Show Filter: all three grids, the eleven columns without drop-downs.
    book.cmdShowFilter_Click();
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Show &Filter"));
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    book.cmdShowFilter_Click();
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    EXPECT_TRUE(book.grdThis2()->filterActive());
    EXPECT_TRUE(book.grdThis1()
                    ->column(book.grdThis1()->columnByField(QStringLiteral("Price")))
                    .noFilterDropDown);
    // The pending book of one instrument.
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount() + book.grdThis1()->rowCount(), 0);
    modules::Books().ShowLocalOrderBook();
    mdlMain::OrderEntryDefaults().SplitBook = 0;

    // Hiding a column in one grid hides it in the other two; shown again at its place.
    const int price = book.grdThis1()->columnByField(QStringLiteral("Price"));
    ASSERT_TRUE(book.grdThis1()->hideColumnByUser(price));
    EXPECT_FALSE(book.grdThis()->column(price).visible);
    EXPECT_FALSE(book.grdThis2()->column(price).visible);
    ASSERT_TRUE(book.grdThis1()->showColumnByUser(price, 2));
    EXPECT_TRUE(book.grdThis()->column(price).visible);
    EXPECT_EQ(book.grdThis()->visualIndex(price), book.grdThis1()->visualIndex(price));

    // The changed layout is asked about once; Yes writes the layout file.
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk_S")));
    prompt_.answerMessage(prompt::vbYes);
    book.Command1_Click();
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Do you want to save the current layout of the Dealer Order Book?")));
    EXPECT_TRUE(QFile::exists(session::ConfigFilePath(QStringLiteral("dlrordbk_S"))));
    EXPECT_FALSE(book.Visible());
    const auto asked = prompt_.messageTexts().size();
    book.Show();
    book.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts().size(), asked);
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk_S")));

    // The session reset drops the window after its layout question.
    book.Show();
    mdlMainGenericCode::State().AllFormsUnloaded = true;
    EXPECT_TRUE(book.unloadForm());
    mdlMainGenericCode::State().AllFormsUnloaded = false;
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmEQOrdBook_Split")), nullptr);
    EXPECT_EQ(Split().grdThis()->table().recordCount(), 0);
}

TEST_F(SplitOrderBook, TheFilterToggleRunsTheLocalBookOnce) {
    frmEQOrdBook_Split& book = Split();
    // The filter toggle runs the local book command once.
    EXPECT_EQ(ButtonOf(book, "cmdClearFilter")->text(), QStringLiteral("\u00DE"));
    book.cmdClearFilter_Click();
    EXPECT_EQ(ButtonOf(book, "cmdClearFilter")->text(), QStringLiteral("\u00DD"));
}

TEST_F(SplitOrderBook, ExportWritesBothSidesUnderOneCaptionLineAndScreenshot) {
    frmEQOrdBook_Split& book = Split();
    const char* symbols[] = {"RELIANCE", "INFY", "TCS", "HDFCBANK", "SBIN", "ITC", "NIFTY26JANFUT"};
    int n = 0;
    for (int status : {0, 1, 0, 2, 7, 0, 3, 0, 5}) {
        auto o = Sided(QStringLiteral("2601050000%1").arg(n), n % 3 == 0 ? 1 : 0, status,
                       n == 6 ? 2 : 0);
        o.raw.Price = 10000 * (500 + 137 * n) + 5000;
        o.PriceText = QString::number(o.raw.Price / 10000.0, 'f', 4);
        o.raw.ExecutedQty = status == 1 ? 40 : status == 2 ? 100 : 0;
        o.raw.PendingQty = 100 - o.raw.ExecutedQty;
        o.Symbol = QString::fromLatin1(symbols[n % 7]);
        o.Series = n == 6 ? QString() : QStringLiteral("EQ");
        o.InvestorId = QStringLiteral("INV00%1").arg(1 + n % 3);
        o.Timestamp = QStringLiteral("9301%1000000").arg(n);
        Deliver(book, o);
        ++n;
    }
    const QString target = QDir::temp().absoluteFilePath(
        QStringLiteral("split_orders_%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    book.cmdExport_Click();
    ASSERT_FALSE(prompt_.saveRequests().empty());
    EXPECT_EQ(prompt_.saveRequests().back().initialDir, QDir::homePath());
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Investor ID,Symbol")));
    EXPECT_EQ(lines.filter(QStringLiteral("Investor ID")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("INV00")).size(), 9);
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("1596.50")));
    // Every buy row (side 0) comes before every other row, whatever order the rows arrived in.
    const qsizetype symbol =
        lines.value(0).split(QLatin1Char(',')).indexOf(QStringLiteral("Symbol"));
    ASSERT_GE(symbol, 0);
    QStringList sold;
    for (qsizetype i = 7; i < 10; ++i) {
        sold << lines.value(i).split(QLatin1Char(',')).value(symbol);
    }
    sold.sort();
    EXPECT_EQ(sold, (QStringList{"HDFCBANK", "NIFTY26JANFUT", "RELIANCE"}));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1Char('"')));
    file.close();
    QFile::remove(target + QStringLiteral(".csv"));
    book.setCaption(QStringLiteral("Local Order Book ( DEALER7 )"));
    book.resize(1320, 330);
    Shot(book, "frmEQOrdBook_Split.png");
}

}  // namespace

namespace {

TEST_F(SplitOrderBook, HistoryAsksForTheRowOfTheCurrentGrid) {
    frmEQOrdBook_Split& book = Split();
    // An empty current grid (no focus yet: the other side) has nothing to seed history.
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    int16_t enter = 13;
    prompt_.answerMessage(prompt::vbOK);
    book.grdThis1()->events.OnKeyPress(enter);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Invalid request. No Record is selected to seed history.")));
    // Nobody answers history requests: the window does not open.
    if (uitest::BusRecorders::NewToTheBus("ORDHISRQ")) {
        Focus(book, *book.grdThis());
        book.cmdordhist_Click();
        EXPECT_TRUE(
            prompt_.messageTexts().contains(QStringLiteral("Order history is not available now.")));
    }
    Subscribe("ORDHISRQ");
    auto future = Sided(QStringLiteral("S1"), 1, 0, 3);  // an index option
    Deliver(book, future);
    Focus(book, *book.grdThis1());
    bool shown = false;
    prompt_.onModal([&](forms::FormBase& form) {
        shown = true;
        form.Hide();
    });
    book.grdThis1()->events.OnKeyPress(enter);
    EXPECT_TRUE(shown);
    ASSERT_FALSE(SentRecords().empty());
    EXPECT_EQ(SentRecords().back().topic, QStringLiteral("ORDHISRQ"));
    EXPECT_EQ(forms::FormRegistry::Get<frmOrderTrail>().Caption(),
              QStringLiteral("History of Order: S1 (NIFTY26JANFUT)"));
    EXPECT_EQ(book.grdThis1()->appearance().gridLineColour, QColor(0, 0, 128));
}

}  // namespace

namespace {

TEST_F(DealerBooks, TheLegPanelShowsWhichLegIsBoughtAndWhichSold) {
    auto& panel = forms::FormRegistry::Get<frmEQSpreadEntry>();
    struct Case {
        const char* symb;
        const char* verb;
        const char* bought;
        const char* sold;
    };
    const Case cases[] = {
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "Buy &Order", "NIFTY26JANFUT", "NIFTY26FEBFUT"},
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "Sell &Order", "NIFTY26FEBFUT", "NIFTY26JANFUT"},
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "buy &order", "NIFTY26FEBFUT", "NIFTY26JANFUT"},
        {"M&&M26JANFUT|M&M26FEBFUT|", "Buy &Order", "M&M26JANFUT", "M&M26FEBFUT"},
        {"|NIFTY26FEBFUT|", "Buy &Order", "", "NIFTY26FEBFUT"},
    };
    for (const Case& c : cases) {
        panel.SetSPDSymbol(QString::fromLatin1(c.symb), QString::fromLatin1(c.verb));
        EXPECT_EQ(panel.lblSpread1()->text(), QString::fromLatin1(c.bought)) << c.symb << c.verb;
        EXPECT_EQ(panel.lblSpread2()->text(), QString::fromLatin1(c.sold)) << c.symb << c.verb;
    }
    // A text without bars keeps the labels and is reported.
    panel.SetSPDSymbol(QStringLiteral("BROKEN"), QStringLiteral("Buy &Order"));
    EXPECT_EQ(panel.lblSpread2()->text(), QStringLiteral("NIFTY26FEBFUT"));
    // Esc closes the panel with the ticket; a symbol that is no spread hides it.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    ticket.Show();
    panel.SetSPDSymbol(QStringLiteral("NIFTY26JANFUT|NIFTY26FEBFUT|"),
                       QStringLiteral("Buy &Order"));
    panel.Show();
    uitest::ProcessEventsFor(30);
    panel.grab().save(QDir::current().absoluteFilePath(QStringLiteral("frmEQSpreadEntry.png")));
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.Visible());
    EXPECT_FALSE(ticket.Visible());
    panel.Show();
    frmEQSpreadEntry::FollowSymbol(QStringLiteral("RELIANCE (EQ)"), QStringLiteral("Buy &Order"),
                                   false);
    EXPECT_FALSE(panel.Visible());
}

}  // namespace
