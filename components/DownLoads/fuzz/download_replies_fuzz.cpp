// The start-of-day download blocks and the instrument information answers through ReplyRouter
// into DownLoads, as the link delivers them. Input: byte 0 picks the code, byte 1 is a switch
// (bit 0 compresses the body, bit 1 takes the response code from bytes 2 to 5), the body
// follows from byte 6.
//
// The chain takes only the block its request waits for: before a download block, a download is
// started and the stages before the block's are ended with their last blocks.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "pelk/common/download_messages.h"
#include "pelk/fuzz/server_road.h"
#include "pelk/records/downloads.h"

namespace {

namespace pc = pelk::common;

constexpr std::array<std::string_view, 8> kCodes = {
    "ORBDLDRP", "TRDDLDRP", "PRNEWDRP", "ALTDLDRP", "CTODDWNP", "INSINFOP", "FNOINFOP", "SPDINFOP",
};
// The download stages in the chain's order (alerts follow the conversions once "ALERTDLD" came).
constexpr std::array<std::string_view, 5> kChain = {"ORBDLDRP", "TRDDLDRP", "CTODDWNP", "ALTDLDRP",
                                                    "PRNEWDRP"};

const pelk::fuzz::ServerRoad& Road() {
    static const pelk::fuzz::ServerRoad road({
        {"DownLoads", "InitialiseDownLoads"},
    });
    static const bool alerts = [] {
        const int32_t zero = 0;
        road.Publish("ALERTDLD", &zero, sizeof zero);
        return true;
    }();
    static_cast<void>(alerts);
    return road;
}

std::vector<uint8_t> Packed(const pc::TBaseMessage& m) {
    std::vector<uint8_t> out(1024);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The last block of a stage, without records.
std::vector<uint8_t> LastBlock(std::string_view code) {
    if (code == "CTODDWNP") {
        pc::Tconverttodeliveryresponse block;
        block.SetEndOfBlock(' ');
        return Packed(block);
    }
    if (code == "ALTDLDRP") {
        pc::TAlertDownloadResponse block;
        block.SetEnd_Block(' ');
        return Packed(block);
    }
    pc::TDownLoadResponse block;
    block.SetQueryType(code == "ORBDLDRP"   ? pc::kQueryOrders
                       : code == "TRDDLDRP" ? pc::kQueryTrades
                                            : pc::kQueryNews);
    block.SetEndOfBlock(' ');
    return Packed(block);
}

void LeadTo(std::string_view code) {
    bool stage = false;
    for (const std::string_view c : kChain) {
        stage = stage || c == code;
    }
    if (!stage) {
        return;
    }
    pelk::records::DownloadTriggerRec trigger{};
    std::memcpy(trigger.ClientId, "DEALER01", 8);
    Road().Publish("ORBDLDRQ", &trigger, sizeof trigger);
    for (const std::string_view c : kChain) {
        if (c == code) {
            return;
        }
        Road().Deliver(pelk::fuzz::ServerMessage(c, 0, LastBlock(c)));
    }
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
    LeadTo(code);
    Road().Deliver(pelk::fuzz::ServerMessage(
        code, responseCode, pelk::common::ConstBytes(data + 6, size - 6), compress));
    return 0;
}
