#include "pelk/platform/window.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "internal.h"
#include "pelk/platform/log.h"

namespace platform {
namespace {

constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

struct ThreadState;

// One pending post; also the key under which identical posts to a Coalesce window merge.
struct PostedItem {
    uint32_t window = 0;
    uint32_t msg = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool operator==(const PostedItem&) const = default;
};

struct PostedItemHash {
    size_t operator()(const PostedItem& item) const {
        size_t h = std::hash<uint64_t>()((uint64_t{item.window} << 32) | item.msg);
        h ^= std::hash<uintptr_t>()(item.wParam) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<intptr_t>()(item.lParam) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

// A cross-thread send; the sender waits on its own thread's condition until done.
struct SentCall {
    PostedItem item;
    std::shared_ptr<ThreadState> sender;
    bool done = false;
    intptr_t result = 0;
};

// A wake hook and how many threads are inside it right now (guarded by the table mutex).
struct WakeHook {
    std::function<void()> fn;
    size_t calls = 0;
};
using HookPtr = std::shared_ptr<WakeHook>;

// The queues of one thread's windows. Guarded by the table mutex.
struct ThreadState {
    explicit ThreadState(std::thread::id owner) : id(owner) {}
    const std::thread::id id;
    std::deque<std::shared_ptr<SentCall>> sent;
    std::deque<PostedItem> posts;
    std::unordered_set<PostedItem, PostedItemHash> coalescing;
    std::condition_variable_any wake;
    HookPtr hook;

    bool HasItems() const { return !sent.empty() || !posts.empty(); }
};

struct Window {
    uint32_t handle = 0;
    std::string title;
    std::string className;
    uint32_t flags = 0;
    std::shared_ptr<const WindowHandler> handler;
    std::shared_ptr<ThreadState> owner;
};

struct WindowTable {
    std::mutex mutex;
    uint32_t nextHandle = kFirstWindowHandle;
    std::map<uint32_t, Window> windows;
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadState>> threads;
    std::unordered_map<std::string, uint32_t> messages;
    std::condition_variable_any hookReturned;
};

// Built when the library loads, so that it outlives every table built lazily later (the timer
// pool's workers may still post while the process ends).
WindowTable gTable;

void ReleaseThread(const std::shared_ptr<ThreadState>& state);

// The calling thread's queues; at thread exit its windows go, as their owner can run nothing.
struct ThreadSlot {
    std::shared_ptr<ThreadState> state;
    ~ThreadSlot() {
        if (state) {
            ReleaseThread(state);
        }
    }
};
thread_local ThreadSlot tSlot;

std::shared_ptr<ThreadState>& StateFor(std::thread::id id) {
    std::shared_ptr<ThreadState>& state = gTable.threads[id];
    if (!state) {
        state = std::make_shared<ThreadState>(id);
    }
    return state;
}

// Caller holds the table mutex.
const std::shared_ptr<ThreadState>& OwnState() {
    if (!tSlot.state) {
        tSlot.state = StateFor(std::this_thread::get_id());
    }
    return tSlot.state;
}

Window* Find(uint32_t handle) {
    const auto it = gTable.windows.find(handle);
    return it == gTable.windows.end() ? nullptr : &it->second;
}

void Complete(SentCall& call, intptr_t result) {
    call.done = true;
    call.result = result;
    call.sender->wake.notify_all();
}

// Removes the window and everything queued for it; a blocked sender gets 0. Caller holds the
// table mutex. Returns the handler, for the caller to let go of once the lock is released (what
// it holds may call back into the table as it is destroyed).
std::shared_ptr<const WindowHandler> RemoveLocked(uint32_t handle) {
    const auto it = gTable.windows.find(handle);
    if (it == gTable.windows.end()) {
        return nullptr;
    }
    const std::shared_ptr<ThreadState> ownerState = it->second.owner;
    std::shared_ptr<const WindowHandler> handler = std::move(it->second.handler);
    ThreadState& owner = *ownerState;
    gTable.windows.erase(it);
    std::erase_if(owner.posts, [&](const PostedItem& post) {
        if (post.window != handle) {
            return false;
        }
        owner.coalescing.erase(post);
        return true;
    });
    std::erase_if(owner.sent, [&](const std::shared_ptr<SentCall>& call) {
        if (call->item.window != handle) {
            return false;
        }
        Complete(*call, 0);
        return true;
    });
    return handler;
}

void ReleaseThread(const std::shared_ptr<ThreadState>& state) {
    std::vector<std::shared_ptr<const WindowHandler>> handlers;
    const std::lock_guard lock(gTable.mutex);
    std::vector<uint32_t> owned;
    for (const auto& [handle, window] : gTable.windows) {
        if (window.owner == state) {
            owned.push_back(handle);
        }
    }
    for (const uint32_t handle : owned) {
        handlers.push_back(RemoveLocked(handle));
    }
    const auto it = gTable.threads.find(state->id);
    if (it != gTable.threads.end() && it->second == state) {
        gTable.threads.erase(it);
    }
}

intptr_t Invoke(const std::shared_ptr<const WindowHandler>& handler, const PostedItem& item) {
    if (!handler || !*handler) {
        return 0;
    }
    try {
        return (*handler)(item.window, item.msg, item.wParam, item.lParam);
    } catch (const std::exception& e) {
        LogLine(LogLevel::Err, "window " + std::to_string(item.window) + ": message " +
                                   std::to_string(item.msg) + " failed: " + e.what());
    } catch (...) {
        LogLine(LogLevel::Err, "window " + std::to_string(item.window) + ": message " +
                                   std::to_string(item.msg) + " failed");
    }
    return 0;
}

std::shared_ptr<const WindowHandler> HandlerOf(uint32_t handle) {
    const Window* window = Find(handle);
    return window == nullptr ? nullptr : window->handler;
}

// Runs the next queued item of the calling thread: a sent one first, then (unless sentOnly) a
// posted one. The lock is released while the handler runs. False when nothing was queued.
bool RunOne(std::unique_lock<std::mutex>& lock, ThreadState& self, bool sentOnly) {
    if (!self.sent.empty()) {
        const std::shared_ptr<SentCall> call = std::move(self.sent.front());
        self.sent.pop_front();
        auto handler = HandlerOf(call->item.window);
        lock.unlock();
        const intptr_t result = Invoke(handler, call->item);
        handler.reset();  // may be the last reference, if the window went meanwhile
        lock.lock();
        Complete(*call, result);
        return true;
    }
    if (sentOnly || self.posts.empty()) {
        return false;
    }
    const PostedItem item = self.posts.front();
    self.posts.pop_front();
    self.coalescing.erase(item);
    auto handler = HandlerOf(item.window);
    lock.unlock();
    Invoke(handler, item);
    handler.reset();
    lock.lock();
    return true;
}

// Whether the calling thread is inside a wake hook.
thread_local bool tInWakeHook = false;

// Wakes the owner of newly queued items: its condition, and its hook with the lock released.
void WakeOwner(std::unique_lock<std::mutex>& lock, ThreadState& owner) {
    owner.wake.notify_all();
    const HookPtr hook = owner.hook;
    if (!hook) {
        return;
    }
    ++hook->calls;
    lock.unlock();
    const bool outer = std::exchange(tInWakeHook, true);
    try {
        hook->fn();
    } catch (...) {
        LogLine(LogLevel::Err, "window wake hook failed");
    }
    tInWakeHook = outer;
    lock.lock();
    if (--hook->calls == 0) {
        gTable.hookReturned.notify_all();
    }
}

// Queues a post for the window's owner and wakes it, unless the post merged into a pending one
// (which has woken the owner already).
void PostLocked(std::unique_lock<std::mutex>& lock, const Window& window, const PostedItem& item) {
    const std::shared_ptr<ThreadState> owner = window.owner;
    if ((window.flags & kWindowCoalesce) != 0 && !owner->coalescing.insert(item).second) {
        return;
    }
    owner->posts.push_back(item);
    WakeOwner(lock, *owner);
}

}  // namespace

uint32_t CreateWindow(std::string_view title, std::string_view className, WindowHandler handler,
                      uint32_t flags) {
    Window window;
    window.title = std::string(title);
    window.className = std::string(className);
    window.flags = flags;
    window.handler = std::make_shared<const WindowHandler>(std::move(handler));
    {
        const std::lock_guard lock(gTable.mutex);
        if (gTable.nextHandle <= kLastWindowHandle) {
            window.handle = gTable.nextHandle++;
            window.owner = OwnState();
            const uint32_t handle = window.handle;
            gTable.windows.emplace(handle, std::move(window));
            return handle;
        }
    }
    LogLine(LogLevel::Err, "CreateWindow: no window handles left");
    return 0;
}

bool DestroyWindow(uint32_t window) {
    std::shared_ptr<const WindowHandler> handler;
    const std::lock_guard lock(gTable.mutex);
    handler = RemoveLocked(window);
    return handler != nullptr;
}

bool IsWindow(uint32_t window) {
    const std::lock_guard lock(gTable.mutex);
    return Find(window) != nullptr;
}

uint32_t RegisterWindowMessage(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    {
        const std::lock_guard lock(gTable.mutex);
        const auto [it, added] = gTable.messages.try_emplace(internal::ToLowerAscii(name), 0);
        if (!added) {
            return it->second;
        }
        const size_t number = kFirstRegisteredMessage + gTable.messages.size() - 1;
        if (number <= kLastRegisteredMessage) {
            it->second = static_cast<uint32_t>(number);
            return it->second;
        }
        gTable.messages.erase(it);
    }
    LogLine(LogLevel::Err, "RegisterWindowMessage: no message numbers left");
    return 0;
}

uint32_t FindWindow(const char* className, std::string_view title) {
    const std::lock_guard lock(gTable.mutex);
    // The newest window of that title, as the top one would be found first.
    for (auto it = gTable.windows.rbegin(); it != gTable.windows.rend(); ++it) {
        const Window& window = it->second;
        if (internal::EqualsNoCase(window.title, title) &&
            (className == nullptr || internal::EqualsNoCase(window.className, className))) {
            return window.handle;
        }
    }
    return 0;
}

intptr_t SendMessage(uint32_t window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    const PostedItem item{window, msg, wParam, lParam};
    std::unique_lock lock(gTable.mutex);
    const Window* target = Find(window);
    if (target == nullptr) {
        return 0;
    }
    if (target->owner->id == std::this_thread::get_id()) {
        const auto handler = target->handler;
        lock.unlock();
        return handler && *handler ? (*handler)(window, msg, wParam, lParam) : 0;
    }
    if ((target->flags & kWindowAsyncAccept) != 0) {
        PostLocked(lock, *target, item);
        return 0;
    }

    const std::shared_ptr<ThreadState> self = OwnState();
    auto call = std::make_shared<SentCall>(SentCall{item, self});
    const std::shared_ptr<ThreadState> owner = target->owner;
    owner->sent.push_back(call);
    WakeOwner(lock, *owner);
    // A pumping wait: items sent to this thread's own windows run meanwhile, so two threads
    // sending to each other's windows both finish.
    while (!call->done) {
        if (!RunOne(lock, *self, true)) {
            self->wake.wait(lock);
        }
    }
    return call->result;
}

bool PostMessage(uint32_t window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    std::unique_lock lock(gTable.mutex);
    const Window* target = Find(window);
    if (target == nullptr) {
        return false;
    }
    PostLocked(lock, *target, PostedItem{window, msg, wParam, lParam});
    return true;
}

void SetWakeHook(std::thread::id owner, std::function<void()> hook) {
    HookPtr replacement = hook ? std::make_shared<WakeHook>(WakeHook{std::move(hook), 0}) : nullptr;
    std::unique_lock lock(gTable.mutex);
    const HookPtr old = std::exchange(StateFor(owner)->hook, std::move(replacement));
    // Once this returns the old hook is not running anywhere, so what it refers to may go.
    if (old && !tInWakeHook) {
        gTable.hookReturned.wait(lock, [&] { return old->calls == 0; });
    }
}

size_t PumpMessages(size_t maxItems) {
    std::unique_lock lock(gTable.mutex);
    const std::shared_ptr<ThreadState> self = OwnState();
    size_t ran = 0;
    while (ran < maxItems && RunOne(lock, *self, false)) {
        ++ran;
    }
    return ran;
}

int RunMessageLoop(std::stop_token stop) {
    std::unique_lock lock(gTable.mutex);
    const std::shared_ptr<ThreadState> self = OwnState();
    while (!stop.stop_requested()) {
        if (!RunOne(lock, *self, false)) {
            self->wake.wait(lock, stop, [&] { return self->HasItems(); });
        }
    }
    return 0;
}

size_t PumpMessagesFor(uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(gTable.mutex);
    const std::shared_ptr<ThreadState> self = OwnState();
    size_t ran = 0;
    for (;;) {
        while (RunOne(lock, *self, false)) {
            ++ran;
        }
        if (ran > 0 || !self->wake.wait_until(lock, deadline, [&] { return self->HasItems(); })) {
            return ran;
        }
    }
}

}  // namespace platform
