// The start-of-day download replies and the instrument information replies read arbitrary
// bytes: the first byte picks the reply, the rest is its body. A read either fails or stops
// inside the bytes; what it read dumps and packs again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "pelk/common/download_messages.h"
#include "pelk/common/instrument_info.h"

namespace {

using namespace pelk::common;

void Check(int end, ConstBytes body) {
    if (end > static_cast<int>(body.size())) {
        __builtin_trap();
    }
}

// "ORBDLDRP", "TRDDLDRP", "PRNEWDRP".
void DownloadBlock(ConstBytes body) {
    TDownLoadResponse block;
    int offset = 0;
    const int end = block.UnpackInPlace(body, &offset);
    Check(end, body);
    if (end < 0) {
        return;
    }
    std::vector<uint8_t> out(8192);
    block.Pack(out);
    std::ostringstream dump;
    block.Dump(dump);
}

// "CTODDWNP".
void ConversionBlock(ConstBytes body) {
    Tconverttodeliveryresponse block;
    int offset = 0;
    const int end = block.Unpack(body, &offset);
    Check(end, body);
    if (end >= 0) {
        std::vector<uint8_t> out(3 + 61 * block.RecordCount());
        if (block.Pack(out) <= 0) {
            __builtin_trap();
        }
        std::ostringstream dump;
        block.Dump(dump);
    }
}

// "ALTDLDRP": the header, then its records one after the other.
void AlertBlock(ConstBytes body) {
    TAlertDownloadResponse header;
    int offset = 0;
    if (header.UnpackAt(body, &offset) < 0) {
        return;
    }
    TAlertDownloadResponse_Rec rec;
    for (int16_t i = 0; i < header.GetNoofRecords(); ++i) {
        const int end = rec.UnpackAt(body, &offset);
        Check(end, body);
        if (end < 0) {
            return;
        }
        if (rec.GetMsg().size() != static_cast<size_t>(rec.GetMsgLength())) {
            __builtin_trap();
        }
    }
}

// "INSINFOP": the header and the records its report type names.
void InstrumentInfo(ConstBytes body) {
    TSecurityInfoResp head;
    TInstrInfoStructResp info;
    TInstStatStructResp stats;
    int offset = 0;
    if (head.Unpack(body, &offset) < 0) {
        return;
    }
    const int32_t type = head.GetReportType();
    if ((type == 0 || type == 2) && info.Unpack(body, &offset) < 0) {
        return;
    }
    if (type == 1 || type == 2) {
        Check(stats.Unpack(body, &offset), body);
    }
}

template <typename Msg>
void Single(ConstBytes body) {
    Msg msg;
    int offset = 0;
    const int end = msg.UnpackInPlace(body, &offset);
    Check(end, body);
    if (end >= 0) {
        std::array<uint8_t, 1024> out{};
        if (msg.Pack(out) <= 0) {
            __builtin_trap();
        }
    }
}

using Runner = void (*)(ConstBytes);
constexpr Runner kRunners[] = {
    &DownloadBlock,
    &ConversionBlock,
    &AlertBlock,
    &InstrumentInfo,
    &Single<TContractDetailRsp>,
    &Single<TSpreadContractRsp>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    kRunners[data[0] % std::size(kRunners)](ConstBytes(data + 1, size - 1));
    return 0;
}
