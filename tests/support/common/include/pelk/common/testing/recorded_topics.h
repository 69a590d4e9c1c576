#pragma once
// The order in which a recorder saw its topics, for tests that check what one step published.

#include <string>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"

namespace pelk::common::testing {

// The topics recorded from position `from` on, in the order they were published.
inline std::vector<std::string> TopicsFrom(const BusRecorder& recorder, size_t from) {
    std::vector<std::string> topics;
    const auto all = recorder.Messages();
    for (size_t i = from; i < all.size(); ++i) {
        topics.push_back(all[i].topic);
    }
    return topics;
}

}  // namespace pelk::common::testing
