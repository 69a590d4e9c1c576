/*
 * Exercises the window table: lookup by title, sending and posting between threads, and the life
 * of windows, handlers and wake hooks. A window belongs to the thread that creates it. A send from
 * that thread calls the handler directly, while other threads' sends and all posts are queued
 * until the owner pumps. The cases therefore play owner and sender on separate threads, with
 * Recorder noting what a handler received and WakeSignal telling when an item has been queued.
 * Several would hang rather than fail an expectation if a send waited where it must not.
 */
#include "pelk/platform/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "pelk/testsupport/log_capture.h"

namespace {

using platform::CreateWindow;
using platform::DestroyWindow;
using platform::FindWindow;
using platform::IsWindow;
using platform::PostMessage;
using platform::PumpMessages;
using platform::SendMessage;

// One handled message without its window handle. The defaulted comparison lets a case check a
// whole sequence, order included, against a literal list.
struct Seen {
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Seen&) const = default;
};

// A handler that records what it was given, from whichever thread runs it.
class Recorder {
public:
    // The handler keeps a pointer to this recorder, so the recorder must outlive every call. The
    // given result is what a waiting sender gets back.
    platform::WindowHandler handler(intptr_t result = 0) {
        return [this, result](uint32_t, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
            const std::lock_guard lock(mutex_);
            seen_.push_back({msg, wParam, lParam});
            return result;
        };
    }
    // Returns a copy made under the lock, so a case can compare it while other threads still
    // record.
    std::vector<Seen> seen() const {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// Signalled by the wake hook of a thread: tells a test that an item reached that thread's queue.
class WakeSignal {
public:
    // Takes the place of the thread's current hook. The hook points at this object, which is why
    // the destructor must put an empty one in its place.
    explicit WakeSignal(std::thread::id owner) : owner_(owner) {
        platform::SetWakeHook(owner_, [this] {
            const std::lock_guard lock(mutex_);
            ++wakes_;
            cv_.notify_all();
        });
    }
    ~WakeSignal() { platform::SetWakeHook(owner_, {}); }
    // Counts from construction, not from the last wait: after waitFor(1), the next item is awaited
    // with waitFor(2).
    void waitFor(int wakes) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(cv_.wait_for(lock, std::chrono::seconds(5), [&] { return wakes_ >= wakes; }));
    }
    int wakes() {
        const std::lock_guard lock(mutex_);
        return wakes_;
    }

private:
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable cv_;
    int wakes_ = 0;
};

TEST(WindowTable, HandlesTitlesAndRegisteredMessages) {
    const uint32_t first = CreateWindow("Client", "STATIC", {});
    const uint32_t second = CreateWindow("frmMW", "", {});
    for (const uint32_t handle : {first, second}) {
        EXPECT_GE(handle, platform::kFirstWindowHandle);
        EXPECT_LE(handle, platform::kLastWindowHandle);
        // The handle must also stay positive when it is held in a signed 32-bit integer.
        EXPECT_GT(static_cast<int32_t>(handle), 0);
    }
    EXPECT_NE(first, second);
    // Titles and class names match without regard to case, and a null class matches any. The title
    // has to match in full, so "Clien" finds nothing.
    EXPECT_EQ(FindWindow(nullptr, "CLIENT"), first);
    EXPECT_EQ(FindWindow("static", "client"), first);
    EXPECT_EQ(FindWindow("Button", "Client"), 0u);
    EXPECT_EQ(FindWindow(nullptr, "Clien"), 0u);

    // The newest window of a title is found; a destroyed handle is never handed out again.
    const uint32_t newer = CreateWindow("client", "STATIC", {});
    EXPECT_EQ(FindWindow(nullptr, "Client"), newer);
    EXPECT_TRUE(DestroyWindow(newer));
    EXPECT_FALSE(DestroyWindow(newer));
    EXPECT_FALSE(IsWindow(newer));
    // With the newest window gone, the search falls back to the older one of the same title.
    EXPECT_EQ(FindWindow(nullptr, "Client"), first);
    const uint32_t later = CreateWindow("client", "STATIC", {});
    // A handle higher than the destroyed one shows that the number was not reused, so a stale
    // handle cannot reach a new window.
    EXPECT_GT(later, newer);

    const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    // The range that Windows sets aside for registered messages, above WM_USER and the numbers
    // that follow it.
    EXPECT_GE(notify, 0xC000u);
    EXPECT_LE(notify, 0xFFFFu);
    EXPECT_EQ(platform::RegisterWindowMessage("notify"), notify);
    std::atomic<uint32_t> fromThread = 0;
    // The name maps to the same number on another thread, so threads can agree on a message by
    // name alone.
    std::thread([&] { fromThread = platform::RegisterWindowMessage("Notify"); }).join();
    EXPECT_EQ(fromThread, notify);
    EXPECT_NE(platform::RegisterWindowMessage("OTHER"), notify);
    EXPECT_EQ(platform::RegisterWindowMessage(""), 0u);
}

TEST(WindowTable, NoWindowMeansZeroAtOnce) {
    const uint32_t destroyed = CreateWindow("gone", "", {});
    ASSERT_TRUE(DestroyWindow(destroyed));
    // 0, a module id and a stale handle: nothing to call, nothing to wait for.
    for (const uint32_t handle : {0u, 0x1000u, 0x1010u, destroyed, platform::kLastWindowHandle}) {
        EXPECT_FALSE(IsWindow(handle)) << handle;
        // Tried from a thread without windows and then from this one, as sends take different
        // paths on the owner's thread and elsewhere. Joining here would hang if the send waited.
        std::thread([handle] {
            EXPECT_EQ(SendMessage(handle, platform::WM_USER, 1, 2), 0);
        }).join();
        EXPECT_EQ(SendMessage(handle, platform::WM_USER, 1, 2), 0);
        EXPECT_FALSE(PostMessage(handle, platform::WM_USER, 1, 2));
    }
}

TEST(WindowTable, OwnerThreadSendIsADirectReentrantCall) {
    int depth = 0;
    int deepest = 0;
    // Declared ahead of the handler, which captures it by reference and needs the handle that
    // CreateWindow has yet to return.
    uint32_t window = 0;
    window = CreateWindow("self", "", [&](uint32_t, uint32_t, uintptr_t wParam, intptr_t) {
        ++depth;
        deepest = std::max(deepest, depth);
        const intptr_t result =
            wParam == 0 ? 1 : 1 + SendMessage(window, platform::WM_USER, wParam - 1, 0);
        --depth;
        return result;
    });
    // The handler calls itself with 3, 2, 1 and 0. The innermost call returns 1 and each outer one
    // adds 1, which gives 4 at a depth of 4.
    EXPECT_EQ(SendMessage(window, platform::WM_USER, 3, 0), 4);
    EXPECT_EQ(deepest, 4);
    // Nothing was queued, so the sends were plain calls.
    EXPECT_EQ(PumpMessages(), 0u);
}

TEST(WindowTable, ThreadsSendingToEachOthersWindowsDoNotDeadlock) {
    constexpr int kSends = 300;
    std::atomic<uint32_t> windowA = 0;
    std::atomic<uint32_t> windowB = 0;
    std::latch created(2);
    std::atomic<int> finished = 0;
    std::atomic<bool> allReplies = true;
    // Each thread doubles what it is sent and sends to the other's window; neither pumps, so
    // only the pumping wait inside SendMessage can keep them going.
    auto side = [&](std::atomic<uint32_t>& own, std::atomic<uint32_t>& other) {
        own = CreateWindow("side", "", [](uint32_t, uint32_t, uintptr_t wParam, intptr_t) {
            return static_cast<intptr_t>(wParam * 2);
        });
        // Both handles must be stored before either side sends, or a send could go to handle 0 and
        // return 0 at once.
        created.arrive_and_wait();
        for (int i = 0; i < kSends; ++i) {
            if (SendMessage(other, platform::WM_USER, static_cast<uintptr_t>(i), 0) != 2 * i) {
                allReplies = false;
            }
        }
        // Keep serving the other side until it is done too.
        ++finished;
        // A side that left early would destroy its window, and the other's remaining sends would
        // return 0 instead of twice the number.
        while (finished < 2) {
            platform::PumpMessagesFor(10);
        }
        DestroyWindow(own);
    };
    std::thread a(side, std::ref(windowA), std::ref(windowB));
    std::thread b(side, std::ref(windowB), std::ref(windowA));
    a.join();
    b.join();
    EXPECT_TRUE(allReplies);
}

TEST(WindowTable, CrossThreadSendWaitsForTheOwnersResult) {
    Recorder recorder;
    const uint32_t window = CreateWindow("sync", "", recorder.handler(42));
    // Made on the owner's thread, as the hook is registered for the thread whose queue is to be
    // watched.
    WakeSignal wake(std::this_thread::get_id());
    std::atomic<intptr_t> result = -1;
    std::thread sender([&] { result = SendMessage(window, platform::WM_USER, 7, 8); });
    // Without this wait the result could still be -1 only because the sender had not started.
    wake.waitFor(1);
    EXPECT_EQ(result, -1);  // still blocked: the owner has not pumped
    // Pumping runs the handler on this thread and hands its 42 to the blocked sender.
    EXPECT_EQ(PumpMessages(), 1u);
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(recorder.seen(), (std::vector<Seen>{{platform::WM_USER, 7, 8}}));
}

TEST(WindowTable, SendToAsyncAcceptWindowReturnsWhileTheOwnerIsHeld) {
    Recorder recorder;
    std::atomic<uint32_t> client = 0;
    std::latch created(1);
    std::latch release(1);
    std::atomic<size_t> pumped = 0;
    std::thread gui([&] {
        // The handler would return 5, but a send to an async-accept window gets 0, as it does not
        // wait for the handler.
        client = CreateWindow("Client", "STATIC", recorder.handler(5),
                              platform::kWindowAsyncAccept | platform::kWindowCoalesce);
        created.count_down();
        release.wait();
        pumped = PumpMessages();
    });
    created.wait();
    const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    std::thread worker([&] {
        EXPECT_EQ(SendMessage(client, notify, 0, 0), 0);
        EXPECT_EQ(SendMessage(client, notify, 0, 0), 0);  // coalesces with the first
        EXPECT_EQ(SendMessage(client, notify, 1001, 0), 0);
    });
    worker.join();  // returned while the GUI thread still waits on the latch
    EXPECT_TRUE(recorder.seen().empty());
    release.count_down();
    gui.join();
    // Three sends leave two items: the second equals the first, which is still pending, while 1001
    // differs in wParam.
    EXPECT_EQ(pumped, 2u);
    EXPECT_EQ(recorder.seen(), (std::vector<Seen>{{notify, 0, 0}, {notify, 1001, 0}}));
}

TEST(WindowTable, IdenticalPendingPostsCoalesceOnlyOnCoalesceWindows) {
    Recorder merged;
    Recorder plain;
    const uint32_t coalescing =
        CreateWindow("watch", "", merged.handler(), platform::kWindowCoalesce);
    const uint32_t ordinary = CreateWindow("other", "", plain.handler());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PostMessage(coalescing, 0xC000, 9992, 17));
        EXPECT_TRUE(PostMessage(ordinary, 0xC000, 9992, 17));
    }
    EXPECT_TRUE(PostMessage(coalescing, 0xC000, 9992, 18));  // another window id
    EXPECT_TRUE(PostMessage(coalescing, 0xC000, 9993, 17));  // another code
    EXPECT_TRUE(PostMessage(coalescing, 0xC001, 9992, 17));  // another message
    // The coalescing window holds one item for the three equal posts plus three that differ in one
    // value each; the ordinary one holds all three of its own: 4 + 3 = 7.
    EXPECT_EQ(PumpMessages(), 7u);
    EXPECT_EQ(merged.seen(),
              (std::vector<Seen>{
                  {0xC000, 9992, 17}, {0xC000, 9992, 18}, {0xC000, 9993, 17}, {0xC001, 9992, 17}}));
    EXPECT_EQ(plain.seen().size(), 3u);

    // Once handled, the same post is queued again.
    EXPECT_TRUE(PostMessage(coalescing, 0xC000, 9992, 17));
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(merged.seen().size(), 5u);
}

TEST(WindowTable, DestroyWindowReleasesABlockedSenderAndDropsQueuedItems) {
    Recorder recorder;
    const uint32_t window = CreateWindow("held", "", recorder.handler(9));
    WakeSignal wake(std::this_thread::get_id());
    EXPECT_TRUE(PostMessage(window, platform::WM_USER, 1, 0));
    // Waiting for the post and then for the send makes sure that both are queued when the window
    // is destroyed.
    wake.waitFor(1);
    std::atomic<intptr_t> result = -1;
    std::thread sender([&] { result = SendMessage(window, platform::WM_USER, 2, 0); });
    wake.waitFor(2);
    EXPECT_TRUE(DestroyWindow(window));
    sender.join();
    // The sender is let go with 0, not the handler's 9, as the handler did not run.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PumpMessages(), 0u);
    EXPECT_TRUE(recorder.seen().empty());
}

TEST(WindowTable, ReplacingTheWakeHookWaitsForItsRunningCall) {
    const uint32_t window = CreateWindow("pump", "", {});
    const std::thread::id owner = std::this_thread::get_id();
    std::latch inHook(1);
    std::latch release(1);
    std::atomic<bool> replaced = false;
    std::atomic<bool> replacedWhileInside = false;
    // The hook runs on the posting thread, so it can block there while this thread carries on.
    platform::SetWakeHook(owner, [&] {
        inHook.count_down();
        release.wait();
        // Read while the hook is still inside its call. If SetWakeHook had returned without
        // waiting, the flag would already be set.
        replacedWhileInside = replaced.load();
    });
    std::thread poster([&] { PostMessage(window, platform::WM_USER, 0, 0); });
    inHook.wait();
    std::thread replacer([&] {
        platform::SetWakeHook(owner, {});
        replaced = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the replacer reach its wait
    release.count_down();
    replacer.join();
    poster.join();
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(replacedWhileInside);
    // Changing the hook does not touch the queue: the posted item is still there to pump.
    EXPECT_EQ(PumpMessages(), 1u);
}

TEST(WindowTable, AHandlerIsDestroyedOutsideTheTableLock) {
    // What a handler holds may use the table as it goes (a form closing its child windows).
    struct Closes {
        uint32_t child;
        ~Closes() { DestroyWindow(child); }
    };
    const uint32_t child = CreateWindow("child", "", {});
    auto closes = std::make_shared<Closes>(child);
    const uint32_t parent = CreateWindow(
        "parent", "", [closes](uint32_t, uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; });
    // Watches the object without owning it. After the reset below, the parent's handler is the
    // last owner.
    std::weak_ptr<Closes> watch = closes;
    closes.reset();
    EXPECT_TRUE(DestroyWindow(parent));
    // The handler is gone by the time DestroyWindow returns, not at some later pump.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(IsWindow(child));
}

TEST(WindowTable, WindowsOfAnEndedThreadAreGone) {
    uint32_t window = 0;
    // The join makes sure that the thread has ended, and its windows with it, before the table is
    // asked.
    std::thread([&] { window = CreateWindow("worker window", "", {}); }).join();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindow(nullptr, "worker window"), 0u);
    EXPECT_EQ(SendMessage(window, platform::WM_USER, 0, 0), 0);
}

TEST(WindowTable, PumpRunsSentItemsFirstAndHandlersMayReenter) {
    std::vector<uintptr_t> order;
    uint32_t window = 0;
    window = CreateWindow("pump", "", [&](uint32_t, uint32_t msg, uintptr_t wParam, intptr_t) {
        order.push_back(wParam);
        if (msg == platform::WM_USER + 1) {
            // Posting and pumping from inside a handler.
            // It runs behind the post already queued, inside this call.
            PostMessage(window, platform::WM_USER, 100, 0);
            // The outer pump has already taken the first post, so this inner one finds the post
            // with 2 and the new one with 100, and returns 2.
            EXPECT_EQ(PumpMessages(), 2u);
        }
        return intptr_t{0};
    });
    WakeSignal wake(std::this_thread::get_id());
    PostMessage(window, platform::WM_USER + 1, 1, 0);
    PostMessage(window, platform::WM_USER, 2, 0);
    std::thread sender([&] { SendMessage(window, platform::WM_USER, 3, 0); });
    // All three items must be queued before pumping, or the send could not be seen to overtake the
    // two earlier posts.
    wake.waitFor(3);
    EXPECT_EQ(PumpMessages(1), 1u);  // the sent item
    sender.join();
    // Counts only the item this call took itself; the two run by the nested pump were counted
    // there.
    EXPECT_EQ(PumpMessages(), 1u);  // the rest ran inside the first handler
    EXPECT_EQ(order, (std::vector<uintptr_t>{3, 1, 2, 100}));
}

TEST(WindowTable, AFailingHandlerReleasesItsSender) {
    pelk::testing::LogCapture log;
    const uint32_t window =
        CreateWindow("throws", "", [](uint32_t, uint32_t, uintptr_t, intptr_t) -> intptr_t {
            throw std::runtime_error("bad record");
        });
    // The loop below runs on this thread, so the sender has to stop it once its own send has
    // returned.
    std::stop_source stop;
    std::thread sender([&] {
        // The exception does not reach the sender, which gets 0 as if the window had gone.
        EXPECT_EQ(SendMessage(window, platform::WM_USER, 0, 0), 0);
        stop.request_stop();
    });
    EXPECT_EQ(platform::RunMessageLoop(stop.get_token()), 0);
    sender.join();
    EXPECT_EQ(log.count(platform::LogLevel::Err, "bad record"), 1u);
}

TEST(WindowTable, HeadlessLoopsWaitForItems) {
    Recorder recorder;
    std::atomic<uint32_t> window = 0;
    std::latch created(1);
    // The window is created inside the thread because the loop serves the windows of the thread it
    // runs on.
    std::jthread loop([&](std::stop_token stop) {
        window = CreateWindow("loop", "", recorder.handler());
        created.count_down();
        EXPECT_EQ(platform::RunMessageLoop(stop), 0);
    });
    created.wait();
    EXPECT_TRUE(PostMessage(window, platform::WM_USER, 1, 0));
    EXPECT_EQ(SendMessage(window, platform::WM_USER, 2, 0), 0);  // runs inside the loop
    loop.request_stop();
    // After the join the loop thread has ended, so the recorder can be counted and then used for a
    // window of this thread.
    loop.join();
    EXPECT_EQ(recorder.seen().size(), 2u);

    const uint32_t own = CreateWindow("waits", "", recorder.handler());
    // With nothing queued, the timed pump gives up after 10 ms and reports no items.
    EXPECT_EQ(platform::PumpMessagesFor(10), 0u);
    std::thread poster([&] { PostMessage(own, platform::WM_USER, 3, 0); });
    // The post may land before or during this wait; either way one item is run.
    EXPECT_EQ(platform::PumpMessagesFor(5000), 1u);
    poster.join();
    EXPECT_EQ(recorder.seen().back(), (Seen{platform::WM_USER, 3, 0}));
}

}  // namespace
