#pragma once
// The beat of the windows that show live prices: every 100 ms, on the GUI thread, the windows
// that asked take what their queues hold and draw it, all at once. A window asking again and
// again within an interval is served once at its end, so the GUI thread wakes for prices about
// ten times a second however busy the market is, and what a window shows is never older than
// one interval. What a beat's work asks of others (a grid's repaint after its rows changed)
// runs in the same beat, after it. With nothing asked the beat stops. The beats fall on whole
// multiples of the interval of the steady clock, so that every window of the program shares
// them.

#include <chrono>
#include <cstdint>
#include <functional>

namespace notification {

class PaintTick {
public:
    static constexpr std::chrono::milliseconds kInterval{100};

    // A party to the beat: its work runs at the first beat after it asked, once; the asking
    // ends with the object. GUI thread only.
    class Client {
    public:
        explicit Client(std::function<void()> work);
        ~Client();
        Client(const Client&) = delete;
        Client& operator=(const Client&) = delete;

        // At the next beat, or in the one running when this work has not run in it yet;
        // asking again before it runs changes nothing. Without an application (no event loop
        // to beat) the work runs at once.
        void request();
        // Not at the next beat after all.
        void cancel();
        bool requested() const { return requested_; }

    private:
        friend class PaintTick;
        std::function<void()> work_;
        bool requested_ = false;
        uint64_t ranIn_ = 0;  // the beat it last ran in
    };

    // The beat now, for tests and benchmarks that do not wait for it.
    static void BeatNow();
    // A number of the beat that runs now, never the same for two beats; 0 outside a beat.
    static uint64_t Running();
    // Milliseconds until the next beat, 0 when none is due.
    static int DueInMs();
};

}  // namespace notification
