// The account windows against pelksim through the real link: the cash statement, the stock
// statement with auctions and pay-in/pay-out over several blocks, the cash and stock transfer
// windows' balances and holdings, and a transfer from each that the next Refresh shows.
// Screenshots are written to the build folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <thread>

#include "accounts/AccountShared.h"
#include "accounts/frmCashStatement.h"
#include "accounts/frmCashTransfer.h"
#include "accounts/frmPayinPayout.h"
#include "accounts/frmStockStatement.h"
#include "accounts/frmStockTransfer.h"
#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbFormat.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/simulator.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

constexpr const char* kInvestor = "INV0001";

// The dealer's markets: NSE and BSE equities.
class Markets : public refdata::SettingSource {
public:
    // Puts itself in as the process-wide source and remembers the one it replaces, which the
    // destructor puts back. Two of these must therefore be destroyed in the reverse order of their
    // creation.
    Markets() { previous_ = refdata::InstallSettings(this); }
    ~Markets() override { refdata::InstallSettings(previous_); }
    // Any market other than these two is reported as switched off.
    bool Enabled(refdata::Market m) override {
        return m == refdata::Market::NseEquity || m == refdata::Market::Bse;
    }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    // Not owned, only kept to be reinstalled.
    refdata::SettingSource* previous_ = nullptr;
};

// The tests press real windows' buttons by calling their handlers. Answers reach a window only
// while Pump runs on the test's own thread, so after each click a test waits with Until on
// something the window shows, and then compares the grids with the simulator's account.
class AccountWindowsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road_.AddComponent("ReportLookup", "InitialiseReportLookup");
        road_.AddComponent("Accounting", "InitialiseAccountingReport");
        road_.AddComponent("TradeReports", "InitialiseTransReport");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        accounts_ = pelk::sim::AccountsOf(road_.sim());
        ASSERT_NE(accounts_, nullptr);
        // Pump, then window, then road; TearDown removes the window and the pump in the reverse
        // order.
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        // What the main program subscribes at start-up for the statement windows: once for
        // the process, as the bus outlives each test's window.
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
        session::Session().Edition = 1;
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
        // This and the settings around it are shared by the whole process, so they are set again
        // for each test and nothing carries over from an earlier one.
        mdlMain::OrderEntryDefaults() = {};
        vb::Array<QString>& groups = messagecentre::GroupList();
        // As in Visual Basic the argument is the upper bound, not the size: ReDim(2) gives the
        // three elements 0 to 2 filled below. Each entry is a group's name and number with a bar
        // between.
        groups.ReDim(2);
        groups(0) = QStringLiteral("EQUITY|1");
        groups(1) = QStringLiteral("DERIVATIVES|2");
        groups(2) = QStringLiteral("COMMODITY|3");
        accounts::FnoProductEnabled() = [] { return true; };
    }
    void TearDown() override {
        // The windows go first, while the notification window and the pump they work with are
        // still there. host_ and road_ are members and so outlive all of TearDown.
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    // One round of delivery, standing in for the main program's event loop: the host's
    // notifications, then Qt's events, then the dispatch to the windows.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    // Repeats Pump until done holds or the time is up, 20 seconds unless told otherwise. The
    // result has to be checked, since a timeout raises no failure of its own.
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    // The refresh button is disabled while a query is open, so its return is the sign that the
    // wait has ended. The name must be that of a button in the window, as the pointer is used
    // unchecked.
    static bool Enabled(QWidget& w, const char* button) {
        return w.findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
    }
    static void Shot(QWidget& w, const char* name) {
        w.show();
        // Gives the window time to lay itself out and paint before it is grabbed.
        uitest::ProcessEventsFor(120);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }
    // Turns the model's ten-thousandths into the text a grid shows: 250000 becomes 25.00 and
    // 123456789 becomes 12,345.68.
    static QString Money(int64_t tenThousandths) {
        return vb::Format(static_cast<double>(tenThousandths) / 10000.0, u"##,###,##0.00");
    }
    pelk::gen::InvestorAccount Model(const char* id = kInvestor) { return *accounts_->Account(id); }

    pelk::orders::testing::OrderHost host_;
    // Built from host_, which must stay declared above it.
    pelk::orders::testing::OrderRoad road_{host_};
    std::shared_ptr<pelk::sim::Accounts> accounts_;
    uitest::ScriptedPrompt prompt_;
    Markets markets_;
};

TEST_F(AccountWindowsRoad, TheCashStatementFillsBothGridsAndEndsTheWait) {
    auto& w = forms::FormRegistry::Get<frmCashStatement>();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QLatin1String(kInvestor));
    w.cmdrefresh_Click();
    // If the button does not come back in time, the message tells how far the answer got: the rows
    // shown, the query still pending and the summary cell.
    ASSERT_TRUE(Until([&] { return Enabled(w, "cmdrefresh"); }))
        << err::ReportText().toStdString() << " rows " << w.grdCash()->Rows() << " pending "
        << notification::PendingQuery(notification::kCashStatement) << " summary "
        << w.grdState()->TextMatrix(10, 3).toStdString();
    const auto model = Model();
    EXPECT_EQ(w.grdState()->TextMatrix(10, 3), Money(model.cash[0].FreeCash()));
    int shown = 0;
    // Entries start at row 4. Only rows with text in column 6 are counted, so blank rows in the
    // grid do not disturb the comparison with the ledger.
    for (int r = 4; r < w.grdCash()->Rows(); ++r) {
        shown += w.grdCash()->TextMatrix(r, 6).isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(static_cast<size_t>(shown), model.ledger.size());
    EXPECT_EQ(notification::PendingQuery(notification::kCashStatement), 0);
    Shot(w, "e2e_frmCashStatement.png");
}

TEST_F(AccountWindowsRoad, HoldingsAuctionsAndPayInOutComeOverSeveralBlocks) {
    ASSERT_EQ(road_.sim().Command("set accounts.pagesize 3"), "ok");
    std::string investor;
    for (int n = 1; n <= 50 && investor.empty(); ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "INV%04d", n);
        const auto a = accounts_->Account(id);
        // More than three holdings, at three a block, makes sure the statement takes at least two
        // blocks. The auction grid needs entries too, as it is expected to be on view.
        if (a && a->auctions.size() > 1 && a->holdings.size() > 3) {
            investor = id;
        }
    }
    ASSERT_FALSE(investor.empty());
    const auto model = Model(investor.c_str());
    auto& s = forms::FormRegistry::Get<frmStockStatement>();
    s.OpenFromMenu();
    s.cmbInvestorID()->setText(QString::fromStdString(investor));
    s.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return Enabled(s, "cmdrefresh"); }));
    EXPECT_EQ(static_cast<size_t>(s.grdStock()->table().recordCount()), model.holdings.size());
    EXPECT_EQ(static_cast<size_t>(s.grdAuction()->table().recordCount()), model.auctions.size());
    // isHidden looks at the grid's own state and so does not depend on its window being on the
    // screen.
    EXPECT_FALSE(s.grdAuction()->isHidden());
    s.resize(1300, 460);
    Shot(s, "e2e_frmStockStatement.png");

    auto& p = forms::FormRegistry::Get<frmPayinPayout>();
    p.OpenFromMenu();
    p.cmbInvestorID()->setText(QString::fromStdString(investor));
    p.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return Enabled(p, "cmdrefresh"); }));
    size_t due = 0;
    for (const auto& h : model.holdings) {
        due += h.underSettlementBuy != 0 || h.underSettlementSell != 0 ? 1 : 0;
    }
    // The 8 taken off are the rows of the two grids together that hold no settlement entry.
    const int rows = p.fgrid2()->Rows() + p.grdBsePayInOut()->Rows() - 8;
    EXPECT_GT(rows, 0);
    // A holding can show a buy and a sell as separate rows, so three holdings due give at most six
    // rows. A negative count would turn into a huge number in the cast and fail as well.
    EXPECT_LE(static_cast<size_t>(rows), 2 * due);
    p.resize(1000, p.height());
    Shot(p, "e2e_frmPayinPayout.png");
}

TEST_F(AccountWindowsRoad, AWithdrawalAndAStockMoveShowInTheNextRefresh) {
    const auto before = Model();
    auto& c = forms::FormRegistry::Get<frmCashTransfer>();
    c.OpenFromMenu();
    c.cmbInvestorID()->setText(QLatin1String(kInvestor));
    c.cmdrefresh_Click();
    // The cell stays empty until the balance arrives, so its text is what the test waits for.
    ASSERT_TRUE(Until([&] { return !c.grdTransfer()->TextMatrix(6, 1).isEmpty(); }));
    EXPECT_EQ(c.grdTransfer()->TextMatrix(6, 1), Money(before.cash[0].FreeCash()));
    c.edtAmount()->setText(QStringLiteral("25"));
    // The answer must be in place before the click, because the window asks for confirmation while
    // cmdSubmit_Click is still running.
    prompt_.answerMessage(prompt::vbYes);
    c.cmdSubmit_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("CASHTRQ", 1, 60000));
    // Cleared by hand, since the old balance would otherwise satisfy the next wait at once and be
    // compared as if it were the new one.
    c.grdTransfer()->setTextMatrix(6, 1, QString());
    c.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return !c.grdTransfer()->TextMatrix(6, 1).isEmpty(); }));
    // The 25 typed above is 250000 in the model's units.
    EXPECT_EQ(c.grdTransfer()->TextMatrix(6, 1), Money(before.cash[0].FreeCash() - 250000));
    Shot(c, "e2e_frmCashTransfer.png");

    auto& s = forms::FormRegistry::Get<frmStockTransfer>();
    s.OpenFromMenu();
    s.cmbInvestorID()->setText(QLatin1String(kInvestor));
    s.cmdRefresh_Click();
    const auto count = [&] { return static_cast<size_t>(s.grdTransfer()->table().recordCount()); };
    ASSERT_TRUE(Until([&] { return count() == before.holdings.size(); }));
    size_t at = 0;
    while (at < before.holdings.size() && before.holdings[at].PoaAvailable() < 10) {
        ++at;
    }
    ASSERT_LT(at, before.holdings.size());
    const QString code = QString::fromStdString(before.holdings[at].code);
    // The symbol list is waited for separately from the grid's rows; findText gives -1 until the
    // code is in it.
    ASSERT_TRUE(Until([&] { return s.cmbSymbol()->findText(code) >= 0; }));
    s.cmbSymbol()->setListIndex(s.cmbSymbol()->findText(code));
    s.edtQty()->setText(QStringLiteral("10"));
    prompt_.answerMessage(prompt::vbYes);
    s.cmdSubmit_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("STOCKTRQ", 1, 60000));
    s.cmdRefresh_Click();
    ASSERT_TRUE(Until([&] { return count() == before.holdings.size(); }));
    // Reads a field by name from the grid row at the holding's index in the model, so the grid
    // must keep the model's order.
    const auto value = [&](const char* field) {
        return s.grdTransfer()->valueAt(static_cast<int>(at), QString::fromLatin1(field)).toInt();
    };
    // The 10 shares leave the demat side and appear on the collateral side, so the two checks
    // together show a move and not just a loss.
    EXPECT_EQ(value("DAvail"), before.holdings[at].PoaAvailable() - 10);
    EXPECT_EQ(value("CAvail"), before.holdings[at].PoolAvailable() + 10);
    Shot(s, "e2e_frmStockTransfer.png");
}

TEST_F(AccountWindowsRoad, ARefusedInvestorEndsTheWaitWithNothingShown) {
    auto& w = forms::FormRegistry::Get<frmStockStatement>();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral("NOSUCHINV"));
    w.cmdrefresh_Click();
    // A refusal must still give the button back, or the dealer could not ask again. The empty grid
    // then shows that nothing was filled in.
    ASSERT_TRUE(Until([&] { return Enabled(w, "cmdrefresh"); }));
    EXPECT_EQ(w.grdStock()->table().recordCount(), 0);
}

}  // namespace
