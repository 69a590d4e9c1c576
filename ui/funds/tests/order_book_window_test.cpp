// The fund order book without a server: the filter codes, the row texts, the query record and
// its refusals, the M and C gates and what a cancel sends, and the close and export frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "funds/BookFilterCodes.h"
#include "funds/frmMFOrdModify.h"
#include "funds/frmMFOrderBook.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using F = rec::FundOrderRowRec;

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

// A null pointer gives a null QString, which compares equal to an empty one, so a text that was
// never set and a text sent as "" look alike in the tests. A single blank stays distinct from
// both.
QString Text(const char16_t* p) {
    return p == nullptr ? QString() : QString::fromUtf16(p);
}

// What the bus delivered, with the texts read while they were valid.
struct Sent {
    QString topic;
    QByteArray data;
    QStringList texts;
};
// Record holds this around its push, so two deliveries arriving on different threads cannot grow
// the vector at the same time.
std::mutex gLock;
// The static vector is built on first use and outlives each test, which is why SetUp has to empty
// it.
std::vector<Sent>& Log() {
    static std::vector<Sent> sent;
    return sent;
}
// Bus callback shared by the recorded topics. It copies the raw bytes of the record, and for the
// two topics it knows it also follows the text pointers now, because the pointers kept in the
// copied bytes must not be followed after the call returns.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    Sent s{QString::fromUtf16(topic),
           QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)),
           {}};
    if (s.topic == QLatin1String("UIIPOQRYRQ")) {
        const auto* q = static_cast<const rec::FundQueryRec*>(data);
        // The order of this list is the order of the expected texts in the refresh test:
        // ClientCode is the fifth, ResumeTime the seventh, ZeroHoldFlag the ninth. Moving a field
        // here shifts the comparison there.
        for (char16_t* t : {q->Symbol, q->IssueName, q->SchemeName, q->OrderNo, q->ClientCode,
                            q->ResumeNo, q->ResumeTime, q->ExchangeRefNo, q->ZeroHoldFlag}) {
            s.texts << Text(t);
        }
    } else if (s.topic == QLatin1String("IPMFORMQ")) {
        const auto* r = static_cast<const rec::FundOrderEntryRec*>(data);
        s.texts = {Text(r->ClientId), Text(r->SchemeName), Text(r->Units), Text(r->Amount)};
    }
    const std::lock_guard lock(gLock);
    Log().push_back(std::move(s));
    return 0;
}

// The default is a BSE row with status 0, and a test names just the fields it changes. Designated
// initializers must follow the declaration order, so reordering these members breaks the rows
// written in the tests.
struct RowSpec {
    int32_t type = 0, mode = 0, status = 0, payment = 1;
    const char* exch = "BSE";
    const char* app = "A100";
    const char* order = "MF1";
    const char* units = "0";
    const char* amount = "5000";
    const char* div = "Y";
    const char* delivery = "D";
};

// Builds a book row as the notification queue carries it: numbers go into the raw record, texts
// into a separate list. Texts not set here stay null strings.
notification::FundOrderItem Row(const RowSpec& s) {
    notification::FundOrderItem item;
    item.raw.TransType = s.type;
    item.raw.OrderMode = s.mode;
    item.raw.OrderStatus = s.status;
    item.raw.PaymentMode = s.payment;
    item.raw.OrderDt = 20240115;
    item.raw.OrderDate = 20240115;
    item.firstText = offsetof(F, Exch);
    // One slot for each pointer from Exch to the end of the record; with 8-byte pointers, 160
    // bytes would give 20 slots. The count is right only while nothing but text pointers follows
    // Exch. The slots must exist before the text() assignments below write into them.
    item.texts.assign((sizeof(F) - offsetof(F, Exch)) / sizeof(char16_t*), QString());
    item.text(&F::Exch) = QLatin1String(s.exch);
    item.text(&F::AppType) = QLatin1String(s.app);
    item.text(&F::OrderID) = QLatin1String(s.order);
    item.text(&F::SName) = QStringLiteral("Arvan Growth, Direct");
    item.text(&F::Unit) = QLatin1String(s.units);
    item.text(&F::Amt) = QLatin1String(s.amount);
    item.text(&F::OrderTime) = QStringLiteral("101502");
    item.text(&F::DivOpt) = QLatin1String(s.div);
    item.text(&F::ClientID) = QStringLiteral("INV0001");
    item.text(&F::SenderUser) = QStringLiteral("DLR1");
    item.text(&F::DeliveryMode) = QLatin1String(s.delivery);
    return item;
}

// Runs the real book form against replaced surroundings: settings, message prompts and bus
// recorders are fixture members, while the forms and the notification pump are set up and taken
// down around each test.
class FundOrderBook : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record); }
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        // The session is shared by the whole process, so the value is set here and not taken from
        // whatever ran before.
        session::Session().InvestorLogin = false;
        notification::NotifyPump::Install();
        Log().clear();
    }
    void TearDown() override {
        // The forms go first, while the pump is still installed and the fixture members still
        // exist; those are destroyed after TearDown, so closing forms still meets the test's
        // settings and prompt.
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
    }
    frmMFOrderBook& Book() {
        auto& b = forms::FormRegistry::Get<frmMFOrderBook>();
        b.Show();
        b.widget()->resize(1800, 400);
        // Lets the show and resize events run, so that the grid has its final geometry before a
        // test measures cells.
        uitest::ProcessEventsFor(50);
        return b;
    }
    // Queues the rows and then dispatches once for the whole batch. The dispatch fills the grid
    // before it returns, so callers can check the record count on the next line.
    static void Deliver(std::initializer_list<RowSpec> rows) {
        for (const RowSpec& r : rows) {
            notification::Road().UIPOQRYRP.push(Row(r));
        }
        notification::DispatchNotify(0, 0);
    }
    // Clicks the cell of a field in a table row.
    static void ClickCell(frmMFOrderBook& b, int row, const char* field) {
        // Takes the row as a table row and turns it into a view row for the model index. No mouse
        // event is sent: the pointer position and the focused row are set by hand, and then the
        // click handler is called directly.
        grid::DataGrid& g = *b.grdThis();
        const int c = g.columnByField(QLatin1String(field));
        const QModelIndex index = g.view()->model()->index(g.viewRow(row), c);
        // visualRect depends on the scroll position, so the cell is brought into view and the
        // events are run before its rectangle is read.
        g.view()->scrollTo(index);
        uitest::ProcessEventsFor(20);
        const QRect r = g.view()->visualRect(index);
        // The rectangle is in viewport coordinates while the pointer is set relative to the grid,
        // hence the mapping.
        b.setPointer(g.view()->viewport()->mapTo(&g, r.center()));
        g.setFocusedRow(row);
        b.grdThis_OnClick();
    }
    // The message window's fourth log text, where the book's "not sent" error and its line about a
    // sent cancel both appear.
    QString Pane4() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }

    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::BusRecorders recorders_{79};
};

TEST_F(FundOrderBook, FilterChoicesGiveTheirCodes) {
    // Each case pairs a converter with a choice, so one loop covers them all. Different choices
    // may share a code: both rejections give 7, and the row texts tell them apart by exchange. The
    // same choice can also differ by converter: "Exchange Rejected" is 7 in BookStatusCode but 16
    // in FundOrderStatusCodeOf.
    const struct {
        int32_t (*code)(const QString&);
        const char* choice;
        int32_t expected;
    } cases[] = {
        {funds::OrderBookExchangeCode, "NSE", 0},
        {funds::OrderBookExchangeCode, "BSE", 1},
        {funds::OrderBookExchangeCode, "ALL", 5},
        {funds::OrderBookExchangeCode, "RTA", 5},
        {funds::OrderBookDeliveryCode, "Physical", 0},
        {funds::OrderBookDeliveryCode, "Demat", 1},
        {funds::OrderBookDeliveryCode, "ALL", 2},
        // The mode, client type and status codes are shared with the IPO order book, whose
        // combo shows "Online Bank " with a trailing blank and "Accepted" for processed ones.
        {funds::BookModeCode, "ALL", 5},
        {funds::BookModeCode, "Online Bank", 0},
        {funds::BookModeCode, "Online Bank ", 0},
        {funds::BookModeCode, "Third Party Bank Transfer", 2},
        {funds::BookModeCode, "Cheque/DD", 4},
        {funds::BookModeCode, "Investment A/C", 3},
        {funds::BookClientTypeCode, "Registered", 0},
        {funds::BookClientTypeCode, "UnRegistered", 1},
        {funds::BookClientTypeCode, "ALL", 2},
        {funds::BookStatusCode, "ALL", 16},
        {funds::BookStatusCode, "Requested", 0},
        {funds::BookStatusCode, "Accepted", 1},
        {funds::BookStatusCode, "Application Processed", 1},
        {funds::BookStatusCode, "R&T Rejected", 7},
        {funds::BookStatusCode, "Exchange Rejected", 7},
        {funds::BookStatusCode, "Exchange Requested", 15},
        {funds::BookStatusCode, "Bank Requested", 8},
        {funds::BookStatusCode, "Cancel Requested", 12},
        {funds::BookStatusCode, "Cancelled", 3},
        {funds::BookStatusCode, "Modification Requested", 6},
        // The IPO detail query sends the combo's own name, unaliased.
        {funds::FundOrderStatusCodeOf, "Cancelled", 3},
        {funds::FundOrderStatusCodeOf, "Accepted", 16},
        {funds::FundOrderStatusCodeOf, "Exchange Rejected", 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code(QLatin1String(c.choice)), c.expected) << c.choice;
    }
}

TEST_F(FundOrderBook, RowTextsAndMarks) {
    const auto value = [](const books::RowValues& v, const char* field) {
        for (const auto& [f, x] : v) {
            if (f == QLatin1String(field)) {
                return x.toString();
            }
        }
        // A field missing from the row gives this marker and not an empty text; otherwise the
        // cases that expect "" would pass even if the column were gone.
        return QStringLiteral("<none>");
    };
    // Each case starts from the default row. Status 0 on BSE carries the C mark, the same status
    // on RTA carries none; status 7 reads "Exchange Rejected" on NSE and "R&T Rejected" on BSE.
    // Date 20240115 with time 101502 becomes 15/01/2024 10:15:02.
    const struct {
        RowSpec row;
        const char* field;
        const char* expected;
    } cases[] = {
        {{.app = "0"}, "AppType", ""},
        {{.app = " 0 "}, "AppType", ""},
        {{.status = 0, .exch = "RTA"}, "Cancel", ""},
        {{.status = 0, .exch = "RTA"}, "Modify", ""},
        {{.status = 0}, "Cancel", "C"},
        {{.status = 13}, "Modify", "M"},
        {{.status = 3}, "Cancel", ""},
        {{.status = 7, .exch = "NSE"}, "Status", "Exchange Rejected"},
        {{.status = 7, .exch = "BSE"}, "Status", "R&T Rejected"},
        {{.status = 7, .exch = "NSE"}, "Cancel", ""},
        {{.div = "y"}, "DivOpt", "Yes"},
        {{.div = "z"}, "DivOpt", "NA"},
        {{.div = "Q"}, "DivOpt", ""},
        {{.mode = 1}, "Mode", "OffLine"},
        {{.mode = 7}, "Mode", ""},
        {{.delivery = "P"}, "Delivery Mode", "Physical"},
        {{.delivery = "X"}, "Delivery Mode", ""},
        {{.type = 3}, "TransType", "Redeem"},
        {{.type = 11}, "TransType", "SIP"},
        {{}, "DT", "15/01/2024 10:15:02"},
        {{}, "Order Date", "15/01/2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(funds::FundOrderRowValues(Row(c.row)), c.field), QLatin1String(c.expected))
            << c.field << " " << c.row.status;
    }
}

TEST_F(FundOrderBook, RefreshChecksSendsTheRecordAndWaitsForTheEnd) {
    auto& b = Book();
    // From after To: a message and nothing sent; equal dates pass.
    b.dtPickStartDt()->setDate(QDate::currentDate().addDays(1));
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "From Date Should be Less than To Date");
    EXPECT_FALSE(b.querying());
    // Equal dates are shown to pass by the next message being about the investor ID, which is
    // checked after the dates.
    b.dtPickStartDt()->setDate(QDate::currentDate());
    b.edtClientID()->setText(QString());
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Enter Investor ID.");

    // Nobody takes the query: an error line and Refresh back at once.
    if (uitest::BusRecorders::NewToTheBus("UIIPOQRYRQ")) {
        b.edtClientID()->setText(QStringLiteral("INV0001"));
        b.cmdrefresh_Click();
        EXPECT_NE(b.lastSendResult(), 0);
        EXPECT_FALSE(b.querying());
        EXPECT_TRUE(Pane4().contains(QStringLiteral("MF Order Book query not sent")));
    }

    // Must come after the block above, which needs a topic that nobody takes. From here on the
    // recorder accepts the query.
    Subscribe("UIIPOQRYRQ");
    // Gives the grid a row to lose, so the later count of 0 proves that Refresh emptied it.
    Deliver({{.order = "OLD"}});
    ASSERT_EQ(b.grdThis()->table().recordCount(), 1);
    b.edtClientID()->setText(QStringLiteral("   "));  // blanks pass and are sent as "ALL"
    // The one filter moved from its default; it should arrive as status 7, while the others arrive
    // with their codes for "ALL": mode 5, client type 2, exchange 5, delivery 2.
    b.cmbStatus()->setListIndex(b.cmbStatus()->findText(QStringLiteral("Exchange Rejected")));
    b.cmdrefresh_Click();
    ASSERT_EQ(Log().size(), 1U);
    EXPECT_EQ(Log()[0].data.size(), static_cast<int>(sizeof(rec::FundQueryRec)));
    rec::FundQueryRec q{};
    // Copied into a real record to read its numbers. The text pointers in it are no longer valid,
    // so the texts are checked from the recorder's own copies.
    std::memcpy(&q, Log()[0].data.constData(), sizeof q);
    const QDate t = QDate::currentDate();
    EXPECT_EQ(q.QueryKind, 1);
    EXPECT_EQ(q.Segment, 9);
    EXPECT_EQ(q.IpoStatus, 7);
    EXPECT_EQ(q.PaymentMode, 5);
    EXPECT_EQ(q.ClientType, 2);
    EXPECT_EQ(q.Exchange, 5);
    EXPECT_EQ(q.DeliveryMode, 2);
    // Dates travel as one number: 15 January 2024 is 2024 * 10000 + 1 * 100 + 15 = 20240115.
    EXPECT_EQ(q.StartDate, t.year() * 10000 + t.month() * 100 + t.day());
    EXPECT_EQ(q.EndDate, q.StartDate);
    // Unused texts are sent as a single blank, not as null or empty.
    EXPECT_EQ(Log()[0].texts, QStringList({" ", " ", " ", " ", "ALL", " ", "0", " ", "N"}));
    EXPECT_EQ(b.edtClientID()->text(), "ALL");
    EXPECT_EQ(b.grdThis()->table().recordCount(), 0);  // emptied before the rows come
    EXPECT_TRUE(b.querying());
    EXPECT_FALSE(b.closeButtonEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kFundBooks), 19);

    // A second Refresh is impossible; Esc does nothing while the query runs.
    b.cmdrefresh_Click();
    EXPECT_EQ(Log().size(), 1U);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // Sent to the grid's view, where the keyboard would be, and handled before sendEvent returns.
    QCoreApplication::sendEvent(b.grdThis()->view(), &esc);
    EXPECT_TRUE(b.Visible());

    Deliver({{.order = "MF1"}, {.order = "MF2"}});
    EXPECT_EQ(b.grdThis()->table().recordCount(), 2);
    // The end of the query is a separate signal from the rows; it gives back the close button and
    // clears the pending entry.
    notification::QueryEnd(notification::kFundBooks);
    EXPECT_FALSE(b.querying());
    EXPECT_TRUE(b.closeButtonEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kFundBooks), 0);
}

TEST_F(FundOrderBook, CancelAndModifyFromTheMarks) {
    auto& b = Book();
    // The clicks below address these by position: 0 is an open redemption, 1 is cancelled, 2 is an
    // order that can be modified.
    Deliver({{.type = 3, .status = 0, .order = "MF7", .units = "12.5", .amount = "0"},
             {.status = 3, .order = "MF8"},
             {.type = 0, .status = 13, .order = "MF9", .amount = "2500"}});
    Subscribe("IPMFORMQ");
    Log().clear();
    // Cells without a mark, and the C cell of a cancelled row, do nothing.
    ClickCell(b, 0, "OrderID");
    ClickCell(b, 1, "Cancel");
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());

    // Declined: nothing sent.
    prompt_.answerMessage(prompt::vbCancel);
    ClickCell(b, 0, "Cancel");
    EXPECT_EQ(prompt_.messageTexts().back(), "Are u sure to Cancel this Order?");
    EXPECT_TRUE(Log().empty());

    prompt_.answerMessage(prompt::vbOK);
    ClickCell(b, 0, "Cancel");
    ASSERT_EQ(Log().size(), 1U);
    EXPECT_EQ(Log()[0].data.size(), static_cast<int>(sizeof(rec::FundOrderEntryRec)));
    rec::FundOrderEntryRec r{};
    std::memcpy(&r, Log()[0].data.constData(), sizeof r);
    EXPECT_EQ(r.Exchange, 1);
    EXPECT_EQ(r.TxnType, 16);
    // The order number travels in SchemeName, which Record reads second. Units are sent scaled by
    // 10000 without a decimal point, so 12.5 becomes 125000.
    EXPECT_EQ(Log()[0].texts, QStringList({"INV0001", "MF7", "125000", "0"}));
    EXPECT_TRUE(Pane4().contains(
        QStringLiteral("MF MF7 Order Cancel Request Sent for Arvan Growth, Direct Redeem for "
                       "Client ID INV0001")));

    // M opens the modification with the row and hands it the row's exchange.
    ClickCell(b, 2, "Modify");
    auto& m = forms::FormRegistry::Get<frmMFOrdModify>();
    EXPECT_TRUE(m.Visible());
    EXPECT_EQ(m.edtAmt()->text(), "2500");
    // The redemption frame stays hidden for type 0 and is shown for type 3 below. isVisibleTo asks
    // about the frame relative to its form, so the form's own visibility does not affect the
    // answer.
    EXPECT_FALSE(m.Frame1()->isVisibleTo(m.widget()));
    // An assertion that stops the test, because the next line calls it and an empty callback
    // cannot be called.
    ASSERT_TRUE(m.selectedExchange);
    EXPECT_EQ(m.selectedExchange(), "BSE");
    // A redemption with 0 units preselects the amount choice.
    m.Hide();
    // Added behind the three rows already there, so it is table row 3 for the click.
    Deliver({{.type = 3, .status = 0, .order = "MF10", .units = "0", .amount = "900"}});
    ClickCell(b, 3, "Modify");
    EXPECT_TRUE(m.Frame1()->isVisibleTo(m.widget()));
    EXPECT_EQ(m.cmbUNRedemUnits()->ListIndex(), 1);
    EXPECT_EQ(m.edtUNRedemUnits()->text(), "900");
}

TEST_F(FundOrderBook, FrameCloseQuestionFilterAndExport) {
    auto& b = Book();
    // No rows: the export says so and writes nothing; the history likewise.
    b.cmdExport_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "No Records available to Export");
    b.cmdHistory_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "No Records available");

    b.cmdShowFilter_Click();
    EXPECT_EQ(b.cmdShowFilter()->text(), "Hide Filter");
    EXPECT_TRUE(b.grdThis()->filterActive());
    b.cmdShowFilter_Click();
    EXPECT_EQ(b.cmdShowFilter()->text(), "Show Filter");
    EXPECT_FALSE(b.grdThis()->filterActive());

    // A changed layout asks; Cancel keeps the window (after a log-off it would close); a resize
    // clears the mark.
    mdlMainGenericCode::State().LoggedOff = false;
    // Questions are counted from here, since the export and history messages above are already in
    // the list.
    const qsizetype asked = prompt_.messageTexts().size();
    b.LayoutChanged = true;
    prompt_.answerMessage(prompt::vbCancel);
    b.widget()->close();
    EXPECT_EQ(prompt_.messageTexts().size(), asked + 1);
    EXPECT_EQ(prompt_.messageTexts().back(), "Do you want to save the current layout of the Book?");
    EXPECT_TRUE(b.Visible());
    // Set again so that the resize alone accounts for the missing question at the second close.
    b.LayoutChanged = true;
    // The size must differ from the 1800 by 400 set in Book(), or no resize event would come; the
    // events are then run so the form handles it before closing.
    b.widget()->resize(1000, 380);
    uitest::ProcessEventsFor(30);
    b.widget()->close();
    EXPECT_EQ(prompt_.messageTexts().size(), asked + 1);  // nothing asked
    EXPECT_FALSE(b.Visible());
    // Closing hides the form and does not destroy it: the registry still finds the same object.
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderBook")), &b);  // hidden
}

// The menu's command shows the book with the keyboard in its investor box, when the box is
// usable.
TEST_F(FundOrderBook, TheMenusOpeningShowsTheBookWithTheKeyboardInTheInvestorBox) {
    auto& b = forms::FormRegistry::Get<frmMFOrderBook>();
    // Builds the controls without showing the form, so that the box can be disabled before the
    // menu opens the book for the first time.
    b.ensureLoaded();
    b.edtClientID()->setEnabled(false);
    modules::Funds().ShowFundOrderBook();
    EXPECT_TRUE(b.Visible());
    EXPECT_NE(b.widget()->focusWidget(), b.edtClientID());
    b.Hide();
    b.edtClientID()->setEnabled(true);
    modules::Funds().ShowFundOrderBook();
    EXPECT_TRUE(b.Visible());
    // focusWidget gives the child that holds the focus within this window, so the check does not
    // need the window to be the active one on the desktop.
    EXPECT_EQ(b.widget()->focusWidget(), b.edtClientID());
}

// Scaled to an 800-pixel screen, where the fonts shrink less than the widths, the filter lists
// and date boxes stand side by side without running into each other, inside the window, and the
// framed window stays as narrow as the screen.
TEST_F(FundOrderBook, OnANarrowScreenTheFilterRowDoesNotOverlap) {
    for (const QSize screen : {QSize(800, 800), QSize(800, 600)}) {
        // Lives for one pass of the loop, so each screen size is set up and undone separately.
        uitest::NarrowWorkspace narrow(screen);
        auto& b = forms::FormRegistry::Get<frmMFOrderBook>();
        b.Show();
        QCoreApplication::processEvents();
        ASSERT_NE(b.subWindow(), nullptr);
        const QWidget* form = b.widget();
        std::vector<const QWidget*> row;
        // Listed from left to right as they stand on the form; the neighbour check below relies on
        // this order.
        for (const char* name : {"cmbExchange", "cmbDelMode", "cmbMode", "cmbClientType",
                                 "cmbStatus", "dtPickStartDt", "dtPickEndDt", "edtClientID"}) {
            row.push_back(form->findChild<QWidget*>(QString::fromLatin1(name)));
            ASSERT_NE(row.back(), nullptr) << name;
        }
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string name = row[i]->objectName().toStdString();
            // A box narrower than its minimum hint could avoid overlapping and still cut off its
            // content, so the width is checked too.
            EXPECT_GE(row[i]->width(), row[i]->minimumSizeHint().width()) << name;
            if (i + 1 < row.size()) {
                // right() is the last pixel inside the box, so touching boxes pass: one at x 10
                // with width 90 ends at 99, and a neighbour at 100 is accepted.
                EXPECT_LT(row[i]->geometry().right(), row[i + 1]->x()) << name;
            }
        }
        const QWidget* frame = row.back()->parentWidget();
        // The box's geometry is relative to its parent, so its corner is mapped to the form first.
        // The corner is an inside pixel, hence the bound of width minus 1: 799 for a form 800
        // wide.
        EXPECT_LE(frame->mapTo(form, row.back()->geometry().bottomRight()).x(), form->width() - 1);
        // Both screens are 800 wide, so a failure prints the height to tell which pass it was.
        EXPECT_LE(b.subWindow()->width(), screen.width()) << screen.height();
    }
}

}  // namespace
