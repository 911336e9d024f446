// A notification raised and subscribed to from many threads whose handlers run on the main loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reactive/ThreadSafeEvent.h"

namespace {

struct ThreadSafeEventTest : testing::Test {
    engine::Runtime rt;
    engine::ThreadSafeEvent e;
};

}  // namespace

TEST_F(ThreadSafeEventTest, ARaiseOnTheMainLoopRunsTheHandlersAtOnceInOrder) {
    std::vector<int> got;
    auto a = e.Add([&] { got.push_back(1); });
    auto b = e.Add([&] { got.push_back(2); });
    e.Raise();
    EXPECT_EQ(got, (std::vector<int>{1, 2})) << "heard before Raise returned";
    b.Dispose();
    e.Raise();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(e.HandlerCount(), 1u);
    auto self = std::make_shared<engine::Subscription>();
    *self = e.Add([&, self] { self->Dispose(); });  // a handler may drop itself while it runs
    e.Raise();
    EXPECT_EQ(e.HandlerCount(), 1u);
    auto outlives = e.Add([] {});
    {
        auto gone = std::make_unique<engine::ThreadSafeEvent>();
        outlives = gone->Add([] {});
    }
    outlives.Dispose();  // the event is gone: removing is a no-op, not a crash
}

TEST_F(ThreadSafeEventTest, RaisesFromTenThreadsRunOnTheMainThreadOncePerRaise) {
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;  // main thread only
    int offMain = 0;
    auto sub = e.Add([&] {
        ++calls;
        if (std::this_thread::get_id() != mainThread) ++offMain;
    });
    constexpr int Threads = 10;
    constexpr int Raises = 300;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < Raises; ++i) e.Raise();
            finished.fetch_add(1);
        });
    while (finished.load() < Threads) rt.Step(0.01f);
    for (auto& w : workers) w.join();
    rt.Step(0.01f);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(calls, Threads * Raises);
}

TEST_F(ThreadSafeEventTest, AHandlerDisposedOnAnotherThreadIsNeverRunAfterwards) {
    // Posted raises that were waiting when the handler was disposed do not reach it.
    std::atomic<int> calls{0};
    auto sub = e.Add([&] { calls.fetch_add(1); });
    std::thread([&] {
        e.Raise();
        e.Raise();
        sub.Dispose();
    }).join();
    rt.Step(0.01f);
    EXPECT_EQ(calls.load(), 0);

    // The main loop raises without pause while workers dispose their handlers: once Dispose has
    // returned, the handler never runs again (not even from a raise that had already begun).
    constexpr int Threads = 4;
    constexpr int Rounds = 300;
    std::atomic<int> lateCalls{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&] {
            for (int r = 0; r < Rounds; ++r) {
                auto disposed = std::make_shared<std::atomic<bool>>(false);
                auto own = e.Add([&lateCalls, disposed] {
                    if (disposed->load()) lateCalls.fetch_add(1);
                });
                std::this_thread::yield();
                own.Dispose();
                disposed->store(true);
            }
            finished.fetch_add(1);
        });
    while (finished.load() < Threads) e.Raise();
    for (auto& w : workers) w.join();
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(ThreadSafeEventNoRuntimeTest, ARaiseFromAWorkerAfterTheRuntimeIsGoneIsDropped) {
    engine::ThreadSafeEvent e;
    std::atomic<int> calls{0};
    auto sub = e.Add([&] { calls.fetch_add(1); });
    {
        engine::Runtime rt;
        std::thread([&] { e.Raise(); }).join();
    }  // destroyed before the posted raise was drained
    std::thread([&] { e.Raise(); }).join();
    EXPECT_EQ(calls.load(), 0);
}
