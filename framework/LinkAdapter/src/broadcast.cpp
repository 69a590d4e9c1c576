// The broadcast context: choosing its addresses, joining and leaving it through LinkCore.
#include <cstdlib>

#include "adapter.h"
#include "pelk/platform/export.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/net.h"
#include "pelk/platform/registry.h"

namespace pelk::linkadapter {
namespace {

// Four numbers printed back exactly, the first from 1 to 255.
bool IsBindableQuad(const std::string& text) {
    // atoi stops at the first dot, so it yields the first number alone; a text beginning with "0."
    // gives 0 and is refused.
    return platform::IsDottedQuad(text) && std::atoi(text.c_str()) != 0;
}

// Picks the local address in order: the registry value, else the one stored earlier, and if that
// is not bindable, the host's own. An empty registry value still counts as present, so it leads to
// the host address and not to the stored one. Group and port are read anew each time.
void LoadBroadcastBinding() {
    AdapterState& s = State();
    const auto bind = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\LinkCore", "BindBCastIP");
    std::string address = bind.value_or(s.texts().bindBcastIP);
    if (!IsBindableQuad(address)) {
        address = LocalHostAddress(address);
    }
    const std::string group = settings::Text("GetMulticastIPAddress");
    s.bcastPort = settings::Int("GetMulticastIPPort");
    // Both texts change under one lock, so a reader of texts() never gets the new address with the
    // old group. The settings are fetched before, outside the lock.
    s.SetTexts([&](AdapterState::Texts& t) {
        t.bindBcastIP = address;
        t.bcastIP = group;
    });
}

}  // namespace

std::string LocalHostAddress(const std::string& current) {
    const std::string last = platform::LocalIPv4Last();
    return last.empty() ? current : last;
}

int32_t InitialiseBcast() {
    // 100 stays the result when no join is tried, for port 0 or in mode 'Y'; callers take only 0
    // as joined.
    int32_t result = 100;
    LoadBroadcastBinding();
    AdapterState& s = State();
    // A private copy, so the c_str() pointers stay valid during the call even if another thread
    // changes the texts.
    const auto t = s.texts();
    const int32_t port = s.bcastPort;
    if (port == 0) {
        platform::MessageBox(0, "Server Configuration Not Found", "Kvo", platform::MB_OK);
    } else if (s.Mode() != 'Y') {
        result = Link().InitBroadcast(s.appContext.load(), t.bindBcastIP.c_str(), t.bcastIP.c_str(),
                                      static_cast<short>(port), BroadCastCallBackImpl,
                                      !t.bcastIP.empty());
        Log("IPAddress---->" + t.bindBcastIP + "," + t.bcastIP + " lResponse -->[ " +
            std::to_string(result) + " ]End");
    }
    if (result == 0) {
        Log("InitialiseBcast() -->connected successfully  From Server [" + t.bcastIP + "][" +
            std::to_string(port) + "]");
    }
    Log("lResponse Value ---->[" + std::to_string(result) + "]  m_BcastPort Value--->[" +
        std::to_string(port) + "]");
    return result;
}

void JoinOnce() {
    // exchange sets the flag and returns its old value in one step, so of several threads arriving
    // together one joins and the others pass by.
    if (!State().bcastJoined.exchange(true)) {
        InitialiseBcast();
    }
}

// Leaves with the stored addresses and port, reading no setting anew, and does not touch
// bcastJoined.
int32_t LeaveBroadcast() {
    AdapterState& s = State();
    const auto t = s.texts();
    return Link().UNInitBroadcast(s.appContext.load(), t.bindBcastIP.c_str(), t.bcastIP.c_str(),
                                  static_cast<short>(s.bcastPort.load()), BroadCastCallBackImpl,
                                  false);
}

void BroadcastLost() {
    AdapterState& s = State();
    // Must come before RejoinBroadcast, which returns at once when it finds the flag set.
    s.bcastJoined = false;
    Log("broadcast channel lost");
    // The prices on the screen are no longer live: the dealer is told as for any lost channel.
    PublishInt("MIDWARERR", -2000);
    if (s.Mode() == 'N') {
        RejoinBroadcast(7, 5000);
    }
}

// On the lost channel's own thread, beside any other recovery: the Reconnect menu stays free,
// and whichever road joins first marks the broadcast joined for the others.
void RejoinBroadcast(int32_t attempts, int32_t pauseMs) {
    AdapterState& s = State();
    for (int32_t i = 1; i <= attempts; ++i) {
        // The exchange stands last, so the flag is claimed only when the mode fits and nothing is
        // ending. A true from it means another road has already claimed the join.
        if (s.Mode() != 'N' || s.quitting.load() || s.ended.load() ||
            s.bcastJoined.exchange(true)) {
            return;
        }
        if (InitialiseBcast() == 0) {
            PostUserMessage("Reconnected Successfully");
            Log("Broadcast -->Reconnected successfully  From Server [" + s.texts().bcastIP + "][" +
                std::to_string(s.bcastPort.load()) + "]");
            return;
        }
        // Gives the claim back, so that the next round or another road can try during the pause.
        s.bcastJoined = false;
        // With 7 attempts this message appears after the first six failures; the seventh leads to
        // the menu hint below.
        if (i < attempts) {
            PostUserMessage("Reconnection Failed");
        }
        Pause(pauseMs);
    }
    // The flag is read again because another road may have joined during the last pause.
    if (!s.bcastJoined.load() && !s.ended.load()) {
        PostUserMessage("Please Reconnect using Menu File -->Reconnect");
    }
}

void LeaveAtQuit() {
    AdapterState& s = State();
    // The host's own address comes first here, and the stored one serves only when there is none;
    // the registry is not asked.
    const std::string bind = LocalHostAddress(s.texts().bindBcastIP);
    const std::string group = settings::Text("GetMulticastIPAddress");
    s.bcastPort = settings::Int("GetMulticastIPPort");
    s.SetTexts([&](AdapterState::Texts& t) {
        t.bindBcastIP = bind;
        t.bcastIP = group;
    });
    Link().UNInitBroadcast(s.appContext.load(), bind.c_str(), group.c_str(),
                           static_cast<short>(s.bcastPort.load()), BroadCastCallBackImpl,
                           !group.empty());
}

}  // namespace pelk::linkadapter

using namespace pelk::linkadapter;

// Returns 0 whatever the join gave; the result is found only in the log lines of InitialiseBcast.
PELK_EXPORT long InitialiseBCastHandler() {
    Handler();
    InitialiseBcast();
    Log("LinkCore Initialised");
    return 0;
}

// Does not leave the broadcast; LeaveBroadcast and LeaveAtQuit do that.
PELK_EXPORT long UnInitialiseBCastHandler() {
    Handler();
    return 0;
}
