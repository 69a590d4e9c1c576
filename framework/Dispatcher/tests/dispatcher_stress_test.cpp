// Subscribe, unsubscribe, publish and snapshot on the same pairs from several threads at once.
// Run under ThreadSanitizer too (label tsan).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::bus::Client;

std::atomic<int64_t> g_delivered{0};
std::atomic<int64_t> g_corrupt{0};
std::atomic<int64_t> g_snapshots{0};

// Each payload carries its own length in its first byte and that byte repeated after it.
int32_t Check(const char16_t*, const char16_t*, void* data, intptr_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    bool ok = length > 0 && bytes[0] == static_cast<unsigned char>(length);
    for (intptr_t i = 1; ok && i < length; ++i) {
        ok = bytes[i] == bytes[0];
    }
    ok = ok && bytes[length] == 0;  // the zero tail
    ++(ok ? g_delivered : g_corrupt);
    return 0;
}

int32_t Provide(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* request = static_cast<const pelk::records::SnapshotRequest*>(data);
    if (std::memcmp(request->data, "FILTER", 6) != 0) {
        ++g_corrupt;
    }
    ++g_snapshots;
    return 0;
}

TEST(DispatcherStressTest, ConcurrentSubscribeUnsubscribePublishAndSnapshot) {
    const pelk::testing::TempRoot root;
    const Client bus;
    ASSERT_TRUE(bus.bound());
    ASSERT_EQ(bus.Subscribe(1, "SNAP", "SNAP", Provide), 0);
    ASSERT_EQ(bus.Subscribe(1, "PAIR", "A", Check), 0);  // always there: every send delivers

    constexpr int kRounds = 2000;
    constexpr int kSnapshots = 100;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            while (!go) {
            }
            const int32_t id = 100 + t;
            for (int i = 0; i < kRounds; ++i) {
                const char* key = (i % 2 == 0) ? "A" : "B";
                bus.Subscribe(id, "PAIR", key, Check);
                if (i % 3 != 0) {
                    bus.UnSubscribe(id, "PAIR", key);
                }
                // New pairs enter the maps while others walk them.
                const std::string fresh = "T" + std::to_string(t) + "_" + std::to_string(i % 50);
                bus.Subscribe(id, fresh.c_str(), fresh.c_str(), Check);
            }
        });
    }
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            while (!go) {
            }
            unsigned char payload[64];
            for (int i = 0; i < kRounds; ++i) {
                const auto length = static_cast<int32_t>(1 + (i + t) % 60);
                std::memset(payload, length, sizeof payload);
                bus.Send(9, "PAIR", (i % 2 == 0) ? "A" : "B", payload, length);
            }
        });
    }
    threads.emplace_back([&] {
        while (!go) {
        }
        for (int i = 0; i < kSnapshots; ++i) {
            bus.Snapshot(9, "SNAP", "SNAP", "FILTER", 6, 0);
            bus.UnSubscribe(55, "SNAP", "SNAP");  // walks the list the snapshot threads walk
            bus.Subscribe(55, "SNAP", "SNAP", Provide);
        }
    });
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }
    // Snapshot threads are detached; the permanent provider counts each one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_snapshots < kSnapshots && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(g_snapshots, kSnapshots);
    EXPECT_EQ(g_corrupt, 0);
    EXPECT_GE(g_delivered, kRounds * 3 / 2);  // at least the permanent subscriber of key A
}

}  // namespace
