/*
 * Runs the order components against a simulator on loopback. Start brings the simulator up first,
 * writes its ports into the settings and the registry, starts the libraries in a fixed order,
 * connects LinkAdapter and logs on over the host's bus. The first step that fails ends Start with
 * a reason, and the destructor undoes whatever connection was made before it stops the simulator.
 */
#include "pelk/orders/testing/order_road.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "pelk/platform/registry.h"

namespace pelk::orders::testing {

OrderRoad::OrderRoad(OrderHost& host, std::string user) : host_(host), user_(std::move(user)) {
    pelk::sim::Options o;
    o.seed = 7;
    o.controlPort = false;
    sim_ = std::make_unique<pelk::sim::Simulator>(o);
    // This road's log-on: a session for the dealer, bound to the connection that asked.
    sim_->Handle("LOGONQ", [this](pelk::sim::Request& r) {
        // The session is bound and stored before the reply goes out, so whoever sees LOGONP can
        // count on both being in place.
        auto session = sim_->CreateSession(user_);
        r.Bind(session);
        {
            const std::lock_guard lock(mutex_);
            session_ = session;
        }
        r.Reply(r.BuildReply("LOGONP", {}));
    });
}

OrderRoad::~OrderRoad() {
    if (connected_) {
        // connected_ is set only after InitialiseCPHandler returned 0, so a road whose Start
        // failed earlier skips this. The link is taken down while the simulator still runs.
        if (auto* stop = host_.Bind<long()>("LinkAdapter", "UnInitialiseCPHandler")) {
            stop();
        }
    }
    sim_->Stop();
}

bool OrderRoad::Start(std::string* error) {
    // Stores the reason when the caller asked for one and returns false in either case, so a
    // failing step can report and leave in one statement.
    const auto fail = [error](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    // The simulator fills in error itself, so its failure does not go through fail. It has to be
    // running before its ports are written into the settings below.
    if (!sim_->Start(error)) {
        return false;
    }
    sim_->Command("set notify push");
    orders_ = pelk::sim::EquityOrdersOf(*sim_);
    if (!orders_) {
        return fail("pelksim has no equity order family");
    }
    const auto& p = sim_->ports();
    host_.SetSetting("SetPrimaryIPAddress", "127.0.0.1");
    host_.SetSetting("SetPrimaryIPPort", p.primary);
    host_.SetSetting("SetBackUpIPAddress", "127.0.0.1");
    host_.SetSetting("SetBackUpIPPort", p.backup);
    host_.SetSetting("SetPriceQryIPAddress", "127.0.0.1");
    host_.SetSetting("SetPriceQryIPPort", p.nonPersistent);
    host_.SetSetting("SetReconnAttempts", 1);
    host_.SetSetting("SetReconnAttemptsInterval", 100);
    host_.SetSetting("SetConnStatus", 1);
    host_.SetSetting("SetNotifyInterval", 0);
    if (auto* flag = host_.Bind<int32_t(char)>("SettingStore", "SetPriceQryFlag")) {
        flag(priceQueryFlag_);
    }
    // The adapter points the code tables at this folder again when it starts.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_CFG",
                                (host_.root() / "cfg").string() + "/");
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                "IPAddress", "127.0.0.1");
    // The same port as SetPrimaryIPPort above, written as text because registry values here are
    // strings.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                "ConvPORT", std::to_string(p.primary));
    // The caches the order components ask first, then the components.
    for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
             {"ReplyRouter", "InitialiseReplyRouter"},
             {"NoticeRouter", "InitialiseNoticeRouter"},
             {"RequestGate", "InitialiseRequestGate"},
             {"SpreadOrderBook", "InitialiseSPDerivOrderBook"},
             {"StockOrders", "InitialiseStockOrders"},
             {"StockTradeBook", "InitialiseTradeCache"},
             {"ConversionStore", "InitialiseConversionStore"},
             {"StockOrderBook", "InitialiseOrderCache"}}) {
        if (!host_.Start(library, start)) {
            return fail(std::string(library) + " did not start");
        }
    }
    // Components from AddComponent start after the fixed list, in the order they were added, and
    // before the link connects. One added after Start has run is not started.
    for (const auto& [library, start] : components_) {
        if (!host_.Start(library, start.c_str())) {
            return fail(library + " did not start");
        }
    }
    auto* connect = host_.Bind<long()>("LinkAdapter", "InitialiseCPHandler");
    auto* notify = host_.Bind<long()>("LinkAdapter", "InitialiseNotify");
    // The null checks come first, so connect is called only when both entry points were found. It
    // must return 0 before notify may run.
    if (connect == nullptr || notify == nullptr || connect() != 0) {
        return fail("LinkAdapter did not connect");
    }
    // Set before the log-on, so the destructor disconnects even when the log-on fails.
    connected_ = true;
    notify();
    // fail returns false, so a failed log-on both stores the reason and makes Start return false.
    return LogOn() || fail("the log-on got no answer");
}

void OrderRoad::AddComponent(std::string library, std::string initialise) {
    components_.emplace_back(std::move(library), std::move(initialise));
}

// A log-on request straight onto the request topic; its reply gives RequestGate the session's
// context for every later request. The system information the program asks for next gives it
// the price-query timeout: without it the timeout is 0 and every price query counts as lost.
bool OrderRoad::LogOn() {
    // Recording begins before the first request is published, so a quick reply is not missed.
    host_.bus().Record("RESMSG");
    const auto ask = [this](const char* code, size_t bodySize) {
        // The block is a 4-byte length, a 20-byte header and the body, all zero at first. The
        // length leaves out its own four bytes: LOGONQ with a body of 483 stores 503 in a block of
        // 507 bytes.
        std::vector<uint8_t> block(4 + 20 + bodySize, 0);
        const auto length = static_cast<uint32_t>(20 + bodySize);
        std::memcpy(block.data(), &length, 4);
        // The code has the 8 bytes from offset 4 to the user at offset 12. SYSINFOQ fills them
        // exactly; a longer code would run into the user.
        std::memcpy(block.data() + 4, code, std::strlen(code));
        // The user takes at most 12 bytes, up to the body at offset 24. A longer name is cut and a
        // shorter one keeps its trailing zeros.
        std::memcpy(block.data() + 12, user_.data(), std::min<size_t>(user_.size(), 12));
        host_.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
    };
    ask("LOGONQ", 483);
    if (!host_.bus().WaitFor("RESMSG", 1)) {
        return false;
    }
    ask("SYSINFOQ", 0);
    // The wait is for 2 because the log-on reply is already among the recorded messages.
    return host_.bus().WaitFor("RESMSG", 2);
}

}  // namespace pelk::orders::testing
