#pragma once
// Recording consumers a test puts on the bus, which end with the object (a fixture member), so
// a later test in the same process does not find them taking its requests. The bus still keeps
// the pair: once subscribed, a send to it answers 0 with nobody there rather than 100 "never
// subscribed", so a test of what a window does when nobody takes its request can only run in a
// process where the pair is new (NewToTheBus); ctest gives every test its own process.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/records/framework.h"

namespace uitest {

class BusRecorders {
public:
    explicit BusRecorders(int32_t id) : id_(id) {}
    ~BusRecorders();
    BusRecorders(const BusRecorders&) = delete;
    BusRecorders& operator=(const BusRecorders&) = delete;

    // Subscribes the callback to the topic (the key is the topic) once; fails the test when the
    // bus refuses.
    void Subscribe(const char* topic, pelk::records::TopicCallback callback);

    // True when no recorder of this process subscribed the topic yet; otherwise false, with a
    // line saying which checks the test leaves out.
    static bool NewToTheBus(const char* topic);

private:
    pelk::bus::Client bus_;
    int32_t id_;
    std::vector<std::string> topics_;
};

}  // namespace uitest
