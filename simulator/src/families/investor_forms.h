#pragma once
// The forms of the investor's own fund and IPO pages (investor_pages.cpp shows them): a fund
// purchase, an additional purchase, a redemption and a systematic investment plan; an IPO
// application of up to three bids, its modification and its cancellation. A form goes to the
// fund family as the request the workstation's fund windows send, served for the session that
// opened the page, so it meets the same checks and books; the answer is a page that says what
// happened. A form acts for the session's own investor only.

#include <memory>
#include <string>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/sim/http_files.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// What every form of a page sends back with its fields: the session context and the number of
// the session's own user (hidden fields, escaped).
struct FormOrigin {
    std::string context;
    std::string user;
};

// The fund forms for the investor, posted to the page's own path.
std::string FundForms(const Simulator& simulator, const std::string& investor,
                      const FormOrigin& origin, const std::string& path);
// The schemes of the fund master with their NAVs and its date.
std::string NavSection(const Simulator& simulator);
// A yyyymmdd date as the pages write dates: dd/mm/yyyy.
std::string ShownDate(int32_t date);
// An application form for each issue open for bids today (applications), and the modification
// and the cancellation of each of the investor's applications still open (changes).
std::string IpoForms(const Simulator& simulator, const std::vector<gen::Instrument>& issues,
                     const std::string& investor, const FormOrigin& origin, const std::string& path,
                     bool applications, bool changes);

// The answer to a posted form of the fund pages or of the IPO pages.
HttpFileServer::Page FundFormAnswer(Simulator& simulator, const std::shared_ptr<Session>& session,
                                    const std::string& investor, const FormOrigin& origin,
                                    const HttpFileServer::PageRequest& request);
HttpFileServer::Page IpoFormAnswer(Simulator& simulator, const std::shared_ptr<Session>& session,
                                   const std::vector<gen::Instrument>& issues,
                                   const std::string& investor, const FormOrigin& origin,
                                   const HttpFileServer::PageRequest& request);

}  // namespace pelk::sim
