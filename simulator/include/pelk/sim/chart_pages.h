#pragma once
// The chart pages of pelksim's web server: "/KvoCharts.jsp", answered only for the context of a
// logged-on session (any other gets a refusal page), and "/Charts.jsp", which needs no session.
// Both draw the asked instrument's or index's day so far (open, high, low, last against the
// previous close) as an inline SVG line with a table of the figures; an unknown name gets a
// page saying there is no data. What was asked is shown escaped; the context never is.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/sim/http_files.h"

namespace pelk::sim {

class Simulator;

using SessionCheck = std::function<bool(std::string_view context)>;

// One instrument's day as the chart draws it; prices in 1/divisor of the unit, times hhmmss.
struct ChartDay {
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t last = 0;
    int32_t previousClose = 0;
    int32_t lastTime = 0;
    int32_t divisor = 10000;
    int64_t volume = 0;
};
// The day of a name on an exchange (an exchange code, or empty for any); nothing when unknown.
using DayLookup =
    std::function<std::optional<ChartDay>(std::string_view exchange, std::string_view scrip)>;

HttpFileServer::Page KvoChartsPage(const HttpFileServer::PageRequest& request,
                                   const SessionCheck& loggedOn, const DayLookup& day = {});
HttpFileServer::Page ChartsPage(const HttpFileServer::PageRequest& request,
                                const DayLookup& day = {});
// The SVG of a day: a line from the open through the day's extremes to the last price, and the
// previous close as a dashed reference line.
std::string DayChartSvg(const ChartDay& day);

// Text with the five HTML characters escaped, and a plain page of a title and a body.
std::string HtmlEscaped(std::string_view text);
HttpFileServer::Page HtmlPage(int status, std::string_view title, const std::string& body);

// The days of the simulator's moving market, by an instrument's name (its contract name, or the
// symbol of an equity) or an index's.
DayLookup MarketDays(Simulator& simulator);

// Puts both pages on the simulator's web server, checking contexts against its sessions and
// reading the days from its moving market, with the company details pages of its equities
// ("/company_details/<symbol>.html", the day of the equity; "index.html", the list).
void RegisterChartPages(Simulator& simulator);
// The investor's pages the workstation's menus open (investor_pages.cpp): his fund orders, IPO
// applications or cash, margins and holdings as plain HTML, for a logged-on session's context.
void RegisterInvestorPages(Simulator& simulator);

}  // namespace pelk::sim
