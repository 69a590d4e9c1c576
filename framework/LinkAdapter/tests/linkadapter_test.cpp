/*
 * Runs the adapter as its users do: its exports are bound by name, requests are published on the
 * bus, and the pelksim simulator plays the server inside the test process. The fixture points the
 * settings and the registry at the simulator's ports and records the topics, user lines and
 * message boxes that come back. Pauses between reconnection attempts follow a fake clock that
 * moves only when a test advances it, while sockets and threads run in real time. Tests therefore
 * either advance the clock until something happens or leave it standing to hold a recovery in its
 * pause. Lines and request modes are gathered in globals under their own mutexes, because
 * callbacks and simulator handlers fill them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "pelk/records/link.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::common::testing::BusRecorder;
using pelk::sim::Channel;

// Drives the platform's timers, and so the adapter's pauses between attempts.
class FakeClock : public platform::Clock {
public:
    std::chrono::steady_clock::time_point Now() override {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    void Advance(std::chrono::milliseconds by) {
        {
            const std::lock_guard lock(mutex_);
            now_ += by;
        }
        // Called after the lock is released: a timer that wakes here and asks Now() would
        // otherwise block on the mutex.
        platform::ClockAdvanced();
    }

private:
    std::mutex mutex_;
    // Starts at the real time and from then on moves only through Advance.
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
};

// The lines LinkAdapter puts into the message window; the text is read during the delivery.
std::mutex gLinesMutex;
std::vector<std::string> gLines;
int32_t OnUserMessage(const char16_t*, const char16_t*, void* data, intptr_t len) {
    // A record that is too short is skipped, so the copy below never reads past the delivered
    // bytes.
    if (len >= static_cast<intptr_t>(sizeof(pelk::records::UserMessageRec))) {
        pelk::records::UserMessageRec rec{};
        std::memcpy(&rec, data, sizeof rec);
        const std::lock_guard lock(gLinesMutex);
        gLines.push_back(platform::NarrowLowBytes(rec.Text));
    }
    return 0;
}
// Compares whole lines, with the adapter's prefix. "Reconnected Successfully" therefore does not
// count the longer line that goes on with "-->> Please check your last transaction status".
size_t LinesWith(const std::string& text) {
    const std::lock_guard lock(gLinesMutex);
    return static_cast<size_t>(std::count(gLines.begin(), gLines.end(), "    Pelk : " + text));
}

// The modes of each request pelksim received, by code.
std::mutex gModesMutex;
// One entry for each request in order of arrival: the code, a blank and the two mode letters, as
// in "TESTREQQ YN", with " logon" added for a log-on.
std::vector<std::string> gModes;

// Sets the SettingStore values through the library's exports, bound by name at each call. A
// misspelt setter shows only at run time.
struct Store {
    uint32_t id = platform::LoadLibrary("SettingStore.dll");
    void Text(const char* setter, const std::string& value) const {
        platform::BindProc<int32_t(const char*)>(id, setter)(value.c_str());
    }
    void Int(const char* setter, int32_t value) const {
        platform::BindProc<int32_t(int32_t)>(id, setter)(value);
    }
    void Flag(char mode) const { platform::BindProc<int32_t(char)>(id, "SetPriceQryFlag")(mode); }
    char Querytype() const { return platform::BindProc<char()>(id, "GetQuerytype")(); }
};

// Returns the export's own result. A missing export fails the test and gives -1, so the caller can
// go on.
long Call(const char* name) {
    const uint32_t id = platform::LoadLibrary("LinkAdapter.dll");
    auto* fn = platform::BindProc<long()>(id, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn != nullptr ? fn() : -1;
}

// The menu's Reconnect as a dealer uses it after the link's own recovery told him to: that
// recovery ends just after it tells, and until then the menu answers that it is busy.
long MenuReconnect() {
    long result = Call("ReconnectCPHandler");
    // Waits in real time, at most 400 times 5 ms or 2 seconds, and leaves the fake clock alone. If
    // the link is still busy then, the busy code is returned and the caller's expectation fails.
    for (int i = 0; i < 400 && result == pelk::records::kReconnectBusy; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = Call("ReconnectCPHandler");
    }
    return result;
}

std::vector<uint8_t> Message(const std::string& code) {
    pelk::sim::ReplyFields f;
    f.code = code;
    return pelk::sim::BuildMessage(f, std::vector<uint8_t>(40, 'b'));
}

// A framed block: u32 L in host order, then the message.
std::vector<uint8_t> Block(const std::string& code) {
    const auto m = Message(code);
    std::vector<uint8_t> b(4 + m.size());
    // The length counts the message alone, without its own four bytes, which is what ReadBlock
    // checks against len - 4.
    const auto l = static_cast<uint32_t>(m.size());
    std::memcpy(b.data(), &l, 4);
    std::memcpy(b.data() + 4, m.data(), m.size());
    return b;
}

// Gives a port on which nobody listens: a second simulator opens it, the number is read, and the
// simulator is destroyed on return.
uint16_t ClosedPort() {
    pelk::sim::Options o;
    o.controlPort = false;
    pelk::sim::Simulator gone(o);
    gone.Start();
    return gone.ports().web;
}

class LinkAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The two mutexes are held together only here. The callbacks take one at a time, so
            // the order cannot lead to a deadlock.
            const std::lock_guard a(gLinesMutex);
            gLines.clear();
            const std::lock_guard b(gModesMutex);
            gModes.clear();
        }
        // Installed before a test starts the adapter, so that no pause begins on the real clock.
        platform::SetClock(&clock_);
        pelk::sim::Options o;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        // Requests with these codes are recorded and answered. PRICQRYP is among them so that one
        // sent by mistake would be counted.
        for (const char* code : {"TESTREQQ", "PRICQRYP", "LOGONQ"}) {
            sim_->Handle(code, [](pelk::sim::Request& r) {
                {
                    // The lock covers only the entry and is released before the reply goes out.
                    const std::lock_guard lock(gModesMutex);
                    gModes.push_back(r.code() + " " + r.mode1() + r.mode2() +
                                     (r.isLogon() ? " logon" : ""));
                }
                r.Reply(r.BuildReply("TESTREQP", {}));
            });
        }
        ASSERT_TRUE(sim_->Start());
        const auto& p = sim_->ports();
        // The store is initialised before the setters run, and the adapter reads the values only
        // when a test calls it.
        platform::BindProc<int32_t()>(store_.id, "InitialiseSettingStore")();
        store_.Text("SetPrimaryIPAddress", "127.0.0.1");
        store_.Int("SetPrimaryIPPort", p.primary);
        store_.Text("SetBackUpIPAddress", "127.0.0.1");
        store_.Int("SetBackUpIPPort", p.backup);
        store_.Text("SetPriceQryIPAddress", "127.0.0.1");
        store_.Int("SetPriceQryIPPort", p.nonPersistent);
        store_.Text("SetMulticastIPAddress", "");
        store_.Int("SetMulticastIPPort", p.broadcast);
        // The text ends in a blank, so the stream tests connect only if that blank is tolerated.
        store_.Text("SetStramQryIP", "127.0.0.1 ");
        store_.Int("SetStramQryPort", p.stream);
        // Seven attempts for each recovery; the counts of six "Reconnection Failed" lines in the
        // tests below depend on this value.
        store_.Int("SetReconnAttempts", 7);
        store_.Int("SetReconnAttemptsInterval", 5000);
        store_.Int("SetConnStatus", 1);
        // Starts in mode 'N'; tests about price queries or the stream set 'Y' or 'S' themselves
        // before RECONN or STRMCONN.
        store_.Flag('N');
        // ReadLinkSettings reads these from the registry, not from SettingStore, and a test that
        // changes them must do so before InitialiseCPHandler.
        SetLinkValue("IPAddress", "127.0.0.1");
        SetLinkValue("ConvPORT", std::to_string(p.primary));
        ASSERT_TRUE(bus_.bound());
        // A test that wants to count another topic has to add it here, before anything is
        // published.
        for (const char* t : {"RESMSG", "NTFRSP", "GOTBCAST", "MIDWARERR", "APPLERR", "APPRECS",
                              "RECONNSUC", "STRMDIS", "REQTUXERR", "SUBAPPERR", "IDXTMRSTP"}) {
            bus_.Record(t);
        }
        ASSERT_EQ(lines_.Subscribe(1, "UIORDADDRSP", "UIORDADDRSP", OnUserMessage), 0);
    }
    void TearDown() override {
        // Close what the adapter holds first, so that stopping pelksim is no loss to recover.
        Call("UnInitialiseCPHandler");
        // UnInitialiseCPHandler releases only the persistent context. The log-off closes the
        // non-persistent one, and the quit stops further sends.
        Publish("UILOGOFP", std::vector<uint8_t>(72, 0));
        Publish("UIAPPQUIT", std::vector<uint8_t>(4, 0));
        sim_->Stop();
        // The clock is a member of the fixture, so the platform must let go of it before the
        // fixture is destroyed.
        platform::SetClock(nullptr);
    }
    static void SetLinkValue(const char* name, const std::string& value) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore", name,
                                    value);
    }
    void Publish(const char* topic, const std::vector<uint8_t>& data) {
        bus_.Publish(topic, data.data(), static_cast<int32_t>(data.size()));
    }
    // Sends the value as four bytes in host order, the form in which OnReconn reads its flag.
    void PublishInt(const char* topic, int32_t value) { bus_.Publish(topic, &value, 4); }
    // Lets the adapter's pauses pass until the condition holds.
    template <typename Pred>
    bool AdvanceUntil(Pred done) {
        // At most 400 steps of 500 ms, or 200 seconds of fake time, in about a second of real
        // time. The condition is tested before each step, so the clock does not move when it
        // already holds.
        for (int i = 0; i < 400; ++i) {
            if (done()) {
                return true;
            }
            clock_.Advance(std::chrono::milliseconds(500));
            // A short real pause, so that the threads woken by the advance can run before the next
            // check.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    std::vector<pelk::records::AppErrorRec> AppErrors() {
        std::vector<pelk::records::AppErrorRec> out;
        for (const auto& d : bus_.Received("APPLERR")) {
            pelk::records::AppErrorRec rec{};
            // A shorter record leaves the remaining fields zero and a longer one is cut to the
            // known size.
            std::memcpy(&rec, d.data(), std::min(d.size(), sizeof rec));
            out.push_back(rec);
        }
        return out;
    }
    // Counts the records in which both the error code and the message code match.
    size_t AppErrorsOf(int32_t code, const std::string& messageCode) {
        size_t n = 0;
        for (const auto& e : AppErrors()) {
            n += e.ErrorCode == code && messageCode == e.MessageCode ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Modes() {
        const std::lock_guard lock(gModesMutex);
        return gModes;
    }
    // The boxes of the link (SettingStore has its own, about missing files).
    std::vector<std::string> KvoBoxes() const {
        std::vector<std::string> out;
        for (const auto& b : boxes_.boxes()) {
            if (b.caption == "Kvo") {
                out.push_back(b.text);
            }
        }
        return out;
    }
    // The simulator's own list of its open connections as text; tests search it for parts such as
    // "primary persistent session 0 notify 1".
    std::string Connections() { return sim_->Command("state dump connections"); }

    // Members are built in this order, so the temporary root exists before store_ loads
    // SettingStore.dll, and it goes last.
    pelk::testing::TempRoot root_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    FakeClock clock_;
    Store store_;
    BusRecorder bus_;
    pelk::bus::Client lines_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
};

// The first three cases find no usable port and leave the kept one at 0. From the closed port on a
// port is kept, so a missing value tried after that would no longer give 101.
TEST_F(LinkAdapterTest, InitialiseCPHandlerResultsAndMessages) {
    // One process, so the cases run in the order in which the kept port does not matter.
    struct Case {
        const char* name;
        std::optional<std::string> convPort;
        long result;
        const char* box;
    };
    const std::string closed = std::to_string(ClosedPort());
    const Case cases[] = {
        {"missing", std::nullopt, 101, "Server Configuration Not Found"},
        {"empty", "", 101, "Server Configuration Not Found"},
        {"negative", "-5", 101, "Server Configuration Not Found"},
        {"closed port", closed, 100, "Unable to Connect Server"},
        {"pelksim", std::to_string(sim_->ports().primary), 0, nullptr},
    };
    // A name instead of an address, so the last two cases also pass through ResolveHostAddress.
    SetLinkValue("IPAddress", "localhost");
    for (const auto& c : cases) {
        // Removed before each case, so that "missing" really finds no value and no case sees the
        // text of the one before.
        platform::DeleteRegistryValue(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                      "ConvPORT");
        if (c.convPort) {
            SetLinkValue("ConvPORT", *c.convPort);
        }
        // Boxes add up over the cases, so each case compares with the count from before its own
        // call.
        const size_t before = KvoBoxes().size();
        EXPECT_EQ(Call("InitialiseCPHandler"), c.result) << c.name;
        const auto boxes = KvoBoxes();
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.size(), before + 1) << c.name;
            EXPECT_EQ(boxes.back(), c.box) << c.name;
        } else {
            EXPECT_EQ(boxes.size(), before) << c.name;
        }
    }
    EXPECT_TRUE(sim_->WaitConnections(Channel::Persistent, 1, 2000));
}

TEST_F(LinkAdapterTest, ALowerCaseSslFlagAlsoAsksForTls) {
    // pelksim speaks plain frames here: a link that asks for TLS cannot open on it.
    SetLinkValue("SSLEnableFlag", "y");
    // Only a failure is asked for, as the exact code for a refused TLS link is not the point here.
    EXPECT_NE(Call("InitialiseCPHandler"), 0);
    EXPECT_FALSE(sim_->WaitConnections(Channel::Persistent, 1, 200));
    // The same server and port then accept a plain link, which shows that the flag alone made the
    // first start fail.
    SetLinkValue("SSLEnableFlag", "N");
    EXPECT_EQ(Call("InitialiseCPHandler"), 0);
}

TEST_F(LinkAdapterTest, RequestsGoOutWithTheirModesAndRepliesComeBackOnResmsg) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    Publish("REQMSG", Block("PRICQRYP"));  // never sent
    Publish("REQMSG", Block("TESTREQQ"));
    // The interval is one half of what ModeA asks for; NSYSINFOQ below is the other. The first
    // TRREQMSG has only the interval and therefore still goes out with 'N'.
    store_.Int("SetNotifyInterval", 5);
    Publish("TRREQMSG", Block("TESTREQQ"));  // before NSYSINFOQ: 'N'
    Publish("NSYSINFOQ", std::vector<uint8_t>(10, 0));
    Publish("TRREQMSG", Block("TESTREQQ"));
    Publish("FILLERFLG", Block("TESTREQQ"));
    Publish("NTFILLERFLG", Block("TESTREQQ"));
    Publish("DOLOGIN", Block("LOGONQ"));
    // The log-on is sent last on the same context, so the earlier requests should have been
    // recorded by the time it arrives.
    ASSERT_TRUE(sim_->WaitRequests("LOGONQ", 1, 3000));
    // In order: REQMSG gives NN, TRREQMSG gives NN before NSYSINFOQ and YN after it, FILLERFLG
    // gives YY, NTFILLERFLG gives NY, and the log-on goes out as NN.
    EXPECT_EQ(Modes(), (std::vector<std::string>{"TESTREQQ NN", "TESTREQQ NN", "TESTREQQ YN",
                                                 "TESTREQQ YY", "TESTREQQ NY", "LOGONQ NN logon"}));
    EXPECT_EQ(sim_->RequestCount("PRICQRYP"), 0u);
    // Six replies for six requests, five TESTREQQ and one log-on; the blocked PRICQRYP gets none.
    ASSERT_TRUE(bus_.WaitFor("RESMSG", 6));
    EXPECT_EQ(pelk::sim::MessageCode(bus_.Received("RESMSG")[0]), "TESTREQP");

    // After the quit nothing but log-on blocks is sent.
    Publish("UIAPPQUIT", std::vector<uint8_t>(4, 0));
    Publish("REQMSG", Block("TESTREQQ"));
    Publish("DOLOGIN", Block("LOGONQ"));
    // The second log-on is published after the blocked request, so its arrival shows that TESTREQQ
    // was dropped and is not just late; the count stays at 5.
    ASSERT_TRUE(sim_->WaitRequests("LOGONQ", 2, 3000));
    EXPECT_EQ(sim_->RequestCount("TESTREQQ"), 5u);
}

TEST_F(LinkAdapterTest, WithoutAPersistentContextSendsReportTheLoss) {
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                  "ConvPORT");
    EXPECT_EQ(Call("InitialiseCPHandler"), 101);
    Publish("REQMSG", Block("TESTREQQ"));
    Publish("DOLOGIN", Block("LOGONQ"));
    Publish("DONOTFYREQ", Block("TESTREQQ"));
    // One comes from REQMSG through SendPersistent and one from DOLOGIN through SendLogon.
    // DONOTFYREQ publishes none and posts the user line checked below.
    ASSERT_EQ(bus_.Count("MIDWARERR"), 2u);
    for (const auto& d : bus_.Received("MIDWARERR")) {
        int32_t code = 0;
        std::memcpy(&code, d.data(), 4);
        EXPECT_EQ(code, -1000);
    }
    EXPECT_EQ(LinesWith("Channel Disconnected.. --Trying to Reconnect--"), 1u);
}

TEST_F(LinkAdapterTest, StatusCodesBecomeTheirErrorTopics) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    // Needs the context that the call above opened; the notify injections depend on it.
    EXPECT_EQ(Call("InitialiseNotify"), 0);
    EXPECT_EQ(sim_->Command("inject status -202 notify"), "ok");
    EXPECT_EQ(sim_->Command("inject status -101"), "ok");
    EXPECT_EQ(sim_->Command("inject status -300"), "ok");
    EXPECT_EQ(sim_->Command("inject oversize"), "ok");
    EXPECT_EQ(sim_->Command("send NOTIFREP notify"), "ok");
    // NOTIFREP is sent after the four injections and waited for, so the counts below are taken
    // once it has come through.
    ASSERT_TRUE(bus_.WaitFor("NTFRSP", 1));
    EXPECT_EQ(bus_.Count("REQTUXERR"), 2u);
    EXPECT_EQ(bus_.Count("SUBAPPERR"), 1u);
    EXPECT_EQ(AppErrorsOf(300, "PRICQRYQ"), 1u);
    // None of these codes may be reported as a lost link.
    EXPECT_EQ(bus_.Count("MIDWARERR"), 0u);
}

TEST_F(LinkAdapterTest, ALostPersistentContextTriesThePrimarySevenTimesThenTheBackup) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    ASSERT_TRUE(sim_->WaitConnections(Channel::Persistent, 1, 2000));
    std::string error;
    // The scenario is read from the source tree, so PELK_SOURCE_DIR has to be set in the
    // environment; without it getenv gives null, from which no string can be built.
    ASSERT_TRUE(sim_->RunScenario(std::string(std::getenv("PELK_SOURCE_DIR")) +
                                      "/simulator/scenarios/persistent_failover.pks",
                                  &error))
        << error;
    // APPRECS marks the end of the recovery. Its pauses pass only because AdvanceUntil moves the
    // clock.
    ASSERT_TRUE(AdvanceUntil([&] { return bus_.Count("APPRECS") >= 1; }));
    EXPECT_EQ(LinesWith("Reconnection Failed"), 6u);
    EXPECT_EQ(LinesWith("Reconnected Successfully -->> Please check your last transaction status"),
              1u);
    EXPECT_EQ(AppErrorsOf(202, "NOTIFREQ"), 1u);
    // The new context is on the backup host and has its notification registered again, without
    // another call of InitialiseNotify by the test.
    EXPECT_NE(Connections().find("backup persistent session 0 notify 1"), std::string::npos)
        << Connections();
    // Requests go out again, on the backup.
    Publish("REQMSG", Block("TESTREQQ"));
    EXPECT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 3000));
}

TEST_F(LinkAdapterTest, WithEveryHostDownTheUserIsAskedToReconnect) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    ASSERT_TRUE(sim_->WaitConnections(Channel::Persistent, 1, 2000));
    // Both hosts refuse before the connection is dropped, so even the first attempt of the
    // recovery fails.
    EXPECT_EQ(sim_->Command("set port.primary refuse"), "ok");
    EXPECT_EQ(sim_->Command("set port.backup refuse"), "ok");
    EXPECT_EQ(sim_->Command("inject drop persistent"), "ok 1");
    // While the link's own recovery waits between its attempts, the menu's Reconnect does not
    // run and says it is busy rather than failed.
    for (int i = 0; i < 2000 && LinesWith("Reconnection Failed") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(LinesWith("Reconnection Failed"), 1u);
    EXPECT_EQ(Call("ReconnectCPHandler"), pelk::records::kReconnectBusy);
    ASSERT_TRUE(AdvanceUntil([&] { return bus_.Count("APPRECS") >= 1; }));
    EXPECT_EQ(LinesWith("Reconnection Failed"), 6u);
    EXPECT_EQ(LinesWith("Please Reconnect using Menu File -->Reconnect"), 1u);
    // This error is expected once when the backup takes over, as in the failover test, and not
    // when every host is down.
    EXPECT_EQ(AppErrorsOf(202, "NOTIFREQ"), 0u);
    EXPECT_EQ(sim_->ConnectionCount(Channel::Persistent), 0u);
    // The menu's Reconnect fails the same way and opens nothing.
    EXPECT_EQ(MenuReconnect(), 1);
    EXPECT_EQ(sim_->ConnectionCount(Channel::Persistent), 0u);
}

TEST_F(LinkAdapterTest, ReconnAfterLogonReopensBothContextsAndJoinsTheBroadcastOnce) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    // OnReconn hands the flag 0 to ProcessReconnection, the step that follows a log-on.
    PublishInt("RECONN", 0);
    ASSERT_EQ(bus_.Count("RECONNSUC"), 1u);
    // One connection and not two: the context from InitialiseCPHandler must not remain beside the
    // reopened one.
    EXPECT_EQ(sim_->ConnectionCount(Channel::Persistent), 1u);
    EXPECT_EQ(sim_->ConnectionCount(Channel::NonPersistent), 1u);
    const std::string conns = Connections();
    EXPECT_NE(conns.find("primary persistent session 0 notify 1"), std::string::npos) << conns;
    EXPECT_NE(conns.find("broadcast"), std::string::npos) << conns;
    EXPECT_EQ(sim_->Command("inject bcast 4e53544b494e46"), "ok");
    ASSERT_TRUE(bus_.WaitFor("GOTBCAST", 1));

    // The log-off closes the non-persistent context once.
    Publish("UILOGOFP", std::vector<uint8_t>(72, 0));
    // The second log-off finds the handle already cleared by OnLogoff and has nothing to shut
    // down.
    Publish("UILOGOFP", std::vector<uint8_t>(72, 0));
    EXPECT_TRUE(AdvanceUntil([&] { return sim_->ConnectionCount(Channel::NonPersistent) == 0; }));

    // After the quit no broadcast block is published and the broadcast is left.
    Publish("UIAPPQUIT", std::vector<uint8_t>(4, 0));
    EXPECT_TRUE(AdvanceUntil([&] { return Connections().find("broadcast") == std::string::npos; }));
    sim_->Command("inject bcast 4e53544b494e46");
    // Gives a block that was wrongly let through 50 ms of real time to arrive; the count must stay
    // at the one from before the quit.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(bus_.Count("GOTBCAST"), 1u);
}

TEST_F(LinkAdapterTest, ALostBroadcastIsToldAsMinus2000AndJoinedAgain) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    PublishInt("RECONN", 0);
    ASSERT_EQ(bus_.Count("RECONNSUC"), 1u);
    // Asks the server for its view of the broadcast connection, not the adapter's flag.
    const auto joined = [&] { return Connections().find("broadcast") != std::string::npos; };
    ASSERT_TRUE(AdvanceUntil(joined));

    // A join the link gave up for this one may still be closing on the server's side.
    const auto one = [&] { return sim_->BroadcastConnectionCount() == 1; };
    ASSERT_TRUE(AdvanceUntil(one));

    // Lost while the server is up: told, then joined again at once, and blocks flow again.
    EXPECT_EQ(sim_->Command("inject drop broadcast"), "ok 1");
    ASSERT_TRUE(bus_.WaitFor("MIDWARERR", 1));
    // The bytes 30 f8 ff ff are 0xfffff830 in little-endian order, which is -2000.
    EXPECT_EQ(bus_.Received("MIDWARERR")[0], (std::vector<uint8_t>{0x30, 0xf8, 0xff, 0xff}));
    ASSERT_TRUE(AdvanceUntil([&] { return LinesWith("Reconnected Successfully") == 1; }));
    ASSERT_TRUE(AdvanceUntil(joined));
    EXPECT_EQ(sim_->Command("inject bcast 4e53544b494e46"), "ok");
    EXPECT_TRUE(bus_.WaitFor("GOTBCAST", 1));
    // Only the broadcast was lost, so the persistent context has to be the single one still open,
    // and no attempt may have failed.
    EXPECT_EQ(sim_->ConnectionCount(Channel::Persistent), 1u);
    EXPECT_EQ(LinesWith("Reconnection Failed"), 0u);

    // Lost while the server refuses it: six failed attempts, then the dealer is sent to the menu,
    // whose Reconnect joins it again.
    EXPECT_EQ(sim_->Command("set port.broadcast refuse"), "ok");
    // Waits until a single join is left, because the drop below expects to close exactly one.
    ASSERT_TRUE(AdvanceUntil(one));
    EXPECT_EQ(sim_->Command("inject drop broadcast"), "ok 1");
    ASSERT_TRUE(AdvanceUntil(
        [&] { return LinesWith("Please Reconnect using Menu File -->Reconnect") == 1; }));
    EXPECT_EQ(bus_.Count("MIDWARERR"), 2u);
    // The count was still 0 after the first loss, so all six lines belong to this one.
    EXPECT_EQ(LinesWith("Reconnection Failed"), 6u);
    EXPECT_FALSE(joined());
    EXPECT_EQ(sim_->Command("set port.broadcast accept"), "ok");
    EXPECT_EQ(MenuReconnect(), 0);
    EXPECT_TRUE(AdvanceUntil(joined));
}

TEST_F(LinkAdapterTest, AfterUnInitialiseALostContextIsNotRecovered) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    // Set before RECONN, which is the step that opens the non-persistent context in this mode.
    store_.Flag('Y');
    PublishInt("RECONN", 0);
    ASSERT_TRUE(sim_->WaitConnections(Channel::NonPersistent, 1, 2000));
    // Releases the persistent context only, so the non-persistent one is still there to be dropped
    // on the next line.
    Call("UnInitialiseCPHandler");
    EXPECT_EQ(sim_->Command("inject drop nonpersistent"), "ok 1");
    // The loss is still reported after the end of the link; only the recovery must not follow.
    ASSERT_TRUE(bus_.WaitFor("MIDWARERR", 1));
    const auto none = [&] { return sim_->ConnectionCount(Channel::NonPersistent) == 0; };
    for (int i = 0; i < 200 && !none(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(none());
    // A recovery would reopen at its first attempt, before any pause.
    EXPECT_FALSE(sim_->WaitConnections(Channel::NonPersistent, 1, 300));

    // A new start works again.
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    // The call above opens only the persistent context; RECONN is needed for the other one.
    PublishInt("RECONN", 0);
    EXPECT_TRUE(sim_->WaitConnections(Channel::NonPersistent, 1, 2000));
}

// A recovery already waiting between its attempts when the link ends stops there: it opens no
// context behind the ended link, even once the server takes connections again.
TEST_F(LinkAdapterTest, ARecoveryUnderWayWhenTheLinkEndsOpensNothingMore) {
    // Each case names the query mode, the connection to drop, the channel to watch and the port
    // that refuses. The backup port is closed and opened along with it.
    struct Case {
        char mode;
        const char* drop;
        Channel channel;
        const char* port;
    };
    // Counts the LinkCore callbacks still running. At 0, a recovery that was started from such a
    // callback has returned.
    auto* inFlight = platform::BindProc<int()>(platform::LoadLibrary("LinkCore.dll"),
                                               "LinkCoreCallbacksInFlight");
    ASSERT_NE(inFlight, nullptr);
    for (const Case& c : {Case{'Y', "nonpersistent", Channel::NonPersistent, "port.nonpersistent"},
                          Case{'N', "persistent", Channel::Persistent, "port.primary"}}) {
        SCOPED_TRACE(c.drop);
        {
            // Both cases share one fixture, so the lines of the first are cleared; otherwise its
            // failure would end the wait of the second too early.
            const std::lock_guard lock(gLinesMutex);
            gLines.clear();
        }
        store_.Flag(c.mode);
        ASSERT_EQ(Call("InitialiseCPHandler"), 0);
        PublishInt("RECONN", 0);
        ASSERT_TRUE(sim_->WaitConnections(c.channel, 1, 2000));
        for (const char* port : {c.port, "port.backup"}) {
            EXPECT_EQ(sim_->Command(std::string("set ") + port + " refuse"), "ok");
        }
        EXPECT_EQ(sim_->Command(std::string("inject drop ") + c.drop), "ok 1");
        // The clock is not advanced, so the recovery is known to be in the pause after its first
        // attempt when the link ends.
        for (int i = 0; i < 2000 && LinesWith("Reconnection Failed") == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(LinesWith("Reconnection Failed"), 1u);

        Call("UnInitialiseCPHandler");
        for (const char* port : {c.port, "port.backup"}) {
            // The ports accept again, so a recovery that went on would succeed and be seen as a
            // new connection.
            EXPECT_EQ(sim_->Command(std::string("set ") + port + " accept"), "ok");
        }
        // The clock still stands, so the pause cannot run out by itself: UnInitialiseCPHandler has
        // to wake the waiting recovery. The limit is 10 seconds of real time.
        for (int i = 0; i < 2000 && inFlight() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(inFlight(), 0);
        // The ended link's own context may still be closing at the server on a loaded machine;
        // once it is gone, nothing opens another.
        const auto none = [&] { return sim_->ConnectionCount(c.channel) == 0; };
        for (int i = 0; i < 400 && !none(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(none());
        // With the old context gone and no callback running, a connection that appears within
        // these 300 ms could only be one opened after the end.
        EXPECT_FALSE(sim_->WaitConnections(c.channel, 1, 300));
        EXPECT_EQ(LinesWith("Reconnected Successfully"), 0u);
    }
}

TEST_F(LinkAdapterTest, StreamConnectOpensTheStreamOrFallsBackToPriceQueries) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    store_.Flag('S');
    PublishInt("RECONN", 0);  // takes mode 'S': no non-persistent context
    // The single byte is filler, since OnStreamConnect does not look at the data.
    Publish("STRMCONN", {0});
    EXPECT_EQ(bus_.Count("STRMDIS"), 1u);
    // STRMDIS comes after the successful attempt as well as the failed one below, so the query
    // type tells them apart: 'Y' with the stream open, 'N' after the fall back.
    EXPECT_EQ(store_.Querytype(), 'Y');
    // Mode 'S' without a non-persistent context: price queries go to the stream.
    Publish("NPREQMSG", Block("TESTREQQ"));
    EXPECT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 3000));
    EXPECT_TRUE(sim_->WaitConnections(Channel::Stream, 1, 2000));

    // With nothing listening on the stream port, the connect fails and the adapter opens the
    // non-persistent context that mode 'S' had left out.
    store_.Int("SetStramQryPort", ClosedPort());
    Publish("STRMCONN", {0});
    EXPECT_EQ(bus_.Count("STRMDIS"), 2u);
    EXPECT_EQ(store_.Querytype(), 'N');
    EXPECT_TRUE(sim_->WaitConnections(Channel::NonPersistent, 1, 2000));
}

TEST_F(LinkAdapterTest, PriceQueriesWithoutTheirContextPostOneLine) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    store_.Flag('Y');
    // Stream and price query host are both closed, so STRMCONN can open neither and the requests
    // find no context.
    store_.Int("SetStramQryPort", ClosedPort());
    store_.Int("SetPriceQryIPPort", ClosedPort());
    Publish("STRMCONN", {0});  // mode 'Y', and the price query host does not answer
    EXPECT_EQ(bus_.Count("STRMDIS"), 1u);
    for (int i = 0; i < 3; ++i) {
        Publish("NPREQMSG", Block("TESTREQQ"));
    }
    // Three requests but one line: the first clears npChannelUp, and without a successful send
    // nothing in SendNonPersistent sets it again.
    EXPECT_EQ(LinesWith("Channel Disconnected.. [ Trying to Reconnect ]"), 1u);
    EXPECT_EQ(sim_->RequestCount("TESTREQQ"), 0u);
}

TEST_F(LinkAdapterTest, AStreamLossInModeSEndsOnPriceQueriesWhenTheStreamStaysDown) {
    ASSERT_EQ(Call("InitialiseCPHandler"), 0);
    store_.Flag('S');
    PublishInt("RECONN", 0);
    Publish("STRMCONN", {0});
    Publish("NPREQMSG", Block("TESTREQQ"));
    ASSERT_TRUE(sim_->WaitConnections(Channel::Stream, 1, 2000));
    // Changed only after the stream is connected, so the open connection is not affected but every
    // attempt to reconnect fails.
    store_.Int("SetStramQryPort", ClosedPort());
    EXPECT_EQ(sim_->Command("inject drop stream"), "ok 1");
    // The error 202 for PRICQRYQ marks the point where the adapter gives up the stream; its pauses
    // before that need the clock to move.
    ASSERT_TRUE(AdvanceUntil([&] { return AppErrorsOf(202, "PRICQRYQ") >= 1; }));
    EXPECT_EQ(store_.Querytype(), 'N');
    EXPECT_TRUE(sim_->WaitConnections(Channel::NonPersistent, 1, 2000));
    // Price queries now go out on the non-persistent context.
    Publish("NPREQMSG", Block("TESTREQQ"));
    // Two in all: the first went over the stream before the loss, the second over the
    // non-persistent context.
    EXPECT_TRUE(sim_->WaitRequests("TESTREQQ", 2, 3000));
}

}  // namespace
