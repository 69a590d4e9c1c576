// A component built with tracked allocation, loaded by name in the tests of the leak registry.
#include <cstdint>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/platform/export.h"

namespace {

class LeakProbeHandler final : public pelk::common::BusinessHandler {
public:
    int32_t Subscribe() override { return 0; }
    int32_t UnSubscribe() override { return 0; }
    int32_t Initialise() override { return 0; }
    int32_t UnInitialise() override { return UnInitialiseTail(); }
};

std::vector<void*>& Blocks() {
    static std::vector<void*>* const blocks = new std::vector<void*>();
    return *blocks;
}

}  // namespace

PELK_EXPORT int32_t InitialiseCommonLeakProbe() {
    return pelk::common::InitialiseHandler<LeakProbeHandler>();
}

// Allocates a tracked block recorded at this file and line.
PELK_EXPORT int32_t CommonLeakProbeAllocate() {
    const pelk::common::CallSite where;
    Blocks().push_back(pelk::common::TrackedNew(16, where.file, where.line));
    return static_cast<int32_t>(Blocks().size());
}

PELK_EXPORT int32_t CommonLeakProbeFreeOne() {
    if (Blocks().empty()) {
        return -1;
    }
    ::operator delete(Blocks().back());
    Blocks().pop_back();
    return 0;
}

// A block of the ordinary allocation, freed through the same operator delete.
PELK_EXPORT int32_t CommonLeakProbeUntracked() {
    delete new int(7);
    return 0;
}

PELK_EXPORT int32_t CommonLeakProbeLive() {
    return static_cast<int32_t>(pelk::common::LeakRegistry::Instance().LiveCount());
}

PELK_EXPORT int32_t CommonLeakProbeReport(pelk::common::WriteLogFn* writeLog) {
    pelk::common::LeakRegistry::Instance().Report(writeLog);
    return 0;
}
