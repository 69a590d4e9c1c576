// The risk alert envelope and its bodies, and the private news message, read arbitrary bytes.
// The first byte picks the road: an envelope whose body is read by the class of its kind, or a
// private news message. A read either fails or ends inside the bytes; what it read dumps and
// packs again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "pelk/broadcast/market.h"
#include "pelk/common/risk_alert_messages.h"

namespace {

using namespace pelk::common;
using namespace pelk::common::risk;

void Check(int end, ConstBytes in) {
    if (end > static_cast<int>(in.size())) {
        __builtin_trap();
    }
}

template <typename M>
int Read(M& m, ConstBytes in, int* offset) {
    const int end = m.Unpack(in, offset);
    Check(end, in);
    if (end >= 0) {
        std::vector<uint8_t> out(1024);
        m.Pack(out);
        std::ostringstream dump;
        m.Dump(dump);
    }
    return end;
}

void Body(int32_t kind, ConstBytes body) {
    int offset = 0;
    switch (kind) {
        case kAlertMTM: {
            TMTMAlert m;
            Read(m, body, &offset);
            break;
        }
        case kAlertCash: {
            TCashAlert m;
            Read(m, body, &offset);
            break;
        }
        case kAlertDelivery: {
            TDeliveryAlert h;
            if (Read(h, body, &offset) < 0 || h.m_NoofRecord < 0) {
                return;
            }
            TDeliveryAlert_rec r;
            for (int i = 0; i < h.m_NoofRecord; ++i) {
                if (Read(r, body, &offset) < 0) {
                    return;
                }
            }
            break;
        }
        case kAlertOpenInterestQuiet:
        case kAlertOpenInterest: {
            TOpenInterestAlert m;
            Read(m, body, &offset);
            break;
        }
        case kAlertPrice: {
            TPriceAlert m;
            Read(m, body, &offset);
            break;
        }
        case kAlertFNOMargin: {
            TFNOMarginAlert m;
            Read(m, body, &offset);
            break;
        }
        default: {
            TAdapterAlert m;
            Read(m, body, &offset);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const ConstBytes in(data + 1, size - 1);
    int offset = 0;
    if (data[0] % 2 == 0) {
        TAlertNotification e;
        if (Read(e, in, &offset) >= 0) {
            if (e.GetISerialMessage().size() != static_cast<size_t>(e.m_MsgLength)) {
                __builtin_trap();
            }
            Body(e.m_AlertType, e.GetISerialMessage());
        }
        return 0;
    }
    pelk::broadcast::TPUBNEWSQ news(pelk::broadcast::kNetwork);
    const int end = news.Unpack(in, &offset);
    Check(end, in);
    if (end >= 0 && news.GetRawData().size() > 1023) {
        __builtin_trap();
    }
    return 0;
}
