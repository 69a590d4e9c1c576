// The IPO application window and the IPO order book against pelksim through the real link: Get
// Details fills and expands the window, Accept and the preview's Submit send one IPOORDQ whose
// answer reaches the message centre and resets the window, an excluded investor is refused, an
// unregistered applicant's query expands the window, a refused application gives Accept back, and
// the book lists the day's applications with their marks and ends on its query end. Screenshots go
// to the build folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
#include <thread>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoEntryValues.h"
#include "ipo/IpoHandOver.h"
#include "ipo/frmIPODetails.h"
#include "ipo/frmIPOOrderBook.h"
#include "ipo/frmIPOOrderDetail.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOOrderModify.h"
#include "ipo/frmIPOOrderPreview.h"
#include "ipo/frmIPOView.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/simulator.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace s = ipo::slot;
namespace pf = pelk::funds;

// Stands in as the program's setting source for as long as the object lives and collects the log
// texts. The constructor registers this, so the object must outlive the code that asks for
// settings.
class Logging : public refdata::SettingSource {
public:
    // InstallSettings returns the source it replaces. The destructor puts that one back, so nested
    // sources have to go in the reverse order of their making.
    Logging() { previous_ = refdata::InstallSettings(this); }
    ~Logging() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market m) override {
        // These two markets count as enabled; for any other the answer is false.
        return m == refdata::Market::NseEquity || m == refdata::Market::Bse;
    }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // The two numbers are ignored and the texts are kept in the order they were written.
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    // Held to be handed back on destruction; it is not deleted here.
    refdata::SettingSource* previous_ = nullptr;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// For 20250107 the parts are 2025, 202501 % 100 = 1 and 20250107 % 100 = 7, in the year, month,
// day order QDate takes.
QDate DateOf(int32_t yyyymmdd) {
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// The issues open on the universe's date, written as pelkgen writes the IPO issue file and read
// by the program's own reader into the catalogue the windows use.
std::vector<pelk::gen::Instrument> ReadOpenIssues(const pelk::gen::Universe& universe) {
    // Issues are collected in the order they are written, so element 0 is the first issue of the
    // file. Open() relies on this when it asks for issue 1, counted from one.
    std::vector<pelk::gen::Instrument> open;
    // The process id in the name keeps test processes that run side by side from writing the same
    // file.
    const QString file = QDir::temp().filePath(
        QStringLiteral("pelk_ipo_entry_%1.dat").arg(QCoreApplication::applicationPid()));
    QFile out(file);
    // An empty result is the sign of failure; the callers assert that the list is not empty.
    if (!out.open(QIODevice::WriteOnly)) {
        return open;
    }
    out.write("IPO header\n");
    for (const auto& i : universe.instruments) {
        // Both ends count as open: an issue whose bidding starts or ends on the session date is
        // written.
        if (i.segment == pelk::gen::Segment::Ipo && i.ipoBidStart <= universe.sessionDate &&
            universe.sessionDate <= i.ipoBidEnd) {
            out.write((pelk::gen::IpoLine(i) + "\n").c_str());
            open.push_back(i);
        }
    }
    // Closing flushes Qt's buffer; the reader opens the file by name and could otherwise miss the
    // last lines.
    out.close();
    // The result is kept so that the file is removed whether or not the read worked; 0 means
    // success.
    const bool read = mdlLineReader::IPOFileRead(file) == 0;
    QFile::remove(file);
    // The display list becomes the list just read, so the windows offer exactly the issues written
    // above and SetUp can compare the counts.
    refdata::gIPODisplayList() = refdata::gIPOMasterList();
    return read ? open : std::vector<pelk::gen::Instrument>{};
}

// The simulator, components and forms are set up per test, while the notify window and the
// start-up subscriptions are made once for the process. State that lives longer than a test, such
// as the message centre's flags and the issue catalogue, is set again in SetUp.
class IpoWindowsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Applications need the first component and book queries the second. TearDown must name
        // the same two libraries to stop them.
        road_.AddComponent("FundOrders", "InitialiseFundOrders");
        road_.AddComponent("FundBooks", "InitialiseOBHQuery");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // One Client window for the process, as in the program: the bus keeps every
        // subscription, and a window per test would be answered once per earlier test.
        static const bool road = [] {
            // The initialiser of a static local runs once, at the first test's SetUp. Later tests
            // use the same window, which is why TearDown does not destroy it.
            notification::NotifyPump::Install();
            notification::CreateNotifyWindow();
            notification::InstallRoad();
            return true;
        }();
        (void)road;
        messagecentre::InstallMessageCentre();
        static const bool subscribed = [] {
            // Needs the handle of the notify window, so it has to come after the block that
            // creates it.
            notification::MainSubscriptions::SubscribeAll(
                static_cast<int32_t>(notification::NotifyWindow()),
                notification::MainSubscriptions::kStartupTopics);
            return true;
        }();
        (void)subscribed;
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        // Both flags outlive a test. The refused application's test waits for a code other than 0,
        // and one left from before would end that wait at once.
        messagecentre::State().IPOEntryErrorCode = 0;
        messagecentre::State().IPOEntryPending = false;
        pelk::gen::Options o;
        // One seed feeds the profiles and the universe. The tests compare these local copies with
        // the simulator's answers, so both sides must generate the same data.
        o.seed = 7;
        profiles_ = pelk::gen::BuildFundProfiles(o);
        // The universe as pelksim's fund family builds it.
        universe_ = pelk::gen::BuildUniverse(o.seed, pelk::gen::Size::Small,
                                             pelk::gen::SessionDate(pelk::gen::Options{}));
        open_ = ReadOpenIssues(universe_);
        ASSERT_FALSE(open_.empty());
        // The reader must have kept each line written; a skipped issue would shift the numbering
        // that Open() relies on.
        ASSERT_EQ(refdata::gIPODisplayList()->Count(), static_cast<int32_t>(open_.size()));
    }
    void TearDown() override {
        // The components outlive the test otherwise and would answer the next one twice.
        for (const auto& [library, stop] : {std::pair{"FundOrders", "UnInitialiseFundOrders"},
                                            std::pair{"FundBooks", "UnInitialiseOBHQuery"}}) {
            // A stop function that Bind does not find is passed over, so the other component is
            // still stopped.
            if (auto* f = host_.Bind<int32_t()>(library, stop)) {
                f();
            }
        }
        forms::FormRegistry::DestroyAll();
    }
    // Brings waiting answers to the windows: the host's notifies, Qt's events, then the program's
    // dispatch. Until and Settle call it over and over, as no event loop runs during a test.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    // Unlike Until, this has no condition and pumps for the whole time. It gives late or repeated
    // answers a chance to arrive, so that a count of one or an unchanged window afterwards means
    // something. The 2 ms sleep leaves the processor to other threads between rounds.
    void Settle(int ms = 400) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static void Shot(QWidget& w, const char* name) {
        w.show();
        uitest::ProcessEventsFor(150);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }
    // The pane is read as plain text and keeps earlier messages, so a test that cares about new
    // ones cuts off the length it had before.
    QString Pane4() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }
    // An investor with joint holders and two depository accounts.
    const pelk::gen::FundProfile* Joint() const {
        // Returns the first match as a pointer into profiles_, valid while that vector is
        // unchanged, or null when there is none; callers assert before they use it.
        for (const auto& p : profiles_) {
            if (!p.jointHolders.empty() && p.dpAccounts.size() >= 2 && p.taxStatus == "IND") {
                return &p;
            }
        }
        return nullptr;
    }
    // Opens the window for the first open issue as the IPO watch's Apply does.
    frmIPOOrderEntry& Open() {
        // Issue 1 here is open_[0], the first line of the issue file.
        ipo::HandToEntryWindow(1, true);
        auto& w = forms::FormRegistry::Get<frmIPOOrderEntry>();
        // The cheque is dated on the first day of bidding, which lies inside the issue's period.
        w.controls().DetDTChqDate->setDate(DateOf(open_[0].ipoBidStart));
        return w;
    }
    void GetDetails(frmIPOOrderEntry& w, const pelk::gen::FundProfile& p) {
        w.controls().edtClientId->setText(Q(p.id));
        // The id was set by code and not picked, so the look-ahead list is closed.
        w.controls().edtClientId->list().hide();
        w.cmdGetDeatils_Click();
        // The parts can arrive separately, so the wait needs them together: the expanded height,
        // as many accounts in the two lists as the profile has, and the applicant's name. A
        // failure here leaves this helper only; a caller that must stop too wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Until([&] {
            return w.Height() == frmIPOOrderEntry::kExpanded &&
                   w.controls().cmbNSDL->ListCount() + w.controls().cmbCDSL->ListCount() ==
                       static_cast<int>(p.dpAccounts.size()) &&
                   !w.controls().edtAppName->text().isEmpty();
        })) << w.Height()
            << " " << w.controls().cmbNSDL->ListCount() << "+" << w.controls().cmbCDSL->ListCount()
            << "/" << p.dpAccounts.size() << " " << w.controls().edtAppName->text().toStdString()
            << " " << prompt_.messageTexts().join(" | ").toStdString() << Pane4().toStdString();
        // Lets remaining replies land before the test types into the window, where a late one
        // could overwrite a box.
        Settle();
    }
    // Get Details for an investor whose category the issue excludes: one refusal (a reply in two
    // pages included), the window left collapsed.
    void ExpectRefused(frmIPOOrderEntry& w, const pelk::gen::FundProfile& p) {
        w.controls().edtClientId->setText(Q(p.id));
        w.controls().edtClientId->list().hide();
        w.cmdGetDeatils_Click();
        // Ends at the first refusal. The pause that follows gives a second page time to bring
        // another, so the count of 1 is a real check.
        ASSERT_TRUE(Until([&] {
            return prompt_.messageTexts().contains("Not a Valid Investor to Place this IPO");
        })) << err::ReportText().toStdString();
        Settle();
        EXPECT_EQ(prompt_.messageTexts().count("Not a Valid Investor to Place this IPO"), 1);
        EXPECT_EQ(w.Height(), frmIPOOrderEntry::kCollapsed);
    }
    // Three bids of the open issue's lot at its floor, floor + 1 and the cap.
    void Bids(frmIPOOrderEntry& w) {
        // The price is held in ten-thousandths and divided down to whole rupees. With basePrice1e4
        // 2000000 the floor is 200 and the cap 200 + 200 / 20 = 210, so the bids are 200, 201 and
        // 210. With a lot of 50 their quantities are 50, 100 and 150. The divisions drop
        // fractions: a floor of 110 gives a cap of 115.
        const pelk::gen::Instrument& i = open_[0];
        const int64_t floor = i.basePrice1e4 / 10000;
        const int64_t cap = floor + floor / 20;
        const QString prices[3] = {QString::number(floor), QString::number(floor + 1),
                                   QString::number(cap)};
        for (int b = 0; b < 3; ++b) {
            const auto at = static_cast<size_t>(b);
            w.controls().edtPrice[at]->setText(prices[b]);
            w.controls().edtBid[at]->setText(QString::number(i.lotSize * (b + 1)));
        }
    }

    // road_ takes host_ in its initialiser, so host_ has to be declared first. settings_ is built
    // before SetUp runs, so it is in place when the components start, and as the last member it is
    // the first to be destroyed.
    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    std::vector<pelk::gen::FundProfile> profiles_;
    pelk::gen::Universe universe_;
    std::vector<pelk::gen::Instrument> open_;
    uitest::ScriptedPrompt prompt_;
    Logging settings_;
};

TEST_F(IpoWindowsRoad, AnApplicationFromGetDetailsToTheServerAndBack) {
    const auto* p = Joint();
    ASSERT_NE(p, nullptr);
    auto& w = Open();
    GetDetails(w, *p);
    // The replies: the applicant, his accounts, the dialog and the expanded window.
    EXPECT_EQ(w.controls().edtAppName->text(), Q(p->firstName));
    // A name that came from the server is locked against typing.
    EXPECT_FALSE(w.controls().edtAppName->isEnabled());
    EXPECT_EQ(w.controls().edtPAN1->text(), Q(p->pan));
    EXPECT_EQ(w.controls().cmbStatus->Text(), "IND");
    EXPECT_EQ(w.controls().cmbStatus->ListCount(), 16);
    EXPECT_EQ(w.controls().cmbDepDet->Text(), "NSDL");
    // Each depository offered once over both pages; the list holds the chosen one's accounts.
    const auto atNsdl = std::count_if(p->dpAccounts.begin(), p->dpAccounts.end(),
                                      [](const auto& d) { return d.dpNo.rfind("IN", 0) == 0; });
    // A number starting with IN belongs to NSDL and any other to CDSL. For two accounts of which
    // one starts with IN, atNsdl is 1, atCdsl is true, the depository box has two entries and
    // Combo2 one. With both starting with IN it is one entry and two accounts.
    const bool atCdsl = atNsdl < static_cast<std::ptrdiff_t>(p->dpAccounts.size());
    EXPECT_EQ(w.controls().cmbDepDet->ListCount(), atCdsl ? 2 : 1);
    EXPECT_EQ(w.controls().Combo2->ListCount(), static_cast<int>(atNsdl));
    EXPECT_EQ(w.controls().edtDPID->text(), Q(p->dpAccounts[0].dpNo));
    EXPECT_EQ(w.controls().edtDPAcc->text(), Q(p->dpAccounts[0].accountNo));
    auto& details = forms::FormRegistry::Get<frmIPODetails>();
    EXPECT_EQ(details.Text6()->text(), Q(p->city));
    EXPECT_FALSE(details.Text6()->isEnabled());
    EXPECT_EQ(details.edtApplicaant2Name()->text(), Q(p->jointHolders[0].name));
    // The dealer opens the filled dialog from the entry window's link.
    QString opened;
    // The handler must be set before the link is activated: the dialog runs inside the emit, and
    // hiding it is what lets the emit return.
    prompt_.onModal([&](forms::FormBase& f) {
        opened = f.Caption();
        f.widget()->hide();
    });
    emit w.findChild<QLabel*>(QStringLiteral("Label5"))->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(opened, QStringLiteral("IPO"));

    // Letters and digits travel apart; the request is checked further down for the prefix AB and
    // the number 12345.
    w.controls().edtAppNum->setText(QStringLiteral("AB12345"));
    Bids(w);
    w.controls().edtDrBank->setText(QStringLiteral("STATE BANK"));
    w.controls().edtChNum->setText(QStringLiteral("100234"));
    w.controls().edtBranch->setText(QStringLiteral("FORT"));
    Shot(w, "frmIPOOrderEntry.png");
    // Read before sending, because the answer clears the window and the amount is needed to check
    // the request.
    const QString amount = w.controls().edtAmt->text();
    const size_t before = road_.sim().RequestCount("IPOORDQ");
    // Replaces the dialog's handler. The static_cast checks nothing, so the preview has to be the
    // one modal form that opens during Accept.
    prompt_.onModal([&](forms::FormBase& f) {
        auto& preview = static_cast<frmIPOOrderPreview&>(f);
        Shot(preview, "frmIPOOrderPreview.png");
        preview.Command1_Click();
    });
    w.cmdAccept_Click();
    // The preview runs inside cmdAccept_Click, so its send result is already there when the call
    // returns.
    EXPECT_EQ(forms::FormRegistry::Get<frmIPOOrderPreview>().lastSendResult(), 0);
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", before + 1, 60000))
        << prompt_.messageTexts().join(" | ").toStdString() << err::ReportText().toStdString()
        << w.controls().issue.lblStDt->text().toStdString() << "/"
        << w.controls().issue.lblEDate->text().toStdString();
    EXPECT_TRUE(Pane4().contains("sent to Exchange")) << Pane4().toStdString();
    // What reached the server, field by field, and that it reads back to the same bytes.
    const std::vector<uint8_t> body = road_.sim().LastRequestBody("IPOORDQ");
    ASSERT_FALSE(body.empty());
    pf::TIPOOrderAddReq q;
    int at = 0;
    // Unpack returns the number of bytes it used; equality with the body's size means that nothing
    // was left unread.
    ASSERT_EQ(q.Unpack(body, &at), static_cast<int>(body.size()));
    // The side tells the kinds of request apart: 0 for this new application, and further down 8
    // for the check before a change, 4 for the change and 16 for a cancellation.
    EXPECT_EQ(q.m_Side, 0);
    EXPECT_EQ(std::string(q.GetClientID()), p->id);
    EXPECT_EQ(std::string(q.GetAppNoPrefix()), "AB");
    EXPECT_EQ(q.m_AppNo, 12345);
    EXPECT_EQ(q.m_NoOfOrderLegs, 3);
    const int64_t floor = open_[0].basePrice1e4 / 10000;
    // A third leg that exists lets the lines below use legs 0 and 2 without further checks.
    ASSERT_NE(q.GetLeg(2), nullptr);
    // Prices and amounts travel in ten-thousandths while the window shows whole rupees: a floor of
    // 200 is sent as 2000000 and an amount of 31500 as 315000000.
    EXPECT_EQ(q.GetLeg(0)->m_BidPrice, floor * 10000);
    EXPECT_EQ(q.GetLeg(2)->m_BidQuantity, open_[0].lotSize * 3);
    EXPECT_EQ(q.m_Amount, amount.toLongLong() * 10000);
    EXPECT_EQ(std::string(q.m_DepInfo.GetDPID()), p->dpAccounts[0].dpNo);
    EXPECT_EQ(std::string(q.GetInvestorTaxStatus()), "IND");
    // The joint holders and the address the window showed went with it, though the dealer
    // never confirmed the applicant details dialog.
    EXPECT_EQ(std::string(q.m_DepJointAddInfo.GetApplicantName2()), p->jointHolders[0].name);
    EXPECT_EQ(std::string(q.m_AdditionInfo.GetAddressLine1()), p->address);
    // Packed in place, as the component packs a request that outgrows the scratch of Pack.
    std::vector<uint8_t> again(pf::kPackInPlaceScratch, 0);
    EXPECT_EQ(q.PackInPlace(again), static_cast<int>(body.size()));
    // The buffer is larger than the request, so its unused tail is cut off before the bytes are
    // compared.
    again.resize(body.size());
    EXPECT_EQ(again, body);
    // The answer: the message centre gives Accept back and the window starts afresh.
    ASSERT_TRUE(Until([&] {
        // The pending flag and the emptied name are awaited together, so the checks below do not
        // run between the two.
        return !messagecentre::State().IPOEntryPending && w.controls().edtAppName->text().isEmpty();
    })) << Pane4().toStdString();
    EXPECT_TRUE(w.controls().cmdAccept->isEnabled());
    // Whole, as it opened for the issue: not the strip it collapses to.
    EXPECT_EQ(w.Height(), frmIPOOrderEntry::kExpanded);
    EXPECT_TRUE(w.Visible());
    // The applicant's joint details do not stay in the record for the next application.
    EXPECT_TRUE(ipo::IpoOrder().TextOrEmpty(s::ApplicantName2).isEmpty());
    const auto sim = pelk::sim::FundOrdersOf(road_.sim());
    // The simulator's own record has to hold one application before its first element is read.
    ASSERT_EQ(sim->ApplicationsOf(p->id).size(), 1u);
    EXPECT_EQ(sim->ApplicationsOf(p->id)[0].bids.size(), 3u);

    // The book lists it, with both marks of an accepted book-built application.
    ASSERT_TRUE(
        mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniIPOOrdBook")));
    // Exists comes before Get, because Get would supply the form even if the command had not
    // opened it.
    ASSERT_TRUE(forms::FormRegistry::Exists<frmIPOOrderBook>());
    auto& book = forms::FormRegistry::Get<frmIPOOrderBook>();
    book.edtClientID()->setText(Q(p->id));
    book.edtClientID()->list().hide();
    // The range is 30 days to either side of the session date: for 15 March 2024 it runs from 14
    // February to 14 April.
    book.dtPickStartDt()->setDate(DateOf(universe_.sessionDate).addDays(-30));
    book.dtPickEndDt()->setDate(DateOf(universe_.sessionDate).addDays(30));
    book.cmdrefresh_Click();
    EXPECT_EQ(book.lastSendResult(), 0);
    ASSERT_TRUE(Until([&] { return book.cmdRefresh()->isEnabled(); })) << Pane4().toStdString();
    grid::DataGrid& g = *book.dxDBGrid1();
    ASSERT_EQ(g.table().recordCount(), 1);
    // Some text columns come padded with blanks, so they are trimmed before the comparison.
    EXPECT_EQ(g.valueAt(0, "ClientID").toString().trimmed(), Q(p->id));
    EXPECT_EQ(g.valueAt(0, "Status").toString(), "Accepted");
    EXPECT_EQ(g.valueAt(0, "AppType").toString(), "AB12345");
    // This mark and the M below are the cells that the later steps point at to open the modify
    // window.
    EXPECT_EQ(g.valueAt(0, "Cancel").toString(), "C");
    // Unlike the request, the book shows the price in whole rupees. The first bid stands in the
    // row: the floor price and one lot.
    EXPECT_EQ(g.valueAt(0, "BPrice").toInt(), floor);
    EXPECT_EQ(g.valueAt(0, "BQty").toString(), QString::number(open_[0].lotSize));
    EXPECT_EQ(g.valueAt(0, "Modify").toString(), "M");
    EXPECT_EQ(g.valueAt(0, "Issue Name").toString().trimmed(), Q(open_[0].securityName));
    Shot(book, "frmIPOOrderBook.png");

    // A double click asks for the detail: three bids and the cheque.
    const int column = g.columnByField(QStringLiteral("OrderID"));
    const QModelIndex index = g.view()->model()->index(g.viewRow(0), column);
    // visualRect is in the viewport's coordinates and setPointer takes the grid's, hence the
    // mapTo. The handler is called directly and learns the cell from this stored position, as no
    // mouse event is sent.
    const QRect cell = g.view()->visualRect(index);
    book.setPointer(g.view()->viewport()->mapTo(&g, cell.center()));
    g.setFocusedRow(0);
    book.dxDBGrid1_OnDblClick();
    auto& detail = forms::FormRegistry::Get<frmIPOOrderDetail>();
    // The bids and the applicant's fields may arrive apart, so the wait asks for both.
    ASSERT_TRUE(Until([&] {
        return detail.grdBid()->table().recordCount() == 3 &&
               !detail.fields().Text1->text().isEmpty();
    })) << Pane4().toStdString();
    // The joint holder and the address the application carried.
    EXPECT_EQ(detail.fields().Text2->text().trimmed(), Q(p->jointHolders[0].name));
    EXPECT_EQ(detail.fields().Text4->text().trimmed(), Q(p->address));
    EXPECT_EQ(detail.grdBid()->valueAt(0, "Price").toDouble(), static_cast<double>(floor));
    EXPECT_EQ(detail.grdBid()->valueAt(2, "BQty").toInt(), open_[0].lotSize * 3);
    EXPECT_EQ(detail.fields().lblSPlan->text(), "Retail");
    EXPECT_EQ(detail.fields().Label20->text(), "AB12345");
    Shot(detail, "frmIPOOrderDetail.png");
    // A click on a bid's reference number opens its history.
    grid::DataGrid& bids = *detail.grdBid();
    const QModelIndex ref =
        bids.view()->model()->index(bids.viewRow(0), bids.columnByField(QStringLiteral("RefNo")));
    // The window is shown and its events run first, because a cell's rectangle is not reliable
    // before the view has been laid out.
    detail.show();
    uitest::ProcessEventsFor(50);
    detail.setPointer(bids.view()->viewport()->mapTo(&bids, bids.view()->visualRect(ref).center()));
    detail.grdBid_OnClick();
    EXPECT_EQ(detail.lastSendResult(), 0);
    auto& history = forms::FormRegistry::Get<frmIPOBidHistory>();
    ASSERT_TRUE(Until([&] { return history.grdHist()->table().recordCount() > 0; }, 5000))
        << Pane4().toStdString();
    // Further rows would have time to arrive here, so the count of 1 below is a real check.
    Settle(200);
    EXPECT_EQ(history.grdHist()->table().recordCount(), 1);  // that bid's history only
    Shot(history, "frmIPOBidHistory.png");

    // Moves the stored pointer to the middle of a field's cell in the first row without clicking.
    // The cell is scrolled into view first, since one outside the visible part has its rectangle
    // outside the viewport.
    const auto pointAt = [&](const char* field) {
        const QModelIndex cell =
            g.view()->model()->index(g.viewRow(0), g.columnByField(QLatin1String(field)));
        book.show();
        g.view()->scrollTo(cell);
        uitest::ProcessEventsFor(50);
        book.setPointer(g.view()->viewport()->mapTo(&g, g.view()->visualRect(cell).center()));
    };
    // Fills req from the latest request and returns true only when the whole body was read. It
    // needs a wait for the request beforehand, or it would read an earlier one.
    const auto lastIpoRequest = [&](pf::TIPOOrderAddReq& req) {
        const std::vector<uint8_t> b = road_.sim().LastRequestBody("IPOORDQ");
        int offset = 0;
        return req.Unpack(b, &offset) == static_cast<int>(b.size());
    };
    // A refused check loads nothing: no detail question, the modify window stays shut.
    auto& modify = forms::FormRegistry::Get<frmIPOOrderModify>();
    road_.sim().Command("set ipo.modcheck 16");
    pointAt("Modify");
    // Both counts are taken before the click: the check must reach the server as one more IPOORDQ,
    // while no IPOQRYRQ may follow it.
    const size_t refused = road_.sim().RequestCount("IPOORDQ");
    const size_t questions = road_.sim().RequestCount("IPOQRYRQ");
    const QString shown = Pane4();
    book.dxDBGrid1_OnClick();
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", refused + 1, 60000));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // question or window time to appear.
    Settle(800);
    EXPECT_FALSE(modify.isVisible());
    EXPECT_TRUE(modify.controls().Text1->text().isEmpty());
    EXPECT_EQ(road_.sim().RequestCount("IPOQRYRQ"), questions);
    // mid() leaves out the text the pane already had, so an older response of the same wording
    // cannot satisfy the check.
    EXPECT_TRUE(Pane4().mid(shown.size()).contains("IPO Order Entry Response"))
        << Pane4().toStdString();
    // The checks that follow have to be accepted again.
    road_.sim().Command("set ipo.modcheck 0");

    // The modify mark: the check reaches the server, its answer opens the window loaded.
    pointAt("Modify");
    // The base for two waits: the check is request checks + 1 and the modification checks + 2.
    const size_t checks = road_.sim().RequestCount("IPOORDQ");
    book.dxDBGrid1_OnClick();
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", checks + 1, 60000));
    pf::TIPOOrderAddReq check;
    ASSERT_TRUE(lastIpoRequest(check));
    EXPECT_EQ(check.m_Side, 8);
    EXPECT_EQ(std::string(check.GetAppNoPrefix()), "AB");
    EXPECT_EQ(check.m_AppNo, 12345);
    // The third bid's box is part of the condition, so the window is not touched before its last
    // bid is loaded.
    ASSERT_TRUE(Until([&] {
        return modify.Caption() == frmIPOOrderModify::kModifyCaption && modify.isVisible() &&
               !modify.controls().Text1->text().isEmpty() &&
               !modify.controls().edtBid[2]->text().isEmpty();
    })) << Pane4().toStdString();
    EXPECT_TRUE(modify.controls().edtBid[0]->isEnabled());
    // The amount is the largest bid at the cap price: with a lot of 50 and a floor of 200 it is
    // 150 * 210 = 31500.
    EXPECT_EQ(modify.controls().Text10->text(),
              QString::number(open_[0].lotSize * 3 * (floor + floor / 20)));
    Shot(modify, "frmIPOOrderModify.png");
    // The first bid goes from one lot to two; the request and then the simulator's record are
    // checked for this quantity.
    modify.controls().edtBid[0]->setText(QString::number(open_[0].lotSize * 2));
    modify.Command1_Click();
    EXPECT_EQ(modify.lastSendResult(), 0) << prompt_.messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", checks + 2, 60000))
        << prompt_.messageTexts().join(" | ").toStdString();
    pf::TIPOOrderAddReq modification;
    ASSERT_TRUE(lastIpoRequest(modification));
    EXPECT_EQ(modification.m_Side, 4);  // '5' on the wire
    // A change to one bid still sends the three bids of the application.
    EXPECT_EQ(modification.m_NoOfOrderLegs, 3);
    ASSERT_NE(modification.GetLeg(0), nullptr);
    EXPECT_EQ(modification.GetLeg(0)->m_BidQuantity, open_[0].lotSize * 2);
    EXPECT_TRUE(Pane4().contains("Order Modification Requested -   Pelk Order No. IP00000001"))
        << Pane4().toStdString();
    // The request's arrival does not yet mean that the record has changed, so the simulator's
    // application is polled. The size is tested before the element is read.
    ASSERT_TRUE(Until([&] {
        const auto apps = sim->ApplicationsOf(p->id);
        return apps.size() == 1 && apps[0].bids[0].first == open_[0].lotSize * 2;
    }));

    // The cancel mark opens the window for a bid cancellation, loaded from the server.
    pointAt("Cancel");
    book.dxDBGrid1_OnClick();
    // No pumping is needed for this caption: the window opens for cancelling at the click, while
    // for a change it waits for the server's check.
    EXPECT_EQ(modify.Caption(), frmIPOOrderModify::kCancelCaption);
    ASSERT_TRUE(Until([&] {
        return !modify.controls().Text1->text().isEmpty() &&
               !modify.controls().edtBid[2]->text().isEmpty();
    })) << Pane4().toStdString();
    EXPECT_EQ(modify.controls().status[0]->text(), "Accepted");
    EXPECT_EQ(modify.controls().Text11->text(), "AB12345");
    EXPECT_EQ(modify.controls().edtPrice[0]->text(), QString::number(floor));
    EXPECT_FALSE(modify.controls().cancel[2]->isHidden());
    // Ticking the third bid alone must give a request with a single leg, whose quantity is that
    // bid's three lots.
    modify.controls().cancel[2]->setChecked(true);
    Shot(modify, "frmIPOOrderModify_cancel.png");
    const size_t sent = road_.sim().RequestCount("IPOORDQ");
    modify.Command1_Click();
    EXPECT_EQ(modify.lastSendResult(), 0) << prompt_.messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", sent + 1, 60000))
        << prompt_.messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(Pane4().contains("IPO Order Cancellation request Sent to"))
        << Pane4().toStdString();
    // The window closes itself once the cancellation has been sent.
    EXPECT_TRUE(modify.isHidden());
    const std::vector<uint8_t> cancelBody = road_.sim().LastRequestBody("IPOORDQ");
    ASSERT_FALSE(cancelBody.empty());
    pf::TIPOOrderAddReq cancel;
    // The offset variable is used a second time and has to start at the beginning of the new body.
    at = 0;
    ASSERT_EQ(cancel.Unpack(cancelBody, &at), static_cast<int>(cancelBody.size()));
    EXPECT_EQ(cancel.m_Side, 16);  // 'C' on the wire
    EXPECT_EQ(cancel.m_NoOfOrderLegs, 1);
    ASSERT_NE(cancel.GetLeg(0), nullptr);
    EXPECT_EQ(cancel.GetLeg(0)->m_BidQuantity, open_[0].lotSize * 3);
    EXPECT_EQ(std::string(cancel.GetAppNoPrefix()), "AB");
    EXPECT_EQ(cancel.m_AppNo, 12345);
    ASSERT_TRUE(Until([&] {
        const auto apps = sim->ApplicationsOf(p->id);
        // The vector's size is tested before its third element is read. The check after the wait
        // makes sure that the first bid was not cancelled along with the third.
        return apps.size() == 1 && apps[0].bidCancelled.size() == 3 && apps[0].bidCancelled[2];
    })) << Pane4().toStdString();
    EXPECT_FALSE(sim->ApplicationsOf(p->id)[0].bidCancelled[0]);

    // Asked with a blank client id, the book is that of all the dealer's clients: the
    // application is there.
    book.edtClientID()->setText(QString());
    book.edtClientID()->list().hide();
    book.cmdrefresh_Click();
    EXPECT_EQ(book.lastSendResult(), 0);
    // The refresh is waited out again, so the single row below comes from this new query.
    ASSERT_TRUE(Until([&] { return book.cmdRefresh()->isEnabled(); })) << Pane4().toStdString();
    ASSERT_EQ(g.table().recordCount(), 1) << Pane4().toStdString();
    EXPECT_EQ(g.valueAt(0, "ClientID").toString().trimmed(), Q(p->id));
}

// The generated open issues through the watch's Apply: the kind, the discount text and the
// part payment each issue's terms give.
TEST_F(IpoWindowsRoad, GeneratedIssuesShowTheirDiscountAndPartPayment) {
    // A day's data, whose open issues come in every kind.
    const pelk::gen::Universe day =
        pelk::gen::BuildUniverse(7, pelk::gen::Size::Day, universe_.sessionDate);
    // This also replaces the catalogue that SetUp loaded, so the windows now see these issues.
    // issueOf returns pointers into this vector, which therefore has to live as long as the loop
    // below.
    const std::vector<pelk::gen::Instrument> open = ReadOpenIssues(day);
    ASSERT_FALSE(open.empty());
    // Finds the first open issue of a terms group, or null if the day's data has none.
    const auto issueOf = [&](int group) -> const pelk::gen::Instrument* {
        for (const auto& i : open) {
            if (pelk::gen::IpoTermsGroup(i) == group) {
                return &i;
            }
        }
        return nullptr;
    };
    // What the window must show for a terms group: the issue's kind, the discount as NA, a
    // percentage or an amount, and whether part payment can be ticked.
    struct Case {
        int group;
        const char* kind;
        const char* discount;
        bool partPayment;
    };
    for (const Case& c :
         {Case{0, "Book Building", "NA", false}, Case{1, "Fixed Price", "NA", false},
          Case{2, "Book Building", "5.00%", true}, Case{3, "Book Building", "2.00", true}}) {
        // Adds the group's number to any failure message of this round.
        SCOPED_TRACE(c.group);
        const pelk::gen::Instrument* issue = issueOf(c.group);
        ASSERT_NE(issue, nullptr);
        // The watch is given the token as text. The rounds share one entry window, which is why
        // the part payment tick and the bids are taken back before the next issue.
        forms::FormRegistry::Get<frmIPOView>().MW_IPOOrderEntry(QString::number(issue->token));
        auto& w = forms::FormRegistry::Get<frmIPOOrderEntry>();
        EXPECT_EQ(w.controls().issue.lblIssType->text(), c.kind);
        EXPECT_EQ(w.controls().issue.lblDiscount->text(), c.discount);
        const int64_t floor = pelk::gen::IpoFloorRupees(*issue);
        w.controls().edtPrice[0]->setText(QString::number(floor));
        w.controls().edtBid[0]->setText(QString::number(issue->lotSize));
        EXPECT_EQ(w.controls().ChkPPayment->isEnabled(), c.partPayment);
        // With a floor of 200 and a lot of 50 the amount is (200 - 2) * 50 = 9900. Part payment is
        // not ticked, so the cheque is for the same amount.
        if (c.group == 3) {  // two rupees off a share
            EXPECT_EQ(w.controls().edtAmt->text(), QString::number((floor - 2) * issue->lotSize));
            EXPECT_EQ(w.controls().edtChAmt->text(), w.controls().edtAmt->text());
        }
        // The part paid now depends on the quantity and not on the price: a lot of 50 gives 25 *
        // 50 = 1250.
        if (c.group == 2) {  // 25 rupees a share paid now
            w.controls().ChkPPayment->setValue(1);
            EXPECT_EQ(w.controls().edtChAmt->text(), QString::number(25 * issue->lotSize));
            EXPECT_FALSE(w.findChild<QWidget*>("lblPartPaymentVal")->isHidden());
            Shot(w, "ipo_entry_part_payment.png");
            w.controls().ChkPPayment->setValue(0);
        }
        // Empties the bids, so the next issue's amount is worked out from its own price and lot.
        w.values().clearBids();
    }
}

// An investor with two joint holders and accounts at both depositories, and a non-resident
// whom the first open issue excludes, as pelkgen and pelksim give them.
TEST_F(IpoWindowsRoad, GeneratedInvestorsFillBothDepositoriesOrAreRefused) {
    const pelk::gen::FundProfile* both = nullptr;
    const pelk::gen::FundProfile* excluded = nullptr;
    // Keeps the first profile that fits each description; the null tests stop later ones from
    // replacing it. An account counts as CDSL when its number does not start with IN.
    for (const auto& p : profiles_) {
        const bool cdsl = std::any_of(p.dpAccounts.begin(), p.dpAccounts.end(),
                                      [](const auto& d) { return d.dpNo.rfind("IN", 0) != 0; });
        if (both == nullptr && cdsl && p.jointHolders.size() == 2 && p.taxStatus == "IND") {
            both = &p;
        }
        if (excluded == nullptr && p.taxStatus == "NRI") {
            excluded = &p;
        }
    }
    ASSERT_NE(both, nullptr);
    ASSERT_NE(excluded, nullptr);
    auto& w = Open();
    // Open() fills in the issue's excluded categories, so this can be asserted only after it.
    // Without NRI among them the refusal below would have no cause.
    ASSERT_TRUE(ipo::IsExcludedStatus(ipo::Entry().NotAllowedCategories, QStringLiteral("NRI")));
    ExpectRefused(w, *excluded);

    // One account of each kind a page: the window ends as with one page.
    road_.sim().Command("set fund.dtlpage 1");
    GetDetails(w, *both);
    EXPECT_EQ(w.controls().cmbDepDet->ListCount(), 2);
    // Builds the expected entries as number, hyphen, account, in the profile's order: IN1 with
    // account 42 becomes IN1-42 and goes to the NSDL list.
    std::vector<std::string> nsdl, cdsl;
    for (const auto& d : both->dpAccounts) {
        (d.dpNo.rfind("IN", 0) == 0 ? nsdl : cdsl).push_back(d.dpNo + "-" + d.accountNo);
    }
    ASSERT_EQ(w.controls().cmbNSDL->ListCount(), static_cast<int>(nsdl.size()));
    ASSERT_EQ(w.controls().cmbCDSL->ListCount(), static_cast<int>(cdsl.size()));
    // The list is read at index 0 after the count has matched, and the investor was chosen for
    // having at least one CDSL account.
    EXPECT_EQ(w.controls().cmbCDSL->List(0).toStdString(), cdsl[0]);
    EXPECT_GE(w.controls().cmbDepDet->findText("NSDL"), 0);
    EXPECT_GE(w.controls().cmbDepDet->findText("CDSL"), 0);
    auto& details = forms::FormRegistry::Get<frmIPODetails>();
    // The applicant himself is the first, so the second joint holder, index 1, is the third
    // applicant.
    EXPECT_EQ(details.findChild<QLineEdit*>("edtApplicaant3Name")->text().toStdString(),
              both->jointHolders[1].name);
}

TEST_F(IpoWindowsRoad, AnExcludedInvestorIsRefusedAndAnUnregisteredQueryExpands) {
    const auto* p = Joint();
    ASSERT_NE(p, nullptr);
    auto& w = Open();
    // Set after Open(), which would otherwise overwrite it. The categories are parted by colons
    // and may be padded with blanks, and IND is the status of the investor that Joint() picks.
    ipo::Entry().NotAllowedCategories = QStringLiteral("NRIN:IND    ");
    ExpectRefused(w, *p);

    // Counted so that the check below can show that this Get Details expanded the window without
    // asking the server.
    const size_t details = road_.sim().RequestCount("DTLQRYRQ");
    w.controls().cmbClientType->setListIndex(1);
    w.cmdGetDeatils_Click();
    ASSERT_TRUE(Until([&] { return w.Height() == frmIPOOrderEntry::kExpanded; }))
        << Pane4().toStdString();
    EXPECT_EQ(road_.sim().RequestCount("DTLQRYRQ"), details);
    EXPECT_TRUE(w.controls().edtDepName->isEnabled());
    // IND was excluded above, so it must not be offered for an applicant typed in by hand.
    EXPECT_EQ(w.controls().cmbStatus->findText("IND"), -1);
}

TEST_F(IpoWindowsRoad, ARefusedApplicationGivesAcceptBackWithTheServersCode) {
    const auto* p = Joint();
    ASSERT_NE(p, nullptr);
    auto& w = Open();
    GetDetails(w, *p);
    // The application number has a prefix of one letter here, where the accepted one had two.
    w.controls().edtAppNum->setText(QStringLiteral("A9876"));
    Bids(w);
    w.controls().edtDrBank->setText(QStringLiteral("STATE BANK"));
    w.controls().edtChNum->setText(QStringLiteral("100235"));
    w.controls().edtBranch->setText(QStringLiteral("FORT"));
    // The server refuses the category.
    w.controls().cmbStatus->setEnabled(true);
    w.controls().cmbStatus->setListIndex(w.controls().cmbStatus->findText("NRIN"));
    prompt_.onModal(
        [](forms::FormBase& f) { static_cast<frmIPOOrderPreview&>(f).Command1_Click(); });
    w.cmdAccept_Click();
    // SetUp set the code to 0, so a different value means that the answer to this application has
    // been handled.
    ASSERT_TRUE(Until([&] { return messagecentre::State().IPOEntryErrorCode != 0; }))
        << Pane4().toStdString() << ipo::IpoOrder().TextOrEmpty(s::InvestorTaxStatus).toStdString()
        << "|" << w.controls().cmbStatus->Text().toStdString();
    Settle();
    EXPECT_TRUE(Pane4().contains("IPO Application not accepted")) << Pane4().toStdString();
    EXPECT_EQ(messagecentre::State().IPOEntryErrorCode, 703);
    EXPECT_TRUE(w.controls().cmdAccept->isEnabled());
    EXPECT_FALSE(messagecentre::State().IPOEntryPending);
    // A refused application must leave no record in the simulator.
    EXPECT_TRUE(pelk::sim::FundOrdersOf(road_.sim())->ApplicationsOf(p->id).empty());
}

// An application refused by the window's own checks, or whose preview is cancelled, asked
// nothing of the server: the next Get Details fills the window and it stays filled.
TEST_F(IpoWindowsRoad, AnAcceptRefusedHereLeavesTheNextGetDetailsItsAnswer) {
    const auto* p = Joint();
    ASSERT_NE(p, nullptr);
    auto& w = Open();
    // The first round leaves the bank empty, so the window's own check stops the application
    // before the preview. The second fills it in, so the preview opens and is cancelled.
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview cancelled" : "refused by a check");
        ASSERT_NO_FATAL_FAILURE(GetDetails(w, *p));
        w.controls().edtAppNum->setText(QStringLiteral("A9877"));
        Bids(w);
        w.controls().edtChNum->setText(QStringLiteral("100236"));
        w.controls().edtBranch->setText(QStringLiteral("FORT"));
        w.controls().edtDrBank->setText(preview ? QStringLiteral("STATE BANK") : QString());
        // The handler refers to this variable of the current round, and a new handler is set in
        // each round before Accept is called.
        bool previewed = false;
        prompt_.onModal([&](forms::FormBase& f) {
            previewed = true;
            static_cast<frmIPOOrderPreview&>(f).cmdCancel_Click();
        });
        w.cmdAccept_Click();
        // Shows that the round ended where it was meant to: no preview in the first, a preview in
        // the second.
        EXPECT_EQ(previewed, preview) << prompt_.messageTexts().join('|').toStdString();
        EXPECT_FALSE(messagecentre::State().IPOEntryPending);
        // Get Details runs again without a restart of the window; its wait fails if the window is
        // not filled, and its closing pause gives a late reset time to show in the checks below.
        ASSERT_NO_FATAL_FAILURE(GetDetails(w, *p));
        EXPECT_EQ(w.controls().edtClientId->text(), Q(p->id));
        // The application number typed before the refusal is still there, so filling in the
        // investor does not clear it.
        EXPECT_EQ(w.controls().edtAppNum->text(), QStringLiteral("A9877"));
    }
    EXPECT_TRUE(pelk::sim::FundOrdersOf(road_.sim())->ApplicationsOf(p->id).empty());
}

// A book question the request gate could not send: its IPORESCON ends the IPO book's refresh.
TEST_F(IpoWindowsRoad, ANotSentBookQuestionEndsTheRefresh) {
    ASSERT_TRUE(
        mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniIPOOrdBook")));
    auto& book = forms::FormRegistry::Get<frmIPOOrderBook>();
    book.edtClientID()->setText(Q(profiles_[0].id));
    book.edtClientID()->list().hide();
    // The question reaches the simulator but is not answered, so no query end can come from there
    // to finish the refresh.
    road_.sim().Command("inject fundbook silent");
    const size_t questions = road_.sim().RequestCount("IPOQRYRQ");
    book.cmdrefresh_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("IPOQRYRQ", questions + 1, 60000));
    Settle(200);
    // Refresh must still be off after the pause; otherwise the final check would pass without the
    // message published next.
    ASSERT_FALSE(book.cmdRefresh()->isEnabled());
    const int32_t zero = 0;
    // The message carries a four-byte zero; Publish takes its address and size, and the wait that
    // follows brings it to the book.
    host_.Publish("IPORESCON", &zero, sizeof zero);
    EXPECT_TRUE(Until([&] { return book.cmdRefresh()->isEnabled(); }, 5000))
        << Pane4().toStdString();
}

}  // namespace
