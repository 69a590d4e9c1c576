// ReplyRouter on the bus: the reply groups, the session rules, notification replies and the
// bounds of what it republishes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/recorded_topics.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"
#include "pelk/testsupport/log_files.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::common::testing::AppMessage;
using pelk::common::testing::AsText;
using pelk::common::testing::ServerMessage;

// The topics the fixture records. A message on a topic missing here does not show in Topics(), so
// a test that expects silence, or an exact sequence, proves it only for this list. A test that
// needs one more records it itself, as the one for UIORDADDRSP does.
constexpr const char* kTopics[] = {
    "EQORADRP",  "EQORMORP", "DRORADRP",  "SPORHSRP", "ACCVIEWP",   "ACCRESCON", "MORRESCON",
    "POSRESCON", "BULKDLRP", "UIQURYEND", "PRICQRYP", "SYSINFOP",   "RECREP",    "SUBSNOTP",
    "NOTIFRCP",  "NTFRSP",   "SINKTIME",  "UILOGOFP", "STOPLOGOFF", "LOGONP",    "LOGOFFP",
    "UIORDVOIL", "ORBQRYRP", "IDXNEWSP",  "ORBDLDRP", "TRDDLDRP",   "PRNEWDRP",  "ALTDLDRP",
    "CTODDWNP",  "CTODFAIL", "SYSPRMRP",  "INSTAPIP", "MRNGPRP",    "CHGPWDP"};

// compress reads size as the room in out and writes back the length used. compressBound gives the
// largest length the text can need, so the vector is filled only in part and the tail is left out
// of the returned string.
std::string Compressed(const std::string& text) {
    std::vector<uint8_t> out(compressBound(text.size()));
    uLongf size = out.size();
    compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
    return std::string(out.begin(), out.begin() + static_cast<long>(size));
}

// Copies four bytes in the machine's own order, so the offset need not be aligned. The caller must
// make sure that offset + 4 bytes are there. On a little-endian machine DF 05 00 00 reads as
// 0x05DF = 1503.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset = 0) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Drives the router through the bus alone. A test takes Mark(), publishes a server message with
// Reply or Publish, and compares the topics recorded since. The results are read straight after
// the call, so the router must have finished with a message by the time Publish returns.
class ReplyRouterTest : public ::testing::Test {
protected:
    // Recording begins before a test starts the router, so nothing the router publishes on these
    // topics is missed.
    void SetUp() override {
        ASSERT_TRUE(bus_.bound());
        for (const char* topic : kTopics) {
            bus_.Record(topic);
        }
    }
    // The router started, past the session's first answer (which sets the session's clock).
    void Start() {
        // The default ServerMessage must carry a sending time, since an answer without one does
        // not set the clock. SYSPRMRP with code 0 and no body suits this step: it publishes
        // SINKTIME but no reply topic. Clearing the client window then lets tests compare its
        // codes from an empty list.
        StartFresh();
        Reply("SYSPRMRP");
        ASSERT_GE(bus_.Count("SINKTIME"), 1u);
        client_.Clear();
    }
    // Leaves the session's clock unset, for a test that needs to see the first answer itself.
    // Other tests go through Start(), or their first expected topic list would gain a SINKTIME.
    void StartFresh() {
        const uint32_t router = platform::LoadLibrary("ReplyRouter.dll");
        auto* init = platform::BindProc<int32_t()>(router, "InitialiseReplyRouter");
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init(), 0);
    }
    // The body goes into the message as it is given. Setting m.compressed does not compress it, so
    // the caller passes Compressed(text), or deliberately something zlib cannot read.
    void Reply(const ServerMessage& m, const std::string& body = {}) {
        Publish(AppMessage(m, body));
    }
    void Reply(std::string_view code, int32_t rc = 0, const std::string& body = {}) {
        ServerMessage m;
        m.code = std::string(code);
        m.responseCode = rc;
        Reply(m, body);
    }
    // Takes ready-made bytes, so a test can shorten, pad or misstate a message before the router
    // sees it.
    void Publish(const std::vector<uint8_t>& message) {
        bus_.Publish("RESMSG", message.data(), static_cast<int32_t>(message.size()));
    }
    std::vector<std::string> Topics(size_t from) const {
        return pelk::common::testing::TopicsFrom(bus_, from);
    }
    // Which of n notification replies, from the first, carried the server time.
    std::vector<size_t> SinkTimesOver(size_t n, const std::function<void(size_t)>& send) {
        std::vector<size_t> at;
        for (size_t i = 1; i <= n; ++i) {
            const size_t before = bus_.Count("SINKTIME");
            send(i);
            if (bus_.Count("SINKTIME") > before) {
                at.push_back(i);
            }
        }
        return at;
    }
    // The number of messages recorded so far, which is also the index of the next one.
    // Topics(mark) therefore starts with the first message after the call.
    size_t Mark() const { return bus_.Messages().size(); }
    // The topic must have been received at least once, because back() on an empty list is
    // undefined. Tests check the topic list first where a message might not come.
    std::vector<uint8_t> Last(std::string_view topic) const { return bus_.Received(topic).back(); }

    // Members are built in this order and destroyed in reverse, so the temporary root exists
    // before the recorder and the client window and outlasts them both.
    const pelk::testing::TempRoot root_;
    pelk::common::testing::BusRecorder bus_;
    pelk::common::testing::ClientWindow client_;
};

// One reply and what must come of it. body is the plain text even when compressed is set, as the
// loop compresses it on sending. topics is compared in order, and an empty list means that the
// reply is swallowed.
struct GroupCase {
    const char* code;
    int32_t rc;
    std::string body;
    bool compressed;
    std::vector<std::string> topics;
    std::string record;  // the body of the last reply record, when the last topic carries one
};

TEST_F(ReplyRouterTest, RepliesAreRepublishedByTheirGroup) {
    Start();
    // 3000 bytes lie above the 1024-byte room of the small group and below the 6144 of the large
    // one, so the codes that carry this body show that they have the large room.
    const std::string large(3000, 'L');
    // The first two rows differ on purpose: EQORADRP arrives inflated, while SPORHSRP is handed on
    // with its body still compressed. An accepted reply without a body can go out under another
    // topic, as ACCVIEWP does with ACCRESCON.
    const GroupCase cases[] = {
        {"EQORADRP", 0, large, true, {"UIORDVOIL", "EQORADRP"}, large},
        {"SPORHSRP", 0, large, true, {"SPORHSRP"}, Compressed(large)},
        {"DRORADRP", 0, "dr add", false, {"UIORDVOIL", "DRORADRP"}, "dr add"},
        {"ACCVIEWP", 0, "account", false, {"ACCVIEWP"}, "account"},
        {"ACCVIEWP", 0, "", false, {"ACCRESCON"}, ""},
        {"MRGNDP", 5, "", false, {"MORRESCON"}, ""},
        {"EQPOSIRP", 0, "", false, {"POSRESCON"}, ""},
        {"EQORADRP", 1503, "rejected", false, {}, ""},
        // A price outside the band: the sending window is asked to confirm.
        {"EQORADRP", -100, "band", false, {"UIORDVOIL"}, ""},
        {"DRORMORP", -100, "band", false, {"UIORDVOIL"}, ""},
        {"BULKDLRP", 1, "x", false, {"BULKDLRP"}, ""},
        {"ORBQRYRP", 1, "", false, {"UIQURYEND"}, ""},
        {"PRICQRYP", 7, "prices", false, {"PRICQRYP"}, "prices"},
        {"SYSINFOP", 8000, "local masters", false, {"SYSINFOP"}, "local masters"},
        {"RECREP", 0, large, false, {"RECREP"}, large},
        {"SUBSCRIB", 0, "", false, {}, ""},
    };
    // All rows run against one router, so each takes its own mark to leave out what earlier rows
    // published.
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.rc));
        ServerMessage m;
        m.code = c.code;
        m.responseCode = c.rc;
        m.compressed = c.compressed;
        const size_t mark = Mark();
        Reply(m, c.compressed ? Compressed(c.body) : c.body);
        ASSERT_EQ(Topics(mark), c.topics);
        if (c.topics.empty()) {
            continue;
        }
        // The last topic is the one that carries the reply record; a UIORDVOIL ahead of it is
        // checked by its place in the list alone.
        const auto record = Last(c.topics.back());
        if (c.rc == -100) {
            EXPECT_EQ(IntAt(record), -100);
        }
        // A record under the reply's own code is the response code in four bytes, then the body.
        // BULKDLRP is left out because its record carries neither, and replies renamed to another
        // topic are checked after the loop.
        if (c.topics.back() == c.code && c.code != std::string("BULKDLRP")) {
            EXPECT_EQ(IntAt(record), c.rc);
            EXPECT_EQ(AsText(record, 4), c.record);
        }
    }
    // BULKDLRP came with code 1 and body "x", yet its record is all zeros: the topic alone carries
    // the news.
    EXPECT_EQ(Last("BULKDLRP"), std::vector<uint8_t>(1028, 0));
    EXPECT_EQ(Last("ACCRESCON"), std::vector<uint8_t>(4, 0));
    // The reply's own code was 1; UIQURYEND carries a fixed 9 in its place.
    EXPECT_EQ(IntAt(Last("UIQURYEND")), 9);
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});  // after UIQURYEND
}

TEST_F(ReplyRouterTest, WhatDoesNotFitOrRunsShortIsDroppedNeverCut) {
    Start();
    // The messages are built once, up front. The header takes 82 bytes and the stated length
    // counts header and body together, so "account" makes a message of 82 + 7 = 89 bytes.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> dropped = [] {
        ServerMessage small;
        small.code = "DRORADRP";
        ServerMessage large;
        large.code = "RECREP";
        ServerMessage lying;
        lying.code = "ACCVIEWP";
        // States 90 bytes where 89 arrive, so reading the stated length would run past the end of
        // the message.
        lying.msgLengthDelta = 1;
        ServerMessage understated;
        understated.code = "ACCVIEWP";
        // Takes 90 from a true length of 89, which puts the stated length below the 82 header
        // bytes and would make the body length negative.
        understated.msgLengthDelta = -90;
        auto shortMessage = AppMessage(small, "");
        // One byte less than the 82-byte header, the longest message that must still be refused
        // for its size alone.
        shortMessage.resize(81);
        return std::vector<std::pair<const char*, std::vector<uint8_t>>>{
            {"small group above 1024", AppMessage(small, std::string(1025, 's'))},
            {"large group above 6144", AppMessage(large, std::string(6145, 'l'))},
            {"stated length above the received", AppMessage(lying, "account")},
            {"stated length below the header", AppMessage(understated, "account")},
            {"shorter than the header", shortMessage},
        };
    }();
    for (const auto& [name, message] : dropped) {
        SCOPED_TRACE(name);
        const size_t mark = Mark();
        Publish(message);
        EXPECT_TRUE(Topics(mark).empty());
    }
    // At the room's edge the body goes through whole.
    const size_t mark = Mark();
    // These are the largest bodies that pass, each one byte shorter than the body dropped above:
    // 6144 against 6145, and 1024 against 1025.
    Reply("RECREP", 0, std::string(6144, 'l'));
    Reply("DRORADRP", 0, std::string(1024, 's'));
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"RECREP", "UIORDVOIL", "DRORADRP"}));
    EXPECT_EQ(Last("RECREP").size(), 4u + 6144);

    // An extra byte beyond the stated length is not part of the body.
    ServerMessage m;
    m.code = "ACCVIEWP";
    auto padded = AppMessage(m, "account");
    // 90 bytes arrive while the header still states 89. The stated length decides where the body
    // ends, so surplus bytes are ignored, whereas missing ones cause a drop.
    padded.push_back('!');
    Publish(padded);
    EXPECT_EQ(AsText(Last("ACCVIEWP"), 4), "account");
}

TEST_F(ReplyRouterTest, APriceReplyThatCannotBeInflatedIsAnsweredWithTheErrorRecord) {
    Start();
    ServerMessage m;
    m.code = "PRICQRYP";
    m.compressed = true;
    // Two ways to fail: the first body is no zlib stream, the second is a sound one that inflates
    // to 6145 bytes, one more than the room. Both must give the same record.
    for (const std::string& body :
         {std::string("not zlib at all"), Compressed(std::string(6145, 'p'))}) {
        const size_t mark = Mark();
        Reply(m, body);
        ASSERT_EQ(Topics(mark), std::vector<std::string>{"PRICQRYP"});
        const auto record = Last("PRICQRYP");
        ASSERT_EQ(record.size(), 6152u);
        // The whole record is compared, so apart from the 'Y' at offset 6 every byte must be zero,
        // the response code in the first four included.
        std::vector<uint8_t> expected(6152, 0);
        expected[6] = 'Y';
        EXPECT_EQ(record, expected);
    }
    // Any other code is dropped.
    m.code = "EQORADRP";
    const size_t mark = Mark();
    Reply(m, "not zlib at all");
    EXPECT_TRUE(Topics(mark).empty());
}

// Everything the day logs under the root hold.
std::string AllLogs(const std::filesystem::path& root) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".log") {
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return all;
}

// A body that does not inflate is logged with zlib's code: damaged (-3), too large (-5).
TEST_F(ReplyRouterTest, AFailedInflationLogsZlibsCode) {
    // The trace level is written before InitialiseLog so that the journal starts with it.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "2");
    ASSERT_EQ(
        platform::BindProc<int32_t()>(platform::LoadLibrary("EventJournal.dll"), "InitialiseLog")(),
        0);
    Start();
    // A zlib stream ends in a four-byte checksum. Cutting three bytes leaves the stream incomplete
    // though its data is still there, and this must be logged as damaged (-3), not as too large
    // (-5).
    std::string truncated = Compressed(std::string(500, 'q') + "tail");
    truncated.resize(truncated.size() - 3);
    ServerMessage price;
    price.code = "PRICQRYP";
    price.compressed = true;
    Reply(price, "not zlib at all");
    Reply(price, Compressed(std::string(6145, 'p')));
    Reply(price, truncated);
    ServerMessage logon;
    logon.code = "LOGONP";
    logon.responseCode = 1503;
    logon.compressed = true;
    Reply(logon, "not zlib");
    const std::string logs = AllLogs(root_.path());
    const std::string price0 = "RespError in UnCompression App header Response code 0 ";
    // MsgLen is the length as received, header included and before inflation: "not zlib at all"
    // has 15 bytes, so 82 + 15 = 97. A log-on that fails to inflate is logged with a line of its
    // own.
    for (const std::string& line :
         {price0 + "-3 MsgLen -> 97",
          price0 + "-5 MsgLen -> " + std::to_string(82 + Compressed(std::string(6145, 'p')).size()),
          price0 + "-3 MsgLen -> " + std::to_string(82 + truncated.size()),
          std::string("Inflate of LOGONP failed [-3]")}) {
        EXPECT_NE(logs.find(line), std::string::npos) << line;
    }
}

// The strings of the log-off record live only during the publication.
std::mutex gLogOffMutex;
// Grows by six strings with each UILOGOFP and is not cleared, so the test must compare it before
// it causes a second log-off.
std::vector<std::string> gLogOffStrings;
int32_t OnLogOff(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* rec = static_cast<const pelk::records::LogonResultRec*>(data);
    const std::lock_guard lock(gLogOffMutex);
    // The order here is the order of the expected list in the test. A null pointer is stored as
    // "(null)" so that it cannot pass for an empty string.
    for (const char16_t* s : {rec->FacilityMap, rec->ProductMap, rec->RoleMap, rec->CtclId,
                              rec->ParticipantName, rec->ParticipantId}) {
        gLogOffStrings.push_back(s == nullptr ? "(null)" : platform::NarrowLowBytes(s));
    }
    return 0;
}

TEST_F(ReplyRouterTest, TheSessionRulesForcedLogOffLogOffAndLogOn) {
    pelk::common::testing::SettingStoreCalls store;
    pelk::bus::Client bus;
    bus.Subscribe(0x000F0003, "UILOGOFP", "UILOGOFP", OnLogOff);
    Start();

    size_t mark = Mark();
    // The forced log-off is announced once per session: the first 1002 gives UILOGOFP and
    // STOPLOGOFF, the second does not. Both still publish UIQURYEND, so each query is ended.
    Reply("ORBQRYRP", 1002);
    Reply("ORBQRYRP", 1002);
    EXPECT_EQ(Topics(mark),
              (std::vector<std::string>{"UILOGOFP", "STOPLOGOFF", "UIQURYEND", "UIQURYEND"}));
    const auto logoff = Last("UILOGOFP");
    ASSERT_EQ(logoff.size(), sizeof(pelk::records::LogonResultRec));
    EXPECT_EQ(IntAt(logoff, 0), 1002);
    EXPECT_EQ(IntAt(logoff, 4), 2);
    EXPECT_EQ(IntAt(logoff, 8), 0);
    EXPECT_EQ(gLogOffStrings, (std::vector<std::string>{"FF", "FF", "FF", "dummy", "", ""}));
    EXPECT_EQ(Last("STOPLOGOFF"), std::vector<uint8_t>(10, 0));

    // A log-off reply goes through; everything after it is dropped until the next log-on.
    Reply("LOGOFFP", 0, "bye");
    mark = Mark();
    Reply("PRICQRYP", 0, "prices");
    Reply("NOTIFREP", 0, "n");
    EXPECT_TRUE(Topics(mark).empty());

    // An accepted log-on with a body opens the session again. The prices then pass, the next 1002
    // forces a log-off once more, and the sender location ends up in the setting store.
    ServerMessage logon;
    logon.code = "LOGONP";
    logon.senderLocation = "LOC777";
    mark = Mark();
    Reply(logon, "welcome");
    Reply("PRICQRYP", 0, "prices");
    Reply("ORBQRYRP", 1002);
    // The log-on's answer sets the session's clock again.
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"SINKTIME", "LOGONP", "PRICQRYP", "UILOGOFP",
                                                      "STOPLOGOFF", "UIQURYEND"}));
    EXPECT_EQ(AsText(bus_.Received("LOGONP").back(), 4), "welcome");
    EXPECT_EQ(store.Copy("GetOfficeIDVB"), "LOC777");

    // A log-on body above its room of 1024 bytes is dropped.
    mark = Mark();
    Reply(logon, std::string(1025, 'w'));
    EXPECT_TRUE(Topics(mark).empty());
}

// After the link reopened its context ("NOTIFREQ" resumes), a 1002 before any answer on the
// session means the server no longer holds it: an ordinary log-off, told, not the forced one.
TEST_F(ReplyRouterTest, A1002RightAfterTheContextReopenedIsAnOrdinaryLogOff) {
    pelk::common::testing::SettingStoreCalls store;
    bus_.Record("UIORDADDRSP");
    Start();
    // The record is zeroed first because memcpy brings only the eight characters of the message
    // code and no terminator.
    pelk::records::AppErrorRec reopened{};
    reopened.ErrorCode = 202;
    std::memcpy(reopened.MessageCode, "NOTIFREQ", 8);
    pelk::records::AppErrorRec other{};
    other.ErrorCode = 202;
    std::memcpy(other.MessageCode, "PRICQRYQ", 8);
    struct Case {
        const char* name;
        std::vector<const pelk::records::AppErrorRec*> errors;
        bool answeredBetween;
        int32_t logOffCode;
    };
    // Only the first row may give an ordinary log-off, with code 0. An answer in between shows
    // that the server does hold the session, and an error for another message code reopens
    // nothing, so those rows stay at 1002.
    const Case cases[] = {
        {"reopened", {&reopened}, false, 0},
        {"reopened, then answered on the session", {&reopened}, true, 1002},
        {"another application error", {&other}, false, 1002},
        {"no reopening", {}, false, 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one router. Without a new log-on the forced log-off of one row would
        // still be in force, and the next row would see no UILOGOFP.
        Reply("LOGONP", 0, "welcome");  // a session, its forced-log-off flag clear
        for (const auto* error : c.errors) {
            bus_.Publish("APPLERR", error, sizeof *error);
        }
        if (c.answeredBetween) {
            Reply("PRICQRYP", 0, "prices");
        }
        const size_t lines = bus_.Count("UIORDADDRSP");
        const size_t mark = Mark();
        Reply("NOTIFREP", 1002);
        const auto topics = Topics(mark);
        // UILOGOFP is searched for rather than expected first, since the ordinary log-off also
        // publishes on UIORDADDRSP. The asserts on both iterators must come before the element
        // after it is read.
        const auto logoff = std::find(topics.begin(), topics.end(), "UILOGOFP");
        ASSERT_NE(logoff, topics.end());
        ASSERT_NE(logoff + 1, topics.end());
        EXPECT_EQ(*(logoff + 1), "STOPLOGOFF");
        EXPECT_EQ(IntAt(Last("UILOGOFP"), 0), c.logOffCode);
        EXPECT_EQ(IntAt(Last("UILOGOFP"), 4), 2);
        // The ordinary log-off tells the user with exactly one UIORDADDRSP message; the forced one
        // adds none.
        EXPECT_EQ(bus_.Count("UIORDADDRSP"), lines + (c.logOffCode == 0 ? 1 : 0));
    }
}

TEST_F(ReplyRouterTest, ARejectedCompressedLogOnIsRepublishedWithItsWholeInflatedBody) {
    Start();
    ServerMessage m;
    m.code = "LOGONP";
    m.responseCode = 1503;
    m.compressed = true;
    // The refusal must not keep the body from being inflated: the record holds all 249 bytes
    // behind the code, not the compressed ones.
    const std::string body(249, 'R');
    Reply(m, Compressed(body));
    const auto record = Last("LOGONP");
    EXPECT_EQ(IntAt(record), 1503);
    EXPECT_EQ(AsText(record, 4), body);
    // One that cannot be inflated has no body: its code alone goes on, for the window.
    const size_t mark = Mark();
    Reply(m, "not zlib");
    ASSERT_EQ(Topics(mark), std::vector<std::string>{"LOGONP"});
    // The four bytes are 0x05DF = 1503, lowest byte first, with nothing after them.
    EXPECT_EQ(Last("LOGONP"), std::vector<uint8_t>({0xDF, 0x05, 0, 0}));
}

// Every reply of the log-on chain reaches the log-on component, refused or without a body, so
// that it ends the log-on: dropped, the log-on window would wait for good.
TEST_F(ReplyRouterTest, TheLogOnChainsRefusalsReachTheLogOnComponent) {
    Start();
    struct Case {
        const char* code;
        int32_t rc;
        std::string body;
    };
    // The order matters, because log-offs and log-ons change what the router lets through. The
    // last row follows a LOGOFFP to show that even a refused log-on gets past the drop.
    const Case cases[] = {
        {"SYSPRMRP", 5, ""},
        {"INSTAPIP", 5, ""},
        {"MRNGPRP", 5, ""},
        {"SYSINFOP", 12, "why"},
        {"CHGPWDP", 1503, ""},
        {"LOGONP", 1510, ""},
        {"LOGONP", 0, ""},
        {"LOGOFFP", 0, ""},
        {"LOGONP", 0, "welcome"},
        {"LOGOFFP", 7, "refused"},
        // After a log-off every reply but the log-on's is dropped; the log-on's always passes.
        {"LOGONP", 1510, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.rc));
        const size_t mark = Mark();
        Reply(c.code, c.rc, c.body);
        // An accepted log-on sets the session's clock first.
        const bool session = std::string_view(c.code) == "LOGONP" && c.rc == 0 && !c.body.empty();
        const std::vector<std::string> expected = session
                                                      ? std::vector<std::string>{"SINKTIME", c.code}
                                                      : std::vector<std::string>{c.code};
        ASSERT_EQ(Topics(mark), expected);
        EXPECT_EQ(IntAt(Last(c.code)), c.rc);
        EXPECT_EQ(AsText(Last(c.code), 4), c.body);
    }
    // Accepted without a body, the chain's other replies still end nowhere.
    const size_t mark = Mark();
    // Opens a session after the log-offs above. Otherwise the two empty replies would be dropped
    // for coming after a log-off, and the check would say nothing about their missing bodies.
    Reply("LOGONP", 0, "welcome");
    Reply("SYSPRMRP", 0, "");
    Reply("MRNGPRP", 0, "");
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"SINKTIME", "LOGONP"}));
}

// A refused download block must still end its stage: the conversion download hears of it as
// "CTODFAIL", the other four get the response code alone on their own topic.
TEST_F(ReplyRouterTest, RefusedDownloadBlocksAreHandedOn) {
    Start();
    for (const char* code : {"ORBDLDRP", "TRDDLDRP", "PRNEWDRP", "ALTDLDRP"}) {
        SCOPED_TRACE(code);
        const size_t mark = Mark();
        // The body is there to be left out: the record must be four bytes long, so the server's
        // text does not reach the download as if it were data.
        Reply(code, 1503, "server text");
        ASSERT_EQ(Topics(mark), std::vector<std::string>{code});
        const auto record = Last(code);
        ASSERT_EQ(record.size(), 4u);
        EXPECT_EQ(IntAt(record), 1503);
    }
    size_t mark = Mark();
    Reply("CTODDWNP", 7);
    ASSERT_EQ(Topics(mark), std::vector<std::string>{"CTODFAIL"});
    // The code 7 is not passed on. CTODFAIL carries four zero bytes, and the topic itself tells of
    // the failure.
    EXPECT_EQ(Last("CTODFAIL"), std::vector<uint8_t>(4, 0));
    // An accepted block passes as before.
    mark = Mark();
    Reply("CTODDWNP", 0, "N12");
    EXPECT_EQ(Topics(mark), std::vector<std::string>{"CTODDWNP"});
}

TEST_F(ReplyRouterTest, ASubscriptionAfterAnApplicationErrorIsPassedOnWhole) {
    Start();
    size_t mark = Mark();
    Reply("SUBSCRIB");
    EXPECT_TRUE(Topics(mark).empty());
    // The error record is left all zero, so the error's arrival alone, whatever its code, must
    // make the next SUBSCRIB go out as SUBSNOTP.
    pelk::records::AppErrorRec error{};
    bus_.Publish("APPLERR", &error, sizeof error);
    ServerMessage m;
    m.code = "SUBSCRIB";
    const auto message = AppMessage(m);
    Publish(message);
    const auto notice = Last("SUBSNOTP");
    // The notice is four zero bytes followed by the message as received, its header included,
    // unlike the reply records that carry only the body.
    ASSERT_EQ(notice.size(), 4 + message.size());
    EXPECT_EQ(IntAt(notice), 0);
    EXPECT_EQ(std::vector<uint8_t>(notice.begin() + 4, notice.end()), message);
    // A log-on starts the count again.
    Reply("LOGONP", 0, "welcome");
    mark = Mark();
    Reply("SUBSCRIB");
    EXPECT_TRUE(Topics(mark).empty());
}

TEST_F(ReplyRouterTest, NotificationRepliesGoOnWholeAndCarryTheServerTimeEveryTenth) {
    Start();
    ServerMessage m;
    m.code = "NOTIFREP";
    m.sendingTime = 93015123;
    const auto sinkAt = SinkTimesOver(25, [&](size_t i) {
        const auto message = AppMessage(m, "notification " + std::to_string(i));
        Publish(message);
        EXPECT_EQ(Last("NTFRSP"), message);
    });
    // Start() has already used up the session's first answer, so replies 1 to 10 carry nothing and
    // the 11th does. Ten later comes the 21st, and 25 sends end before a 31st.
    EXPECT_EQ(sinkAt, (std::vector<size_t>{11, 21}));
    // 93015123 loses its last three digits and becomes 93015.
    EXPECT_EQ(IntAt(Last("SINKTIME")), 93015);
    // One code reaches the client window for each of the two SINKTIME messages.
    EXPECT_EQ(client_.Codes(), (std::vector<uintptr_t>{0, 0}));

    // The recovery reply reaches NoticeRouter whole, header included.
    m.code = "NOTIFRCP";
    const auto recovery = AppMessage(m, "recovered");
    Publish(recovery);
    EXPECT_EQ(Last("NOTIFRCP"), recovery);
}

TEST_F(ReplyRouterTest, TheFirstAnswerWithATimeSetsTheSessionClockBeforeItIsHandedOn) {
    // Start() would send an answer of its own and set the clock, leaving no first answer to watch.
    StartFresh();
    ServerMessage m;
    m.code = "SYSINFOP";
    m.sendingTime = 0;  // no time: nothing to set the clock by
    size_t mark = Mark();
    Reply(m, "info");
    EXPECT_EQ(Topics(mark), std::vector<std::string>{"SYSINFOP"});
    m.sendingTime = 153016123;
    mark = Mark();
    Reply(m, "info");
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"SINKTIME", "SYSINFOP"}));
    EXPECT_EQ(IntAt(Last("SINKTIME")), 153016);
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});
    // From then on only the timed notifications carry it, and each log-on's answer: the
    // log-off before it put the machine's clock back.
    mark = Mark();
    // The same timed reply as before, but the clock is set by now, so SINKTIME does not come
    // again.
    Reply(m, "info");
    EXPECT_EQ(Topics(mark), std::vector<std::string>{"SYSINFOP"});
    ServerMessage logon;
    logon.code = "LOGONP";
    logon.sendingTime = 153030123;
    mark = Mark();
    Reply(logon, "session");
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"SINKTIME", "LOGONP"}));
    EXPECT_EQ(IntAt(Last("SINKTIME")), 153030);
}

TEST_F(ReplyRouterTest, TheSinkRatioComesFromTheRegistry) {
    // Written before Start() so that the router finds it when it is initialised. The text reads as
    // 3: the leading blank is skipped and reading stops at the x.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "TimeSinkRatio", " 3x");
    Start();
    // With a ratio of 3 the time comes after three replies without it, then every third: 4, 7, 10.
    // The default of ten gives 11 and 21 in the same way.
    EXPECT_EQ(SinkTimesOver(10, [&](size_t) { Reply("NOTIFREP", 0, "n"); }),
              (std::vector<size_t>{4, 7, 10}));
}

TEST_F(ReplyRouterTest, ReplyBodiesAreDumpedOnlyAtTheHighestTraceLevel) {
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    const uint32_t router = platform::LoadLibrary("ReplyRouter.dll");
    auto* uninitialise = platform::BindProc<int32_t()>(router, "UnInitialiseReplyRouter");
    ASSERT_NE(uninitialise, nullptr);
    struct Case {
        const char* traceLevel;
        std::string marker;  // eight bytes, one dump line's first half
        bool dumped;
    };
    // Both rounds log under the same root, so the second search also reads the first round's text.
    // Separate markers keep the rounds apart.
    for (const Case& c : {Case{"3", "PANAB123", false}, Case{"4", "PANCD456", true}}) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", c.traceLevel);
        platform::BindProc<int32_t(int32_t)>(journal, "SetProcessID")(4711);
        platform::BindProc<int32_t()>(journal, "InitialiseLog")();
        Start();
        // An inflated statement, and a plain log-on reply.
        ServerMessage account;
        account.code = "ACCVIEWP";
        account.compressed = true;
        // The marker is compressed on the way in, so finding its plain bytes in the log shows that
        // the dump is made after inflation.
        Reply(account, Compressed(c.marker + " investor details"));
        Reply("LOGONP", 0, c.marker + " welcome");
        // The router is taken down before the logs are read, and before the next round initialises
        // it again under the new trace level.
        uninitialise();
        const std::string logs = pelk::testing::ReadLogFiles(root_.path());
        // This line must appear at both levels. It shows that the log was written and the reply
        // handled, so a missing dump at level 3 is not merely an empty log.
        ASSERT_NE(logs.find("code [ACCVIEWP] compressed [Y]"), std::string::npos) << c.traceLevel;
        EXPECT_EQ(logs.find(pelk::testing::HexDumpBytes(c.marker)) != std::string::npos, c.dumped)
            << c.traceLevel;
    }
}

TEST(SinkTimeTest, TheSendingTimeBecomesHhmmss) {
    // The usual case drops the last three digits. A value of five digits, 93015, stays as it is,
    // and one of ten keeps its first six, so 1234567890 gives 123456 and not 1234567.
    const std::pair<int32_t, int32_t> cases[] = {
        {93015123, 93015}, {123015123, 123015}, {93015, 93015}, {1234567890, 123456}, {0, 0}};
    for (const auto& [sending, expected] : cases) {
        EXPECT_EQ(pelk::common::SinkTimeOf(sending), expected) << sending;
    }
    std::string text;
    // The text form keeps the leading zero that the number loses, giving six digits for an hour
    // before ten.
    pelk::common::SinkTimeOf(93015123, &text);
    EXPECT_EQ(text, "093015");
}

}  // namespace
