// The fund and IPO investor acts on his own pages: the forms they carry reach the fund family's
// books (the ones the dealer's windows read) for the session that opened the page and for no one
// else, and each answer is a page that says what happened. The NAV page lists the schemes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "pelk/sim/http_get.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::sim {
namespace {

namespace pf = pelk::funds;

// The tests build their schemes and issues from the seed the simulator is given, so they can
// expect its own names, minimums and prices; a different seed on either side would break the
// comparisons.
constexpr uint64_t kSeed = 3;
constexpr const char* kInvestor = "INV0002";

// A form's fields as a browser encodes them.
std::string Encoded(std::string_view text) {
    // Letters and digits go as they are and each other byte becomes "%" and two hex digits: "<" is
    // 0x3C, so "%3C". The byte is made unsigned first, since isalnum must not be given a negative
    // char and a negative one would also index before the table.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Starts a simulator with one logged-on investor and keeps a pointer to the fund book behind its
// pages. A test acts through the web pages and then reads the book directly, so a page that says
// "placed" without placing fails.
class InvestorForms : public ::testing::Test {
protected:
    // Runs before each test and again from Restart, so it builds the simulator, the session and
    // the book pointer afresh from root_ and the constants alone.
    void SetUp() override {
        Options o;
        o.seed = kSeed;
        o.root = root_;
        sim_ = std::make_unique<Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        investor_ = sim_->CreateSession(kInvestor);
        funds_ = FundOrdersOf(*sim_);
        ASSERT_TRUE(investor_ && funds_);
    }
    // The page as the menu opens it for the session.
    HttpReply Page(const std::string& path, const std::shared_ptr<Session>& session) const {
        return HttpGet(sim_->ports().web,
                       path + "?KvoInvrequest=YES&sessioncontext=" + Encoded(session->context) +
                           "&sendersubid=U0000007&onbehalfid=U0000007");
    }
    // A form posted as the page's own form posts it, with the session's context.
    HttpReply Post(const std::string& path, const std::string& fields,
                   const std::shared_ptr<Session>& session = nullptr) const {
        const auto s = session ? session : investor_;
        // The sender is added unless the fields name one, so a case can send a false sender, or
        // two of them, without the usual one mixed in.
        const bool sender = fields.find("sendersubid=") != std::string::npos;
        return HttpPostForm(sim_->ports().web, path,
                            "sessioncontext=" + Encoded(s->context) +
                                (sender ? "&" : "&sendersubid=U0000007&") + fields);
    }

    std::filesystem::path root_;  // empty: the server keeps nothing
    // Members are destroyed in reverse order, so the session and the fund book are let go before
    // the simulator, the order Restart also keeps.
    std::unique_ptr<Simulator> sim_;
    std::shared_ptr<Session> investor_;
    std::shared_ptr<FundOrders> funds_;
};

TEST_F(InvestorForms, HeBuysRedeemsAndStartsAPlanFromHisFundPages) {
    const auto page = Page("//mfpurchase.jsp", investor_);
    ASSERT_EQ(page.status, 200);
    for (const char* form : {"purchase", "additional", "redeem", "plan"}) {
        EXPECT_NE(page.body.find("<form method=\"post\" name=\"" + std::string(form) + "\""),
                  std::string::npos)
            << form;
    }
    // The page was asked for with a double slash. A browser would read a form address beginning
    // with "//" as a host name, and the form would leave this server.
    EXPECT_EQ(page.body.find("action=\"//"), std::string::npos) << "an address of this server";
    const auto schemes = gen::BuildFundSchemes(FundOptions(kSeed));
    const gen::FundScheme& scheme = schemes.front();
    const std::string minimum = std::to_string(scheme.minPurchase1e4 / 10000);

    // Half a rupee over the minimum: ".50" must arrive as 5000 ten-thousandths, so an amount cut
    // to whole rupees is caught.
    const auto bought = Post(
        "/mfpurchase.jsp", "action=purchase&scheme=" + scheme.code + "&amount=" + minimum + ".50");
    EXPECT_EQ(bought.status, 200);
    EXPECT_NE(bought.body.find("Order placed"), std::string::npos) << bought.body;
    std::vector<FundOrderRecord> orders = funds_->FundOrdersOf(kInvestor);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].scheme, scheme.code);
    EXPECT_EQ(orders[0].amount1e4, scheme.minPurchase1e4 + 5000);
    EXPECT_NE(bought.body.find(orders[0].orderId), std::string::npos);
    // The form sent U0000007 as the sender; the order keeps the log-on name.
    EXPECT_EQ(orders[0].sender, kInvestor);
    // The page names no exchange: the order is where the fund windows name the scheme, on the
    // first of its catalogue lines (ordered by exchange code), so its notices and its book agree.
    EXPECT_EQ(common::FundExchangeToCode(orders[0].exchange), "BSE");

    const std::vector<FolioHolding> folios = funds_->FoliosOf(kInvestor);
    ASSERT_FALSE(folios.empty());
    const FolioHolding& folio = folios.front();
    EXPECT_NE(Post("/mfpurchase.jsp", "action=additional&folio=" + folio.folio + "&amount=100000")
                  .body.find("Order placed"),
              std::string::npos);
    const auto redeemed =
        Post("/mfpurchase.jsp", "action=redeem&folio=" + folio.folio + "&units=1");
    EXPECT_NE(redeemed.body.find("Order placed"), std::string::npos) << redeemed.body;
    // One unit is 10000 ten-thousandths, and it leaves the folio as soon as the order is placed.
    EXPECT_EQ(funds_->FolioUnits(folio.folio), folio.units1e4 - 10000);
    const auto plan =
        Post("/mfpurchase.jsp", "action=plan&scheme=" + scheme.code + "&amount=" + minimum +
                                    "&frequency=Monthly&day=5&instalments=12");
    EXPECT_NE(plan.body.find("Order placed"), std::string::npos) << plan.body;
    orders = funds_->FundOrdersOf(kInvestor);
    // The list keeps the order of placing, so the indexes name the purchase, the additional
    // purchase, the redemption and the plan, here and in the book's cases below.
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[1].side, 1) << "an additional purchase";
    EXPECT_EQ(orders[2].side, 3) << "a redemption";
    EXPECT_EQ(orders[3].side, 11) << "a plan's registration";
    const std::vector<gen::FundPlan> plans = funds_->PlansOf(kInvestor);
    // He may hold other plans from the start; today's registration date with this scheme picks the
    // new one.
    const auto started = std::find_if(plans.begin(), plans.end(), [&](const gen::FundPlan& p) {
        return p.fromScheme == scheme.code && p.regDate == sim_->Date();
    });
    ASSERT_NE(started, plans.end());
    EXPECT_EQ(started->instalments, 12);
    EXPECT_EQ(started->kind, gen::kInvestmentPlan);
    EXPECT_EQ(started->frequency, 'M');
    // Dates are yyyymmdd, so the remainder by 100 is the day the form asked for.
    EXPECT_EQ(started->startDate % 100, 5);
    EXPECT_NE(Page("/mfsystematic.do", investor_).body.find(started->planNo), std::string::npos);

    // What the fund house refuses is told, and nothing is placed.
    const auto little =
        Post("/mfpurchase.jsp", "action=purchase&scheme=" + scheme.code + "&amount=1");
    EXPECT_NE(little.body.find("Not placed"), std::string::npos);
    EXPECT_NE(little.body.find("Amount below the scheme&#39;s minimum (at least Rs " +
                               std::to_string(scheme.minPurchase1e4 / 10000) + ")"),
              std::string::npos)
        << little.body;
    EXPECT_EQ(funds_->FundOrdersOf(kInvestor).size(), 4u);

    // His order book lists each order with its kind and where it stands, as the dealer's book
    // does: the redemption by units, the plan, and the purchase his dealer cancelled.
    const auto dealer = sim_->CreateSession("DEALER01");
    // The dealer's cancellation goes as a message to the simulator and not through a page. Side 16
    // asks for it, and the order's number travels in the scheme name field.
    pf::TOrderAddReq cancel;
    cancel.SetClientID(kInvestor);
    cancel.SetSide(16);
    cancel.m_SchemeName.Assign(orders[0].orderId);
    std::vector<uint8_t> body(6144);
    // Should Pack return a negative length, it is taken as 0, since cast to size_t it would ask
    // for a huge buffer.
    body.resize(static_cast<size_t>(std::max(0, cancel.Pack(body))));
    ReplyFields f;
    f.code = "MFORDQ";
    f.sessionContext = dealer->context;
    f.senderSubId = "DEALER01";
    f.onBehalfOfSubId = kInvestor;
    ASSERT_FALSE(sim_->Serve(dealer, BuildMessage(f, body)).empty());
    const auto book = Page("//mforderbook.do", investor_);
    ASSERT_EQ(book.status, 200);
    EXPECT_NE(book.body.find("<th>Kind</th>"), std::string::npos) << book.body;
    EXPECT_NE(book.body.find("<th>Status</th>"), std::string::npos) << book.body;
    // Cuts out the one row that starts with this order's number, so a kind or status from another
    // order's row cannot satisfy a check. An order not listed gives an empty text, which fails the
    // check on its kind.
    const auto row = [&](const FundOrderRecord& o) {
        const size_t at = book.body.find("<tr><td>" + o.orderId + "</td>");
        return at == std::string::npos ? std::string()
                                       : book.body.substr(at, book.body.find("</tr>", at) - at);
    };
    orders = funds_->FundOrdersOf(kInvestor);
    ASSERT_EQ(orders.size(), 4u);
    struct Case {
        size_t order;
        const char* kind;
        const char* status;
    };
    // An empty status means the test fixes no wording for it and requires just that the order does
    // not read as cancelled.
    for (const Case& c : {Case{0, "Purchase", "Cancelled"}, Case{1, "Additional Purchase", ""},
                          Case{2, "Redeem", ""}, Case{3, "SIP", ""}}) {
        const std::string shown = row(orders[c.order]);
        EXPECT_NE(shown.find("<td>" + std::string(c.kind) + "</td>"), std::string::npos) << shown;
        if (*c.status != 0) {
            EXPECT_NE(shown.find("<td>" + std::string(c.status) + "</td>"), std::string::npos)
                << shown;
        } else {
            EXPECT_EQ(shown.find("<td>Cancelled</td>"), std::string::npos) << shown;
        }
    }
}

class InvestorFormsKept : public InvestorForms {
protected:
    // The folder must be known before SetUp starts the simulator. Base and members are built
    // before this body runs, so keep_ already has its path.
    InvestorFormsKept() { root_ = keep_.path(); }
    // Lets go of the session and the book before the simulator they came from, then starts a new
    // one on the same folder. What the pointers see afterwards was read back from there, not left
    // in memory.
    void Restart() {
        investor_.reset();
        funds_.reset();
        sim_.reset();
        SetUp();
    }
    pelk::testing::TempRoot keep_;
};

// A plan he starts from his page is kept with the rest of his day: after a restart it is his
// as it was, and his plans page still lists it.
TEST_F(InvestorFormsKept, APlanStartedFromHisPageOutlivesARestart) {
    const auto schemes = gen::BuildFundSchemes(FundOptions(kSeed));
    const gen::FundScheme& scheme = schemes.front();
    const auto placed = Post("/mfpurchase.jsp", "action=plan&scheme=" + scheme.code + "&amount=" +
                                                    std::to_string(scheme.minPurchase1e4 / 10000) +
                                                    "&frequency=Quarterly&day=9&instalments=6");
    ASSERT_NE(placed.body.find("Order placed"), std::string::npos) << placed.body;
    const std::vector<gen::FundPlan> plans = funds_->PlansOf(kInvestor);
    const auto started = std::find_if(plans.begin(), plans.end(), [&](const gen::FundPlan& p) {
        return p.regDate == sim_->Date() && p.fromScheme == scheme.code;
    });
    ASSERT_NE(started, plans.end());
    const gen::FundPlan plan = *started;

    Restart();
    const std::vector<gen::FundPlan> after = funds_->PlansOf(kInvestor);
    // The same count as before: no plan is lost or stored a second time.
    ASSERT_EQ(after.size(), plans.size());
    const auto kept = std::find_if(after.begin(), after.end(),
                                   [&](const gen::FundPlan& p) { return p.planNo == plan.planNo; });
    ASSERT_NE(kept, after.end()) << "the plan is gone";
    // The plan number alone would also match a plan kept in part, so its dates, schedule, amount
    // and balance are compared too.
    EXPECT_EQ(
        std::tie(kept->client, kept->fromScheme, kept->amount1e4, kept->startDate, kept->endDate,
                 kept->schedule, kept->frequency, kept->instalments, kept->status,
                 kept->balance1e4),
        std::tie(plan.client, plan.fromScheme, plan.amount1e4, plan.startDate, plan.endDate,
                 plan.schedule, plan.frequency, plan.instalments, plan.status, plan.balance1e4));
    EXPECT_NE(Page("/mfsystematic.do", investor_).body.find(plan.planNo), std::string::npos);
}

TEST_F(InvestorForms, AFormActsForTheSessionsOwnInvestorOnly) {
    const auto schemes = gen::BuildFundSchemes(FundOptions(kSeed));
    const std::string purchase =
        "action=purchase&scheme=" + schemes.front().code + "&amount=100000";
    const auto dealer = sim_->CreateSession("DEALER01");
    // A folio that does exist but belongs to INV0001, so the refusal below is for whose it is.
    const auto other = FundOrdersOf(*sim_)->FoliosOf("INV0001");
    ASSERT_FALSE(other.empty());
    struct Case {
        std::string fields;
        std::shared_ptr<Session> session;
        int status;
        const char* says;
    };
    // 403 answers who is asking: another client, the dealer's session, a sender who is not the
    // session's user, another's folio. 400 answers what was written: an unknown scheme, "-5" or
    // "1e9" as an amount, an unknown action. With the sender given twice, his own number first
    // does not cover the dealer's after it.
    for (const Case& c : {
             Case{purchase + "&clientid=INV0001", investor_, 403, "only your own"},
             Case{purchase + "&onbehalfid=INV0001", investor_, 403, "only your own"},
             Case{purchase, dealer, 403, "investor's own"},
             // The dealer's number, or his name, as the sender of the investor's own order.
             Case{purchase + "&sendersubid=U0000001", investor_, 403, "user of its session"},
             Case{"sendersubid=DEALER01&" + purchase, investor_, 403, "user of its session"},
             Case{purchase + "&sendersubid=U0000007&sendersubid=U0000001", investor_, 403,
                  "user of its session"},
             Case{"action=redeem&folio=" + other[0].folio + "&units=1", investor_, 403,
                  "not one of yours"},
             Case{"action=purchase&scheme=" + Encoded("<script>") + "&amount=5", investor_, 400,
                  "Choose a scheme"},
             Case{"action=purchase&scheme=" + schemes.front().code + "&amount=-5", investor_, 400,
                  "amount"},
             Case{"action=purchase&scheme=" + schemes.front().code + "&amount=1e9", investor_, 400,
                  "amount"},
             Case{"action=" + Encoded("<b>"), investor_, 400, "names no"},
         }) {
        const auto answer = Post("/mfpurchase.jsp", c.fields, c.session);
        EXPECT_EQ(answer.status, c.status) << c.fields;
        EXPECT_NE(answer.body.find(c.says), std::string::npos) << c.fields << answer.body;
        EXPECT_EQ(answer.body.find("<script>"), std::string::npos);
        EXPECT_EQ(answer.body.find("<b>"), std::string::npos);
    }
    // A context that is no live session's gets nothing done.
    const auto ended = sim_->CreateSession(kInvestor);
    sim_->EndSession(ended);
    EXPECT_EQ(Post("/mfpurchase.jsp", purchase, ended).status, 403);
    // Checked before the purchases below that succeed: none of the refused forms, some naming
    // INV0001, may have left an order with either client.
    EXPECT_TRUE(funds_->FundOrdersOf(kInvestor).empty());
    EXPECT_TRUE(funds_->FundOrdersOf("INV0001").empty());

    // A form that names no sender, or names the session's own user by his log-on name, sends
    // its order as the session's user.
    for (const std::string& fields : {purchase, purchase + "&sendersubid=inv0002"}) {
        // Posted without Post, which would add a sender of its own to the first case.
        const auto placed =
            HttpPostForm(sim_->ports().web, "/mfpurchase.jsp",
                         "sessioncontext=" + Encoded(investor_->context) + "&" + fields);
        EXPECT_EQ(placed.status, 200) << fields << placed.body;
        // The last fund order message shows what the form became: sent without a sender or with
        // "inv0002", it carries U0000007 in the sender field.
        EXPECT_EQ(ReadText(sim_->LastRequest("MFORDQ"), hdr::kSenderSubId, 12), "U0000007")
            << fields;
    }
    EXPECT_EQ(funds_->FundOrdersOf(kInvestor).size(), 2U);
}

TEST_F(InvestorForms, HeAppliesForAnIssueChangesAndCancelsHisApplication) {
    const auto page = Page("/iposummary.do", investor_);
    ASSERT_EQ(page.status, 200);
    // The universe outlives the pointer taken into it.
    const gen::Universe universe = gen::BuildUniverse(kSeed, gen::Size::Small, sim_->Date());
    const gen::Instrument* open = nullptr;
    // Takes the first issue whose bidding runs today, both end dates included. With none open the
    // test stops below rather than use a null pointer.
    for (const gen::Instrument& i : universe.instruments) {
        if (open == nullptr && i.segment == gen::Segment::Ipo && i.ipoBidStart <= sim_->Date() &&
            i.ipoBidEnd >= sim_->Date()) {
            open = &i;
        }
    }
    ASSERT_NE(open, nullptr);
    const std::string token = std::to_string(open->token);
    EXPECT_NE(page.body.find("name=\"apply" + token + "\""), std::string::npos) << page.body;
    const std::string lot = std::to_string(open->lotSize);
    const std::string floor = std::to_string(gen::IpoFloorRupees(*open));
    // Two bids: one lot at the floor price, and two lots at the cut-off with no price given, which
    // the book keeps as price 0.
    const auto applied = Post(
        "/iposummary.do", "action=apply&issue=" + token + "&quantity1=" + lot + "&price1=" + floor +
                              "&quantity2=" + std::to_string(2 * open->lotSize) + "&cutoff2=Y");
    EXPECT_NE(applied.body.find("Application placed"), std::string::npos) << applied.body;
    std::vector<IpoApplicationRecord> applications = funds_->ApplicationsOf(kInvestor);
    ASSERT_EQ(applications.size(), 1u);
    // A copy, since applications is replaced after the change and the order number is still needed
    // for the cancellation.
    const IpoApplicationRecord a = applications[0];
    ASSERT_EQ(a.bids.size(), 2u);
    // The form gives the price in rupees and the book holds ten-thousandths, so the floor must
    // come out as the issue's base price.
    EXPECT_EQ(a.bids[0], (std::pair<int64_t, int32_t>{open->lotSize, open->basePrice1e4}));
    EXPECT_EQ(a.bids[1].second, 0) << "at the cut-off";

    const auto book = Page("/ipoorderbook.do", investor_);
    EXPECT_NE(book.body.find("name=\"modify" + a.orderId + "\""), std::string::npos) << book.body;
    EXPECT_NE(book.body.find("name=\"cancel" + a.orderId + "\""), std::string::npos);
    const auto modified =
        Post("/ipoorderbook.do", "action=modify&application=" + a.orderId + "&quantity1=" +
                                     std::to_string(3 * open->lotSize) + "&price1=" + floor);
    EXPECT_NE(modified.body.find("is modified"), std::string::npos) << modified.body;
    applications = funds_->ApplicationsOf(kInvestor);
    // The change replaces the bids as a whole: the second bid was not sent again, so it is gone.
    ASSERT_EQ(applications[0].bids.size(), 1u);
    EXPECT_EQ(applications[0].bids[0].first, 3 * open->lotSize);
    // A bid off the lot is told, and changes nothing.
    EXPECT_EQ(Post("/ipoorderbook.do",
                   "action=modify&application=" + a.orderId + "&quantity1=1&price1=" + floor)
                  .status,
              open->lotSize > 1 ? 400 : 200);
    const auto cancelled = Post("/ipoorderbook.do", "action=cancel&application=" + a.orderId);
    EXPECT_NE(cancelled.body.find("is cancelled"), std::string::npos) << cancelled.body;
    // A cancelled application stays in the list, with status 3.
    EXPECT_EQ(funds_->ApplicationsOf(kInvestor)[0].status, 3);
    EXPECT_EQ(Post("/ipoorderbook.do", "action=cancel&application=IP99999999").status, 403);
}

TEST_F(InvestorForms, TheNavPageListsTheSchemesWithTheirNavs) {
    const auto page = Page("/MFPerfAnalysis.do", investor_);
    ASSERT_EQ(page.status, 200);
    const auto schemes = gen::BuildFundSchemes(FundOptions(kSeed));
    ASSERT_FALSE(schemes.empty());
    for (const gen::FundScheme& s : schemes) {
        EXPECT_NE(page.body.find("<td>" + s.name + "</td>"), std::string::npos) << s.name;
        // Two decimals cut from ten-thousandths. Adding 100 and dropping the first digit keeps a
        // leading zero: 120500 gives "12." and 500 / 100 + 100 = 105, so "12.05".
        const std::string nav = std::to_string(s.nav1e4 / 10000) + "." +
                                std::to_string(s.nav1e4 % 10000 / 100 + 100).substr(1);
        EXPECT_NE(page.body.find("<td>" + nav + "</td>"), std::string::npos) << nav;
    }
    // Its dates are written as dates.
    const int32_t d = sim_->Date();
    // The same padding for day and month: 20240105 becomes "05/01/2024".
    const std::string shown = std::to_string(d % 100 + 100).substr(1) + "/" +
                              std::to_string(d / 100 % 100 + 100).substr(1) + "/" +
                              std::to_string(d / 10000);
    EXPECT_NE(page.body.find("NAV of " + shown), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<td>" + shown + "</td>"), std::string::npos);
    EXPECT_EQ(page.body.find(std::to_string(d)), std::string::npos) << "a date as digits";
    EXPECT_EQ(page.body.find("Fund orders"), std::string::npos) << "schemes, not his orders";
}

}  // namespace
}  // namespace pelk::sim
