// The investor's pages of pelksim's web server: each address the workstation's menus and windows
// open shows, as plain HTML, what pelksim holds of the investor the address names (onbehalfid,
// else sendersubid): his fund orders, his IPO applications, or his cash, margins and holdings.
// Only the context of a logged-on session is served. The pages show; they place no orders.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "pelk/sim/accounts.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

enum class Shows { Funds, Ipo, Account };

struct InvestorPage {
    const char* path;
    const char* title;
    Shows shows;
};

constexpr InvestorPage kPages[] = {
    {"/mfpurchase.jsp", "Mutual fund purchase", Shows::Funds},
    {"/mforderbook.do", "Mutual fund order book", Shows::Funds},
    {"/mfholding.do", "Mutual fund holdings", Shows::Funds},
    {"/mfsystematic.do", "Systematic plans", Shows::Funds},
    {"/switchMod.do", "Mutual fund switch", Shows::Funds},
    {"/MFAccountStatement.jsp", "Mutual fund account statement", Shows::Funds},
    {"/MFPerfAnalysis.do", "Mutual fund performance", Shows::Funds},
    {"/iposummary.do", "IPO summary", Shows::Ipo},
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
    {"/investortracking.do", "Investor tracking", Shows::Account},
    {"/invregtrack.jsp", "Investor registration", Shows::Account},
    {"/InvestorBrowserAction.do", "Investor", Shows::Account},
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
                    std::to_string(o.date)});
    }
    return out + "</table>\n" + (orders.empty() ? "<p>No fund orders.</p>\n" : "");
}

std::string IpoSection(const Simulator& simulator, const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    const auto applications =
        funds ? funds->ApplicationsOf(investor) : std::vector<IpoApplicationRecord>{};
    std::string out = "<h2>IPO applications</h2>\n<table>\n" +
                      Row({"Order", "Issue", "Application", "Bids", "Date"}, "th");
    for (const IpoApplicationRecord& a : applications) {
        out += Row({a.orderId, a.issue, a.appNoPrefix + std::to_string(a.appNo),
                    std::to_string(a.bids.size()), std::to_string(a.date)});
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

}  // namespace

void RegisterInvestorPages(Simulator& simulator) {
    for (const InvestorPage& p : kPages) {
        // Some menus join the base address and the page with a second "/".
        for (const std::string& path : {std::string(p.path), "/" + std::string(p.path)}) {
            simulator.web().SetPage(path, [&simulator, p](const PageRequest& request) -> Page {
                const std::string* context = request.Find("sessioncontext");
                if (context == nullptr || simulator.FindSession(*context) == nullptr) {
                    return HtmlPage(403, "Session not valid",
                                    "<p>Log on again to see this page.</p>\n");
                }
                const std::string* behalf = request.Find("onbehalfid");
                const std::string* sender = request.Find("sendersubid");
                std::string investor = behalf != nullptr && !behalf->empty() ? *behalf
                                       : sender != nullptr                   ? *sender
                                                                             : std::string();
                for (char& c : investor) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
                std::string body = "<p>Investor " + HtmlEscaped(investor) + "</p>\n";
                switch (p.shows) {
                    case Shows::Funds:
                        body += FundSection(simulator, investor);
                        break;
                    case Shows::Ipo:
                        body += IpoSection(simulator, investor);
                        break;
                    case Shows::Account:
                        body += AccountSection(simulator, investor);
                        break;
                }
                return HtmlPage(200, p.title, body);
            });
        }
    }
}

}  // namespace pelk::sim
