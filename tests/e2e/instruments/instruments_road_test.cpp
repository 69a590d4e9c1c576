// The details windows against pelksim through the real link: the contract details window and
// the spread contract details window send their queries through DownLoads, and the server's
// answers fill the shown window over the real bus and notification road. The windows read the
// masters of the simulator's own universe. A screenshot is written to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "instruments/frmSecurityContractInfo.h"
#include "instruments/frmSecurityInfo.h"
#include "instruments/frmSecuritySpdContract.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/private_registry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/HostNotifyRoad.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace gen = pelk::gen;

// A fixture that joins the server side, made of the host, the road and the simulator behind it, to
// the window side, made of the notify window, the pump and the form registry. A test picks an
// instrument from the simulator's universe, types it into a window, clicks Refresh and waits in
// Until while notifications are delivered. Expected values mostly come from that same universe
// record, so the tests do not depend on which instruments the universe holds, only on there being
// one of each kind asked for.
class DetailsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road_.AddComponent("DownLoads", "InitialiseDownLoads");
        std::string error;
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(road_.Start(&error)) << error;
        // The server answers the users of its users file only.
        const std::filesystem::path users =
            road_.sim().options().root / "sim" / std::string(gen::kUsersFileName);
        // An existing users file is kept as it is. Only when none is there are the default users
        // written, all with the hash of one password.
        if (!std::filesystem::exists(users)) {
            std::filesystem::create_directories(users.parent_path());
            std::vector<gen::UserRecord> all = gen::DefaultUsers();
            for (gen::UserRecord& u : all) {
                u.hash = gen::HashPassword("unused");
            }
            gen::WriteUsersFile(users, all);
        }
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        auto& n = refdata::MarketDisplayNames();
        // The three NSE markets share one display name. The tests type this same text into the
        // exchange box and expect it back in edtExchID, so the two must be changed together.
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        settings_.EnableAll();
        // The windows read the masters the components read.
        universe_ = &host_.universe();
        // The master file names depend on the session date. The last test builds them from the
        // same constant, so it extends the very files that are read here.
        const gen::MasterFileNames files = gen::MasterNames(pelk::orders::testing::kSessionDate);
        const auto path = [&](const std::string& name) {
            return QString::fromStdString((host_.root() / "data" / name).string());
        };
        ASSERT_EQ(mdlLineReader::ScripFilesRead(path(files.equity), QStringLiteral("EQ")), 0);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(path(files.fo), QStringLiteral("FO")), 0);
    }
    void TearDown() override {
        // The windows go first, while the notify window and the pump still exist, which undoes
        // SetUp in reverse. Destroying them also gives the next test new windows with empty boxes,
        // which matters because the waits take a filled box as the sign of an answer.
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    // Each NOTIFY the components sent reaches the road with its code.
    void Pump() { notifies_.Pump(); }
    template <typename Pred>
    bool Until(Pred done, int ms = 10000) {
        return notifies_.Until(done, ms);
    }
    // Returns the first index future in universe order that is a spread or a plain contract, as
    // asked. rfind with position 0 is a prefix test. A spreadBuyToken of 0 gives false, which
    // equals spread only when spread is false, so that record is a plain future. With no match it
    // throws, and the test fails with that text. The reference points into the universe that host_
    // provides.
    const gen::Instrument& Contract(bool spread) const {
        for (const auto& i : universe_->instruments) {
            if (i.segment == gen::Segment::NseFo && i.contractName.rfind("FUTIDX", 0) == 0 &&
                (i.spreadBuyToken != 0) == spread) {
                return i;
            }
        }
        throw std::runtime_error("no contract");
    }

    // The series must be EQ because the tests add "(EQ)" to the symbol they type.
    const gen::Instrument& Equity() const {
        for (const auto& i : universe_->instruments) {
            if (i.segment == gen::Segment::NseEquity && i.series == "EQ") {
                return i;
            }
        }
        throw std::runtime_error("no equity");
    }
    const gen::Instrument& Option() const {
        for (const auto& i : universe_->instruments) {
            if (i.segment == gen::Segment::NseFo && i.contractName.rfind("OPTIDX", 0) == 0) {
                return i;
            }
        }
        throw std::runtime_error("no option");
    }
    // Reads a master with one more line than the components' copy: an instrument only the
    // windows know, whose query the server cannot answer.
    void AddUnknown(const std::string& file, const std::string& kind, const std::string& line) {
        // The longer copy goes to a folder of its own, so the master that the components use is
        // not changed.
        const std::filesystem::path source = host_.root() / "data" / file;
        const std::filesystem::path folder = host_.root() / "windows-only";
        std::filesystem::create_directories(folder);
        std::ifstream in(source, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before it is read back below. Binary mode on both sides keeps the line ends of
        // the source.
        std::ofstream(folder / file, std::ios::binary) << all.str() << line << "\n";
        ASSERT_EQ(mdlLineReader::ScripFilesRead(QString::fromStdString((folder / file).string()),
                                                QString::fromStdString(kind)),
                  0);
    }
    // Clicks Refresh up to five times and waits up to 4 seconds after each, so a server that stays
    // silent costs about 20 seconds before false comes back. The named box must be empty at the
    // start, or the first wait succeeds at once without an answer.
    template <typename Window>
    bool Shown(Window& w, const char* box) {
        // On a loaded machine the link may still be starting: the query is asked again.
        for (int tries = 0; tries < 5; ++tries) {
            w.cmdrefresh_Click();
            if (Until([&] { return !w.Box(box)->text().isEmpty(); }, 4000)) {
                return true;
            }
        }
        return false;
    }

    pelk::orders::testing::OrderHost host_;
    // host_ is declared first because road_ and notifies_ are built from it. Members are destroyed
    // in reverse order, so both are gone before the host is.
    pelk::orders::testing::OrderRoad road_{host_};
    refdatatest::FakeSettings settings_;
    // Null until SetUp has run. The finders above dereference it without a check, so call them
    // from a test body only.
    const gen::Universe* universe_ = nullptr;
    uitest::ScriptedPrompt prompt_;
    uitest::HostNotifyRoad<pelk::orders::testing::OrderHost> notifies_{host_};
};

TEST_F(DetailsRoad, ContractDetailsShowTheServersAnswerForAFuture) {
    const gen::Instrument& future = Contract(false);
    frmSecurityContractInfo& w = forms::FormRegistry::Get<frmSecurityContractInfo>();
    w.ensureLoaded();
    w.Show();
    w.cmbExchange().setText(QStringLiteral("NSE"));
    w.cmbProduct().setText(QStringLiteral("FUTIDX"));
    w.edtSymbol().setText(QString::fromStdString(future.contractName));
    // On a loaded machine the link may still be starting: the query is asked again.
    bool shown = false;
    for (int tries = 0; tries < 5 && !shown; ++tries) {
        w.cmdrefresh_Click();
        shown = Until([&] { return !w.Box("edtExchToken")->text().isEmpty(); }, 4000);
    }
    // The text after the assertion is evaluated only on failure. It gives the messages the window
    // raised and whether a query reached the simulator, which tells a query that was never sent
    // from an answer that was never shown.
    ASSERT_TRUE(shown) << prompt_.messageTexts().join("|").toStdString() << " asked "
                       << road_.sim().WaitRequests("INSINFOQ", 1, 10);
    EXPECT_EQ(w.Box("edtExchToken")->text(), QString::number(future.token));
    EXPECT_EQ(w.Box("edtUnderSymbol")->text(), QString::fromStdString(future.symbol));
    EXPECT_EQ(w.Box("edtExchID")->text(), "NSE");
    EXPECT_EQ(w.Box("edtPriUnit")->text(), "NA");  // a commodity's box on an index future
    EXPECT_FALSE(w.Box("edtExpDt")->text().isEmpty());
    EXPECT_EQ(w.Box("edtLot")->text(), QString::number(future.lotSize));
    // This value and the one below are fixed texts and not fields of the universe record, so they
    // must follow what the simulator answers.
    EXPECT_EQ(w.Box("edtCarrMar")->text(), "12");
    EXPECT_EQ(w.Box("edtMaxSize")->text(), "Unlimited");
    // Lets events that are still queued run before the picture is taken. The result of save is not
    // checked, so a picture that cannot be written does not fail the test.
    uitest::ProcessEventsFor(100);
    w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmSecurityContractInfo-pelksim.png"));
}

TEST_F(DetailsRoad, SpreadContractDetailsShowBothLegs) {
    const gen::Instrument& spread = Contract(true);
    frmSecuritySpdContract& w = forms::FormRegistry::Get<frmSecuritySpdContract>();
    w.ensureLoaded();
    w.Show();
    w.cmbExchange().setText(QStringLiteral("NSE"));
    w.cmbProduct().setText(QStringLiteral("FUTIDX"));
    w.edtSymbol().setText(QString::fromStdString(spread.contractName));
    bool shown = false;
    for (int tries = 0; tries < 5 && !shown; ++tries) {
        w.cmdrefresh_Click();
        shown = Until([&] { return !w.Box("edtSymb1")->text().isEmpty(); }, 4000);
    }
    ASSERT_TRUE(shown) << prompt_.messageTexts().join("|").toStdString();
    // The leg text must hold the symbol right after a dash: for a symbol ABC it looks for "-ABC".
    // The next check fails if the same leg is shown twice.
    EXPECT_TRUE(w.Box("edtSymb1")->text().contains("-" + QString::fromStdString(spread.symbol)));
    EXPECT_NE(w.Box("edtSymb1")->text(), w.Box("edtSymb2")->text());
}

TEST_F(DetailsRoad, InstrumentDetailsShowTheServersAnswerForAnEquity) {
    const gen::Instrument& equity = Equity();
    frmSecurityInfo& w = forms::FormRegistry::Get<frmSecurityInfo>();
    w.ensureLoaded();
    w.Show();
    w.cmbExchange().setText(QStringLiteral("NSE"));
    w.cmbProduct().setText(QStringLiteral("EQUITY"));
    w.cmbReportType().setText(QStringLiteral("All"));
    // The window is given the symbol together with its series, so a symbol ABC is typed as "ABC
    // (EQ)".
    w.edtSymbol().setText(QString::fromStdString(equity.symbol + " (EQ)"));
    ASSERT_TRUE(Shown(w, "edtToken")) << prompt_.messageTexts().join("|").toStdString();
    // A click disables Refresh while the query is open, so an enabled button here shows that the
    // answer ended the query.
    EXPECT_TRUE(w.cmdRefresh().isEnabled());
    EXPECT_EQ(w.Box("edtToken")->text(), QString::number(equity.token));
    EXPECT_EQ(w.Box("edtLot")->text(), QString::number(equity.lotSize));
    EXPECT_FALSE(w.Box("edtSecurityName")->text().trimmed().isEmpty());
    EXPECT_EQ(w.Box("edtForeignHolding")->text(), "125000");
    EXPECT_EQ(w.Box("edtParValue")->text(), "10");
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
    uitest::ProcessEventsFor(100);
    w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmSecurityInfo-pelksim.png"));
}

TEST_F(DetailsRoad, ContractDetailsShowTheServersAnswerForAnOption) {
    const gen::Instrument& option = Option();
    frmSecurityContractInfo& w = forms::FormRegistry::Get<frmSecurityContractInfo>();
    w.ensureLoaded();
    w.Show();
    w.cmbExchange().setText(QStringLiteral("NSE"));
    w.cmbProduct().setText(QStringLiteral("OPTIDX"));
    w.edtSymbol().setText(QString::fromStdString(option.contractName));
    ASSERT_TRUE(Shown(w, "edtExchToken")) << prompt_.messageTexts().join("|").toStdString();
    EXPECT_EQ(w.Box("edtExchToken")->text(), QString::number(option.token));
    EXPECT_EQ(w.Box("edtUnderSymbol")->text(), QString::fromStdString(option.symbol));
    EXPECT_EQ(w.Box("edtLot")->text(), QString::number(option.lotSize));
    // Trimmed first, so a box that holds only spaces counts as empty.
    EXPECT_FALSE(w.Box("edtOption")->text().trimmed().isEmpty());
    EXPECT_FALSE(w.Box("edtStPri")->text().isEmpty());
    EXPECT_NE(w.Box("edtStPri")->text(), QStringLiteral("0"));
}

TEST_F(DetailsRoad, AnInstrumentTheServerDoesNotKnowLeavesTheBoxesEmpty) {
    // The short timeout stays in this process: the tests beside it share the registry.
    const pelk::testing::PrivateRegistry privateRegistry;
    // One second, stored as text. The wait for Refresh further down allows 5 seconds, which leaves
    // room for this timeout to pass.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    const gen::MasterFileNames files = gen::MasterNames(pelk::orders::testing::kSessionDate);
    // A copy, so the changes below do not touch the universe. The same holds for the future.
    gen::Instrument equity = Equity();
    equity.token = 99999001;
    equity.symbol = "ZZNOTKNOWN";
    AddUnknown(files.equity, "EQ", gen::EquityLine(equity));
    gen::Instrument future = Contract(false);
    // The old symbol is saved before it is overwritten, because it is needed to find its place in
    // the contract name. That name must contain it: if find fails, replace throws. With symbol
    // ABC, only the ABC part becomes ZZNOTKNOWN, while the FUTIDX prefix and the rest stay.
    const std::string old = future.symbol;
    future.token = 99999002;
    future.symbol = "ZZNOTKNOWN";
    future.contractName.replace(future.contractName.find(old), old.size(), future.symbol);
    AddUnknown(files.fo, "FO", gen::DerivativeLine(future));

    // The instrument details: asked, never answered; Refresh comes back after the timeout.
    frmSecurityInfo& info = forms::FormRegistry::Get<frmSecurityInfo>();
    info.ensureLoaded();
    info.Show();
    info.cmbExchange().setText(QStringLiteral("NSE"));
    info.cmbProduct().setText(QStringLiteral("EQUITY"));
    info.cmbReportType().setText(QStringLiteral("All"));
    info.edtSymbol().setText(QStringLiteral("ZZNOTKNOWN (EQ)"));
    // The count before the first click is the base for both waits. If it is 0, the first window's
    // query must bring it to 1 and the second window's to 2.
    const size_t asked = road_.sim().RequestCount("INSINFOQ");
    info.cmdrefresh_Click();
    // Checked straight after the click: a disabled button shows that a query is under way. If it
    // is still enabled, the messages printed here may tell why.
    ASSERT_FALSE(info.cmdRefresh().isEnabled()) << prompt_.messageTexts().join("|").toStdString();
    // The long limit leaves time for a link that is still starting, since this test clicks only
    // once and does not ask again.
    EXPECT_TRUE(road_.sim().WaitRequests("INSINFOQ", asked + 1, 60000));
    ASSERT_TRUE(Until([&] { return info.cmdRefresh().isEnabled(); }, 5000));
    EXPECT_TRUE(info.Box("edtToken")->text().isEmpty());
    EXPECT_TRUE(info.Box("edtSecurityName")->text().isEmpty());

    // The contract details: the boxes stay empty and Refresh stays usable.
    frmSecurityContractInfo& contract = forms::FormRegistry::Get<frmSecurityContractInfo>();
    contract.ensureLoaded();
    contract.Show();
    contract.cmbExchange().setText(QStringLiteral("NSE"));
    contract.cmbProduct().setText(QStringLiteral("FUTIDX"));
    contract.edtSymbol().setText(QString::fromStdString(future.contractName));
    contract.cmdrefresh_Click();
    EXPECT_TRUE(road_.sim().WaitRequests("INSINFOQ", asked + 2, 60000));
    // Nothing signals that an answer will not come, so the test gives a late one half a second,
    // then delivers what has arrived before it looks at the boxes.
    uitest::ProcessEventsFor(500);
    Pump();
    EXPECT_TRUE(contract.Box("edtExchToken")->text().isEmpty());
    EXPECT_TRUE(contract.Box("edtLot")->text().isEmpty());
    EXPECT_TRUE(contract.cmdRefresh().isEnabled());
    // Neither window may raise a message for an unanswered query.
    EXPECT_TRUE(prompt_.messageTexts().isEmpty()) << prompt_.messageTexts().join("|").toStdString();
}

}  // namespace
