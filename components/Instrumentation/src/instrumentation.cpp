// Instrumentation: puts a sequence and time header in front of an outgoing request and reads it
// off the answer, noting each request's response time and reporting it once in a later header.
// A server header of type "NT" is acknowledged with "NOTACK" on "FILLERFLG", and the next header
// built echoes the server's sequence number. One mutex covers the state; the acknowledgement is
// published after it is released.
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "inst_messages.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/datetime.h"
#include "pelk/common/req_header.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"

namespace instrumentation {
namespace {

using GetSeqNoFn = int32_t();
using SetSeqNoFn = int32_t(int32_t);
using SetInstFlagFn = int32_t(int32_t);
using CreateBufferforNTFn = int32_t(const char* block, char* out, int32_t* outLength);

// The longest frame BuildAck accepts; its buffer has 4 bytes more for the length in front.
constexpr int32_t kNtOutputSize = 2000;

// Holds the settings store's entry points for the exported functions below. Each pointer stays
// null when the library does not load, so callers test it before the call.
class InstrumentationHandler final : public pc::BusinessHandler {
public:
    InstrumentationHandler() {
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        if (store != 0) {
            getSeqNo = platform::BindProc<GetSeqNoFn>(store, "GetSeqNo");
            setSeqNo = platform::BindProc<SetSeqNoFn>(store, "SetSeqNo");
            // This system's settings store has no such entry point; the call is made where one
            // has it.
            setInstFlag = platform::BindOptionalProc<SetInstFlagFn>(store, "SetInstFlag");
        }
    }
    static InstrumentationHandler& GetInstance() {
        return pc::HandlerInstance<InstrumentationHandler>();
    }
    // Takes no topics: the work arrives through the exported functions.
    int32_t Subscribe() override { return 0; }
    int32_t UnSubscribe() override { return 0; }
    int32_t Initialise() override {
        LoadDispatcher();
        return 0;
    }
    int32_t UnInitialise() override { return UnInitialiseTail(); }

    void Log(const std::string& text) const { WriteLog(2, 2, text); }

    GetSeqNoFn* getSeqNo = nullptr;
    SetSeqNoFn* setSeqNo = nullptr;
    SetInstFlagFn* setInstFlag = nullptr;
};

// One request's life: requestTime is set when its header is built, responseTime stays 0 until the
// answer is read, and reported turns from 'N' to 'Y' once a later header carries the time. Entries
// stay in the table, so this mark is what prevents a second report.
struct SequenceEntry {
    int32_t requestTime = 0;
    int32_t responseTime = 0;
    char reported = 'N';
};

// header is a working record shared by both directions, so it is touched only under the mutex.
// PendingNT is either empty or "NT", and LastNTSeqNo has meaning only while it is "NT".
struct State {
    std::mutex mutex;
    TInstheader header;
    std::map<int32_t, SequenceEntry> SequenceTable;
    int32_t LastNTSeqNo = 0;
    std::string PendingNT;
    CreateBufferforNTFn* createBuffer = nullptr;
    bool gateLooked = false;
};
// Built on first use, which the language makes safe between threads, so no export depends on
// another having run before it.
State& S() {
    static State s;
    return s;
}

int32_t Now() {
    return static_cast<int32_t>(std::stol(pc::GetTimeStampDigits()));
}

// The acknowledgement of a server header, as RequestGate frames it; empty when it cannot be
// built.
std::vector<uint8_t> BuildAck(State& s) {
    if (!s.gateLooked) {
        // Set before the lookup, so a library that is absent is not searched for again with each
        // server header.
        s.gateLooked = true;
        const uint32_t gate = platform::LoadLibrary("RequestGate.dll");
        s.createBuffer = gate != 0
                             ? platform::BindProc<CreateBufferforNTFn>(gate, "CreateBufferforNT")
                             : nullptr;
    }
    if (s.createBuffer == nullptr) {
        return {};
    }
    std::array<uint8_t, 4 + pc::kReqHeaderSize> block{};
    if (pc::PackTransportBlock(block, "NOTACK", " ") != static_cast<int>(block.size())) {
        return {};
    }
    std::vector<uint8_t> out(4 + kNtOutputSize);
    int32_t length = 0;
    // The frame is written 4 bytes in, leaving room for its length. Only a return of 1 with a
    // length from 1 to 2000 counts as success.
    if (s.createBuffer(reinterpret_cast<const char*>(block.data()),
                       reinterpret_cast<char*>(out.data() + 4), &length) != 1 ||
        length <= 0 || length > kNtOutputSize) {
        return {};
    }
    // The length covers the frame alone, in the machine's byte order: a frame of 300 bytes gives a
    // message of 304.
    std::memcpy(out.data(), &length, sizeof length);
    out.resize(4 + static_cast<size_t>(length));
    return out;
}

}  // namespace
}  // namespace instrumentation

using namespace instrumentation;

PELK_EXPORT int32_t InitialiseInstrumentation() {
    InstrumentationHandler::GetInstance().Initialise();
    State& s = S();
    const std::lock_guard lock(s.mutex);
    // Answers 1 as long as sequence number 1 is not in the table, and 0 once it is.
    return s.SequenceTable.count(1) == 0 ? 1 : 0;
}

PELK_EXPORT int32_t UnInitialiseInstrumentation() {
    InstrumentationHandler::GetInstance().UnInitialise();
    return 0;
}

// Puts the header in front of the caller's message: the message's bytes move up by the header's
// length, so the buffer must hold the message and 176 bytes more.
PELK_EXPORT int32_t ProcessAddInstMsg(char** buffer, int32_t* length) {
    if (buffer == nullptr || *buffer == nullptr || length == nullptr || *length < 0) {
        return 0;
    }
    InstrumentationHandler& h = InstrumentationHandler::GetInstance();
    State& s = S();
    // Log lines are collected under the lock and written after it, which keeps the mutex free of
    // the logging.
    std::vector<std::string> lines;
    std::array<uint8_t, kMaxHeaderSize> packed{};
    int size = 0;
    {
        const std::lock_guard lock(s.mutex);
        TInstheader& hd = s.header;
        const int32_t now = Now();
        hd.m_InstLastheader.clear();
        // An echo header uses the server's number, leaves the stored sequence untouched and enters
        // nothing in the table. Clearing PendingNT makes it a single echo; the header after it is
        // "IT" again.
        if (s.PendingNT == "NT") {
            pc::SetText(hd.m_InstrType, "NT");
            hd.m_CurrentSeqNo = s.LastNTSeqNo;
            s.PendingNT.clear();
        } else {
            pc::SetText(hd.m_InstrType, "IT");
            // The store holds the last number used: with 41 stored, this request becomes 42 and 42
            // is written back.
            hd.m_CurrentSeqNo = (h.getSeqNo != nullptr ? h.getSeqNo() : 0) + 1;
            if (h.setSeqNo != nullptr) {
                h.setSeqNo(hd.m_CurrentSeqNo);
            }
        }
        hd.m_CurrentReqTime = now;
        lines.push_back("Sequence Number [" + std::to_string(hd.m_CurrentSeqNo) +
                        "],Request Time[" + std::to_string(now) + "]");
        if (pc::GetText(hd.m_InstrType) == "IT") {
            // A number already in the table keeps its existing entry.
            s.SequenceTable.try_emplace(hd.m_CurrentSeqNo, SequenceEntry{now, 0, 'N'});
            // At most 20 answers a header; the rest wait for the next one.
            for (auto& [seq, e] : s.SequenceTable) {
                if (hd.m_InstLastheader.size() == static_cast<size_t>(kMaxNested)) {
                    break;
                }
                // The map runs in ascending order, so the lowest numbers go first: of 25 waiting
                // answers, 20 leave now and 5 with the next "IT" header.
                if (e.reported == 'N' && e.responseTime > 0) {
                    TInstLastheader r;
                    r.m_LastSeqNo = seq;
                    r.m_LastRespTime = e.responseTime;
                    hd.m_InstLastheader.push_back(r);
                    e.reported = 'Y';
                    lines.push_back("LastSequence Number [" + std::to_string(seq) +
                                    "],LastResp Time[" + std::to_string(e.responseTime) + "]");
                }
            }
        }
        hd.m_Count = static_cast<int16_t>(hd.m_InstLastheader.size());
        // Must follow the choice of records, because the length includes them: three records give
        // 16 + 3 * 8 = 40. The reading side strips by this value.
        hd.m_MsgDataLength = hd.PackedSize();
        size = hd.Pack(packed);
        hd.m_InstLastheader.clear();
    }
    for (const std::string& line : lines) {
        h.Log(line);
    }
    if (size <= 0) {
        return 0;
    }
    // The message moves before the header is copied in, or its first bytes would be overwritten;
    // memmove because the two ranges can overlap. With 100 bytes and a 40-byte header, *length
    // becomes 140.
    std::memmove(*buffer + size, *buffer, static_cast<size_t>(*length));
    std::memcpy(*buffer, packed.data(), static_cast<size_t>(size));
    *length += size;
    return 0;
}

// Returns 1 on every path, a refused header included. A message of a type other than "IT" or "NT"
// keeps its bytes.
PELK_EXPORT int32_t ProcessInstMsg(char* buffer, int32_t* length) {
    if (buffer == nullptr || length == nullptr || *length < 0) {
        return 1;
    }
    InstrumentationHandler& h = InstrumentationHandler::GetInstance();
    State& s = S();
    std::vector<std::string> lines;
    std::vector<uint8_t> ack;
    {
        const std::lock_guard lock(s.mutex);
        TInstheader& hd = s.header;
        int offset = 0;
        const pc::ConstBytes in(reinterpret_cast<const uint8_t*>(buffer),
                                static_cast<size_t>(*length));
        // The stated length must cover the bytes just read and stay within the message, so the
        // strip below cannot go negative or past the end. Two nested records read 32 bytes; a
        // stated length of 30 is refused.
        if (hd.Unpack(in, &offset) < 0 || hd.m_MsgDataLength < offset ||
            hd.m_MsgDataLength > *length) {
            platform::LogLine(platform::LogLevel::Err,
                              "Instrumentation: a header of " + std::to_string(*length) +
                                  " bytes does not read; the message is left as it is");
            return 1;
        }
        const std::string_view type = pc::GetText(hd.m_InstrType);
        if (type == "IT") {
            lines.push_back(" Response Sequence Number [" + std::to_string(hd.m_CurrentSeqNo) +
                            "],Response CurrentRequest Time[" +
                            std::to_string(hd.m_CurrentReqTime) + "]");
            const auto it = s.SequenceTable.find(hd.m_CurrentSeqNo);
            // An answer with an unknown number has no time to note, but its header is stripped all
            // the same.
            if (it != s.SequenceTable.end()) {
                it->second.responseTime = Now();
                lines.push_back(" Response Sequence Number [" + std::to_string(hd.m_CurrentSeqNo) +
                                "],ResponseTime[" + std::to_string(it->second.responseTime) + "]");
            }
            const int32_t strip = hd.m_MsgDataLength;
            std::memmove(buffer, buffer + strip, static_cast<size_t>(*length - strip));
            *length -= strip;
        } else if (type == "NT") {
            // Here the message keeps its header and its length; only the acknowledgement is
            // prepared.
            ack = BuildAck(s);
            // Only an acknowledgement that goes out makes the next header answer the server.
            if (!ack.empty()) {
                s.PendingNT = "NT";
                s.LastNTSeqNo = hd.m_CurrentSeqNo;
            }
        }
        hd.m_InstLastheader.clear();
    }
    for (const std::string& line : lines) {
        h.Log(line);
    }
    if (!ack.empty()) {
        // Sent without the mutex, as std::mutex is not recursive and a receiver that called back
        // into these exports would block.
        h.SendMsg("FILLERFLG", ack.data(), static_cast<int32_t>(ack.size()));
    }
    // Reached after any header that reads, whatever its type; the refusal above returns before it.
    if (h.setInstFlag != nullptr) {
        h.setInstFlag(1);
    }
    return 1;
}
