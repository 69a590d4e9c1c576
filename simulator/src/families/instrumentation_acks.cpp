// The workstation's acknowledgements of the servers' "NT" instrumentation headers: the servers
// answer nothing, so each NOTACK is only recorded, with the user and channel it came from.
//   state dump notack      one line "NOTACK <user> <channel>" per acknowledgement, then "ok"
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "families.h"
#include "pelk/sim/control.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

struct Acks {
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace

void RegisterInstrumentationAckFamily(Simulator& simulator) {
    const auto acks = std::make_shared<Acks>();
    simulator.Handle("NOTACK", [acks](Request& request) {
        const auto session = request.session();
        const std::string line = "NOTACK " + (session ? session->user : std::string("-")) + " " +
                                 ChannelName(request.channel());
        const std::lock_guard lock(acks->mutex);
        acks->lines.push_back(line);
    });
    simulator.AddControl(ControlVerb::Dump, "notack", "",
                         [acks](ControlArgs) -> std::optional<std::string> {
                             const std::lock_guard lock(acks->mutex);
                             std::string out;
                             for (const std::string& line : acks->lines) {
                                 out += line + "\n";
                             }
                             return out + "ok";
                         });
}

}  // namespace pelk::sim
