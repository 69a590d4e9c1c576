#include "pelk/sim/chart_pages.h"

#include <initializer_list>
#include <string>

#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using Page = HttpFileServer::Page;
using PageRequest = HttpFileServer::PageRequest;

std::string Escaped(std::string_view text) {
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

std::string ValueOf(const PageRequest& request, std::string_view name) {
    const std::string* value = request.Find(name);
    return value != nullptr ? *value : std::string();
}

Page Html(int status, std::string_view title, const std::string& body) {
    Page page;
    page.status = status;
    page.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
                "</title></head>\n<body><h1>" + Escaped(title) + "</h1>\n" + body +
                "</body></html>\n";
    return page;
}

// The asked chart's fields as a small table; values escaped.
std::string Fields(const PageRequest& request, std::initializer_list<const char*> names) {
    std::string rows = "<table>\n";
    for (const char* name : names) {
        rows += "<tr><th>" + std::string(name) + "</th><td>" + Escaped(ValueOf(request, name)) +
                "</td></tr>\n";
    }
    return rows + "</table>\n";
}

}  // namespace

Page KvoChartsPage(const PageRequest& request, const SessionCheck& loggedOn) {
    const std::string* context = request.Find("sessioncontext");
    if (context == nullptr || context->empty() || !loggedOn || !loggedOn(*context)) {
        return Html(403, "Session not valid",
                    "<p>This chart needs a logged-on session. Please log on again.</p>\n");
    }
    return Html(200, "Pelk Charts",
                Fields(request, {"chartType", "exchange", "scrip"}) +
                    "<p>Live charts are not drawn by the simulator.</p>\n");
}

Page ChartsPage(const PageRequest& request) {
    return Html(200, "Price Graph",
                Fields(request, {"exchange", "scrip", "chartReq"}) +
                    "<p>The entire day graph is not drawn by the simulator.</p>\n");
}

void RegisterChartPages(Simulator& simulator) {
    const SessionCheck loggedOn = [&simulator](std::string_view context) {
        return simulator.FindSession(context) != nullptr;
    };
    simulator.web().SetPage("/KvoCharts.jsp", [loggedOn](const PageRequest& request) {
        return KvoChartsPage(request, loggedOn);
    });
    simulator.web().SetPage("/Charts.jsp", ChartsPage);
}

}  // namespace pelk::sim
