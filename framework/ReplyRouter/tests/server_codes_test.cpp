// The two routers with a component behind them: a server message coded as one of the system's
// own topics is dropped with one ERR line, so the bytes never reach the component that reads
// that topic's records (StockOrders follows the string pointers of an order request).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/server_codes.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::common::testing::AppMessage;
using pelk::common::testing::NotificationBody;
using pelk::common::testing::ServerMessage;

// Internal topics a server must not reach, among them StockOrders' own requests.
constexpr const char* kInternal[] = {"EQORMORQ", "EQORADRQ", "UILOGOFP", "RECONN", "APPLERR"};

TEST(ServerCodes, ListsTheServersCodesOnTheirRoads) {
    using pelk::common::IsServerCode;
    using pelk::common::ServerRoad;
    for (const char* code : {"LOGONP", "EQORMORP", "TRDEXCNO", "SUBSCRIB", "NOTIFREP"}) {
        EXPECT_TRUE(IsServerCode(code, ServerRoad::Reply)) << code;
    }
    for (const char* code : {"TRDEXCNO", "PUBNEWNO", "ALTMSGNO", "FRLOGFNO", "EQORADRP"}) {
        EXPECT_TRUE(IsServerCode(code, ServerRoad::Notice)) << code;
    }
    // The envelopes of notification replies never travel as one of their records.
    for (const char* code : {"NOTIFREP", "NOTIFRCP", "SUBSCRIB"}) {
        EXPECT_FALSE(IsServerCode(code, ServerRoad::Notice)) << code;
    }
    for (const char* code : {"EQORMORQ", "UILOGOFP", "RECONN", "APPLERR", "NTFRSP", "SUBSCRRP",
                             "PRVTNEWS", "RMSALTMSG", "", "LOGONP ", "logonp"}) {
        EXPECT_FALSE(IsServerCode(code, ServerRoad::Reply)) << code;
        EXPECT_FALSE(IsServerCode(code, ServerRoad::Notice)) << code;
    }
    EXPECT_EQ(pelk::common::PrintableCode(std::string("AB\nC\x7f\xff", 6)), "AB?C??");
}

// The header keeps eight characters of a code: the longer codes come cut and go on under their
// full names, the one shared cut told apart by its road.
TEST(ServerCodes, CutCodesGoOnUnderTheirFullNames) {
    using pelk::common::ServerRoad;
    using pelk::common::ServerTopic;
    struct Case {
        const char* code;
        ServerRoad road;
        const char* topic;
    };
    for (const Case& c : {Case{"DRTRDNOT", ServerRoad::Reply, "DRTRDNOTIF"},
                          {"DRTRDNOT", ServerRoad::Notice, "DRTRDNOTIF"},
                          {"DRORCARE", ServerRoad::Reply, "DRORCAREJRP"},
                          {"DRORCARE", ServerRoad::Notice, "DRORCAREJNO"},
                          {"DRBULKDL", ServerRoad::Reply, "DRBULKDLRP"},
                          {"EXMODREJ", ServerRoad::Notice, "EXMODREJNOTIF"},
                          {"EQORADRP", ServerRoad::Reply, "EQORADRP"},
                          {"DRTRDNO", ServerRoad::Reply, ""},
                          {"DRTRDNOX", ServerRoad::Notice, ""}}) {
        EXPECT_EQ(ServerTopic(c.code, c.road), c.topic) << c.code;
    }
}

// Each code's facts come from its one line: its caption for the message-type table (a field of a
// comma-separated file), its room and the wait a refusal ends; a code of the system's own has
// none.
TEST(ServerCodes, EachCodeCarriesItsCaptionAndRoute) {
    using pelk::common::ReplyRoom;
    using pelk::common::ReplyRouteOf;
    using pelk::common::ServerCodeCaption;
    for (const std::string_view code : pelk::common::ServerCodeNames()) {
        const std::string_view caption = ServerCodeCaption(code);
        EXPECT_FALSE(caption.empty()) << code;
        EXPECT_EQ(caption.find(','), std::string_view::npos) << code;
    }
    EXPECT_EQ(ServerCodeCaption("CTODQRYP"), "Conversion Query Response");
    EXPECT_EQ(ServerCodeCaption("DRORCARE"), "Derivative Order Cancel Reject");
    EXPECT_EQ(ReplyRouteOf("CTODQRYP").queryKind, 3);
    EXPECT_EQ(ReplyRouteOf("MRGNDP").refusalTopic, "MORRESCON");
    EXPECT_EQ(ReplyRouteOf("ORDHISRP").room, ReplyRoom::Large);
    EXPECT_EQ(ReplyRouteOf("SYSINFOP").room, ReplyRoom::LargeAsReceived);
    EXPECT_TRUE(ReplyRouteOf("DRORMORP").priceChecked);
    // The server bands currency and commodity orders too.
    for (const char* code : {"CUORADRP", "CUORMORP", "CMORADRP", "CMORMORP"}) {
        EXPECT_TRUE(ReplyRouteOf(code).priceChecked) << code;
    }
    EXPECT_EQ(ReplyRouteOf("DRORMORP").room, ReplyRoom::Small);
    for (const char* own : kInternal) {
        EXPECT_TRUE(ServerCodeCaption(own).empty()) << own;
        EXPECT_EQ(ReplyRouteOf(own).queryKind, -1) << own;
        EXPECT_TRUE(ReplyRouteOf(own).refusalTopic.empty()) << own;
    }
}

class InternalCodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "2");
        const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
        platform::BindProc<int32_t(int32_t)>(journal, "SetProcessID")(4712);
        ASSERT_EQ(platform::BindProc<int32_t()>(journal, "InitialiseLog")(), 0);
        ASSERT_TRUE(bus_.bound());
        for (const char* topic : kInternal) {
            bus_.Record(topic);
        }
        bus_.Record("EQORMORP");
        bus_.Record("TRDEXCNO");
        for (const char* library : {"ReplyRouter", "NoticeRouter", "StockOrders"}) {
            const uint32_t id = platform::LoadLibrary(library);
            const std::string init = std::string("Initialise") + library;
            auto* fn = platform::BindProc<int32_t()>(id, init.c_str());
            ASSERT_NE(fn, nullptr) << library;
            ASSERT_EQ(fn(), 0) << library;
        }
    }
    void Reply(const ServerMessage& m, const std::string& body) {
        const auto message = AppMessage(m, body);
        bus_.Publish("RESMSG", message.data(), static_cast<int32_t>(message.size()));
    }
    void Reply(const std::string& code, const std::string& body) {
        ServerMessage m;
        m.code = code;
        Reply(m, body);
    }
    // The log files but the day journal, which keeps every error line a second time.
    std::string Logs() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.path())) {
            if (entry.is_regular_file() && entry.path().extension() == ".log" &&
                entry.path().filename().string().rfind("DayJournal", 0) != 0) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                all += text.str();
            }
        }
        return all;
    }
    static size_t Lines(const std::string& text, const std::string& fragment) {
        size_t n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            n += line.find(fragment) != std::string::npos && line.find("ERR") != std::string::npos;
        }
        return n;
    }

    const pelk::testing::TempRoot root_;
    pelk::common::testing::BusRecorder bus_;
};

TEST_F(InternalCodesTest, RepliesAndNotificationsUnderInternalCodesAreDroppedWithOneLine) {
    // Bytes that would be read as string pointers by a component taking them as its own record.
    const std::string hostile(600, 'A');
    std::vector<pelk::common::testing::NotificationRecord> records;
    for (const char* code : kInternal) {
        Reply(code, hostile);
        records.push_back({code, hostile.substr(0, 200)});
    }
    records.push_back({"TRDEXCNO", "a trade"});
    ServerMessage notification;
    notification.code = "NOTIFREP";
    notification.onBehalfOf = "CLIENT7";
    Reply(notification, NotificationBody("K1", "K2", records));
    Reply("EQORMORP", "a modification reply");

    for (const char* code : kInternal) {
        EXPECT_EQ(bus_.Count(code), 0u) << code;
    }
    // What the servers do send still goes through, next to what was dropped.
    EXPECT_EQ(bus_.Count("EQORMORP"), 1u);
    EXPECT_EQ(bus_.Count("TRDEXCNO"), 1u);

    const std::string logs = Logs();
    for (const char* code : kInternal) {
        const std::string named = std::string("[") + code + "]";
        EXPECT_EQ(Lines(logs, named + " is no server reply code"), 1u) << code;
        EXPECT_EQ(Lines(logs, named + " is no server notification code"), 1u) << code;
    }
}

}  // namespace
