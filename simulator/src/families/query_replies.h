#pragma once
// What the query families share: request bodies read and answers packed in one 6144-byte
// block, the check of a query's client, and the page-size and response-code switches.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pelk/sim/app_message.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

inline constexpr size_t kQueryBlock = 6144;

template <typename Message>
std::vector<uint8_t> PackedQueryBody(const Message& m) {
    std::vector<uint8_t> out(kQueryBlock);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The request's body read into m; false when it is short or does not unpack.
template <typename Message>
bool UnpackQueryBody(const Request& request, Message& m) {
    const auto message = request.message();
    if (message.size() < hdr::kSize) {
        return false;
    }
    int offset = 0;
    return m.Unpack(message.subspan(hdr::kSize), &offset) >= 0;
}

// The request's client, upper case; and the refusal of the query (0 to answer it): rc when a
// switch set one, 8 when the session may not ask after the client, 9 for an unknown investor.
std::string QueryClient(const Request& request);
int32_t QueryRefusal(const Request& request, const std::string& client, int32_t rc,
                     const std::vector<std::string>& investors);
// The investors the server knows for the simulator's seed.
std::vector<std::string> KnownInvestors(const Simulator& simulator);

// "set <prefix>.pagesize <rows>" and "set <prefix>.rc <code>".
void AddQuerySwitches(Simulator& simulator, const std::string& prefix,
                      std::function<void(int)> pageSize, std::function<void(int32_t)> rc);

}  // namespace pelk::sim
