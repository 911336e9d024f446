// A notification whose handlers come and go on many threads while it is being raised.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/reactive/ThreadSafeEvent.h"

TEST(ThreadSafeEventTest, RaisesInOrderAndForgetsDroppedHandlers) {
    engine::ThreadSafeEvent e;
    std::vector<int> got;
    auto a = e.Add([&] { got.push_back(1); });
    auto b = e.Add([&] { got.push_back(2); });
    e.Raise();
    b.Dispose();
    e.Raise();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(e.HandlerCount(), 1u);
    auto outlives = e.Add([] {});
    {
        auto gone = std::make_unique<engine::ThreadSafeEvent>();
        outlives = gone->Add([] {});
    }
    outlives.Dispose();  // the event is gone: removing is a no-op, not a crash
}

TEST(ThreadSafeEventTest, AddAndRemoveFromManyThreadsWhileRaising) {
    engine::ThreadSafeEvent e;
    std::atomic<long> steadyCalls{0};
    std::atomic<long> raises{0};
    auto steady = e.Add([&] { steadyCalls.fetch_add(1, std::memory_order_relaxed); });

    constexpr int Threads = 8;
    constexpr int Rounds = 2000;
    std::atomic<int> missedOwn{0};
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int r = 0; r < Rounds; ++r) {
                // Shared with the handler: a raise that began before the removal may still call it.
                auto own = std::make_shared<std::atomic<int>>(0);
                auto sub = e.Add([own] { own->fetch_add(1, std::memory_order_relaxed); });
                if (r % 4 == t % 4) {
                    // A handler added on this thread is seen by this thread's next raise.
                    const int before = own->load();
                    e.Raise();
                    raises.fetch_add(1);
                    if (own->load() <= before) missedOwn.fetch_add(1);
                }
                sub.Dispose();
            }
            finished.fetch_add(1);
        });
    }
    go = true;
    while (finished.load() < Threads) {
        e.Raise();
        raises.fetch_add(1);
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(missedOwn.load(), 0);
    EXPECT_EQ(steadyCalls.load(), raises.load()) << "a handler kept throughout hears every raise";
    EXPECT_EQ(e.HandlerCount(), 1u) << "every temporary handler was removed";
}
