// The holding book and its details, the systematic book, the depository holdings, the order
// trail and the order detail without a server: their row texts, query records, refusals and
// actions, fed through the notification road's mailboxes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "funds/FundOrderState.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFDP.h"
#include "funds/frmMFHoldDetails.h"
#include "funds/frmMFHoldingBook.h"
#include "funds/frmMFOrderDetail.h"
#include "funds/frmMFOrderTrail.h"
#include "funds/frmMFSysOrderBook.h"
#include "pelk/platform/library.h"
#include "pelk/records/accounts.h"
#include "pelk/records/framework.h"
#include "pelk/records/funds.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;

// The settings the books see in these tests: every market enabled, company 1 and empty names. Log
// lines are collected in the order written, so a test can check what a window logged. The
// constructor keeps the source it displaces and the destructor puts it back.
class Quiet : public refdata::SettingSource {
public:
    Quiet() { previous_ = refdata::InstallSettings(this); }
    ~Quiet() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// A null pointer and an empty text are different things in a query record, so null gets a visible
// marker: a field never set reads "<null>", one set to nothing reads "".
QString Text(const char16_t* p) {
    return p == nullptr ? QString("<null>") : QString::fromUtf16(p);
}

// What the bus delivered, with the texts read while they were valid.
struct Sent {
    QString topic;
    // A byte copy of the record. Its numbers stay readable after the delivery, but the text
    // pointers inside it are no longer to be followed.
    QByteArray data;
    // The texts copied out during the delivery, in the order Record lists them for the topic;
    // empty for a topic Record does not know.
    QStringList texts;
};
// The recorder is a plain function without access to the fixture, so deliveries gather in this one
// static list. It outlives each test, which is why SetUp clears it.
std::vector<Sent>& Log() {
    static std::vector<Sent> sent;
    return sent;
}
// The callback that Subscribe puts on the bus. The topic decides which record type the untyped
// data is read as, so a topic added here needs its matching type. The bytes are kept for any
// topic, the texts for the four named ones.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    Sent s{QString::fromUtf16(topic),
           QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)),
           {}};
    if (s.topic == QLatin1String("UIIPOQRYRQ") || s.topic == QLatin1String("MFSYSORDBK")) {
        const auto* q = static_cast<const rec::FundQueryRec*>(data);
        // This order fixes the positions the tests compare: 0 is Symbol, 1 IssueName, 4
        // ClientCode, 5 ResumeNo and 8 ZeroHoldFlag. Moving a field here changes each expected
        // list.
        for (char16_t* t : {q->Symbol, q->IssueName, q->SchemeName, q->OrderNo, q->ClientCode,
                            q->ResumeNo, q->ResumeTime, q->ExchangeRefNo, q->ZeroHoldFlag}) {
            s.texts << Text(t);
        }
    } else if (s.topic == QLatin1String("MFSYSORDCANQ")) {
        const auto* c = static_cast<const rec::SystematicCancelRec*>(data);
        // Numbers go into the list as decimal texts, so that one list comparison covers the whole
        // record, as in "15", " ", "STP7".
        s.texts = {QString::number(c->QueryKind), Text(c->ClientCode), Text(c->PlanNo)};
    } else if (s.topic == QLatin1String("STKMFQ")) {
        const auto* c = static_cast<const rec::DPHoldingQueryRec*>(data);
        s.texts = {QString::number(c->Int0), QString::number(c->GroupType), Text(c->InvestorId)};
    }
    Log().push_back(std::move(s));
    return 0;
}
rec::FundQueryRec QueryOf(const Sent& s) {
    rec::FundQueryRec q{};
    // Copied rather than cast, since the byte array promises no alignment for the record. The data
    // must hold at least sizeof q bytes, so this fits the fund query topics and not the shorter
    // kinds. Read numbers from the result; the texts are in Sent::texts.
    std::memcpy(&q, s.data.constData(), sizeof q);
    return q;
}

// An item of the road with every text empty from the first text field on.
template <typename Item, typename Rec>
Item Blank(size_t first) {
    Item item;
    item.firstText = first;
    // The number of texts follows from the size: everything from the offset to the end of the
    // record must be text pointers. With 8-byte pointers, a record of 80 bytes whose first text
    // lies at 32 gets (80 - 32) / 8 = 6 texts. A wrong offset shifts or miscounts them.
    item.texts.assign((sizeof(Rec) - first) / sizeof(char16_t*), QString());
    return item;
}

// Gives the first value stored under the field. "<unset>" tells a field the row builder left out
// from one it set to an empty text, a difference several tables below rely on.
QString ValueOf(const books::RowValues& v, const char* field) {
    for (const auto& [f, x] : v) {
        if (f == QLatin1String(field)) {
            return x.toString();
        }
    }
    return QStringLiteral("<unset>");
}

using HR = rec::HoldingRowRec;
// A holding of the same scheme, investor and account each time; the arguments vary what the row
// texts and totals depend on. The defaults mean dividend code 2, no grand total and a record count
// of 3. The NAV goes into the item's own field beside the raw record, and dates are whole numbers,
// 20240115 being 15 January 2024.
notification::HoldingItem Holding(const char* units, double nav, const char* cost,
                                  const char* div = "2", const char* total = "0",
                                  int32_t count = 3) {
    auto item = Blank<notification::HoldingItem, HR>(offsetof(HR, SchemeName));
    item.raw.RecordCount = count;
    item.raw.NavDate = 20240115;
    item.Nav = nav;
    item.text(&HR::SchemeName) = QStringLiteral("Arvan Growth Fund - Direct Plan");
    item.text(&HR::UniqueSymbol) = QStringLiteral("ARVGRD");
    item.text(&HR::ClientId) = QStringLiteral("INV0001");
    item.text(&HR::AccountNo) = QStringLiteral("FOL123");
    item.text(&HR::UnitsHeld) = QLatin1String(units);
    item.text(&HR::Cost) = QLatin1String(cost);
    item.text(&HR::DivOption) = QLatin1String(div);
    item.text(&HR::GrandTotal) = QLatin1String(total);
    item.text(&HR::ProdAccCode) = QStringLiteral("PAC9");
    return item;
}

// Runs the fund books against recorded queries and hand-made answers. A test subscribes the
// recorder to a topic, works the window, and checks the Log; it then pushes items into the
// mailboxes of notification::Road() and calls DispatchNotify, which delivers them to the windows.
// Message boxes are answered by the scripted prompt. Windows come from the form registry, so a
// second Get within a test yields the same one.
class FundBooks : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record); }
    void SetUp() override {
        // Expected texts such as "5,000.00" depend on the default locale's grouping and decimal
        // signs. It is pinned before a window is built, so the machine's own setting does not
        // matter.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        // Session flags and reply routes are process-wide. Without the reset, a route one test
        // left waiting could direct the answers of the next.
        session::Flags() = {};
        notification::ResetReplyRoutes();
        notification::NotifyPump::Install();
        Log().clear();
    }
    void TearDown() override {
        // The windows go first, while the pump is still installed; the locale they formatted with
        // is given back last.
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
        QLocale::setDefault(QLocale::system());
    }
    // Shows the registry's window at a fixed size and runs the event loop for a moment, so that
    // layout is settled before a test maps cell positions. The reference is good until the
    // registry destroys the window.
    template <typename W>
    W& Open() {
        auto& w = forms::FormRegistry::Get<W>();
        w.Show();
        w.widget()->resize(1300, 420);
        uitest::ProcessEventsFor(40);
        return w;
    }
    // Points at the cell of a field in a table row and focuses the row.
    template <typename W>
    static void PointAt(W& w, grid::DataGrid& g, int row, const char* field) {
        // The row given counts table rows, while the view may order or filter them differently;
        // viewRow translates between the two.
        const QModelIndex index =
            g.view()->model()->index(g.viewRow(row), g.columnByField(QLatin1String(field)));
        // A cell scrolled out of sight has no usable rectangle in the viewport, so it is brought
        // into view and events are run before its position is taken.
        g.view()->scrollTo(index);
        uitest::ProcessEventsFor(20);
        // visualRect is in viewport coordinates, whereas the books take the pointer in the grid's
        // own. The mapping adds whatever lies above and beside the viewport.
        w.setPointer(g.view()->viewport()->mapTo(&g, g.view()->visualRect(index).center()));
        // The pointer and the focused row are separate inputs of a click, so both are set to the
        // same row, as a real click would leave them.
        g.setFocusedRow(row);
    }

    // These members are built before SetUp and destroyed after TearDown, so windows closed by the
    // registry still find settings, prompts and recorders.
    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::BusRecorders recorders_{79};
};

// Checks the texts of one holding row. 3 x 12.3456 = 37.0368 shows as 37.04 and the cost 30.004 as
// 30.00; their difference is 7.04, whereas subtracting the unrounded numbers would give 7.0328 and
// show 7.03.
TEST_F(FundBooks, HoldingRowTexts) {
    // The notional result comes from the texts shown: 37.04 - 30.00, not 37.0368 - 30.004.
    const auto npl = funds::HoldingRowValues(Holding("3", 12.3456, "30.004"), 12.3456, "Ravi");
    EXPECT_EQ(ValueOf(npl, "CValue"), "37.04");
    EXPECT_EQ(ValueOf(npl, "Cost"), "30.00");
    EXPECT_EQ(ValueOf(npl, "NPL"), "7.04");
    EXPECT_EQ(ValueOf(npl, "NAV"), "12.346");
    EXPECT_EQ(ValueOf(npl, "UHeld"), "3.00");
    EXPECT_EQ(ValueOf(npl, "NAVDt"), "15/01/2024");
    EXPECT_EQ(ValueOf(npl, "UserName"), "Ravi");
    EXPECT_EQ(ValueOf(npl, "Uniq"), "ARVGRD");
    // 1500 x 20 - 25000 = 5000: amounts beyond a thousand must subtract correctly and come out
    // with the grouping sign.
    EXPECT_EQ(ValueOf(funds::HoldingRowValues(Holding("1500", 20, "25000"), 20, {}), "NPL"),
              "5,000.00");
    // Codes 4 and 5 set the field to an empty text, while 0 and 1 leave it out of the row
    // altogether. ValueOf keeps the two outcomes apart.
    const struct {
        const char* code;
        const char* div;
    } cases[] = {{"2", "Yes"}, {"3", "No"},      {"4", ""},
                 {"5", ""},    {"0", "<unset>"}, {"1", "<unset>"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(funds::HoldingRowValues(Holding("1", 1, "1", c.code), 1, {}), "Div"),
                  QLatin1String(c.div))
            << c.code;
    }
}

TEST_F(FundBooks, HoldingRefreshRowsTotalsAndEnd) {
    auto& b = Open<frmMFHoldingBook>();
    // An empty box: the message, nothing sent, the holding rows still come here.
    b.edtClientID()->setText(QString());
    b.cmdRefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Enter Investor ID.");
    EXPECT_TRUE(notification::Routes().holdingBookAsked);
    EXPECT_FALSE(b.querying());

    // Nobody takes the query: a line in pane 4 and Refresh back at once.
    if (uitest::BusRecorders::NewToTheBus("UIIPOQRYRQ")) {
        // The case without a taker needs a topic nobody has subscribed to. The guard skips it when
        // the topic is already known to the bus, so the test does not depend on which tests ran
        // before.
        b.edtClientID()->setText(QStringLiteral("INV0001"));
        b.cmdRefresh_Click();
        EXPECT_NE(b.lastSendResult(), 0);
        EXPECT_FALSE(b.querying());
    }

    Subscribe("UIIPOQRYRQ");
    b.edtClientID()->setText(QStringLiteral("  "));  // blanks pass and send an empty code
    b.edtClientID()->list().hide();
    b.Check1()->setChecked(true);
    b.cmdRefresh_Click();
    // One click, one query. The ASSERT also protects the element access on the following line,
    // which would be invalid on an empty log.
    ASSERT_EQ(Log().size(), 1U);
    const rec::FundQueryRec q = QueryOf(Log()[0]);
    // Kind 2 is the request for the holdings; the double click in the next test sends kind 3
    // through the same topic and record type, so the kind is what tells them apart.
    EXPECT_EQ(q.QueryKind, 2);
    EXPECT_EQ(q.Unused, 0);
    EXPECT_EQ(q.Segment, 9);
    EXPECT_EQ(q.IpoStatus, 11);
    EXPECT_EQ(q.PaymentMode, 2);
    EXPECT_EQ(q.ClientType, 2);
    EXPECT_EQ(q.StartDate, 0);
    // Position 4 is the client code, empty because the two blanks were trimmed, and position 8 is
    // the "Y" of the ticked box. Fields sent as one blank and fields left null are both pinned,
    // since a receiver can tell them apart.
    EXPECT_EQ(Log()[0].texts,
              QStringList({" ", "<null>", "<null>", "<null>", "", "<null>", " ", "<null>", "Y"}));
    EXPECT_TRUE(b.querying());
    EXPECT_FALSE(b.closeButtonEnabled());
    EXPECT_EQ(notification::Routes().fundBookWaiting, notification::FundBookQuery::Holdings);
    // Esc does nothing while the query runs.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // The key goes to the grid's inner view, where the keyboard focus lies when a dealer works in
    // the rows, and not to the window itself.
    QCoreApplication::sendEvent(b.grdHold()->view(), &esc);
    EXPECT_TRUE(b.Visible());

    // The blank row of no holdings adds nothing; a total of "0" keeps the label.
    auto& road = notification::Road().UIHOLQRYP;
    // Four items wait in the mailbox and one dispatch delivers them all. The first, with blank
    // units and a record count of 0, leaves no row, so three remain.
    road.push(Holding(" ", 0, " ", "5", "0", 0));
    road.push(Holding("3", 12.3456, "30.004", "2", "0"));
    road.push(Holding("10", 20, "150", "3", "987654.5"));
    road.push(Holding("1", 1, "1", "4", "0"));
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(b.grdHold()->table().recordCount(), 3);
    // The total came with the second of the three holdings; the third brought "0" and did not wipe
    // it. The text is grouped and given two decimals.
    EXPECT_EQ(b.lblGrandTot()->text(), "987,654.50");
    EXPECT_EQ(b.lblPAC()->text(), "PAC9");
    EXPECT_DOUBLE_EQ(b.Nv, 1.0);
    EXPECT_TRUE(settings_.log.join('|').contains("MFHOLD"));
    // The end of a query is announced apart from its rows. After it the book may ask again and its
    // close button works.
    notification::QueryEnd(notification::kFundBooks);
    EXPECT_FALSE(b.querying());
    EXPECT_TRUE(b.closeButtonEnabled());

    // Unchecked, the next query asks without zero holdings and empties grid and labels first.
    b.Check1()->setChecked(false);
    b.edtClientID()->setText(QStringLiteral("INV0001"));
    b.cmdRefresh_Click();
    ASSERT_EQ(Log().size(), 2U);
    EXPECT_EQ(Log()[1].texts[4], "INV0001");
    EXPECT_EQ(Log()[1].texts[8], "N");
    // No answer has been dispatched since the click, so the empty grid shows that the sending
    // itself clears the old rows.
    EXPECT_EQ(b.grdHold()->table().recordCount(), 0);
    EXPECT_TRUE(b.lblGrandTot()->text().isEmpty());
}

TEST_F(FundBooks, HoldingTransactionAndDetails) {
    auto master = std::make_shared<CMFCollection>();
    auto scheme = std::make_shared<CMF>();
    // This key equals the UniqueSymbol that Holding gives its rows, and it is the link from a
    // holding to its scheme in the master.
    scheme->PelkUniquesymbol = QStringLiteral("ARVGRD");
    scheme->SchemeName = QStringLiteral("Arvan Growth Fund");
    scheme->SchemePlan = QStringLiteral("Direct Plan");
    scheme->AmcName = QStringLiteral("Arvan Mutual Fund");
    scheme->Exchange = QStringLiteral("BSE");
    scheme->NAV = 12.5;
    master->Add(scheme);
    refdata::MFMasterList() = master;

    auto& b = Open<frmMFHoldingBook>();
    b.cmdTransact_Click();  // no rows: nothing
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
    notification::AskHoldingRowsForBook();  // as the book's Refresh leaves it
    notification::Road().UIHOLQRYP.push(Holding("3", 12.3456, "30.004"));
    notification::DispatchNotify(0, 0);
    ASSERT_EQ(b.grdHold()->table().recordCount(), 1);
    b.grdHold()->setFocusedRow(0);
    // Every availability flag false: the message and no order window.
    b.cmdTransact_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Sorry.. No Transaction allowed for this Scheme");
    // The focused holding's scheme is taken over as the selected one even though the transaction
    // was refused.
    EXPECT_EQ(funds::SelectedSchemeSymbol(), "ARVGRD");
    EXPECT_EQ(funds::SelectedScheme().SchemeName, "Arvan Growth Fund");
    EXPECT_FALSE(forms::FormRegistry::IsFormLoaded(QStringLiteral("frmFundOrders")));
    // With a transaction on offer the order window opens on the scheme, keeping its investor.
    scheme->IsPurchaseAvailable = true;
    auto& orders = forms::FormRegistry::Get<frmFundOrders>();
    orders.ensureLoaded();
    // INV0009 differs from the INV0001 of the holding. Finding it unchanged after the click shows
    // that the book hands over the scheme but not its investor.
    orders.edtClientId()->setText(QStringLiteral("INV0009"));
    b.cmdTransact_Click();
    EXPECT_TRUE(orders.Visible());
    EXPECT_EQ(orders.txtschename()->text(), "Arvan Growth Fund - Direct Plan");
    EXPECT_EQ(orders.lblSearch()->text(), "Symbol Search");
    EXPECT_EQ(orders.edtClientId()->text(), "INV0009");
    orders.Hide();

    // A double click outside the rows does nothing; on a row it asks for ten years to today.
    Subscribe("UIIPOQRYRQ");
    b.edtClientID()->setText(QStringLiteral("INV0001 "));
    // A vertical position of 2000 lies far below a window made 420 high, hence outside the rows
    // although row 0 is still focused: the pointer decides, not the focus.
    b.setPointer({5, 2000});
    b.grdHold_OnDblClick();
    EXPECT_TRUE(Log().empty());
    PointAt(b, *b.grdHold(), 0, "SName");
    b.grdHold_OnDblClick();
    ASSERT_EQ(Log().size(), 1U);
    const rec::FundQueryRec q = QueryOf(Log()[0]);
    const QDate t = QDate::currentDate();
    // The date becomes one number, year x 10000 + month x 100 + day, as the records carry it.
    // Taking off 100000 lowers the year by ten: 20240115 - 100000 = 20140115.
    const int32_t today = t.year() * 10000 + t.month() * 100 + t.day();
    EXPECT_EQ(q.QueryKind, 3);
    EXPECT_EQ(q.Unused, 1);
    EXPECT_EQ(q.IpoStatus, 11);
    EXPECT_EQ(q.PaymentMode, 0);
    EXPECT_EQ(q.EndDate, today);
    EXPECT_EQ(q.StartDate, today - 100000);
    // The fields carry other things than their names say: the account number FOL123 travels in
    // IssueName (position 1) and the scheme's symbol ARVGRD in ResumeNo (position 5). The client
    // code is sent without the trailing blank typed into the box.
    EXPECT_EQ(Log()[0].texts,
              QStringList({" ", "FOL123", " ", " ", "INV0001", "ARVGRD", "<null>", " ", "<null>"}));
    // The context for the details window keeps the box text as typed, blank included, unlike the
    // query just checked.
    EXPECT_EQ(funds::HoldDetailContext().ClientCode, "INV0001 ");
    auto& d = forms::FormRegistry::Get<frmMFHoldDetails>();
    EXPECT_TRUE(d.Visible());

    // From after To: the message and nothing sent; equal dates pass.
    d.DTPicker1()->setDate(t.addDays(1));
    d.DTPicker2()->setDate(t);
    d.cmdQuery_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "From Date Should be Less than To Date");
    EXPECT_EQ(Log().size(), 1U);
    d.DTPicker1()->setDate(t);
    d.cmdQuery_Click();
    ASSERT_EQ(Log().size(), 2U);
    EXPECT_EQ(QueryOf(Log()[1]).StartDate, today);
}

// Follows the details of one holding from single transaction texts to the window's rows, labels
// and footer.
TEST_F(FundBooks, HoldingDetailRowsAndSummary) {
    using T = rec::HoldingTxnRec;
    const auto txn = [](const char* kind, const char* units, const char* amount) {
        auto item = Blank<notification::HoldingTxnItem, T>(offsetof(T, TxnType));
        item.raw.Date = 20230405;
        item.text(&T::TxnType) = QLatin1String(kind);
        item.text(&T::Units) = QLatin1String(units);
        item.text(&T::Amount) = QLatin1String(amount);
        item.text(&T::BalanceUnits) = QStringLiteral("120.5");
        item.text(&T::Description) = QStringLiteral("Purchase");
        return item;
    };
    // The kind decides which columns get the figures: B fills SUnit and SAmt, S fills RUnit, D
    // fills DivAmt, and the rest are set to "0". Blanks and letter case do not matter. An unknown
    // kind sets none of the four.
    const struct {
        const char* kind;
        const char* sunit;
        const char* samt;
        const char* runit;
        const char* divamt;
    } cases[] = {
        {"B", "12.346", "250.13", "0", "0"},
        {" b ", "12.346", "250.13", "0", "0"},
        {"S", "0", "0", "12.346", "0"},
        {"D", "0", "0", "0", "250.13"},
        {"X", "<unset>", "<unset>", "<unset>", "<unset>"},
    };
    for (const auto& c : cases) {
        // Units are rounded to three decimals and amounts to two. 250.125 is exact in binary, so
        // 250.13 pins that a half is rounded up and not to the even digit, which would give
        // 250.12.
        const auto v = funds::HoldingTxnValues(txn(c.kind, "12.3456", "250.125"), 10.5);
        EXPECT_EQ(ValueOf(v, "SUnit"), QLatin1String(c.sunit)) << c.kind;
        EXPECT_EQ(ValueOf(v, "SAmt"), QLatin1String(c.samt)) << c.kind;
        EXPECT_EQ(ValueOf(v, "RUnit"), QLatin1String(c.runit)) << c.kind;
        EXPECT_EQ(ValueOf(v, "DivAmt"), QLatin1String(c.divamt)) << c.kind;
        EXPECT_EQ(ValueOf(v, "Dt"), "05/04/2023");
        EXPECT_EQ(ValueOf(v, "NAV"), "10.500");
        EXPECT_EQ(ValueOf(v, "BalUnits"), "120.500");
    }
    for (const auto& [code, text] :
         {std::pair{0, "Single"}, std::pair{1, "Joint"}, std::pair{2, "EitherorSurvivors"},
          std::pair{3, "None"}, std::pair{4, ""}}) {
        EXPECT_EQ(funds::ModeOfHoldingText(code), QLatin1String(text));
    }

    // Through the road: rows first, then the summary; code 4 keeps the previous mode text.
    funds::HoldDetailContext() = {QStringLiteral("INV0001"), QStringLiteral("ARVGRD"),
                                  QStringLiteral("FOL123")};
    auto& d = forms::FormRegistry::Get<frmMFHoldDetails>();
    notification::Road().UIHOLRECP.push(txn("B", "100", "1000"));
    notification::Road().UIHOLRECP.push(txn("S", "20", "250"));
    using S = rec::HoldingDetailRec;
    // The summary has its own record type and mailbox, apart from the transaction rows. One
    // dispatch delivers both.
    auto summary = Blank<notification::HoldingDetailItem, S>(offsetof(S, UniqueSymbol));
    summary.Nav = 12.3456;
    summary.raw.HoldingType = 1;
    summary.text(&S::UnitsHeld) = QStringLiteral("80");
    summary.text(&S::HoldingValue) = QStringLiteral("987.648");
    summary.text(&S::FirstName) = QStringLiteral("Ravi Kumar");
    summary.text(&S::AppPan1) = QStringLiteral("ABCDE1234F");
    summary.text(&S::ROI) = QStringLiteral("4.5");
    notification::Road().UIHOLDETQRYP.push(summary);
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(d.grdThis()->table().recordCount(), 2);
    EXPECT_EQ(d.labels().lblMHold->text(), "Joint");
    // Each figure has its own number of decimals: three for units, two for the value (987.648
    // becomes 987.65) and four for the current NAV, while ROI is shown as received.
    EXPECT_EQ(d.labels().lblUHeld->text(), "80.000");
    EXPECT_EQ(d.labels().lblVHold->text(), "987.65");
    EXPECT_EQ(d.labels().lblCNAV->text(), "12.3456");
    EXPECT_EQ(d.labels().lblFNum->text(), "FOL123");
    EXPECT_EQ(d.labels().lblROI->text(), "4.5");
    const int sunit = d.grdThis()->columnByField(QStringLiteral("SUnit"));
    // The footer adds the column as shown: 100 from the B row plus 0 from the S row, whose 20
    // units stand under RUnit.
    EXPECT_DOUBLE_EQ(d.grdThis()->footerValue(sunit), 100.0);
    // ModeOfHoldingText gives an empty text for 4, and the window then leaves the label alone, so
    // the earlier "Joint" stays.
    summary.raw.HoldingType = 4;
    notification::Road().UIHOLDETQRYP.push(summary);
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(d.labels().lblMHold->text(), "Joint");
}

TEST_F(FundBooks, SystematicCodesAndRowTexts) {
    // The box text is turned into the kind of query to send. A text outside the three known
    // choices falls back to 3.
    for (const auto& [choice, code] :
         {std::pair{"SIP", 13}, std::pair{"STP", 16}, std::pair{"SWP", 17}, std::pair{"XYZ", 3}}) {
        EXPECT_EQ(funds::SysTxnTypeCode(QLatin1String(choice)), code) << choice;
    }
    // These are the codes a query asks with. They differ from the statuses the rows come back
    // with, where 0 is active, 1 cancelled and 2 completed, as the table further down shows.
    for (const auto& [choice, code] : {std::pair{"All", 16}, std::pair{"Active", 1},
                                       std::pair{"Cancelled", 3}, std::pair{"Completed", 11}}) {
        EXPECT_EQ(funds::SysStatusCode(QLatin1String(choice)), code) << choice;
    }
    using S = rec::SystematicOrderRowRec;
    const auto plan = [](int32_t status, const char* freq) {
        auto item = Blank<notification::SystematicItem, S>(offsetof(S, SDay));
        item.raw.SysStatus = status;
        item.raw.RegDt = 20240102;
        item.raw.LTxnDt = 0;
        item.raw.Period = 12;
        item.raw.BalTxn = 7;
        item.text(&S::Freq) = QLatin1String(freq);
        item.text(&S::Amt) = QStringLiteral("123.45");
        item.text(&S::TxnNo) = QStringLiteral("SIP00042");
        return item;
    };
    // Each case changes one input and looks at one field. An active plan alone among those tried
    // has "C" under Action. An unknown status leaves Status out, whereas an unknown frequency
    // gives an empty text. A date of 0 becomes empty instead of a made-up day.
    const struct {
        int32_t status;
        const char* freq;
        const char* box;
        const char* field;
        const char* expected;
    } cases[] = {
        {0, "M", "INV1", "Status", "Active"},    {0, "M", "INV1", "Action", "C"},
        {1, "M", "INV1", "Status", "Cancelled"}, {1, "M", "INV1", "Action", "<unset>"},
        {2, "M", "INV1", "Status", "Completed"}, {5, "M", "INV1", "Status", "<unset>"},
        {0, " M ", "INV1", "Freq", "Monthly"},   {0, "F", "INV1", "Freq", "Fortnightly"},
        {0, "A", "INV1", "Freq", "Yearly"},      {0, "Z", "INV1", "Freq", ""},
        {0, "M", " INV1 ", "CID", "INV1"},       {0, "M", "ALL", "CID", " "},
        {0, "M", "INV1", "RegDt", "02/01/2024"}, {0, "M", "INV1", "LTxnDt", ""},
        {0, "M", "INV1", "Amt", "123.45"},       {0, "M", "INV1", "Period", "12"},
        {0, "M", "INV1", "BalTxn", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(funds::SysOrderRowValues(plan(c.status, c.freq), QLatin1String(c.box)),
                          c.field),
                  QLatin1String(c.expected))
            << c.field << " " << c.status;
    }
}

TEST_F(FundBooks, SystematicRefreshAndPlanCancel) {
    auto& b = Open<frmMFSysOrderBook>();
    Subscribe("MFSYSORDBK");
    Subscribe("MFSYSORDCANQ");
    // Blanks only: the grid is emptied, the message shows, nothing goes out.
    b.edtClientID()->setText(QStringLiteral("   "));
    b.edtClientID()->list().hide();
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Enter Investor ID.");
    EXPECT_TRUE(Log().empty());
    b.dtPickStartDt()->setDate(QDate::currentDate().addDays(1));
    b.edtClientID()->setText(QStringLiteral("ALL"));
    b.edtClientID()->list().hide();
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "From Date Should be Less than To Date");
    EXPECT_TRUE(Log().empty());

    // Both dates on the same day must pass: the check refuses a start later than the end, not an
    // equal one.
    b.dtPickStartDt()->setDate(QDate::currentDate());
    b.cmbTxnType()->setListIndex(1);  // STP
    b.cmbStatus()->setListIndex(0);   // All
    b.cmdrefresh_Click();
    ASSERT_EQ(Log().size(), 1U);
    EXPECT_EQ(Log()[0].topic, "MFSYSORDBK");
    const rec::FundQueryRec q = QueryOf(Log()[0]);
    // The two 16s have different sources: QueryKind is the code of STP and IpoStatus the code of
    // "All". Changing one choice must not move the other field.
    EXPECT_EQ(q.QueryKind, 16);
    EXPECT_EQ(q.IpoStatus, 16);
    EXPECT_EQ(q.PaymentMode, 5);
    // Unused texts go out as one blank in this book. "ALL" is sent as it stands in the client code
    // at position 4, and position 8 holds "N".
    EXPECT_EQ(Log()[0].texts, QStringList({" ", " ", " ", " ", "ALL", " ", "0", " ", "N"}));
    EXPECT_TRUE(b.querying());
    EXPECT_TRUE(b.closeButtonEnabled());  // this book leaves the close box alone

    using S = rec::SystematicOrderRowRec;
    // The status is left at zero, which the row shows as Active, so this plan can be cancelled.
    auto active = Blank<notification::SystematicItem, S>(offsetof(S, SDay));
    active.text(&S::TxnNo) = QStringLiteral("STP7");
    active.text(&S::SName) = QStringLiteral("Arvan Liquid Fund");
    // A copy that differs in status and number alone, so a different outcome of the clicks below
    // can come from nothing else.
    auto done = active;
    done.raw.SysStatus = 2;
    done.text(&S::TxnNo) = QStringLiteral("STP8");
    notification::Road().UIMFSYSORBRES.push(active);
    notification::Road().UIMFSYSORBRES.push(done);
    notification::DispatchNotify(0, 0);
    // The clicks below point at rows 0 and 1, so the test stops here if either is missing.
    ASSERT_EQ(b.grdThis()->table().recordCount(), 2);
    notification::QueryEnd(notification::kSystematicBook);
    EXPECT_FALSE(b.querying());

    // "C" of the completed plan's row: nothing; No: nothing; Yes: one cancel of kind 15.
    PointAt(b, *b.grdThis(), 1, "Action");
    b.grdThis_OnClick();
    PointAt(b, *b.grdThis(), 0, "SName");
    b.grdThis_OnClick();
    EXPECT_EQ(Log().size(), 1U);
    PointAt(b, *b.grdThis(), 0, "Action");
    // The answer is scripted before the click, because the message box opens and is answered
    // inside the call.
    prompt_.answerMessage(prompt::vbNo);
    b.grdThis_OnClick();
    EXPECT_EQ(prompt_.messageTexts().back(), "Are you sure you want to Cancel");
    EXPECT_EQ(Log().size(), 1U);
    prompt_.answerMessage(prompt::vbYes);
    b.grdThis_OnClick();
    ASSERT_EQ(Log().size(), 2U);
    EXPECT_EQ(Log()[1].topic, "MFSYSORDCANQ");
    // The plan number identifies what to cancel; the client code goes out as a blank.
    EXPECT_EQ(Log()[1].texts, QStringList({"15", " ", "STP7"}));
    // Sending the request does not touch the row. It keeps its old status, since nothing has
    // confirmed the cancel yet.
    EXPECT_EQ(b.grdThis()->valueAt(0, QStringLiteral("Status")).toString(), "Active");
}

// Covers the trail from the texts of single events to the window, including the reject reason
// behind a double click.
TEST_F(FundBooks, TrailTextsAndRejectReason) {
    using H = rec::FundHistoryRowRec;
    // Builds one event. Date1 and the time argument make the stamp under test; Date2 and the
    // exchange time are fixed, so the second stamp is the same throughout.
    const auto event = [](int32_t code, int32_t date, const char* time, const char* reject) {
        auto item = Blank<notification::FundHistoryItem, H>(offsetof(H, HistCaption));
        item.raw.OrderEvent = code;
        item.raw.Date1 = date;
        item.raw.Date2 = 20240115;
        item.text(&H::PelkTimestamp) = QLatin1String(time);
        item.text(&H::ExchangeTimestamp) = QStringLiteral("101502123");
        item.text(&H::HistCaption) = QStringLiteral("EX778");
        item.text(&H::Text16) = QStringLiteral("DLR1");
        item.text(&H::Text36) = QLatin1String(reject);
        item.text(&H::HistUnit) = QStringLiteral("12.5");
        return item;
    };
    // A time of five digits lacks its leading zero: 93015 is 09:30:15. Nine digits end in
    // milliseconds, which are dropped. A date that is not eight digits long or a time that is too
    // short becomes empty, while the blank between the halves stays.
    const struct {
        int32_t date;
        const char* time;
        const char* stamp;
    } stamps[] = {
        {20240115, "93015", "15/01/2024 09:30:15"},
        {20240115, "101502", "15/01/2024 10:15:02"},
        {20240115, "101502123", "15/01/2024 10:15:02"},
        {2024011, "101502", " 10:15:02"},
        {20240115, "12", "15/01/2024 "},
    };
    for (const auto& s : stamps) {
        EXPECT_EQ(ValueOf(funds::TrailRowValues(event(2, s.date, s.time, "0")), "Pelk TimeStamp"),
                  QLatin1String(s.stamp))
            << s.time;
    }
    const auto v = funds::TrailRowValues(event(24, 20240115, "93015", "0"));
    EXPECT_EQ(ValueOf(v, "OrderEvent"), "R & T Rejected");
    EXPECT_EQ(ValueOf(v, "Exch TimeStamp"), "15/01/2024 10:15:02");
    EXPECT_EQ(ValueOf(v, "SenderID"), "DLR1");
    // The reject code arrives as text. Blanks around it are ignored, an empty or non-numeric text
    // counts as 0, and a fraction is rounded, not cut: 16.6 gives 17.
    for (const auto& [text, code] :
         {std::pair{"0", 0}, std::pair{"", 0}, std::pair{"-3", -3}, std::pair{"abc", 0},
          std::pair{" 17 ", 17}, std::pair{"16.6", 17}}) {
        EXPECT_EQ(funds::RejectCodeOf(QLatin1String(text)), code) << text;
    }

    // A second order's trail starts empty; an event outside the table adds no row.
    auto& t = forms::FormRegistry::Get<frmMFOrderTrail>();
    t.PrepareForOrder(QStringLiteral("Arvan Growth"), QStringLiteral("MF1"),
                      QStringLiteral("Purchase"));
    notification::Road().UIMFORDHISP.push(event(0, 20240115, "93015", "0"));
    notification::Road().UIMFORDHISP.push(event(99, 20240115, "93015", "0"));
    // Event 99 adds nothing, so this third event lands in row 1, behind event 0 in row 0. The
    // double clicks below rely on that numbering.
    notification::Road().UIMFORDHISP.push(event(16, 20240115, "93016", "4021"));
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(t.grdHist()->table().recordCount(), 2);
    EXPECT_EQ(t.lblSender()->text(), "EX778");
    EXPECT_TRUE(settings_.log.contains("OrderEvent16"));
    // Code 0 opens nothing; 4021 shows the settings store's text, here the one of a code its
    // table (not loaded) lacks.
    const auto modals = [&] {
        // Counts the modal windows shown so far. It reads the prompt's calls anew each time it is
        // run, so it can be repeated after further clicks.
        return std::count_if(prompt_.calls().begin(), prompt_.calls().end(), [](const auto& c) {
            return c.kind == uitest::ScriptedPrompt::Kind::Modal;
        });
    };
    t.grdHist()->setFocusedRow(0);
    t.grdHist_OnDblClick();
    EXPECT_EQ(modals(), 0);
    QString shown;
    // The handler runs while the modal window is up. It has to read the text there and then hide
    // the window, so that the double click can return. The cast holds because the reject reason is
    // the modal window this double click opens.
    prompt_.onModal([&](forms::FormBase& f) {
        shown = static_cast<frmMFRejectReason&>(f).RTBox()->toPlainText();
        f.Hide();
    });
    t.grdHist()->setFocusedRow(1);
    t.grdHist_OnDblClick();
    EXPECT_EQ(shown, "Unkown Error");
    // Preparing the window for the next order must drop the rows of the last one, or two orders'
    // events would stand mixed in one trail.
    t.PrepareForOrder(QStringLiteral("Bhor Income"), QStringLiteral("MF2"),
                      QStringLiteral("Redeem"));
    EXPECT_EQ(t.grdHist()->table().recordCount(), 0);
    // Esc in the window empties the trail and hides it; the window stays for the next order.
    notification::Road().UIMFORDHISP.push(event(2, 20240115, "93015", "0"));
    notification::DispatchNotify(0, 0);
    t.Show();
    uitest::ProcessEventsFor(20);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(t.widget(), &esc);
    EXPECT_FALSE(t.Visible());
    EXPECT_EQ(t.grdHist()->table().recordCount(), 0);
    // The same object is still registered: the window was hidden, not unloaded, so the reference t
    // remains valid after Esc.
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderTrail")), &t);
}

// Checks the order detail's text helpers first, then a switch order with cheque payment, the
// change between payment kinds, and an order of one scheme.
TEST_F(FundBooks, OrderDetailLegsPaymentAndRows) {
    // An amount other than zero wins and is grouped with two decimals. Without one the units are
    // shown as received. When both are zero the order covers the whole holding, and the text says
    // so in place of a number.
    const struct {
        const char* amount;
        const char* units;
        const char* value;
        const char* caption;
    } amounts[] = {{"2500", "0", "2,500.00", "Order Amount"},
                   {"0", "12.5", "12.5", "Order Value"},
                   {"0", "0", "Entire Investment", "Order Value"}};
    for (const auto& a : amounts) {
        const auto r = funds::LegAmount(QLatin1String(a.amount), QLatin1String(a.units));
        EXPECT_EQ(r.value, QLatin1String(a.value));
        EXPECT_EQ(r.caption, QLatin1String(a.caption));
    }
    // The number beside the text selects the payment grid: 1 is grdPayHist, 2 is grdHist, 0 hides
    // both and -1 leaves what is shown as it is. An unknown kind reads "NA" and hides both.
    for (const auto& [kind, text, grid] :
         {std::tuple{0, "Online Transfer", 1}, std::tuple{1, "Investment Account", 0},
          std::tuple{2, "Cheque", 2}, std::tuple{3, "DD", 2},
          std::tuple{4, "Third Party Transfer", -1}, std::tuple{9, "NA", 0}}) {
        EXPECT_EQ(funds::PaymentKindView(kind).text, QLatin1String(text));
        EXPECT_EQ(funds::PaymentKindView(kind).grid, grid);
    }
    // The bank number is trimmed before the lookup, and a number outside the list gives an empty
    // name.
    EXPECT_EQ(funds::TransferBankName(QStringLiteral(" 18 ")), "IDBI");
    EXPECT_EQ(funds::TransferBankName(QStringLiteral("7")), "");

    auto& d = Open<frmMFOrderDetail>();
    // The order's heading data are set before its legs arrive; the second scheme is the one the
    // switch goes into, and it names the second leg.
    d.PrepareForOrder(QStringLiteral("Arvan Growth Fund - Direct Plan"), QStringLiteral("F000123"),
                      QStringLiteral("DLR1"), QStringLiteral("Switch"), QStringLiteral("No"),
                      QStringLiteral("Arvan Liquid Fund - Direct Plan"));
    using L = rec::FundOrderLegRec;
    const auto leg = [](int32_t no, int32_t status, const char* sub) {
        auto item = Blank<notification::FundOrderLegItem, L>(offsetof(L, TxnSubType));
        item.raw.LegNo = no;
        item.raw.LegStatus = status;
        item.text(&L::TxnSubType) = QLatin1String(sub);
        item.text(&L::Amount) = QStringLiteral("1000");
        item.text(&L::RegProdCode) = QStringLiteral("P1");
        return item;
    };
    // A switch: leg 1 named from the fund order statuses, leg 2 from the leg statuses.
    notification::Road().UIORDDETLEG.push(leg(1, 3, "SO"));
    notification::Road().UIORDDETLEG.push(leg(2, 3, "SI"));
    using C = rec::ChequeRec;
    auto cheque = Blank<notification::ChequeItem, C>(offsetof(C, DrawnBank));
    cheque.raw.OutStation = 4;
    cheque.raw.ChequeDate = 20240110;
    cheque.text(&C::DrawnBank) = QStringLiteral("Sahyadri Bank");
    cheque.text(&C::BranchName) = QStringLiteral("Kothrud");
    cheque.text(&C::ChequeNo) = QStringLiteral("004417");
    notification::Road().UIPODETBQRYRP.push(cheque);
    cheque.raw.OutStation = 1;
    notification::Road().UIPODETBQRYRP.push(cheque);
    // Cheque rows are routed by who asked for them, so the fund window is named as the receiver
    // before the dispatch that delivers them.
    notification::AskChequeDetailsFor(notification::ChequeDetailsFor::Fund);
    using D = rec::FundOrderDetailRec;
    auto detail = Blank<notification::FundOrderDetailItem, D>(offsetof(D, Text8));
    // Indicator 2 means payment by cheque, and with it the window must bring up grdHist, where the
    // two cheques above appear.
    detail.raw.ChequeIndicator = 2;
    detail.raw.Int4 = 20240111;
    detail.text(&D::Text8) = QStringLiteral("MF77");
    detail.text(&D::Text12) = QStringLiteral("Ravi Kumar");
    detail.text(&D::Text16) = QStringLiteral("Sahyadri Bank");
    detail.text(&D::Text20) = QStringLiteral("Kothrud, Pune");
    detail.text(&D::Text36) = QStringLiteral("004512300078");
    detail.text(&D::Text44) = QStringLiteral("TXN220915");
    detail.text(&D::Text48) = QStringLiteral("EX24011100077");
    notification::Road().UIPODETQRYRP.push(detail);
    // One dispatch delivers what four mailbox types hold here: both legs, both cheques and the
    // detail.
    notification::DispatchNotify(0, 0);
    // Both legs carry status 3, yet it reads "Cancelled" on the first and "Executed" on the
    // second, because each leg of a switch uses its own table.
    EXPECT_EQ(d.labels().lblStatus->text(), "Cancelled");
    EXPECT_EQ(d.labels().lblStatus1->text(), "Executed");
    EXPECT_EQ(d.labels().lblSP->text(), "SO");
    EXPECT_TRUE(d.secondLegShown());
    EXPECT_FALSE(d.schemeRowCollapsed());
    EXPECT_EQ(d.labels().lblPayment->text(), "Cheque");
    EXPECT_EQ(d.labels().lblTrDt->text(), "11/01/2024");
    EXPECT_TRUE(d.grdHist()->isVisible());
    EXPECT_FALSE(d.grdPayHist()->isVisible());
    ASSERT_EQ(d.grdHist()->table().recordCount(), 2);
    // The out-station field is a code: 4 is shown as YES and 1 as NO.
    EXPECT_EQ(d.grdHist()->valueAt(0, QStringLiteral("Out Station Cheque")).toString(), "YES");
    EXPECT_EQ(d.grdHist()->valueAt(1, QStringLiteral("Out Station Cheque")).toString(), "NO");
    uitest::ProcessEventsFor(60);
    // The picture is for looking at. Its saving is not checked, so the test does not fail when the
    // file cannot be written.
    d.widget()->grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmMFOrderDetail_switch.png"));

    // Payment from the investment account shows no grid; a third-party transfer changes none.
    detail.raw.ChequeIndicator = 1;
    notification::Road().UIPODETQRYRP.push(detail);
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(d.labels().lblPayment->text(), "Investment Account");
    EXPECT_FALSE(d.grdHist()->isVisible());
    EXPECT_FALSE(d.grdPayHist()->isVisible());
    // The two details arrive in one dispatch and are handled in order. Indicator 0 brings up
    // grdPayHist; 4 then changes the payment text and leaves that grid showing.
    detail.raw.ChequeIndicator = 0;
    notification::Road().UIPODETQRYRP.push(detail);
    detail.raw.ChequeIndicator = 4;
    notification::Road().UIPODETQRYRP.push(detail);
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(d.labels().lblPayment->text(), "Third Party Transfer");
    EXPECT_TRUE(d.grdPayHist()->isVisible());
    EXPECT_FALSE(d.grdHist()->isVisible());

    // One scheme: the header's first row goes, one leg row without a marker.
    d.labels().lblType->setText(QStringLiteral("Purchase"));
    notification::Road().UIORDDETLEG.push(leg(1, 3, " "));
    notification::DispatchNotify(0, 0);
    EXPECT_TRUE(d.schemeRowCollapsed());
    EXPECT_FALSE(d.secondLegShown());
    // Status 3 was "Cancelled" on the first leg of the switch; on an order of one scheme the same
    // code reads "Executed".
    EXPECT_EQ(d.labels().lblStatus->text(), "Executed");
    EXPECT_EQ(d.labels().lblSIName->text(), "Arvan Growth Fund - Direct Plan");
}

// On a large screen the detail is as high as the design's times the screen's height ratio, its
// panels reaching down to the Close button; a payment grid then takes the room added below.
TEST_F(FundBooks, OrderDetailScalesWithTheScreenWithoutAnEmptyBand) {
    struct Pinned {
        // The screen size is pinned before the window is made, since the window scales itself to
        // it. The destructor lifts the override even when an ASSERT leaves the test early.
        Pinned() { forms::SetScreenSizeOverride(QSize(1920, 1080)); }
        ~Pinned() { forms::SetScreenSizeOverride(std::nullopt); }
    } pinned;
    // Open is not used here: it would force a size, and the size the window chooses for itself is
    // what is being checked.
    auto& d = forms::FormRegistry::Get<frmMFOrderDetail>();
    d.Show();
    uitest::ProcessEventsFor(40);
    QWidget* client = d.widget();
    const auto lowest = [client](const QWidget* w) {
        // Gives the bottom edge of a nested widget in the window's own coordinates, however deep
        // the panels lie, so it can be compared with the client height.
        return w->mapTo(client, QPoint(0, w->height())).y();
    };
    const int designClient = 302;
    // 302 x 1080 / 786 is about 415. The tolerance of a tenth of the design height, about 30,
    // leaves room for rounding and for parts that do not scale evenly.
    EXPECT_NEAR(client->height(), designClient * 1080.0 / 786, designClient * 0.1);
    const auto* close = client->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(close, nullptr);
    EXPECT_GE(lowest(close), client->height() - 8);
    const int withoutGrid = client->height();

    using D = rec::FundOrderDetailRec;
    auto detail = Blank<notification::FundOrderDetailItem, D>(offsetof(D, Text8));
    detail.raw.ChequeIndicator = 2;
    notification::Road().UIPODETQRYRP.push(detail);
    notification::DispatchNotify(0, 0);
    uitest::ProcessEventsFor(40);
    ASSERT_TRUE(d.grdHist()->isVisible());
    // The window must grow for the grid, by at least 130, and not squeeze the panels to make room
    // for it.
    EXPECT_GE(client->height(), withoutGrid + 130);
    EXPECT_GE(lowest(d.grdHist()), client->height() - 8);
    // Paid from the account again: back to the panels alone.
    detail.raw.ChequeIndicator = 1;
    notification::Road().UIPODETQRYRP.push(detail);
    notification::DispatchNotify(0, 0);
    uitest::ProcessEventsFor(40);
    // Growing and shrinking must cancel out. A leftover beyond 2 pixels would add up with each
    // change of payment kind.
    EXPECT_NEAR(client->height(), withoutGrid, 2);
    EXPECT_GE(lowest(close), client->height() - 8);
}

TEST_F(FundBooks, DepositoryRowsAndRefresh) {
    using H = rec::FundHoldingRec;
    auto item = Blank<notification::FundHoldingItem, H>(offsetof(H, Value1));
    // The NAV arrives as a whole number of ten-thousandths: 123450 is 12.3450. The units are
    // formatted to three decimals, while the present value is passed on as received.
    item.raw.Nav = 123450;
    item.raw.NavDate = 20080131;
    item.text(&H::Value2) = QStringLiteral("1500");
    item.text(&H::Value1) = QStringLiteral("18517.5");
    item.text(&H::SchemeName) = QStringLiteral("Arvan Growth Fund - Direct Plan");
    auto v = funds::DPHoldingValues(item);
    EXPECT_EQ(ValueOf(v, "NAVDate"), "12.3450 / 31/01/2008");
    EXPECT_EQ(ValueOf(v, "Ben"), "1,500.000");
    EXPECT_EQ(ValueOf(v, "PVal"), "18517.5");
    EXPECT_EQ(ValueOf(v, "Scheme Name"), "Arvan Growth Fund - Direct Plan");
    item.raw.NavDate = 0;
    // A date of 0 gives no date text, but the separator with its blank stays after the NAV.
    EXPECT_EQ(ValueOf(funds::DPHoldingValues(item), "NAVDate"), "12.3450 / ");

    auto& w = Open<frmMFDP>();
    Subscribe("STKMFQ");
    w.cmbInvestorID()->setText(QStringLiteral("  "));
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Enter Investor ID.");
    EXPECT_TRUE(Log().empty());
    w.cmbInvestorID()->setText(QStringLiteral(" INV0001 "));
    w.cmbInvestorID()->list().hide();
    w.cmdrefresh_Click();
    ASSERT_EQ(Log().size(), 1U);
    // The investor code is sent without the blanks around it.
    EXPECT_EQ(Log()[0].texts, QStringList({"12", "0", "INV0001"}));
    EXPECT_TRUE(w.querying());
    EXPECT_EQ(notification::PendingQuery(notification::kFundDpHoldings), 22);
    // This item still has the date set to 0 above, which is why the log is expected to show 0. The
    // log takes the raw numbers, so the NAV appears there as 123450.
    notification::Road().STKMFRSP.push(item);
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(w.grdThis()->table().recordCount(), 1);
    EXPECT_TRUE(settings_.log.contains("NAV-->123450"));
    EXPECT_TRUE(settings_.log.contains("NAV DT-->0"));
    notification::QueryEnd(notification::kFundDpHoldings);
    EXPECT_FALSE(w.querying());
    // Esc hides and keeps the rows.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(w.widget(), &key);
    EXPECT_FALSE(w.Visible());
    // Unlike the order trail, which Esc empties, this window keeps its rows for the next time it
    // is shown.
    EXPECT_EQ(w.grdThis()->table().recordCount(), 1);
}

TEST_F(FundBooks, BadLayoutFileAndEmptyExport) {
    // A layout file that is no layout: the built-in columns, no message.
    const QString path = session::ConfigFilePath(QStringLiteral("MFHoldbk"));
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("not a layout\x01\x02");
        }
    }
    auto& b = Open<frmMFHoldingBook>();
    // The count and a caption together show that the built-in columns are in use, and not a partly
    // read layout.
    EXPECT_EQ(b.grdHold()->columnCount(), static_cast<int>(frmMFHoldingBook::Columns().size()));
    EXPECT_EQ(b.grdHold()->column(b.grdHold()->columnByField(QStringLiteral("NPL"))).caption,
              "Notional Profit/Loss");
    // The configuration folder outlives the test, so the file is removed or the next opening of
    // the book would meet it.
    QFile::remove(path);
    b.cmdExport_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "No Records available to Export");
    auto& s = Open<frmMFSysOrderBook>();
    s.cmdExport_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "No Records available to Export");
    // The filter button relabels and switches the row.
    s.cmdShowFilter_Click();
    // The button names what the next click will do, hence "Hide Filter" once the filter row is on.
    EXPECT_EQ(s.cmdShowFilter()->text(), "Hide Filter");
    EXPECT_TRUE(s.grdThis()->filterActive());
}

TEST_F(FundBooks, ClosingUnloadsTheHoldingAndSystematicBooks) {
    // This state is shared by the whole process, so it is set here and not taken from whatever ran
    // before.
    mdlMainGenericCode::State().LoggedOff = false;
    for (const char* name : {"frmMFHoldingBook", "frmMFSysOrderBook"}) {
        // A window already in the registry is used as it is; otherwise the shell makes it by its
        // name. Both ways yield the registered object that is compared below.
        forms::FormBase* w = forms::FormRegistry::FindByName(QLatin1String(name));
        if (w == nullptr) {
            w = mdlMainGenericCode::Window(QLatin1String(name));
        }
        ASSERT_NE(w, nullptr) << name;
        w->Show();
        // The layout flag belongs to the frame class that both books' widgets share. The cast
        // gives null for any other widget, and the test then stops before using it.
        auto* frame = dynamic_cast<funds::FundBookFrame*>(w->widget());
        ASSERT_NE(frame, nullptr);
        // A changed layout asks; Cancel keeps the window, No lets it go and it is unloaded.
        frame->LayoutChanged = true;
        // The answer must be waiting before close is called, as the question is asked during it.
        prompt_.answerMessage(prompt::vbCancel);
        w->widget()->close();
        EXPECT_EQ(prompt_.messageTexts().back(),
                  "Do you want to save the current layout of the Book?");
        ASSERT_EQ(forms::FormRegistry::FindByName(QLatin1String(name)), w) << name;
        EXPECT_TRUE(w->Visible()) << name;
        // The flag is set again so that the second close asks whatever the cancelled one did to
        // it.
        frame->LayoutChanged = true;
        prompt_.answerMessage(prompt::vbNo);
        w->widget()->close();
        // Events are run so that the unloading can finish. From here on w and frame may point to
        // destroyed objects, so the check goes by name and does not touch them.
        uitest::ProcessEventsFor(20);
        EXPECT_EQ(forms::FormRegistry::FindByName(QLatin1String(name)), nullptr) << name;
    }
}

}  // namespace
