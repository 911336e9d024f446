// Work off the frame through the one seam, with each kind of worker: where and when jobs run, in
// what order, how their results reach the main loop, jobs in slices, waiting for them, a job that
// throws, and a worker destroyed with work left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Worker.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::JobStep;
using engine::Worker;
using engine::WorkerKind;
using namespace std::chrono_literals;

struct WorkerTest : testing::TestWithParam<WorkerKind> {
    engine::ScopedWorkerKind kind{GetParam()};
    engine::Runtime rt;
    WorkerTest() { rt.Scenes().CreateScene("Test"); }
    static bool Threaded() { return GetParam() == WorkerKind::Threaded; }

    // Steps frames until done holds, at most `frames` of them; the frames stepped, or -1.
    int StepUntil(const std::function<bool()>& done, int frames = 500) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return i;
            rt.Step(0.02f);
            if (Threaded()) std::this_thread::sleep_for(1ms);
        }
        return done() ? frames : -1;
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, WorkerTest, testing::Values(WorkerKind::Threaded, WorkerKind::MainLoop),
                         [](const testing::TestParamInfo<WorkerKind>& info) {
                             return info.param == WorkerKind::Threaded ? "Threaded" : "MainLoop";
                         });

}  // namespace

TEST_P(WorkerTest, JobsRunInOrderAwayFromTheFrameAndHandTheirResultsOverThroughPost) {
    auto worker = Worker::Make();
    ASSERT_EQ(worker->Kind(), GetParam());
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> results;  // main loop only: touched by posted calls
    std::atomic<int> offMain{0};
    for (int i = 0; i < 20; ++i)
        worker->Start([&, i](bool) {
            if (std::this_thread::get_id() != mainThread) ++offMain;
            rt.Post([&results, i] { results.push_back(i); });
            return JobStep::Done;
        });
    if (!Threaded()) {
        EXPECT_EQ(worker->Pending(), 20u) << "nothing runs before the next frame";
    }
    const int frames = StepUntil([&] { return results.size() == 20; });
    ASSERT_GE(frames, 0);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(results, expected);
    EXPECT_EQ(offMain.load(), Threaded() ? 20 : 0);
    EXPECT_EQ(worker->ThreadId() != mainThread, Threaded());
    // On the main loop the jobs run at the start of the frame, so what they post runs in that frame.
    if (!Threaded()) {
        EXPECT_EQ(frames, 1);
    }
    EXPECT_EQ(worker->Pending(), 0u);
}

TEST_P(WorkerTest, AJobInSlicesMayWaitOnlyOnAThreadAndOnTheMainLoopTakesOneSliceAFrame) {
    auto worker = Worker::Make();
    std::mutex m;
    std::vector<bool> mayWaitSeen;
    std::atomic<bool> secondRan{false};
    worker->Start([&](bool mayWait) {
        std::lock_guard lock(m);
        mayWaitSeen.push_back(mayWait);
        return mayWaitSeen.size() < 4 ? JobStep::Again : JobStep::Done;
    });
    worker->Start([&](bool) {
        secondRan = true;
        return JobStep::Done;
    });
    if (Threaded()) {
        worker->WaitIdle();
    } else {
        for (int frame = 1; frame <= 3; ++frame) {
            rt.Step(0.02f);
            std::lock_guard lock(m);
            EXPECT_EQ(mayWaitSeen.size(), static_cast<size_t>(frame));
            EXPECT_FALSE(secondRan.load()) << "the next job waits for the one before to be done";
        }
        rt.Step(0.02f);  // the last slice, and the job behind it in the same pass
    }
    std::lock_guard lock(m);
    EXPECT_EQ(mayWaitSeen, std::vector<bool>(4, Threaded()));
    EXPECT_TRUE(secondRan.load());
}

TEST_P(WorkerTest, WaitIdleFinishesEverythingStartedAndFromInsideAJobReturnsAtOnce) {
    auto worker = Worker::Make();
    std::atomic<int> done{0};
    std::atomic<bool> innerReturned{false};
    Worker* w = worker.get();
    worker->Start([&, w](bool) {
        w->WaitIdle();  // would wait for itself
        innerReturned = true;
        return JobStep::Done;
    });
    for (int i = 0; i < 5; ++i)
        worker->Start([&, slices = 0](bool mayWait) mutable {
            if (!mayWait) ADD_FAILURE() << "a wait for the jobs lets them wait too";
            if (++slices < 3) return JobStep::Again;
            ++done;
            return JobStep::Done;
        });
    worker->WaitIdle();  // no frame is stepped
    EXPECT_TRUE(innerReturned.load());
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(worker->Pending(), 0u);
}

TEST_P(WorkerTest, AJobThatThrowsIsLoggedAndTheNextOneRuns) {
    TestSupport::LogCapture log;
    auto worker = Worker::Make();
    std::atomic<bool> next{false};
    worker->Start([](bool) -> JobStep { throw std::runtime_error("disk on fire"); });
    worker->Start([&](bool) {
        next = true;
        return JobStep::Done;
    });
    ASSERT_GE(StepUntil([&] { return next.load(); }), 0);
    worker->WaitIdle();
    EXPECT_TRUE(log.Has("A worker's job threw: disk on fire (the job is dropped)"));
}

TEST_P(WorkerTest, DestroyingTheWorkerDropsWhatHasNotStartedAndEndsTheJobUnderWay) {
    auto worker = Worker::Make();
    std::atomic<int> slices{0};
    std::atomic<bool> laterRan{false};
    worker->Start([&](bool mayWait) {
        ++slices;
        if (mayWait) std::this_thread::sleep_for(1ms);
        return JobStep::Again;  // never done by itself
    });
    worker->Start([&](bool) {
        laterRan = true;
        return JobStep::Done;
    });
    ASSERT_GE(StepUntil([&] { return slices.load() >= 2; }), 0);
    worker.reset();  // a thread is joined here: the endless job must not hold it
    const int seen = slices.load();
    for (int i = 0; i < 5; ++i) rt.Step(0.02f);
    EXPECT_EQ(slices.load(), seen) << "no slice after the worker is gone";
    EXPECT_FALSE(laterRan.load());
}

TEST(MainLoopWorker, AJobStartedByAJobRunsInTheNextFrameSoNoFrameIsHeldUp) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Test");
    auto worker = Worker::Make(WorkerKind::MainLoop);
    Worker* w = worker.get();
    int runs = 0;
    std::function<JobStep(bool)> again = [&](bool) {
        ++runs;
        w->Start(again);
        return JobStep::Done;
    };
    worker->Start(again);
    for (int frame = 1; frame <= 3; ++frame) {
        rt.Step(0.02f);
        EXPECT_EQ(runs, frame);
    }
}
