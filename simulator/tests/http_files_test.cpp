/*
 * Runs the simulator's HTTP file server and page handlers and checks the status, head and body of
 * their replies. The first group serves a temporary folder built by a fixture and steers the
 * server by scripted answers, a refusing switch and page handlers registered by path. The chart
 * tests call the page functions directly, with a session check or day lookup passed in, then
 * through a started simulator. The investor page tests start a simulator with a fixed seed, create
 * sessions and put their contexts into the addresses, so a session must exist before its page is
 * asked for.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "pelk/sim/accounts.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/http_files.h"
#include "pelk/sim/http_get.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;
using Response = HttpReply;

Response Get(uint16_t port, const std::string& path) {
    return HttpGet(port, path);
}

class HttpFilesTest : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test programs running at once apart. secret.txt
    // lies beside the served folder, and link.txt inside it points there, so both a path and a
    // link can try to leave. The archive's name has a blank, so its address needs %20.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pelk-web-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "web" / "kvobin");
        std::ofstream(root_ / "web" / "kvobin" / "VersionModule.txt") << "ModuleEntries2.txt";
        std::ofstream(root_ / "web" / "NSE 0101.zip") << std::string(1000, 'z');
        std::ofstream(root_ / "secret.txt") << "outside";
        fs::create_symlink(root_ / "secret.txt", root_ / "web" / "link.txt");
        HttpFileServer::Options options;
        options.folder = root_ / "web";
        server_ = std::make_unique<HttpFileServer>(options);
        ASSERT_TRUE(server_->Start());
    }
    void TearDown() override {
        // The server goes before its folder, so it is not serving while the files are removed.
        server_.reset();
        fs::remove_all(root_);
    }
    fs::path root_;
    std::unique_ptr<HttpFileServer> server_;
};

TEST_F(HttpFilesTest, ServesFilesByPathAndRecordsTheRequest) {
    const auto r = Get(server_->port(), "/kvobin/VersionModule.txt");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ModuleEntries2.txt");
    EXPECT_NE(r.head.find("Content-Length: 18"), std::string::npos);
    const auto z = Get(server_->port(), "/NSE%200101.zip?x=1");
    EXPECT_EQ(z.status, 200);
    EXPECT_EQ(z.body.size(), 1000u);
    ASSERT_EQ(server_->Requests().size(), 2u);
    EXPECT_EQ(server_->Requests()[0].userAgent, "test");
    EXPECT_EQ(server_->Requests()[0].accept, "*/*");
    // Requests are counted under the decoded path without the query: "/NSE%200101.zip?x=1" is
    // counted as "/NSE 0101.zip".
    EXPECT_EQ(server_->RequestCount("/NSE 0101.zip"), 1u);
}

TEST_F(HttpFilesTest, PathsLeavingTheFolderAndMissingFilesGet404) {
    // Ways out of the folder, plain, percent-encoded, with backslashes and through the link, then
    // a folder, a missing file, a doubled slash and a zero byte. All get the same 404, so the
    // status does not tell a file outside the folder from a missing one.
    for (const std::string path :
         {"/../secret.txt", "/kvobin/%2e%2e/%2e%2e/secret.txt", "/kvobin\\..\\..\\secret.txt",
          "/link.txt", "/kvobin", "/missing.zip", "/kvobin//VersionModule.txt", "/%00"}) {
        EXPECT_EQ(Get(server_->port(), path).status, 404) << path;
    }
}

TEST_F(HttpFilesTest, ScenarioAnswers) {
    using A = HttpFileServer::Answer;
    const std::string path = "/NSE 0101.zip";
    const std::string wire = "/NSE%200101.zip";
    server_->SetAnswer(path, A::NotFound);
    EXPECT_EQ(Get(server_->port(), wire).status, 404);
    server_->SetAnswer(path, A::Unauthorized);
    EXPECT_EQ(Get(server_->port(), wire).status, 401);
    server_->SetAnswer(path, A::Redirect, "http://127.0.0.1/elsewhere.zip");
    const auto moved = Get(server_->port(), wire);
    EXPECT_EQ(moved.status, 302);
    EXPECT_NE(moved.head.find("Location: http://127.0.0.1/elsewhere.zip"), std::string::npos);
    server_->SetAnswer(path, A::Empty);
    EXPECT_EQ(Get(server_->port(), wire).body, "");
    server_->SetAnswer(path, A::Truncated);
    // The head promises the full 1000 bytes and the body stops at 500, as a transfer broken half
    // way would; a client must compare the two to notice.
    const auto cut = Get(server_->port(), wire);
    EXPECT_NE(cut.head.find("Content-Length: 1000"), std::string::npos);
    EXPECT_EQ(cut.body.size(), 500u);
    server_->ClearAnswers();
    EXPECT_EQ(Get(server_->port(), wire).body.size(), 1000u);
    // Six requests went to this path: five with a scripted answer and one after they were cleared.
    // A scripted answer is counted like a served file.
    EXPECT_EQ(server_->RequestCount(path), 6u);
}

TEST_F(HttpFilesTest, KeepAliveServesSeveralRequestsOnOneConnection) {
    const std::string one = "GET /kvobin/VersionModule.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    // Three requests go out together on one connection. HTTP/1.1 keeps it open by default, so the
    // last one asks for it to be closed; without that, no close would mark the end of the replies.
    const std::string raw =
        HttpExchange(server_->port(), one + one + "GET /x HTTP/1.1\r\nConnection: close\r\n\r\n");
    size_t oks = 0;
    for (size_t at = raw.find("200 OK"); at != std::string::npos; at = raw.find("200 OK", at + 1)) {
        ++oks;
    }
    EXPECT_EQ(oks, 2u);
    EXPECT_NE(raw.find("404 Not Found"), std::string::npos);
    EXPECT_EQ(server_->RequestCount("/kvobin/VersionModule.txt"), 2u);
}

TEST_F(HttpFilesTest, RefusingResetsConnections) {
    server_->SetRefusing(true);
    // Status 0 stands for no HTTP reply at all. Clearing the switch brings the same server back on
    // its port, without a new Start.
    EXPECT_EQ(Get(server_->port(), "/kvobin/VersionModule.txt").status, 0);
    server_->SetRefusing(false);
    EXPECT_EQ(Get(server_->port(), "/kvobin/VersionModule.txt").status, 200);
}

// A page handler sees the query's pairs decoded; the query never reaches a file path.
TEST_F(HttpFilesTest, PagesGetTheDecodedQueryAndQueriesNeverNameFiles) {
    std::vector<std::pair<std::string, std::string>> seen;
    // The handler keeps the query in a local of the test; it has run by the time its page is back,
    // so seen is read after Get returns.
    server_->SetPage("/echo.jsp", [&](const HttpFileServer::PageRequest& r) {
        seen = r.query;
        return HttpFileServer::Page{200, "text/plain", "page"};
    });
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Each query is split at "&" and "=" before it is decoded, so "b=x%26y%3Dz" is one pair with
    // the value "x&y=z". "+" reads as a blank and %2B as a plus, an empty stretch between two "&"
    // gives no pair, and a name without "=" gets an empty value. A "%" without two hex digits
    // stays as it is. %00 becomes a real byte, so the expected string is given its length, 3, or
    // it would end there.
    const std::map<std::string, Pairs> cases = {
        {"a=1&b=x%26y%3Dz", {{"a", "1"}, {"b", "x&y=z"}}},
        {"s=U+7%2B1&&e=", {{"s", "U 7+1"}, {"e", ""}}},
        {"p=50%&q=%zz%4", {{"p", "50%"}, {"q", "%zz%4"}}},
        {"flag&%6Bey=%C3%A9", {{"flag", ""}, {"key", "\xC3\xA9"}}},
        {"n=a%00b", {{"n", std::string("a\0b", 3)}}},
    };
    for (const auto& [query, pairs] : cases) {
        // Emptied first, so that a handler that did not run cannot pass with the last case's
        // pairs.
        seen.clear();
        const auto r = Get(server_->port(), "/echo.jsp?" + query);
        EXPECT_EQ(r.status, 200) << query;
        EXPECT_EQ(r.body, "page");
        EXPECT_NE(r.head.find("Content-Type: text/plain"), std::string::npos);
        EXPECT_EQ(seen, pairs) << query;
    }
    // What follows "?" is not part of the path, decoded or not.
    EXPECT_EQ(Get(server_->port(), "/kvobin/VersionModule.txt?../../secret.txt").body,
              "ModuleEntries2.txt");
    EXPECT_EQ(Get(server_->port(), "/echo.jsp?f=../../secret.txt").body, "page");
    // An encoded "?" belongs to the path and starts no query, so this asks for a page by the name
    // "/echo.jsp?a=1", which is not there.
    EXPECT_EQ(Get(server_->port(), "/echo.jsp%3Fa=1").status, 404);
    EXPECT_EQ(Get(server_->port(), "/x?/../secret.txt").status, 404);
    // A scenario answer still comes first; removing the handler leaves the folder's files.
    server_->SetAnswer("/echo.jsp", HttpFileServer::Answer::Unauthorized);
    EXPECT_EQ(Get(server_->port(), "/echo.jsp").status, 401);
    server_->ClearAnswers();
    server_->SetPage("/echo.jsp", {});
    EXPECT_EQ(Get(server_->port(), "/echo.jsp").status, 404);
}

TEST(ChartPages, TheIndexChartPageNeedsALoggedOnSessionAndEscapesWhatItShows) {
    const SessionCheck loggedOn = [](std::string_view c) { return c == "ctx&1=2"; };
    using Q = std::vector<std::pair<std::string, std::string>>;
    const Q good = {{"sessioncontext", "ctx&1=2"},
                    {"sendersubid", "U 7"},
                    {"chartType", "index"},
                    {"exchange", ""},
                    {"scrip", "S&P <X>"}};
    const auto page = KvoChartsPage({"/KvoCharts.jsp", good}, loggedOn);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("S&amp;P &lt;X&gt;"), std::string::npos) << page.body;
    EXPECT_EQ(page.body.find("<X>"), std::string::npos);
    // The context opens the investor's session, so the page must not write it back.
    EXPECT_EQ(page.body.find("ctx"), std::string::npos);
    // A wrong, an empty and a missing context are refused alike, and the refusal does not repeat
    // the scrip that was asked for.
    for (const Q& bad : {Q{{"sessioncontext", "ctx&1=3"}, {"scrip", "NIFTY"}},
                         Q{{"sessioncontext", ""}}, Q{{"scrip", "NIFTY"}}, Q{}}) {
        const auto refused = KvoChartsPage({"/KvoCharts.jsp", bad}, loggedOn);
        EXPECT_EQ(refused.status, 403);
        EXPECT_NE(refused.body.find("Please log on again."), std::string::npos);
        EXPECT_EQ(refused.body.find("NIFTY"), std::string::npos);
    }
    // With no check to ask, even the good pairs are refused: the page stays closed unless a check
    // says yes.
    EXPECT_EQ(KvoChartsPage({"/KvoCharts.jsp", good}, {}).status, 403);
    // The day chart takes no session check, and without a lookup it still answers 200. Both kinds
    // of quote must be escaped, since a bare one would end an attribute's value.
    const auto day = ChartsPage({"/Charts.jsp", {{"exchange", "1"}, {"scrip", "\"A'B\""}}});
    EXPECT_EQ(day.status, 200);
    EXPECT_NE(day.body.find("&quot;A&#39;B&quot;"), std::string::npos) << day.body;
}

TEST(ChartPages, AKnownDayIsDrawnAndAnUnknownNameSaysThereIsNoData) {
    ChartDay day;
    // Prices are in ten-thousandths and the time is hhmmss: 1052500 must show as 105.2500 and
    // 120000 as 12:00:00.
    day.open = 1000000;
    day.high = 1052500;
    day.low = 990000;
    day.last = 1040000;
    day.previousClose = 1010000;
    day.lastTime = 120000;
    day.volume = 4200;
    std::string asked;
    const DayLookup lookup = [&](std::string_view exchange,
                                 std::string_view scrip) -> std::optional<ChartDay> {
        asked = std::string(exchange) + "/" + std::string(scrip);
        return scrip == "ABC" ? std::optional<ChartDay>(day) : std::nullopt;
    };
    const auto page = ChartsPage({"/Charts.jsp", {{"exchange", "NSE"}, {"scrip", "ABC"}}}, lookup);
    EXPECT_EQ(asked, "NSE/ABC");
    EXPECT_EQ(page.status, 200);
    for (const char* shown : {"<svg", "<polyline", "stroke-dasharray", "105.2500", "99.0000",
                              "104.0000", "101.0000", "12:00:00", "4200"}) {
        EXPECT_NE(page.body.find(shown), std::string::npos) << shown;
    }
    // Above the previous close the line is green; below it red.
    EXPECT_NE(DayChartSvg(day).find("#0a8a2a"), std::string::npos);
    day.last = 1000000;
    EXPECT_NE(DayChartSvg(day).find("#c0262d"), std::string::npos);
    // A flat day before the first trade still draws inside the box.
    const ChartDay flat{500, 500, 500, 500, 500, 91500, 100, 0};
    EXPECT_EQ(DayChartSvg(flat).find("nan"), std::string::npos);
    const auto none = ChartsPage({"/Charts.jsp", {{"exchange", "NSE"}, {"scrip", "<Z>"}}}, lookup);
    EXPECT_NE(none.body.find("No data for &lt;Z&gt; today."), std::string::npos) << none.body;
    EXPECT_EQ(none.body.find("<svg"), std::string::npos);
}

// pelksim's own web server answers both pages, the index chart only for a live session.
TEST(ChartPages, TheSimulatorsWebServerAnswersForItsSessions) {
    Options o;
    o.seed = 3;
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    const uint16_t port = sim.ports().web;
    const auto session = sim.CreateSession("DEALER01");
    const std::string chart = "&chartType=index&exchange=&scrip=NIFTY";
    const auto index = Get(port, "/KvoCharts.jsp?sessioncontext=" + session->context + chart);
    EXPECT_EQ(index.status, 200);
    EXPECT_NE(index.body.find("<svg"), std::string::npos) << index.body;
    EXPECT_EQ(Get(port, "/KvoCharts.jsp?sessioncontext=" + session->context + "x" + chart).status,
              403);
    EXPECT_EQ(Get(port, "/Charts.jsp?exchange=1&scrip=ABC&chartReq=firstTime").status, 200);
    // The company details pages: the list, and an equity's day from it.
    const auto companies = Get(port, "/company_details/index.html");
    ASSERT_EQ(companies.status, 200);
    const size_t link = companies.body.find("<a href=\"");
    ASSERT_NE(link, std::string::npos) << companies.body;
    // Skips the nine characters of the link's opening and takes what stands before the next quote.
    // The address is relative to the list's folder, so that folder is put in front again below.
    const std::string first =
        companies.body.substr(link + 9, companies.body.find('"', link + 9) - link - 9);
    const auto company = Get(port, "/company_details/" + first);
    EXPECT_EQ(company.status, 200) << first;
    EXPECT_NE(company.body.find("<svg"), std::string::npos) << company.body;
    sim.EndSession(session);
    EXPECT_EQ(Get(port, "/KvoCharts.jsp?sessioncontext=" + session->context + chart).status, 403);
    // The request log keeps the path alone, never the context.
    for (const auto& r : sim.web().Requests()) {
        EXPECT_EQ(r.path.find('?'), std::string::npos);
    }
}

// The investor's pages the menus open: each shows that investor's data pelksim holds, only to a
// live session, and what the address names is escaped.
TEST(InvestorPages, EachMenuPageShowsTheInvestorsOwnData) {
    Options o;
    o.seed = 3;
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    const uint16_t port = sim.ports().web;
    const auto session = sim.CreateSession("DEALER01");
    const std::string query = "?KVOInvrequest=YES&sessioncontext=" + session->context;
    // He trades funds and IPO only, so he holds no shares: his account shows his cash.
    const auto account = AccountsOf(sim)->Account("INV0002");
    ASSERT_TRUE(account && account->holdings.empty());
    const int64_t cash = account->cash[0].FreeCash();
    char freeCash[64];
    // Cash is in ten-thousandths and the page shows two decimals, cut and not rounded: 1234567
    // becomes 123.45. The sign is dropped before the remainder is taken, so a negative balance
    // gets no second minus after the point.
    std::snprintf(freeCash, sizeof freeCash, "<tr><td>1</td><td>%lld.%02lld</td>",
                  static_cast<long long>(cash / 10000),
                  static_cast<long long>((cash < 0 ? -cash : cash) % 10000 / 100));
    struct Case {
        const char* path;
        const char* shows;
    };
    for (const Case& c :
         {Case{"//mfpurchase.jsp", "Fund orders"}, Case{"//mforderbook.do", "Fund orders"},
          Case{"/iposummary.do", "IPO applications"}, Case{"/marginriskalert.do", freeCash}}) {
        // The id is given in small letters and the page shows it in capitals. Two of the paths
        // begin with a double slash and must still be answered, unlike the doubled slash in a
        // file's path.
        const auto page = Get(port, c.path + query + "&onbehalfid=inv0002");
        EXPECT_EQ(page.status, 200) << c.path;
        EXPECT_NE(page.body.find("Investor INV0002"), std::string::npos) << c.path;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.path << page.body;
    }
    const auto odd = Get(port, "/iposummary.do" + query + "&onbehalfid=%3Cb%3E");
    // The id is put in capitals, so markup let through would show as a tag with a capital B;
    // looking for the small one would prove nothing.
    EXPECT_EQ(odd.body.find("<B>"), std::string::npos);
    EXPECT_EQ(Get(port, "/mforderbook.do?sessioncontext=" + session->context + "x").status, 403);
}

// The menus name the user by his unique user id: an investor sees his own account by it and no
// other; a dealer's page that names no investor, and the investor search, list the investors.
// "/switchMod.do" serves the page its "page" value names.
TEST(InvestorPages, UserNumbersStandForTheirClientAndAnInvestorSeesOnlyHisOwn) {
    Options o;
    o.seed = 3;
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    const uint16_t port = sim.ports().web;
    const auto investor = sim.CreateSession("INV0002");
    const auto dealer = sim.CreateSession("DEALER01");
    // U0000007 stands for INV0002 and U0000001 for DEALER01; mine carries the investor's context
    // and his the dealer's.
    const std::string mine = "?KvoInvrequest=YES&sessioncontext=" + investor->context;
    const std::string his = "?KvoInvrequest=YES&sessioncontext=" + dealer->context;
    struct Case {
        std::string address;
        int status;
        const char* shows;
    };
    // Access follows the session, not the ids in the address: the investor gets 403 for another's
    // account and for the search, which the dealer may open. Where onbehalfid holds the dealer's
    // own number, clientid can name the investor. In the switchMod addresses the page value has a
    // "?" of its own, and the context after it must still be read, since the "&" ends that value.
    // An unknown page is 404 even with a good session.
    for (const Case& c : {
             Case{"/mfholding.do" + mine + "&onbehalfid=U0000007&sendersubid=U0000007", 200,
                  "Investor INV0002"},
             Case{"/mfholding.do" + mine + "&onbehalfid=U0000007", 200, "Fund holdings"},
             Case{"/iposummary.do" + mine + "&onbehalfid=U0000007", 200, "IPO issues"},
             Case{"/iposummary.do" + mine + "&sendersubid=U0000007&onbehalfid=U0000007", 200,
                  "IPO applications"},
             Case{"/mfholding.do" + mine + "&onbehalfid=INV0001", 403, "only your own"},
             Case{"/switchMod.do?prefix=/Supervisor&page=/searchuser.jsp?KvoInvrequest=YES" + mine,
                  403, "only your own"},
             Case{"/marginriskalert.do" + his + "&onbehalfid=U0000001&clientid=INV0002", 200,
                  "Investor INV0002"},
             Case{"/switchMod.do?prefix=/Supervisor&page=/searchuser.jsp?KvoInvrequest=YES" + his +
                      "&sendersubid=U0000001&onbehalfid=U0000001&name=",
                  200, "INV0001"},
             Case{"/switchMod.do?prefix=/Supervisor&page=/cashalerts.jsp?Kvorequest=YES" + his +
                      "&onbehalfid=U0000001",
                  200, "Investors"},
             Case{"/Sysadmin/InvestorBrowserAction.do" + his + "&investorcode=INV0001", 200,
                  "Investor INV0001"},
             Case{"/switchMod.do?prefix=/Supervisor&page=/nosuch.jsp?x=1" + his, 404, "no such"},
         }) {
        const auto page = Get(port, c.address);
        EXPECT_EQ(page.status, c.status) << c.address;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.address << page.body;
    }
}

// The market's and the back office's pages that name no investor have their own content: the
// stock groups and the indicative margins for anyone, an instrument's movement, the reports and
// the bank search for a session; none of them is the list of the dealer's investors.
TEST(InvestorPages, TheMarketAndBackOfficePagesHaveTheirOwnContent) {
    Options o;
    o.seed = 3;
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    const uint16_t port = sim.ports().web;
    const auto dealer = sim.CreateSession("DEALER01");
    const std::string his = "sessioncontext=" + dealer->context + "&sendersubid=U0000001";
    const auto account = AccountsOf(sim)->Account("INV0001");
    ASSERT_TRUE(account && !account->holdings.empty());
    const std::string symbol = account->holdings[0].symbol;
    struct Case {
        std::string address;
        const char* title;
        std::string shows;
    };
    // The first two addresses carry no context and must still be answered. The reports address has
    // "/../" in its page value and ends at the reports page all the same.
    for (const Case& c : {
             Case{"/RedirectServlet?type=stockgroup", "Stock grouping", "<th>Group</th>"},
             Case{"/IndicativeMargin.html", "Indicative margin", "12 %"},
             Case{"/marketPriceMovement.do?KvoInvrequest=YES&symbol=" + symbol +
                      "&exchange=NSE&showQuote=YES&" + his,
                  "Market movement", symbol + " on NSE"},
             Case{"//switchMod.do?prefix=/Supervisor&page=/../reports/KvoReportList.jsp?"
                  "defaultFlag=Y&KvoInvrequest=YES&participantId=PELKBRK01&dealerId=U0000001&" +
                      his,
                  "Reports", "Profit and loss"},
             Case{"/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?Kvorequest=YES&" + his +
                      "&name=harbor",
                  "Bank search", "Harbor Bank"},
         }) {
        const auto page = Get(port, c.address);
        EXPECT_EQ(page.status, 200) << c.address;
        // The title is looked for as the page's heading, so a mention of it elsewhere in the page
        // does not pass.
        EXPECT_NE(page.body.find("<h1>" + std::string(c.title) + "</h1>"), std::string::npos)
            << c.address << page.body;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.address << page.body;
        EXPECT_EQ(page.body.find("Investors of the dealer"), std::string::npos) << c.address;
    }
    EXPECT_EQ(Get(port, "/RedirectServlet?type=other").status, 404);
    EXPECT_EQ(Get(port, "/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?name=x").status, 403)
        << "the bank search wants a session";
}

}  // namespace
}  // namespace pelk::sim
