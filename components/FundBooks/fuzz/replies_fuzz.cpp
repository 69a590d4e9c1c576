// The reply dispatch over arbitrary bodies: the first byte picks the book that waits (by the
// question asked before), the rest is the IPOQRYRP body behind a response code of 0. Nothing
// may be read past the body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../src/fund_books.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"

namespace {

void Ask(int32_t kind, int32_t segment, bool systematic) {
    ::platform::Bstr blank(" ");
    ::platform::Bstr client("INV0001");
    pelk::records::FundQueryRec q{};
    q.QueryKind = kind;
    q.Segment = segment;
    q.IpoStatus = 16;
    q.PaymentMode = 5;
    q.ClientType = 2;
    q.Symbol = q.IssueName = q.SchemeName = q.OrderNo = q.ResumeNo = q.ResumeTime =
        q.ExchangeRefNo = q.ZeroHoldFlag = blank.get();
    q.ClientCode = client.get();
    ::platform::Bstr topic(systematic ? "MFSYSORDBK" : "UIIPOQRYRQ");
    if (systematic) {
        fundbooks::OnSystematicRequest(topic.get(), topic.get(), &q, sizeof q);
    } else {
        fundbooks::OnBookQuery(topic.get(), topic.get(), &q, sizeof q);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    switch (data[0] % 5) {
        case 0:
            Ask(1, 9, false);
            break;
        case 1:
            Ask(1, 7, false);
            break;
        case 2:
            Ask(4, 7, false);
            break;
        case 3:
            Ask(13, 9, true);
            break;
        default:
            break;  // nothing waits
    }
    std::vector<uint8_t> reply(4 + size - 1, 0);
    std::memcpy(reply.data() + 4, data + 1, size - 1);
    ::platform::Bstr topic("IPOQRYRP");
    fundbooks::OnQueryReply(topic.get(), topic.get(), reply.data(),
                            static_cast<intptr_t>(reply.size()));
    return 0;
}
