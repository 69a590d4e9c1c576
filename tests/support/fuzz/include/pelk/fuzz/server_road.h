#pragma once
// The server road for fuzz targets: the system's libraries loaded by name on the real bus in a
// private installation, and server messages delivered on "RESMSG" as the link delivers them.
// Header-only; link pelk::fuzz_server_road.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/dispatcher/client.h"
#include "pelk/fuzz/sandbox.h"
#include "pelk/platform/library.h"

namespace pelk::fuzz {

// A library and its initialise entry point.
using Library = std::pair<const char*, const char*>;

// A server message: the 82-byte header stating the true length, then the body, compressed as
// the servers compress it (m_Filler 'Y') when asked.
inline std::vector<uint8_t> ServerMessage(std::string_view code, int32_t responseCode,
                                          common::ConstBytes body, bool compress = false) {
    std::vector<uint8_t> packed;
    if (compress) {
        packed.resize(compressBound(body.size()));
        uLongf length = packed.size();
        if (::compress(packed.data(), &length, body.data(), body.size()) == Z_OK) {
            packed.resize(length);
            body = packed;
        } else {
            compress = false;
        }
    }
    common::TAPPHeader header;
    header.SetAppMsgType(code);
    header.SetMsgLength(static_cast<int32_t>(common::kAppHeaderBytes + body.size()));
    header.SetMaxBuffSize(6144);
    header.SetAPIVersion("1.0");
    header.SetSenderLocationID("LOC001");
    header.SetOnBehalfOfSubID("CLIENT7");
    header.SetFiller(compress ? 'Y' : 0);
    header.SetResponseCode(responseCode);
    header.SetSendingDate(20240102);
    header.SetSendingTime(93015123);
    std::vector<uint8_t> message(common::kAppHeaderBytes + body.size());
    header.Pack(message);
    std::copy(body.begin(), body.end(), message.begin() + common::kAppHeaderBytes);
    return message;
}

class ServerRoad {
public:
    // Loads and initialises the settings store and both routers, then the components behind
    // them in order; aborts when one is missing.
    explicit ServerRoad(std::initializer_list<Library> components) {
        // The download library must be the stand-in, or an input could name a host to fetch from.
        const std::string downloads =
            platform::ModuleFileName(platform::LoadLibrary("ScripFiles.dll"));
        if (downloads.rfind(PELK_FUZZ_STUB_DIR, 0) != 0) {
            std::fprintf(stderr, "fuzz: the stand-in ScripFiles is not built (%s)\n",
                         downloads.c_str());
            std::abort();
        }
        for (const Library& library : kRoad) {
            Initialise(library);
        }
        for (const Library& library : components) {
            Initialise(library);
        }
    }

    // One message on "RESMSG". After a log-off reply the reply router takes nothing but a
    // log-on reply, so one follows, and the next input starts afresh.
    void Deliver(common::ConstBytes message) const {
        Send(message);
        if (message.size() >= 8 && std::string_view(reinterpret_cast<const char*>(message.data()),
                                                    8) == std::string_view("LOGOFFP\0", 8)) {
            const uint8_t body[8] = {};
            Send(ServerMessage("LOGONP", 0, body));
        }
    }

    // A record on the bus, as a component of the program publishes it.
    void Publish(const char* topic, const void* data, int32_t length) const {
        bus_.Send(kSenderId, topic, topic, data, length);
    }

private:
    static constexpr Library kRoad[] = {
        {"SettingStore", "InitialiseSettingStore"},
        {"ReplyRouter", "InitialiseReplyRouter"},
        {"NoticeRouter", "InitialiseNoticeRouter"},
    };

    static void Initialise(const Library& library) {
        auto* init =
            platform::BindProc<int32_t()>(platform::LoadLibrary(library.first), library.second);
        if (init == nullptr) {
            std::fprintf(stderr, "fuzz: %s has no %s\n", library.first, library.second);
            std::abort();
        }
        init();
    }

    void Send(common::ConstBytes message) const {
        bus_.Send(kSenderId, "RESMSG", "RESMSG", message.data(),
                  static_cast<int32_t>(message.size()));
    }

    static constexpr int32_t kSenderId = 0x7F00;
    Sandbox sandbox_;
    pelk::bus::Client bus_;
};

}  // namespace pelk::fuzz
