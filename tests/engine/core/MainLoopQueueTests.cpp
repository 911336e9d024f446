// Work handed from other threads to the main loop: when it runs, on which thread, in which order,
// and what happens to posts that arrive after the runtime is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MainLoopQueue.h"
#include "engine/core/Threading.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Recorder.h"

TEST(MainLoopQueueTest, TenThreadsPostWhileTheMainLoopDrainsAndEveryCallRunsOnceInOrderOnTheMainThread) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    constexpr int Threads = 10;
    constexpr int PostsEach = 500;
    const auto mainThread = std::this_thread::get_id();
    // Touched by posted calls only, so on the main thread only: no lock on purpose (TSan checks it).
    std::map<int, std::vector<int>> seen;
    int offMain = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < PostsEach; ++i)
                rt.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
            finished.fetch_add(1);
        });
    while (finished.load() < Threads) rt.Step(0.01f);
    for (auto& w : workers) w.join();
    rt.Step(0.01f);  // what was posted after the last frame began

    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(seen.size(), size_t{Threads});
    std::vector<int> expected(PostsEach);
    for (int i = 0; i < PostsEach; ++i) expected[i] = i;
    for (auto& [t, order] : seen) EXPECT_EQ(order, expected) << "thread " << t;
}

TEST(MainLoopQueueTest, PostedCallsRunAtTheStartOfTheFrameBeforeInputAndRepostsWaitForTheNextFrame) {
    engine::Runtime rt;
    std::vector<std::string> order;
    auto input = rt.AddFrameCallback(engine::FramePhase::Input, [&] { order.push_back("input"); });
    int reposts = 0;
    std::function<void()> again = [&] {
        order.push_back("posted");
        ++reposts;
        rt.Post(again);  // would spin the frame forever if a drain ran what it adds
    };
    rt.Post(again);
    rt.Step(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "input"}));
    rt.Step(0.01f);
    EXPECT_EQ(reposts, 2);
}

TEST(MainLoopQueueTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
    engine::Runtime rt;
    TestSupport::LogCapture log;
    int ran = 0;
    rt.Post([] { throw std::runtime_error("broken result"); });
    rt.Post([&] { ++ran; });
    rt.Step(0.01f);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.HasContaining("broken result"));
}

TEST(MainLoopQueueTest, PostsAfterShutdownOrThroughAStaleHandleAreDroppedNotRun) {
    std::weak_ptr<engine::MainLoopQueue> handle;
    int ran = 0;
    {
        engine::Runtime rt;
        handle = rt.PostQueue();
        EXPECT_TRUE(engine::OnMainThread());
        rt.Post([&] { ++ran; });
        rt.Shutdown();
        rt.Post([&] { ++ran; });
        rt.Step(0.01f);
        EXPECT_EQ(ran, 0) << "queued before shutdown but never drained: dropped";
    }
    EXPECT_FALSE(engine::OnMainThread());
    EXPECT_FALSE(engine::Runtime::PostToCurrent([&] { ++ran; }));
    // A worker that outlived the runtime posts into nothing, without a crash.
    std::thread late([&] {
        if (auto q = handle.lock()) q->Post([&] { ++ran; });
        EXPECT_FALSE(engine::Runtime::PostToCurrent([&] { ++ran; }));
        EXPECT_FALSE(engine::OnMainThread());
    });
    late.join();
    EXPECT_EQ(ran, 0);
}

TEST(MainLoopQueueTest, WorkersPostWhileTheRuntimeIsDestroyed) {
    // Workers keep posting through the static entry point while runtimes come and go.
    std::atomic<bool> stop{false};
    std::atomic<long> accepted{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            while (!stop.load())
                if (engine::Runtime::PostToCurrent([] {})) accepted.fetch_add(1);
        });
    for (int i = 0; i < 50; ++i) {
        engine::Runtime rt;
        rt.Step(0.01f);
    }
    stop = true;
    for (auto& w : workers) w.join();
    EXPECT_FALSE(engine::Runtime::PostToCurrent([] {}));
}
