/*
 * Settles who a query asks about and whether it is refused, and lets control commands change how
 * queries are answered. The client name from QueryClient goes into QueryRefusal, which compares it
 * with the ids from KnownInvestors. The commands only pass checked numbers to the caller's
 * callbacks, so no state is kept here.
 */
#include "query_replies.h"

#include <algorithm>
#include <cctype>

#include "order_dialect.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/sim/control.h"

namespace pelk::sim {

std::string QueryClient(const Request& request) {
    std::string client(
        common::TrimPad(ReadText(request.message(), hdr::kOnBehalfOfSubId, 12), ' '));
    for (char& c : client) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // unsigned cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return client;
}

int32_t QueryRefusal(const Request& request, const std::string& client, int32_t rc,
                     const std::vector<std::string>& investors) {
    // The order decides the code: a set rc hides both checks, and a client that is both disallowed
    // and unknown gets 8, not 9.
    if (rc != 0) {
        return rc;
    }
    if (!ClientAllowed(request, client)) {
        return 8;
    }
    // The match is exact, case included.
    if (std::find(investors.begin(), investors.end(), client) == investors.end()) {
        return 9;
    }
    return 0;
}

std::vector<std::string> KnownInvestors(const Simulator& simulator) {
    gen::Options o;
    // Only the seed is taken over; the other generator options keep their defaults.
    o.seed = simulator.options().seed;
    std::vector<std::string> out;
    for (const gen::Investor& i : gen::BuildInvestors(o)) {
        out.push_back(i.id);
    }
    return out;
}

void AddQuerySwitches(Simulator& simulator, const std::string& prefix,
                      std::function<void(int)> pageSize, std::function<void(int32_t)> rc) {
    simulator.AddControl(ControlVerb::Set, prefix + ".pagesize", "<rows>",
                         [pageSize](ControlArgs args) -> std::optional<std::string> {
                             const auto n =
                                 args.size() == 1 ? ParseControlInt(args[0]) : std::nullopt;
                             // Zero, negative or unparsable rows, or a wrong argument count, leave
                             // the page size unchanged.
                             if (!n || *n < 1) {
                                 return std::nullopt;
                             }
                             pageSize(static_cast<int>(*n));
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Set, prefix + ".rc", "<code>",
                         [rc](ControlArgs args) -> std::optional<std::string> {
                             const auto n =
                                 args.size() == 1 ? ParseControlInt(args[0]) : std::nullopt;
                             // Unlike the page size, 0 is accepted here and ends the forced
                             // refusal.
                             if (!n) {
                                 return std::nullopt;
                             }
                             rc(static_cast<int32_t>(*n));
                             return "ok";
                         });
}

}  // namespace pelk::sim
