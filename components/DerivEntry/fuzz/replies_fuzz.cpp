// The derivative, special-board and exercise components' reply decoders: server answers as the
// routers deliver them, on every code the three components take, with hostile bodies, text
// lengths, codes and response codes, and without an instrument master behind them.
// Input: byte 0 picks the code, byte 1 is a switch (bit 0 goes through ReplyRouter as a server
// message rather than straight onto the code's topic, bit 1 takes the response code from bytes
// 2 to 5), the body follows from byte 6.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/fuzz/server_road.h"

namespace {

constexpr std::array<std::string_view, 57> kCodes = {
    "DRORADRP",    "DRORARNO", "DRORADNO",    "DRORMORP",    "DRORRJRP",    "DRORMOACPNO",
    "DRORMOREJNO", "DRORCARP", "DRORCAREJRP", "DRORCAACPNO", "DRORCAREJNO", "DRBULKDLRP",
    "DRTRDNOTIF",  "CUORADRP", "CUORCARP",    "CUORMORP",    "CUORREJ",     "CUOMRJRP",
    "CUORRJRP",    "CMORADRP", "CMORMORP",    "CMOMRJRP",    "CMORRJRP",    "CMORCARP",
    "DRSPADRP",    "CUSPADRP", "DRSPRJRP",    "DRSPMORP",    "CUSPMORP",    "DRSPCARP",
    "CUSPCARP",    "CUSMRJRP", "CUSPRJRP",    "SPORADRP",    "SPORADNO",    "SPORADRO",
    "SPORMORP",    "SPORMOAO", "SPORMORO",    "SPORCARP",    "SPORCAAO",    "SPORCARO",
    "PMORADRP",    "PMORARNO", "PMORADNO",    "PMORMORP",    "PMORMONO",    "PMORCARP",
    "PMORCANO",    "PMORRJRP", "PMORRJNO",    "OROWCHNO",    "TRDEXCNO",    "EXRTXNRP",
    "EXRTXNRP",    "DRORADRP", "PMORADRP",
};

const pelk::fuzz::ServerRoad& Road() {
    static const pelk::fuzz::ServerRoad road({
        {"DerivOrderBook", "InitialiseDerivOrderBook"},
        {"SpreadOrderBook", "InitialiseSPDerivOrderBook"},
        {"DerivEntry", "InitialiseDerivEntry"},
        {"MatchOrders", "InitialiseOddlotStockOrders"},
        {"ExerciseDesk", "InitialiseExerciseOrder"},
    });
    return road;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    const pelk::fuzz::ServerRoad& road = Road();
    const std::string code(kCodes[data[0] % kCodes.size()]);
    int32_t responseCode = 0;
    if ((data[1] & 2) != 0) {
        std::memcpy(&responseCode, data + 2, sizeof responseCode);
    }
    const pelk::common::ConstBytes body(data + 6, size - 6);
    if ((data[1] & 1) != 0) {
        road.Deliver(pelk::fuzz::ServerMessage(code, responseCode, body));
        return 0;
    }
    // As a router republishes: the response code, then the body.
    static const pelk::bus::Client bus;
    std::vector<uint8_t> record(4 + body.size());
    std::memcpy(record.data(), &responseCode, 4);
    std::copy(body.begin(), body.end(), record.begin() + 4);
    bus.Send(0x7F01, code.c_str(), code.c_str(), record.data(),
             static_cast<int32_t>(record.size()));
    return 0;
}
