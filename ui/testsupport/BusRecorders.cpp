#include "testsupport/BusRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <set>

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

void BusRecorders::Subscribe(const char* topic, rec::TopicCallback callback) {
    if (std::find(topics_.begin(), topics_.end(), topic) != topics_.end()) {
        return;
    }
    ASSERT_TRUE(bus_.bound());
    ASSERT_EQ(bus_.Subscribe(id_, topic, topic, callback), 0) << topic;
    topics_.emplace_back(topic);
    const std::lock_guard lock(gKnownLock);
    KnownTopics().insert(topic);
}

BusRecorders::~BusRecorders() {
    for (const std::string& topic : topics_) {
        EXPECT_EQ(bus_.UnSubscribe(id_, topic.c_str(), topic.c_str()), 0) << topic;
    }
}

}  // namespace uitest
