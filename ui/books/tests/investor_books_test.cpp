// The investor order books offscreen: the query record from the filters, the reply rows into
// one or three grids, button states, the investor order record and the cancel over the real
// bus, modify and returned orders into a recording ticket, history, timeout and take-over, the
// layout file, export.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <mutex>
#include <utility>

#include "TicketCalls.h"
#include "books/InvestorIdBox.h"
#include "books/frmInvesterSpdQuery.h"
#include "books/frmInvestorOrdBook.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/mdlCallBack.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/ThemeFonts.h"

namespace {

namespace rec = pelk::records;
using R = rec::OrderLookupRecord;

// Installs itself as the process-wide settings source for as long as it lives and puts the source
// it displaced back in its destructor. Nested instances must therefore be destroyed in reverse
// order of construction.
class Settings : public refdata::SettingSource {
public:
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    // The three NSE markets and BSE are on for all tests. The two Rix markets are on only while
    // rix is set, and any other market is off.
    bool Enabled(refdata::Market market) override {
        return market == refdata::Market::NseEquity || market == refdata::Market::NseFo ||
               market == refdata::Market::NseCurrency || market == refdata::Market::Bse ||
               (rix &&
                (market == refdata::Market::RixFirst || market == refdata::Market::RixSecond));
    }
    // Read on each call of Enabled, so a test can switch the Rix markets on after construction, as
    // VeyMaster does before it rebuilds the enum tables.
    bool rix = false;
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // Keeps only the text and drops the two numbers. Tests search the list afterwards, for
    // instance for "timed out" or "Order Product 2".
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    // What InstallSettings returned on construction; handed back to it on destruction.
    refdata::SettingSource* previous_ = nullptr;
};

// A null pointer becomes a null QString. That compares equal to "", so a test may expect ""
// whether the record held no pointer or an empty text.
QString Text(const char16_t* p) {
    return p == nullptr ? QString() : QString::fromUtf16(p);
}

// What the bus delivered, with the texts read while they were valid.
struct Sent {
    QString topic;
    // A byte copy of the record. Its numbers stay good, but the text pointers inside it may dangle
    // once the bus call has returned, so texts are read from the list below instead.
    QByteArray data;
    QStringList texts;
};
std::mutex gLock;
// A function-local static, so the log exists from its first use and outlives a single test. SetUp
// clears it, and tests clear it again before a step whose messages they count.
std::vector<Sent>& Log() {
    static std::vector<Sent> sent;
    return sent;
}
// The subscriber put on the bus for each recorded topic. It copies the bytes and resolves the text
// pointers during the call, while the sender still holds them, and picks the record type by the
// topic. A topic without a branch here, such as ORDHISRQ, is logged with its bytes and no texts.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    Sent s{QString::fromUtf16(topic),
           QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)),
           {}};
    // Compared whole, not by its ending: SPORBQRYRQ ends in ORBQRYRQ, and the two topics carry
    // different record types.
    if (s.topic == QLatin1String("SPORBQRYRQ")) {
        const auto* q = static_cast<const rec::SpreadQueryRequestRec*>(data);
        s.texts = {Text(q->InvestorId), Text(q->Reserved)};
    } else if (s.topic == QLatin1String("ORBQRYRQ")) {
        const auto* q = static_cast<const rec::OrderBookQueryRec*>(data);
        s.texts = {Text(q->InvestorId), Text(q->Symbol), Text(q->ResumeTime)};
    } else if (s.topic.endsWith(QLatin1String("INVORMORQ")) ||
               s.topic == QLatin1String("EQORMOINVRQ")) {
        // Three topics share this record: DRINVORMORQ and DRSPINVORMORQ match by their common
        // ending, while EQORMOINVRQ has its letters in another order and needs its own comparison.
        const auto* r = static_cast<const rec::InvestorOrderRec*>(data);
        s.texts = {Text(r->rec_OrderRefNo), Text(r->rec_ReferenceId), Text(r->rec_InvestorId),
                   Text(r->rec_Symbol),     Text(r->rec_Settlor),     Text(r->rec_OrderTime)};
    } else if (s.topic.endsWith(QLatin1String("ORCARQ"))) {
        // The cancel topics EQORCARQ, PMORCARQ and DRORCARQ differ only in their first two letters
        // and carry the same record.
        const auto* c = static_cast<const rec::OrderCancelRec*>(data);
        s.texts = {Text(c->InvestorID), Text(c->OrderRefNo), Text(c->LastModTime)};
    }
    const std::lock_guard lock(gLock);
    Log().push_back(std::move(s));
    return 0;
}
QStringList Topics() {
    QStringList t;
    for (const Sent& s : Log()) {
        t << s.topic;
    }
    return t;
}
// Rebuilds a record from logged bytes. Fewer bytes than the record leave the rest zero, and more
// are cut off. Only the numeric fields may be used; the pointers in the result are those of the
// finished bus call.
template <typename Rec>
Rec As(const Sent& s) {
    Rec r{};
    memcpy(&r, s.data.constData(), std::min<size_t>(sizeof r, static_cast<size_t>(s.data.size())));
    return r;
}

// A recording ticket: what the hand-over left when the book opened it.
class TicketStandIn : public forms::VbForm, public mdlMain::OrderTicket {
public:
    TicketStandIn() : VbForm(QStringLiteral("frmEQOrderEntry")) {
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
    // Gives null when no child has the box's name. A test can swap a box by deleting the child and
    // adding another widget under the same name.
    QWidget* Box(mdlMain::TicketBox box) override {
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    void ClearFields() override {}
    void SetasBuy() override {}
    void SetasSell() override {}
    void UpdateFilltype(const QString&) override {}
    // Notes the mode the shared entry context holds at this moment together with the exchange
    // passed in, for example "INVORDBOOK/NSE". A mode set only after this call would be missing
    // from the entry.
    void EnableOrdModifyControls(const QString& exchange) override {
        opened << mdlMain::OrderEntryContext().Mode + QLatin1Char('/') + exchange;
    }
    QStringList opened;
};

// A reply row in short form. Tests fill it by position, as in {"A2", 1, 7, 5, 823250,
// "FUTCURUSDINR"}, so a new field belongs at the end or those rows shift without a compile error.
struct RowSpec {
    const char* ref;
    // 0 is a buy and 1 a sell. The split view test also sends 2, which lands in the sell grid.
    int side = 0;
    // In the order book 1 shows as PARTIALLY EXECUTED, 7 as REQUESTED and 13 as RETURNEDORDERS.
    int status = 0;
    int product = 0;  // instrument-type index: 0 EQUITY, 2 FUTIDX, 5 FUTCUR
    // In ten-thousandths: 1234500 is 123.45. Zero makes a market order, whose price cell reads
    // MKT.
    int price = 1234500;
    const char* symbol = "RELIANCE";
    // The board named by the reply's page: 0 shows as Normal, 2 as Oddlot. It applies only where
    // the instrument master gives no board for the row.
    int board = 0;
    int sub = 11;
    int qty = 100;
    int exchange = 0;
};

// Turns a short row into the item the road would hold after a real reply: the raw record for the
// numbers, and the texts in a list beside it because the record's own pointers stay null.
notification::OrderQueryItem Item(const RowSpec& s) {
    notification::OrderQueryItem item;
    R& r = item.raw;
    r.Exchange = s.exchange;
    r.Side = s.side;
    r.TotalQty = s.qty;
    // Six tenths are pending, by integer division, and the executed quantity is the remainder, so
    // the two add up to the total for any quantity: 100 gives 60 and 40, 25 gives 15 and 10.
    r.PendingQty = s.qty * 6 / 10;
    r.ExecutedQty = s.qty - r.PendingQty;
    // The integer field loses the fraction: 1234500 / 10000 is 123. The exact price travels as
    // QueryPriceText, "123.4500", and the cancel test expects 1234500 back, which 123 alone could
    // not give.
    r.Price = s.price > 0 ? s.price / 10000 : 0;
    // In ten-thousandths, unlike Price above; 1230000 is shown as "123.00".
    r.AvgPrice = 1230000;
    r.Segment = 1;
    r.Status = s.status;
    r.SubStatus = s.sub;
    r.OrderType = 1;
    r.TriggerPrice = 0;
    r.FillType = 0;
    r.Product = s.product;
    // In the order record this number is the board. Spread uses the field of the same name in its
    // own record for a date.
    r.Int68 = s.board;
    r.Int72 = 0;
    r.PriceProtection = 2;
    r.ExchangeTime = 20260105;  // +80, the exchange date
    r.ExchangeDate = 93015;     // +84, the exchange time
    r.SystemDateTime = 20260105;
    r.ValidityDate = 20260105;
    item.QueryPriceText = QString::number(s.price / 10000.0, 'f', 4);
    // Says where in the record the text pointers begin. The list that follows must keep the
    // record's pointer order from OrderRef on, because the items are matched by position.
    item.firstText = offsetof(R, OrderRef);
    const bool equity = s.product == 0;
    // Fourteen texts, with reference, investor and symbol first, third and fourth. The eleventh is
    // the lot size, 1 for equity and 50 otherwise, which enters the order value. The series is
    // "EQ" for equity and a single blank for the rest, and the last text is the reference ID.
    item.texts = {QString::fromLatin1(s.ref),
                  QStringLiteral("110000001234") + QString::fromLatin1(s.ref).right(4),
                  QStringLiteral("INV0042"),
                  QString::fromLatin1(s.symbol),
                  QStringLiteral("93015123456"),
                  equity ? QStringLiteral("EQ") : QStringLiteral(" "),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  equity ? QStringLiteral("1") : QStringLiteral("50"),
                  QStringLiteral(" "),
                  QStringLiteral("2-") + QString::fromLatin1(s.symbol),
                  QStringLiteral("REF7")};
    return item;
}

// Common ground of all the tests. The state the books read is global (names, session, defaults,
// routes), so SetUp puts it to known values and TearDown undoes what a helper changed; a test that
// changes more has to restore it itself.
class InvestorBooks : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record); }
    void SetUp() override {
        // All three NSE segments share one name here, so a row of any of them shows "NSE". The
        // names are set before InitEnum, as in the other places that change a name and then call
        // it.
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.RixFirst = QStringLiteral("RIX");
        mdlMain::InitEnum();
        // Edition and login are read from the global session while a book is being built or
        // activated. A test that wants others sets them before it opens the book.
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // The process id in the path keeps test processes running side by side from reading each
        // other's layout files.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/invbooks_cfg_%1_").arg(QCoreApplication::applicationPid());
        // A layout file left by an earlier test would be loaded at opening and change column
        // counts and widths, so both books' files go first.
        QFile::remove(session::ConfigFilePath(QStringLiteral("invordbk")));
        QFile::remove(session::ConfigFilePath(QStringLiteral("invordbk_S")));
        mdlMain::OrderEntryDefaults().BuySellColour = 1;
        // False sends order rows to the single book, true to the split view. A query sets this
        // route too, so a leftover from the test before must not stand.
        notification::AskInvestorOrderRows(false);
        Log().clear();
    }
    // The books are destroyed here, while settings_ and the recorders still exist; the fixture's
    // members go only after TearDown has returned.
    void TearDown() override {
        notification::RefreshAll();
        forms::FormRegistry::DestroyAll();
        // Investors are appended to a process-wide master, so a test that added some unloads it
        // again. Otherwise later tests would find INV0042 and its name.
        if (knowsInvestors_) {
            startup::State().IsInvestorMasterLoaded = false;
            mdlLineReader::ResetMasterCounters();
        }
        // A path is set only when VeyMaster ran. The market's name is removed and the enum tables
        // are built anew, since SetUp does not touch RixSecond.
        if (!masterPath_.isEmpty()) {
            mdlLineReader::ResetMasterCounters();
            QFile::remove(masterPath_);
            refdata::MarketDisplayNames().RixSecond.clear();
            mdlMain::InitEnum();
        }
    }
    // The second Rix market on, its master holding ALPHA on the normal (800001) and the odd-lot
    // (800002) board and BETA on the auction board (800003).
    void VeyMaster() {
        // The market is switched on, named and entered in the enum tables before its master is
        // read.
        settings_.rix = true;
        refdata::MarketDisplayNames().RixSecond = QStringLiteral("VEY");
        mdlMain::InitEnum();
        masterPath_ = QDir::temp().filePath(
            QStringLiteral("investor_books_eq_%1.dat").arg(QCoreApplication::applicationPid()));
        {
            // The inner block closes the file, and so flushes it, before ScripFilesRead opens it.
            QFile f(masterPath_);
            // ASSERT leaves only this helper, not the test calling it. The caller therefore wraps
            // the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(
                "header\n"
                "Vey|ALPHA LTD|800001|ALPHA|INP000301A01|EQ|2|1|0|A|N|2|N|1|0.05|NR|0|10|1\n"
                "Vey|ALPHA LTD|800002|ALPHA|INP000301A01|EQ|2|1|0|A|N|2|N|1|0.05|OD|0|10|1\n"
                "Vey|BETA LTD|800003|BETA|INP000303A01|EQ|4|1|0|A|N|4|N|1|0.05|AU|0|10|1\n");
        }
        ASSERT_EQ(mdlLineReader::ScripFilesRead(masterPath_, QStringLiteral("EQ")), 0);
    }
    static constexpr int32_t kVey = 8;  // the second Rix market in the exchange table
    template <typename Book>
    Book& Open() {
        // The registry holds one instance per class, so opening twice returns the same book with
        // its rows. The reference is good until DestroyAll; after that another Open builds a fresh
        // book.
        auto& book = forms::FormRegistry::Get<Book>();
        book.ensureLoaded();
        return book;
    }
    // The single book or its split view.
    books::InvestorOrdBookBase& OpenBook(bool split) {
        // The cast gives both branches of the conditional the same type; the two books are related
        // only through their base.
        return split ? static_cast<books::InvestorOrdBookBase&>(Open<frmInvestorOrdBook_Split>())
                     : Open<frmInvestorOrdBook>();
    }
    // Investors of the master, by ID and name; the master counts as loaded until the test ends.
    void KnowInvestors(std::initializer_list<std::pair<const char*, const char*>> investors) {
        // The loaded flag goes up before the rows are added, and knowsInvestors_ tells TearDown to
        // take both back.
        startup::State().IsInvestorMasterLoaded = true;
        knowsInvestors_ = true;
        for (const auto& [id, name] : investors) {
            mdlLineReader::AppendInvestorRow(QString::fromLatin1(id), QString::fromLatin1(name),
                                             QStringLiteral("N"), QStringLiteral("F"));
        }
    }
    // The book shown at its working size and active, with the keyboard in the investor box.
    static books::InvestorIdBox& FocusInvestorBox(books::InvestorOrdBookBase& book) {
        // Offscreen no window system activates the window. Without setActiveWindow the box would
        // get no real focus, and the tests on focus moves and the look-ahead list would have
        // nothing to observe.
        book.resize(1000, 400);
        book.show();
        QApplication::setActiveWindow(book.window());
        books::InvestorIdBox& box = book.investorBox();
        box.setFocus();
        return box;
    }
    // An ID typed into the investor box and Enter pressed.
    static void EnterInvestor(books::InvestorIdBox& box, const char* typed) {
        // Goes through key events rather than setText, so the box's own handling runs: lower case
        // becomes upper case, the list opens, and Enter moves on to the next control.
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
    }
    static QString LabelText(QWidget& book, const char* label) {
        // The label has to exist, as the pointer is not checked. The spread book has no
        // lblInvestName, so its tests ask only for lbltxtInvName.
        return book.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    // Queues a row on the road and drains it at once into the given book. This goes past the route
    // that chooses between single and split view, and needs no running query, so a test can fill
    // either book directly.
    static void Deliver(books::InvestorOrdBookBase& book, const RowSpec& s) {
        auto& box = notification::Road().UIORDQRYP;
        box.push(Item(s));
        box.drain(QStringLiteral("UIORDQRYP"), [&](const auto& row) { book.CallResponse(row); });
    }
    // Looks a row up by order reference and a column by field name. An unknown key gives a null
    // string, so a missing row shows up as a failed comparison instead of a read at a negative
    // row.
    static QString Cell(grid::DataGrid& g, const char* key, const char* field) {
        const int row = g.table().findKey(QString::fromLatin1(key));
        return row < 0 ? QString()
                       : g.table()
                             .value(row, g.table().fieldIndex(QString::fromLatin1(field)))
                             .toString();
    }
    static QPushButton* ButtonOf(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Moves the table's current record, which is what Modify, Cancel and History act on. It does
    // not refresh the buttons, so a test that looks at them calls FixControls afterwards.
    static void Focus(grid::DataGrid& g, const char* key) {
        g.table().setRecNo(g.table().findKey(QString::fromLatin1(key)));
    }
    // Writes a picture into the working directory for a person to look at; nothing compares it.
    // The pause lets layout and painting finish before the grab.
    static void Shot(QWidget& w, const char* file, int height) {
        w.resize(1000, height);
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }
    // The mouse released over the first row, in the grid's own coordinates.
    static void ReleaseOverFirstRow(grid::DataGrid& g) {
        // History and double click use the place of the last mouse release, so they need one over
        // a row first. The point lies 5 pixels in and 2 below the first row's top edge, mapped
        // from the view's viewport into the grid because the handler expects grid coordinates.
        g.window()->resize(900, 400);
        g.window()->show();
        uitest::ProcessEventsFor(20);
        const QPoint p =
            g.view()->viewport()->mapTo(&g, QPoint(5, g.view()->rowViewportPosition(0) + 2));
        g.events.OnMouseUp(1, 0, p.x(), p.y());
        // Guards the helper itself: if the point missed the row, the tests after it would check
        // the no-row case instead.
        ASSERT_GE(g.rowAt(p), 0);
    }
    // Calls the Refresh handler directly, so the query starts even if the button is disabled. The
    // text is set without key events and arrives as given, blanks and lower case included.
    static void Query(books::InvestorOrdBookBase& book, const QString& investor) {
        book.investorBox().setText(investor);
        book.cmdrefresh_Click();
    }

    // Declared first so that it is destroyed last: the other members still find the test settings
    // installed while they are being taken down.
    Settings settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::BusRecorders recorders_{78};
    // Empty unless VeyMaster wrote a master file; TearDown uses it both as the mark and as the
    // file to remove.
    QString masterPath_;
    bool knowsInvestors_ = false;
};

// Pins the numbers behind the filter texts. The server gets only these codes, so a changed table
// would ask for other orders without any error on the screen.
TEST_F(InvestorBooks, QueryValuesFromTheFilters) {
    struct Product {
        const char* text;
        int32_t segment, kind;
    };
    // An empty product falls back to segment 5, the same as FUTOPT. The kind is 8 for all of these
    // except EQUITY, which has 0.
    for (const Product& p : {Product{"EQUITY", 2, 0}, Product{"CURFUT", 1, 8}, Product{"ALL", 6, 8},
                             Product{"FUTCOM", 0, 8}, Product{"FUTOPT", 5, 8}, Product{"", 5, 8}}) {
        const auto codes = books::ProductCodesOf(QString::fromLatin1(p.text));
        EXPECT_EQ(codes.segment, p.segment) << p.text;
        EXPECT_EQ(codes.kind, p.kind) << p.text;
    }
    struct Status {
        const char* text;
        int32_t e4, e1;
    };
    // The second argument is the edition. Edition 4 has a code for each status; edition 1 knows
    // ALL as 3 and gives 0 for the rest, so "Fully Executed" is 1 in one and 0 in the other.
    for (const Status& s :
         {Status{"ALL", 3, 3}, Status{"Active", 0, 0}, Status{"Fully Executed", 1, 0},
          Status{"Reject/Cancel", 2, 0}, Status{"Traded", 4, 0}, Status{"ReturnedOrders", 5, 0},
          Status{"other", 0, 0}}) {
        EXPECT_EQ(books::QueryStatusCode(QString::fromLatin1(s.text), 4), s.e4) << s.text;
        EXPECT_EQ(books::QueryStatusCode(QString::fromLatin1(s.text), 1), s.e1) << s.text;
    }
    // The blank at the end of "Foreign " counts: with it the index is 5, without it the text is
    // unknown and gets 6, the same as "All".
    for (const auto& [board, index] : std::vector<std::pair<const char*, int32_t>>{
             {"Normal", 0}, {"Oddlot", 2}, {"Foreign ", 5}, {"Foreign", 6}, {"", 6}, {"All", 6}}) {
        EXPECT_EQ(books::QueryBoardIndex(QString::fromLatin1(board)), index) << board;
    }
    // Edition 4 offers six statuses. Edition 2 offers only the two that have a meaning of their
    // own in the older codes.
    EXPECT_EQ(books::StatusItems(4).size(), 6);
    EXPECT_EQ(books::StatusItems(2), QStringList({"ALL", "Active"}));
}

// Follows one query from the filters to its end: refused without an ID, released when nobody takes
// it, then sent, answered and ended. In between it checks which buttons the wait holds down.
TEST_F(InvestorBooks, RefreshSendsTheQueryAndWaitsForItsEnd) {
    auto& book = Open<frmInvestorOrdBook>();
    // An empty id: a message, nothing sent, Refresh stays.
    prompt_.answerMessage(prompt::vbOK);
    Query(book, QString());
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("Enter Investor ID.")));
    EXPECT_FALSE(book.querying());
    EXPECT_FALSE(ButtonOf(book, "cmdExport")->isEnabled());

    // Nobody takes the query (SendMsg 100): the window is not left waiting.
    if (uitest::BusRecorders::NewToTheBus("ORBQRYRQ")) {
        // The failed send brings up a message of its own, so it needs an answer as well.
        prompt_.answerMessage(prompt::vbOK);
        Query(book, QStringLiteral("INV0042"));
        EXPECT_FALSE(book.querying());
        EXPECT_EQ(notification::PendingQuery(notification::kInvestorOrderBook), 0);
    }

    Subscribe("ORBQRYRQ");
    Query(book, QStringLiteral(" inv42 "));
    ASSERT_EQ(Topics(), QStringList{"ORBQRYRQ"});
    // Only the numbers are read through the copied record; the investor ID was taken as text when
    // the bus delivered it.
    const auto q = As<rec::OrderBookQueryRec>(Log()[0]);
    EXPECT_EQ(Log()[0].data.size(), static_cast<int>(sizeof(rec::OrderBookQueryRec)));
    EXPECT_EQ(Log()[0].texts, QStringList({" inv42 ", "", ""}));  // as typed
    const QDate today = QDate::currentDate();
    // Dates travel as one number, year times 10000 plus month times 100 plus day, so 5 January
    // 2026 is 20260105. Untouched filters ask for today alone.
    EXPECT_EQ(q.StartDate, today.year() * 10000 + today.month() * 100 + today.day());
    EXPECT_EQ(q.EndDate, q.StartDate);
    // These are the codes of untouched filters: board 6 stands for "All", and status 3 for "ALL".
    EXPECT_EQ(q.CashMargin, 3);
    EXPECT_EQ(q.Board, 6);
    EXPECT_EQ(q.QueryStatus, 3);
    EXPECT_EQ(q.ResumeDate, 0);
    EXPECT_TRUE(book.querying());
    EXPECT_FALSE(notification::Routes().investorOrdersSplit);
    // The pending entry holds the kind of the running query, 9 for the investor order book, and 0
    // when nothing is pending. QueryEnd with that kind is what releases the window.
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorOrderBook), 9);
    // All of these are off before the first row arrives, including Close, so the window cannot be
    // left or its rows acted on halfway through an answer.
    for (const char* b : {"cmdExport", "cmdClose", "cmdShowFilter", "Command1", "CmdModify",
                          "cmdHistroy", "cmd_print", "cmdCancel"}) {
        EXPECT_FALSE(ButtonOf(book, b)->isEnabled()) << b;
    }
    Deliver(book, {"R1"});
    EXPECT_TRUE(ButtonOf(book, "cmd_print")->isEnabled());   // with the first row
    EXPECT_FALSE(ButtonOf(book, "cmdCancel")->isEnabled());  // not while the query runs
    // The end of another kind leaves the wait alone; the end of 9 ends it.
    notification::QueryEnd(notification::kInvestorSpreadBook);
    EXPECT_TRUE(book.querying());
    notification::QueryEnd(notification::kInvestorOrderBook);
    EXPECT_FALSE(book.querying());
    // The end of the query runs the button rules on the current row. R1 is an open order, so
    // Cancel comes on without a click on the row.
    EXPECT_TRUE(ButtonOf(book, "cmdCancel")->isEnabled());
}

// A window waiting for an answer can be freed without one in two ways: its own timer runs out, or
// another window starts a query of the same kind.
TEST_F(InvestorBooks, ATimeoutOrATakeOverReleasesTheWaitingWindow) {
    Subscribe("ORBQRYRQ");
    auto& book = Open<frmInvestorOrdBook>();
    // The timeout has to be set before the query starts its wait. 30 ms against 120 ms of event
    // processing leaves room for a slow machine.
    book.setTimeoutMs(30);
    Query(book, QStringLiteral("INV0042"));
    ASSERT_TRUE(book.querying());
    uitest::ProcessEventsFor(120);
    EXPECT_FALSE(book.querying());
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorOrderBook), 0);
    // Exactly one line, so the timer fires once and does not repeat.
    EXPECT_EQ(settings_.log.filter(QStringLiteral("timed out")).size(), 1);

    // The split view takes the running query over: the single book's wait ends at once.
    Query(book, QStringLiteral("INV0042"));
    auto& split = Open<frmInvestorOrdBook_Split>();
    // Both books use the same query kind, so the second query replaces the first, and the route
    // for reply rows moves to the split view with it.
    Query(split, QStringLiteral("INV0042"));
    EXPECT_FALSE(book.querying());
    EXPECT_TRUE(split.querying());
    EXPECT_TRUE(notification::Routes().investorOrdersSplit);
    // The end now belongs to the split view, the only window still waiting.
    notification::QueryEnd(notification::kInvestorOrderBook);
    EXPECT_FALSE(split.querying());
}

// Checks how raw reply values become cell texts: prices by market, status and board names, time
// stamps, and the order value.
TEST_F(InvestorBooks, ReplyRowsAndTheirValues) {
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    ASSERT_EQ(g.columnCount(), 33);
    Deliver(book, {"A1", 0, 0, 0, 0});                            // market order
    Deliver(book, {"A2", 1, 7, 5, 823250, "FUTCURUSDINR"});       // currency, 4 decimals
    Deliver(book, {"A3", 0, 13, 2, 22150000, "FUTIDXNIFTY", 2});  // returned, odd lot
    // A row is keyed by its order reference, so this second A1 overwrites the first. Four
    // deliveries leave three rows, and A1 shows the later status 1, PARTIALLY EXECUTED.
    Deliver(book, {"A1", 0, 1, 0, 0});                            // the same order again
    EXPECT_EQ(g.table().recordCount(), 3);
    struct Case {
        const char* key;
        const char* field;
        const char* value;
    };
    // The order value is price times quantity times lot size. A3 has 22150000 / 10000 = 2215.00,
    // times 100, times lot 50, which gives 11075000.00. Currency rows keep four decimals, the
    // others two. A market order has no price, so its value is 0.00.
    const Case cases[] = {
        {"A1", "Price", "MKT"},
        {"A1", "Avg.Price", "123.00"},
        {"A1", "Status", "PARTIALLY EXECUTED"},
        {"A1", "Pelk Timestamp", "05/01/2026 09:30:15"},
        {"A1", "Exch TimeStamp", "05/01/2026 09:30:15"},
        {"A1", "Board", "Normal"},
        {"A1", "Series", "EQ"},
        {"A1", "Reference ID", "REF7"},
        {"A1", "Order Value", "0.00"},
        {"A2", "Price", "82.3250"},
        {"A2", "B/S", "SELL"},
        {"A2", "Status", "REQUESTED"},
        {"A2", "Order Value", "411625.0000"},  // 82.325 x 100 x lot 50, currency
        {"A3", "Status", "RETURNEDORDERS"},
        {"A3", "Board", "Oddlot"},
        {"A3", "Order Value", "11075000.00"},
        {"A3", "Leaves Qty", "60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(g, c.key, c.field), QString::fromLatin1(c.value)) << c.key << " " << c.field;
    }
    // The number is the instrument-type index of the delivered row, 2 for A3.
    EXPECT_TRUE(settings_.log.contains(QStringLiteral("Order Product 2")));
}

// A row's "Board" is that of its instrument line in the master of the row's exchange rather than
// the board the reply's page names.
TEST_F(InvestorBooks, ARowsBoardComesFromItsInstrumentLine) {
    ASSERT_NO_FATAL_FAILURE(VeyMaster());
    auto& book = Open<frmInvestorOrdBook>();
    const struct {
        const char* key;
        const char* unique;
        int32_t exchange;
        int32_t pageBoard;
        const char* board;
    } cases[] = {{"V1", "800001", kVey, 2, "Normal"},
                 {"V2", "800002", kVey, 0, "Oddlot"},
                 {"V3", "800003", kVey, 0, "Auction"},
                 // Not in the master, or on a market without boards: the page's board.
                 {"V4", "800009", kVey, 2, "Oddlot"},
                 {"V5", "800002", 0, 0, "Normal"}};
    for (const auto& c : cases) {
        RowSpec s{c.key};
        // Item writes this number both as the symbol text and behind "2-" in a later text. It
        // stands in the third column of the lines VeyMaster wrote.
        s.symbol = c.unique;
        s.exchange = c.exchange;
        s.board = c.pageBoard;
        Deliver(book, s);
    }
    // Checked only after all rows are in, so a later row that disturbed an earlier one would show.
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(*book.grdThis(), c.key, "Board"), QLatin1String(c.board)) << c.key;
    }
}

// Buys go to the first grid and other sides to the second. The third grid is filled in edition 4
// only, where it holds the rows of both sides.
TEST_F(InvestorBooks, TheSplitViewRoutesBySideAndEdition) {
    for (int edition : {1, 4}) {
        // The edition must be set before the form is built; the DestroyAll at the end of the loop
        // makes the next pass build it anew.
        session::Session().Edition = edition;
        auto& split = Open<frmInvestorOrdBook_Split>();
        split.PrepareMemoryData();
        for (grid::DataGrid* g : split.grids()) {
            g->table().close();
            g->table().open();
        }
        Deliver(split, {"B1", 0});
        Deliver(split, {"S1", 1});
        Deliver(split, {"S2", 2});
        // B1 again with status 1 updates its row, so the counts stay at one buy and two sells
        // (sides 1 and 2). In edition 4 the third grid has three rows, and its copy of B1 must
        // have taken the update as well.
        Deliver(split, {"B1", 0, 1});
        EXPECT_EQ(split.grdThis()->table().recordCount(), 1) << edition;
        EXPECT_EQ(split.grdThis1()->table().recordCount(), 2) << edition;
        EXPECT_EQ(split.grdThis2()->table().recordCount(), edition == 4 ? 3 : 0) << edition;
        if (edition == 4) {
            EXPECT_EQ(Cell(*split.grdThis2(), "B1", "Status"),
                      QStringLiteral("PARTIALLY EXECUTED"));
        }
        // The investor shown comes from the reply rows here, since nothing was typed and no query
        // was sent.
        EXPECT_TRUE(split.Caption().endsWith(QStringLiteral(" ( INV0042 )"))) << edition;
        EXPECT_EQ(split.grdThis()->columnCount(), 33);
        // The split grids keep all 33 columns, the same as the single book, and only hide Status.
        // Code that reads a row by field name therefore works on either book.
        EXPECT_FALSE(split.grdThis()->column(split.grdThis()->columnByField("Status")).visible);
        forms::FormRegistry::DestroyAll();
    }
}

// Only buy rows and no grid focused yet: the buttons the end of the query gave back stay, though
// the sell grid the buttons follow is empty.
TEST_F(InvestorBooks, TheSplitViewsEndOfQueryKeepsItsButtonsWithAnEmptySellGrid) {
    Subscribe("ORBQRYRQ");
    auto& split = Open<frmInvestorOrdBook_Split>();
    Query(split, QStringLiteral("INV0042"));
    ASSERT_TRUE(split.querying());
    // Two buys and no sell: the end of the query then finds rows in one grid while the grid the
    // buttons follow has none.
    Deliver(split, {"B1", 0});
    Deliver(split, {"B2", 0});
    notification::QueryEnd(notification::kInvestorOrderBook);
    ASSERT_FALSE(split.querying());
    for (const char* b : {"cmdExport", "cmdShowFilter", "Command1", "cmd_print"}) {
        EXPECT_TRUE(ButtonOf(split, b)->isEnabled()) << b;
    }
    // History and the order buttons follow the empty sell grid until a grid has the focus.
    for (const char* b : {"cmdHistroy", "CmdModify", "cmdCancel"}) {
        EXPECT_FALSE(ButtonOf(split, b)->isEnabled()) << b;
    }
    // A click makes the buy grid the one the buttons follow, and its rows bring History on.
    split.grdThis()->events.OnClick();
    EXPECT_TRUE(ButtonOf(split, "cmdHistroy")->isEnabled());
}

// The three grids must look like one book, so a user's change to the columns of one is carried to
// the others. Print and export follow the grid that has the focus.
TEST_F(InvestorBooks, TheSplitViewsGridsStandSideBySideAndMirrorTheirColumns) {
    session::Session().Edition = 4;
    auto& split = Open<frmInvestorOrdBook_Split>();
    split.resize(1000, 400);
    split.show();
    uitest::ProcessEventsFor(20);
    grid::DataGrid& buys = *split.grdThis();
    grid::DataGrid& sells = *split.grdThis1();
    EXPECT_EQ(buys.y(), sells.y());
    // The sell grid starts to the right of the buy grid's last pixel, so they may touch but not
    // overlap. An odd total width leaves one grid a pixel wider, hence the tolerance of 1 below.
    EXPECT_GT(sells.x(), buys.x() + buys.width() - 1);
    EXPECT_LE(std::abs(buys.width() - sells.width()), 1);
    EXPECT_EQ(ButtonOf(split, "CmdReturned")->text(), QStringLiteral("Returned"));

    // Hiding a column in one grid hides it in the other two; showing it again in the sell grid
    // shows it in the others at the sell grid's position.
    const int symbol = buys.columnByField(QStringLiteral("Symbol"));
    ASSERT_TRUE(buys.hideColumnByUser(symbol));
    EXPECT_FALSE(sells.column(sells.columnByField(QStringLiteral("Symbol"))).visible);
    EXPECT_FALSE(split.grdThis2()->column(symbol).visible);
    // Position 1 is given in the sell grid, and the column must turn up at that visual position in
    // the other two, not at the place it had before it was hidden.
    ASSERT_TRUE(sells.showColumnByUser(sells.columnByField(QStringLiteral("Symbol")), 1));
    EXPECT_TRUE(buys.column(symbol).visible);
    EXPECT_EQ(buys.visualIndex(symbol), sells.visualIndex(symbol));
    EXPECT_EQ(split.grdThis2()->visualIndex(symbol), 1);

    // Focus on a grid with rows enables print and export; on an empty grid both go.
    Deliver(split, {"B1", 0});
    // The handler is called directly, without moving the real focus. It makes this grid the active
    // one and adjusts the buttons to its rows.
    buys.events.GotFocus();
    EXPECT_TRUE(ButtonOf(split, "cmd_print")->isEnabled());
    EXPECT_TRUE(ButtonOf(split, "cmdExport")->isEnabled());
    sells.events.GotFocus();
    EXPECT_FALSE(ButtonOf(split, "cmd_print")->isEnabled());
    EXPECT_FALSE(ButtonOf(split, "cmdExport")->isEnabled());
    // The History button carries the side of the active grid in its Tag, and this stays so even
    // though that grid is empty.
    EXPECT_EQ(ButtonOf(split, "cmdHistroy")->property("Tag").toString(), QStringLiteral("SELL"));
}

TEST_F(InvestorBooks, AnInvestorSeesHisWholeIdInTheCaption) {
    session::Session().Edition = 4;
    session::Session().InvestorLogin = true;
    // Session values must be in place before the book opens, as the investor's own ID is put in
    // when the window is first activated.
    session::Session().OwnInvestorId = QStringLiteral("INV0001");
    auto& book = Open<frmInvestorOrdBook>();
    book.show();
    // The caption is made on activation. The event is sent by hand because the offscreen platform
    // does not activate windows by itself.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&book, &activate);
    EXPECT_EQ(book.Caption(), QStringLiteral("Server Order Book  ( INV0001 )"));
    session::Session().InvestorLogin = false;
}

// In edition 3 the split view has one caption after loading and another from its activation on, so
// both moments are checked.
TEST_F(InvestorBooks, EditionThreeCaptionsAndLayoutQuestionOfTheSplitView) {
    session::Session().Edition = 3;
    auto& split = Open<frmInvestorOrdBook_Split>();
    EXPECT_EQ(split.Caption(), QStringLiteral("Query Order Book "));
    split.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&split, &activate);
    EXPECT_EQ(split.Caption(), QStringLiteral("Query - Blotter "));
    // Marks the layout as changed, which makes unloading ask about it. The answer No closes the
    // form all the same.
    split.LayoutChanged = true;
    prompt_.answerMessage(prompt::vbNo);
    split.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Do you want to save the current layout of the Query Blotter?")));
    EXPECT_FALSE(split.Visible());
}

// Two colours compete for a row: the selection's navy and the side's colour. The focused row is
// navy in both books. A row that is only selected is navy in the single book and keeps its side's
// colour in the split view.
TEST_F(InvestorBooks, ASelectedRowOfTheSplitViewKeepsItsSideColourUnlessFocused) {
    // The side colours are global, so the values found here are put back at the end of the test.
    const QColor buyBefore = style::ThemeFonts::buyColour();
    const QColor sellBefore = style::ThemeFonts::sellColour();
    // Dark colours that differ from each other and from navy, so a reading can belong to only one
    // of them.
    style::ThemeFonts::setSideColours(QColor(10, 20, 30), QColor(40, 50, 60));
    const auto background = [](grid::DataGrid& g, int row) {
        g.model()->data(g.model()->index(row, 1), Qt::FontRole);  // a fresh paint
        return g.model()->data(g.model()->index(row, 1), Qt::BackgroundRole).value<QColor>().rgb();
    };
    for (const bool split : {false, true}) {
        books::InvestorOrdBookBase& book = OpenBook(split);
        Deliver(book, {"B1", 0});
        Deliver(book, {"B2", 0});
        grid::DataGrid& g = *book.grids().front();
        book.resize(1000, 400);
        book.show();
        QApplication::setActiveWindow(book.window());
        g.view()->setFocus();
        // Row 1 gets the focus and row 0 is only selected, so both states can be read in one
        // picture. viewRow turns a grid row into the view's row, because the two need not agree.
        g.setFocusedRow(1);
        g.view()->selectionModel()->select(g.model()->index(g.viewRow(0), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_EQ(background(g, g.viewRow(1)), QColor(0, 0, 128).rgb()) << split;
        EXPECT_EQ(background(g, g.viewRow(0)),
                  split ? QColor(10, 20, 30).rgb() : QColor(0, 0, 128).rgb())
            << split;
        // As drawn, not only as given: the toolkit's highlight does not cover a selected cell.
        const QImage drawn = g.view()->viewport()->grab().toImage();
        // The colour most of the cell is drawn in, its text and frame aside.
        const auto drawnAt = [&](int viewRow) {
            // Walks the columns until a cell shows at least 8 pixels inside the picture. Hidden or
            // scrolled-out columns give an empty or narrow rectangle and are passed over.
            QRect cell;
            const QAbstractItemModel* shown = g.view()->model();
            for (int c = 0; c < shown->columnCount() && cell.width() < 8; ++c) {
                cell = g.view()->visualRect(shown->index(viewRow, c)) & drawn.rect();
            }
            // Counts the pixels by colour and takes the most frequent. Text, frame and smoothed
            // edges use fewer pixels than the fill, so they do not decide the result.
            std::map<QRgb, int> counts;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    ++counts[drawn.pixelColor(x, y).rgb()];
                }
            }
            return std::max_element(
                       counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        };
        // The focused cell's own focus mark may tint it a little.
        const auto near = [](QRgb drawnColour, const QColor& wanted) {
            // A channel may be off by up to 23. The two colours stay apart even so: (10, 20, 30)
            // and (0, 0, 128) differ by 98 in blue.
            const QColor d(drawnColour);
            return std::abs(d.red() - wanted.red()) < 24 &&
                   std::abs(d.green() - wanted.green()) < 24 &&
                   std::abs(d.blue() - wanted.blue()) < 24;
        };
        EXPECT_TRUE(near(drawnAt(g.viewRow(1)), QColor(0, 0, 128)))
            << split << " " << QColor(drawnAt(g.viewRow(1))).name().toStdString();
        EXPECT_TRUE(near(drawnAt(g.viewRow(0)), split ? QColor(10, 20, 30) : QColor(0, 0, 128)))
            << split << " " << QColor(drawnAt(g.viewRow(0))).name().toStdString();
        // A split view's grid without the keyboard shows its selected row in the side's colour.
        if (split) {
            // Taking the keyboard away from the grid turns its focused row into one that is merely
            // selected, so the side's colour returns.
            book.investorBox().setFocus();
            EXPECT_EQ(background(g, g.viewRow(1)), QColor(10, 20, 30).rgb());
        }
    }
    style::ThemeFonts::setSideColours(buyBefore, sellBefore);
}

// First the pure rule from status and sub-status to allowed actions, then the same rule through
// FixControls on real rows.
TEST_F(InvestorBooks, ButtonsFollowTheFocusedRow) {
    struct Case {
        const char* status;
        const char* sub;
        bool modify, cancel, returned;
    };
    // Blanks around the status are ignored. For a pending order the case of the sub-status does
    // not matter, but a partially executed one needs exactly "NONE": "None" allows nothing. A
    // requested order can be cancelled but not modified.
    const Case cases[] = {
        {"PENDING", "none", true, true, false},
        {" PENDING ", "NONE", true, true, false},
        {"PARTIALLY EXECUTED", "None", false, false, false},
        {"PARTIALLY EXECUTED", "NONE", true, true, false},
        {"REQUESTED", "NONE", false, true, false},
        {"RETURNEDORDERS", "NONE", false, false, true},
        {"FULLY EXECUTED", "NONE", false, false, false},
    };
    for (const Case& c : cases) {
        const auto a = books::ActionsFor(QString::fromLatin1(c.status), QString::fromLatin1(c.sub));
        EXPECT_EQ(a.modify, c.modify) << c.status << "/" << c.sub;
        EXPECT_EQ(a.cancel, c.cancel) << c.status << "/" << c.sub;
        EXPECT_EQ(a.returned, c.returned) << c.status << "/" << c.sub;
    }
    session::Session().Edition = 4;
    auto& book = Open<frmInvestorOrdBook>();
    Deliver(book, {"P1", 0, 0});
    // Status 13 is a returned order, so only the button for returned orders applies to it; P1 with
    // status 0 is open and gets the other two.
    Deliver(book, {"T1", 0, 13});
    Focus(*book.grdThis(), "T1");
    book.FixControls();
    EXPECT_TRUE(ButtonOf(book, "cmdReturnedOrds")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "CmdModify")->isEnabled());
    Focus(*book.grdThis(), "P1");
    book.FixControls();
    EXPECT_FALSE(ButtonOf(book, "cmdReturnedOrds")->isEnabled());
    EXPECT_TRUE(ButtonOf(book, "CmdModify")->isEnabled());
    EXPECT_TRUE(ButtonOf(book, "cmdCancel")->isEnabled());
}

// After a query no row was focused while Modify and Cancel acted on the data set's current
// record: the row they act on is the one the grid shows focused.
TEST_F(InvestorBooks, AfterAQueryTheButtonsActOnTheRowShownFocused) {
    session::Session().Edition = 4;
    auto& book = Open<frmInvestorOrdBook>();
    Deliver(book, {"P1", 0, 0});
    Deliver(book, {"P2", 0, 0});
    grid::DataGrid& g = *book.grdThis();
    // Nobody has clicked a row, so this takes the row the deliveries left current. Its number must
    // be the one the grid paints as focused, or Cancel would take another order than the user
    // sees.
    book.FixControls();
    ASSERT_TRUE(ButtonOf(book, "cmdCancel")->isEnabled());
    EXPECT_EQ(g.focusedRow(), g.table().recNo()) << "Cancel takes a row other than the one shown";
}

// A cancel is two messages: first the whole order for the cache, then the short cancel record.
// Each case checks the topics, their order and the main fields of both.
TEST_F(InvestorBooks, CancelHandsTheOrderToItsCacheFirst) {
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    // E1 is a normal-board buy, E2 an odd-lot sell, D1 a future, D2 an option whose symbol ends in
    // "-SPD", and X1 an order with status 2. Together they lead to the three order topics, the
    // three cancel topics and the case where nothing goes out.
    Deliver(book, {"E1", 0, 0, 0, 1234500, "RELIANCE", 0});
    Deliver(book, {"E2", 1, 0, 0, 1234500, "INFY", 2});
    Deliver(book, {"D1", 0, 0, 2, 0, "FUTIDXNIFTY"});
    Deliver(book, {"D2", 0, 1, 3, 0, "OPTIDXNIFTY-SPD"});
    Deliver(book, {"X1", 0, 2, 0});
    for (const char* t :
         {"EQORMOINVRQ", "DRINVORMORQ", "DRSPINVORMORQ", "EQORCARQ", "PMORCARQ", "DRORCARQ"}) {
        Subscribe(t);
    }
    struct Case {
        const char* key;
        QStringList topics;
        const char* head;
    };
    const Case cases[] = {
        {"E1", {"EQORMOINVRQ", "EQORCARQ"}, "   Pelk :  EQUITY LMT Order Cancel Sent "},
        {"E2", {"EQORMOINVRQ", "PMORCARQ"}, "   Pelk :  EQUITY ODDLOTLMT Order Cancel Sent "},
        {"D1", {"DRINVORMORQ", "DRORCARQ"}, "   Pelk :  Equity Derivative LMT Order Cancel Sent "},
        {"D2", {"DRSPINVORMORQ", "DRORCARQ"}, "   Pelk :  Equity Derivative LMT Order Cancel"},
        {"X1", {}, nullptr},  // fully executed: nothing
    };
    for (const Case& c : cases) {
        // Cleared for each case, so index 0 is that case's order record and index 1 its cancel.
        Log().clear();
        Focus(g, c.key);
        book.cmdCancel_Click();
        EXPECT_EQ(Topics(), c.topics) << c.key;
        if (c.topics.isEmpty()) {
            continue;
        }
        const Sent& order = Log()[0];
        EXPECT_EQ(order.data.size(), static_cast<int>(sizeof(rec::InvestorOrderRec)));
        const auto r = As<rec::InvestorOrderRec>(order);
        // Reference, investor, symbol, settlor, then "0" as the time.
        EXPECT_EQ(order.texts.mid(0, 3), QStringList({c.key, "REF7", "INV0042"})) << c.key;
        // Prices go out in ten-thousandths. The derivative rows were delivered with price 0 and
        // stay 0; the equity rows carry 123.45 as 1234500.
        EXPECT_EQ(r.rec_Price, QString::fromLatin1(c.key).startsWith('D') ? 0 : 1234500) << c.key;
        // 2 for equity and 5 for derivatives, the same numbers ProductCodesOf gives for EQUITY and
        // FUTOPT.
        EXPECT_EQ(r.rec_InstrumentType, QString::fromLatin1(c.key).startsWith('E') ? 2 : 5);
        EXPECT_EQ(r.rec_BuySell, QString::fromLatin1(c.key) == QLatin1String("E2") ? 1 : 0);
        EXPECT_EQ(r.rec_SubStatus, 11);
        EXPECT_EQ(r.rec_Long68, 1);
        const Sent& cancel = Log()[1];
        EXPECT_EQ(cancel.data.size(), static_cast<int>(sizeof(rec::OrderCancelRec)));
        const auto k = As<rec::OrderCancelRec>(cancel);
        EXPECT_EQ(k.OrderDate, 20260105);
        // The time is the row's exchange time as text. The server matches on values it sent
        // itself, so it is passed on without formatting.
        EXPECT_EQ(cancel.texts, QStringList({"INV0042", c.key, "93015"})) << c.key;
        EXPECT_FALSE(ButtonOf(book, "cmdCancel")->isEnabled());
    }
    // X1 has to stay the last case: the log was cleared for it, and it must still be empty here.
    EXPECT_EQ(Log().empty(), true);
    // The equity row's symbol carries its series for the cache.
    Log().clear();
    // E1 was cancelled above and its button is off, but the handler called directly sends again,
    // which is enough to read the symbol text.
    Focus(g, "E1");
    book.cmdCancel_Click();
    EXPECT_EQ(Log()[0].texts.value(3), QStringLiteral("RELIANCE (EQ)"));
}

// A row without a series gets a suffix by market: "-NR" for the first Rix market, "-" and the
// board's code for the second, and nothing for others. With a series the text is the symbol and
// the series in brackets, whatever the market.
TEST_F(InvestorBooks, TheCancelRecordNamesTheSymbolByItsMarket) {
    auto& names = refdata::MarketDisplayNames();
    names.RixSecond = QStringLiteral("VEY");
    struct Case {
        const char* exchange;
        const char* series;
        const char* board;
        bool split;
        const char* symbol;
    };
    const Case cases[] = {
        {"RIX", "", "Normal", false, "ABC-NR"},
        {"RIX", "", "Oddlot", true, "ABC-NR"},
        {"RIX", "EQ", "Normal", false, "ABC (EQ)"},  // a series wins over the market
        {"VEY", "", "Oddlot", true, "ABC-OD"},
        {"VEY", "", "Nowhere", true, "ABC-"},  // a board without a code
        {"VEY", "", "Oddlot", false, "ABC"},   // the single book knows only "-NR"
        {"NSE", "", "Oddlot", true, "ABC"},
    };
    for (const Case& c : cases) {
        // Stands in for a grid row and answers three fields; other names give an empty text.
        // CancelSymbolText can so be tested without opening a book.
        const books::RowField row = [&](const char* n) {
            const std::string_view name(n);
            return name == "Symbol"   ? QStringLiteral("ABC")
                   : name == "Series" ? QString::fromLatin1(c.series)
                   : name == "Board"  ? QString::fromLatin1(c.board)
                                      : QString();
        };
        EXPECT_EQ(books::CancelSymbolText(row, QString::fromLatin1(c.exchange), c.split),
                  QString::fromLatin1(c.symbol))
            << c.exchange << "/" << c.series << "/" << c.board << "/" << c.split;
    }
    // SetUp does not reset this name, so it is cleared here for the tests that follow.
    names.RixSecond.clear();
}

// Enter in the box and Enter in the list mean different things: the first keeps the typed text,
// the second takes the selected entry.
TEST_F(InvestorBooks, EnterInTheInvestorBoxKeepsWhatWasTyped) {
    KnowInvestors({{"INV0042", "ASHA"}, {"INV0043", "RAVI"}});
    books::InvestorIdBox& box = FocusInvestorBox(OpenBook(false));
    QTest::keyClicks(&box, "inv");
    ASSERT_TRUE(box.list().isVisible());  // the list selects INV0042 under the box
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QStringLiteral("INV"));
    EXPECT_FALSE(box.list().isVisible());
    // Down into the list and Enter there takes the list's entry.
    box.setFocus();
    // Deletes the last letter, which changes the text and brings the list up again; Down then
    // moves into it.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Down);
    if (box.list().isVisible()) {
        QTest::keyClick(&box.list(), Qt::Key_Return);
        EXPECT_EQ(box.text(), QStringLiteral("INV0042"));
    }
}

// The exchange box taking the keyboard shows the name of the ID in the box, typed and kept by
// Enter; with an empty box the single book empties the names, the split view keeps them.
TEST_F(InvestorBooks, TheExchangeBoxTakingTheKeyboardShowsTheTypedInvestorsName) {
    KnowInvestors({{"INV0042", "ASHA"}, {"INV0043", "RAVI"}});
    const struct {
        bool split;
        const char* emptyBoxName;  // what an empty box leaves of RAVI's name
    } cases[] = {{false, ""}, {true, "RAVI"}};
    for (const auto& c : cases) {
        books::InvestorOrdBookBase& book = OpenBook(c.split);
        SCOPED_TRACE(book.name().toStdString());
        books::InvestorIdBox& box = FocusInvestorBox(book);
        // A full ID typed in lower case, so the name must be found from the text after the box has
        // raised it.
        EnterInvestor(box, "inv0043");
        ASSERT_EQ(book.focusWidget()->objectName(), QStringLiteral("cmbExchange"));
        EXPECT_EQ(LabelText(book, "lbltxtInvName"), QStringLiteral("RAVI"));
        EXPECT_EQ(LabelText(book, "lblInvestName"), QStringLiteral("Investor Name"));
        box.setFocus();
        // Clearing the box also empties the name, so RAVI is put back by hand below. Without that
        // both books would show an empty name and the difference between them could not be seen.
        box.clear();
        mdlGenericCodes::ShowInvestorName(
            {*book.findChild<QLabel*>(QStringLiteral("lbltxtInvName")),
             *book.findChild<QLabel*>(QStringLiteral("lblInvestName"))},
            QStringLiteral("INV0043"));
        // Enter on the empty box moves the keyboard to the exchange box, whose focus handler
        // decides whether the name is emptied or kept.
        QTest::keyClick(&box, Qt::Key_Return);
        ASSERT_EQ(book.focusWidget()->objectName(), QStringLiteral("cmbExchange"));
        EXPECT_EQ(LabelText(book, "lbltxtInvName"), QString::fromLatin1(c.emptyBoxName));
    }
}

// Typing an ID the list matches and clicking into the exchange box: the list closes in both
// views, since no look-ahead list stays open once the keyboard has left its box, and the box
// keeps what was typed, the list's selection taken by nobody.
TEST_F(InvestorBooks, ClickingIntoTheExchangeBoxAfterTypingClosesTheListAndKeepsTheText) {
    KnowInvestors({{"INV0042", "ASHA"}, {"INV0043", "RAVI"}});
    for (const bool split : {false, true}) {
        books::InvestorOrdBookBase& book = OpenBook(split);
        SCOPED_TRACE(book.name().toStdString());
        books::InvestorIdBox& box = FocusInvestorBox(book);
        // Typed without Enter, so the list is still open when the mouse click takes the focus
        // away.
        QTest::keyClicks(&box, "inv004");
        ASSERT_TRUE(box.list().isVisible());  // INV0042 selected under the box
        auto* exchange = book.findChild<QComboBox*>(QStringLiteral("cmbExchange"));
        QTest::mouseClick(exchange, Qt::LeftButton);
        // The click also drops the combo's own popup down; it is closed so that the focus can be
        // read from the book itself.
        exchange->hidePopup();
        ASSERT_EQ(book.focusWidget(), exchange);
        EXPECT_FALSE(box.list().isVisible());
        EXPECT_EQ(box.text(), QStringLiteral("INV004"));
        // INV004 is only the beginning of an ID, so there is no name to show for it.
        EXPECT_TRUE(LabelText(book, "lbltxtInvName").isEmpty());
        box.setFocus();
        box.clear();
    }
}

// A change of the investor box empties the name and its caption together, also the change
// that puts an investor's own ID in at the first opening; the caption keeps its room.
TEST_F(InvestorBooks, AChangedInvestorEmptiesTheNameAndItsCaption) {
    KnowInvestors({{"INV0043", "RAVI"}});
    for (const bool split : {false, true}) {
        books::InvestorOrdBookBase& book = OpenBook(split);
        SCOPED_TRACE(book.name().toStdString());
        books::InvestorIdBox& box = FocusInvestorBox(book);
        EnterInvestor(box, "inv0043");
        ASSERT_EQ(LabelText(book, "lblInvestName"), QStringLiteral("Investor Name"));
        auto* caption = book.findChild<QLabel*>(QStringLiteral("lblInvestName"));
        // Pending layout work is finished before the geometry is taken; otherwise the comparison
        // further down could fail on a late layout and not on the emptied caption.
        QApplication::processEvents();
        const QRect room = caption->geometry();
        box.setFocus();
        // Puts the caret at the end first, so Backspace deletes the last digit whatever was
        // selected: INV0043 becomes INV004.
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), QStringLiteral("INV004"));
        EXPECT_EQ(LabelText(book, "lbltxtInvName"), QString());
        EXPECT_EQ(LabelText(book, "lblInvestName"), QString());
        QApplication::processEvents();
        EXPECT_EQ(caption->geometry(), room);
        book.hide();
    }
    // The own-ID case needs a first opening, and the registry would return the books used above;
    // so they are destroyed before the session changes.
    forms::FormRegistry::DestroyAll();
    session::Session().Edition = 4;
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = QStringLiteral("INV0043");
    auto& own = Open<frmInvestorOrdBook>();
    own.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&own, &activate);
    EXPECT_EQ(own.investorBox().text(), QStringLiteral("INV0043"));
    // Putting the own ID into the box counts as a change, so the caption is empty although the ID
    // is one of the known investors.
    EXPECT_EQ(LabelText(own, "lblInvestName"), QString());
    session::Session().InvestorLogin = false;
}

// The spread book names the investor without a caption beside the name.
TEST_F(InvestorBooks, TheSpreadBookShowsTheNameWithoutACaption) {
    KnowInvestors({{"INV0043", "RAVI"}});
    auto& book = Open<frmInvesterSpdQuery>();
    book.resize(1000, 400);
    book.show();
    QApplication::setActiveWindow(book.window());
    EXPECT_EQ(book.findChild<QLabel*>(QStringLiteral("lblInvestName")), nullptr);
    // Set as text, without keys, so no look-ahead list opens and the name appears only through the
    // focus event below.
    book.investorBox().setText(QStringLiteral("INV0043"));
    // The exchange box taking the keyboard shows the name before any Refresh.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(book.findChild<QWidget*>(QStringLiteral("cmbExchange")), &focusIn);
    EXPECT_EQ(LabelText(book, "lbltxtInvName"), QStringLiteral("RAVI"));
    ButtonOf(book, "cmdrefresh")->click();
    EXPECT_EQ(LabelText(book, "lbltxtInvName"), QStringLiteral("RAVI"));
    // Looks through all labels of the window, so the caption would also be found under another
    // object name.
    for (const QLabel* l : book.findChildren<QLabel*>()) {
        EXPECT_NE(l->text(), QStringLiteral("Investor Name")) << l->objectName().toStdString();
    }
}

// Enter walks the filter panel of the three books from the investor box to Refresh, and
// stops before a Refresh that a running query keeps disabled.
TEST_F(InvestorBooks, EnterWalksTheFilterPanelToRefresh) {
    const auto walk = [](books::InvestorOrdBookBase& book) {
        book.resize(1000, 400);
        book.show();
        QApplication::setActiveWindow(book.window());
        // The order Enter must follow. Each Enter goes to the widget that really received the
        // focus, so one broken link is reported at the place where it breaks.
        const char* chain[] = {"cmbExchange", "cmbProduct", "dtpicStartDate", "dtpicEndDate",
                               "cmdrefresh"};
        QWidget* from = &book.investorBox();
        from->setFocus();
        for (const char* next : chain) {
            QTest::keyClick(from, Qt::Key_Return);
            EXPECT_EQ(book.focusWidget() ? book.focusWidget()->objectName() : QString(),
                      QString::fromLatin1(next))
                << book.name().toStdString();
            from = book.focusWidget();
            if (from == nullptr) {
                // Leaves only this walk; the remaining books are still tried.
                return;
            }
        }
        auto* end = book.findChild<QWidget*>(QStringLiteral("dtpicEndDate"));
        end->setFocus();
        // Disabled by hand in place of a running query. Enter in the last date box must then leave
        // the focus where it is.
        ButtonOf(book, "cmdrefresh")->setEnabled(false);
        QTest::keyClick(end, Qt::Key_Return);
        EXPECT_EQ(book.focusWidget(), end) << book.name().toStdString();
        ButtonOf(book, "cmdrefresh")->setEnabled(true);
    };
    walk(Open<frmInvestorOrdBook>());
    walk(Open<frmInvestorOrdBook_Split>());
    walk(Open<frmInvesterSpdQuery>());
}

// The message is put together from row fields, so a map is enough in place of a grid.
TEST_F(InvestorBooks, CancelMessagesSayWhatWasSent) {
    const std::map<QString, QString> row = {
        {"Product", "FUTCUR"},   {"Board", "Normal"},        {"Ord.Type", "LMT"},
        {"Segment", "INTRADAY"}, {"Symbol", "FUTCURUSDINR"}, {"Exch.", "NSE"},
        {"B/S", "BUY"},          {"Fill Type", "DAY"},       {"Investor ID", "INV0042"}};
    const books::RowField field = [&](const char* n) {
        // A field the map lacks reads as empty, which stands for a row without that column.
        const auto it = row.find(QString::fromLatin1(n));
        return it == row.end() ? QString() : it->second;
    };
    // The product chooses the opening words, and FUTCUR gives "Currency Derivative". The Normal
    // board adds no word, whereas the odd-lot case of the cancel test has ODDLOT in front of LMT.
    EXPECT_EQ(books::CancelMessage(field, true),
              QStringLiteral("   Pelk :  Currency Derivative LMT Order Cancel Sent INTRADAY "
                             "FUTCURUSDINR /NSE BUY (DAY) for Client INV0042"));
    EXPECT_TRUE(
        books::CancelMessage(field, false).contains(QStringLiteral(" Order Cancel Not Sent ")));
    // The product is compared without regard to case or blanks at its end, and "-spd" marks a
    // spread contract in lower case too.
    EXPECT_STREQ(books::InvestorOrderTopic("equity ", "X"), "EQORMOINVRQ");
    EXPECT_STREQ(books::InvestorOrderTopic("FUTIDX", "NIFTY-spd"), "DRINVORMORQ");
}

// Modify takes only orders that can be modified and the Returned button only returned ones. What
// reaches the ticket must come from the focused row, without leftovers from an earlier hand-over.
TEST_F(InvestorBooks, ModifyAndReturnedHandOverOnlyTheFocusedOrder) {
    bookstest::TicketCalls<TicketStandIn> tickets;
    session::Session().Edition = 4;
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    Deliver(book, {"M1", 0, 0, 0, 1234500, "RELIANCE", 0});
    Deliver(book, {"M2", 0, 0, 0, 1234500, "INFY", 2});
    Deliver(book, {"R1", 1, 13, 0, 0, "TCS", 0});
    Deliver(book, {"F1", 1, 3, 0});
    // A value of an earlier hand-over that the row does not carry.
    mdlMain::OrderEntryContext().EntryQuantity = QStringLiteral("999");
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("KEPT");
    struct Case {
        const char* key;
        bool returned;
        const char* mode;  // empty: nothing opens
    };
    // The cases run in this order on the same global context. The three refused ones come last, so
    // the checks after the loop still find the values of R1.
    const Case cases[] = {
        {"M1", false, "INVORDBOOK"},
        {"M2", false, "ODD_INVORDBOOK"},  // the special-board window is not in this build
        {"R1", true, "INVORDBOOKRET"},
        {"M1", true, ""},   // not a returned order
        {"R1", false, ""},  // not modifiable
        {"F1", false, ""},
    };
    auto& ticket = forms::FormRegistry::Get<TicketStandIn>();
    for (const Case& c : cases) {
        ticket.opened.clear();
        // A known start value: if it is still there after the click, nothing was handed over.
        mdlMain::OrderEntryContext().Mode = QStringLiteral("DEFAULT");
        Focus(g, c.key);
        if (c.returned) {
            book.cmdReturnedOrds_Click();
        } else {
            book.CmdModify_Click();
        }
        const QString mode = QString::fromLatin1(c.mode);
        if (mode.isEmpty()) {
            EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("DEFAULT")) << c.key;
            continue;
        }
        EXPECT_EQ(mdlMain::OrderEntryContext().Mode, mode) << c.key;
        // The row has no value for this field, so the 999 from before must be gone, while the
        // retained account has to survive each hand-over.
        EXPECT_TRUE(mdlMain::OrderEntryContext().EntryQuantity.isEmpty()) << c.key;
        EXPECT_EQ(mdlMain::OrderEntryContext().RetainedAccount, QStringLiteral("KEPT"));
        if (!mode.startsWith(QLatin1String("ODD"))) {
            EXPECT_EQ(ticket.opened, QStringList{mode + QStringLiteral("/NSE")}) << c.key;
        }
    }
    // R1 was the last order handed over, a sell. The refused clicks on M1, R1 and F1 after it must
    // not have changed either value.
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("R1"));
    EXPECT_EQ(mdlMain::OrderEntryContext().Side, QStringLiteral("SELL"));
    // Opening an order for modification disables main menus, so they are enabled again for the
    // next test.
    mdlMain::EnableMainMenus();
}

// The book lists the investor's orders of every segment; a modify of an order whose exchange
// the ticket's list lacks is refused with the segment message before anything is handed over,
// and neither the menus nor the book's Modify are left disabled.
TEST_F(InvestorBooks, AModifyOnAnExchangeTheTicketLacksIsRefusedBeforeAnyHandOver) {
    bookstest::TicketCalls<TicketStandIn> tickets;
    session::Session().Edition = 4;
    auto& ticket = forms::FormRegistry::Get<TicketStandIn>();
    // The line edit must go before the combo box takes its name, or the lookup by name could still
    // find the old child, which accepts any text.
    delete ticket.findChild<QLineEdit*>(QStringLiteral("cmbexcode"));
    auto* exchanges = new forms::VbComboBox(&ticket);
    exchanges->setObjectName(QStringLiteral("cmbexcode"));
    // As a drop-down list the box takes only its own entries, NSE and BSE. Setting another text is
    // the error that the "read-only" check below looks for.
    exchanges->setDropDownList(true);
    exchanges->AddItem(QStringLiteral("NSE"));
    exchanges->AddItem(QStringLiteral("BSE"));
    refdata::MarketDisplayNames().Mcd = QStringLiteral("MCD");
    mdlMain::InitEnum();
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    RowSpec commodity{"C1", 0, 0, 6, 5000000, "FUTCOM-GOLD-19JAN2024"};
    commodity.exchange = 4;
    Deliver(book, commodity);
    const QString exchange = Cell(g, "C1", "Exch.").trimmed();
    // The test means something only if the row has an exchange name and it is not one the ticket
    // lists, so both are required first.
    ASSERT_FALSE(exchange.isEmpty());
    ASSERT_NE(exchange, QStringLiteral("NSE"));
    mdlMain::OrderEntryContext().Mode = QStringLiteral("DEFAULT");
    // A marker in the modify context; if it is still there after the click, the refusal came
    // before the first value was written.
    mdlMain::OrderModifyContext().OrderRefNo = QStringLiteral("EARLIER");
    ticket.opened.clear();
    prompt_.answerMessage(prompt::vbOK);
    Focus(g, "C1");
    book.CmdModify_Click();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{mdlGenericCodes::NotInSegmentsText(exchange)});
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("DEFAULT"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("EARLIER"));
    EXPECT_TRUE(ticket.opened.isEmpty());
    EXPECT_TRUE(ButtonOf(book, "CmdModify")->isEnabled());
    EXPECT_FALSE(err::ReportText().contains(QLatin1String("read-only")));

    // An order of an exchange the list holds opens as before.
    Deliver(book, {"N1", 0, 0, 0, 1234500, "RELIANCE", 0});
    Focus(g, "N1");
    book.CmdModify_Click();
    EXPECT_EQ(ticket.opened, QStringList{QStringLiteral("INVORDBOOK/NSE")});
    mdlMain::EnableMainMenus();
}

// Checks the order record built from row texts: numbers scaled, names turned into codes, texts
// passed on.
TEST_F(InvestorBooks, TheModifyRecordNamesTheOrderForTheCache) {
    const std::map<QString, QString> row = {
        {"Product", "EQUITY"}, {"Exch.", "NSE"},
        {"Symbol", "ABC"},     {"Series", "EQ"},
        {"Ord.Type", "LMT"},   {"Segment", "DELIVERY"},
        {"Tot.Qty", "100"},    {"Price", "123.45"},
        {"Fill Type", "GFD"},  {"Pend.Qty", "60"},
        {"Investor ID", "I1"}, {"OrderRefNo", "O1"},
        {"Status", "PENDING"}, {"BrokerType", "Local - Foreign"},
        {"B/S", "SELL"},       {"Reference ID", "RF"},
        {"Settlor ID", "ST"},  {"Trigger Price", "0.00"}};
    const books::RowField field = [&](const char* n) {
        const auto it = row.find(QString::fromLatin1(n));
        return it == row.end() ? QString() : it->second;
    };
    // The symbol and the order date come in as arguments. The record must carry "ABC (EQ)-NR" from
    // here and not the row's plain "ABC".
    const rec::InvestorOrderRec& r =
        books::FillInvestorOrder(field, QStringLiteral("ABC (EQ)-NR"), 20260105);
    // The text "123.45" becomes 1234500, the price in ten-thousandths.
    EXPECT_EQ(r.rec_Price, 1234500);
    EXPECT_EQ(r.rec_TotalQty, 100);
    // The row has no disclosed quantity, so the total of 100 is used in its place.
    EXPECT_EQ(r.rec_DisclosedQty, 100);
    EXPECT_EQ(r.rec_PendingQty, 60);
    EXPECT_EQ(r.rec_BuySell, 1);
    EXPECT_EQ(r.rec_OrderType, 1);
    EXPECT_EQ(r.rec_BrokerType, 1);
    EXPECT_EQ(r.rec_FillType, 8);
    EXPECT_EQ(r.rec_InstrumentType, 2);
    EXPECT_EQ(r.rec_InstrumentKind, 9);
    EXPECT_EQ(r.rec_OrderDate, 20260105);
    EXPECT_EQ(Text(r.rec_ReferenceId), QStringLiteral("RF"));
    EXPECT_EQ(Text(r.rec_InvestorId), QStringLiteral("I1"));
    EXPECT_EQ(Text(r.rec_Symbol), QStringLiteral("ABC (EQ)-NR"));
    EXPECT_EQ(Text(r.rec_Settlor), QStringLiteral("ST"));
}

// An order whose product is ALL has no market of its own to ask, so its history request must end
// in a reported error with nothing sent.
TEST_F(InvestorBooks, HistoryOfAnAllRowSendsNothing) {
    Subscribe("ORDHISRQ");
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    // The index is looked up by name and turned back into a name, so a change in the instrument
    // table fails here and not in some later line.
    const int all = mdlEnum::GetInstrumentTypeIndexByName(QStringLiteral("ALL"));
    ASSERT_EQ(mdlEnum::GetInstrumentTypeName(all), QStringLiteral("ALL"));
    Deliver(book, {"H1", 0, 0, all});
    book.FixControls();
    Log().clear();
    book.cmdHistroy_Click();  // no mouse release over a row yet
    EXPECT_TRUE(Log().empty());
    ReleaseOverFirstRow(g);
    Focus(g, "H1");
    // Now a row is under the last mouse release, so the handler goes on and reaches the product.
    // The report names grdThis_OnDblClick although the button was used, since both end in that
    // routine.
    book.cmdHistroy_Click();
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(err::ReportText().contains(QStringLiteral("frminvestorordbook.grdThis_OnDblClick")))
        << err::ReportText().toStdString();
}

// A stored layout is used only if it has the book's 33 columns. One of 32, as another set of
// columns would leave it, is dropped for the default.
TEST_F(InvestorBooks, ALayoutOfAnotherColumnCountIsReplaced) {
    {
        auto& book = Open<frmInvestorOrdBook>();
        grid::DataGrid& g = *book.grdThis();
        // Makes a layout with 32 columns through the grid itself, so the file is a well-formed one
        // that differs only in its count.
        g.removeColumn(g.columnByField(QStringLiteral("Board")));
        ASSERT_EQ(g.columnCount(), 32);
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("invordbk"))));
        forms::FormRegistry::DestroyAll();
    }
    {
        auto& book = Open<frmInvestorOrdBook>();
        EXPECT_EQ(book.grdThis()->columnCount(), 33);
        EXPECT_EQ(book.grdThis()->table().fieldCount(), 33);
        // A 33-column layout stands, with Leaves Qty hidden again.
        grid::DataGrid& g = *book.grdThis();
        // An odd width and a column shown against the default. After the next opening the width
        // must be back, which proves the file was read, while Leaves Qty must be hidden all the
        // same.
        g.setColumnWidth(g.columnByField(QStringLiteral("Symbol")), 201);
        g.setColumnVisible(g.columnByField(QStringLiteral("Leaves Qty")), true);
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("invordbk"))));
        forms::FormRegistry::DestroyAll();
    }
    auto& book = Open<frmInvestorOrdBook>();
    grid::DataGrid& g = *book.grdThis();
    EXPECT_EQ(g.column(g.columnByField(QStringLiteral("Symbol"))).width, 201);
    EXPECT_FALSE(g.column(g.columnByField(QStringLiteral("Leaves Qty"))).visible);
    QFile::remove(session::ConfigFilePath(QStringLiteral("invordbk")));
}

// The two visible grids go into one file, although the book keeps them as separate tables.
TEST_F(InvestorBooks, ExportOfTheSplitViewHoldsBothSides) {
    auto& split = Open<frmInvestorOrdBook_Split>();
    Deliver(split, {"B1", 0, 0, 0, 24505000});
    Deliver(split, {"S1", 1, 0, 0, 12000000});
    // The name is given without an extension, and the export adds ".csv". An old file is removed
    // first, so what is read below was written by this run.
    const QString target = QDir::temp().absoluteFilePath(QStringLiteral("invbooks_split"));
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    prompt_.answerMessage(prompt::vbOK);
    split.cmdExport_Click();
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Exch.,Symbol")));
    EXPECT_TRUE(text.contains(QStringLiteral("2450.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("SELL")));
    // Three line ends: the heading, one buy and one sell. A second heading for the sell grid would
    // make four.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3);
}

// Fills both books with a mixed set of orders and saves a picture of each. It checks no values,
// but it does run a fuller set of rows through the books.
TEST_F(InvestorBooks, ScreenshotsWithABusyInvestor) {
    session::Session().Edition = 4;
    // The four arrays belong together by index and are reused for i = 8 to 15, so a change to one
    // has to be made in all of them.
    const char* symbols[] = {"RELIANCE",          "INFY", "FUTIDXNIFTY26JAN",
                             "FUTCURUSDINR26JAN", "TCS",  "OPTIDXNIFTY26JAN22000CE",
                             "HDFCBANK",          "SBIN"};
    const int products[] = {0, 0, 2, 5, 0, 4, 0, 0};
    const int prices[] = {24505000, 15120000, 221500000, 832500,
                          38900000, 1455000,  16425000,  8120000};
    const int statuses[] = {0, 1, 0, 7, 13, 2, 0, 3};
    for (bool split : {false, true}) {
        books::InvestorOrdBookBase& book = OpenBook(split);
        for (int i = 0; i < 16; ++i) {
            const std::string ref = "2601050000" + std::to_string(10 + i);
            // i % 3 == 0 is a sell, giving 6 sells and 10 buys out of 16. Equity quantities run as
            // 25 * (i + 1), and the others take 50, 100 or 150. Row 9 alone is an odd lot. The
            // reference string outlives the call, which only borrows its characters.
            Deliver(book, {ref.c_str(), i % 3 == 0 ? 1 : 0, statuses[i % 8], products[i % 8],
                           prices[i % 8], symbols[i % 8], i == 9 ? 2 : 0, 11,
                           products[i % 8] == 0 ? 25 * (i + 1) : 50 * (1 + i % 3)});
        }
        book.investorBox().setText(QStringLiteral("INV0042"));
        book.ActiveGrid().table().first();
        book.setCaption(QStringLiteral("Server Order Book  ( INV0042 )"));
        book.FixControls();
        Shot(book, split ? "frmInvestorOrdBook_Split.png" : "frmInvestorOrdBook.png",
             split ? 560 : 380);
    }
}

// The counterpart of Item for the spread record. Side, status and price mean the same; the texts
// name two legs and end with the contract.
notification::SpreadQueryItem Spread(const char* ref, int side, int status, int price,
                                     const char* contract) {
    using S = rec::SpreadOrderLookupRecord;
    notification::SpreadQueryItem item;
    S& r = item.raw;
    r.Side = side;
    r.TotalQty = 50;
    r.PendingQty = 50;
    // The raw price is kept whole and may be negative, as a spread is the difference of two legs:
    // -125000 is -12.50.
    r.Price = price;
    r.Segment = 2;
    r.Status = status;
    r.SubStatus = 11;
    r.OrderType = 1;
    r.Product = 2;  // FUTIDX legs
    // In this record the three numbers hold date, time and date, unlike the order record, where
    // the first is the board.
    r.Int68 = 20260105;
    r.Int72 = 101502;
    r.Int76 = 20260105;
    r.ValidityDate = 20260105;
    item.QueryPriceText = QString::number(price / 10000.0, 'f', 4);
    item.firstText = offsetof(S, OrderRef);
    // The investor ID has blanks on both sides on purpose: the caption must trim them, while the
    // cancel sends them back unchanged.
    item.texts = {QString::fromLatin1(ref),
                  QStringLiteral("13000045") + QString::fromLatin1(ref).right(2),
                  QStringLiteral(" INV0042 "),
                  QStringLiteral("FUTIDXNIFTY26JAN"),
                  QStringLiteral("FUTIDXNIFTY26FEB"),
                  QStringLiteral("101502123456"),
                  QStringLiteral(" "),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("50"),
                  QStringLiteral(" "),
                  QString::fromLatin1(contract)};
    return item;
}

// Takes the item by value and moves it onto the road, then drains it at once, as Deliver does for
// orders.
void DeliverSpread(frmInvesterSpdQuery& book, notification::SpreadQueryItem item) {
    auto& box = notification::Road().UISPORDQRYP;
    box.push(std::move(item));
    box.drain(QStringLiteral("UISPORDQRYP"), [&](const auto& row) { book.CallResponse(row); });
}

// Takes the spread book from its query through its rows to a cancel, and ends with a picture.
TEST_F(InvestorBooks, TheSpreadBookQueriesRowsAndCancels) {
    Subscribe("SPORBQRYRQ");
    Subscribe("DRSPINVORMORQ");
    Subscribe("DRORCARQ");
    auto& book = Open<frmInvesterSpdQuery>();
    grid::DataGrid& g = *book.grdThis();
    ASSERT_EQ(g.columnCount(), 29);
    // Points the route at the split view first, so the check further down shows that this query
    // itself sets it back to the single book.
    notification::AskInvestorOrderRows(true);
    Query(book, QStringLiteral("INV0042"));
    ASSERT_EQ(Topics(), QStringList{"SPORBQRYRQ"});
    const auto q = As<rec::SpreadQueryRequestRec>(Log()[0]);
    EXPECT_EQ(q.QueryStatus, 3);
    EXPECT_EQ(q.CashMargin, 3);
    EXPECT_EQ(Log()[0].texts, QStringList({"INV0042", ""}));
    EXPECT_FALSE(
        notification::Routes().investorOrdersSplit);  // later order rows go to the single book
    // The spread book has a kind of its own, 21, so its wait is not ended by the end of an order
    // book query.
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorSpreadBook), 21);
    DeliverSpread(book, Spread("P1", 0, 0, -125000, "FUTIDXNIFTY26JAN-FUTIDXNIFTY26FEB-SPD"));
    DeliverSpread(book, Spread("P2", 1, 2, -125000, "FUTIDXNIFTY26JANFEB"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Spread Order Book  ( INV0042 )"));
    // Coming back to the window (from a ticket, from another window) keeps the answer's caption.
    book.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&book, &activate);
    EXPECT_EQ(book.Caption(), QStringLiteral("Spread Order Book  ( INV0042 )"));
    notification::QueryEnd(notification::kInvestorSpreadBook);
    EXPECT_FALSE(book.querying());
    EXPECT_EQ(Cell(g, "P1", "Price"), QStringLiteral("-12.50"));
    // -12.50 times 50 times lot 50 is -31250.00; the sign of the price carries through.
    EXPECT_EQ(Cell(g, "P1", "Order Value"), QStringLiteral("-31250.00"));  // x 50 x lot 50
    EXPECT_EQ(Cell(g, "P1", "Exch TimeStamp"), QStringLiteral("05/01/2026 10:15:02"));
    EXPECT_EQ(Cell(g, "P1", "Pelk Timestamp"), QStringLiteral("05/01/2026 10:15:02"));
    EXPECT_EQ(Cell(g, "P1", "Status"), QStringLiteral("PENDING"));
    Log().clear();
    Focus(g, "P1");
    book.FixControls();
    EXPECT_TRUE(ButtonOf(book, "cmdCancel")->isEnabled());
    book.cmdCancel_Click();
    ASSERT_EQ(Topics(), QStringList({"DRSPINVORMORQ", "DRORCARQ"}))
        << err::ReportText().toStdString();
    // The cache gets the contract, the last text of the reply, as the symbol and not one of the
    // two legs.
    EXPECT_EQ(Log()[0].texts.value(3), QStringLiteral("FUTIDXNIFTY26JAN-FUTIDXNIFTY26FEB-SPD"));
    EXPECT_EQ(As<rec::OrderCancelRec>(Log()[1]).SpreadFlag, 1);
    // ID, reference and time go back as they were received, with the blanks around the ID.
    EXPECT_EQ(Log()[1].texts, QStringList({" INV0042 ", "P1", "101502"}));
    Log().clear();
    Focus(g, "P2");  // cancelled already: nothing
    book.cmdCancel_Click();
    EXPECT_TRUE(Log().empty());

    // Ten more rows for the picture: sides and contracts alternate, every third row is partly
    // executed, and prices run from -5.00 down to -50.00.
    for (int i = 0; i < 10; ++i) {
        const std::string ref = "SP26010500" + std::to_string(10 + i);
        DeliverSpread(book, Spread(ref.c_str(), i % 2, i % 3 == 0 ? 1 : 0, -50000 * (i + 1),
                                   i % 2 == 0 ? "FUTIDXNIFTY26JAN-FUTIDXNIFTY26FEB-SPD"
                                              : "FUTSTKRELIANCE26JAN-FUTSTKRELIANCE26FEB-SPD"));
    }
    g.table().first();
    book.FixControls();
    Shot(book, "frmInvesterSpdQuery.png", 380);
}

// With NSE's segments under names of their own, as the servers send them, the book's exchange
// is the derivatives segment: its product and the cancel's segment are those of futures.
TEST_F(InvestorBooks, TheSpreadBookOfTheDerivativesSegmentCancelsInThatSegment) {
    // SetUp gave the NSE segments one common name. Different names make the book tell them apart,
    // and the next SetUp puts the common name back.
    auto& n = refdata::MarketDisplayNames();
    n.NseFo = QStringLiteral("NFO");
    n.NseCurrency = QStringLiteral("CDS");
    Subscribe("SPORBQRYRQ");
    Subscribe("DRSPINVORMORQ");
    Subscribe("DRORCARQ");
    auto& book = Open<frmInvesterSpdQuery>();
    auto* product = book.widget()->findChild<forms::VbComboBox*>(QStringLiteral("cmbProduct"));
    ASSERT_NE(product, nullptr);
    // The product follows from the exchange the book picked when it loaded, before anything was
    // queried.
    EXPECT_EQ(product->Text(), QStringLiteral("FUTOPT"));
    Query(book, QStringLiteral("INV0042"));
    DeliverSpread(book, Spread("P1", 0, 0, -125000, "FUTIDXNIFTY26JAN-FUTIDXNIFTY26FEB-SPD"));
    notification::QueryEnd(notification::kInvestorSpreadBook);
    Log().clear();
    Focus(*book.grdThis(), "P1");
    book.FixControls();
    book.cmdCancel_Click();
    ASSERT_EQ(Topics(), QStringList({"DRSPINVORMORQ", "DRORCARQ"}))
        << err::ReportText().toStdString();
    // Segment 5 is also what ProductCodesOf gives for FUTOPT, so the query filter and the cancel
    // agree.
    EXPECT_EQ(As<rec::OrderCancelRec>(Log()[1]).SegmentNo, 5);
}

}  // namespace

namespace {

// Goes in through the main window's named procedures, then through the grid's key and double-click
// handlers, in the order a user would: open, query, history, export, leave.
TEST_F(InvestorBooks, KeysDoubleClickAndTheMainWindowsCommands) {
    namespace P = mdlMainGenericCode::Procedures;
    Subscribe("ORBQRYRQ");
    Subscribe("ORDHISRQ");
    // SplitBook decides which of the two books the same command opens, 0 for the single and 1 for
    // the split view. With RetainAccountCode on, the retained account is put into the investor box
    // of either.
    mdlMain::OrderEntryDefaults().SplitBook = 0;
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV0042");
    P::Call(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"));
    auto& book = forms::FormRegistry::Get<frmInvestorOrdBook>();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.investorBox().text(), QStringLiteral("INV0042"));
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    P::Call(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"));
    auto& split = forms::FormRegistry::Get<frmInvestorOrdBook_Split>();
    EXPECT_TRUE(split.Visible());
    EXPECT_EQ(split.investorBox().text(), QStringLiteral("INV0042"));
    P::Call(QStringLiteral("mdlMainGenericCode.fnmniInvSpdBook"));
    EXPECT_TRUE(forms::FormRegistry::Get<frmInvesterSpdQuery>().Visible());

    // Esc does nothing while the query runs; afterwards it hides and empties the book.
    grid::DataGrid& g = *book.grdThis();
    Query(book, QStringLiteral("INV0042"));
    Deliver(book, {"K1"});
    int16_t esc = 27;
    g.events.OnKeyPress(esc);
    EXPECT_TRUE(book.Visible());
    notification::QueryEnd(notification::kInvestorOrderBook);

    // A double click over a row asks the history of that order and shows the history window.
    Log().clear();
    bool shown = false;
    // Runs when a modal form opens. It notes the form's name and hides it, since a modal form
    // would otherwise wait for a user and the test would hang.
    prompt_.onModal([&](forms::FormBase& form) {
        shown = form.name() == QLatin1String("frmOrderTrail");
        form.Hide();
    });
    // The history needs a focused row and a mouse release over a row before the double click is
    // accepted.
    g.setFocusedRow(0);
    ReleaseOverFirstRow(g);
    g.events.OnDblClick();
    EXPECT_EQ(Topics(), QStringList{"ORDHISRQ"}) << err::ReportText().toStdString();
    EXPECT_TRUE(shown);

    // Enter exports in editions 1 to 3.
    const QString target = QDir::temp().absoluteFilePath(QStringLiteral("invbooks_enter"));
    // An old file would make the existence check pass without an export, so it is removed first.
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    prompt_.answerMessage(prompt::vbOK);
    int16_t enter = 13;
    g.events.OnKeyPress(enter);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".csv")));

    esc = 27;
    // The query has ended by now, so the same key that was ignored above hides the book and
    // empties its rows.
    g.events.OnKeyPress(esc);
    EXPECT_FALSE(book.Visible());
    EXPECT_EQ(g.table().recordCount(), 0);
    mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
}

}  // namespace

namespace {

// A reply shorter than its record is dropped by the road before any window sees it; a whole
// one becomes a row.
TEST_F(InvestorBooks, AShortReplyRecordMakesNoRow) {
    // Uses the callback the bus itself would call, and not Deliver, because the length check lies
    // in that callback.
    auto& book = Open<frmInvestorOrdBook>();
    const rec::TopicCallback callback = notification::CallbackFor(QStringLiteral("UIORDQRYP"));
    ASSERT_NE(callback, nullptr);
    rec::OrderLookupRecord r{};
    // The record only points at these strings, so they have to live until the second callback has
    // run.
    const std::u16string texts[14] = {u"Z1", u"1100", u"INV0042",    u"RELIANCE", u"93015123456",
                                      u"EQ", u"1",    u"1",          u"1",        u"1",
                                      u"1",  u" ",    u"2-RELIANCE", u" "};
    // The fourteen text pointers lie one after another in the record from OrderRef on, so stepping
    // a pointer through them fills them in order. The list must have exactly as many entries as
    // there are pointers.
    char16_t** slot = &r.OrderRef;
    for (const auto& t : texts) {
        *slot++ = const_cast<char16_t*>(t.c_str());
    }
    r.TotalQty = 10;
    auto& box = notification::Road().UIORDQRYP;
    const auto drain = [&] {
        box.drain(QStringLiteral("UIORDQRYP"), [&](const auto& row) { book.CallResponse(row); });
    };
    // Eight bytes short, so the callback must drop it: the drain finds nothing and the table stays
    // empty.
    callback(u"UIORDQRYP", u"UIORDQRYP", &r, static_cast<intptr_t>(sizeof r) - 8);
    drain();
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
    // The same record at its full length, which shows that the length alone made the difference.
    callback(u"UIORDQRYP", u"UIORDQRYP", &r, static_cast<intptr_t>(sizeof r));
    drain();
    EXPECT_EQ(Cell(*book.grdThis(), "Z1", "Tot.Qty"), QStringLiteral("10"));
}

}  // namespace

namespace {

// The log-off reset reaches the shown books by their names and controls.
TEST_F(InvestorBooks, TheLogOffResetEmptiesTheShownBooks) {
    // Both books are filled and shown at the same time, since the reset has to reach them both and
    // not only the active one.
    auto& book = Open<frmInvestorOrdBook>();
    auto& split = Open<frmInvestorOrdBook_Split>();
    Deliver(book, {"L1"});
    for (books::InvestorOrdBookBase* b : {static_cast<books::InvestorOrdBookBase*>(&book),
                                          static_cast<books::InvestorOrdBookBase*>(&split)}) {
        b->investorBox().setText(QStringLiteral("INV0042"));
        b->Show();
    }
    notification::AskInvestorOrderRows(true);
    // Side 1 puts the row into the sell grid, so the check below proves that a grid other than the
    // first is emptied too.
    Deliver(split, {"L2", 1});
    mdlMain::ResetInvestorViews();
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
    EXPECT_EQ(split.grdThis1()->table().recordCount(), 0);
    EXPECT_TRUE(book.investorBox().text().isEmpty());
    EXPECT_TRUE(split.investorBox().text().isEmpty());
}

}  // namespace

namespace {

// The product box is laid out before an exchange fills it: on a small and a large screen it
// still holds the longest product name, in its font, beside its arrow.
TEST_F(InvestorBooks, TheProductBoxHoldsEveryProductNameOnEveryScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The books are laid out for the screen size while they load, so the override comes before
        // Open, and the books are destroyed before the next size.
        forms::SetScreenSizeOverride(screen);
        books::InvestorOrdBookBase* books[] = {&Open<frmInvestorOrdBook>(),
                                               &Open<frmInvestorOrdBook_Split>(),
                                               &Open<frmInvesterSpdQuery>()};
        for (books::InvestorOrdBookBase* book : books) {
            book->Show();
            uitest::ProcessEventsFor(20);
            auto* box = book->findChild<QComboBox*>(QStringLiteral("cmbProduct"));
            ASSERT_NE(box, nullptr);
            QStyleOptionComboBox option;
            option.initFrom(box);
            // Asks the style for the part of the box left for text, without the arrow. Comparing
            // the whole width would let a name run under the arrow.
            const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, box);
            for (const char* name : {"EQUITY", "FUTOPT", "CURFUT", "FUTCOM"}) {
                EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(QLatin1String(name)))
                    << book->name().toStdString() << " " << name;
            }
        }
        forms::SetScreenSizeOverride(std::nullopt);
        forms::FormRegistry::DestroyAll();
    }
}

}  // namespace

namespace {

// The filter panel keeps its controls apart on every screen, the split view's as the single
// book's: Status, then Refresh beside it, whatever width the workspace window opens with.
TEST_F(InvestorBooks, TheFilterPanelsControlsDoNotOverlapOnEveryScreen) {
    session::Session().Edition = 4;
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        forms::SetScreenSizeOverride(screen);
        QMdiArea area;
        area.resize(screen.width(), screen.height() * 3 / 4);
        area.show();
        // With an area registered the books open as its sub-windows and get their size from it,
        // which is the case this test is about.
        forms::FormRegistry::SetMdiArea(&area);
        books::InvestorOrdBookBase* books[] = {&Open<frmInvestorOrdBook>(),
                                               &Open<frmInvestorOrdBook_Split>()};
        for (books::InvestorOrdBookBase* book : books) {
            book->Show();
            uitest::ProcessEventsFor(20);
            ASSERT_NE(book->subWindow(), nullptr);
            const auto* status = book->findChild<QWidget*>(QStringLiteral("cmbStatus"));
            const auto* refresh = ButtonOf(*book, "cmdrefresh");
            ASSERT_NE(status, nullptr);
            // Strictly less, because right() is the last pixel that belongs to the control; an
            // equal value would mean a shared column.
            EXPECT_LT(status->geometry().right(), refresh->geometry().left())
                << book->name().toStdString();
            // At its opening the whole panel shows.
            const auto* panel = book->findChild<QWidget*>(QStringLiteral("Picture2"));
            EXPECT_LE(panel->geometry().right(), book->widget()->width())
                << book->name().toStdString();
        }
        // The books go first, then the registry forgets the area, and only then does the area
        // itself end with the loop pass. In another order the registry would keep a pointer to an
        // area that no longer exists.
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
        forms::SetScreenSizeOverride(std::nullopt);
    }
}

}  // namespace

namespace {

// A minimised server book opened again comes back whole, as the active window, whether the
// window beside it or the book itself held the activation, on the plain and the split view,
// and after a close of the minimised book too.
TEST_F(InvestorBooks, AMinimisedServerBookOpensAgain) {
    namespace P = mdlMainGenericCode::Procedures;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    forms::FormRegistry::SetMdiArea(&area);
    // Declared after the area so that it is destroyed before it. The area owns its sub-windows and
    // what they contain, and would otherwise delete a widget that lives on the stack.
    QWidget other;
    QMdiSubWindow* beside = area.addSubWindow(&other);
    beside->show();
    for (const int split : {0, 1}) {
        SCOPED_TRACE(split);
        mdlMain::OrderEntryDefaults().SplitBook = split;
        P::Call(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"));
        books::InvestorOrdBookBase& book =
            split != 0 ? static_cast<books::InvestorOrdBookBase&>(
                             forms::FormRegistry::Get<frmInvestorOrdBook_Split>())
                       : forms::FormRegistry::Get<frmInvestorOrdBook>();
        ASSERT_NE(book.subWindow(), nullptr);
        // The third pass repeats the first from a book that has already been brought back while it
        // was active itself.
        for (const bool elsewhere : {true, false, true}) {
            // Minimising and activation settle through events, so they are processed before the
            // next step looks at them.
            book.subWindow()->showMinimized();
            uitest::ProcessEventsFor(10);
            if (elsewhere) {
                area.setActiveSubWindow(beside);
            }
            P::Call(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"));
            uitest::ProcessEventsFor(10);
            EXPECT_TRUE(book.Visible()) << elsewhere;
            EXPECT_TRUE(book.widget()->isVisible()) << elsewhere;
            EXPECT_FALSE(book.subWindow()->isMinimized()) << elsewhere;
            EXPECT_EQ(area.activeSubWindow(), book.subWindow()) << elsewhere;
        }
        // Closed while minimised (a log-off), it opens whole for the next user.
        book.subWindow()->showMinimized();
        uitest::ProcessEventsFor(10);
        // Hidden while still minimised, so the minimised state has to be cleared when the window
        // is shown again and not only when it is brought to the front.
        book.Hide();
        P::Call(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"));
        uitest::ProcessEventsFor(10);
        EXPECT_TRUE(book.widget()->isVisible());
        EXPECT_FALSE(book.subWindow()->isMinimized());
    }
    mdlMain::OrderEntryDefaults().SplitBook = 0;
    // Forms first and then the registration, while the area is still alive; it ends with the test.
    forms::FormRegistry::DestroyAll();
    forms::FormRegistry::SetMdiArea(nullptr);
}

}  // namespace

namespace {

// "Customize &Book" opens the grid's column box whole inside the workspace and over the book,
// wherever the book stands, on a small, a common and a large screen, for the single book and the
// split view; opened again after the book moved, it follows the book.
TEST_F(InvestorBooks, TheCustomisationBoxOpensOverItsBookInsideTheWorkspace) {
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The menus and bars above the workspace, the entry strip and the messages below it: on
        // the small screen the room and the book are lower than the box.
        const uitest::NarrowWorkspace workspace(
            screen, QRect(0, 104, screen.width(), screen.height() - 360));
        for (const bool split : {false, true}) {
            SCOPED_TRACE(split);
            books::InvestorOrdBookBase& book = OpenBook(split);
            book.Show();
            uitest::ProcessEventsFor(20);
            ASSERT_NE(book.subWindow(), nullptr);
            QMdiSubWindow& frame = *book.subWindow();
            const QMdiArea& area = *frame.mdiArea();
            // The first grid stands for the book in both views: the only one of the single book,
            // the buy grid of the split view.
            grid::DataGrid& grid = *book.grids().front();
            QPushButton* customize = ButtonOf(book, "Command1");
            ASSERT_TRUE(customize->isEnabled());
            // The book at the workspace's top left, then at its bottom right.
            frame.resize(std::min(frame.width(), area.viewport()->width() - 40),
                         std::min(frame.height(), area.viewport()->height() - 20));
            // Taken after the resize, so the second corner puts the frame's right and bottom edges
            // exactly on those of the workspace.
            const QPoint corners[] = {QPoint(0, 0),
                                      QPoint(area.viewport()->width() - frame.width(),
                                             area.viewport()->height() - frame.height())};
            for (const QPoint corner : corners) {
                frame.move(corner);
                customize->click();
                uitest::ProcessEventsFor(50);
                const QWidget* box = grid.customizeWindow();
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(box->isVisible());
                // All three rectangles are in screen coordinates: the box with its frame, the room
                // of the workspace, and the book's frame mapped from its own origin.
                const QRect opened = box->frameGeometry();
                const QRect room = forms::FormRegistry::WorkspaceRoomOnScreen();
                const QRect over(frame.mapToGlobal(QPoint(0, 0)), frame.size());
                EXPECT_TRUE(room.contains(opened)) << "outside the workspace";
                EXPECT_TRUE(over.contains(opened)) << "not over the book";
                // Closed before the book moves, so the next click must work out the place anew and
                // not just raise the box where it was.
                grid.closeCustomizeWindow();
            }
        }
    }
}

}  // namespace
