/*
 * Binds the WriteLog entry of EventJournal.dll and keeps it in one atomic pointer for the process.
 * Until BindWriteLog has succeeded, LayerWriteLog drops its text silently.
 */
#include "pelk/common/log_binding.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"

namespace pelk::common {
namespace {

std::atomic<WriteLogFn*>& LayerEntry() {
    static std::atomic<WriteLogFn*> entry{nullptr};
    return entry;
}

}  // namespace

WriteLogFn* BindWriteLog() {
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    if (journal == 0) {
        // Returns before the store, so an earlier binding stays in use.
        return nullptr;
    }
    WriteLogFn* fn = platform::BindProc<WriteLogFn>(journal, "WriteLog");
    LayerEntry().store(fn);
    return fn;
}

WriteLogFn* BoundWriteLog() {
    return LayerEntry().load();
}

void LayerWriteLog(int32_t type, int32_t severity, std::string_view text) {
    if (WriteLogFn* fn = BoundWriteLog()) {
        // The copy supplies the terminating zero that a string_view need not have.
        fn(type, severity, std::string(text).c_str());
    }
}

int32_t JournalTraceLevel() {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\LOG", "Log_Trace");
    // Text without a leading number and negative levels both give 0.
    return text ? std::max(0, static_cast<int32_t>(std::strtol(text->c_str(), nullptr, 10))) : 0;
}

}  // namespace pelk::common
