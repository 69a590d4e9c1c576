#pragma once
// The topic callbacks of the instrument master: the market windows' requests, the live feed
// and the small topics of the frame.

#include <cstdint>

#include "pelk/records/framework.h"

namespace scripmaster {

struct TopicHandler {
    const char* topic;
    pelk::records::TopicCallback callback;
};

// The 22 subscriptions, in the order of subscription.
const TopicHandler* Subscriptions(int32_t* count);

// The settings the requests read, bound from SettingStore by the start-up.
struct RequestSettings {
    const char* (*uniqueUserId)() = nullptr;
    char (*priceQueryFlag)() = nullptr;
    char (*queryType)() = nullptr;
    int32_t (*queryTypeVb)() = nullptr;
};
void SetRequestSettings(const RequestSettings& settings);

// The graph timer: writes the queued chart ticks and answers the price chart.
void GraphTimer();

}  // namespace scripmaster
