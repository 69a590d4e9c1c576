// The dealer spread order book offscreen: rows through the real row callback and notification
// road, buttons by status, cancel and history over the real bus, modify into a recording ticket,
// the layout file, closing, and a screenshot.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <mutex>

#include "TicketCalls.h"
#include "books/OrderActions.h"
#include "books/frmEQOrdSpread.h"
#include "books/frmOrderTrail.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/mdlCallBack.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;

// Installs itself as the program's settings for its lifetime and puts the earlier source back when
// it goes. It must therefore be destroyed before that earlier source, as nested scopes do.
class Settings : public refdata::SettingSource {
public:
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // Log lines are collected instead of written, so a test can look for them.
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// One request as it passed over the bus. The bytes are a copy, but the string pointers inside them
// belong to the sender, so use them for numbers only and take the strings from texts.
struct Sent {
    QString topic;
    QByteArray data;
    std::vector<QString> texts;  // the string references, read during the delivery
};
std::mutex gLock;
// A static inside the function is built on first use and shared by every recorder in the process.
// SetUp clears it, because it would otherwise carry requests over from an earlier test.
std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
// Cancel records carry three texts at 12, 16 and 20; history requests at 4, 8 and 12.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::lock_guard lock(gLock);
    Sent s{QString::fromUtf16(topic),
           QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)),
           {}};
    // The topic name picks the record layout: ORDHISRQ and SPORDHISRQ contain HISRQ and are read
    // as history requests, and whatever else is subscribed is read as a cancel record. A recorder
    // for a third kind of request needs its own branch, or the cast would read the wrong fields.
    const bool history = s.topic.contains(QLatin1String("HISRQ"));
    if (history) {
        const auto& r = *static_cast<const rec::HistoryRequestRec*>(data);
        for (const char16_t* t : {r.OrderNo, r.ExchangeOrderNo, r.InvestorId}) {
            s.texts.push_back(QString::fromUtf16(t));
        }
    } else {
        const auto& r = *static_cast<const rec::OrderCancelRec*>(data);
        for (const char16_t* t : {r.InvestorID, r.OrderRefNo, r.LastModTime}) {
            s.texts.push_back(QString::fromUtf16(t));
        }
    }
    SentRecords().push_back(std::move(s));
    return 0;
}

// A recording order ticket with the boxes the hand-over fills.
class TicketStandIn : public forms::VbForm, public mdlMain::OrderTicket {
public:
    TicketStandIn() : VbForm(QStringLiteral("frmEQOrderEntry")) {
        // The object names are the contract with Box(), which finds an edit by the name
        // TicketBoxName gives. The form is the parent of each edit and deletes it.
        for (const char* name : {"cmbexcode", "cmbProduct", "cmbmtype", "cmbsettype", "edtSymbol",
                                 "edtprice", "edtQty", "edtdqty", "cmbfilltype", "edtInvestorID",
                                 "edtTriggerPrice", "edtPercen"}) {
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(name));
        }
    }
    forms::FormBase& form() override { return *this; }
    QWidget* Box(mdlMain::TicketBox box) override {
        // findChild gives null for a box that the constructor did not create.
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    void ClearFields() override {}
    void SetasBuy() override {}
    void SetasSell() override {}
    void UpdateFilltype(const QString&) override {}
    // Keeps the exchange it was called with, so that a test can tell that the hand-over reached
    // this step and for which market.
    void EnableOrdModifyControls(const QString& exchange) override { locked << exchange; }
    QString box(const char* name) const {
        // The result of findChild is used unchecked, so the name has to be one of those listed in
        // the constructor.
        return findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    QStringList locked;
};

// One spread order as the cache builds it; its texts live as long as the fixture.
struct SpreadRow {
    // Holds the numbers only. The string pointers of the record stay null until Deliver fills them
    // in a copy, so a row can be changed and delivered again.
    rec::SpreadOrderRowRec raw{};
    QString ref = QStringLiteral("R1"), client = QStringLiteral("C1"),
            leg1 = QStringLiteral("FUTIDX PLKFIFTY 29JAN2009"),
            leg2 = QStringLiteral("FUTIDX PLKFIFTY 26FEB2009"),
            symbol = QStringLiteral("FUTIDX PLKFIFTY-SPD 29JAN2009 26FEB2009"),
            exchangeRef = QStringLiteral("3100000000001"), time = QStringLiteral("101530000000"),
            series = QStringLiteral("  "), settlor = QStringLiteral(" ");

    SpreadRow() {
        raw.Verb = 0;
        raw.Exchange = 0;
        raw.Quantity = 100;
        raw.PendingQty = 100;
        // Prices are in ten-thousandths: 125000 is shown as 12.50.
        raw.Price = 125000;
        raw.Status = 0;      // PENDING
        raw.SubStatus = 11;  // NONE
        raw.OrderType = 1;   // LMT
        raw.PositionKind = 2;
        raw.LastTransDate = 20090105;
        raw.DisplayProduct = 2;  // FUTIDX
        raw.ExchangeTime = 101530000;
        raw.ExchangeDate = 20090105;
        raw.MktProtection = 250;
        raw.ExpiryDate = 20090105;
    }
};

class SpreadBook : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record); }
    // The order counts: session, folder and display names are in place before the book is built,
    // and an old layout file is removed first, since the book would otherwise start with the
    // columns of that file.
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().Logon.UserName = QStringLiteral("DEALER7");
        session::Session().InvestorLogin = false;
        // The process number makes the folder prefix unique, so parallel test runs don't read each
        // other's layout files.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/spread_cfg_%1_").arg(QCoreApplication::applicationPid());
        QFile::remove(session::ConfigFilePath(QStringLiteral("dlrspordbk")));
        mdlMain::OrderEntryDefaults().BuySellColour = 1;
        SentRecords().clear();
        // The registry owns the book and TearDown destroys it, so this pointer is good for one
        // test only. A test that calls DestroyAll itself must fetch the book again before it uses
        // book_, Cell, Button or Focus.
        book_ = &forms::FormRegistry::Get<frmEQOrdSpread>();
        book_->ensureLoaded();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Through the program's row callback and the NOTIFY 100 that follows each row.
    void Deliver(const SpreadRow& row) {
        // Turns a text into a system string whose ownership passes to the Bstr, which frees it
        // when it leaves scope.
        const auto bstr = [](const QString& s) {
            return platform::Bstr::Adopt(
                platform::SysAllocString(reinterpret_cast<const char16_t*>(s.utf16())));
        };
        // These strings are named locals on purpose: the record below holds bare pointers into
        // them, and they have to outlive both the row callback and the notification.
        const platform::Bstr ref = bstr(row.ref), client = bstr(row.client), leg1 = bstr(row.leg1),
                             leg2 = bstr(row.leg2), symbol = bstr(row.symbol),
                             exchangeRef = bstr(row.exchangeRef), time = bstr(row.time),
                             series = bstr(row.series), settlor = bstr(row.settlor),
                             empty = bstr({});
        // Works on a copy, so the caller's row never keeps pointers to strings that are freed on
        // return.
        rec::SpreadOrderRowRec r = row.raw;
        r.OrderRef = ref.get();
        r.Client = client.get();
        r.BuyLegSymbol = leg1.get();
        r.SellLegSymbol = leg2.get();
        r.SpreadSymbol = symbol.get();
        r.ExchangeOrderRef = exchangeRef.get();
        r.LastTransTime = time.get();
        r.Blank120 = series.get();
        r.Settlor = settlor.get();
        r.Reserved128 = empty.get();
        // The callback takes the row in and the notification then lets the book act on it, so the
        // two calls belong together in this order.
        notification::RowCallbackFor("FOSPORDSNAP")(0, &r);
        notification::DispatchNotify(100, 0);
    }
    QString Cell(const QString& ref, const char* field) const {
        // Reads the table and not the view, so a row hidden by a filter is found too. An unknown
        // reference gives an empty text, which means that a check for an empty cell does not prove
        // the row exists.
        grid::MemTable& t = book_->grdThis()->table();
        const int row = t.findKey(ref);
        return row < 0 ? QString() : t.value(row, t.fieldIndex(QLatin1String(field))).toString();
    }
    QPushButton* Button(const char* name) const {
        return book_->findChild<QPushButton*>(QLatin1String(name));
    }
    void Focus(const QString& ref) {
        // The key is turned into a table row first. FixControls is then called by hand so that the
        // buttons are up to date for this row before a test looks at them.
        book_->grdThis()->setFocusedRow(book_->grdThis()->table().findKey(ref));
        book_->FixControls();
    }
    QString OrderMessages() const {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }

    // Declared first, so it is installed before the other members are built and removed after they
    // are gone, because members are destroyed in reverse order.
    Settings settings_;
    uitest::ScriptedPrompt prompt_;
    frmEQOrdSpread* book_ = nullptr;
    uitest::BusRecorders recorders_{78};
};

// Fixes the position of a few columns, the nine visible ones in their order, and the state of the
// buttons while the book is empty.
TEST_F(SpreadBook, ColumnsAndTheFirstView) {
    grid::DataGrid& g = *book_->grdThis();
    ASSERT_EQ(g.columnCount(), 32);
    EXPECT_EQ(g.column(0).caption, QStringLiteral("Exch"));
    EXPECT_EQ(g.column(19).caption, QStringLiteral("Pelk TimeStamp"));
    EXPECT_EQ(g.column(31).caption, QStringLiteral("PStatus"));
    QStringList shown;
    for (int c = 0; c < g.columnCount(); ++c) {
        if (g.column(c).visible) {
            shown << g.column(c).caption;
        }
    }
    EXPECT_EQ(shown, (QStringList{"Exch", "Product", "Symbol", "ExchRefNo.", "Pend.Qty", "Price",
                                  "Fill Type", "B/S", "Qty"}));
    EXPECT_TRUE(g.column(30).disableCustomizing);
    EXPECT_EQ(book_->Caption(), QStringLiteral("Local Spread Order Book ( DEALER7 )"));
    // An empty book: history and export off, customising and the filter on.
    book_->FixControls();
    EXPECT_FALSE(Button("cmdordhist")->isEnabled());
    EXPECT_FALSE(Button("cmdExport")->isEnabled());
    EXPECT_TRUE(Button("Command2")->isEnabled());
    EXPECT_TRUE(Button("cmdShowFilter")->isEnabled());
    // The handler is called directly, past the disabled button, so it has to check for itself that
    // there is no row. It must stay silent as well: no message is expected.
    book_->cmdordhist_Click();  // disabled: nothing
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(SpreadBook, RowValuesFromTheCachesRecord) {
    struct Case {
        const char* name;
        std::function<void(SpreadRow&)> change;
        const char* field;
        const char* value;
    };
    // Each case changes one thing on a fresh row and checks one cell. A few rules to read from it:
    // a zero price is 0.00 for a spread but MKT for a single contract, and Percentage rounds a
    // half to the even number, so 250 gives 2 and 350 gives 4.
    const Case cases[] = {
        {"spread price", [](SpreadRow&) {}, "Price", "12.50"},
        {"spread at zero", [](SpreadRow& r) { r.raw.Price = 0; }, "Price", "0.00"},
        {"negative spread", [](SpreadRow& r) { r.raw.Price = -25000; }, "Price", "-2.50"},
        {"currency leg",
         [](SpreadRow& r) {
             // The first leg decides the decimals: with FUTCUR the price 12345 is shown in full as
             // 1.2345, where an index future would show two places.
             r.leg1 = "FUTCUR USDINR 27JAN2009";
             r.raw.Price = 12345;
         },
         "Price", "1.2345"},
        {"single contract at zero",
         [](SpreadRow& r) {
             // Without the -SPD part this is an ordinary contract, and its price of zero therefore
             // means a market order.
             r.symbol = "FUTIDX PLKFIFTY 29JAN2009";
             r.raw.Price = 0;
         },
         "Price", "MKT"},
        {"average by product", [](SpreadRow& r) { r.raw.AvgPrice = 12345; }, "Avg.Price", "1.23"},
        {"trigger zero", [](SpreadRow& r) { r.raw.StopPrice = 0; }, "Trig. Price", "0"},
        {"trigger", [](SpreadRow& r) { r.raw.StopPrice = 12345; }, "Trig. Price", "1.2345"},
        {"percentage 250", [](SpreadRow&) {}, "Percentage", "2"},
        {"percentage 350", [](SpreadRow& r) { r.raw.MktProtection = 350; }, "Percentage", "4"},
        {"stamp", [](SpreadRow&) {}, "Pelk Timestamp", "05/01/2009 10:15:30"},
        {"no order date", [](SpreadRow& r) { r.raw.LastTransDate = 0; }, "Pelk Timestamp",
         " 10:15:30"},
        {"before ten",
         [](SpreadRow& r) { r.time = "90503000000"; },  // padded to 12 before the pairs
         "Pelk Timestamp", "05/01/2009 09:05:03"},
        {"short time", [](SpreadRow& r) { r.time = "101"; }, "Pelk Timestamp", "05/01/2009 "},
        {"exchange before ten", [](SpreadRow& r) { r.raw.ExchangeTime = 93015000; },
         "Exch TimeStamp", "05/01/2009 09:30:15"},
        {"open", [](SpreadRow&) {}, "PStatus", "P"},
        {"cancelled", [](SpreadRow& r) { r.raw.Status = 3; }, "Filt", "Not Show"},
        {"executed", [](SpreadRow& r) { r.raw.Status = 2; }, "PStatus", "Q"},
        {"names", [](SpreadRow&) {}, "Segment", "CARYFWD"},
        {"validity", [](SpreadRow&) {}, "Validity Date", "20090105"},
        {"unknown code", [](SpreadRow& r) { r.raw.OrderType = 99; }, "Ord.Type", "UNKNOWN(99)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SpreadRow row;
        // A reference of its own for each case means that each delivery adds a row, which is why
        // the record count must equal n after the loop.
        row.ref = QStringLiteral("V%1").arg(n++);
        c.change(row);
        Deliver(row);
        EXPECT_EQ(Cell(row.ref, c.field), QString::fromLatin1(c.value)) << c.name;
    }
    EXPECT_EQ(book_->grdThis()->table().recordCount(), n);
    // The same reference again replaces its row.
    SpreadRow again;
    again.ref = QStringLiteral("V0");
    // V0 comes back with status 3: the count stays the same and the Status cell changes, so the
    // row was replaced in place.
    again.raw.Status = 3;
    Deliver(again);
    EXPECT_EQ(book_->grdThis()->table().recordCount(), n);
    EXPECT_EQ(Cell(QStringLiteral("V0"), "Status"), QStringLiteral("CANCELED"));
}

// Modify, Cancel and Cancel All depend on the status and the sub-status together. A pending order
// with sub-status 4 allows none of them, although the same status with 11 allows all three.
// History and Export only need a row.
TEST_F(SpreadBook, ButtonsFollowTheStatusOfTheFocusedRow) {
    struct Case {
        int status, sub;
        bool modify, cancel, all;
    };
    // PENDING 0, PARTIALLY EXECUTED 1, REQUESTED 7, CANCELED 3; sub-status NONE is 11.
    const Case cases[] = {{0, 11, true, true, true},
                          {1, 11, true, true, true},
                          {7, 11, false, true, false},
                          {0, 4, false, false, false},
                          {3, 11, false, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SpreadRow row;
        row.ref = QStringLiteral("B%1").arg(n++);
        row.raw.Status = c.status;
        row.raw.SubStatus = c.sub;
        Deliver(row);
        Focus(row.ref);
        EXPECT_EQ(Button("cmdModify")->isEnabled(), c.modify) << row.ref.toStdString();
        EXPECT_EQ(Button("cmdCancel")->isEnabled(), c.cancel) << row.ref.toStdString();
        EXPECT_EQ(Button("cmdcancelall")->isEnabled(), c.all) << row.ref.toStdString();
        EXPECT_TRUE(Button("cmdordhist")->isEnabled());
        EXPECT_TRUE(Button("cmdExport")->isEnabled());
    }
}

// Goes through the ways a cancel can end: nobody takes it, it is sent, the order is already
// executed, or its stamp is empty. Only a request really sent may be reported as sent, and the
// button goes off when it was sent or can no longer make sense.
TEST_F(SpreadBook, CancelSendsTheSpreadRecordAndReportsOnlyWhatWasSent) {
    // Nobody takes the request yet: an error line, the button stays.
    if (uitest::BusRecorders::NewToTheBus("DRORCARQ")) {
        SpreadRow row;
        Deliver(row);
        Focus(row.ref);
        book_->cmdCancel_Click();
        // A request that was not taken changes nothing about the order, so the dealer must be able
        // to try again.
        EXPECT_TRUE(Button("cmdCancel")->isEnabled());
        EXPECT_TRUE(OrderMessages().contains(
            QStringLiteral("   Pelk :  Equity Derivative LMT Order Cancel Not Sent CARYFWD "
                           "FUTIDX PLKFIFTY-SPD 29JAN2009 26FEB2009 /NSE BUY (DAY) for Client C1")))
            << OrderMessages().toStdString();
    }

    // Both topics are needed, because the product of the row chooses between them: products 2 and
    // 5 go out as DRORCARQ and product 0 as EQORCARQ.
    Subscribe("DRORCARQ");
    Subscribe("EQORCARQ");
    struct Case {
        int product;
        const char* time;
        const char* code;
        int segment;
        const char* stamp;
        const char* head;
    };
    // Beyond the topic, the product sets the segment number: 5 for product 2, 1 for product 5 and
    // 2 for product 0. The stamp is cut to the second and loses its leading zero, so 090503000000
    // is sent as 90503.
    const Case cases[] = {
        {2, "101530000000", "DRORCARQ", 5, "101530", "   Pelk :  Equity Derivative LMT"},
        {5, "101530000000", "DRORCARQ", 1, "101530", "   Pelk :  Currency Derivative LMT"},
        {2, "090503000000", "DRORCARQ", 5, "90503", "   Pelk :  Equity Derivative LMT"},
        {0, "101530000000", "EQORCARQ", 2, "101530", "   Pelk :  EQUITY LMT"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 proves that this click sent one request and
        // not two.
        SentRecords().clear();
        SpreadRow r;
        r.ref = QStringLiteral("K%1").arg(n++);
        r.raw.DisplayProduct = c.product;
        r.time = QString::fromLatin1(c.time);
        Deliver(r);
        Focus(r.ref);
        book_->cmdCancel_Click();
        ASSERT_EQ(SentRecords().size(), 1U) << c.code;
        const Sent& s = SentRecords().front();
        EXPECT_EQ(s.topic, QString::fromLatin1(c.code));
        // Only numbers are read through this cast. The string pointers in the copied bytes may
        // already be dead, and the texts were saved during the delivery.
        const auto* rec = reinterpret_cast<const rec::OrderCancelRec*>(s.data.constData());
        EXPECT_EQ(rec->OrderDate, 20090105);
        EXPECT_EQ(rec->SegmentNo, c.segment);
        EXPECT_EQ(rec->SpreadFlag, 1);
        EXPECT_EQ(s.texts, (std::vector<QString>{"C1", r.ref, QString::fromLatin1(c.stamp)}));
        EXPECT_FALSE(Button("cmdCancel")->isEnabled());
        EXPECT_TRUE(OrderMessages().contains(QString::fromLatin1(c.head) +
                                             QStringLiteral(" Order Cancel Sent CARYFWD")))
            << c.head;
    }

    // A fully executed row sends nothing and disables Cancel; an empty stamp stops with its
    // message and leaves the button.
    SentRecords().clear();
    SpreadRow done;
    done.ref = QStringLiteral("D1");
    done.raw.Status = 2;
    Deliver(done);
    Focus(done.ref);
    // Focus has just switched the button off for an executed order. It is forced on again to show
    // that the handler checks the row itself and then corrects the button.
    Button("cmdCancel")->setEnabled(true);
    book_->cmdCancel_Click();
    EXPECT_TRUE(SentRecords().empty());
    EXPECT_FALSE(Button("cmdCancel")->isEnabled());
    SpreadRow blank;
    blank.ref = QStringLiteral("D2");
    // Without a date and a time the stamp has nothing in it, and the cancel record can't be
    // filled. The handler stops with a message before anything is sent.
    blank.raw.LastTransDate = 0;
    blank.time.clear();
    Deliver(blank);
    Focus(blank.ref);
    book_->cmdCancel_Click();
    EXPECT_TRUE(SentRecords().empty());
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("PelkTimestamp Empty")));
    EXPECT_TRUE(Button("cmdCancel")->isEnabled());
}

// A requested order must not reach the hand-over at all, while a pending one fills the context and
// the ticket. The pending quantity of 60 and the total of 100 differ, so a mix-up of the two would
// show.
TEST_F(SpreadBook, ModifyHandsThePendingOrderToTheTicket) {
    bookstest::TicketCalls<TicketStandIn> tickets;
    SpreadRow requested;
    requested.ref = QStringLiteral("M0");
    requested.raw.Status = 7;
    Deliver(requested);
    Focus(requested.ref);
    book_->cmdModify_Click();  // REQUESTED: nothing
    EXPECT_NE(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("M0"));

    SpreadRow row;
    row.ref = QStringLiteral("M1");
    row.raw.PendingQty = 60;
    // Set although the hand-over ignores it: with a trigger of zero in the row, the check for a
    // zero in the context would prove nothing.
    row.raw.StopPrice = 12345;
    Deliver(row);
    Focus(row.ref);
    book_->cmdModify_Click();
    const auto& m = mdlMain::OrderModifyContext();
    EXPECT_EQ(m.OrderRefNo, QStringLiteral("M1"));
    EXPECT_EQ(m.PendingQty, 60);
    EXPECT_EQ(m.Exchange, QStringLiteral("NSE"));
    // The context holds the price as a number in full units: the raw 125000 arrives as 12.5.
    EXPECT_EQ(m.Price, 12.5);
    EXPECT_EQ(m.TriggerPrice, 0);  // the spread book hands over no trigger price
    EXPECT_EQ(m.SecondQty, 0);
    EXPECT_EQ(m.ValidityDate, QStringLiteral("0"));
    EXPECT_EQ(m.SymbolText, row.symbol);
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ORDBOOK"));
    EXPECT_EQ(mdlMain::OrderEntryContext().TotalQty, 100);
    auto& ticket = forms::FormRegistry::Get<TicketStandIn>();
    EXPECT_EQ(ticket.box("edtQty"), QStringLiteral("60"));
    EXPECT_EQ(ticket.locked.value(0), QStringLiteral("NSE"));
    EXPECT_FALSE(Button("cmdModify")->isEnabled());
    // Hands the main menus back enabled after the modification, so the next test doesn't start
    // with them off.
    mdlMain::EnableMainMenus();
}

TEST_F(SpreadBook, HistoryAsksForTheSpreadWithProductFive) {
    SpreadRow row;
    row.raw.DisplayProduct = 5;  // a currency spread still asks with 5
    row.leg1 = "FUTCUR USDINR 27JAN2009";
    row.symbol = "FUTCUR USDINR-SPD 27JAN2009 24FEB2009";
    Deliver(row);
    Focus(row.ref);
    if (uitest::BusRecorders::NewToTheBus("SPORDHISRQ")) {
        book_->cmdordhist_Click();  // nobody answers: told, no window
        EXPECT_TRUE(
            prompt_.messageTexts().contains(QStringLiteral("Order history is not available now.")));
    }
    Subscribe("SPORDHISRQ");
    bool shown = false;
    prompt_.onModal([&](forms::FormBase& form) {
        // A cast to a reference throws if some other window comes up, so the wrong modal form
        // can't slip through as the history.
        auto& trail = dynamic_cast<frmOrderTrail&>(form);
        shown = true;
        EXPECT_EQ(trail.Caption(),
                  QStringLiteral("History of Order: R1 (FUTCUR USDINR-SPD 27JAN2009 24FEB2009)"));
        grid::DataGrid& g = *trail.grdHist();
        EXPECT_TRUE(g.column(g.columnByField(QStringLiteral("Symbol2"))).visible);
        EXPECT_EQ(trail.HistorySymbol, row.symbol);
        // The recorder sends no history rows back, so the handler ends the query itself and then
        // hides the window, which lets the modal call return.
        trail.QueryEnded();
        trail.Hide();
    });
    book_->cmdordhist_Click();
    EXPECT_TRUE(shown);
    ASSERT_FALSE(SentRecords().empty());
    const Sent& s = SentRecords().back();
    EXPECT_EQ(s.topic, QStringLiteral("SPORDHISRQ"));
    EXPECT_EQ(reinterpret_cast<const rec::HistoryRequestRec*>(s.data.constData())->Product, 5);
    // The texts come in the order in which the recorder reads them: order reference, exchange
    // reference, client.
    EXPECT_EQ(s.texts, (std::vector<QString>{"R1", "3100000000001", "C1"}));
    EXPECT_EQ(book_->grdThis()->appearance().gridLineColour, QColor(0, 0, 128));
}

// Writes layouts of 32, 31 and 33 columns and builds a book on each. Only the first may be taken
// over; for the other two the built-in columns have to come back.
TEST_F(SpreadBook, ALayoutOf32ColumnsIsKeptAndAnyOtherReplaced) {
    // SetUp has already built a book with the default columns, and it would not read a file
    // written later. From here on book_ points to a destroyed form, so the loop uses its own
    // reference.
    forms::FormRegistry::DestroyAll();
    const QString path = session::ConfigFilePath(QStringLiteral("dlrspordbk"));
    for (const int extra : {0, -1, 1}) {
        {
            grid::DataGrid g;
            auto columns = frmEQOrdSpread::Columns();
            // The swap puts Symbol first where the built-in order has Exch. Together with column
            // 11 made visible it marks the file, so both an accepted and a rejected layout can be
            // told from the captions.
            std::swap(columns[0], columns[2]);  // moved by the dealer
            columns[11].visible = true;
            if (extra < 0) {
                columns.pop_back();
            } else if (extra > 0) {
                columns.push_back({"Extra", grid::FieldKind::Text, 10, 40, false, 0, true, true});
            }
            books::BuildGrid(g, columns);
            ASSERT_TRUE(g.saveLayout(path));
        }
        auto& book = forms::FormRegistry::Get<frmEQOrdSpread>();
        book.ensureLoaded();
        grid::DataGrid& g = *book.grdThis();
        ASSERT_EQ(g.columnCount(), 32) << extra;
        EXPECT_EQ(g.column(0).caption,
                  extra == 0 ? QStringLiteral("Symbol") : QStringLiteral("Exch"));
        EXPECT_EQ(g.column(11).visible, extra == 0);
        // Holds for all three files: PStatus stays hidden whether the layout was kept or replaced.
        EXPECT_FALSE(g.column(g.columnByField(QStringLiteral("PStatus"))).visible);
        forms::FormRegistry::DestroyAll();
    }
    // Removed so that the next test to use this folder starts with the built-in columns.
    QFile::remove(path);
}

TEST_F(SpreadBook, ClosingHidesTheBookWhichKeepsTakingRows) {
    book_->Show();
    // Set by hand in place of a real change by the dealer; it is what makes the closing ask its
    // question.
    book_->LayoutChanged = true;
    prompt_.answerMessage(prompt::vbNo);
    int16_t esc = 27;
    // Esc in the grid takes the same way out as closing the book, with the layout question
    // included.
    book_->grdThis()->events.OnKeyPress(esc);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Do you want to save the current layout of the Dealer Spread Order Book?")));
    EXPECT_TRUE(book_->isLoaded());
    EXPECT_FALSE(book_->Visible());
    EXPECT_FALSE(book_->blIsShown);
    // Rows come in through the program's callback and not through the window, so a hidden book has
    // to store them. The pending refresh checked below is the note to bring the view up to date at
    // the next activation.
    Deliver(SpreadRow());
    EXPECT_EQ(book_->grdThis()->table().recordCount(), 1);
    EXPECT_TRUE(books::RefreshOnActivatePending());
}

TEST_F(SpreadBook, TheMenuShowsThePendingViewAndTheScreenshot) {
    // Four orders chosen for the filter: two pending, one partially executed and one fully
    // executed. The first view must show only the two pending ones, and with the filter off all
    // four.
    const struct {
        const char* ref;
        int product, side, status, price, executed;
        const char* leg1;
        const char* leg2;
        const char* symbol;
    } rows[] = {
        {"3000000001", 2, 0, 0, 125000, 0, "FUTIDX PLKFIFTY 29JAN2026", "FUTIDX PLKFIFTY 26FEB2026",
         "FUTIDX PLKFIFTY-SPD 29JAN2026 26FEB2026"},
        {"3000000002", 1, 1, 1, 82500, 50, "FUTSTK ABCL 29JAN2026", "FUTSTK ABCL 26FEB2026",
         "FUTSTK ABCL-SPD 29JAN2026 26FEB2026"},
        {"3000000003", 5, 0, 0, -2500, 0, "FUTCUR USDINR 27JAN2026", "FUTCUR USDINR 24FEB2026",
         "FUTCUR USDINR-SPD 27JAN2026 24FEB2026"},
        {"3000000004", 2, 1, 2, 98000, 100, "FUTIDX PLKBANK 29JAN2026", "FUTIDX PLKBANK 26FEB2026",
         "FUTIDX PLKBANK-SPD 29JAN2026 26FEB2026"},
    };
    int n = 0;
    for (const auto& r : rows) {
        SpreadRow row;
        row.ref = QString::fromLatin1(r.ref);
        row.raw.DisplayProduct = r.product;
        row.raw.Verb = r.side;
        row.raw.Status = r.status;
        row.raw.Price = r.price;
        row.raw.ExecutedQty = r.executed;
        // Keeps the quantities consistent: the executed row has 0 left and the partial one has 50.
        row.raw.PendingQty = 100 - r.executed;
        row.raw.LastTransDate = 20260105;
        row.time = QStringLiteral("%1000000").arg(93000 + n * 1230);
        row.exchangeRef = QStringLiteral("310000000000%1").arg(++n);
        row.leg1 = QString::fromLatin1(r.leg1);
        row.leg2 = QString::fromLatin1(r.leg2);
        row.symbol = QString::fromLatin1(r.symbol);
        Deliver(row);
    }
    modules::Books().ShowUnfilteredSpreadOrderBook();
    EXPECT_TRUE(book_->Visible());
    EXPECT_EQ(book_->Caption(), QStringLiteral("Local Spread Order Book ( DEALER7 )"));
    EXPECT_EQ(Button("cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
    EXPECT_EQ(book_->grdThis()->rowCount(), 2);  // PENDING with a quantity left
    book_->cmdShowFilter_Click();
    EXPECT_EQ(book_->grdThis()->rowCount(), 4);
    book_->resize(1000, 260);
    book_->show();
    // Leaves time for the layout and the painting to finish, since grab() saves what the book
    // looks like at that moment.
    uitest::ProcessEventsFor(50);
    book_->grab().save(QDir::current().absoluteFilePath(QStringLiteral("frmEQOrdSpread.png")));
}

// The order modified leaves the local view while its change is on its way and comes back with
// the new price: meanwhile the book offers no other order to act on, and then the same order.
TEST_F(SpreadBook, AfterAModifyTheBookKeepsTheOrderItActedOnOrNone) {
    // Follows one order, A2, through a modification. It leaves the filtered view when its status
    // becomes 7 and returns with status 0, and during the gap no neighbour may become the target
    // of the buttons.
    grid::DataGrid& g = *book_->grdThis();
    // A row's change reaches the view when the grid takes in the changes of the moment.
    const auto deliver = [&](const SpreadRow& row) {
        Deliver(row);
        g.model()->flush();
    };
    for (const char* ref : {"A1", "A2", "A3"}) {
        SpreadRow row;
        row.ref = QString::fromLatin1(ref);
        // Only A2 belongs to C1. The neighbours belong to C9, so acting on the wrong row would
        // mean touching another client's order.
        row.client = ref == QLatin1String("A2") ? QStringLiteral("C1") : QStringLiteral("C9");
        deliver(row);
    }
    modules::Books().ShowUnfilteredSpreadOrderBook();
    ASSERT_EQ(g.rowCount(), 3);
    Focus(QStringLiteral("A2"));
    ASSERT_TRUE(Button("cmdCancel")->isEnabled());

    SpreadRow changing;
    changing.ref = QStringLiteral("A2");
    changing.raw.Status = 7;  // REQUESTED: out of the view
    deliver(changing);
    ASSERT_EQ(g.rowCount(), 2);
    // When the focused row drops out of the view, the focus must become none (-1) and not slide to
    // the row that takes its place.
    EXPECT_EQ(g.focusedRow(), -1);
    for (const char* b : {"cmdCancel", "cmdModify", "cmdcancelall"}) {
        EXPECT_FALSE(Button(b)->isEnabled()) << b;
    }
    SpreadRow other;
    other.ref = QStringLiteral("A3");
    other.client = QStringLiteral("C9");
    // A3 is updated while nothing is focused. News about another order must not make it current or
    // switch Cancel on.
    deliver(other);
    EXPECT_FALSE(Button("cmdCancel")->isEnabled());
    // Subscribed before the click, so a cancel for A1 or A3 would be caught here instead of
    // failing for lack of a receiver.
    Subscribe("DRORCARQ");
    book_->cmdCancel_Click();
    EXPECT_TRUE(SentRecords().empty()) << "another order was cancelled";

    changing.raw.Status = 0;
    changing.raw.Price = 125250;
    changing.time = QStringLiteral("101630000000");
    Deliver(changing);
    ASSERT_GE(g.focusedRow(), 0);
    EXPECT_EQ(g.valueAt(g.focusedRow(), QStringLiteral("OrderRefNo")).toString(),
              QStringLiteral("A2"));
    EXPECT_TRUE(Button("cmdModify")->isEnabled());
    book_->cmdCancel_Click();
    ASSERT_EQ(SentRecords().size(), 1U);
    // Position 1 of a cancel record's texts is the order reference, and it has to be A2 once the
    // order is back in the view.
    EXPECT_EQ(SentRecords().front().texts.at(1), QStringLiteral("A2"));
}

// Shown empty or with a spread's long name in its Symbol column, the book widens within the
// workspace until B/S, quantity and price are in view; and it keeps the shape it has on the
// design screen on a wider one, where its text grows less than the screen's width.
TEST_F(SpreadBook, ShownItWidensToShowSideQuantityAndPrice) {
    // Builds a new book on a screen of the given size and returns its width once shown. On the way
    // it checks that the right edge of the three columns lies inside the visible part of the grid.
    // An empty symbol means a book without rows.
    const auto shownWidth = [&](QSize screen, const QString& symbol) {
        // The old book goes before the workspace changes, so the new one is built and sized for
        // this screen alone. This also replaces book_, which Deliver's checks and the later lines
        // rely on.
        forms::FormRegistry::DestroyAll();
        const uitest::NarrowWorkspace workspace(screen, QRect(QPoint(0, 0), screen));
        book_ = &forms::FormRegistry::Get<frmEQOrdSpread>();
        book_->ensureLoaded();
        if (!symbol.isEmpty()) {
            SpreadRow row;
            row.symbol = symbol;
            Deliver(row);
        }
        book_->Show();
        // Several rounds, because handling one event can post another, such as a resize that leads
        // to a new layout of the columns.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        const grid::DataGrid& g = *book_->grdThis();
        const QHeaderView* header = g.view()->horizontalHeader();
        for (const char* caption : {"B/S", "Pend.Qty", "Price"}) {
            const int c = g.columnByCaption(QLatin1String(caption));
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                      g.view()->viewport()->width())
                << caption << " at " << screen.width() << " with \"" << symbol.toStdString()
                << "\"";
        }
        // Returned as a double so that the ratio of two widths below is not cut to a whole number.
        return static_cast<double>(book_->width());
    };
    for (const QString& symbol :
         {QString(), QStringLiteral("FUTSTK PLKINFRAPROJECTS-SPD 29JAN2026 26FEB2026")}) {
        const double design = shownWidth(QSize(1024, 786), symbol);
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            // The width must grow in step with the screen: 1366 / 1024 is about 1.33 and 1920 /
            // 1024 is 1.875, with 0.03 allowed for rounding. The check runs for the empty book and
            // for the long symbol, each against its own width at 1024.
            EXPECT_NEAR(shownWidth(screen, symbol) / design, screen.width() / 1024.0, 0.03)
                << screen.width() << " with \"" << symbol.toStdString() << "\"";
        }
    }
}

}  // namespace
