#pragma once
// The GUI thread's end of the notification road. The platform wakes the pump (from any
// thread) when the GUI thread's windows have queued messages; mailbox pushes ask it for a
// dispatch of their code. Both arrive as one coalesced posted event, which every event loop
// delivers, nested modal loops included; the event pumps the window table and dispatches the
// codes asked for. A drain stops after 5,000 items or 8 ms and goes on at the next turn.

#include <QObject>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace notification {

// DispatchNotify(code, id): what the Client window runs for NOTIFY.
using Dispatcher = std::function<void(uintptr_t code, intptr_t id)>;

class NotifyPump : public QObject {
    Q_OBJECT
public:
    // Created on the GUI thread by Install().
    static NotifyPump* Instance();
    // Creates the pump on the calling (GUI) thread and installs the platform wake hook.
    static void Install();
    // Removes the wake hook and the pump (the end of the program, tests).
    static void Uninstall();

    // The code table behind NOTIFY; installed by the notification road.
    static void SetDispatcher(Dispatcher dispatcher);
    static void Dispatch(uintptr_t code, intptr_t id);
    // GUI thread: runs `done` once the dispatch now running has handled its items (the end
    // of a nested dispatch counts too). False, and nothing kept, outside any dispatch.
    static bool AtDispatchEnd(std::function<void()> done);

    // Any thread: one coalesced wake-up of the GUI thread.
    static void Wake();
    // Any thread: asks for one dispatch of the code (coalesced per code).
    static void RequestDispatch(uint32_t code);

    // Budget of the current drain: mailboxes take items while it lasts.
    // A fresh budget starts for every posted event (nested modal loops included); a dispatch
    // outside one joins the running budget or starts its own.
    class Budget {
    public:
        enum class Scope { Fresh, Join };
        explicit Budget(Scope scope = Scope::Join);
        ~Budget();
        Budget(const Budget&) = delete;
        Budget& operator=(const Budget&) = delete;
        // Counts one item; false once the budget is spent.
        static bool Take();
        static constexpr size_t kMaxItems = 5000;
        static constexpr std::chrono::milliseconds kMaxTime{8};

    private:
        struct State {
            bool active = false;
            bool spent = false;
            size_t items = 0;
            std::chrono::steady_clock::time_point deadline;
        };
        static State& Current();
        State saved_;
        bool restore_ = false;
    };

protected:
    bool event(QEvent* event) override;

private:
    NotifyPump();
};

}  // namespace notification
