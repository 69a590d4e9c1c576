// The fund order window against pelksim through the real link: Get Details fills the holders,
// the depository and bank accounts, the personal and nominee details and the folios; Accept
// sends a purchase, an additional purchase and a redemption; the modify dialog sends a
// modification; a refused order's text reaches the message centre. Screenshots go to the
// build folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "core/vb/modStrings.h"
#include "fund_files.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFDP.h"
#include "funds/frmMFHoldDetails.h"
#include "funds/frmMFHoldingBook.h"
#include "funds/frmMFOrdModify.h"
#include "funds/frmMFOrderBook.h"
#include "funds/frmMFOrderDetail.h"
#include "funds/frmMFOrderTrail.h"
#include "funds/frmMFSearch.h"
#include "funds/frmMFSysOrderBook.h"
#include "funds/frmMFTxns.h"
#include "funds/frmMFView.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "pelk/sim/simulator.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

// Becomes the process-wide setting source while it lives and puts the earlier one back when it
// goes, so two of these must be destroyed in the reverse order of their creation. The text written
// through it is kept, and several waits print it when they time out.
class Logging : public refdata::SettingSource {
public:
    Logging() { previous_ = refdata::InstallSettings(this); }
    ~Logging() override { refdata::InstallSettings(previous_); }
    // Two markets count as enabled; a query for another market gets false.
    bool Enabled(refdata::Market m) override {
        return m == refdata::Market::NseEquity || m == refdata::Market::Bse;
    }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;

private:
    // Held only to be put back, not owned.
    refdata::SettingSource* previous_ = nullptr;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Each test runs the client's real windows against a simulator started for that test. Windows,
// scheme master, order record and session are process-wide, so SetUp rebuilds what the tests read
// and TearDown drops the windows. A wait has to go through Until or Settle, which pump the
// replies.
class FundWindowsRoad : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and gtest then skips the test body, but TearDown still runs.
    // The components are added before Start, which brings the road up with them.
    void SetUp() override {
        road_.AddComponent("FundOrders", "InitialiseFundOrders");
        road_.AddComponent("FundBooks", "InitialiseOBHQuery");
        road_.AddComponent("Accounting", "InitialiseAccountingReport");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        notification::NotifyPump::Install();
        // One Client window for the process, as the program has: the windows subscribe their
        // replies under its handle once, so a new handle each test would take every reply twice.
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        // A function-local static is initialised once per process, so the subscribing lambda runs
        // in the first test's SetUp and later tests reuse its subscriptions.
        static const bool subscribed = [] {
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
        // The session outlives a single test, so the flag is set again for each one.
        session::Session().InvestorLogin = false;
        pelk::gen::Options o;
        // The same seed appears wherever a test builds more data or asks FundSchemeCatalogue. The
        // client ids, folio numbers and scheme codes there match profiles_ and schemes_ only while
        // these values agree; change them together.
        o.seed = 7;
        profiles_ = pelk::gen::BuildFundProfiles(o);
        schemes_ = pelk::gen::BuildFundSchemes(o);
        // The fund master: every scheme of the day on BSE, two fund houses.
        auto master = std::make_shared<CMFCollection>();
        int i = 0;
        // Schemes go in with the order of schemes_ kept, which SchemeNumber relies on when it
        // turns a position in the vector into an item number of the master.
        for (const auto& s : schemes_) {
            auto m = std::make_shared<CMF>();
            m->PelkUniquesymbol = Q(s.code);
            // The counter goes up here, so the lines below see a number that starts at 1. The
            // first scheme is "Arvan Growth Fund 1" with key INF000A00001, NAV 10.25 and index 1;
            // moving this line below them would shift all of those.
            m->SchemeName = QStringLiteral("Arvan Growth Fund ") + QString::number(++i);
            m->SchemePlan = QStringLiteral("Direct Plan");
            m->symbol = Q(s.code);
            m->isinkey = QStringLiteral("INF000A0%1").arg(i, 4, 10, QLatin1Char('0'));
            // Odd numbers go to the first house and even ones to the second, so both houses have
            // schemes once there are two.
            m->AmcName = i % 2 ? QStringLiteral("Arvan Mutual Fund") : QStringLiteral("Bhor AMC");
            m->Exchange = QStringLiteral("BSE");
            m->DivReInvest = QStringLiteral("Y");
            m->IsPurchaseAvailable = m->IsAddPurchaseAvailable = m->IsRedeemAvailable = true;
            m->NAV = 10 + i * 0.25;
            m->UIIndex = i;
            master->Add(m);
        }
        refdata::MFMasterList() = master;
        vb::Array<QString>& exchanges = refdata::Master().MFExchangeList;
        // ReDim takes the upper bound, as in VB: a bound of 1 gives the two elements 0 and 1.
        // Element 0 stays blank and the exchange sits at 1.
        exchanges.ReDim(1);
        exchanges(0) = QString();
        exchanges(1) = QStringLiteral("BSE");
    }
    // Windows come from a registry that hands out the same instance on each Get, so without
    // DestroyAll the next test would find this one's text and rows. The fixture's members, the
    // road among them, are destroyed after this, so the windows go while the road still exists.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
    }
    // One turn of the reply path: the host's notifies first, then Qt's event queue, then the
    // client's own dispatch, so that what one stage brings in can be handled by the next within
    // the same turn.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    // Gives false when the condition does not come true within ms, which callers turn into a
    // failure with ASSERT_TRUE or EXPECT_TRUE. The condition is tested again and again, so
    // whatever it captures by reference may gather state between turns.
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    // Settles: a quiet spell of the road.
    void Settle(int ms = 400) {
        // Pumps for the whole time and reports nothing, so it suits replies that have no visible
        // end to wait for. The steady clock keeps a change of system time from stretching or
        // cutting the wait, and the short sleep keeps the loop from spinning.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The window has to be shown and given some event time before grab, or layout and late
    // repaints could be absent from the picture. The result of save is not looked at: screenshots
    // are by-products of a test, not checks.
    static void Shot(QWidget& w, const char* name) {
        w.show();
        uitest::ProcessEventsFor(120);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }
    // An investor with joint holders, two DP and bank accounts and a folio.
    const pelk::gen::FundProfile* Rich() const {
        // The first profile that meets all conditions wins, so tests that call this share one
        // investor. The pointer goes into profiles_ and holds only while that vector is unchanged;
        // null means no such investor, which callers check first.
        for (const auto& p : profiles_) {
            if (!p.jointHolders.empty() && p.dpAccounts.size() >= 2 && p.bankAccounts.size() >= 2 &&
                !p.folios.empty() && p.hasNominee) {
                return &p;
            }
        }
        return nullptr;
    }
    // Counts from 1 to match the master's Item, so the third scheme gives 3 and its entry in
    // schemes_ is at 3 - 1 = 2. Zero means the code is unknown, and callers that subtract one
    // depend on the code being present.
    int SchemeNumber(const std::string& code) const {
        for (size_t i = 0; i < schemes_.size(); ++i) {
            if (schemes_[i].code == code) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    // Opens the window on the scheme of the investor's first folio, as the NAV watch does.
    frmFundOrders& Open(const pelk::gen::FundProfile& p) {
        auto& w = forms::FormRegistry::Get<frmFundOrders>();
        const int n = SchemeNumber(p.folios[0].scheme);
        const auto scheme = refdata::MFMasterList()->Item(n);
        w.ensureLoaded();
        // The symbol travels through shared state because OpenForScheme receives only the three
        // names. The tests read it back from the UniqueSymbol slot of the order.
        funds::SelectedSchemeSymbol() = scheme->PelkUniquesymbol;
        w.OpenForScheme(scheme->AmcName, scheme->SchemeName, scheme->SchemePlan);
        return w;
    }
    // Returns void because gtest's ASSERT macros need that. A failed wait leaves this method only;
    // a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void GetDetails(frmFundOrders& w, const pelk::gen::FundProfile& p) {
        w.edtClientId()->setText(Q(p.id));
        w.edtClientId()->list().hide();
        w.cmdget_Click();
        // The name, the depository accounts and the bank accounts may come in any order, so all
        // three are awaited. The bank list has one entry more than the investor has accounts,
        // since entry 0 is "Select a New Bank": two accounts make three entries, and
        // bankAccounts[0] is at list index 1.
        ASSERT_TRUE(Until([&] {
            return !w.LblPrimayname()->text().isEmpty() &&
                   w.cmbDPID()->ListCount() == static_cast<int>(p.dpAccounts.size()) &&
                   w.cmbBankAcc()->ListCount() == static_cast<int>(p.bankAccounts.size()) + 1;
        })) << err::ReportText().toStdString()
            << " name '" << w.LblPrimayname()->text().toStdString() << "' dp "
            << w.cmbDPID()->ListCount() << "/" << p.dpAccounts.size() << " bank "
            << w.cmbBankAcc()->ListCount() << "/" << p.bankAccounts.size() + 1;
        // The wait above does not cover the joint holders, the nominee or the holdings; this gives
        // their replies time to arrive before a caller reads those dialogs.
        Settle();
    }
    // Gives the pane's whole text so far, so a test that looks for a new line has to compare
    // counts or lengths, not just ask whether the text is there.
    QString Pane4() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }
    // A demat purchase of the scheme's minimum and `extra` on the investor's first folio's
    // scheme, paid from the first bank account; gives the minimum.
    int64_t PlacePurchase(const pelk::gen::FundProfile& p, int64_t extra) {
        auto& w = Open(p);
        GetDetails(w, p);
        // Scheme amounts are whole numbers scaled by 10,000: a stored 50000000 is a minimum of
        // 5000. The integer division drops any fraction, so the result can go straight into the
        // amount box.
        const int64_t minimum =
            schemes_[static_cast<size_t>(SchemeNumber(p.folios[0].scheme) - 1)].minPurchase1e4 /
            10000;
        w.cmbDelMode()->setListIndex(1);
        w.cmbBankAcc()->setListIndex(1);
        w.edtAmount()->setText(QString::number(minimum + extra));
        w.ACCEPT_Click();
        // An EXPECT, because ASSERT does not compile in a method that returns a value. Zero says
        // that the order was sent, not that it was accepted; the server's answer comes later
        // through the pump.
        EXPECT_EQ(w.lastSendResult(), 0);
        return minimum;
    }

    // Order matters here: road_ is built on a reference to host_, so host_ has to come first and
    // is destroyed after it. prompt_ and settings_ exist before SetUp runs, so the log also
    // catches what is written while the road starts.
    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    std::vector<pelk::gen::FundProfile> profiles_;
    std::vector<pelk::gen::FundScheme> schemes_;
    uitest::ScriptedPrompt prompt_;
    Logging settings_;
};

// Compares what the replies put on screen with the generated profile they should come from. The
// dialogs are read through the registry without being opened first, which shows that the replies
// fill them in the background.
TEST_F(FundWindowsRoad, GetDetailsFillsTheWindowAndItsDialogs) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    auto& w = Open(*p);
    EXPECT_EQ(w.cmbTxnType()->Text(), "Purchase");
    GetDetails(w, *p);
    EXPECT_EQ(w.lblprimPAN()->text(), Q(p->pan));
    EXPECT_FALSE(w.txtMOH()->text().isEmpty());
    EXPECT_EQ(w.cmbDPID()->List(0), Q(p->dpAccounts[0].dpNo) + "-" + Q(p->dpAccounts[0].accountNo));
    EXPECT_EQ(w.cmbBankAcc()->List(0), "Select a New Bank");
    // The grid has one row for each account and no placeholder, so with two accounts it shows two
    // rows where the list shows three entries.
    EXPECT_EQ(w.grdThis()->table().recordCount(), static_cast<int>(p->bankAccounts.size()));
    EXPECT_EQ(funds::DPAccounts().size(), p->dpAccounts.size());
    auto& joint = forms::FormRegistry::Get<frmMFJoint>();
    EXPECT_EQ(joint.grdThis1()->table().recordCount(), static_cast<int>(p->jointHolders.size()));
    auto& per = forms::FormRegistry::Get<frmMFDetailsPer>();
    // The personal details are for reading here: Get Details fills the boxes but the address box
    // has to stay disabled.
    EXPECT_FALSE(per.boxes().edtAddress1->isEnabled());
    EXPECT_EQ(per.boxes().Text2->text().trimmed(), Q(p->lastName));
    auto& nominee = forms::FormRegistry::Get<frmMFDetails>();
    EXPECT_EQ(nominee.boxes().Text32->text().trimmed(), Q(p->nominee.name));
    // The holdings of the scheme: the folio rows and, for a demat purchase, no folio list.
    auto& hold = forms::FormRegistry::Get<frmMFCurrentHold>();
    EXPECT_GE(hold.grdHold()->table().recordCount(), 1);
    w.cmbDelMode()->setListIndex(1);  // Physical: a purchase goes to a new folio
    EXPECT_EQ(w.cmbFolio()->Text(), "NEW");

    // Nothing is sent in this test; the amount is there for the picture.
    w.edtAmount()->setText(QStringLiteral("25000"));
    Shot(w, "frmFundOrders.png");
    Shot(hold, "frmMFCurrentHold.png");
    nominee.OpenNominee();
    Shot(nominee, "frmMFDetails.png");
    nominee.Hide();
    Shot(per, "frmMFDetailsPer.png");
}

// Places three orders one after the other and then modifies the first. The steps depend on each
// other: the acknowledgement counts and the later search for the purchase assume that no other
// order came before.
TEST_F(FundWindowsRoad, PurchaseAdditionalRedemptionAndModificationReachTheServer) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    auto& w = Open(*p);
    GetDetails(w, *p);
    const auto& folio = p->folios[0];
    const int64_t minimum =
        schemes_[static_cast<size_t>(SchemeNumber(folio.scheme) - 1)].minPurchase1e4 / 10000;

    // A purchase on a new folio with the second bank account, physical delivery.
    w.cmbDelMode()->setListIndex(1);
    // Index 2 is bankAccounts[1], as the list begins with the placeholder. Taking the second
    // account shows that the choice reaches the order, which a default to the first account would
    // hide.
    w.cmbBankAcc()->setListIndex(2);
    w.edtAmount()->setText(QString::number(minimum + 500));
    w.ACCEPT_Click();
    EXPECT_EQ(w.lastSendResult(), 0);
    // A reference to the shared record, so it shows whichever order was built last. The
    // acknowledgement clears it, hence the checks on it come straight after Accept and before the
    // next wait pumps that reply in.
    const funds::FundOrderRecord& r = funds::OrderRecord();
    // The side codes these tests see are 0 for a purchase, 1 for an additional purchase, 2 for a
    // switch, 3 for a redemption, 4 for a modification and 11 for a SIP.
    EXPECT_EQ(r.Int(funds::slot::Side), 0);
    // The slot does not carry the list position: entry 1 of the delivery list goes out as 0.
    EXPECT_EQ(r.Int(funds::slot::DeliveryMode), 0);
    EXPECT_EQ(r.TextOrEmpty(funds::slot::BankAccountNo), Q(p->bankAccounts[1].accountNo));
    EXPECT_EQ(r.TextOrEmpty(funds::slot::UniqueSymbol), Q(folio.scheme));
    // Checked without a wait because the window writes this line itself while sending. "MF Order
    // Requested" belongs to the server's reply and needs the pump.
    EXPECT_TRUE(Pane4().contains("Order Sent")) << Pane4().toStdString();
    ASSERT_TRUE(Until([&] { return Pane4().contains("MF Order Requested"); }))
        << Pane4().toStdString();

    // An additional purchase and a redemption on the investor's folio.
    for (const char* type : {"Purchase Additional", "Redeem"}) {
        // The acknowledgement emptied the scheme: the dealer picks it again.
        Open(*p);
        // The type is looked up by its text, so the test does not depend on the list's order;
        // findText gives -1 when the entry is absent.
        const int at = w.cmbTxnType()->findText(QLatin1String(type));
        ASSERT_GE(at, 0);
        w.cmbTxnType()->setListIndex(at);
        w.cmbDelMode()->setListIndex(1);
        GetDetails(w, *p);
        // GetDetails does not wait for the folio list, so the folio gets its own wait before it is
        // selected.
        ASSERT_TRUE(Until([&] { return w.cmbFolio()->findText(Q(folio.number)) >= 0; })) << type;
        w.cmbFolio()->setListIndex(w.cmbFolio()->findText(Q(folio.number)));
        if (QLatin1String(type) == QLatin1String("Redeem")) {
            w.edtUNRedemUnits()->setText(QStringLiteral("1.5"));
        } else {
            w.edtAmount()->setText(QString::number(minimum + 100));
        }
        w.ACCEPT_Click();
        EXPECT_EQ(w.lastSendResult(), 0) << type;
        EXPECT_EQ(r.TextOrEmpty(funds::slot::FolioNo), Q(folio.number)) << type;
        // The loop chooses no bank account, yet the record still has to name a bank.
        EXPECT_FALSE(r.TextOrEmpty(funds::slot::BankName).isEmpty()) << type;
        if (QLatin1String(type) == QLatin1String("Redeem")) {
            EXPECT_EQ(r.Int(funds::slot::Side), 3);
            // Units are scaled by 10,000 like amounts: 1.5 becomes 15000.
            EXPECT_EQ(r.TextOrEmpty(funds::slot::Units), "15000");
            EXPECT_EQ(r.Int(funds::slot::PaymentMode), 5);
        } else {
            EXPECT_EQ(r.Int(funds::slot::Side), 1);
        }
        // The acknowledgement clears the window: wait for it before the next order.
        const int acknowledged = Pane4().count("MF Order Requested");
        // The pane keeps earlier lines, so the total tells which order was answered: the first
        // purchase leaves 1, the additional purchase has to bring it to 2 and the redemption to 3.
        // A total also works when the reply is already in by the time the wait begins.
        ASSERT_TRUE(Until([&] {
            return Pane4().count("MF Order Requested") > acknowledged - 1 &&
                   Pane4().count("MF Order Requested") >=
                       (QLatin1String(type) == QLatin1String("Redeem") ? 3 : 2);
        })) << Pane4().toStdString();
    }
    const auto sim = pelk::sim::FundOrdersOf(road_.sim());
    // From here the test looks at the simulator's own list, which shows that the orders arrived
    // and not merely that the client reported them.
    ASSERT_TRUE(Until([&] { return sim->FundOrdersOf(p->id).size() >= 3; }))
        << Pane4().toStdString();

    // A modification of the purchase: a new amount.
    const auto orders = sim->FundOrdersOf(p->id);
    // The purchase placed here, accepted by the exchange.
    const auto placed = std::find_if(orders.begin(), orders.end(),
                                     [](const auto& o) { return o.side == 0 && o.live; });
    // The iterator points into the local copy of the list, so the order's id stays usable below
    // while the simulator's own list changes. Side 0 singles out the first purchase, since the
    // other two went out as 1 and 3.
    ASSERT_NE(placed, orders.end());
    auto& m = forms::FormRegistry::Get<frmMFOrdModify>();
    // The dialog takes one row of texts, as a book would show it, so the scaled amount is divided
    // back to whole units first.
    m.Fill({QStringLiteral("DEALER01"), QStringLiteral("1"), QStringLiteral("Arvan Growth Fund"),
            QStringLiteral("Purchase"), Q(placed->orderId),
            QString::number(placed->amount1e4 / 10000), QStringLiteral("0"), Q(p->id),
            QStringLiteral("Requested")});
    // The exchange is asked for through this callback. No order book is open in this test, so a
    // fixed answer is supplied.
    m.selectedExchange = [] { return QStringLiteral("BSE"); };
    Shot(m, "frmMFOrdModify.png");
    m.edtAmt()->setText(QString::number(minimum + 900));
    m.cmdModify_Click();
    EXPECT_EQ(funds::ModificationRecord().Int(funds::slot::Side), 4);
    EXPECT_TRUE(Pane4().contains(QStringLiteral("Order Modification Sent for")));
    // The list is fetched anew on each turn because the status changes on the server. Both the
    // status and the amount have to fit: with a minimum of 5000 the new amount is 5900, held as
    // 59000000.
    ASSERT_TRUE(Until([&] {
        for (const auto& o : sim->FundOrdersOf(p->id)) {
            // Modified and accepted again.
            if (o.orderId == placed->orderId && o.status == 13) {
                return o.amount1e4 == (minimum + 900) * 10000;
            }
        }
        return false;
    }));
}

// The client sends the order although the amount is too small, so the send result is 0 and the
// refusal shows only in the text that comes back.
TEST_F(FundWindowsRoad, ARefusedOrderShowsTheServersTextInPaneFour) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    auto& w = Open(*p);
    GetDetails(w, *p);
    w.cmbDelMode()->setListIndex(1);
    w.cmbBankAcc()->setListIndex(1);
    w.edtAmount()->setText(QStringLiteral("1"));  // under every scheme's minimum
    w.ACCEPT_Click();
    EXPECT_EQ(w.lastSendResult(), 0);
    // Taken after Accept, so the lines the client wrote while sending are already inside and only
    // the server's answer can make the pane grow.
    const QString before = Pane4();
    // More than ten further characters are required, so that a bare line end or a similar scrap
    // does not pass for the refusal text.
    ASSERT_TRUE(Until([&] { return Pane4().size() > before.size() + 10; }))
        << Pane4().toStdString();
    // Looks only at what was added after the snapshot, which relies on the pane adding text at its
    // end.
    EXPECT_FALSE(Pane4().mid(before.size()).contains("MF Order Requested"))
        << Pane4().toStdString();
}

}  // namespace

namespace {

// Clicks the cell of a field in a table row of the fund order book.
void ClickCell(frmMFOrderBook& b, int row, const char* field) {
    // Calls the click handler directly instead of sending a mouse event. The handler takes no
    // position, so the pointer and the focused row have to be set beforehand, as a real click
    // would leave them.
    grid::DataGrid& g = *b.grdThis();
    const QModelIndex index =
        g.view()->model()->index(g.viewRow(row), g.columnByField(QLatin1String(field)));
    // The cell has to be inside the viewport before its rectangle is asked for, and the short
    // event run lets the scroll take effect. The row given is a table row; viewRow turns it into
    // the row on display, which may differ.
    g.view()->scrollTo(index);
    uitest::ProcessEventsFor(20);
    // visualRect is in viewport coordinates, while the book wants a point relative to the grid,
    // hence the mapping.
    b.setPointer(g.view()->viewport()->mapTo(&g, g.view()->visualRect(index).center()));
    g.setFocusedRow(row);
    b.grdThis_OnClick();
}

TEST_F(FundWindowsRoad, OrderBookFillsOverTwoBlocksAndCancelsFromTheBook) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    int64_t minimum = 0;
    // The fatal checks inside PlacePurchase end only the helper they stand in. This macro makes
    // such a failure stop the test too, before the record is copied.
    ASSERT_NO_FATAL_FAILURE(minimum = PlacePurchase(*p, 100));
    funds::FundOrderRecord order = funds::OrderRecord();  // the acknowledgement clears it
    const auto sim = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_TRUE(Until([&] { return sim->FundOrdersOf(p->id).size() == 1; }))
        << Pane4().toStdString();
    // Fourteen more in three spells a second apart: more than one block of ten, and the cut
    // between two spells.
    for (int i = 1; i < 15; ++i) {
        // The pause falls before orders 5 and 10, which with the first purchase gives spells of
        // five, five and five. At 1100 ms it is longer than a second, so times kept in whole
        // seconds differ between spells.
        if (i % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        }
        // Each order gets an amount of its own, from the minimum plus 101 up to the minimum plus
        // 114; the purchase from the window had plus 100.
        order.SetText(funds::slot::Amount, QString::number(minimum + 100 + i));
        const auto wire = order.ToWire();
        // Goes round the window and sends the record's wire form under the order request's name.
        // Waiting for the simulator to list each one keeps the orders in sequence and shows at
        // which number one was lost.
        ASSERT_EQ(mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MFCKREQ",
                                           wire->data(), wire->length()),
                  0);
        ASSERT_TRUE(Until([&] { return sim->FundOrdersOf(p->id).size() == size_t(i) + 1; }))
            << i << Pane4().toStdString();
    }
    // The simulator lists an order before the client has necessarily handled its acceptance
    // notice; the rows checked below need those notices.
    Settle();

    // The menu command opens the book; Refresh stays disabled until the last block's end.
    mdlMainGenericCode::fnmniMFOrderBook();
    auto* book = dynamic_cast<frmMFOrderBook*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderBook")));
    // Null if the command did not create the window or if the name belongs to another class.
    ASSERT_NE(book, nullptr);
    book->widget()->resize(1800, 420);
    book->edtClientID()->setText(Q(p->id));
    book->edtClientID()->list().hide();
    book->cmdrefresh_Click();
    ASSERT_EQ(book->lastSendResult(), 0);
    // The answer may be in before Send returns; the wait may end only with the last row.
    bool endedEarly = false;
    ASSERT_TRUE(Until([&] {
        const int rows = book->grdThis()->table().recordCount();
        // Stays true once set. If the book reported its query as finished after a first block of
        // ten, the rest could still arrive and the final state would look right; this remembers
        // that moment.
        endedEarly = endedEarly || (!book->querying() && rows < 15);
        return rows == 15 && !book->querying();
    })) << book->grdThis()->table().recordCount()
        << " " << book->Visible() << " " << settings_.log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(endedEarly);
    EXPECT_TRUE(book->closeButtonEnabled());
    grid::DataGrid& g = *book->grdThis();
    // Each accepted by the exchange, as its notice told: the book shows that and its reference.
    for (int r = 0; r < 15; ++r) {
        EXPECT_EQ(g.valueAt(r, QStringLiteral("Status")).toString(), "Exchange Accepted");
        // An order numbered 123 carries the exchange reference X123. Both texts are trimmed
        // because the cells may be padded.
        EXPECT_EQ(
            g.valueAt(r, QStringLiteral("ExchRefNo.")).toString().trimmed(),
            QStringLiteral("X") + g.valueAt(r, QStringLiteral("OrderID")).toString().trimmed());
        EXPECT_EQ(g.valueAt(r, QStringLiteral("Cancel")).toString(), "C");
        EXPECT_EQ(g.valueAt(r, QStringLiteral("Modify")).toString(), "M");
        EXPECT_EQ(g.valueAt(r, QStringLiteral("ClientID")).toString().trimmed(), Q(p->id));
    }
    Shot(*book->widget(), "frmMFOrderBook.png");

    // "C" on the first row cancels that order through FundOrders.
    const QString cancelled = g.valueAt(0, QStringLiteral("OrderID")).toString();
    // The answer has to be ready before the click, since the question is asked inside the click
    // handler.
    prompt_.answerMessage(prompt::vbOK);
    ClickCell(*book, 0, "Cancel");
    ASSERT_EQ(book->lastSendResult(), 0);
    EXPECT_TRUE(Pane4().contains(QStringLiteral("Order Cancel Request Sent for")));
    // Status 3 in the simulator is what the book shows as "Cancelled" after the next Refresh.
    ASSERT_TRUE(Until([&] {
        for (const auto& o : sim->FundOrdersOf(p->id)) {
            if (Q(o.orderId) == cancelled.trimmed()) {
                return o.status == 3;
            }
        }
        return false;
    })) << Pane4().toStdString();
    Settle();
    book->cmdrefresh_Click();
    // A cancelled order keeps its row, so the book has to come back to 15 rows, not 14.
    ASSERT_TRUE(Until([&] { return g.table().recordCount() == 15 && !book->querying(); }))
        << g.table().recordCount() << " " << book->querying() << " "
        << notification::PendingQuery(notification::kFundBooks) << " "
        << static_cast<int>(notification::Routes().fundBookWaiting) << " " << book->Visible();
    int shown = 0;
    // The row is found by its order number and not by position, as a refresh may change the order.
    // The counter has to end at exactly one, which catches both a lost row and a doubled one.
    for (int r = 0; r < 15; ++r) {
        if (g.valueAt(r, QStringLiteral("OrderID")).toString() == cancelled) {
            ++shown;
            EXPECT_EQ(g.valueAt(r, QStringLiteral("Status")).toString(), "Cancelled");
            EXPECT_TRUE(g.valueAt(r, QStringLiteral("Cancel")).toString().isEmpty());
        }
    }
    EXPECT_EQ(shown, 1);
}

// Same purchase as elsewhere, but the scheme comes from the NAV watch and not from Open, so the
// hand-over between the two windows is what is tested.
TEST_F(FundWindowsRoad, APlanHandedOffFromTheNavWatchIsOrdered) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    const auto& folio = p->folios[0];
    const auto scheme = refdata::MFMasterList()->Item(SchemeNumber(folio.scheme));
    auto& view = forms::FormRegistry::Get<frmMFView>();
    view.Show();
    view.cmbFundName()->setListIndex(view.cmbFundName()->findText(scheme->AmcName));
    // True selects the view of plans, whose grid is read next.
    view.ChooseView(true);
    uitest::ProcessEventsFor(50);
    grid::DataGrid& plans = *view.grdMFPlan();
    int row = -1;
    for (int r = 0; r < plans.table().recordCount(); ++r) {
        if (plans.valueAt(r, QStringLiteral("InstrNo")).toString() == Q(folio.scheme)) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    plans.setFocusedRow(row);
    // Any cell of the row would do for the pointer, so the first column is taken.
    const QModelIndex cell = plans.view()->model()->index(plans.viewRow(row), 0);
    const QPoint at =
        plans.view()->viewport()->mapTo(&plans, plans.view()->visualRect(cell).center());
    // Transact is a plain button and gets no row, so the pointer and the focused row are placed on
    // the plan before it is pressed.
    view.grdMFPlan_OnMouseMove(at.x(), at.y());
    view.cmdTransact_Click();
    EXPECT_EQ(view.FNAME, scheme->AmcName);
    auto& w = forms::FormRegistry::Get<frmFundOrders>();
    ASSERT_TRUE(w.Visible());
    // The window joins name and plan with a dash, as in "Arvan Growth Fund 1 - Direct Plan".
    EXPECT_EQ(w.txtschename()->text(), scheme->SchemeName + " - " + scheme->SchemePlan);
    EXPECT_EQ(funds::SelectedSchemeSymbol(), Q(folio.scheme));
    GetDetails(w, *p);
    const int64_t minimum =
        schemes_[static_cast<size_t>(SchemeNumber(folio.scheme) - 1)].minPurchase1e4 / 10000;
    w.cmbDelMode()->setListIndex(1);
    w.cmbBankAcc()->setListIndex(1);
    w.edtAmount()->setText(QString::number(minimum + 250));
    w.ACCEPT_Click();
    ASSERT_EQ(w.lastSendResult(), 0);
    EXPECT_EQ(funds::OrderRecord().TextOrEmpty(funds::slot::UniqueSymbol), Q(folio.scheme));
    const auto sim = pelk::sim::FundOrdersOf(road_.sim());
    // The amount identifies the order: minimum plus 250, scaled by 10,000, is used just once in
    // this test.
    ASSERT_TRUE(Until([&] {
        for (const auto& o : sim->FundOrdersOf(p->id)) {
            if (o.amount1e4 == (minimum + 250) * 10000) {
                return true;
            }
        }
        return false;
    })) << Pane4().toStdString();
}

// The NAV watch over the catalogue the log-on builds from the generated day's fund files.
TEST_F(FundWindowsRoad, NavWatchOverTheDayCatalogue) {
    // The process number in the folder name keeps test processes that run side by side from
    // writing over each other's files.
    const QString folder = QDir::temp().filePath(
        QStringLiteral("pelk-navwatch-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    pelk::gen::Options o;
    o.seed = 7;
    o.size = pelk::gen::Size::Day;
    o.dataFolder = folder.toStdString();
    o.cfgFolder = folder.toStdString();
    ASSERT_TRUE(pelk::gen::WriteFunds(o));
    const auto day = pelk::gen::LogonNames(pelk::gen::SessionDate(o));
    pelk::logingate::FundCatalog catalog;
    // The four names are derived from the session date of the same options that wrote the files,
    // so options and names have to stay together.
    ASSERT_TRUE(catalog.ReadFundFiles(o.dataFolder, day.pmf, day.mf, day.nav, day.mfexh));
    // The download's file: a heading line, then the catalogue.
    const std::filesystem::path body = o.dataFolder / "catalogue.body";
    ASSERT_TRUE(catalog.WriteFundCatalogFile(body));
    QFile in(QString::fromStdString(body.string()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString path = QDir(folder).filePath(QStringLiteral("MFMASTER.txt"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("MF Master\n" + in.readAll());
    // Closing flushes the buffered text to disk; FileRead opens the file by its path and could
    // otherwise find it incomplete.
    out.close();
    mdlLineReader::FileRead(path);
    ASSERT_GT(refdata::MFMasterList()->Count(), 0);

    auto& view = forms::FormRegistry::Get<frmMFView>();
    view.Show();
    view.cmdGo_Click();
    EXPECT_GT(view.grdMF()->table().recordCount(), 0);
    Shot(view, "frmMFView_day_schemes.png");
    // Go fills the scheme grid; switching the view has to fill the plan grid as well and bring it
    // to the front.
    view.ChooseView(true);
    EXPECT_GT(view.grdMFPlan()->table().recordCount(), 0);
    EXPECT_FALSE(view.grdMFPlan()->isHidden());
    Shot(view, "frmMFView_day_plans.png");
    QDir(folder).removeRecursively();
}

// The fund transaction ticket on the same road: Get Details and the holding query are answered
// to the order entry window; a purchase, a switch and a SIP from the ticket reach pelksim.
TEST_F(FundWindowsRoad, TicketGetDetailsAndOrdersReachTheServer) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    const auto& folio = p->folios[0];
    const int n = SchemeNumber(folio.scheme);
    // The master gives out const schemes, but the ticket reads its permissions from there, so the
    // entry is changed in place. SetUp builds new scheme objects for each test, so the change does
    // not reach the next one.
    auto& scheme = const_cast<CMF&>(*refdata::MFMasterList()->Item(n));
    scheme.IsSwitchAvailable = scheme.IsSIPAvailable = true;
    scheme.PayoutMechanism = QStringLiteral("C/E");
    scheme.SIPFreq = QStringLiteral("M");
    // Days 5 and 10 for the monthly frequency. The SIP at the end expects the first of them, 5, as
    // its investment day.
    scheme.SIPDates = QStringLiteral("M-5/10");
    // The ticket is not opened for a scheme here; it learns the scheme from this shared selection,
    // so all of it is set before the ticket loads.
    funds::SelectedSchemeSymbol() = scheme.PelkUniquesymbol;
    funds::SelectedScheme().SchemeName = scheme.SchemeName;
    funds::SelectedScheme().Exchange = QStringLiteral("BSE");
    funds::SelectedScheme().Plan = scheme.SchemePlan;
    const int64_t minimum = schemes_[static_cast<size_t>(n - 1)].minPurchase1e4 / 10000;
    // The replies go to the order entry window, which subscribes their topics.
    auto& orders = forms::FormRegistry::Get<frmFundOrders>();
    orders.ensureLoaded();
    refdata::MFDisplayList() = refdata::MFMasterList();

    auto& t = forms::FormRegistry::Get<frmMFTxns>();
    t.ensureLoaded();
    EXPECT_EQ(t.controls().cmbTxnType->List(0), "Purchase");
    t.controls().edtClientId->setText(Q(p->id));
    t.controls().edtClientId->list().hide();
    t.cmdGetDeatils_Click();
    auto& hold = forms::FormRegistry::Get<frmMFCurrentHold>();
    // The name lands in the order entry window and the holdings in a dialog of their own. Either
    // may come last, so both are awaited.
    ASSERT_TRUE(Until([&] {
        return !orders.LblPrimayname()->text().isEmpty() &&
               hold.grdHold()->table().recordCount() >= 1;
    })) << err::ReportText().toStdString();
    Settle();
    EXPECT_EQ(orders.lblprimPAN()->text(), Q(p->pan));

    const auto sim = pelk::sim::FundOrdersOf(road_.sim());
    const funds::FundOrderRecord& r = funds::OrderRecord();
    // Runs one order from choice to arrival. The type comes first and gets time to settle, then
    // the delivery mode, and fill last, so that nothing the type change does to the boxes can undo
    // what fill entered.
    auto accept = [&](const char* type, const std::function<void()>& fill) {
        t.controls().cmbTxnType->setListIndex(
            t.controls().cmbTxnType->findText(QLatin1String(type)));
        Settle();
        t.controls().cmbDelMode->setListIndex(1);  // physical: no depository account needed
        fill();
        // Counted before the click, since the order may arrive while Accept is still running. The
        // last entry is then taken as the new order, which relies on the list being in order of
        // arrival.
        const size_t before = sim->FundOrdersOf(p->id).size();
        t.cmdAccept_Click();
        EXPECT_EQ(t.lastSendResult(), 0) << type;
        EXPECT_TRUE(Until([&] { return sim->FundOrdersOf(p->id).size() > before; }))
            << type << " " << Pane4().toStdString();
        return sim->FundOrdersOf(p->id).back();
    };
    // Adds the folio itself, so the test does not depend on the list having been filled. If the
    // number is there already, findText settles on one of the two equal entries.
    auto onFolio = [&](forms::VbComboBox* list) {
        list->AddItem(Q(folio.number));
        list->setListIndex(list->findText(Q(folio.number)));
    };
    const auto purchase = accept("Purchase", [&] {
        t.controls().edtAppName->setText(Q(p->firstName));
        t.controls().edtPAN1->setText(Q(p->pan));
        onFolio(t.controls().Combo10);
        t.controls().edtAmount->setText(QString::number(minimum + 500));
        t.Move(0, 0, t.Width(), 6570);
        Shot(t, "frmMFTxns_investor_purchase.png");
    });
    EXPECT_EQ(r.Int(funds::slot::Side), 0);
    EXPECT_EQ(r.TextOrEmpty(funds::slot::FolioNo), Q(folio.number));
    EXPECT_FALSE(r.TextOrEmpty(funds::slot::BankAccountNo).isEmpty());
    EXPECT_EQ(purchase.side, 0);
    EXPECT_EQ(purchase.amount1e4, (minimum + 500) * 10000);
    EXPECT_EQ(purchase.folio, folio.number);
    EXPECT_TRUE(Pane4().contains("Order Sent")) << Pane4().toStdString();

    const auto sw = accept("Switch", [&] {
        t.controls().Text17->setText(Q(p->firstName));
        t.controls().Text18->setText(Q(p->pan));
        onFolio(t.controls().Combo18);
        // The target has to differ from the source: scheme 1 switches into 2, and any other scheme
        // into 1. This needs at least two schemes in the master.
        const auto other = refdata::MFMasterList()->Item(n == 1 ? 2 : 1);
        // The target's symbol is handed over through the search window's shared value, because the
        // box on the ticket holds only a name.
        frmMFSearch::uniq() = other->PelkUniquesymbol;
        t.controls().edtUNShtoSwitch->setText(other->SchemeName);
        t.controls().edtUNSwtUnits->setText(QStringLiteral("1"));
    });
    EXPECT_EQ(r.Int(funds::slot::Side), 2);
    EXPECT_EQ(r.TextOrEmpty(funds::slot::Nationality), "INDIAN");
    EXPECT_EQ(sw.side, 2);
    EXPECT_EQ(sw.folio, folio.number);

    const auto sip = accept("SIP", [&] {
        t.controls().edtAppName->setText(Q(p->firstName));
        t.controls().edtPAN1->setText(Q(p->pan));
        onFolio(t.controls().Combo10);
        t.controls().Text48->setText(QString::number(minimum + 100));
        t.controls().Text49->setText(QStringLiteral("6"));
    });
    // The amount is entered in a different box from the purchase's, but has to arrive in the same
    // amount field of the order.
    EXPECT_EQ(r.Int(funds::slot::Side), 11);
    EXPECT_EQ(r.Int(funds::slot::InvestmentDay), 5);
    EXPECT_EQ(sip.side, 11);
    EXPECT_EQ(sip.amount1e4, (minimum + 100) * 10000);
}

}  // namespace

namespace {

// Points at a cell of a book's grid and focuses its row.
template <typename W>
void PointAt(W& w, grid::DataGrid& g, int row, const char* field) {
    // Sets the same state as ClickCell but calls no handler, so the caller decides between a click
    // and a double click. It works for any window that has setPointer.
    const QModelIndex index =
        g.view()->model()->index(g.viewRow(row), g.columnByField(QLatin1String(field)));
    g.view()->scrollTo(index);
    uitest::ProcessEventsFor(20);
    w.setPointer(g.view()->viewport()->mapTo(&g, g.view()->visualRect(index).center()));
    g.setFocusedRow(row);
}

void Menu(const char* command) {
    // Calls the command by name, as in "mdlMainGenericCode.fnmniHoldingBook", so the registration
    // of that name is tested too. A failure ends only this helper; the callers then check that the
    // window exists.
    ASSERT_TRUE(mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.") +
                                                     QLatin1String(command)));
}

TEST_F(FundWindowsRoad, HoldingsWithTotalsAndAHoldingsDetails) {
    // An investor with two folios or more, one of which had an order earlier in the day.
    pelk::gen::Options o;
    o.seed = 7;
    const auto day = pelk::gen::BuildDayFundOrders(o);
    const pelk::gen::FundProfile* p = nullptr;
    // No early exit, so the last investor that fits is taken. The earlier order has to be on the
    // first folio, because the detail window is opened for that one and must show at least one
    // order.
    for (const auto& candidate : profiles_) {
        for (const auto& d : day) {
            if (d.client == candidate.id && candidate.folios.size() >= 2 &&
                d.folio == candidate.folios[0].number) {
                p = &candidate;
            }
        }
    }
    ASSERT_NE(p, nullptr);
    Menu("fnmniHoldingBook");
    auto* book = dynamic_cast<frmMFHoldingBook*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFHoldingBook")));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->Visible());
    book->widget()->resize(1500, 330);
    book->edtClientID()->setText(Q(p->id));
    book->edtClientID()->list().hide();
    book->cmdRefresh_Click();
    ASSERT_EQ(book->lastSendResult(), 0);
    grid::DataGrid& g = *book->grdHold();
    const int folios = static_cast<int>(p->folios.size());
    // One row is expected for each folio. The count alone could be reached before the end of the
    // answer, so the query has to be over as well.
    ASSERT_TRUE(Until([&] { return g.table().recordCount() == folios && !book->querying(); }))
        << g.table().recordCount() << " " << settings_.log.join('|').toStdString();
    EXPECT_TRUE(book->closeButtonEnabled());
    EXPECT_FALSE(book->lblGrandTot()->text().isEmpty());
    const QString scheme = Q(p->folios[0].scheme);
    int row = -1;
    for (int r = 0; r < folios; ++r) {
        if (g.valueAt(r, QStringLiteral("Uniq")).toString() == scheme) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.valueAt(row, QStringLiteral("SName")).toString(),
              Q(pelk::sim::FundSchemeCatalogue(7).Name(p->folios[0].scheme)));
    EXPECT_EQ(g.valueAt(row, QStringLiteral("FAcc")).toString(), Q(p->folios[0].number));
    // The day's NAV, dated as the NAV file and the depository holdings date it.
    EXPECT_EQ(g.valueAt(row, QStringLiteral("NAVDt")).toString(),
              modStrings::DispDate(road_.sim().Date()));
    // The catalogue holds the NAV scaled by 10,000 while the book shows three decimals: 123456 is
    // 12.3456 and appears as 12.346. The expected text uses the default locale, so its separators
    // follow the machine's settings.
    EXPECT_EQ(g.valueAt(row, QStringLiteral("NAV")).toString(),
              QLocale().toString(
                  pelk::sim::FundSchemeCatalogue(7).Nav1e4(p->folios[0].scheme) / 10000.0, 'f', 3));
    Shot(*book->widget(), "frmMFHoldingBook.png");

    // The double click asks for the folio's detail: its summary and the day's order on it.
    PointAt(*book, g, row, "SName");
    book->grdHold_OnDblClick();
    auto* details = dynamic_cast<frmMFHoldDetails*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFHoldDetails")));
    ASSERT_NE(details, nullptr);
    // The summary and the order rows are awaited together, as one may be on screen before the
    // other.
    ASSERT_TRUE(Until([&] {
        return details->labels().lblSName->text() ==
                   Q(pelk::sim::FundSchemeCatalogue(7).Name(p->folios[0].scheme)) &&
               details->grdThis()->table().recordCount() >= 1;
    })) << details->grdThis()->table().recordCount()
        << " " << details->labels().lblSName->text().toStdString() << " "
        << settings_.log.join('|').right(600).toStdString();
    EXPECT_EQ(details->labels().lblFNum->text(), Q(p->folios[0].number));
    EXPECT_EQ(details->labels().lblAppName->text(), Q(p->firstName + " " + p->lastName));
    EXPECT_EQ(details->labels().lblPAN->text(), Q(p->pan));
    details->widget()->resize(1080, 420);
    Shot(*details->widget(), "frmMFHoldDetails.png");
}

TEST_F(FundWindowsRoad, SystematicBookAndAPlanCancel) {
    pelk::gen::Options o;
    o.seed = 7;
    const auto plans = pelk::gen::BuildFundPlans(o);
    // The investor with the most investment plans.
    std::map<std::string, int> count;
    // Dates are numbers of the form yyyymmdd, so they compare in calendar order; the start value
    // is later than any real registration. The earliest date is taken over the investment plans of
    // all clients, not just of the one chosen.
    int32_t earliest = 99991231;
    for (const auto& plan : plans) {
        if (plan.kind == pelk::gen::kInvestmentPlan) {
            ++count[plan.client];
            earliest = std::min(earliest, plan.regDate);
        }
    }
    ASSERT_FALSE(count.empty());
    // The map is sorted by client id and max_element keeps the first of equals, so a tie goes to
    // the lowest id and the choice is the same on each run.
    const auto best =
        std::max_element(count.begin(), count.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    Menu("fnmniSysBook");
    auto* book = dynamic_cast<frmMFSysOrderBook*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFSysOrderBook")));
    ASSERT_NE(book, nullptr);
    book->widget()->resize(1600, 330);
    book->edtClientID()->setText(Q(best->first));
    book->edtClientID()->list().hide();
    // Splits the number into its parts: 20240315 gives 2024, 3 and 15. One day is taken off so
    // that the range begins before the earliest plan.
    book->dtPickStartDt()->setDate(
        QDate(earliest / 10000, earliest / 100 % 100, earliest % 100).addDays(-1));
    book->cmdrefresh_Click();
    ASSERT_EQ(book->lastSendResult(), 0);
    grid::DataGrid& g = *book->grdThis();
    ASSERT_TRUE(Until([&] { return !book->querying(); }));
    ASSERT_GE(g.table().recordCount(), 1);
    int active = -1;
    for (int r = 0; r < g.table().recordCount(); ++r) {
        EXPECT_EQ(g.valueAt(r, QStringLiteral("CID")).toString(), Q(best->first));
        // A "C" marks a plan that can still be cancelled; the last such row is used.
        if (g.valueAt(r, QStringLiteral("Action")).toString() == QLatin1String("C")) {
            active = r;
        }
    }
    ASSERT_GE(active, 0);
    Shot(*book->widget(), "frmMFSysOrderBook.png");

    const QString planNo = g.valueAt(active, QStringLiteral("TxnNo")).toString();
    PointAt(*book, g, active, "Action");
    // This book asks a yes or no question, whereas the order book's cancel is confirmed with OK.
    prompt_.answerMessage(prompt::vbYes);
    book->grdThis_OnClick();
    ASSERT_EQ(book->lastSendResult(), 0);
    // The text has to match the pane letter for letter, so it cannot be respelled here alone.
    ASSERT_TRUE(Until([&] { return Pane4().contains("Sysmatic Order Cancellation Executed"); }))
        << Pane4().toStdString();
    // The next Refresh shows the plan cancelled, without its C.
    book->cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return !book->querying() && g.table().recordCount() > 0; }));
    bool seen = false;
    // The plan is looked up by its number, as its row may have moved. The flag makes the test fail
    // if the plan is gone, which the loop alone would let pass.
    for (int r = 0; r < g.table().recordCount(); ++r) {
        if (g.valueAt(r, QStringLiteral("TxnNo")).toString() == planNo) {
            seen = true;
            EXPECT_EQ(g.valueAt(r, QStringLiteral("Status")).toString(), "Cancelled");
            EXPECT_TRUE(g.valueAt(r, QStringLiteral("Action")).toString().isEmpty());
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(FundWindowsRoad, OrderHistoryAndOrderDetailFromTheBook) {
    const auto* p = Rich();
    ASSERT_NE(p, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlacePurchase(*p, 250));
    ASSERT_TRUE(Until([&] { return Pane4().contains("MF Order Requested"); }))
        << Pane4().toStdString();
    Settle();
    mdlMainGenericCode::fnmniMFOrderBook();
    auto* book = dynamic_cast<frmMFOrderBook*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderBook")));
    ASSERT_NE(book, nullptr);
    book->widget()->resize(1800, 420);
    book->edtClientID()->setText(Q(p->id));
    book->edtClientID()->list().hide();
    book->cmdrefresh_Click();
    ASSERT_TRUE(
        Until([&] { return book->grdThis()->table().recordCount() >= 1 && !book->querying(); }));
    // History works on the focused row, and the checks below read row 0, so the two have to agree.
    book->grdThis()->setFocusedRow(0);

    // "Order History": the trail opens modal and its rows come while it is open.
    int rows = 0;
    QString sender;
    // Registered before the click because the click does not return until the trail closes. The
    // callback runs while the trail is open, pumps the replies itself and ends with Hide, which
    // lets the click return. The cast assumes that the trail is the only modal window in this
    // test.
    prompt_.onModal([&](forms::FormBase& f) {
        auto& trail = static_cast<frmMFOrderTrail&>(f);
        Until([&] { return trail.grdHist()->table().recordCount() >= 1; });
        // The first row ends the wait above; this gives further rows time to come in before they
        // are counted.
        Settle(300);
        rows = trail.grdHist()->table().recordCount();
        sender = trail.lblOrdID()->text();
        trail.widget()->resize(780, 260);
        Shot(*trail.widget(), "frmMFOrderTrail.png");
        f.Hide();
    });
    book->cmdHistory_Click();
    EXPECT_GE(rows, 1);
    EXPECT_EQ(sender, book->grdThis()->valueAt(0, QStringLiteral("OrderID")).toString());

    // A double click on the row opens its detail, filled by the four replies.
    PointAt(*book, *book->grdThis(), 0, "SName");
    book->grdThis_OnDblClick();
    auto* detail = dynamic_cast<frmMFOrderDetail*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderDetail")));
    ASSERT_NE(detail, nullptr);
    // The label is blank until the replies arrive, so its text serves as the sign that the detail
    // is filled.
    ASSERT_TRUE(Until([&] { return !detail->labels().Label33->text().trimmed().isEmpty(); }));
    EXPECT_EQ(detail->labels().Label33->text().trimmed(),
              book->grdThis()->valueAt(0, QStringLiteral("OrderID")).toString().trimmed());
    EXPECT_EQ(detail->labels().lblPayment->text(), "Investment Account");
    EXPECT_TRUE(detail->schemeRowCollapsed());
    Shot(*detail->widget(), "frmMFOrderDetail.png");
}

TEST_F(FundWindowsRoad, DepositoryFundHoldingsThroughAccounting) {
    Menu("fnmniDPHold");
    auto* w = dynamic_cast<frmMFDP*>(forms::FormRegistry::FindByName(QStringLiteral("frmMFDP")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    w->widget()->resize(1150, 300);
    grid::DataGrid& g = *w->grdThis();
    // The first investors in turn, until one holds fund units in the depository.
    for (size_t i = 0; i < 8 && g.table().recordCount() == 0; ++i) {
        w->cmbInvestorID()->setText(Q(profiles_[i].id));
        w->cmbInvestorID()->list().hide();
        w->cmdrefresh_Click();
        ASSERT_EQ(w->lastSendResult(), 0);
        // An investor without depository units is no error: the query ends with an empty grid and
        // the loop goes on to the next one.
        ASSERT_TRUE(Until([&] { return !w->querying(); })) << i;
        Settle(100);
    }
    ASSERT_GT(g.table().recordCount(), 0);
    EXPECT_TRUE(w->closeButtonEnabled());
    for (int r = 0; r < g.table().recordCount(); ++r) {
        // The day's NAV, dated as the holding book dates it.
        EXPECT_TRUE(g.valueAt(r, QStringLiteral("NAVDate"))
                        .toString()
                        .endsWith(QStringLiteral(" / ") + modStrings::DispDate(road_.sim().Date())))
            << g.valueAt(r, QStringLiteral("NAVDate")).toString().toStdString();
        // The whole name as Accounting sends it.
        EXPECT_GT(g.valueAt(r, QStringLiteral("Scheme Name")).toString().trimmed().size(), 4);
    }
    Shot(*w->widget(), "frmMFDP.png");
}

}  // namespace
