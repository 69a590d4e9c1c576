#pragma once
// What the depth windows and the quick watch need of their neighbours, behind one interface so
// that tests record the calls and the program binds the real services: ScripMaster's depth
// queue, the bus snapshot and send, and the log.

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "pelk/records/instruments.h"

namespace depth {

// One pulled depth record with the buffers its six level lists are copied into.
struct PulledDepth {
    PulledDepth();
    PulledDepth(const PulledDepth&) = delete;
    PulledDepth& operator=(const PulledDepth&) = delete;
    pelk::records::DepthUpdateRec rec{};
    std::array<std::array<char, pelk::records::kDepthListCapacity + 1>, 6> lists{};
};

class DepthFeed {
public:
    virtual ~DepthFeed() = default;
    // MarketWatchCallBack: status is the count still queued, -1 when nothing was delivered.
    virtual int32_t Pull(int32_t id, PulledDepth& record, int32_t& status) = 0;
    // The same queue for an IPO depth window; the record's five quantity buffers are the
    // caller's.
    virtual int32_t PullIpo(int32_t id, pelk::records::IpoQuoteRec& record, int32_t& status);
    virtual int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) = 0;
    virtual int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) = 0;
};

DepthFeed& Feed();
// Tests install their own; null restores the program's. Returns the one replaced.
DepthFeed* InstallFeed(DepthFeed* feed);

// Pulls every record queued for the window, handing each to `take`; true when one came.
bool DrainQueue(int32_t handle,
                const std::function<void(const pelk::records::DepthUpdateRec&)>& take);

// "RMFILTER" for a window: the 4-byte record of its handle.
void RemoveFilter(int32_t handle);
// The same, said in the log first with the window's caption.
void RemoveFilterLogged(int32_t handle, const QString& caption);

// The user's answer whether the changed layout of a depth grid is saved.
bool AskSaveLayout();

}  // namespace depth
