#pragma once
// Helpers of the query components' tests on the bus: replies published as ReplyRouter
// republishes them, the end records of "UIQURYEND", and request bodies read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"

namespace pelk::orders::testing {

// Raw reply bytes behind the response code.
inline int32_t PublishRawReply(OrderHost& host, std::string_view code,
                               const std::vector<uint8_t>& body, int32_t responseCode = 0) {
    std::vector<uint8_t> block(4);
    std::memcpy(block.data(), &responseCode, 4);
    block.insert(block.end(), body.begin(), body.end());
    return host.Publish(code, block.data(), static_cast<int32_t>(block.size()));
}

// A reply as ReplyRouter republishes it: the response code, then the packed body.
inline int32_t PublishReply(OrderHost& host, std::string_view code,
                            const pelk::common::TBaseMessage& body, int32_t responseCode = 0) {
    std::vector<uint8_t> packed(6144, 0);
    const int n = body.Pack(packed);
    EXPECT_GT(n, 0);
    packed.resize(static_cast<size_t>(std::clamp(n, 0, 6144)));
    return PublishRawReply(host, code, packed, responseCode);
}

// The query numbers published on "UIQURYEND" so far.
inline std::vector<int32_t> QueryEnds(OrderHost& host) {
    std::vector<int32_t> out;
    for (const auto& data : host.bus().Received("UIQURYEND")) {
        int32_t n = 0;
        std::memcpy(&n, data.data(), std::min<size_t>(4, data.size()));
        out.push_back(n);
    }
    return out;
}

// A request body unpacked into its message class.
template <typename Message>
Message RequestBody(const Request& request) {
    Message m;
    int offset = 0;
    EXPECT_GT(m.Unpack(pelk::common::AsBytes(request.body.data(), request.body.size()), &offset),
              0);
    return m;
}

}  // namespace pelk::orders::testing
