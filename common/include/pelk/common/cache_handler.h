#pragma once
// The handler of a cache component: Initialise binds the instrument lookups before the topics are
// subscribed, so no delivery finds them unset; UnSubscribe removes every topic, and what the
// cache holds stays.

#include <cstdint>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"

namespace pelk::common {

class CacheHandler : public BusinessHandler {
public:
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override {
        AttachDispatcher();
        lookups_.Bind();
        return Subscribe();
    }
    int32_t UnInitialise() override { return UnSubscribe(); }
    // The component's log lines (type 2, subtype 2).
    void Log(std::string_view text) const { WriteLog(2, 2, text); }

protected:
    explicit CacheHandler(ScripLookups& lookups) : lookups_(lookups) {}

private:
    ScripLookups& lookups_;
};

}  // namespace pelk::common
