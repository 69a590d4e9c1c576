// The start-of-day download blocks and the instrument information answers through ReplyRouter
// into DownLoads, as the link delivers them. Input: byte 0 picks the code, byte 1 is a switch
// (bit 0 compresses the body, bit 1 takes the response code from bytes 2 to 5), the body
// follows from byte 6.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pelk/fuzz/server_road.h"

namespace {

constexpr std::array<std::string_view, 8> kCodes = {
    "ORBDLDRP", "TRDDLDRP", "PRNEWDRP", "ALTDLDRP", "CTODDWNP", "INSINFOP", "FNOINFOP", "SPDINFOP",
};

const pelk::fuzz::ServerRoad& Road() {
    static const pelk::fuzz::ServerRoad road({
        {"DownLoads", "InitialiseDownLoads"},
    });
    return road;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    const std::string_view code = kCodes[data[0] % kCodes.size()];
    const bool compress = (data[1] & 1) != 0;
    int32_t responseCode = 0;
    if ((data[1] & 2) != 0) {
        std::memcpy(&responseCode, data + 2, sizeof responseCode);
    }
    Road().Deliver(pelk::fuzz::ServerMessage(
        code, responseCode, pelk::common::ConstBytes(data + 6, size - 6), compress));
    return 0;
}
