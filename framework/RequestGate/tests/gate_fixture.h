/*
 * Drives the gate through bus topics, so a test sees what a program around the library would see:
 * published frames, message boxes and window codes. SetUp writes the configuration files, fills
 * the setting store, starts the recorder and only then loads and initialises the gate. A test
 * usually fixes the throttle threshold with StartSession, publishes through Request, Timed or
 * Reply, and compares what was recorded after a position taken with Mark. The recorder, box hook
 * and client window gather their entries across the whole test, so totals include the traffic of
 * StartSession.
 */
#pragma once
// RequestGate on the bus alone: the library loaded by name, SettingStore prepared, a recorder on
// the transport and notice topics in place of LinkAdapter and the main program, a headless
// Client window and a recording message-box hook.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/recorded_topics.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/library.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace gatetest {

using pelk::common::testing::AppMessage;
using pelk::common::testing::FramedBlock;
using pelk::common::testing::ReadFramedBlock;
using pelk::common::testing::ServerMessage;
using pelk::common::testing::TransportBlock;

// Topics, Mark and Last see only what is recorded here. A message on a topic missing from this
// list leaves an exact-sequence check unaffected, so a new outgoing topic has to be added before a
// test can notice it.
inline constexpr const char* kRecordedTopics[] = {
    "REQMSG",    "TRREQMSG",  "NPREQMSG",  "NPNOTMSG",  "DOLOGIN",    "FILLERFLG",
    "NSYSINFOQ", "ENBLREFSH", "UIREQUEST", "SUBSCRRP",  "STOPNOTIFY", "STOPLOGOFF",
    "ORDERRES",  "APPLERR",   "RECONN",    "IDXTMRSTP", "IPORESCON"};

class GateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WriteConfig("TuxErrorCode.csv", "202,Application Error\r\n1503,Invalid Password\r\n");
        WriteConfig("AppMsgType.csv",
                    "EQORADRQ,Equity Order Entry\nEQORADRP,Equity Order Response\n"
                    "ORBQRYRP,Order Book Query\nSUBSCRIB,Subscribe Request\n");
        WriteConfig("Instrumentation.ini",
                    "[INDICATOR]\nINDICATOR1=IDXNEWSQ\nINDICATOR2=IDXNEWSP\n"
                    "[Q]\nQ1=SYSPRMRQ\n");
        ASSERT_TRUE(store_.bound());
        store_.Call<int32_t()>("InitialiseSettingStore");
        store_.Call<int32_t(const char*)>("SetUniqueUserID", "DEALER01");
        store_.Call<int32_t(const char*)>("SetOfficeID", "OFF001");
        store_.Call<int32_t(const char*)>("SetCFGPath", "C:\\Corvane\\Pelk\\CFG\\");
        ASSERT_TRUE(bus_.bound());
        // Recording starts before the library is loaded, so that anything published during its
        // initialisation would be captured too.
        for (const char* topic : kRecordedTopics) {
            bus_.Record(topic);
        }
        const uint32_t gate = platform::LoadLibrary("RequestGate.dll");
        ASSERT_NE(gate, 0u);
        auto* init = platform::BindProc<int32_t()>(gate, "InitialiseRequestGate");
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init(), 0);
        gate_ = gate;
    }

    void WriteConfig(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends exactly as given; some of the files use CRLF and others
        // LF alone.
        std::ofstream(root_.path() / "Corvane" / "Pelk" / "CFG" / name, std::ios::binary) << text;
    }

    void Request(std::string_view code, std::string_view body = {},
                 std::string_view client = "C1") {
        const auto block = TransportBlock(code, client, body);
        bus_.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
    }
    void Timed(std::string_view code, std::string_view body = {}) {
        const auto block = TransportBlock(code, "C1", body);
        bus_.Publish("PELKTMRETQ", block.data(), static_cast<int32_t>(block.size()));
    }
    void Reply(const ServerMessage& m, std::string_view body = {}) {
        const auto message = AppMessage(m, body);
        bus_.Publish("RESMSG", message.data(), static_cast<int32_t>(message.size()));
    }
    void Reply(std::string_view code, int32_t responseCode = 0) {
        ServerMessage m;
        m.code = std::string(code);
        m.responseCode = responseCode;
        Reply(m);
    }
    void PublishInt(std::string_view topic, int32_t value) {
        bus_.Publish(topic, &value, sizeof value);
    }

    // The threshold read at SYSINFOQ and the lists loaded at SYSINFOP.
    void StartSession(int32_t threshold) {
        // The threshold must be stored before SYSINFOQ goes out, because that is when it is read.
        // The request itself leaves on NSYSINFOQ and REQMSG, so later REQMSG totals start at one.
        store_.Call<int32_t(int32_t)>("SetIndicatorCount", threshold);
        Request("SYSINFOQ");
        Reply("SYSINFOP");
    }

    // Topics in the order they were published, from the given position on.
    std::vector<std::string> Topics(size_t from = 0) const {
        return pelk::common::testing::TopicsFrom(bus_, from);
    }
    size_t Mark() const { return bus_.Messages().size(); }
    // A topic with no messages yields an empty FramedBlock instead of a read from an empty vector,
    // so a following header check fails by value.
    FramedBlock Last(std::string_view topic) const {
        const auto all = bus_.Received(topic);
        return all.empty() ? FramedBlock{} : ReadFramedBlock(all.back());
    }

    const pelk::testing::TempRoot root_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    pelk::common::testing::SettingStoreCalls store_;
    pelk::common::testing::BusRecorder bus_;
    pelk::common::testing::ClientWindow client_;
    uint32_t gate_ = 0;
};

}  // namespace gatetest
