// The investor's pages of pelksim's web server: each address the workstation's menus and windows
// open shows, as plain HTML, what pelksim holds of the investor the address names (clientid,
// investorcode, investorid, onbehalfid, else sendersubid; a user's number or log-on name stands
// for his own client): his fund orders and folios, the day's IPO issues and his applications, or
// his cash, margins and holdings.
// Only the context of a logged-on session is served, and an investor's session sees only his own
// account. A dealer's page that names no investor lists the investors, as the investor search
// does. "/switchMod.do" serves the page its "page" value names. The pages show; they place no
// orders.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

enum class Shows { Funds, FundHoldings, IpoSummary, Ipo, Account, Investors };

struct InvestorPage {
    const char* path;
    const char* title;
    Shows shows;
};

constexpr InvestorPage kPages[] = {
    {"/mfpurchase.jsp", "Mutual fund purchase", Shows::Funds},
    {"/mforderbook.do", "Mutual fund order book", Shows::Funds},
    {"/mfholding.do", "Mutual fund holdings", Shows::FundHoldings},
    {"/mfsystematic.do", "Systematic plans", Shows::Funds},
    {"/MFAccountStatement.jsp", "Mutual fund account statement", Shows::Funds},
    {"/MFPerfAnalysis.do", "Mutual fund performance", Shows::Funds},
    {"/iposummary.do", "IPO summary", Shows::IpoSummary},
    {"/ipoorderbook.do", "IPO order book", Shows::Ipo},
    {"/marginriskalert.do", "Net worth and margin alerts", Shows::Account},
    {"/marginalerts.jsp", "Margin alerts", Shows::Account},
    {"/cashalerts.jsp", "Cash alerts", Shows::Account},
    {"/deliveryalerts.jsp", "Delivery alerts", Shows::Account},
    {"/StockPayinPayout.jsp", "Stock pay-in and pay-out", Shows::Account},
    {"/ProfitNLoss.jsp", "Profit and loss", Shows::Account},
    {"/taxcalculationreport.jsp", "Tax calculation report", Shows::Account},
    {"/returnanalysistotal.jsp", "Return analysis", Shows::Account},
    {"/BORDPTransfer.jsp", "Depository transfers", Shows::Account},
    {"/kvoMoneyTransfer.jsp", "Money transfer", Shows::Account},
    {"/Receivables.do", "Receivables", Shows::Account},
    {"/Payables.do", "Payables", Shows::Account},
    {"/MarginFunding.do", "Margin funding", Shows::Account},
    {"/Supervisor/investortracking.do", "Investor tracking", Shows::Account},
    {"/invregtrack.jsp", "Investor registration", Shows::Account},
    {"/Sysadmin/InvestorBrowserAction.do", "Investor", Shows::Account},
    {"/searchuser.jsp", "Investor search", Shows::Investors},
    {"/KvoReportList.jsp", "Reports", Shows::Account},
    {"/marketPriceMovement.do", "Holdings at the market", Shows::Account},
    {"/cmtracker.jsp", "Holdings tracker", Shows::Account},
    {"/fxTracker.jsp", "Holdings tracker", Shows::Account},
};

std::string Amount(int64_t value1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(value1e4 / 10000),
                  static_cast<long long>((value1e4 < 0 ? -value1e4 : value1e4) % 10000 / 100));
    return text;
}

// A yyyymmdd date as the workstation shows dates: dd/mm/yyyy.
std::string ShownDate(int32_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date % 100, date / 100 % 100, date / 10000);
    return text;
}

std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& c : cells) {
        row += "<" + std::string(tag) + ">" + HtmlEscaped(c) + "</" + tag + ">";
    }
    return row + "</tr>\n";
}

std::string FundSection(const Simulator& simulator, const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    const auto orders = funds ? funds->FundOrdersOf(investor) : std::vector<FundOrderRecord>{};
    std::string out = "<h2>Fund orders</h2>\n<table>\n" +
                      Row({"Order", "Scheme", "Folio", "Amount", "Units", "Date"}, "th");
    for (const FundOrderRecord& o : orders) {
        out += Row({o.orderId, o.scheme, o.folio, Amount(o.amount1e4), Amount(o.units1e4),
                    ShownDate(o.date)});
    }
    return out + "</table>\n" + (orders.empty() ? "<p>No fund orders.</p>\n" : "");
}

std::string FundHoldingSection(const Simulator& simulator, const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    const auto folios = funds ? funds->FoliosOf(investor) : std::vector<FolioHolding>{};
    std::string out = "<h2>Fund holdings</h2>\n<table>\n" + Row({"Folio", "Scheme", "Units"}, "th");
    for (const FolioHolding& f : folios) {
        out += Row({f.folio, f.scheme, Amount(f.units1e4)});
    }
    return out + "</table>\n" + (folios.empty() ? "<p>No fund holdings.</p>\n" : "");
}

// The issues still open for bids on the day: name, bidding days and price band.
std::string IssuesSection(const std::vector<gen::Instrument>& issues, int32_t today) {
    std::string out = "<h2>IPO issues</h2>\n<table>\n" +
                      Row({"Issue", "Bidding from", "Bidding to", "Price band"}, "th");
    for (const gen::Instrument& i : issues) {
        if (i.ipoBidEnd < today) {
            continue;
        }
        out += Row({i.securityName, ShownDate(i.ipoBidStart), ShownDate(i.ipoBidEnd),
                    std::to_string(gen::IpoFloorRupees(i)) + " - " +
                        std::to_string(gen::IpoCapRupees(i))});
    }
    return out + "</table>\n";
}

// The investor's applications: each names its issue and counts the bids it still holds.
std::string IpoSection(const Simulator& simulator, const std::vector<gen::Instrument>& issues,
                       const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    const auto applications =
        funds ? funds->ApplicationsOf(investor) : std::vector<IpoApplicationRecord>{};
    std::string out = "<h2>IPO applications</h2>\n<table>\n" +
                      Row({"Order", "Issue", "Application", "Bids", "Date"}, "th");
    for (const IpoApplicationRecord& a : applications) {
        const auto issue = std::find_if(issues.begin(), issues.end(), [&](const auto& i) {
            return std::to_string(i.token) == a.issue;
        });
        size_t live = 0;
        for (size_t b = 0; b < a.bids.size(); ++b) {
            live += b < a.bidCancelled.size() && a.bidCancelled[b] ? 0 : 1;
        }
        out +=
            Row({a.orderId, issue != issues.end() ? issue->securityName : a.issue,
                 a.appNoPrefix + std::to_string(a.appNo), std::to_string(live), ShownDate(a.date)});
    }
    return out + "</table>\n" + (applications.empty() ? "<p>No IPO applications.</p>\n" : "");
}

std::string AccountSection(const Simulator& simulator, const std::string& investor) {
    const auto accounts = AccountsOf(simulator);
    const auto account = accounts ? accounts->Account(investor) : std::nullopt;
    if (!account) {
        return "<p>No account is held for this investor.</p>\n";
    }
    std::string out = "<h2>Cash and margins</h2>\n<table>\n" +
                      Row({"Group", "Free cash", "Blocked", "Margin held"}, "th");
    for (int32_t g = 0; g < gen::kAccountGroups; ++g) {
        int64_t held = 0;
        for (const gen::ProductLimits& l : account->limits[g]) {
            held += l.marginHeld;
        }
        out += Row({std::to_string(g + 1), Amount(account->cash[g].FreeCash()),
                    Amount(account->cash[g].blocked), Amount(held)});
    }
    out += "</table>\n<h2>Holdings</h2>\n<table>\n" + Row({"Symbol", "Demat", "Collateral"}, "th");
    for (const gen::Holding& h : account->holdings) {
        out += Row({h.symbol, std::to_string(h.PoaAvailable()), std::to_string(h.PoolAvailable())});
    }
    return out + "</table>\n";
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const std::vector<gen::UserRecord>& Users() {
    static const std::vector<gen::UserRecord> users = gen::DefaultUsers();
    return users;
}

const gen::UserRecord* UserOf(const std::string& name) {
    const std::string wanted = Upper(Trimmed(name));
    for (const gen::UserRecord& u : Users()) {
        if (u.id == wanted || Upper(u.number) == wanted) {
            return &u;
        }
    }
    return nullptr;
}

// The investor an address names; empty when it names only a dealer.
std::string InvestorNamed(const PageRequest& request) {
    for (const char* key :
         {"clientid", "investorcode", "investorid", "onbehalfid", "sendersubid"}) {
        const std::string* value = request.Find(key);
        if (value == nullptr || Trimmed(*value).empty()) {
            continue;
        }
        const gen::UserRecord* user = UserOf(*value);
        if (user == nullptr) {
            return Upper(Trimmed(*value));
        }
        return user->client == "*" ? std::string() : user->client;
    }
    return {};
}

std::string InvestorsSection(const Simulator& simulator, const std::string& filter) {
    gen::Options o;
    o.seed = simulator.options().seed;
    const std::string wanted = Upper(Trimmed(filter));
    std::string out = "<h2>Investors</h2>\n<table>\n" + Row({"Investor", "Name", "Account"}, "th");
    size_t shown = 0;
    for (const gen::Investor& i : gen::BuildInvestors(o)) {
        if (wanted.empty() || Upper(i.id).find(wanted) != std::string::npos ||
            Upper(i.name).find(wanted) != std::string::npos) {
            out += Row({i.id, i.name, i.account});
            ++shown;
        }
    }
    return out + "</table>\n" + (shown == 0 ? "<p>No investor matches.</p>\n" : "");
}

Page Serve(const Simulator& simulator, const std::vector<gen::Instrument>& issues,
           const InvestorPage& p, const PageRequest& request) {
    const std::string* context = request.Find("sessioncontext");
    const std::shared_ptr<Session> session =
        context == nullptr ? nullptr : simulator.FindSession(Trimmed(*context));
    const gen::UserRecord* viewer = session == nullptr ? nullptr : UserOf(session->user);
    if (viewer == nullptr) {
        return HtmlPage(403, "Session not valid", "<p>Log on again to see this page.</p>\n");
    }
    std::string investor = InvestorNamed(request);
    if (viewer->client != "*") {
        if (investor.empty()) {
            investor = viewer->client;
        }
        if (investor != viewer->client || p.shows == Shows::Investors) {
            return HtmlPage(403, "Not your account",
                            "<p>This page shows only your own account.</p>\n");
        }
    }
    if (p.shows == Shows::Investors || investor.empty()) {
        const std::string* name = request.Find("name");
        return HtmlPage(200, p.shows == Shows::Investors ? p.title : "Investors of the dealer",
                        InvestorsSection(simulator, name == nullptr ? std::string() : *name));
    }
    std::string body = "<p>Investor " + HtmlEscaped(investor) + "</p>\n";
    switch (p.shows) {
        case Shows::Funds:
            body += FundSection(simulator, investor);
            break;
        case Shows::FundHoldings:
            body += FundHoldingSection(simulator, investor) + FundSection(simulator, investor);
            break;
        case Shows::IpoSummary:
            body +=
                IssuesSection(issues, simulator.Date()) + IpoSection(simulator, issues, investor);
            break;
        case Shows::Ipo:
            body += IpoSection(simulator, issues, investor);
            break;
        case Shows::Account:
        case Shows::Investors:
            body += AccountSection(simulator, investor);
            break;
    }
    return HtmlPage(200, p.title, body);
}

// The page a "page" value names: its file name, before its own query.
const InvestorPage* PageNamed(const std::string& page) {
    const std::string path = page.substr(0, page.find('?'));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const InvestorPage& p : kPages) {
        const std::string own(p.path);
        if (!name.empty() && own.size() > name.size() &&
            own.compare(own.size() - name.size(), name.size(), name) == 0 &&
            own[own.size() - name.size() - 1] == '/') {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace

void RegisterInvestorPages(Simulator& simulator) {
    auto issues = std::make_shared<std::vector<gen::Instrument>>();
    for (gen::Instrument& i :
         gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date())
             .instruments) {
        if (i.segment == gen::Segment::Ipo) {
            issues->push_back(std::move(i));
        }
    }
    for (const InvestorPage& p : kPages) {
        // Some menus join the base address and the page with a second "/".
        for (const std::string& path : {std::string(p.path), "/" + std::string(p.path)}) {
            simulator.web().SetPage(path, [&simulator, issues, p](const PageRequest& request) {
                return Serve(simulator, *issues, p, request);
            });
        }
    }
    for (const std::string& path : {std::string("/switchMod.do"), std::string("//switchMod.do")}) {
        simulator.web().SetPage(path, [&simulator, issues](const PageRequest& request) -> Page {
            const std::string* page = request.Find("page");
            const InvestorPage* named = page == nullptr ? nullptr : PageNamed(*page);
            if (named == nullptr) {
                return HtmlPage(404, "No such page", "<p>The web server has no such page.</p>\n");
            }
            return Serve(simulator, *issues, *named, request);
        });
    }
}

}  // namespace pelk::sim
