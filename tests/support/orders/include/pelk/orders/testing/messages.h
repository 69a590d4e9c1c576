#pragma once
// The order tests' small helpers: a record read from a publication, a request body unpacked,
// and a server reply published as the routers deliver it (the response code, then the body).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"

namespace pelk::orders::testing {

template <typename Rec>
Rec RecordAs(const std::vector<uint8_t>& bytes) {
    Rec r{};
    EXPECT_GE(bytes.size(), sizeof r);
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

template <typename Message>
Message UnpackedAs(const std::vector<uint8_t>& body) {
    Message m;
    int offset = 0;
    EXPECT_GT(m.Unpack(common::AsBytes(body.data(), body.size()), &offset), 0);
    return m;
}

inline void PublishReply(OrderHost& host, std::string_view code, const common::TBaseMessage& body,
                         int32_t responseCode = 0) {
    std::vector<uint8_t> block(4 + 6144, 0);
    std::memcpy(block.data(), &responseCode, 4);
    const int n = body.Pack(common::AsWritableBytes(block.data() + 4, 6144));
    ASSERT_GT(n, 0);
    block.resize(4 + static_cast<size_t>(n));
    host.Publish(code, block.data(), static_cast<int32_t>(block.size()));
}

}  // namespace pelk::orders::testing
