#pragma once
// What the option chain needs of its neighbours, behind one interface so that tests record the
// calls and the program binds the real services: ScripMaster's chain queue, the bus snapshot
// and send, and the trace log.

#include <QString>

#include <array>
#include <cstdint>

#include "pelk/records/instruments.h"

namespace options {

// One pulled chain record with the buffers its seven texts are copied into; each pull starts
// from buffers of blanks.
struct PulledChain {
    PulledChain();
    PulledChain(const PulledChain&) = delete;
    PulledChain& operator=(const PulledChain&) = delete;
    // Blanks with their end, as the record's texts are handed out before every pull.
    void ResetTexts();
    pelk::records::OptionChainRec rec{};
    std::array<std::array<char, pelk::records::kOptionSymbolCapacity + 1>, 7> texts{};
};

class ChainFeed {
public:
    virtual ~ChainFeed() = default;
    // MarketWatchCallBack: status is the count still queued, -1 when nothing was delivered.
    virtual int32_t Pull(int32_t id, PulledChain& record, int32_t& status) = 0;
    virtual int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) = 0;
    virtual int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) = 0;
    virtual bool Subscribe(int32_t id, const char* topic) = 0;
    // One trace line of type 2.
    virtual void Trace(const QString& line) = 0;
};

ChainFeed& Feed();
// Tests install their own; null restores the program's. Returns the one replaced.
ChainFeed* InstallFeed(ChainFeed* feed);

}  // namespace options
