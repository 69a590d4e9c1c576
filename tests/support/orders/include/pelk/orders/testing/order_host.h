#pragma once
// The test host of the order and cache components: a private PELK_ROOT with the generated small
// universe written as master files, SettingStore seeded for a dealer log-on, ScripMaster loaded
// by name and initialised, a headless "Client" window on the test's thread that records every
// NOTIFY, and a recorder of bus publications. Components are loaded by name and started
// through their Initialise export, as the main program does.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/common/lookups.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/gen/masters.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::orders::testing {

inline constexpr int32_t kSessionDate = 20240115;
inline constexpr const char* kDealer = "DEALER01";

struct Notify {
    uint32_t window;
    int32_t code;
};

// One line for the message window ("UIORDADDRSP"), its text copied during the delivery.
struct Line {
    int32_t kind;
    std::string text;
};

// A request as it left on "PELKRETQ": the transport block's code, client and body.
struct Request {
    std::string code;
    std::string client;
    std::vector<uint8_t> body;
    size_t published = 0;  // the bus length of the block
    size_t declared = 0;   // its leading length word
};

class OrderHost {
public:
    // segmentsEnabled: the F&O, currency, NCD and MCD switches of the settings store.
    explicit OrderHost(bool segmentsEnabled = true);
    ~OrderHost();
    OrderHost(const OrderHost&) = delete;
    OrderHost& operator=(const OrderHost&) = delete;

    const pelk::gen::Universe& universe() const { return universe_; }
    // The n-th instrument of a segment.
    const pelk::gen::Instrument& Pick(pelk::gen::Segment segment, size_t n = 0) const;
    // The unique symbol ScripMaster keeps for an instrument.
    std::string Unique(const pelk::gen::Instrument& instrument) const;
    // The symbol an equity window sends: "<symbol> (<series>)".
    static std::string WindowSymbol(const pelk::gen::Instrument& instrument);
    const pelk::common::ScripLookups& scrip() const { return scrip_; }

    // Loads a library by name and calls its no-argument export; false when either is missing.
    bool Start(std::string_view library, const char* initialise);
    template <typename Fn>
    Fn* Bind(std::string_view library, const char* name) const {
        return platform::BindProc<Fn>(platform::LoadLibrary(library), name);
    }

    pelk::common::testing::BusRecorder& bus() { return bus_; }
    // Publishes a record on a topic through the bus (the main program's road).
    int32_t Publish(std::string_view topic, const void* data, int32_t length) {
        return bus_.Publish(topic, data, length);
    }
    // GetSnapshot under the Client window's identifier with a row callback.
    int32_t Snapshot(std::string_view topic, const void* data, int32_t length,
                     records::SnapshotRowCallback callback) const;

    // The lines for the message window, in the order they were published.
    std::vector<Line> Lines() const;
    void ClearLines();
    // The requests published on "PELKRETQ" so far.
    std::vector<Request> Requests() const;

    uint32_t client() const { return client_; }
    // Runs the NOTIFYs queued to the Client window and returns every one seen so far.
    std::vector<Notify> Notifies();
    // Pumps until at least n NOTIFYs with the code arrived, or the timeout passes.
    bool WaitNotifies(int32_t code, size_t n,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
    size_t CountNotifies(int32_t code);

    const std::filesystem::path& root() const { return root_.path(); }

    // A settings store setter, bound by name.
    void SetSetting(const char* name, int32_t value) const;
    void SetSetting(const char* name, const char* value) const;

private:
    pelk::testing::TempRoot root_;
    pelk::gen::Universe universe_;
    pelk::common::ScripLookups scrip_;
    pelk::common::testing::BusRecorder bus_;
    uint32_t client_ = 0;
    uint32_t notifyMessage_ = 0;
    std::mutex mutex_;
    std::vector<Notify> notifies_;
};

// A platform string the test keeps alive for the duration of a publish.
class Texts {
public:
    char16_t* operator()(std::string_view text) {
        texts_.emplace_back(text);
        return texts_.back().get();
    }

private:
    std::vector<platform::Bstr> texts_;
};

}  // namespace pelk::orders::testing
