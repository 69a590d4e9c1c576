// The log-on road's server answers through ReplyRouter into LoginGate: LOGONP plain or
// zlib-wrapped as the servers send it, the password change and log-off replies, the start-of-day
// replies, and the user-status and forced log-off notices inside a notification reply.
// Input: byte 0 picks the code, byte 1 is a switch (bit 0 compresses the body, bit 1 takes the
// response code from bytes 2 to 5), the body follows from byte 6.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/logon_messages.h"
#include "pelk/common/notify_messages.h"
#include "pelk/dispatcher/client.h"
#include "pelk/fuzz/server_road.h"

namespace {

using pelk::common::ConstBytes;

constexpr std::array<std::string_view, 10> kCodes = {
    "LOGONP",   "CHGPWDP", "LOGOFFP",  "SYSPRMRP", "INSTAPIP",
    "SYSINFOP", "MRNGPRP", "USERNAMP", "USRSTANO", "FRLOGFNO",
};
// Pushed inside a notification reply rather than as replies of their own.
constexpr size_t kFirstNotice = 8;

const pelk::fuzz::ServerRoad& Road() {
    static const pelk::fuzz::ServerRoad road({
        {"LoginGate", "InitialiseLoginGate"},
    });
    return road;
}

// One notification reply holding the record; each continues the chain of the one before.
std::vector<uint8_t> Notice(std::string_view code, ConstBytes record) {
    static int32_t key = 0;
    pelk::common::TNotifyResponse head;
    head.SetStartConfKey("K" + std::to_string(key));
    head.SetEndConfKey("K" + std::to_string(++key));
    head.SetNumOfRec(1);
    std::vector<uint8_t> body(pelk::common::kNotifyResponseSize + pelk::common::kNotifyEntriesSize +
                              record.size());
    int at = head.Pack(body);
    pelk::common::TNotifyEntries entry;
    entry.SetAppMsgType(code);
    entry.SetRecordSize(static_cast<int32_t>(record.size()));
    at += entry.Pack(pelk::common::MutableBytes(body).subspan(static_cast<size_t>(at)));
    std::copy(record.begin(), record.end(), body.begin() + at);
    return pelk::fuzz::ServerMessage("NOTIFREP", 0, body);
}

template <typename M>
std::vector<uint8_t> Packed(const M& m) {
    std::vector<uint8_t> out(2048);
    out.resize(static_cast<size_t>(std::max(0, m.Pack(out))));
    return out;
}

int32_t Taken(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

// LoginGate takes the system parameters, the instrument list and the system information only
// while it waits for them: the chain is walked up to the picked reply, so that its decoder runs.
void AskFor(std::string_view code) {
    static const pelk::bus::Client bus;
    constexpr int32_t kGateId = 0x7F01;
    // The requests are taken, as RequestGate takes them.
    static const bool subscribed = bus.Subscribe(kGateId, "PELKRETQ", "PELKRETQ", Taken) == 0;
    if (!subscribed || (code != "SYSPRMRP" && code != "INSTAPIP" && code != "SYSINFOP")) {
        return;
    }
    pelk::common::TLogonResponse accepted;
    accepted.SetUserName("DEALER01");
    accepted.SetUserNo("U0000001");
    accepted.SetLogUserStatus(0);
    accepted.SetProductMap(0x0010);
    Road().Deliver(pelk::fuzz::ServerMessage("LOGONP", 0, Packed(accepted)));
    if (code == "SYSPRMRP") {
        return;
    }
    pelk::common::TRegistryInfoRsp parameters;
    parameters.SetInstrumentationFlag(code == "INSTAPIP" ? 'Y' : 'N');
    Road().Deliver(pelk::fuzz::ServerMessage("SYSPRMRP", 0, Packed(parameters)));
    const int32_t zero = 0;
    bus.Send(kGateId, "RECONNSUC", "RECONNSUC", &zero, sizeof zero);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    const size_t pick = data[0] % kCodes.size();
    const bool compress = (data[1] & 1) != 0;
    int32_t responseCode = 0;
    if ((data[1] & 2) != 0) {
        std::memcpy(&responseCode, data + 2, sizeof responseCode);
    }
    const ConstBytes body(data + 6, size - 6);
    if (pick >= kFirstNotice) {
        Road().Deliver(Notice(kCodes[pick], body));
    } else {
        AskFor(kCodes[pick]);
        Road().Deliver(pelk::fuzz::ServerMessage(kCodes[pick], responseCode, body, compress));
    }
    return 0;
}
