// The component's reply roads over arbitrary bodies: the first byte picks the reply, the rest is
// its body. Nothing may be read past the body; bad bodies are dropped with one log line.
#include <cstddef>
#include <cstdint>

#include "../src/fund_orders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const pelk::common::ConstBytes body(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            fundorders::OnFundOrderResponse(body);
            break;
        case 1:
            fundorders::OnIpoOrderResponse(body);
            break;
        case 2:
            fundorders::ShowFundOrderError(body);
            break;
        case 3:
            fundorders::OnFundOrderNotification(body);
            break;
        case 4:
            fundorders::OnIpoOrderNotification(body);
            break;
        default:
            fundorders::PublishInvestorDetails(body);
            break;
    }
    return 0;
}
