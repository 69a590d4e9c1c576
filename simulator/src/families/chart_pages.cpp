/*
 * Serves HTML pages that draw an instrument's or index's day as an SVG line with a table of its
 * figures. Registration builds a table from names to tokens once and hands the web server handlers
 * that share it. On each request a handler looks up the asked name, reads the broadcast feed's
 * current state, turns it into a ChartDay and renders that, or a no-data note. The handlers keep a
 * reference to the simulator, which must therefore outlive them.
 */
#include "pelk/sim/chart_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

}  // namespace

// Works in one pass over the input, so the ampersands of the entities it adds are not escaped
// again: "<&" becomes "&lt;&amp;". Both kinds of quotes are replaced too, so the result also fits
// inside a quoted attribute.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The title is escaped here, but the body goes in as markup; callers must escape any text they put
// into it.
HttpFileServer::Page HtmlPage(int status, std::string_view title, const std::string& body) {
    HttpFileServer::Page page;
    page.status = status;
    page.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                HtmlEscaped(title) + "</title></head>\n<body><h1>" + HtmlEscaped(title) +
                "</h1>\n" + body + "</body></html>\n";
    return page;
}

namespace {

std::string Escaped(std::string_view text) {
    return HtmlEscaped(text);
}

// A missing field and an empty one both give an empty string, so callers that must tell them apart
// need Find itself.
std::string ValueOf(const PageRequest& request, std::string_view name) {
    const std::string* value = request.Find(name);
    return value != nullptr ? *value : std::string();
}

Page Html(int status, std::string_view title, const std::string& body) {
    return HtmlPage(status, title, body);
}

// The asked chart's fields as a small table; values escaped.
std::string Fields(const PageRequest& request, std::initializer_list<const char*> names) {
    std::string rows = "<table>\n";
    for (const char* name : names) {
        // The names are literals from the code and go in as they are; the values come from the
        // request and are escaped.
        rows += "<tr><th>" + std::string(name) + "</th><td>" + Escaped(ValueOf(request, name)) +
                "</td></tr>\n";
    }
    return rows + "</table>\n";
}

// Prices are integers scaled by the divisor, whose size also sets the decimals: four from 10000,
// two from 100, otherwise none. So 1234500 with 10000 gives "123.4500", and 12345 with 100 gives
// "123.45".
std::string Number(int64_t value, int32_t divisor) {
    const int decimals = divisor >= 10000 ? 4 : divisor >= 100 ? 2 : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value) / divisor);
    return text;
}

// Splits the HHMMSS number by its decimal digits and pads each part: 93005 gives "09:30:05".
std::string Clock(int32_t hhmmss) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100,
                  hhmmss % 100);
    return text;
}

// Turns HHMMSS into seconds since midnight, so that times can be subtracted evenly: 93005 is 32400
// + 1800 + 5 = 34205. Subtracting the raw numbers would count 40 seconds too many at each minute.
int32_t Seconds(int32_t hhmmss) {
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// The chart and its figures, or the no-data note, for the asked name.
std::string DayBody(const PageRequest& request, const DayLookup& lookup) {
    // The name comes from the request, so it is escaped where the note shows it. An unset lookup
    // ends in the same note as an unknown name.
    const std::string scrip = ValueOf(request, "scrip");
    const std::optional<ChartDay> day =
        lookup ? lookup(ValueOf(request, "exchange"), scrip) : std::nullopt;
    if (!day) {
        return "<p>No data for " + Escaped(scrip) + " today.</p>\n";
    }
    const ChartDay& d = *day;
    std::string table = "<table>\n";
    // These values are built from numbers and clock digits, so they go into the table without
    // escaping.
    const std::pair<const char*, std::string> rows[] = {
        {"Open", Number(d.open, d.divisor)},
        {"High", Number(d.high, d.divisor)},
        {"Low", Number(d.low, d.divisor)},
        {"Last", Number(d.last, d.divisor)},
        {"Previous close", Number(d.previousClose, d.divisor)},
        {"Last trade", Clock(d.lastTime)},
        {"Volume", std::to_string(d.volume)}};
    for (const auto& [name, value] : rows) {
        table += "<tr><th>" + std::string(name) + "</th><td>" + value + "</td></tr>\n";
    }
    return DayChartSvg(d) + table + "</table>\n";
}

}  // namespace

// Draws the day from its few figures, not from a trade history: open, the two extremes and last
// are joined by three straight segments. The extremes' times are estimates, as ChartDay gives only
// the last trade's time.
std::string DayChartSvg(const ChartDay& d) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 240;
    constexpr int kMargin = 24;
    constexpr int32_t kOpen = 91500;
    // The previous close takes part in the range so that its dashed line falls inside the plot
    // even when the day has moved away from it.
    const int32_t top = std::max({d.high, d.previousClose, d.open, d.last});
    const int32_t bottom = std::min({d.low, d.previousClose, d.open, d.last});
    // When the prices are all equal the span would be zero; 1.0 avoids dividing by it, and the
    // line then runs flat along the top margin.
    const double span = top > bottom ? static_cast<double>(top - bottom) : 1.0;
    const int32_t start = Seconds(kOpen);
    // At least a minute of width keeps the division in x from being by zero when the last trade is
    // at or before 09:15, or its time is still 0.
    const int32_t end = std::max(Seconds(d.lastTime), start + 60);
    // Maps the start to 24 and the end to 616, the width less the margins.
    const auto x = [&](int32_t seconds) {
        return kMargin + (kWidth - 2 * kMargin) * static_cast<double>(seconds - start) /
                             static_cast<double>(end - start);
    };
    // SVG's y grows downwards, so the distance is taken from the top price. With a top of 110 and
    // a bottom of 100, a price of 105 lands at 24 + 192 * 5 / 10 = 120.
    const auto y = [&](int32_t price) {
        return kMargin + (kHeight - 2 * kMargin) * (top - price) / span;
    };
    // The extremes at a third and two thirds of the day so far, the one nearer the open first.
    const bool highFirst = std::abs(d.high - d.open) <= std::abs(d.open - d.low);
    const int32_t first = highFirst ? d.high : d.low;
    const int32_t second = highFirst ? d.low : d.high;
    // A last trade at 09:30:00 gives 900 / 3 = 300 seconds, placing the extremes at 09:20 and
    // 09:25.
    const int32_t third = (end - start) / 3;
    char points[256];
    std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", x(start),
                  y(d.open), x(start + third), y(first), x(start + 2 * third), y(second), x(end),
                  y(d.last));
    char reference[160];
    std::snprintf(reference, sizeof reference,
                  "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#888\" "
                  "stroke-dasharray=\"4 4\"/>",
                  kMargin, y(d.previousClose), kWidth - kMargin, y(d.previousClose));
    // Green from the previous close upwards, an unchanged price included, and red below it.
    const char* colour = d.last >= d.previousClose ? "#0a8a2a" : "#c0262d";
    // The scale: the day's top and bottom price at the left, the first and last time below.
    const std::string labels =
        "<text x=\"2\" y=\"" + std::to_string(kMargin - 6) + "\" font-size=\"11\">" +
        Number(top, d.divisor) + "</text>\n<text x=\"2\" y=\"" +
        std::to_string(kHeight - kMargin + 14) + "\" font-size=\"11\">" +
        Number(bottom, d.divisor) + "</text>\n<text x=\"" + std::to_string(kWidth - kMargin - 48) +
        "\" y=\"" + std::to_string(kHeight - 4) + "\" font-size=\"11\">" + Clock(d.lastTime) +
        "</text>\n";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(kHeight) + "\" role=\"img\">\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#fcfcfc\" stroke=\"#ccc\"/>\n" + reference +
           "\n<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"" +
           points + "\"/>\n" + labels + "</svg>\n";
}

Page KvoChartsPage(const PageRequest& request, const SessionCheck& loggedOn, const DayLookup& day) {
    const std::string* context = request.Find("sessioncontext");
    // The order matters: the pointer is tested before it is read, and an unset check refuses the
    // request instead of being called. The refusal comes before any lookup, so no figures are in
    // the answer.
    if (context == nullptr || context->empty() || !loggedOn || !loggedOn(*context)) {
        return Html(403, "Session not valid",
                    "<p>This chart needs a logged-on session. Please log on again.</p>\n");
    }
    return Html(200, "Pelk Charts",
                Fields(request, {"chartType", "exchange", "scrip"}) + DayBody(request, day));
}

// Asks for no session, and shows its own choice of request fields above the same chart body.
Page ChartsPage(const PageRequest& request, const DayLookup& day) {
    return Html(200, "Price Graph",
                Fields(request, {"exchange", "scrip", "chartReq"}) + DayBody(request, day));
}

// The names are read once, for the simulator's date at the time of the call, while prices are read
// at each request. The table is shared by pointer, so copies of the returned function do not copy
// it.
DayLookup MarketDays(Simulator& simulator) {
    // Equities and contracts are asked by name; the market knows them by token.
    auto names = std::make_shared<std::multimap<std::string, std::pair<std::string, int32_t>>>();
    for (const gen::Instrument& in :
         gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date())
             .instruments) {
        const std::pair<std::string, int32_t> entry{std::to_string(in.token),
                                                    common::ExDestinationFromCode3(in.exchange)};
        // One name can stand for several entries, such as the same symbol on two exchanges, hence
        // the multimap. An instrument without a contract name is filed under its symbol.
        names->emplace(in.contractName.empty() ? in.symbol : in.contractName, entry);
    }
    return [&simulator, names](std::string_view exchange,
                               std::string_view scrip) -> std::optional<ChartDay> {
        // The feed is fetched at each request and may not be there; that counts as no data.
        const std::shared_ptr<BroadcastFeed> feed = BroadcastFeedOf(simulator);
        if (!feed || scrip.empty()) {
            return std::nullopt;
        }
        // -1 stands for any exchange, which is what the company pages rely on, as they name none.
        const int32_t wanted = exchange.empty() ? -1 : common::ExDestinationFromCode3(exchange);
        std::set<std::string> tokens;
        const auto [from, to] = names->equal_range(std::string(scrip));
        for (auto it = from; it != to; ++it) {
            if (wanted < 0 || it->second.second == wanted) {
                tokens.insert(it->second.first);
            }
        }
        // An index carries its name in symbol and is matched by it, whatever exchange was asked;
        // other states carry their token there as text.
        const std::vector<InstrumentState> found = feed->States([&](const InstrumentState& s) {
            return s.isIndex ? s.symbol == scrip : tokens.count(s.symbol) != 0;
        });
        if (found.empty()) {
            return std::nullopt;
        }
        // When several states match, the first one in the feed's order is shown.
        const InstrumentState& s = found.front();
        ChartDay d;
        d.open = s.openPrice;
        d.high = s.highPrice;
        d.low = s.lowPrice;
        d.last = s.lastPrice;
        d.previousClose = s.prevClosePrice;
        d.lastTime = s.lastTime;
        // The divisor sets the scale and the decimals of the page: an index whose changeScale is
        // not 1 is divided by 100 and shows two, everything else by 10000 and shows four.
        d.divisor = s.isIndex && s.changeScale != 1 ? 100 : 10000;
        d.volume = s.totalQuantity;
        return d;
    };
}

void RegisterChartPages(Simulator& simulator) {
    const SessionCheck loggedOn = [&simulator](std::string_view context) {
        return simulator.FindSession(context) != nullptr;
    };
    // A set, so a symbol that occurs more than once gets a single page and the index is listed in
    // sorted order.
    std::set<std::string> companies;
    for (const gen::Instrument& in :
         gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date())
             .instruments) {
        if (in.segment == gen::Segment::NseEquity) {
            companies.insert(in.symbol);
        }
    }
    const DayLookup lookup = MarketDays(simulator);
    simulator.web().SetPage("/KvoCharts.jsp", [loggedOn, lookup](const PageRequest& request) {
        return KvoChartsPage(request, loggedOn, lookup);
    });
    simulator.web().SetPage("/Charts.jsp", [lookup](const PageRequest& request) {
        return ChartsPage(request, lookup);
    });
    // The company details pages: "<symbol>.html" draws the equity's day, "index.html" lists them.
    std::string index = "<ul>\n";
    for (const std::string& symbol : companies) {
        simulator.web().SetPage("/company_details/" + symbol + ".html",
                                [lookup, symbol](const PageRequest&) {
                                    // A made-up request with only the name in it, so DayBody can
                                    // be used as it is; the visitor's own fields are ignored.
                                    const PageRequest asked{{}, {{"scrip", symbol}}};
                                    return Html(200, symbol, DayBody(asked, lookup));
                                });
        index += "<li><a href=\"" + Escaped(symbol) + ".html\">" + Escaped(symbol) + "</a></li>\n";
    }
    index += "</ul>\n";
    // The list is built once at registration and copied into the handler, so it does not change
    // while the server runs.
    simulator.web().SetPage("/company_details/index.html", [index](const PageRequest&) {
        return Html(200, "Company details", index);
    });
}

}  // namespace pelk::sim
