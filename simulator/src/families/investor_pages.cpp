// The investor's pages of pelksim's web server: each address the workstation's menus and windows
// open shows, as plain HTML, what pelksim holds of the investor the address names (clientid,
// investorcode, investorid, onbehalfid, else sendersubid; a user's number or log-on name stands
// for his own client): his fund orders, folios and plans, the day's IPO issues and his
// applications, or his cash, margins and holdings; and the pages of the market and the back
// office that name no investor: the schemes' NAVs, an instrument's movement, the reports, the
// bank search, the stock groups and the indicative margins.
// Only the context of a logged-on session is served (the stock groups and the indicative margins
// need none), and an investor's session sees only his own account. A dealer's page that names no
// investor lists the investors, as the investor search does. "/switchMod.do" serves the page its
// "page" value names.
// The investor's fund and IPO pages carry forms (investor_forms.h): posted, they act for the
// investor of the session whose context the form carries, and for no one else.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "investor_forms.h"
#include "margin_rates.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

// Picks what Serve puts on a page; several addresses may share one value, as the alert and tax
// pages share Account. A new value needs a case in the switch of Serve, and a place in the two
// predicates below if dealers see it without an investor or if it takes posts.
enum class Shows {
    Funds,
    Transact,  // the fund forms
    Plans,
    Nav,
    FundHoldings,
    IpoSummary,  // the issues and the application forms
    Ipo,         // the applications and their forms
    Account,
    Investors,
    Reports,
    MarketMovement,
    BankSearch,
};

// The pages of a dealer's session that have their own content without an investor.
bool OwnContentForDealers(Shows shows) {
    // For any other page, Serve answers a dealer who names no investor with the list of investors,
    // because the sections of those pages are built from one investor's code.
    return shows == Shows::Nav || shows == Shows::Reports || shows == Shows::MarketMovement ||
           shows == Shows::BankSearch || shows == Shows::Investors;
}
// The pages whose forms act.
bool TakesForms(Shows shows) {
    // Serve refuses a post to any other page with 405. After this test it only tells Transact from
    // the rest and sends the rest to the IPO answer, so a further kind of form page needs its own
    // branch there as well.
    return shows == Shows::Transact || shows == Shows::IpoSummary || shows == Shows::Ipo;
}

// The path must start with "/" and end in a file name: it is registered as it stands and with one
// more "/" before it, and PageNamed matches the part after the last "/". The handlers keep copies
// of this struct, which stay good because both pointers lead to string literals.
struct InvestorPage {
    const char* path;
    const char* title;
    Shows shows;
};

// PageNamed takes the first entry whose file name matches, so two entries in different directories
// must not end in the same file name, or "/switchMod.do" would reach only the earlier one.
constexpr InvestorPage kPages[] = {
    {"/mfpurchase.jsp", "Mutual fund transactions", Shows::Transact},
    {"/mforderbook.do", "Mutual fund order book", Shows::Funds},
    {"/mfholding.do", "Mutual fund holdings", Shows::FundHoldings},
    {"/mfsystematic.do", "Systematic plans", Shows::Plans},
    {"/MFAccountStatement.jsp", "Mutual fund account statement", Shows::Funds},
    {"/MFPerfAnalysis.do", "NAV watch", Shows::Nav},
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
    {"/KvoReportList.jsp", "Reports", Shows::Reports},
    {"/marketPriceMovement.do", "Market movement", Shows::MarketMovement},
    {"/searchbank.jsp", "Bank search", Shows::BankSearch},
    {"/cmtracker.jsp", "Holdings tracker", Shows::Account},
    {"/fxTracker.jsp", "Holdings tracker", Shows::Account},
};

// The reports the report list offers, each a page of this server.
struct Report {
    const char* path;
    const char* title;
};
// Each path here must also stand in kPages, since the report list turns it into a link and only
// registered addresses are answered by Serve.
constexpr Report kReports[] = {
    {"/ProfitNLoss.jsp", "Profit and loss"},
    {"/taxcalculationreport.jsp", "Tax calculation report"},
    {"/returnanalysistotal.jsp", "Return analysis"},
    {"/StockPayinPayout.jsp", "Stock pay-in and pay-out"},
    {"/MFAccountStatement.jsp", "Mutual fund account statement"},
    {"/Receivables.do", "Receivables"},
    {"/Payables.do", "Payables"},
};

// Writes a value held in ten-thousandths with two decimals, cutting off the rest instead of
// rounding: 1234567 gives 123 and 4567 / 100 = 45, so "123.45". The remainder is taken from the
// magnitude so that no second minus sign appears after the point. The longest 64-bit result has 19
// characters and fits the buffer.
std::string Amount(int64_t value1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(value1e4 / 10000),
                  static_cast<long long>((value1e4 < 0 ? -value1e4 : value1e4) % 10000 / 100));
    return text;
}

// Escapes every cell, so callers pass plain text and must not escape it first, or the reader would
// see the entities. A cell that needs markup, such as a link, cannot go through here. The tag is
// written as given and is "td" or "th".
std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& c : cells) {
        row += "<" + std::string(tag) + ">" + HtmlEscaped(c) + "</" + tag + ">";
    }
    return row + "</tr>\n";
}

// The words of the dealer's fund order book for an order's kind (the transaction type table)
// and its status (the book's status words).
std::string FundKindWord(int32_t side) {
    // The codes have gaps (5 to 10 are not used here), hence a map and not an array. A code
    // without an entry gives an empty cell.
    static const std::map<int32_t, std::string> kWords = {
        {0, "Purchase"}, {1, "Additional Purchase"},
        {2, "Switch"},   {3, "Redeem"},
        {4, "IPO"},      {11, "SIP"},
        {12, "SWP"},     {13, "STP"},
        {14, "DWP"}};
    const auto it = kWords.find(side);
    return it != kWords.end() ? it->second : std::string();
}
std::string FundStatusWord(int32_t status) {
    // The position in the array is the status code, so the order of the words must not change: 0
    // is "Requested", 3 "Cancelled", 11 "Executed".
    static const char* const kWords[] = {"Requested",
                                         "Application Processed",
                                         "Rejected",
                                         "Cancelled",
                                         "Ordered",
                                         "Sent to Registrar",
                                         "Modification Requested",
                                         "R&T Rejected",
                                         "Bank Requested",
                                         "Sent to Registry",
                                         "Not Sent to Registry",
                                         "Executed",
                                         "Cancel Requested",
                                         "Exchange Accepted",
                                         "Exchange Cancelled",
                                         "Exchange Requested"};
    // The sign is tested before the cast, because a negative status would turn into a huge size_t.
    // A status outside the table gives an empty word.
    return status >= 0 && static_cast<size_t>(status) < std::size(kWords) ? kWords[status] : "";
}

// The investor's fund orders as the dealer's book lists them: each with its kind and where it
// stands, so a redemption by units, a plan and an order the dealer cancelled read as such.
std::string FundSection(const Simulator& simulator, const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    // Without a fund book the list is empty, and the page still shows its headings and the line
    // that there are no orders.
    const auto orders = funds ? funds->FundOrdersOf(investor) : std::vector<FundOrderRecord>{};
    std::string out =
        "<h2>Fund orders</h2>\n<table>\n" +
        Row({"Order", "Kind", "Scheme", "Folio", "Amount", "Units", "Status", "Date"}, "th");
    for (const FundOrderRecord& o : orders) {
        // Units use the same ten-thousandths as money, so they too show two decimals: 123456 reads
        // "12.34".
        out += Row({o.orderId, FundKindWord(o.side), o.scheme, o.folio, Amount(o.amount1e4),
                    Amount(o.units1e4), FundStatusWord(o.status), ShownDate(o.date)});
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
        // Dates are yyyymmdd numbers, so comparing them as integers puts them in calendar order.
        // An issue whose last bidding day is today stays, and one whose bidding has yet to begin
        // is listed too.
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
        // The application holds its issue as the decimal text of the instrument's token. If no
        // issue of the list has that token, the row below shows the stored text in place of a
        // name.
        const auto issue = std::find_if(issues.begin(), issues.end(), [&](const auto& i) {
            return std::to_string(i.token) == a.issue;
        });
        size_t live = 0;
        for (size_t b = 0; b < a.bids.size(); ++b) {
            // The list of cancelled flags may be shorter than the list of bids, and a bid without
            // a flag counts as live. Three bids with the single flag true give 0 + 1 + 1 = 2.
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
    // Both a missing account book and an investor unknown to it end here, so the code below may
    // read the account without a further test.
    if (!account) {
        return "<p>No account is held for this investor.</p>\n";
    }
    std::string out = "<h2>Cash and margins</h2>\n<table>\n" +
                      Row({"Group", "Free cash", "Blocked", "Margin held"}, "th");
    // Groups are counted from 0 in the arrays and shown from 1. The margin of a group is the sum
    // over all its product limits, so one row stands for the whole group.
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
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char above 127 can be.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Strips spaces only; tabs and line ends stay. Once a first non-space is found, the search for the
// last one cannot fail: "  ab " has its first at 2 and its last at 3, so two characters are kept.
// Text of spaces alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Built at the first call and kept unchanged until the program ends. UserOf hands out pointers
// into this vector and Serve compares such pointers to tell whether two names mean the same user,
// so it must remain one shared list.
const std::vector<gen::UserRecord>& Users() {
    static const std::vector<gen::UserRecord> users = gen::DefaultUsers();
    return users;
}

// Finds a user by id or by number, ignoring surrounding spaces and the case of the name asked for.
// The stored number is upper-cased for the comparison but the stored id is not, so an id matches
// only if it holds no lower-case letters. Returns null when nobody matches.
const gen::UserRecord* UserOf(const std::string& name) {
    const std::string wanted = Upper(Trimmed(name));
    for (const gen::UserRecord& u : Users()) {
        if (u.id == wanted || Upper(u.number) == wanted) {
            return &u;
        }
    }
    return nullptr;
}

// The investor an address's (or a form's) pairs name; empty when they name only a dealer.
std::string InvestorNamed(const std::vector<std::pair<std::string, std::string>>& pairs) {
    const auto find = [&](std::string_view key) -> const std::string* {
        for (const auto& [name, value] : pairs) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    };
    // The order is the precedence: the first key with a non-blank value decides and the later ones
    // are not read. With a blank clientid and a filled investorid, investorid decides. The sender
    // comes last, so a dealer's address can carry his own number and still name an investor.
    for (const char* key :
         {"clientid", "investorcode", "investorid", "onbehalfid", "sendersubid"}) {
        const std::string* value = find(key);
        if (value == nullptr || Trimmed(*value).empty()) {
            continue;
        }
        const gen::UserRecord* user = UserOf(*value);
        // A name that is no user's is taken to be an investor's code itself. It is not checked
        // here: Serve refuses it to an investor unless it equals his own client, and for a dealer
        // the sections look it up.
        if (user == nullptr) {
            return Upper(Trimmed(*value));
        }
        // A client of "*" marks a dealer, who has no account of his own. The search stops here
        // with an empty result, even if a later key names an investor.
        return user->client == "*" ? std::string() : user->client;
    }
    return {};
}

std::string InvestorsSection(const Simulator& simulator, const std::string& filter) {
    gen::Options o;
    // The investors are generated from the simulator's own seed, so that the list belongs to the
    // same run; another seed could give other investors. They are built anew at each call.
    o.seed = simulator.options().seed;
    const std::string wanted = Upper(Trimmed(filter));
    std::string out = "<h2>Investors</h2>\n<table>\n" + Row({"Investor", "Name", "Account"}, "th");
    size_t shown = 0;
    for (const gen::Investor& i : gen::BuildInvestors(o)) {
        // The filter matches any part of the id or the name, without regard to case; a blank
        // filter lists everyone.
        if (wanted.empty() || Upper(i.id).find(wanted) != std::string::npos ||
            Upper(i.name).find(wanted) != std::string::npos) {
            out += Row({i.id, i.name, i.account});
            ++shown;
        }
    }
    return out + "</table>\n" + (shown == 0 ? "<p>No investor matches.</p>\n" : "");
}

std::string PlansSection(const Simulator& simulator, const std::string& investor) {
    const auto funds = FundOrdersOf(simulator);
    const auto plans = funds ? funds->PlansOf(investor) : std::vector<gen::FundPlan>{};
    const FundSchemeCatalogue schemes(simulator.options().seed);
    // These two words fall back on a default: a kind that is neither transfer nor withdrawal reads
    // "SIP", and a status that is not cancelled, ceased or pending reads "Running". A new constant
    // in the generator would therefore show as one of these until it is added here.
    const auto kind = [](int32_t k) {
        return k == gen::kTransferPlan ? "STP" : k == gen::kWithdrawalPlan ? "SWP" : "SIP";
    };
    const auto status = [](int32_t s) {
        return s == gen::kPlanCancelled ? "Cancelled"
               : s == gen::kPlanCeased  ? "Completed"
               : s == gen::kPlanPending ? "Pending"
                                        : "Running";
    };
    std::string out =
        "<h2>Systematic plans</h2>\n<table>\n" +
        Row({"Plan", "Kind", "Scheme", "Amount", "Schedule", "Instalments", "Next", "Status"},
            "th");
    for (const gen::FundPlan& p : plans) {
        out += Row({p.planNo, kind(p.kind), schemes.Name(p.fromScheme), Amount(p.amount1e4),
                    p.schedule, std::to_string(p.made) + " of " + std::to_string(p.instalments),
                    std::to_string(p.nextTxnDate), status(p.status)});
    }
    return out + "</table>\n" + (plans.empty() ? "<p>No systematic plans.</p>\n" : "");
}

// The reports of the back office: an investor's own at a click, a dealer's for the investor
// he names.
std::string ReportsSection(const std::string& investor, const FormOrigin& origin) {
    // This text goes into an href attribute, so the "&" between the pairs is written as an entity;
    // the browser turns it back into a plain "&" when it follows the link.
    const std::string context = "sessioncontext=" + HtmlEscaped(origin.context) +
                                "&amp;sendersubid=" + HtmlEscaped(origin.user);
    std::string out = "<table>\n" + Row({"Report"}, "th");
    for (const Report& r : kReports) {
        // The link row is put together by hand because Row would escape its tags. Path and title
        // come from kReports and need no escaping.
        out += investor.empty() ? Row({r.title})
                                : "<tr><td><a href=\"" + std::string(r.path) + "?" + context +
                                      "\">" + r.title + "</a></td></tr>\n";
    }
    out += "</table>\n";
    // With no investor the titles above carry no links. The form asks for one and comes back to
    // this same page with a clientid, upon which the list is built with links. It carries the
    // context along, since Serve answers nothing but 403 without it.
    if (investor.empty()) {
        out +=
            "<form method=\"get\" name=\"report\" action=\"/KvoReportList.jsp\">\n"
            "<input type=\"hidden\" name=\"sessioncontext\" value=\"" +
            HtmlEscaped(origin.context) +
            "\">\n<label>Investor <input type=\"text\" name=\"clientid\"></label>\n"
            "<input type=\"submit\" value=\"Show his reports\">\n</form>\n";
    }
    return out;
}

std::string MarketMovementSection(Simulator& simulator, const PageRequest& request) {
    const std::string* symbol = request.Find("symbol");
    const std::string* exchange = request.Find("exchange");
    const std::string name = symbol == nullptr ? std::string() : Trimmed(*symbol);
    const std::string market = exchange == nullptr ? std::string() : Trimmed(*exchange);
    const auto day = MarketDays(simulator)(market, name);
    // A missing or blank symbol or exchange is passed on as an empty name, and whatever has no
    // day's movement ends in this message, so the code below can rely on the day being present.
    if (!day) {
        return "<p>No movement of " + HtmlEscaped(name) + " on " + HtmlEscaped(market) +
               " today.</p>\n";
    }
    // Brings a price to ten-thousandths for Amount: 12345 with a divisor of 100 becomes 123450000
    // / 100 = 1234500, shown as "123.45". The value is widened to 64 bits first, as a 32-bit
    // product would overflow above 214748.
    const auto price = [&](int32_t value) { return Amount(int64_t{value} * 10000 / day->divisor); };
    return "<p>" + HtmlEscaped(name) + " on " + HtmlEscaped(market) + "</p>\n<table>\n" +
           Row({"Open", "High", "Low", "Last", "Previous close", "Change", "Volume"}, "th") +
           Row({price(day->open), price(day->high), price(day->low), price(day->last),
                price(day->previousClose), price(day->last - day->previousClose),
                std::to_string(day->volume)}) +
           "</table>\n";
}

std::string BankSection(const PageRequest& request) {
    const std::string* name = request.Find("name");
    const std::string wanted = Upper(Trimmed(name == nullptr ? std::string() : *name));
    std::string out = "<form method=\"get\" name=\"banks\" action=\"/searchbank.jsp\">\n";
    // A form sent by GET replaces the query of its address with its own fields, so the context has
    // to travel as a hidden field, or the search would arrive without a session and be refused.
    if (const std::string* context = request.Find("sessioncontext")) {
        out += "<input type=\"hidden\" name=\"sessioncontext\" value=\"" + HtmlEscaped(*context) +
               "\">\n";
    }
    out += "<label>Bank name <input type=\"text\" name=\"name\" value=\"" + HtmlEscaped(wanted) +
           "\"></label>\n<input type=\"submit\" value=\"Search\">\n</form>\n<table>\n" +
           Row({"Bank", "Name"}, "th");
    size_t shown = 0;
    for (const gen::Bank& b : gen::Banks()) {
        // Matches any part of the bank's name without regard to case. With no name given, as when
        // the page is first opened, every bank is listed.
        if (wanted.empty() || Upper(b.name).find(wanted) != std::string::npos) {
            out += Row({b.id, b.name});
            ++shown;
        }
    }
    return out + "</table>\n" + (shown == 0 ? "<p>No bank matches.</p>\n" : "");
}

// The context a request carries: a form's own field, else the address's.
std::string ContextOf(const PageRequest& request) {
    const std::string* field = request.FindField("sessioncontext");
    const std::string* query = request.Find("sessioncontext");
    // A form field that is present wins even when it is blank: the address is then not consulted,
    // the context is empty and Serve answers 403.
    return Trimmed(field != nullptr ? *field : query != nullptr ? *query : std::string());
}

// Settles in this order who looks, whose account is meant, whether a post may act, and only then
// builds the page. The sections and the form answers receive the investor as already decided, so a
// new branch that shows or changes an account belongs after these checks.
Page Serve(Simulator& simulator, const std::vector<gen::Instrument>& issues, const InvestorPage& p,
           const PageRequest& request) {
    const std::string context = ContextOf(request);
    const std::shared_ptr<Session> session =
        context.empty() ? nullptr : simulator.FindSession(context);
    const gen::UserRecord* viewer = session == nullptr ? nullptr : UserOf(session->user);
    // Refuses an empty context, a context no session has, and a session whose user is not in the
    // user list alike. Past this point both the session and the viewer are set.
    if (viewer == nullptr) {
        return HtmlPage(403, "Session not valid", "<p>Log on again to see this page.</p>\n");
    }
    // Who acts is the session's user, whatever the address or a form says: the forms and links
    // of the page carry his own number.
    const FormOrigin origin{context, viewer->number};
    // Address and form are read apart, because a post may name one investor in its address and
    // another in its body. Read together, the first would hide the second.
    std::string investor = InvestorNamed(request.query);
    const std::string named = InvestorNamed(request.form);
    if (viewer->client != "*") {
        if (investor.empty()) {
            investor = viewer->client;
        }
        // After the default above, the investor must be the viewer's own client. The form is
        // compared only if it names someone, since a form may leave the investor out. The investor
        // search is closed to investors altogether, as it would list the others.
        if (investor != viewer->client || (!named.empty() && named != viewer->client) ||
            p.shows == Shows::Investors) {
            return HtmlPage(403, "Not your account",
                            "<p>This page shows only your own account.</p>\n");
        }
    }
    if (request.method == "POST") {
        // A form acts for the investor of the session that opened its page: never for a dealer's
        // session, never for another investor.
        if (!TakesForms(p.shows)) {
            return HtmlPage(405, "Not a form", "<p>This page takes no form.</p>\n");
        }
        if (viewer->client == "*") {
            return HtmlPage(403, "Not your account",
                            "<p>These forms are the investor's own: a dealer acts for his "
                            "investors from his windows.</p>\n");
        }
        // A sender that names anyone but the session's user (every pair of that name counts).
        for (const auto* pairs : {&request.form, &request.query}) {
            for (const auto& [name, value] : *pairs) {
                // InvestorNamed cannot catch this: it stops at the first filled key, so a clientid
                // of his own would hide a foreign sender, and a dealer's number gives an empty
                // name. A sender that is no user at all gives null, which differs from the viewer
                // and is refused too. A blank sender is passed over.
                if (name == "sendersubid" && !Trimmed(value).empty() && UserOf(value) != viewer) {
                    return HtmlPage(403, "Not your account",
                                    "<p>A form acts only for the user of its session.</p>\n");
                }
            }
        }
        return p.shows == Shows::Transact
                   ? FundFormAnswer(simulator, session, investor, origin, request)
                   : IpoFormAnswer(simulator, session, issues, investor, origin, request);
    }
    // An investor's session has had its own client filled in above, so this answers a dealer who
    // named nobody, or only himself. The optional "name" value narrows the list.
    if (investor.empty() && !OwnContentForDealers(p.shows)) {
        const std::string* name = request.Find("name");
        return HtmlPage(200, "Investors of the dealer",
                        InvestorsSection(simulator, name == nullptr ? std::string() : *name));
    }
    // A dealer who names an investor sees that investor's lists but no forms, in keeping with the
    // refusal of a dealer's post above.
    const bool own = viewer->client != "*";
    std::string body =
        investor.empty() ? std::string() : "<p>Investor " + HtmlEscaped(investor) + "</p>\n";
    switch (p.shows) {
        case Shows::Funds:
            body += FundSection(simulator, investor);
            break;
        case Shows::Transact:
            // The forms are given the page's own path from kPages, not the address asked for, so a
            // page opened through "/switchMod.do" still posts to the address whose handler takes
            // it.
            body += (own ? FundForms(simulator, investor, origin, p.path) : std::string()) +
                    FundSection(simulator, investor);
            break;
        case Shows::Plans:
            body += PlansSection(simulator, investor);
            break;
        case Shows::Nav:
            body += NavSection(simulator);
            break;
        case Shows::FundHoldings:
            body += FundHoldingSection(simulator, investor) + FundSection(simulator, investor);
            break;
        case Shows::IpoSummary:
            // Passes today's date at the time of the request, while the issues themselves were
            // gathered once at registration. The two flags ask for application forms only; the
            // order book page below asks for modifications and cancellations only.
            body += IssuesSection(issues, simulator.Date()) +
                    (own ? IpoForms(simulator, issues, investor, origin, p.path, true, false)
                         : std::string()) +
                    IpoSection(simulator, issues, investor);
            break;
        case Shows::Ipo:
            body += IpoSection(simulator, issues, investor) +
                    (own ? IpoForms(simulator, issues, investor, origin, p.path, false, true)
                         : std::string());
            break;
        case Shows::Account:
            body += AccountSection(simulator, investor);
            break;
        case Shows::Investors: {
            const std::string* name = request.Find("name");
            body += InvestorsSection(simulator, name == nullptr ? std::string() : *name);
            break;
        }
        case Shows::Reports:
            body += ReportsSection(investor, origin);
            break;
        case Shows::MarketMovement:
            body += MarketMovementSection(simulator, request);
            break;
        case Shows::BankSearch:
            body += BankSection(request);
            break;
    }
    return HtmlPage(200, p.title, body);
}

// The market's equities by the scrip group of their BSE line: a page of the market that needs no
// session.
Page StockGroupsPage(const std::vector<gen::Instrument>& equities) {
    // The map puts the groups in alphabetical order; within a group the symbols keep the order of
    // the instruments.
    std::map<std::string, std::vector<std::string>> groups;
    for (const gen::Instrument& i : equities) {
        groups[i.series].push_back(i.symbol);
    }
    std::string body = "<table>\n" + Row({"Group", "Scrips", "Among them"}, "th");
    for (const auto& [group, symbols] : groups) {
        std::string some;
        // Names at most the first eight symbols, while the count beside them covers the whole
        // group: a group of ten shows 10 and eight names.
        for (size_t k = 0; k < symbols.size() && k < 8; ++k) {
            some += (k == 0 ? "" : ", ") + symbols[k];
        }
        body += Row({group, std::to_string(symbols.size()), some});
    }
    return HtmlPage(200, "Stock grouping", body + "</table>\n");
}

// The margins the markets ask: a page of the market that needs no session.
Page IndicativeMarginPage() {
    const auto percent = [](int32_t p) { return std::to_string(p) + " %"; };
    std::string body =
        "<table>\n" + Row({"Segment", "Intraday", "Carried forward", "Exposure", "Total"}, "th");
    // Each segment gets the same four rates, taken from the shared constants, so a change there
    // reaches this page at the next registration.
    for (const char* segment : {"Equity derivatives", "Currency derivatives", "Commodities"}) {
        body += Row({segment, percent(kIntradayMarginPercent), percent(kCarryForwardMarginPercent),
                     percent(kExposureMarginPercent), percent(kTotalMarginPercent)});
    }
    body += "</table>\n<p>Equity positions: " + percent(kLeastPositionMarginPercent) + " to " +
            percent(kMostPositionMarginPercent) + " of their value, by scrip.</p>\n";
    return HtmlPage(200, "Indicative margin", body);
}

// The page a "page" value names: its file name, before its own query.
const InvestorPage* PageNamed(const std::string& page) {
    // Cuts the value at its "?" and keeps what follows the last "/":
    // "/Supervisor/investortracking.do?x=1" gives "investortracking.do". Without a "?" or a "/"
    // the whole value is kept, because npos as a length means the rest and npos + 1 is 0.
    const std::string path = page.substr(0, page.find('?'));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const InvestorPage& p : kPages) {
        const std::string own(p.path);
        // The name must be the whole last part of the path: "orderbook.do" does not match
        // "/mforderbook.do", as the character before it is "f" and not "/". The length test keeps
        // that index from going below zero, and the test for an empty name refuses a value that
        // ends in "/". Case counts.
        if (!name.empty() && own.size() > name.size() &&
            own.compare(own.size() - name.size(), name.size(), name) == 0 &&
            own[own.size() - name.size() - 1] == '/') {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace

// The handlers hold a reference to the simulator, so it must outlive them. The date and the seed
// are read here for the generated instruments, so the issues and the stock groups stay those of
// the day of registration.
void RegisterInvestorPages(Simulator& simulator) {
    // Shared by the handlers below, each of which holds a pointer to it, so that the list outlives
    // this function without being copied for every page.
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
            // The table entry is captured by value, so each handler carries its own path, title
            // and kind of page.
            simulator.web().SetPage(path, [&simulator, issues, p](const PageRequest& request) {
                return Serve(simulator, *issues, p, request);
            });
        }
    }
    std::vector<gen::Instrument> bse;
    for (gen::Instrument& i :
         gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date())
             .instruments) {
        if (i.segment == gen::Segment::BseEquity) {
            bse.push_back(std::move(i));
        }
    }
    // The page depends on no session and no request beyond its type, so it is built once and each
    // request gets a copy.
    const auto groups = std::make_shared<const Page>(StockGroupsPage(bse));
    simulator.web().SetPage("/RedirectServlet", [groups](const PageRequest& request) -> Page {
        const std::string* type = request.Find("type");
        // The address is answered for this one type only, compared exactly; a missing or different
        // type gets 404.
        if (type == nullptr || *type != "stockgroup") {
            return HtmlPage(404, "No such page", "<p>The web server has no such page.</p>\n");
        }
        return *groups;
    });
    const auto margins = std::make_shared<const Page>(IndicativeMarginPage());
    simulator.web().SetPage("/IndicativeMargin.html",
                            [margins](const PageRequest&) -> Page { return *margins; });
    // This address is no entry of kPages, so both its forms, with one and with two leading "/",
    // are registered by hand.
    for (const std::string& path : {std::string("/switchMod.do"), std::string("//switchMod.do")}) {
        simulator.web().SetPage(path, [&simulator, issues](const PageRequest& request) -> Page {
            const std::string* page = request.Find("page");
            const InvestorPage* named = page == nullptr ? nullptr : PageNamed(*page);
            if (named == nullptr) {
                return HtmlPage(404, "No such page", "<p>The web server has no such page.</p>\n");
            }
            // Serve gets the request as it came, so context, investor and filters must be values
            // of this address itself: any query inside the "page" value only served to be cut off
            // by PageNamed. The checks are the same as for the page's own address, posts included.
            return Serve(simulator, *issues, *named, request);
        });
    }
}

}  // namespace pelk::sim
