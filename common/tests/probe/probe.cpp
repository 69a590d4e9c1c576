// A component built on BusinessHandler, loaded by name in the tests: it subscribes "PROBETOPIC"
// and answers each publication with a copy of its data on "PROBEREPLY".
#include <atomic>
#include <cstdint>

#include "pelk/common/business_handler.h"
#include "pelk/platform/export.h"

namespace {

std::atomic<int32_t> received{0};

// Declared ahead of the class because Subscribe takes its address, while its body needs the
// complete ProbeHandler.
int32_t OnProbeTopic(const char16_t*, const char16_t*, void* data, intptr_t length);

class ProbeHandler final : public pelk::common::BusinessHandler {
public:
    int32_t Subscribe() override { return SubscribeTopic("PROBETOPIC", &OnProbeTopic); }
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override {
        AttachDispatcher();
        return Subscribe();
    }
    int32_t UnInitialise() override {
        // The result of UnSubscribe is kept across UnInitialiseTail, so a failed unsubscribe still
        // reaches the caller after the tail has run.
        const int32_t result = UnSubscribe();
        UnInitialiseTail();
        return result;
    }
};

int32_t OnProbeTopic(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // Counted before the reply is sent, so a test that has seen "PROBEREPLY" also finds this
    // publication in CommonProbeReceived. The atomic lets the count be read from a thread other
    // than the one that delivers.
    ++received;
    pelk::common::HandlerInstance<ProbeHandler>().SendMsg("PROBEREPLY", data,
                                                          static_cast<int32_t>(length));
    return 0;
}

}  // namespace

PELK_EXPORT int32_t InitialiseCommonProbe() {
    return pelk::common::InitialiseHandler<ProbeHandler>();
}

PELK_EXPORT int32_t UnInitialiseCommonProbe() {
    return pelk::common::UnInitialiseHandler<ProbeHandler>();
}

PELK_EXPORT int32_t CommonProbeReceived() {
    return received.load();
}

PELK_EXPORT int32_t CommonProbeBusId() {
    return pelk::common::HandlerInstance<ProbeHandler>().BusId();
}
