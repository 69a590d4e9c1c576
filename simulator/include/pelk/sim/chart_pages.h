#pragma once
// The chart pages of pelksim's web server: "/KvoCharts.jsp", answered only for the context of a
// logged-on session (any other gets a refusal page), and "/Charts.jsp", a placeholder page
// that needs no session. Both show what was asked, escaped; neither ever shows the context.

#include <functional>
#include <string_view>

#include "pelk/sim/http_files.h"

namespace pelk::sim {

class Simulator;

using SessionCheck = std::function<bool(std::string_view context)>;

HttpFileServer::Page KvoChartsPage(const HttpFileServer::PageRequest& request,
                                   const SessionCheck& loggedOn);
HttpFileServer::Page ChartsPage(const HttpFileServer::PageRequest& request);

// Puts both pages on the simulator's web server, checking contexts against its sessions.
void RegisterChartPages(Simulator& simulator);

}  // namespace pelk::sim
