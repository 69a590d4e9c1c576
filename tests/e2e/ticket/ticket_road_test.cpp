// The order ticket against pelksim through the real link: an order placed and accepted, the
// price question answered and the confirmed order accepted, a modification accepted, and a
// system rejection reaching the message line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "entry/EntryServices.h"
#include "entry/OrderRecords.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/tests/RoadServices.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/EntryRows.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;

using pelk::testing::Eventually;

using RealBus = entrytest::RoadServices;

// The ticket runs in the test's thread, while its orders travel over the host's bus to the
// simulator. The test itself stands in for the mailbox: Answer takes a recorded code from the bus
// and gives it to the ticket.
class TicketRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording begins before the road starts, because Answer(n) counts from the first code
        // recorded; one that came earlier would shift the numbers.
        host_.bus().Record("UIORDVOIL");
        host_.bus().Record("ORDADDCHE");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // Borrowed from road_, which owns the simulator, and fetched after it has started.
        sim_ = &road_.sim();
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        // The three NSE segments share one display name, so the exchange box alone does not tell
        // them apart; the derivative test also sets the product.
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        // The ticket's masters are the host's, the ones pelksim trades.
        const auto files = pelk::gen::MasterNames(pelk::orders::testing::kSessionDate);
        const auto path = [&](const std::string& name) {
            return QString::fromStdString((host_.root() / "data" / name).string());
        };
        // A result of 0 means the file was read. Commodities go through a reader of their own,
        // below.
        ASSERT_EQ(mdlLineReader::ScripFilesRead(path(files.equity), QStringLiteral("EQ")), 0);
        mdlLineReader::ScripFilesRead(path(files.fo), QStringLiteral("FO"));
        mdlLineReader::ScripFilesRead(path(files.currency), QStringLiteral("FC"));
        mdlLineReader::ScripFilesRead_Commodity(path(files.commodity), QStringLiteral("NC"));
        session::Session().Edition = 1;
        // Far above the orders typed in these tests, so the supervisor limits play no part in
        // them. The value limit is kept as text.
        session::Flags().SupervisorQtyLimit = 100000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
        // The values that ApplyOrderEntryDefaults gives a fresh ticket.
        auto& d = mdlMain::OrderEntryDefaults();
        d.DefaultOrderType = QStringLiteral("LMT");
        d.DefaultValidity = QStringLiteral("DAY");
        d.DefaultSegment = QStringLiteral("DELIVERY");
        d.RetainSymbol = 1;
        // Created last, when the masters, the limits and the defaults are in place. The registry
        // owns the form; t_ is valid until TearDown.
        t_ = &forms::FormRegistry::Get<frmEQOrderEntry>();
        t_->ensureLoaded();
    }
    // Runs before the fixture's members are destroyed, so the ticket goes while its services,
    // settings and prompt still exist.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Reaches a control by its name, so the tests need no access to the ticket's members.
    void Set(const char* name, const QString& text) {
        modules::SetText(*t_, QString::fromLatin1(name), text);
    }
    // A limit buy of the NSE stock at a whole price near its base, as the dealer types it.
    void Fill(const pelk::gen::Instrument& i, int32_t quantity) {
        // Mode and side are set first, because the defaults are applied from this context; the
        // fields are typed afterwards, so that the defaults cannot overwrite them.
        auto& c = mdlMain::OrderEntryContext();
        c.Mode = QStringLiteral("DEFAULT");
        c.Side = QStringLiteral("BUY");
        mdlMain::ApplyOrderEntryDefaults(*t_);
        Set("cmbexcode", QStringLiteral("NSE"));
        Set("cmbsettype", QStringLiteral("DELIVERY"));
        Set("edtSymbol", QString::fromStdString(OrderHost::WindowSymbol(i)));
        Set("cmbmtype", QStringLiteral("LMT"));
        Set("edtQty", QString::number(quantity));
        // The base price is in ten-thousandths, and adding 5000 before the division rounds it to
        // the nearest whole: 1234567 (123.4567) gives 123, and 1235000 (123.5) gives 124.
        Set("edtprice", QString::number((i.basePrice1e4 + 5000) / 10000));
        Set("edtInvestorID", QStringLiteral("INV0001"));
    }
    // A book's context for a change of the buy of 10 the stock's order was placed as.
    static void BookContext(const QString& mode, const pelk::gen::Instrument& stock,
                            const rec::OrderAddCacheRec& first) {
        // Fills only the shared context, as a book would; the caller still has to apply the
        // defaults to bring it into the ticket. Price and quantity repeat what Fill(stock, 10)
        // typed, so it fits an order of 10 and no other.
        auto& c = mdlMain::OrderEntryContext();
        c.Mode = mode;
        c.Side = QStringLiteral("BUY");
        c.Symbol = QString::fromStdString(OrderHost::WindowSymbol(stock));
        c.Exchange = QStringLiteral("NSE");
        c.Product = QStringLiteral("EQUITY");
        c.OrderType = QStringLiteral("LMT");
        c.SettlementType = QStringLiteral("DELIVERY");
        c.Validity = QStringLiteral("DAY");
        c.Price = (stock.basePrice1e4 + 5000) / 10000;
        c.PendingQty = 10;
        c.InvestorId = QStringLiteral("INV0001");
        // The reference and the timestamp come from the cache record of the accepted order and tie
        // the change to that order.
        c.OrderRef = QString::fromLatin1(first.m_PelkOrderID);
        c.Timestamp = QString::number(first.m_Timestamp);
        c.LastModDate = QStringLiteral("15/01/2024");
    }
    // The next answer code on "UIORDVOIL", handed to the ticket as the road's mailbox does.
    int32_t Answer(size_t n) {
        // n counts from one, so Answer(1) reads all[0]. EXPECT is used because ASSERT cannot
        // return from a function that yields a value.
        EXPECT_TRUE(host_.bus().WaitFor("UIORDVOIL", n, std::chrono::seconds(10)));
        const auto all = host_.bus().Received("UIORDVOIL");
        // Stays 1 if no usable answer came. The tests compare with 0 and -100, so the caller's
        // check then fails as well.
        int32_t code = 1;
        if (all.size() >= n && all[n - 1].size() >= sizeof code) {
            std::memcpy(&code, all[n - 1].data(), sizeof code);
        }
        // Stored before the signal, so a slot that reads the flag finds the same code as its
        // argument.
        session::Flags().OrderViolationCode = code;
        // Directly connected slots run inside this call, including the price question after -100.
        // That is why the tests queue the reply with answerMessage before they call Answer.
        emit notification::EntryRows().priceAnswer(code);
        return code;
    }

    // road_ is built from host_, so host_ has to stand before it.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::sim::Simulator* sim_ = nullptr;
    refdatatest::FakeSettings settings_;
    RealBus bus_;
    uitest::ScriptedPrompt prompt_;
    frmEQOrderEntry* t_ = nullptr;
};

// The request counts run on through the test. For EQORADRQ: 1 is the plain order, 2 the one
// answered No, 3 the one asked again, 4 its confirmation and 5 the rejected order.
TEST_F(TicketRoad, PlacedConfirmedModifiedAndRefused) {
    const pelk::gen::Instrument& stock = host_.Pick(Segment::NseEquity, 0);
    // Without fills the first order stays open, and it can still be modified further down.
    ASSERT_EQ(sim_->Command("set fill none"), "ok");

    // Placed and accepted.
    Fill(stock, 10);
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 1, 60000))
        << qPrintable(prompt_.messageTexts().join("|"));
    // Asserted first, because back() on an empty list is undefined.
    ASSERT_FALSE(bus_.messages.empty());
    EXPECT_TRUE(bus_.messages.back().contains(" Order Sent ")) << qPrintable(bus_.messages.back());
    EXPECT_EQ(Answer(1), 0);
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1, std::chrono::seconds(10)));

    // The price question: No sends nothing, Yes sends the same order confirmed.
    ASSERT_EQ(sim_->Command("set order.reply band"), "ok");
    Fill(stock, 20);
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 2, 60000));
    // Queued before Answer, which brings up the question and needs the reply at once.
    prompt_.answerMessage(prompt::vbNo);
    EXPECT_EQ(Answer(2), -100);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // That nothing was sent can only be shown by a wait that runs out, so the limit is short, 200
    // ms, instead of the 60 seconds used elsewhere.
    EXPECT_FALSE(sim_->WaitRequests("EQORADRQ", 3, 200));
    Fill(stock, 20);
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 3, 60000));
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_EQ(Answer(3), -100);
    // No click leads to this request: the ticket sends it itself on Yes, while the simulator is
    // still set to "band", and the confirmed order gets 0.
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 4, 60000));
    EXPECT_EQ(Answer(4), 0);
    // Two records for four requests: the order answered No and the unconfirmed one added none.
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 2, std::chrono::seconds(10)));
    ASSERT_EQ(sim_->Command("set order.reply accept"), "ok");

    // A modification of the first order from a dealer book's context is accepted.
    rec::OrderAddCacheRec first{};
    // Entry 0 is the order of 10 placed at the start. The payload is raw bytes, so it is copied
    // into the record.
    std::memcpy(&first, host_.bus().Received("ORDADDCHE")[0].data(), sizeof first);
    BookContext(QStringLiteral("ORDBOOK"), stock, first);
    mdlMain::ApplyOrderEntryDefaults(*t_);
    // Typed after the defaults, which would otherwise put the context's quantity back.
    Set("edtQty", QStringLiteral("15"));
    // Taken before the click, so the next code belongs to the modification: after the four answers
    // above it is the fifth.
    const size_t answers = host_.bus().Count("UIORDVOIL");
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORMORQ", 1, 60000));
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "));
    EXPECT_EQ(Answer(answers + 1), 0);
    // The accepted change takes the ticket out of the book's mode, so the next order is a new one
    // and not another change.
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");

    // A system rejection reaches the message line.
    ASSERT_EQ(sim_->Command("set order.reply reject system"), "ok");
    // Cleared so that a line from the earlier orders cannot satisfy the check at the end.
    host_.ClearLines();
    Fill(stock, 10);
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 5, 60000));
    // Polled, as the line comes in later than the request; its arrival is checked, not its
    // wording.
    ASSERT_TRUE(Eventually([&] { return !host_.Lines().empty(); }));
}

// A modification taken from the investor book: the old order goes first to whichever cache
// keeps investor orders (none for equities), then the change reaches pelksim, which accepts it
// and, told to, has the exchange refuse the next one.
TEST_F(TicketRoad, InvestorBookModificationAcceptedAndRefused) {
    const pelk::gen::Instrument& stock = host_.Pick(Segment::NseEquity, 0);
    // Keeps the order open, so that both changes have something to modify.
    ASSERT_EQ(sim_->Command("set fill none"), "ok");
    Fill(stock, 10);
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 1, 60000));
    EXPECT_EQ(Answer(1), 0);
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1, std::chrono::seconds(10)));
    rec::OrderAddCacheRec placed{};
    std::memcpy(&placed, host_.bus().Received("ORDADDCHE")[0].data(), sizeof placed);

    // Sets up the whole context on each call, because the accepted change puts the mode back to
    // DEFAULT. Both changes start from the order as placed: 10 to 15, then 10 to 20.
    const auto modify = [&](int32_t quantity) {
        BookContext(QStringLiteral("INVORDBOOK"), stock, placed);
        // A reference to the one shared record, cleared so that nothing from an earlier change
        // remains.
        entry::InvestorRecord& old = entry::InvestorOrderToModify();
        old.Clear();
        // A marker: once the change has been sent, this field is expected to be empty.
        old.SetText(entry::InvestorRecord::Time, QStringLiteral("10111213"));
        mdlMain::ApplyOrderEntryDefaults(*t_);
        Set("edtQty", QString::number(quantity));
        t_->cmd_Order_Click();
    };
    modify(15);
    ASSERT_TRUE(sim_->WaitRequests("EQORMORQ", 1, 60000))
        << qPrintable(bus_.messages.empty() ? QString() : bus_.messages.back());
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "))
        << qPrintable(bus_.messages.back());
    EXPECT_EQ(entry::InvestorOrderToModify().Text(entry::InvestorRecord::Time), "");
    // Code 1 belonged to the placing of the order, so the modification's is the second.
    EXPECT_EQ(Answer(2), 0);
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");

    // Applies to changes and not to new orders, which follow "order.reply". The request still goes
    // out and is reported as sent; the refusal comes afterwards.
    ASSERT_EQ(sim_->Command("set modcancel.reply reject"), "ok");
    host_.ClearLines();
    modify(20);
    ASSERT_TRUE(sim_->WaitRequests("EQORMORQ", 2, 60000));
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "));
    // The exchange's refusal reaches the message line (the first change's confirmation may
    // still come in after the lines were cleared).
    std::string all;
    // The text is rebuilt on each poll, so lines are not added twice and a failure prints the last
    // state. Searching the joined text lets other lines stand around the refusal.
    const bool rejected = Eventually([&] {
        all.clear();
        for (const auto& l : host_.Lines()) {
            all += l.text + "\n";
        }
        return all.find("Reject") != std::string::npos;
    });
    EXPECT_TRUE(rejected) << all;
}

// Futures, currency and commodity orders go through DerivEntry: accepted, one of them after the
// price question, and a future modified.
TEST_F(TicketRoad, DerivativeCurrencyAndCommodityThroughDerivEntry) {
    // Recorded before the libraries start, so that entry 0 is the first derivative order.
    host_.bus().Record("DRORDADDCHE");
    for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
             {"DerivOrderBook", "InitialiseDerivOrderBook"},
             {"DerivEntry", "InitialiseDerivEntry"}}) {
        ASSERT_TRUE(host_.Start(library, start)) << library;
    }
    ASSERT_EQ(sim_->Command("set fill none"), "ok");
    struct Case {
        Segment segment;
        QString exchange;
        const char* code;  // what DerivEntry sends
        bool band;
        const char* client;  // an investor who holds the segment
    };
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    // Counts the codes read from "UIORDVOIL". Only the futures case advances it, by two, so the
    // modification at the end reads the third; currency and commodity orders must leave no code
    // there.
    size_t answers = 0;
    for (const Case& k :
         std::vector<Case>{{Segment::NseFo, n.NseFo, "DRORADRQ", true, "INV0001"},
                           {Segment::NseCurrency, n.NseCurrency, "CUORADRQ", false, "INV0011"},
                           {Segment::NcdCommodity, n.Ncd, "CMORADRQ", false, "INV0013"}}) {
        const pelk::gen::Instrument* pick = nullptr;
        // Takes the segment's first future; rfind with position 0 is a test for the beginning of
        // the name. The loop runs by reference because pick keeps the element's address.
        for (const auto& i : host_.universe().instruments) {
            if (i.segment == k.segment && i.contractName.rfind("FUT", 0) == 0) {
                pick = &i;
                break;
            }
        }
        ASSERT_NE(pick, nullptr);
        const QString contract = QString::fromStdString(pick->contractName);
        auto& c = mdlMain::OrderEntryContext();
        c.Mode = QStringLiteral("DEFAULT");
        c.Side = QStringLiteral("BUY");
        mdlMain::ApplyOrderEntryDefaults(*t_);
        Set("cmbexcode", k.exchange);
        // The product is the contract name's first six characters, so a name beginning with FUTIDX
        // gives FUTIDX.
        Set("cmbProduct", contract.left(6));
        Set("edtSymbol", contract);
        Set("cmbmtype", QStringLiteral("LMT"));
        // One lot, the smallest quantity that is a whole number of lots.
        Set("edtQty", QString::number(pick->lotSize));
        // A whole price lies on every contract's tick.
        Set("edtprice", QString::number((pick->basePrice1e4 + 5000) / 10000));
        Set("edtInvestorID", QString::fromLatin1(k.client));
        // Set in each pass, because a reply setting lasts until it is changed and "band" would
        // otherwise carry over from the futures to the currency order.
        ASSERT_EQ(sim_->Command(k.band ? "set order.reply band" : "set order.reply accept"), "ok");
        // Taken before the click, so that a longer list afterwards means a line has come in since.
        const size_t lines = host_.Lines().size();
        t_->cmd_Order_Click();
        // Each case has a request code of its own, so the count starts at 1 again.
        ASSERT_TRUE(sim_->WaitRequests(k.code, 1, 60000))
            << k.code << " " << qPrintable(prompt_.messageTexts().join("|"));
        EXPECT_TRUE(bus_.messages.back().contains(" Order Sent ")) << k.code;
        if (k.band) {
            // The futures answers come back as the ticket's answer codes.
            prompt_.answerMessage(prompt::vbYes);
            EXPECT_EQ(Answer(++answers), -100) << k.code;
            // The second request is the confirmed order, sent on Yes without another click.
            ASSERT_TRUE(sim_->WaitRequests(k.code, 2, 60000)) << k.code;
            EXPECT_EQ(Answer(++answers), 0) << k.code;
        }
        // Every segment's answer reaches the message line.
        EXPECT_TRUE(Eventually([&] { return host_.Lines().size() > lines; })) << k.code;
    }
    ASSERT_EQ(sim_->Command("set order.reply accept"), "ok");
    // Searches the whole list, because the messages of the later orders have followed the first.
    const auto wrote = [&](const char* head) {
        return std::any_of(bus_.messages.begin(), bus_.messages.end(),
                           [&](const QString& m) { return m.startsWith(QLatin1String(head)); });
    };
    EXPECT_TRUE(wrote("   Pelk :  Equity Derivative LMT Order Sent "));
    EXPECT_TRUE(wrote("   Pelk :  Currency Derivative LMT Order Sent "));
    EXPECT_TRUE(wrote("   Pelk :  Commodity Derivative LMT Order Sent "));

    // The future, modified from a book's context.
    ASSERT_TRUE(host_.bus().WaitFor("DRORDADDCHE", 1, std::chrono::seconds(10)));
    rec::DerivOrderCacheRec first{};
    // The futures case ran first, so the first record is its order.
    const auto added = host_.bus().Received("DRORDADDCHE")[0];
    // A record of another size would make the copy below read past the end or fill only part of
    // it.
    ASSERT_EQ(added.size(), sizeof first);
    std::memcpy(&first, added.data(), sizeof first);
    const pelk::gen::Instrument* future = nullptr;
    // The same search as in the loop above, so it finds the same contract that was ordered.
    for (const auto& i : host_.universe().instruments) {
        if (i.segment == Segment::NseFo && i.contractName.rfind("FUT", 0) == 0) {
            future = &i;
            break;
        }
    }
    auto& c = mdlMain::OrderEntryContext();
    // Written out here because BookContext fits only the stock: it sets the EQUITY product and
    // DELIVERY, and takes the other cache record.
    c.Mode = QStringLiteral("ORDBOOK");
    c.Side = QStringLiteral("BUY");
    c.Symbol = QString::fromStdString(future->contractName);
    c.Exchange = n.NseFo;
    c.Product = c.Symbol.left(6);
    c.OrderType = QStringLiteral("LMT");
    c.SettlementType = QStringLiteral("CARYFWD");
    c.Validity = QStringLiteral("DAY");
    c.Price = (future->basePrice1e4 + 5000) / 10000;
    c.PendingQty = future->lotSize;
    c.InvestorId = QStringLiteral("INV0001");
    c.OrderRef = QString::fromLatin1(first.m_PelkOrderID);
    c.Timestamp = QString::number(first.m_TimeStamp);
    c.LastModDate = QStringLiteral("15/01/2024");
    mdlMain::ApplyOrderEntryDefaults(*t_);
    // From one lot to two, so the quantity stays a multiple of the lot: with a lot of 50, from 50
    // to 100.
    Set("edtQty", QString::number(future->lotSize * 2));
    t_->cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("DRORMORQ", 1, 60000))
        << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "));
    // The third code: the futures order used the first two.
    EXPECT_EQ(Answer(++answers), 0);
}

}  // namespace
