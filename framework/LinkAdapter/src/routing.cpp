// Request routing: the transport topics RequestGate publishes go to LinkCore on the persistent
// or the non-persistent context, or to PriceStream; and the few control topics.
#include <string.h>

#include <cstring>
#include <vector>

#include "adapter.h"
#include "pelk/platform/bstr.h"

namespace pelk::linkadapter {
namespace {

using Callback = int32_t (*)(const char16_t*, const char16_t*, void*, intptr_t);

// The payload of a framed block: u32 L in host order, then L bytes. Null when the block is
// shorter than it says or too long for a send.
struct Block {
    // Points into the publisher's buffer right after the length, so it holds only while the
    // delivery runs; SendLogon makes its own copy.
    unsigned char* payload = nullptr;
    short length = 0;
    std::string code;
};

// Fills out only when it returns true. A refused block is logged and goes no further, and its
// handler still returns 0.
bool ReadBlock(void* data, intptr_t len, Block& out) {
    if (data == nullptr || len < 4) {
        Log("transport block of " + std::to_string(len) + " bytes ignored");
        return false;
    }
    uint32_t l = 0;
    std::memcpy(&l, data, 4);
    // L may be smaller than what follows it but not larger: a block of 10 bytes can carry L = 6,
    // while L = 7 is refused. The limit 32767 is the largest short, so the cast below cannot turn
    // the length negative. The test of len above keeps len - 4 from going below zero.
    if (l == 0 || l > static_cast<uint32_t>(len - 4) || l > 32767) {
        Log("transport block with length " + std::to_string(l) + " in " + std::to_string(len) +
            " bytes ignored");
        return false;
    }
    out.payload = static_cast<unsigned char*>(data) + 4;
    out.length = static_cast<short>(l);
    // The code is the first 8 payload bytes, cut at the first NUL. A code of full length such as
    // PRICQRYP has no terminator, so strnlen is bounded by 8 and by L to stay inside the payload.
    const size_t n = std::min<size_t>(8, l);
    out.code.assign(reinterpret_cast<const char*>(out.payload),
                    strnlen(reinterpret_cast<const char*>(out.payload), n));
    return true;
}

// 'Y' needs both conditions: NSYSINFOQ has arrived and the setting is not 0. The setting is read
// anew for each request, so a change counts from the next one.
char ModeA() {
    return State().sysInfoSeen && settings::Int("GetNotifyInterval") != 0 ? 'Y' : 'N';
}

// Unlike ModeA, this takes the interval kept in the adapter's state and does not wait for
// NSYSINFOQ.
char ModeB() {
    return State().notifyInterval != 0 ? 'Y' : 'N';
}

void SendPersistent(const Block& b, char first, char second) {
    AdapterState& s = State();
    void* ctx = s.appContext.load();
    // This test stands before the one for quitting, so a lost context is published as -1000 even
    // after the quit. With a context, a request after the quit is dropped silently.
    if (ctx == nullptr) {
        PublishInt("MIDWARERR", -1000);
        return;
    }
    if (s.quitting) {
        return;
    }
    Link().SendMessageA(ctx, first, second, b.payload, b.length, ClientCallBackImpl);
    // The handle is read again because it can be cleared while the send runs; the user is then
    // told at once and not at the next request.
    if (s.appContext.load() == nullptr) {
        PostUserMessage("Channel Disconnected.. (Trying to Reconnect)");
    }
}

void SendNonPersistent(const Block& b, char first, char second) {
    AdapterState& s = State();
    if (s.quitting) {
        return;
    }
    const char mode = s.Mode();
    // An open context wins over the mode. Only without one does 'S' lead to PriceStream and 'Y' to
    // the user's line; in another mode the request is dropped without a message.
    if (void* ctx = s.npAppContext.load()) {
        Link().SendMessageA(ctx, first, second, b.payload, b.length, ClientCallBackImpl);
        // Arms the message below again: the exchange there clears the flag, so three requests in a
        // row without a context post one line, not three.
        s.npChannelUp = true;
    } else if (mode == 'S') {
        if (pricestream::Present()) {
            pricestream::Send(b.payload, b.length);
            Log("Requst sent to PriceStream");
        }
    } else if (mode == 'Y' && s.npChannelUp.exchange(false)) {
        PostUserMessage("Channel Disconnected.. [ Trying to Reconnect ]");
    }
}

// Does not look at quitting, so a log-on block still goes out after UIAPPQUIT, when the other
// sends have stopped.
void SendLogon(const Block& b) {
    AdapterState& s = State();
    void* ctx = s.appContext.load();
    // The send works on a private copy, so the publisher's buffer is not touched and the copy can
    // be wiped afterwards.
    std::vector<unsigned char> copy(b.payload, b.payload + b.length);
    if (ctx == nullptr) {
        // Without a context the log-on would never be answered; say so as a send does.
        Log("Interactive Channel Disconnected");
        PublishInt("MIDWARERR", -1000);
    } else {
        Link().SendLogonMessage(ctx, copy.data(), 'N', b.length, ClientCallBackImpl);
    }
    // Cleared whether or not there was a context to send on.
    s.bcastJoined = false;
    // Zeroes the log-on data before the vector frees its memory; explicit_bzero is used because a
    // plain memset there could be optimised away.
    explicit_bzero(copy.data(), copy.size());
}

int32_t OnReconn(const char16_t*, const char16_t*, void* data, intptr_t len) {
    if (data == nullptr || len < 4) {
        Log("RECONN record of " + std::to_string(len) + " bytes ignored");
        return 0;
    }
    int32_t flag = 0;
    // Takes the first four bytes in host order and ignores the rest; memcpy makes no demand on the
    // alignment of data.
    std::memcpy(&flag, data, 4);
    ProcessReconnection(flag);
    return 0;
}

int32_t OnReqMsg(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b)) {
        // PRICQRYP is stopped here and in OnNpReqMsg, while the handlers of TRREQMSG and the
        // filler topics do not look at the code.
        if (b.code == "PRICQRYP") {
            Log("PRICPRYP Reqeuest not sent from LinkAdapter");
            return 0;
        }
        SendPersistent(b, 'N', 'N');
    }
    return 0;
}

int32_t OnTrReqMsg(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b)) {
        SendPersistent(b, ModeA(), 'N');
    }
    return 0;
}

int32_t OnNpReqMsg(const char16_t*, const char16_t* topic2, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b) && b.code != "PRICQRYP") {
        // NPREQMSG is subscribed under two keys with this one handler, and the second topic tells
        // them apart: PELKNEWQ gives 'Y', the plain key and NPNOTMSG give 'N'.
        const char second = platform::NarrowLowBytes(topic2) == "PELKNEWQ" ? 'Y' : 'N';
        SendNonPersistent(b, ModeB(), second);
    }
    return 0;
}

// Does not use SendPersistent because a missing context is told differently here: a line for the
// user and no MIDWARERR. After the quit neither is given.
int32_t OnDoNotifyReq(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    AdapterState& s = State();
    if (!ReadBlock(data, len, b) || s.quitting) {
        return 0;
    }
    if (void* ctx = s.appContext.load()) {
        Link().SendMessageA(ctx, 'N', 'N', b.payload, b.length, ClientCallBackImpl);
    } else {
        PostUserMessage("Channel Disconnected.. --Trying to Reconnect--");
    }
    return 0;
}

int32_t OnLogon(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b)) {
        SendLogon(b);
    }
    return 0;
}

int32_t OnAppQuit(const char16_t*, const char16_t*, void*, intptr_t) {
    // The flag is set before LeaveAtQuit, so requests that come in while it runs are already
    // refused.
    State().quitting = true;
    LeaveAtQuit();
    return 0;
}

int32_t OnSysInfoSeen(const char16_t*, const char16_t*, void*, intptr_t) {
    State().sysInfoSeen = true;
    return 0;
}

int32_t OnLogoff(const char16_t*, const char16_t*, void*, intptr_t) {
    // The exchange takes the handle and clears it in one step, so a second log-off finds null and
    // the context is shut down once.
    if (void* ctx = State().npAppContext.exchange(nullptr)) {
        Link().ShutdownAppContext(ctx, 1);
    }
    return 0;
}

int32_t OnFiller(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b)) {
        SendPersistent(b, ModeA(), 'Y');
    }
    return 0;
}

int32_t OnNtFiller(const char16_t*, const char16_t*, void* data, intptr_t len) {
    Block b;
    if (ReadBlock(data, len, b)) {
        SendPersistent(b, 'N', 'Y');
    }
    return 0;
}

int32_t OnStreamConnect(const char16_t*, const char16_t*, void*, intptr_t) {
    ProcessStreamConnect();
    return 0;
}

struct Route {
    const char* topic;
    const char* key;
    Callback callback;
};

// Topic and key are equal except for PELKNEWQ, a second key for REQMSG and NPREQMSG. DOLOGIN and
// BCASTMSG share the log-on handler, so both send through SendLogon.
constexpr Route kRoutes[] = {
    {"RECONN", "RECONN", OnReconn},
    {"REQMSG", "REQMSG", OnReqMsg},
    {"TRREQMSG", "TRREQMSG", OnTrReqMsg},
    {"NPREQMSG", "NPREQMSG", OnNpReqMsg},
    {"DONOTFYREQ", "DONOTFYREQ", OnDoNotifyReq},
    {"DOLOGIN", "DOLOGIN", OnLogon},
    {"BCASTMSG", "BCASTMSG", OnLogon},
    {"UIAPPQUIT", "UIAPPQUIT", OnAppQuit},
    {"NPNOTMSG", "NPNOTMSG", OnNpReqMsg},
    {"NSYSINFOQ", "NSYSINFOQ", OnSysInfoSeen},
    {"UILOGOFP", "UILOGOFP", OnLogoff},
    {"FILLERFLG", "FILLERFLG", OnFiller},
    {"NTFILLERFLG", "NTFILLERFLG", OnNtFiller},
    {"REQMSG", "PELKNEWQ", OnReqMsg},
    {"NPREQMSG", "PELKNEWQ", OnNpReqMsg},
    {"STRMCONN", "STRMCONN", OnStreamConnect},
};

}  // namespace

// Initialise calls this after AttachDispatcher and before the link opens, so requests are
// answered, if only with an error, even when no context could be opened.
int32_t TCPHandler::Subscribe() {
    for (const auto& r : kRoutes) {
        SubscribeTopic(r.topic, r.key, r.callback);
    }
    return 0;
}

int32_t TCPHandler::UnSubscribe() {
    for (const char* pair : {"REQMSG", "RESMSG", "NPREQMSG", "DONOTFYREQ", "DOLOGIN", "BCASTMSG"}) {
        UnSubscribeTopic(pair, pair);
    }
    return 0;
}

}  // namespace pelk::linkadapter
