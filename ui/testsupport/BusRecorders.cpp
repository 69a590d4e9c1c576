#include "testsupport/BusRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <set>

#include "pelk/platform/library.h"

namespace uitest {

namespace rec = pelk::records;

namespace {

std::mutex gKnownLock;
std::set<std::string>& KnownTopics() {
    static std::set<std::string> topics;
    return topics;
}

}  // namespace

bool BusRecorders::NewToTheBus(const char* topic) {
    const std::lock_guard lock(gKnownLock);
    if (KnownTopics().count(topic) == 0) {
        return true;
    }
    std::cout << "[   NOTE   ] " << topic
              << " was subscribed by an earlier test of this process: the checks of a request"
                 " nobody takes are left out\n";
    return false;
}

uint32_t BusRecorders::Bus() {
    if (bus_ == 0) {
        bus_ = platform::LoadLibrary("Dispatcher.dll");
    }
    return bus_;
}

void BusRecorders::Subscribe(const char* topic, rec::TopicCallback callback) {
    if (std::find(topics_.begin(), topics_.end(), topic) != topics_.end()) {
        return;
    }
    const uint32_t bus = Bus();
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    ASSERT_NE(subscribe, nullptr);
    ASSERT_EQ(subscribe(&id_, &topic, &topic, callback), 0) << topic;
    topics_.emplace_back(topic);
    const std::lock_guard lock(gKnownLock);
    KnownTopics().insert(topic);
}

BusRecorders::~BusRecorders() {
    if (topics_.empty()) {
        return;
    }
    auto* unsubscribe = platform::BindProc<rec::UnSubscribeTopicFn>(bus_, "UnSubscribeTopic");
    for (const std::string& topic : topics_) {
        const char* t = topic.c_str();
        EXPECT_EQ(unsubscribe(&id_, &t, &t), 0) << topic;
    }
    platform::FreeLibrary(bus_);
}

}  // namespace uitest
