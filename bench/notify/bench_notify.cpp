// bench_notify: the notification road under load on the offscreen platform.
//   NotifyRoundTrip   a "UI" record published on the bus from a worker thread until its
//                     consumer runs on an idle GUI thread (median and p99), and how long the
//                     publisher is held in SendMsg.
//   EmptyScan         the code-0 scan of every row with nothing waiting.
//   OrderSnapshot100k 100,000 order rows from a snapshot thread, NOTIFY 1001 after each, into
//                     two books (stand-ins that copy each row), and the longest single dispatch.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/notification/BookRows.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "pelk/records/link.h"
#include "shell/modules/BookDownload.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/SessionRows.h"
#include "shell/notification/mdlCallBack.h"

namespace {

namespace rec = pelk::records;
using Clock = std::chrono::steady_clock;

// The road installed on this (the GUI) thread for one benchmark.
class Road {
public:
    Road() {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
    }
    ~Road() {
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    int32_t client() const { return client_; }

private:
    int32_t client_ = 0;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void NotifyRoundTrip(benchmark::State& state) {
    constexpr int kTrips = 2000;
    for (auto _ : state) {
        Road road;
        std::atomic<int64_t> handledAt{0};
        QObject context;
        QObject::connect(&notification::SessionRows(),
                         &notification::SessionRowRoad::userMessageRow, &context,
                         [&](const notification::UserMessageItem&) {
                             handledAt.store(Clock::now().time_since_epoch().count());
                         });
        notification::MainSubscriptions::Subscribe(road.client(), "UIORDADDRSP");
        auto* send =
            platform::BindProc<rec::SendMsgFn>(platform::LoadLibrary("Dispatcher.dll"), "SendMsg");
        std::vector<double> latencyUs;
        std::vector<double> blockedUs;
        std::vector<double> callbackUs;
        std::atomic<bool> finished{false};
        const rec::TopicCallback callback = notification::CallbackFor("UIORDADDRSP");
        std::thread publisher([&] {
            const platform::Bstr text("    Pelk : order confirmed");
            rec::UserMessageRec message{0, text.get()};
            for (int i = 0; i < kTrips; ++i) {
                handledAt.store(0);
                int32_t id = 0x7001;
                const char* topic = "UIORDADDRSP";
                int32_t length = sizeof message;
                const auto start = Clock::now();
                send(&id, &topic, &topic, &message, &length);
                const auto returned = Clock::now();
                while (handledAt.load() == 0) {
                    std::this_thread::yield();
                }
                const auto handled = Clock::time_point(Clock::duration(handledAt.load()));
                blockedUs.push_back(
                    std::chrono::duration<double, std::micro>(returned - start).count());
                latencyUs.push_back(
                    std::chrono::duration<double, std::micro>(handled - start).count());
                std::this_thread::sleep_for(std::chrono::microseconds(200));  // an idle GUI
                // The road's own share of it: the callback alone, its item drained at once.
                handledAt.store(0);
                const auto before = Clock::now();
                callback(u"UIORDADDRSP", u"UIORDADDRSP", &message, sizeof message);
                callbackUs.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - before).count());
                while (handledAt.load() == 0) {
                    std::this_thread::yield();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            finished.store(true);
        });
        pelk::bench::RunEventLoopUntil([&] { return finished.load(); });
        publisher.join();
        state.counters["median_us"] = Percentile(latencyUs, 0.5);
        state.counters["p99_us"] = Percentile(latencyUs, 0.99);
        state.counters["blocked_median_us"] = Percentile(blockedUs, 0.5);
        state.counters["blocked_p99_us"] = Percentile(blockedUs, 0.99);
        state.counters["callback_median_us"] = Percentile(callbackUs, 0.5);
        state.SetIterationTime(Percentile(latencyUs, 0.5) / 1e6);
    }
}
BENCHMARK(NotifyRoundTrip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void EmptyScan(benchmark::State& state) {
    for (auto _ : state) {
        notification::DispatchNotify(0, 0);
    }
}
BENCHMARK(EmptyScan)->Unit(benchmark::kNanosecond);

void OrderSnapshot100k(benchmark::State& state) {
    constexpr int kRows = 100000;
    for (auto _ : state) {
        Road road;
        std::vector<mdlMain::CurrentOrderRecord> books[2];
        books[0].reserve(kRows);
        books[1].reserve(kRows);
        // Two recorders stand for the two books, connected as the books connect.
        QObject recorders[2];
        for (int i = 0; i < 2; ++i) {
            QObject::connect(
                &notification::BookRows(), &notification::BookRowRoad::orderRow, &recorders[i],
                [&, i](const mdlMain::CurrentOrderRecord& r, bool) { books[i].push_back(r); });
        }
        // The longest single dispatch: what the GUI thread cannot answer input during.
        double longestMs = 0;
        notification::NotifyPump::SetDispatcher([&](uintptr_t code, intptr_t id) {
            const auto start = Clock::now();
            notification::DispatchNotify(code, id);
            longestMs = std::max(
                longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        });
        const rec::SnapshotRowCallback row = notification::RowCallbackFor("ORDSNAP");
        const auto start = Clock::now();
        std::thread cache([&] {
            const uint32_t notify = notification::NotifyMessage();
            const platform::Bstr symbol("RELIANCE");
            const platform::Bstr ref("2026122700001");
            for (int i = 0; i < kRows; ++i) {
                rec::OrderRowRec r{};
                r.TotalQty = i;
                r.Price = 250000 + i;
                r.Symbol = symbol.get();
                r.OrderRef = ref.get();
                row(road.client(), &r);
                platform::SendMessage(static_cast<uint32_t>(road.client()), notify, 1001, 0);
            }
        });
        pelk::bench::RunEventLoopUntil(
            [&] { return books[1].size() == static_cast<size_t>(kRows); });
        const double wallMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cache.join();
        state.counters["wall_ms"] = wallMs;
        state.counters["longest_dispatch_ms"] = longestMs;
        state.counters["rows"] = static_cast<double>(books[0].size());
        state.SetIterationTime(wallMs / 1e3);
    }
}
BENCHMARK(OrderSnapshot100k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_NO_GLIB", "1", 1);
    return pelk::bench::RunWithApplication(argc, argv);
}
