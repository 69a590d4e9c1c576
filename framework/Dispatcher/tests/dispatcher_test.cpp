// The bus, bound by name as its binders bind it. Each test runs in a process of its own, so each
// starts with an empty registry.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/window.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::bus::Client;
using pelk::records::SnapshotRequest;
// Size of the buffer behind each SendMsg delivery, 32768 bytes, and also the largest length a send
// accepts.
constexpr size_t kBusBytes = pelk::records::kMaxBusData;

// What the callbacks saw; the callbacks are plain functions, as the bus requires.
struct Delivery {
    // The strings and bytes are copied during the callback, so the checks don't depend on how long
    // the bus keeps its own.
    std::u16string topic;
    std::u16string topic2;
    // Read from the string's length prefix, not counted up to the terminator.
    uint32_t topicUnits = 0;
    std::vector<unsigned char> bytes;  // the whole 32 KB view for SendMsg
    // The callback's last argument: the data length for a send, the row callback's address for a
    // snapshot.
    intptr_t fourth = 0;
    SnapshotRequest request{};
    // The request's data pointer dangles once the delivery thread ends and frees its copy, so the
    // bytes are kept here and request.data must not be followed later.
    std::vector<unsigned char> requestBytes;
    std::thread::id thread;
};

// Collects deliveries from whichever thread they come. Tests read the vector directly only after a
// send on their own thread, a join or a successful WaitFor, when no further delivery is under way.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Delivery> deliveries;

    void Add(Delivery d) {
        // Notified under the lock: a waiter that returns finds the snapshot thread done with us.
        const std::lock_guard lock(mutex);
        deliveries.push_back(std::move(d));
        changed.notify_all();
    }
    size_t Count() {
        const std::lock_guard lock(mutex);
        return deliveries.size();
    }
    // The predicate is checked before sleeping, so a delivery that came in earlier is not missed.
    // The result is false if fewer than count have arrived after five seconds.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5),
                                [&] { return deliveries.size() >= count; });
    }
};

// Callbacks have no context argument, so they record into this global. It needs no reset between
// tests, since each has a process to itself.
Seen g_seen;

// Copies all 32768 bytes whatever the length says, so that tests can look at the tail. That fits
// only SendMsg and SendMsgFilled, whose buffers are that large; a snapshot hands over a small
// request instead.
int32_t Record(const char16_t* topic, const char16_t* topic2, void* data, intptr_t length) {
    Delivery d;
    d.topic = topic;
    d.topic2 = topic2;
    d.topicUnits = platform::SysStringLen(topic);
    const auto* bytes = static_cast<const unsigned char*>(data);
    d.bytes.assign(bytes, bytes + kBusBytes);
    d.fourth = length;
    d.thread = std::this_thread::get_id();
    g_seen.Add(std::move(d));
    return 1;  // ignored by the bus
}

// RecordSnapshot reads this many bytes without looking at the request's length, so a snapshot
// delivered to it must carry at least 28.
constexpr size_t kFilterBytes = 28;

// For snapshots, data points to a SnapshotRequest and the fourth argument is the row callback,
// passed through unchanged.
int32_t RecordSnapshot(const char16_t* topic, const char16_t* topic2, void* data,
                       intptr_t rowCallback) {
    Delivery d;
    d.topic = topic;
    d.topic2 = topic2;
    d.request = *static_cast<SnapshotRequest*>(data);
    const auto* bytes = static_cast<const unsigned char*>(d.request.data);
    d.requestBytes.assign(bytes, bytes + kFilterBytes);
    d.fourth = rowCallback;
    d.thread = std::this_thread::get_id();
    g_seen.Add(std::move(d));
    return 0;
}

// Only its address matters: the snapshot test checks that the provider receives the same value,
// and nothing calls it.
int32_t RowCallback(int32_t, void*) {
    return 0;
}

class DispatcherTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test calls through
    // an unbound client.
    void SetUp() override { ASSERT_TRUE(bus.bound()); }

    // Declared before the client, so the temporary root is in place first and is removed last.
    pelk::testing::TempRoot root;
    Client bus;
};

TEST_F(DispatcherTest, DoubleSubscriptionDeliversTwiceAndOneUnsubscribeRemovesBoth) {
    ASSERT_EQ(bus.Subscribe(7, "EQORADRQ", "EQORADRQ", Record), 0);
    ASSERT_EQ(bus.Subscribe(7, "EQORADRQ", "EQORADRQ", Record), 0);
    ASSERT_EQ(bus.Subscribe(8, "EQORADRQ", "EQORADRQ", Record), 0);
    const char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", data, 4), 0);
    // Identifier 7 has two records and 8 has one, which makes three deliveries. UnSubscribe drops
    // every record of its identifier, so the next send adds just one.
    EXPECT_EQ(g_seen.Count(), 3u);

    EXPECT_EQ(bus.UnSubscribe(7, "EQORADRQ", "EQORADRQ"), 0);
    EXPECT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", data, 4), 0);
    EXPECT_EQ(g_seen.Count(), 4u);  // only identifier 8 is left

    EXPECT_EQ(bus.UnSubscribe(8, "EQORADRQ", "EQORADRQ"), 0);
    // The pair keeps its empty list: delivered to nobody, still 0.
    EXPECT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", data, 4), 0);
    EXPECT_EQ(g_seen.Count(), 4u);
}

TEST_F(DispatcherTest, PairsMatchExactly) {
    ASSERT_EQ(bus.Subscribe(7, "EQORADRQ", "EQORADRQ", Record), 0);
    const char data[1] = {0};
    struct Case {
        const char* topic;
        const char* key;
        int32_t result;
    };
    const Case cases[] = {
        {"EQORADRQ", "OTHER", 100},      // another key
        {"eqoradrq", "EQORADRQ", 100},   // case counts
        {"EQORADRQ ", "EQORADRQ", 100},  // whole string
        {"NEVER", "NEVER", 100},        {"EQORADRQ", "EQORADRQ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bus.Send(1, c.topic, c.key, data, 1), c.result) << c.topic << "/" << c.key;
    }
    // Only the last row names the subscribed pair, so the other four sends delivered nothing.
    EXPECT_EQ(g_seen.Count(), 1u);
}

// A publisher keeps the pairs it publishes on; every change of the registry, made on any thread,
// is seen at its next send, and texts that only start alike stay apart.
TEST_F(DispatcherTest, APublisherSeesEveryRegistryChangeAtItsNextSend) {
    const char data[1] = {5};
    // The publisher keeps this miss too, as a null list under the current generation. The
    // subscription below moves the generation, which makes the next send look the pair up again.
    EXPECT_EQ(bus.Send(1, "NEWPAIR", "NEWPAIR", data, 1), 100);
    // Joining the thread puts the change before the next send, so the result below doesn't depend
    // on timing.
    std::thread([this] { ASSERT_EQ(bus.Subscribe(7, "NEWPAIR", "NEWPAIR", Record), 0); }).join();
    EXPECT_EQ(bus.Send(1, "NEWPAIR", "NEWPAIR", data, 1), 0);
    EXPECT_EQ(g_seen.Count(), 1u);
    // A shorter text, a longer one and an empty one, each tried as topic and as key, against the
    // kept pair they could be confused with.
    for (const char* other : {"NEWPAI", "NEWPAIRX", ""}) {
        EXPECT_EQ(bus.Send(1, other, "NEWPAIR", data, 1), 100) << other;
        EXPECT_EQ(bus.Send(1, "NEWPAIR", other, data, 1), 100) << other;
    }

    // More pairs than a publisher keeps, in turn: each send still reaches its own subscriber.
    std::vector<std::string> pairs;
    for (int i = 0; i < 12; ++i) {
        pairs.push_back("PAIR" + std::to_string(i));
        ASSERT_EQ(bus.Subscribe(7, pairs.back().c_str(), pairs.back().c_str(), Record), 0);
    }
    for (int round = 0; round < 2; ++round) {
        for (const std::string& pair : pairs) {
            EXPECT_EQ(bus.Send(1, pair.c_str(), pair.c_str(), data, 1), 0);
        }
    }
    // One delivery from before, plus twelve pairs in each of two rounds: 1 + 24 = 25.
    EXPECT_EQ(g_seen.Count(), 25u);

    std::thread([this] { ASSERT_EQ(bus.UnSubscribe(7, "NEWPAIR", "NEWPAIR"), 0); }).join();
    // The unsubscribed pair keeps an empty list, so the send still answers 0 while the count
    // stands still.
    EXPECT_EQ(bus.Send(1, "NEWPAIR", "NEWPAIR", data, 1), 0);
    EXPECT_EQ(g_seen.Count(), 25u);
}

TEST_F(DispatcherTest, CallbackGetsTheTopicTwiceAndNeverTheKey) {
    // A byte above 127 widens with sign extension.
    const std::string topic = "TOPIC\xE9";
    // The key has 39 characters and is accepted, because the limit of 24 applies to the topic
    // alone.
    ASSERT_EQ(bus.Subscribe(7, topic.c_str(), "A-MUCH-LONGER-KEY-THAN-THE-TOPIC-ITSELF", Record),
              0);
    EXPECT_EQ(bus.Send(1, topic.c_str(), "A-MUCH-LONGER-KEY-THAN-THE-TOPIC-ITSELF", "x", 1), 0);
    ASSERT_EQ(g_seen.Count(), 1u);
    const Delivery& d = g_seen.deliveries[0];
    // As a signed char 0xE9 is -23, and -23 in 16 bits is 0xFFE9. Widening without the sign would
    // give 0x00E9.
    const std::u16string expected = u"TOPIC\xFFE9";
    EXPECT_EQ(d.topic, expected);
    EXPECT_EQ(d.topic2, expected);
    // Five letters and the one widened byte.
    EXPECT_EQ(d.topicUnits, 6u);  // a platform string: its length prefix is readable
}

TEST_F(DispatcherTest, BytesPastTheLengthReadAsZeroAfterLongerSends) {
    ASSERT_EQ(bus.Subscribe(7, "EQORADRQ", "EQORADRQ", Record), 0);
    // The first send dirties the whole buffer that the second one reuses. Leaving a send zeroes
    // exactly the length it copied, here all 32768 bytes.
    const std::vector<unsigned char> full(kBusBytes, 0xFF);
    ASSERT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", full.data(), static_cast<int32_t>(full.size())),
              0);
    std::vector<unsigned char> order(80);
    for (size_t i = 0; i < order.size(); ++i) {
        // The values run from 1 to 80, so no payload byte can be mistaken for a cleared one.
        order[i] = static_cast<unsigned char>(i + 1);
    }
    ASSERT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", order.data(), 80), 0);

    ASSERT_EQ(g_seen.Count(), 2u);
    const Delivery& d = g_seen.deliveries[1];
    EXPECT_EQ(d.fourth, 80);
    EXPECT_TRUE(std::equal(order.begin(), order.end(), d.bytes.begin()));
    // The search starts right behind the 80 payload bytes; reaching the end means that no 0xFF of
    // the first send is left.
    const auto firstNonZero =
        std::find_if(d.bytes.begin() + 80, d.bytes.end(), [](unsigned char b) { return b != 0; });
    EXPECT_EQ(firstNonZero, d.bytes.end()) << "at " << (firstNonZero - d.bytes.begin());
}

// The in-place publication: the fill writes into zeroed bytes even after a full send, the
// subscriber reads them with zeros past the length, and a pair nobody subscribed still has its
// record filled (a publisher's fill may publish others) and answers 100.
TEST_F(DispatcherTest, AFilledRecordStartsZeroedAndIsFilledWithoutSubscribersToo) {
    auto* send = platform::BindProc<pelk::records::SendMsgFilledFn>(
        platform::LoadLibrary("Dispatcher.dll"), "SendMsgFilled");
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(bus.Subscribe(7, "STKINF", "STKINF", Record), 0);
    const std::vector<unsigned char> full(kBusBytes, 0xFF);
    // Fills this thread's first buffer with 0xFF, the same buffer the filled publications below
    // are given.
    ASSERT_EQ(bus.Send(1, "STKINF", "STKINF", full.data(), static_cast<int32_t>(full.size())), 0);

    struct Fill {
        int calls = 0;
        bool zeroed = true;
        // A static member converts to the plain function pointer the bus takes; the object itself
        // travels as the context.
        static void Run(void* context, void* buffer) {
            auto& f = *static_cast<Fill*>(context);
            auto* bytes = static_cast<unsigned char*>(buffer);
            // Looked at before writing, and accumulated, so one dirty buffer in either call keeps
            // the flag false.
            f.zeroed = f.zeroed && std::all_of(bytes, bytes + 64, [](auto b) { return b == 0; });
            std::memset(bytes, 0x5A, 64);
            ++f.calls;
        }
    } fill;
    const int32_t id = 1;
    const int32_t length = 64;
    const char* topic = "STKINF";
    EXPECT_EQ(send(&id, &topic, &topic, &length, &Fill::Run, &fill), 0);
    const char* nobody = "MKTINDX";
    // The fill finds zeros here only because the publication before it cleared its own 64 bytes of
    // 0x5A on the way out.
    EXPECT_EQ(send(&id, &nobody, &nobody, &length, &Fill::Run, &fill), 100);

    EXPECT_EQ(fill.calls, 2);
    EXPECT_TRUE(fill.zeroed);
    // The full send and the filled one were delivered; the record for the unsubscribed pair was
    // filled but reached nobody.
    ASSERT_EQ(g_seen.Count(), 2u);
    const Delivery& d = g_seen.deliveries[1];
    EXPECT_EQ(d.fourth, 64);
    EXPECT_TRUE(
        std::all_of(d.bytes.begin(), d.bytes.begin() + 64, [](auto b) { return b == 0x5A; }));
    EXPECT_TRUE(std::all_of(d.bytes.begin() + 64, d.bytes.end(), [](auto b) { return b == 0; }));
}

TEST_F(DispatcherTest, RefusesOversizedDataAndTopicsWithResult101) {
    pelk::testing::LogCapture log;
    ASSERT_EQ(bus.Subscribe(7, "BIG", "BIG", Record), 0);
    // One byte more than the limit, so the refused length of 32769 still describes memory that
    // exists.
    const std::vector<char> data(kBusBytes + 1, 'x');
    struct Case {
        int32_t length;
        int32_t result;
    };
    // The limit itself passes and one more is refused; zero is a valid length and is delivered,
    // while a negative one is refused.
    for (const Case c : {Case{32769, 101}, Case{-1, 101}, Case{32768, 0}, Case{0, 0}}) {
        EXPECT_EQ(bus.Send(1, "BIG", "BIG", data.data(), c.length), c.result) << c.length;
    }
    EXPECT_EQ(g_seen.Count(), 2u);

    const std::string topic24(24, 'T');
    const std::string topic25(25, 'T');
    EXPECT_EQ(bus.Subscribe(7, topic24.c_str(), "K", Record), 0);
    EXPECT_EQ(bus.Subscribe(7, topic25.c_str(), "K", Record), 101);
    // Sending doesn't check the topic's length, so the 25-character topic is simply an unknown
    // pair: 100, not 101.
    EXPECT_EQ(bus.Send(1, topic25.c_str(), "K", "x", 1), 100);  // nothing was subscribed
    EXPECT_EQ(bus.Send(1, topic24.c_str(), "K", "x", 1), 0);
    EXPECT_EQ(bus.Subscribe(7, "NULLCB", "NULLCB", nullptr), 101);
    EXPECT_EQ(log.count(platform::LogLevel::Err), 4u);  // 32769, -1, 25 characters, no callback
}

TEST_F(DispatcherTest, CallbackThatPublishesAgainGetsItsOwnBuffer) {
    // Statics, because the lambda must convert to a plain function pointer and so can't capture
    // anything.
    static Client* nested = nullptr;
    nested = &bus;
    static std::vector<std::string> seen;
    const auto outer = [](const char16_t*, const char16_t*, void* data, intptr_t length) {
        const std::string text(static_cast<char*>(data), static_cast<size_t>(length));
        seen.push_back(text);
        if (text == "outer") {
            // The same pair again: the record's lock is re-entrant, so this reaches us too.
            nested->Send(1, "LOOP", "LOOP", "in", 2);
            // Read after the nested send has returned, from the outer delivery's buffer: eight
            // bytes, to cover the five letters and the zeros behind them.
            seen.push_back(std::string(static_cast<char*>(data), 8));
        }
        return 0;
    };
    ASSERT_EQ(bus.Subscribe(7, "LOOP", "LOOP", outer), 0);
    ASSERT_EQ(bus.Send(1, "LOOP", "LOOP", "outer", 5), 0);
    // The order is the outer text, the nested one, then the outer buffer read again. The nested
    // delivery completes inside the outer callback.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "in");
    EXPECT_EQ(seen[2], std::string("outer\0\0\0", 8));  // untouched by the inner publication
}

TEST_F(DispatcherTest, SnapshotRunsOnAThreadOfItsOwnWithTheRequest) {
    ASSERT_EQ(bus.Subscribe(9, "ORDSNAP", "ORDSNAP", RecordSnapshot), 0);
    unsigned char filter[kFilterBytes];
    for (size_t i = 0; i < kFilterBytes; ++i) {
        // The values run from 0xA0 to 0xBB, none of them zero, so they can be told from the array
        // once it is cleared below.
        filter[i] = static_cast<unsigned char>(0xA0 + i);
    }
    const auto rowCallback = reinterpret_cast<intptr_t>(&RowCallback);
    ASSERT_EQ(bus.Snapshot(0x100010, "ORDSNAP", "ORDSNAP", filter, kFilterBytes, rowCallback), 0);
    std::memset(filter, 0, sizeof filter);  // the bus delivers its own copy

    // The delivery comes from another thread, so the vector may be indexed only after this wait
    // succeeds.
    ASSERT_TRUE(g_seen.WaitFor(1));
    const Delivery& d = g_seen.deliveries[0];
    EXPECT_NE(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.topic, u"ORDSNAP");
    EXPECT_EQ(d.request.askerId, 0x100010);
    EXPECT_EQ(d.fourth, rowCallback);
    for (size_t i = 0; i < kFilterBytes; ++i) {
        EXPECT_EQ(d.requestBytes[i], 0xA0 + i);
    }
}

TEST_F(DispatcherTest, SnapshotReturnsBeforeTheProviderFinishes) {
    static std::mutex gate;
    static std::atomic<bool> delivered{false};
    const auto slow = [](const char16_t*, const char16_t*, void*, intptr_t) {
        const std::lock_guard lock(gate);
        delivered = true;
        return 0;
    };
    ASSERT_EQ(bus.Subscribe(9, "TRDSNAP", "TRDSNAP", slow), 0);
    {
        // The provider can't get past the gate while it is held here, so the flag must still be
        // false when Snapshot returns. A delivery on the calling thread would try to lock the gate
        // a second time.
        const std::lock_guard hold(gate);
        EXPECT_EQ(bus.Snapshot(1, "TRDSNAP", "TRDSNAP", "f", 1, 0), 0);
        EXPECT_FALSE(delivered);
    }
    // Polls for about five seconds at most, 500 times 10 ms, and stops as soon as the provider has
    // run.
    for (int i = 0; i < 500 && !delivered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(delivered);
}

TEST_F(DispatcherTest, SnapshotOfAPairNeverSubscribedShowsTheBox) {
    std::vector<platform::MessageBoxRequest> boxes;
    // The hook answers in place of a real box, so the test doesn't wait for a user.
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
        boxes.push_back(r);
        return platform::IDOK;
    });
    EXPECT_EQ(bus.Snapshot(1, "CTODSNAP", "CTODSNAP", "f", 1, 0), 100);
    // The hook refers to the local vector, so it is taken out well before that goes out of scope.
    platform::SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No Subcription for the GetSnap Shot");
    EXPECT_EQ(boxes[0].caption, "Send Msg");
    EXPECT_EQ(boxes[0].flags & platform::MB_TYPEMASK, platform::MB_OK);

    // A pair whose subscribers all left: 0, no box.
    ASSERT_EQ(bus.Subscribe(9, "CTODSNAP", "CTODSNAP", RecordSnapshot), 0);
    ASSERT_EQ(bus.UnSubscribe(9, "CTODSNAP", "CTODSNAP"), 0);
    // The list is empty, so RecordSnapshot does not run; it would read 28 bytes from a request
    // that holds one.
    EXPECT_EQ(bus.Snapshot(1, "CTODSNAP", "CTODSNAP", "f", 1, 0), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DispatcherTest, UnSubscribeOfUnknownPairOrIdentifierChangesNothing) {
    ASSERT_EQ(bus.Subscribe(7, "A", "A", Record), 0);
    EXPECT_EQ(bus.UnSubscribe(7, "B", "B"), 0);
    EXPECT_EQ(bus.UnSubscribe(8, "A", "A"), 0);
    // Neither call touched identifier 7 on the pair A, so its single record still receives the
    // send.
    EXPECT_EQ(bus.Send(1, "A", "A", "x", 1), 0);
    EXPECT_EQ(g_seen.Count(), 1u);
}

// A window that records the messages it handles.
struct RecordingWindow {
    // The window's handler captures this, so an object must stay where it was built and not be
    // copied. The vector is declared before the handle, so it exists before the window can receive
    // anything.
    explicit RecordingWindow(const char* title, uint32_t flags = platform::kWindowNone)
        : handle(platform::CreateWindow(
              title, "STATIC",
              [this](uint32_t, uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
                  received.push_back({msg, w, l});
                  return 0;
              },
              flags)) {}
    ~RecordingWindow() { platform::DestroyWindow(handle); }
    struct Message {
        uint32_t msg;
        uintptr_t wParam;
        intptr_t lParam;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> received;
    uint32_t handle;
};

TEST_F(DispatcherTest, UiTopicWithoutClientWindowSendsNoNotify) {
    RecordingWindow window("frmMW");
    ASSERT_EQ(
        bus.Subscribe(static_cast<int32_t>(window.handle), "UIORDADDRSP", "UIORDADDRSP", Record),
        0);
    EXPECT_EQ(bus.Send(1, "UIORDADDRSP", "UIORDADDRSP", "x", 1), 0);
    // Handles whatever is waiting for this thread's windows, so a posted NOTIFY would show up as
    // well as a direct one.
    platform::PumpMessages();
    EXPECT_EQ(g_seen.Count(), 1u);
    EXPECT_TRUE(window.received.empty());
}

TEST_F(DispatcherTest, UiTopicWithClientWindowNotifiesTheSubscriberWindow) {
    // The main program subscribes under its Client window, which takes NOTIFY from any thread
    // without making the sender wait.
    RecordingWindow client("Client", platform::kWindowAsyncAccept);
    // The subscriber's identifier is the window handle, and NOTIFY goes to the window it names.
    const auto id = static_cast<int32_t>(client.handle);
    ASSERT_EQ(bus.Subscribe(id, "UILOGONP", "UILOGONP", Record), 0);
    ASSERT_EQ(bus.Subscribe(id, "EQORADRQ", "EQORADRQ", Record), 0);  // not a "UI" topic

    EXPECT_EQ(bus.Send(1, "UILOGONP", "UILOGONP", "x", 1), 0);  // owner thread: direct call
    EXPECT_EQ(bus.Send(1, "EQORADRQ", "EQORADRQ", "x", 1), 0);
    const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    // Two sends but one message: the pair whose topic doesn't begin with "UI" was delivered
    // without a NOTIFY.
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0], (RecordingWindow::Message{notify, 0, 0}));

    // From a thread that doesn't own the window the message is queued, and it stays there until
    // the owner pumps.
    std::thread([&] { bus.Send(1, "UILOGONP", "UILOGONP", "y", 1); }).join();
    EXPECT_EQ(client.received.size(), 1u);  // posted, not yet handled
    EXPECT_EQ(platform::PumpMessages(), 1u);
    ASSERT_EQ(client.received.size(), 2u);
    EXPECT_EQ(client.received[1], (RecordingWindow::Message{notify, 0, 0}));
    // Two deliveries on the UI pair and one on the other; pumping delivers messages, not records.
    EXPECT_EQ(g_seen.Count(), 3u);
}

TEST_F(DispatcherTest, UnSubscribeWaitsForARunningDeliveryAndNoneFollows) {
    static std::mutex mutex;
    static std::condition_variable cv;
    static bool entered = false;
    static bool release = false;
    static std::atomic<bool> inCallback{false};
    static std::atomic<int> calls{0};
    const auto blocking = [](const char16_t*, const char16_t*, void*, intptr_t) {
        ++calls;
        inCallback = true;
        std::unique_lock lock(mutex);
        // Set under the mutex and followed by a notification, so the test knows that the delivery
        // has begun before it starts the unsubscribe.
        entered = true;
        cv.notify_all();
        // Waiting gives up the mutex, which lets the test set release while the callback is still
        // running and the record's lock is still held.
        cv.wait(lock, [] { return release; });
        inCallback = false;
        return 0;
    };
    ASSERT_EQ(bus.Subscribe(7, "HOLD", "HOLD", blocking), 0);
    std::thread sender([&] { bus.Send(1, "HOLD", "HOLD", "x", 1); });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [] { return entered; });
    }
    // Starts as true, so the check at the end passes only if the leaver has really stored a false.
    std::atomic<bool> stillRunningAtReturn{true};
    std::thread leaver([&] {
        bus.UnSubscribe(7, "HOLD", "HOLD");
        // UnSubscribe needs the record's lock, which the delivery holds through the callback. Had
        // it returned early, inCallback would still read true here.
        stillRunningAtReturn = inCallback.load();
    });
    // Gives the leaver time to reach the lock. If it starts later the test still passes, but no
    // longer exercises the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    sender.join();
    leaver.join();
    EXPECT_FALSE(stillRunningAtReturn);
    // The pair remains with no records: the send answers 0 and the call count stays at one.
    EXPECT_EQ(bus.Send(1, "HOLD", "HOLD", "x", 1), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(DispatcherTest, LogMapAppendsOneLinePerSubscription) {
    // B is subscribed before A, yet the expected text lists A first, because the registry's map is
    // sorted by topic.
    ASSERT_EQ(bus.Subscribe(7, "B", "K1", Record), 0);
    ASSERT_EQ(bus.Subscribe(8, "A", "K2", Record), 0);
    EXPECT_EQ(bus.LogMap(), 0);
    std::ifstream in(root.path() / "MapLog.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The log shows the callback's address as a decimal number, so the expected text is built from
    // the same conversion.
    const std::string callback = std::to_string(reinterpret_cast<intptr_t>(&Record));
    EXPECT_EQ(text.str(),
              "A  :  K2  :  8  :  " + callback + " \nB  :  K1  :  7  :  " + callback + " \n");
}

}  // namespace
