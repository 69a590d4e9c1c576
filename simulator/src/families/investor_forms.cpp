/*
 * Draws the HTML forms with which an investor buys and redeems funds or applies for share issues,
 * and answers them when they are posted. FundForms and IpoForms write the fields; FundFormAnswer
 * and IpoFormAnswer read the same field names back, check them, fill an order message and pass it
 * to the simulator under the caller's session, just as a message from the workstation would go.
 * The first reply decides whether the page says placed or refused. Session context and user travel
 * through hidden fields and the link back. Money and units are integers in 1/10000 throughout.
 */
#include "investor_forms.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"

namespace pelk::sim {
namespace {

namespace pf = pelk::funds;
using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

// The transaction types of the fund order, as the fund windows send them.
constexpr int32_t kPurchase = 0;
constexpr int32_t kAdditional = 1;
constexpr int32_t kRedeem = 3;
// The share applications use this numbering too: a new application goes out as kPurchase, a change
// as kModify and a withdrawal as kCancel. The fund forms here send neither of the last two.
constexpr int32_t kModify = 4;
constexpr int32_t kInvestmentPlan = 11;
constexpr int32_t kCancel = 16;
// The plan frequencies of the fund order, as the fund ticket numbers them.
constexpr int32_t kMonthly = 1;
constexpr int32_t kQuarterly = 2;
// IpoForms draws this many bid rows and IpoFormAnswer reads as many back, so both sides must keep
// using this one constant.
constexpr size_t kMostBids = 3;
// The largest amount, unit count or quantity a form takes: far above any order of the demo.
constexpr int64_t kMostWhole = 1'000'000'000;

// Cuts to two decimals without rounding: 12345678 becomes "1234.56". The remainder is made
// positive so that the minus sign appears once, as -125000 gives "-12.50".
std::string Amount(int64_t value1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(value1e4 / 10000),
                  static_cast<long long>((value1e4 < 0 ? -value1e4 : value1e4) % 10000 / 100));
    return text;
}

// Each cell is escaped here, so callers pass plain text; passing markup or text already escaped
// would show its entities on the page.
std::string Row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& c : cells) {
        row += "<" + std::string(tag) + ">" + HtmlEscaped(c) + "</" + tag + ">";
    }
    return row + "</tr>\n";
}

// Text as a query value carries it: letters, digits and "-._~" as they are, the rest %XX.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // The unsigned value is needed twice: isalnum is undefined for a negative char, and the
        // shift below must give an index from 0 to 15. A space (hex 20) becomes "%20".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string Trimmed(std::string_view text) {
    return std::string(common::TrimPad(text, ' '));
}

// A number a form gives: whole units and at most `places` decimals (at most four), in 1/10000
// of the unit; nothing for any other text, a negative number or one above kMostWhole.
std::optional<int64_t> Decimal(std::string_view text, int places) {
    const std::string t = Trimmed(text);
    const size_t point = t.find('.');
    // Without a point, find gives npos and the whole text is taken as the whole part.
    const std::string whole = t.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both sides of a point need digits, so "12." and ".5" are refused, as is an empty text. A
    // sign is not a digit, which keeps out negative numbers. The limit of ten digits is checked
    // before stoll, which therefore cannot overflow and throw.
    if (whole.empty() || whole.size() > 10 || !digits(whole) || !digits(fraction) ||
        fraction.size() > static_cast<size_t>(places) ||
        (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    const int64_t units = std::stoll(whole);
    if (units > kMostWhole) {
        return std::nullopt;
    }
    // "12.5" starts as 120000 and the digit 5 adds 5 * 1000, giving 125000. Each further digit
    // weighs a tenth of the one before, down to 1 for the fourth; a fifth would weigh nothing,
    // hence the limit on places.
    int64_t value = units * 10000;
    int64_t scale = 1000;
    for (const char c : fraction) {
        value += (c - '0') * scale;
        scale /= 10;
    }
    return value;
}

// With no decimals allowed, "5.0" is refused rather than read as 5. Zero is accepted here, so
// callers that need at least one must test for it themselves.
std::optional<int64_t> Whole(std::string_view text) {
    const auto v = Decimal(text, 0);
    return v ? std::optional<int64_t>(*v / 10000) : std::nullopt;
}

// A field that was not posted reads as an empty one. An unticked checkbox is such a field, since
// browsers do not send it.
std::string Field(const PageRequest& request, std::string_view name) {
    const std::string* value = request.FindField(name);
    return value == nullptr ? std::string() : *value;
}

// Each form must carry these two fields, because the answer to the post builds its link back from
// the same context and user.
std::string Hidden(const FormOrigin& origin) {
    return "<input type=\"hidden\" name=\"sessioncontext\" value=\"" + HtmlEscaped(origin.context) +
           "\">\n<input type=\"hidden\" name=\"sendersubid\" value=\"" + HtmlEscaped(origin.user) +
           "\">\n";
}

// Opens the form but does not close it: the caller adds its fields, the submit button and the
// closing tag. The action value is what the answering function later branches on, so the two must
// agree word for word.
std::string FormHead(const std::string& path, const std::string& name, const std::string& action,
                     const FormOrigin& origin) {
    return "<form method=\"post\" name=\"" + name + "\" action=\"" + HtmlEscaped(path) + "\">\n" +
           Hidden(origin) + "<input type=\"hidden\" name=\"action\" value=\"" + action + "\">\n";
}

// Only the value is escaped. The label and the name go in as they are and should stay literals, as
// they are in the calls here.
std::string Input(const char* label, const char* name, const std::string& value = {}) {
    return "<label>" + std::string(label) + " <input type=\"text\" name=\"" + name + "\" value=\"" +
           HtmlEscaped(value) + "\"></label>\n";
}

// The fund family's refusals that name a figure: the scheme's minimum, the units held.
constexpr int32_t kInsufficientHoldings = 15;
constexpr int32_t kBelowMinimum = 701;

// The text of the servers' table for a refusal's code, with what the refusal names.
std::string Refusal(int32_t code, const std::string& remarks) {
    // This text remains when the table has no entry for the code, so a refusal is never shown
    // without a reason.
    std::string text = "refused with code " + std::to_string(code);
    for (const gen::ErrorCodeEntry& e : gen::SampleErrorCodes()) {
        if (e.code == code) {
            text = e.text;
        }
    }
    const std::string named = Trimmed(remarks);
    // "<scheme>,<minimum>" and "<folio>:<units>".
    const size_t comma = named.find(',');
    const size_t colon = named.find(':');
    // For code 701, remarks of "42,5000" add " (at least Rs 5000)". The separator is tested as
    // well as the code, so remarks in another shape fall through to the last line and are shown
    // whole.
    if (code == kBelowMinimum && comma != std::string::npos) {
        return text + " (at least Rs " + named.substr(comma + 1) + ")";
    }
    // Remarks of "F1:12.5" add " (held: 12.5 units)"; the folio itself is left out.
    if (code == kInsufficientHoldings && colon != std::string::npos) {
        return text + " (held: " + named.substr(colon + 1) + " units)";
    }
    return named.empty() ? text : text + " (" + named + ")";
}

// Escapes the sentence and the address itself, so callers hand over plain text. Status 400 is used
// for a form filled in wrongly, 403 for a folio or application that is not the investor's, and 200
// once the order has gone to the server, even if it was refused there.
Page Told(int status, const std::string& title, const std::string& what, const std::string& back) {
    return HtmlPage(status, title,
                    "<p>" + HtmlEscaped(what) + "</p>\n<p><a href=\"" + HtmlEscaped(back) +
                        "\">Back</a></p>\n");
}

// The address the answer's link goes back to: the page with the context it came with.
std::string BackTo(const PageRequest& request, const FormOrigin& origin) {
    // Percent-encoding protects the values within the address; Told then escapes the whole address
    // for the HTML attribute. Both are needed, since they guard against different characters.
    return request.path + "?KvoInvrequest=YES&sessioncontext=" + PercentEncoded(origin.context) +
           "&sendersubid=" + PercentEncoded(origin.user) +
           "&onbehalfid=" + PercentEncoded(origin.user);
}

// What the fund family answered a fund order: the response's order, or the refusal's text.
struct FundAnswer {
    // Becomes true only on an order response whose own code is zero; orderId is filled at the same
    // moment and is empty otherwise.
    bool placed = false;
    std::string orderId;
    std::string told;
};

// Sends one packed order twice, first as a check and then as the order proper. Any refusal of the
// check returns at once, so the order is not sent after a failed check. The message is sent by the
// user on behalf of the client named in the order, and these two may differ.
FundAnswer SendFundOrder(Simulator& simulator, const std::shared_ptr<Session>& session,
                         const pf::TOrderAddReq& m, const std::string& user) {
    std::vector<uint8_t> body(pf::kPackInPlaceScratch);
    // A negative result from packing is raised to zero, which avoids turning it into a huge size;
    // the message then goes out with an empty body.
    body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
    const auto message = [&](const char* code) {
        ReplyFields f;
        f.code = code;
        f.sessionContext = session->context;
        f.senderSubId = user;
        f.onBehalfOfSubId = std::string(m.GetClientID());
        return BuildMessage(f, body);
    };
    FundAnswer answer;
    // The check first, then the order, as the fund windows send them.
    for (const char* code : {"MFCKREQ", "MFORDQ"}) {
        const auto replies = simulator.Serve(session, message(code));
        if (replies.empty()) {
            answer.told = "The server gave no answer.";
            // Stops here too when the check gets no answer, so silence is not taken for consent.
            return answer;
        }
        const std::vector<uint8_t>& reply = replies.front();
        // Skips the header. The smaller of the two sizes is used so that a reply shorter than a
        // header yields an empty span instead of one starting past its end.
        const auto reply1 = common::ConstBytes(reply).subspan(std::min(reply.size(), hdr::kSize));
        int offset = 0;
        // The error message is looked at before the header's code because its body carries
        // remarks, such as the minimum amount, that the header cannot give.
        if (MessageCode(reply) == "MFORDERP") {
            pf::TMFErrorCode e;
            e.UnpackInPlace(reply1, &offset);
            answer.told = Refusal(e.m_ErrorCode, std::string(e.GetRejectRemarks()));
            return answer;
        }
        if (ReadI32(reply, hdr::kResponseCode) != 0) {
            answer.told = Refusal(ReadI32(reply, hdr::kResponseCode), "");
            return answer;
        }
        if (MessageCode(reply) == "MFORDP") {
            pf::TOrderAddResp r;
            r.Unpack(reply1, &offset);
            // A zero code in the header is not enough: the response body has a code of its own
            // that can still refuse the order.
            if (r.m_ResponseCode != 0) {
                answer.told = Refusal(r.m_ResponseCode, "");
                return answer;
            }
            answer.placed = true;
            answer.orderId = Trimmed(r.GetOrderID());
        }
    }
    return answer;
}

// Fills in what the fund orders share. The caller still has to add the scheme, the amount or the
// units, the folio for an existing holding, and the plan's details.
pf::TOrderAddReq FundOrderOf(const std::string& investor, int32_t side) {
    pf::TOrderAddReq m;
    m.SetClientID(investor);
    m.SetSide(side);
    m.SetCIFCode("MF");
    m.SetCurrency("INR");
    // The page names no exchange: the order goes where the fund windows name the scheme.
    m.SetExDestination(common::FundExDestinationFromCode(gen::kFundExchanges.front()));
    m.SetDeliveryMode(0);
    m.SetPaymentMode(side == kRedeem ? -1 : 1);
    m.SetDescriptionRequiredFlag('Y');
    return m;
}

}  // namespace

// Writes the purchase and plan forms for anyone, and the additional purchase and redemption forms
// only for an investor who holds a folio. The list of schemes is built with the same seed as the
// catalogue in FundFormAnswer, so that the codes offered are the ones accepted there.
std::string FundForms(const Simulator& simulator, const std::string& investor,
                      const FormOrigin& origin, const std::string& path) {
    const FundSchemeCatalogue schemes(simulator.options().seed);
    std::string options;
    for (const gen::FundScheme& s : gen::BuildFundSchemes(FundOptions(simulator.options().seed))) {
        options += "<option value=\"" + HtmlEscaped(s.code) + "\">" + HtmlEscaped(s.name) +
                   " (NAV " + Amount(s.nav1e4) + ", at least Rs " + Amount(s.minPurchase1e4) +
                   ")</option>\n";
    }
    const auto funds = FundOrdersOf(simulator);
    std::string folios;
    // When the simulator has no fund orders to ask, an empty list stands in, and the page simply
    // lacks the two folio forms.
    for (const FolioHolding& f : funds ? funds->FoliosOf(investor) : std::vector<FolioHolding>{}) {
        folios += "<option value=\"" + HtmlEscaped(f.folio) + "\">" + HtmlEscaped(f.folio) + " " +
                  HtmlEscaped(schemes.Name(f.scheme)) + " (" + Amount(f.units1e4) +
                  " units)</option>\n";
    }
    std::string out = "<h2>Purchase</h2>\n" + FormHead(path, "purchase", "purchase", origin) +
                      "<label>Scheme <select name=\"scheme\">\n" + options + "</select></label>\n" +
                      Input("Amount (Rs)", "amount") +
                      "<input type=\"submit\" value=\"Purchase\">\n</form>\n";
    if (!folios.empty()) {
        out +=
            "<h2>Additional purchase</h2>\n" + FormHead(path, "additional", "additional", origin) +
            "<label>Folio <select name=\"folio\">\n" + folios + "</select></label>\n" +
            Input("Amount (Rs)", "amount") +
            "<input type=\"submit\" value=\"Buy more\">\n</form>\n"
            "<h2>Redemption</h2>\n" +
            FormHead(path, "redeem", "redeem", origin) + "<label>Folio <select name=\"folio\">\n" +
            folios + "</select></label>\n" + Input("Units", "units") +
            "<label><input type=\"checkbox\" name=\"allunits\" value=\"Y\"> All units"
            "</label>\n<input type=\"submit\" value=\"Redeem\">\n</form>\n";
    }
    // The suggested day 5 and 12 instalments lie inside the limits that FundFormAnswer checks, 1
    // to 28 and 1 to 120; keep them so if either side changes. The frequency values must also
    // match the words compared there.
    out += "<h2>Systematic investment plan</h2>\n" + FormHead(path, "plan", "plan", origin) +
           "<label>Scheme <select name=\"scheme\">\n" + options + "</select></label>\n" +
           Input("Amount each time (Rs)", "amount") +
           "<label>Every <select name=\"frequency\"><option value=\"Monthly\">month</option>"
           "<option value=\"Quarterly\">quarter</option></select></label>\n" +
           Input("On day", "day", "5") + Input("Instalments", "instalments", "12") +
           "<input type=\"submit\" value=\"Start the plan\">\n</form>\n";
    return out;
}

// Takes a date written as yyyymmdd: 20240315 gives 15 from % 100, 3 from / 100 % 100 and 2024 from
// / 10000, shown as "15/03/2024".
std::string ShownDate(int32_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date % 100, date / 100 % 100, date / 10000);
    return text;
}

// The simulator's date stands in the heading and in each row, as the schemes' own data is not
// asked for one.
std::string NavSection(const Simulator& simulator) {
    const std::string date = ShownDate(simulator.Date());
    std::string out = "<p>NAV of " + date + "</p>\n<table>\n" +
                      Row({"Scheme", "Name", "Category", "Plan", "NAV", "NAV date"}, "th");
    for (const gen::FundScheme& s : gen::BuildFundSchemes(FundOptions(simulator.options().seed))) {
        out += Row({s.code, s.name, s.category, s.dividend ? "Dividend" : "Growth",
                    Amount(s.nav1e4), date});
    }
    return out + "</table>\n";
}

// Checks the posted fields, which may hold anything whatever the form offered, and builds the
// order and a sentence describing it side by side. Every early return happens before
// SendFundOrder, so a form refused here has sent nothing to the server. The sentence is used for
// both outcomes at the end.
Page FundFormAnswer(Simulator& simulator, const std::shared_ptr<Session>& session,
                    const std::string& investor, const FormOrigin& origin,
                    const PageRequest& request) {
    const std::string back = BackTo(request, origin);
    const std::string action = Field(request, "action");
    const auto funds = FundOrdersOf(simulator);
    const FundSchemeCatalogue schemes(simulator.options().seed);
    // The folio named, when it is one of the investor's: its scheme.
    const auto folioScheme = [&](const std::string& folio) -> std::optional<std::string> {
        for (const FolioHolding& f :
             funds ? funds->FoliosOf(investor) : std::vector<FolioHolding>{}) {
            if (f.folio == folio) {
                return f.scheme;
            }
        }
        return std::nullopt;
    };
    pf::TOrderAddReq m;
    std::string what;
    if (action == "purchase" || action == "plan") {
        const std::string scheme = Trimmed(Field(request, "scheme"));
        const auto amount = Decimal(Field(request, "amount"), 2);
        // Decimal accepts zero, so it is refused separately. The tests for a missing amount come
        // before the value is read.
        if (schemes.Find(scheme) == nullptr || !amount || *amount == 0) {
            return Told(400, "Not placed", "Choose a scheme and give an amount in rupees.", back);
        }
        m = FundOrderOf(investor, action == "plan" ? kInvestmentPlan : kPurchase);
        m.SetIpoMfUniqueSymbol(scheme);
        m.SetAmount(*amount);
        what = (action == "plan" ? "Plan of Rs " : "Purchase of Rs ") + Amount(*amount) + " in " +
               schemes.Name(scheme);
        if (action == "plan") {
            const std::string every = Field(request, "frequency");
            const auto day = Whole(Field(request, "day"));
            const auto count = Whole(Field(request, "instalments"));
            // A day up to 28 exists in every month. These limits also make the narrowing to 16
            // bits below lossless.
            if ((every != "Monthly" && every != "Quarterly") || !day || *day < 1 || *day > 28 ||
                !count || *count < 1 || *count > 120) {
                return Told(400, "Not placed",
                            "Give the plan's frequency, a day from 1 to 28 and 1 to 120 "
                            "instalments.",
                            back);
            }
            pf::TSystmaticInfo plan;
            plan.SetPaymentFrequency(every == "Monthly" ? kMonthly : kQuarterly);
            plan.SetInvestmentDate(static_cast<int16_t>(*day));
            plan.SetNoOfCheques(static_cast<int16_t>(*count));
            plan.SetTxnType(kInvestmentPlan);
            m.m_SystmaticInfo = plan;
            what += ", every " + std::string(every == "Monthly" ? "month" : "quarter") +
                    " on day " + std::to_string(*day) + ", " + std::to_string(*count) +
                    " instalments";
        }
    } else if (action == "additional" || action == "redeem") {
        const std::string folio = Trimmed(Field(request, "folio"));
        // The folio must be among those the investor holds, and the scheme is taken from that
        // holding, not from the form, so the two cannot disagree.
        const auto scheme = folioScheme(folio);
        if (!scheme) {
            return Told(403, "Not placed", "That folio is not one of yours.", back);
        }
        if (action == "additional") {
            const auto amount = Decimal(Field(request, "amount"), 2);
            if (!amount || *amount == 0) {
                return Told(400, "Not placed", "Give an amount in rupees.", back);
            }
            m = FundOrderOf(investor, kAdditional);
            m.SetAmount(*amount);
            what = "Additional purchase of Rs " + Amount(*amount) + " in folio " + folio;
        } else {
            const bool all = Field(request, "allunits") == "Y";
            const auto units = Decimal(Field(request, "units"), 4);
            // Ticking all units overrides the units field, which may then be blank or unreadable.
            // Without the tick a readable number above zero is required, so the value can be read
            // in the lines that follow.
            if (!all && (!units || *units == 0)) {
                return Told(400, "Not placed", "Give the units to redeem, or all of them.", back);
            }
            m = FundOrderOf(investor, kRedeem);
            m.SetAllUnitsFlag(all ? 'Y' : 'N');
            // With the flag set, the units go out as 0 and the flag alone says how much to redeem.
            m.SetUnits(all ? 0 : *units);
            what = "Redemption of " + (all ? std::string("all units") : Amount(*units) + " units") +
                   " of folio " + folio;
        }
        // Shared by the additional purchase and the redemption; the purchase and the plan set
        // their scheme above and name no folio.
        m.SetIpoMfUniqueSymbol(*scheme);
        m.SetMfAccNo(folio);
    } else {
        return Told(400, "Not placed", "The form names no transaction.", back);
    }
    const FundAnswer answer = SendFundOrder(simulator, session, m, origin.user);
    if (!answer.placed) {
        return Told(200, "Not placed", what + ": " + answer.told + ".", back);
    }
    return Told(200, "Order placed", what + ": order " + answer.orderId + " is placed.", back);
}

// The two flags choose the parts independently: applications gives forms for the open issues,
// changes gives forms to modify or cancel what the investor has already applied for.
std::string IpoForms(const Simulator& simulator, const std::vector<gen::Instrument>& issues,
                     const std::string& investor, const FormOrigin& origin, const std::string& path,
                     bool applications, bool changes) {
    const int32_t today = simulator.Date();
    // Rows are numbered from 1, giving the names quantity1, price1 and cutoff1 that IpoFormAnswer
    // looks for. A held bid with a price of 0 is one at the cut-off: its box is ticked and its
    // price left blank. Rows beyond the held bids are empty.
    const auto bidRows = [](const std::vector<std::pair<int64_t, int32_t>>& bids) {
        std::string rows;
        for (size_t b = 0; b < kMostBids; ++b) {
            const std::string n = std::to_string(b + 1);
            const bool held = b < bids.size();
            rows += "<label>Bid " + n + ": quantity <input type=\"text\" name=\"quantity" + n +
                    "\" value=\"" + (held ? std::to_string(bids[b].first) : std::string()) +
                    "\"></label> <label>price (Rs) <input type=\"text\" name=\"price" + n +
                    "\" value=\"" +
                    (held && bids[b].second > 0 ? Amount(bids[b].second) : std::string()) +
                    "\"></label> <label><input type=\"checkbox\" name=\"cutoff" + n +
                    "\" value=\"Y\"" + (held && bids[b].second == 0 ? " checked" : "") +
                    "> at the cut-off</label><br>\n";
        }
        return rows;
    };
    std::string out;
    for (const gen::Instrument& i : applications ? issues : std::vector<gen::Instrument>{}) {
        // Both the first and the last day of bidding count as open: with bids from 20240310 to
        // 20240312, an issue is offered on the 12th and no longer on the 13th.
        if (i.ipoBidStart > today || i.ipoBidEnd < today) {
            continue;
        }
        out += "<h2>Apply for " + HtmlEscaped(i.symbol) + "</h2>\n<p>Price band Rs " +
               std::to_string(gen::IpoFloorRupees(i)) + " - " +
               std::to_string(gen::IpoCapRupees(i)) + ", lots of " + std::to_string(i.lotSize) +
               "</p>\n" + FormHead(path, "apply" + std::to_string(i.token), "apply", origin) +
               "<input type=\"hidden\" name=\"issue\" value=\"" + std::to_string(i.token) +
               "\">\n" + bidRows({}) + "<input type=\"submit\" value=\"Apply\">\n</form>\n";
    }
    // Has to run before the applications are added below, while an empty text still means that no
    // issue was open.
    if (applications && out.empty()) {
        out = "<p>No issue is open for bids today.</p>\n";
    }
    const auto funds = FundOrdersOf(simulator);
    for (const IpoApplicationRecord& a :
         funds&& changes ? funds->ApplicationsOf(investor) : std::vector<IpoApplicationRecord>{}) {
        // An application is open while at least one of its bids is not cancelled; one without any
        // bids is not open either.
        const bool open =
            std::find(a.bidCancelled.begin(), a.bidCancelled.end(), false) != a.bidCancelled.end();
        if (!open) {
            continue;
        }
        const std::string number = a.appNoPrefix + std::to_string(a.appNo);
        // The order id, not the application number shown in the heading, identifies the
        // application when the form comes back. Both the modify and the cancel form need it.
        const auto hidden = "<input type=\"hidden\" name=\"application\" value=\"" +
                            HtmlEscaped(a.orderId) + "\">\n";
        out += "<h2>Application " + HtmlEscaped(number) + " (order " + HtmlEscaped(a.orderId) +
               ")</h2>\n" + FormHead(path, "modify" + a.orderId, "modify", origin) + hidden +
               bidRows(a.bids) + "<input type=\"submit\" value=\"Modify\">\n</form>\n" +
               FormHead(path, "cancel" + a.orderId, "cancel", origin) + hidden +
               "<input type=\"submit\" value=\"Cancel the application\">\n</form>\n";
    }
    return out;
}

// Handles apply, modify and cancel in one message type. The first part finds the issue and the
// application number, the second reads the bids unless it is a cancellation, and the last sends
// the order and turns the reply into a page. Nothing is sent until all fields have passed.
Page IpoFormAnswer(Simulator& simulator, const std::shared_ptr<Session>& session,
                   const std::vector<gen::Instrument>& issues, const std::string& investor,
                   const FormOrigin& origin, const PageRequest& request) {
    const std::string back = BackTo(request, origin);
    const std::string action = Field(request, "action");
    const auto funds = FundOrdersOf(simulator);
    pf::TIPOOrderAddReq m;
    m.SetClientID(investor);
    m.SetCIFCode("IPO");
    m.SetInvestorTaxStatus("IND");
    // Points into the caller's list of issues and is non-null once the branches below are passed;
    // each returns a page when no issue is found.
    const gen::Instrument* issue = nullptr;
    std::optional<IpoApplicationRecord> application;
    if (action == "apply") {
        const std::string token = Trimmed(Field(request, "issue"));
        for (const gen::Instrument& i : issues) {
            // Compared as text, so a posted value that is not a number simply matches nothing and
            // needs no parsing.
            if (std::to_string(i.token) == token) {
                issue = &i;
            }
        }
        if (issue == nullptr) {
            return Told(400, "Not placed", "The form names no issue.", back);
        }
        // The pages' own numbers: the investor's number, then his applications so far.
        const std::string digits = investor.substr(std::min(investor.size(), size_t{3}));
        const size_t held = funds ? funds->ApplicationsOf(investor).size() : 0;
        m.SetSide(kPurchase);
        m.SetAppNoPrefix("WB");
        // The last four digits count the applications: an investor "ABC00123" with two so far gets
        // 123 * 10000 + 2 + 1 = 1230003. An id without digits after the third character counts as
        // 0.
        m.SetAppNo(std::atoll(digits.c_str()) * 10000 + static_cast<int64_t>(held) + 1);
    } else if (action == "modify" || action == "cancel") {
        const std::string orderId = Trimmed(Field(request, "application"));
        for (const IpoApplicationRecord& a :
             funds ? funds->ApplicationsOf(investor) : std::vector<IpoApplicationRecord>{}) {
            if (a.orderId == orderId) {
                // Copied, since the list being searched exists only for the length of this loop.
                application = a;
            }
        }
        if (!application) {
            return Told(403, "Not placed", "That application is not one of yours.", back);
        }
        for (const gen::Instrument& i : issues) {
            if (std::to_string(i.token) == application->issue) {
                issue = &i;
            }
        }
        if (issue == nullptr) {
            return Told(400, "Not placed", "The application's issue is not known.", back);
        }
        m.SetSide(action == "modify" ? kModify : kCancel);
        // A change or cancellation goes out under the application's existing prefix and number;
        // only a new application is given a fresh one.
        m.SetAppNoPrefix(application->appNoPrefix);
        m.SetAppNo(application->appNo);
    } else {
        return Told(400, "Not placed", "The form names no application.", back);
    }
    m.SetIpoMfUniqueSymbol(std::to_string(issue->token));
    m.SetSymbol(issue->symbol);
    int64_t amount = 0;
    std::string bids;
    // A cancellation skips the bids altogether and goes out with no legs and an amount of 0.
    if (action != "cancel") {
        for (size_t b = 1; b <= kMostBids; ++b) {
            const std::string n = std::to_string(b);
            const std::string quantityText = Trimmed(Field(request, "quantity" + n));
            // A row without a quantity is passed over, even if a price was typed, so filling rows
            // 1 and 3 gives two legs.
            if (quantityText.empty()) {
                continue;
            }
            const bool cutOff = Field(request, "cutoff" + n) == "Y";
            const auto quantity = Whole(quantityText);
            const auto price =
                cutOff ? std::optional<int64_t>(0) : Decimal(Field(request, "price" + n), 2);
            // The price must fit 32 bits in 1/10000, which ends a little above Rs 214748. With
            // lots of 50, a quantity of 150 passes and 120 leaves 20 and is refused. The lower
            // limit of 1 avoids a division by zero for an issue without a lot size.
            if (!quantity || *quantity == 0 || !price || *price > INT32_MAX ||
                *quantity % std::max(1, issue->lotSize) != 0) {
                return Told(400, "Not placed",
                            "Bid " + n + ": give a quantity in whole lots of " +
                                std::to_string(issue->lotSize) +
                                " and a price in rupees, or the cut-off.",
                            back);
            }
            common::TReqLegRecord leg;
            // Whole allows at most 1,000,000,000, which fits 32 bits, so this narrowing loses
            // nothing.
            leg.SetBidQuantity(static_cast<int32_t>(*quantity));
            leg.SetBidPrice(static_cast<int32_t>(*price));
            m.AddLeg(leg);
            // A bid at the cut-off is paid for at the cap.
            const int64_t paid = *price != 0 ? *price : gen::IpoCapRupees(*issue) * 10000;
            // The amount is the dearest single bid, not the sum. With a cap of Rs 120, 100 shares
            // at the cut-off cost 100 * 1200000 = Rs 12000 and 150 at Rs 75 cost Rs 11250, so Rs
            // 12000 is sent.
            amount = std::max(amount, *quantity * paid);
            bids += (bids.empty() ? "" : ", ") + std::to_string(*quantity) + " at " +
                    (cutOff ? std::string("the cut-off") : "Rs " + Amount(*price));
        }
        // Reached by new applications and modifications only; if all rows were left blank there is
        // nothing to bid.
        if (m.LegCount() == 0) {
            return Told(400, "Not placed", "Give at least one bid.", back);
        }
    }
    m.SetNoOfOrderLegs(static_cast<int16_t>(m.LegCount()));
    m.SetAmount(amount);
    std::vector<uint8_t> body(6144);
    // As with the fund orders, a negative packing result becomes an empty body.
    body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
    ReplyFields f;
    f.code = "IPOORDQ";
    f.sessionContext = session->context;
    f.senderSubId = origin.user;
    f.onBehalfOfSubId = investor;
    const auto replies = simulator.Serve(session, BuildMessage(f, body));
    // The application is read only for a modification or cancellation, where it is known to be set
    // by now.
    const std::string what =
        (action == "apply" ? "Application for " + issue->symbol + " (" + bids + ")"
         : action == "modify"
             ? "Modification of application " + application->orderId + " (" + bids + ")"
             : "Cancellation of application " + application->orderId);
    if (replies.empty()) {
        return Told(200, "Not placed", what + ": the server gave no answer.", back);
    }
    const std::vector<uint8_t>& reply = replies.front();
    pf::TOrderAddResp r;
    int offset = 0;
    // The size is tested first, so the body is not cut from a reply shorter than its header. A
    // negative result from Unpack counts as unread.
    const bool read = reply.size() >= hdr::kSize &&
                      r.Unpack(common::ConstBytes(reply).subspan(hdr::kSize), &offset) >= 0;
    // The header's code comes first, then the one in the body. If the header shows no error but
    // the body could not be read, 97 is used, so an unreadable reply is not reported as a success.
    const int32_t rc = ReadI32(reply, hdr::kResponseCode) != 0 ? ReadI32(reply, hdr::kResponseCode)
                       : read                                  ? r.m_ResponseCode
                                                               : 97;
    if (rc != 0) {
        return Told(200, "Not placed", what + ": " + Refusal(rc, "") + ".", back);
    }
    return Told(200, action == "apply" ? "Application placed" : "Application changed",
                what + ": order " + Trimmed(r.GetOrderID()) + " is " +
                    (action == "apply"    ? "placed"
                     : action == "modify" ? "modified"
                                          : "cancelled") +
                    ".",
                back);
}

}  // namespace pelk::sim
