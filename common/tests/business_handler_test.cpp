// The component frame: a component library loaded by name subscribes under its own module id,
// receives and answers a publication through the real bus, stays subscribed once however often
// it is initialised, and removes exactly what it subscribed. Entry points that did not bind are
// never called.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::common {
namespace {

using ProbeFn = int32_t();

// Members are initialised in declaration order, so module has to stay first: the four BindProc
// calls look their names up in the library it has just loaded.
struct Probe {
    uint32_t module = platform::LoadLibrary("CommonProbe.dll");
    ProbeFn* initialise = platform::BindProc<ProbeFn>(module, "InitialiseCommonProbe");
    ProbeFn* uninitialise = platform::BindProc<ProbeFn>(module, "UnInitialiseCommonProbe");
    ProbeFn* received = platform::BindProc<ProbeFn>(module, "CommonProbeReceived");
    ProbeFn* busId = platform::BindProc<ProbeFn>(module, "CommonProbeBusId");
};

TEST(CommonBusinessHandler, ComponentLoadedByNameSubscribesReceivesAndUnsubscribes) {
    const Probe probe;
    ASSERT_NE(probe.module, 0u);
    // Every later step calls through these four pointers, so the test stops here if one is null.
    ASSERT_TRUE(probe.initialise && probe.uninitialise && probe.received && probe.busId);
    testing::BusRecorder bus;
    ASSERT_TRUE(bus.bound()) << "the real Dispatcher is needed";
    ASSERT_TRUE(bus.Record("PROBEREPLY"));
    // Another subscriber of the same pair, which the component's UnInitialise must not remove.
    ASSERT_TRUE(bus.Record("PROBETOPIC"));

    EXPECT_EQ(probe.initialise(), 0);
    EXPECT_EQ(probe.busId(), static_cast<int32_t>(probe.module)) << "its own module id";
    // The proof comes below: had this call subscribed again, one publication would arrive twice
    // and received() would be 2, not 1.
    EXPECT_EQ(probe.initialise(), 0) << "a second Initialise subscribes nothing more";

    const char record[] = "order 42";
    // sizeof counts the terminating zero, so 9 bytes travel: the 8 characters of "order 42" and
    // the zero. The counts are read straight after Publish, so the test relies on delivery being
    // finished when it returns.
    EXPECT_EQ(bus.Publish("PROBETOPIC", record, sizeof record), 0);
    EXPECT_EQ(probe.received(), 1);
    ASSERT_EQ(bus.Count("PROBEREPLY"), 1u);
    EXPECT_EQ(bus.Received("PROBEREPLY")[0], std::vector<uint8_t>(record, record + sizeof record));

    EXPECT_EQ(probe.uninitialise(), 0);
    // The recorder still listens, so its count goes from 1 to 2 while the component's stays at 1.
    EXPECT_EQ(bus.Publish("PROBETOPIC", record, sizeof record), 0);
    EXPECT_EQ(probe.received(), 1) << "unsubscribed";
    EXPECT_EQ(bus.Count("PROBETOPIC"), 2u) << "the other subscriber keeps its subscription";

    EXPECT_EQ(probe.initialise(), 0) << "the same handler starts again";
    EXPECT_EQ(bus.Publish("PROBETOPIC", record, sizeof record), 0);
    // The component's count runs on across UnInitialise: 1 from the first round plus 1 now.
    EXPECT_EQ(probe.received(), 2);
    EXPECT_EQ(probe.uninitialise(), 0);
}

// Recorders share one bus subscription per pair: one that stops recording leaves the other's.
TEST(CommonBusinessHandler, RecorderThatForgetsATopicLeavesTheOthersRecording) {
    testing::BusRecorder first;
    testing::BusRecorder second;
    ASSERT_TRUE(first.bound()) << "the real Dispatcher is needed";
    ASSERT_TRUE(first.Record("FORGETQ"));
    ASSERT_TRUE(second.Record("FORGETQ"));
    const char record[] = "one";
    // This single publication reaches both recorders, so each stands at 1 before the first one
    // forgets the topic.
    EXPECT_EQ(first.Publish("FORGETQ", record, sizeof record), 0);

    first.Forget("FORGETQ");
    first.Forget("FORGETQ");  // a second time changes nothing
    EXPECT_EQ(first.Publish("FORGETQ", record, sizeof record), 0);
    EXPECT_EQ(first.Count("FORGETQ"), 1u) << "what was recorded stays, nothing more comes";
    EXPECT_EQ(second.Count("FORGETQ"), 2u) << "the shared subscription stays for the other";

    // Now no recorder is left on the topic, so the next Record has to make a new bus subscription
    // instead of joining an existing one.
    second.Forget("FORGETQ");
    ASSERT_TRUE(first.Record("FORGETQ")) << "subscribed again after the last one forgot it";
    EXPECT_EQ(first.Publish("FORGETQ", record, sizeof record), 0);
    // The 1 recorded before Forget is kept and the new publication is added to it; second is no
    // longer recording and stays at 2.
    EXPECT_EQ(first.Count("FORGETQ"), 2u);
    EXPECT_EQ(second.Count("FORGETQ"), 2u);
}

// The smallest concrete handler: Initialise and UnInitialise only pass on to SubscribeTopic and
// UnSubscribeAll, so the codes the test sees are those of the base class.
class UnboundHandler final : public BusinessHandler {
public:
    int32_t Subscribe() override { return SubscribeTopic("UNBOUNDQ", &OnTopic); }
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override { return Subscribe(); }
    int32_t UnInitialise() override { return UnSubscribe(); }

private:
    // Static, because SubscribeTopic is given the plain address of a function, which carries no
    // object.
    static int32_t OnTopic(const char16_t*, const char16_t*, void*, intptr_t) { return 0; }
};

TEST(CommonBusinessHandler, EntryPointsThatDidNotBindAreNeverCalled) {
    const pelk::testing::LogCapture log;
    // AttachDispatcher is not called on this handler, unlike in the trace level test below, so its
    // entry points stay null throughout.
    UnboundHandler handler;
    EXPECT_EQ(handler.UnInitialise(), 0) << "nothing was subscribed, nothing to call";
    EXPECT_EQ(log.count(platform::LogLevel::Err), 0u);

    EXPECT_EQ(handler.Initialise(), kNotBound);
    EXPECT_FALSE(handler.IsSubscribed("UNBOUNDQ", "UNBOUNDQ"));
    // The second argument narrows the count to lines about that call, so the checks for SendMsg
    // and WriteLog further down are not disturbed by this line.
    EXPECT_EQ(log.count(platform::LogLevel::Err, "SubscribeTopic"), 1u);

    const int32_t value = 1;
    EXPECT_EQ(handler.SendMsg("UNBOUNDQ", &value, sizeof value), kNotBound);
    EXPECT_EQ(handler.SendMsg("UNBOUNDQ", &value, sizeof value), kNotBound);
    EXPECT_EQ(log.count(platform::LogLevel::Err, "SendMsg"), 1u) << "one line, not one per call";
    handler.WriteLog(2, 2, "text");
    EXPECT_EQ(log.count(platform::LogLevel::Err, "WriteLog"), 1u);
    EXPECT_EQ(handler.EntryPoints().sendMsg, nullptr);
}

// The journal drops type 2 above its level and writes types 3 and 4 whenever it runs; a handler
// builds no line the journal would drop at the level it found when it bound the journal.
TEST(CommonBusinessHandler, LogsFollowsTheJournalsTraceLevel) {
    const pelk::testing::TempRoot root;
    // The position in each array is the journal type, 0 to 4. At level "1" only type 2 is held
    // back; "junk" gives the same result as "0", nothing at all.
    const std::pair<const char*, std::array<bool, 5>> cases[] = {
        {"0", {false, false, false, false, false}},
        {"1", {true, true, false, true, true}},
        {"2", {true, true, true, true, true}},
        {"junk", {false, false, false, false, false}},
    };
    for (const auto& [level, logs] : cases) {
        // The level is written before the handler exists, and each level gets its own handler,
        // because a handler keeps the level it found when it bound the journal.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", level);
        UnboundHandler handler;
        handler.AttachDispatcher();
        for (int32_t type = 0; type < 5; ++type) {
            EXPECT_EQ(handler.Logs(type), logs[static_cast<size_t>(type)])
                << "level " << level << " type " << type;
        }
    }
}

const char* FakeDisplayExch(int32_t exchange, int32_t product) {
    // The text has to outlive the call since only a pointer into it is returned. Each call
    // overwrites the last result, so a caller must copy it before calling again.
    static std::string text;
    text = "E" + std::to_string(exchange) + "P" + std::to_string(product);
    return text.c_str();
}

TEST(CommonBusinessHandler, DisplayExchangeName) {
    const pelk::testing::LogCapture log;
    SetDisplayExchEntry(nullptr);
    // With no entry set the name is a single blank, not an empty text, and one error is logged.
    EXPECT_EQ(GetDisplayExchangeName(1, 2), " ");
    EXPECT_EQ(log.count(platform::LogLevel::Err, "GetDisplayExch"), 1u);
    SetDisplayExchEntry(&FakeDisplayExch);
    // The arguments reach the entry in swapped order, and the first one is translated: (1, 2)
    // calls it with exchange 2 and product 8. In the same way product index 0 becomes 9, while 2
    // stays 2.
    EXPECT_EQ(GetDisplayExchangeName(1, 2), "E2P8");
    EXPECT_EQ(GetDisplayExchangeName(0, 4), "E4P9");
    EXPECT_EQ(GetDisplayExchangeName(2, 0), "E0P2");
    // The entry is set through a free function and would outlast this test, so it is cleared
    // again.
    SetDisplayExchEntry(nullptr);
}

// The leak registry of a component built with tracked allocation.
using LeakFn = int32_t();
using LeakReportFn = int32_t(WriteLogFn*);

// The report callback is a plain function pointer with no room for context, so the lines are
// gathered in a function-local static that the callback and the test share.
std::vector<std::string>& LeakLines() {
    static std::vector<std::string> lines;
    return lines;
}

int32_t CaptureLeakLine(int32_t type, int32_t severity, const char* text) {
    EXPECT_EQ(type, 3);
    EXPECT_EQ(severity, 3);
    LeakLines().emplace_back(text);
    return 0;
}

TEST(CommonLeakRegistry, ReportsWhatIsStillAllocated) {
    // Here the name goes without ".dll", while Probe passes it; both forms have to load.
    const uint32_t module = platform::LoadLibrary("CommonLeakProbe");
    ASSERT_NE(module, 0u);
    auto* initialise = platform::BindProc<LeakFn>(module, "InitialiseCommonLeakProbe");
    auto* allocate = platform::BindProc<LeakFn>(module, "CommonLeakProbeAllocate");
    auto* freeOne = platform::BindProc<LeakFn>(module, "CommonLeakProbeFreeOne");
    auto* untracked = platform::BindProc<LeakFn>(module, "CommonLeakProbeUntracked");
    auto* live = platform::BindProc<LeakFn>(module, "CommonLeakProbeLive");
    auto* report = platform::BindProc<LeakReportFn>(module, "CommonLeakProbeReport");
    ASSERT_TRUE(initialise && allocate && freeOne && untracked && live && report);

    initialise();
    EXPECT_EQ(live(), 1) << "the handler is a tracked block that is never freed";
    report(&CaptureLeakLine);
    // One heading line with the count, then one line for each live block: 1 + 1 = 2.
    ASSERT_EQ(LeakLines().size(), 2u);
    EXPECT_EQ(LeakLines()[0], " 1, memory leaks detected");
    EXPECT_TRUE(LeakLines()[1].starts_with(" File : ")) << LeakLines()[1];
    EXPECT_NE(LeakLines()[1].find("leak_probe.cpp, Line "), std::string::npos);

    allocate();
    allocate();
    allocate();
    freeOne();
    untracked();
    // Three allocations less one freed leave 2, and the handler makes 3. The untracked allocation
    // does not count.
    EXPECT_EQ(live(), 3) << "two live blocks and the handler";
    // Dropping the 2 lines of the first report lets the indexes below start at 0.
    LeakLines().clear();
    report(&CaptureLeakLine);
    report(&CaptureLeakLine);
    // Each report gives a heading and 3 block lines, so two reports give 2 * 4 = 8, with the
    // second heading at index 4.
    ASSERT_EQ(LeakLines().size(), 8u) << "a second report lists the same blocks again";
    EXPECT_EQ(LeakLines()[0], " 3, memory leaks detected");
    EXPECT_EQ(LeakLines()[4], " 3, memory leaks detected");
}

}  // namespace
}  // namespace pelk::common
