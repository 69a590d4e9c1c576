/*
 * Holds one process-wide object through which code sends bus messages, writes log lines and posts
 * window messages. The function pointers are atomics loaded on each call, while the folder and
 * graph values share one mutex. Until a publisher or writer is installed, Publish returns 100 and
 * Log drops the line.
 */
#include "state.h"

#include "pelk/platform/window.h"

namespace scripmaster {

Component& Component::Get() {
    static Component component;
    return component;
}

void Component::SetPublisher(Publisher publisher) {
    publisher_.store(publisher);
}

void Component::SetWriter(Writer writer, int32_t traceLevel) {
    writer_.store(writer);
    traceLevel_.store(traceLevel, std::memory_order_relaxed);
}

int32_t Component::Publish(std::string_view topic, const void* data, int32_t length) const {
    // Loaded once, so the null test and the call see the same pointer even if SetPublisher runs in
    // between.
    const Publisher publisher = publisher_.load(std::memory_order_acquire);
    return publisher != nullptr ? publisher(topic, data, length) : 100;
}

void Component::Log(int32_t type, std::string_view text) const {
    // At the initial level 3, type 2 passes while types 5 and 10 stop here.
    if (!LogAdmits(type)) {
        return;
    }
    if (const Writer writer = writer_.load(std::memory_order_acquire)) {
        writer(type, text);
    }
}

void Component::PostNotify(int32_t code, int32_t serviceId) const {
    static const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    platform::PostMessage(clientWindow.load(std::memory_order_relaxed), notify,
                          static_cast<uintptr_t>(code), static_cast<intptr_t>(serviceId));
}

std::string Component::StatsFolder() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the caller's text survives a later SetStatsFolder.
    return statsFolder_;
}

void Component::SetStatsFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    statsFolder_ = std::move(folder);
}

std::string Component::GraphName() const {
    std::lock_guard lock(mutex_);
    return graphName_;
}

bool Component::GraphEnded() const {
    std::lock_guard lock(mutex_);
    return graphEnded_;
}

void Component::SetGraph(std::string name, bool ended) {
    std::lock_guard lock(mutex_);
    graphName_ = std::move(name);
    graphEnded_ = ended;
}

void Component::EndGraph() {
    std::lock_guard lock(mutex_);
    graphEnded_ = true;
}

}  // namespace scripmaster
