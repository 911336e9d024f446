// Frame-driven coroutines: when each kind of wait resumes, nesting, cancellation with the owner,
// and failures that must be logged rather than thrown into the frame loop.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace {

using Journal = std::vector<std::string>;

// Runs coroutines on a real runtime and reads their progress from a journal of short notes. A task
// runs up to its first wait when it is started, and each Step then plays one whole frame, in which
// the waits that are due resume. Because the notes carry frame numbers or sit between markers, the
// tests can tell a resume in the right frame from one that is early or late. FrameCount grows at
// the end of a frame, so code running inside the first Step still reads 0.
struct CoroutineTest : testing::Test {
    engine::Runtime rt;
    Journal journal;
    void SetUp() override { rt.Scenes().CreateScene("Test"); }
    void Step(float dt = 0.01f) { rt.Step(dt); }
};

// Notes its own destruction, to show that a cancelled task's locals are destroyed.
struct Guard {
    Journal* journal;
    std::string name;
    ~Guard() { journal->push_back(name + " destroyed"); }
};

// A component whose coroutine, like most in the game, uses its owner's members around a wait.
class Waiter : public engine::Component {
public:
    // Set by the test after AddComponent and before the task starts, since both the task and its
    // guard write through it.
    Journal* journal = nullptr;
    std::string label = "waiter";

    // 0 waits a second, 1 until the end of the frame, 2 until the next frame. The guard is
    // destroyed when the task finishes and also when it is cancelled, so "cleaned up" without
    // "resumed" before it means the task was cancelled at its wait.
    engine::Task WaitThenNote(int which) {
        // The local's destructor touches the component: it must run while the component exists.
        struct UsesOwner {
            Waiter* self;
            ~UsesOwner() { self->journal->push_back(self->label + " cleaned up"); }
        } guard{this};
        if (which == 0) co_await engine::Delay{1.0};
        if (which == 1) co_await engine::EndOfFrame{};
        if (which == 2) co_await engine::NextFrame{};
        journal->push_back(label + " resumed");
    }
};

// The reference is kept in the coroutine's frame across the waits, so the journal must outlive the
// task.
engine::Task Inner(Journal& j) {
    j.push_back("inner start");
    co_await engine::NextFrame{};
    j.push_back("inner middle");
    co_await engine::NextFrame{};
    j.push_back("inner end");
}

engine::Task Outer(Journal& j) {
    j.push_back("outer start");
    // Starts the child at once, in the same step. When the child ends, this task goes on in that
    // same frame, without a frame in between.
    co_await Inner(j);
    j.push_back("outer after inner");
    co_await engine::NextFrame{};
    j.push_back("outer end");
}

// With true the exception leaves during Start, with false while a frame is resuming its tasks: the
// two places where it could escape into the caller.
engine::Task Throws(bool beforeAnyWait) {
    if (!beforeAnyWait) co_await engine::NextFrame{};
    throw std::runtime_error("boom in a task");
}

engine::Task CatchesChild(Journal& j) {
    try {
        // The child's exception is rethrown here, at the await, so an ordinary try block catches
        // it.
        co_await Throws(false);
    } catch (const std::exception& e) {
        j.push_back(std::string("caught ") + e.what());
    }
    // Kept outside the catch block because the language does not allow co_await in a handler. It
    // also shows that the task can wait again after a failure.
    co_await engine::NextFrame{};
    j.push_back("went on");
}

}  // namespace

TEST_F(CoroutineTest, NextFrameResumesOncePerFrameAfterUpdate) {
    // A coroutine lambda reads its captures through the lambda object, not from the coroutine's
    // own frame. It therefore has to be a named local that lives until the task ends; a temporary
    // would be gone after the first wait.
    auto frameOf = [this]() -> engine::Task {
        journal.push_back("run in frame " + std::to_string(rt.FrameCount()));
        co_await engine::NextFrame{};
        journal.push_back("resumed in frame " + std::to_string(rt.FrameCount()));
        co_await engine::NextFrame{};
        journal.push_back("resumed in frame " + std::to_string(rt.FrameCount()));
    };
    rt.Coroutines().Start(frameOf());
    EXPECT_EQ(journal, (Journal{"run in frame 0"})) << "starts at once, up to its first wait";
    Step();
    Step();
    // One frame more than the task needs, to show that nothing resumes after its end.
    Step();
    EXPECT_EQ(journal, (Journal{"run in frame 0", "resumed in frame 0", "resumed in frame 1"}));
    EXPECT_EQ(rt.Coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, NextFrameAwaitedDuringAFrameResumesInTheFollowingOne) {
    auto loop = [this]() -> engine::Task {
        for (int i = 0; i < 3; ++i) {
            journal.push_back("pass in frame " + std::to_string(rt.FrameCount()));
            co_await engine::NextFrame{};
        }
    };
    // Started from a frame phase before Update, as a component's Start or Update would.
    auto starter = rt.AddFrameCallback(engine::FramePhase::Input, [&] {
        // The callback runs in every frame, so the check makes it start a single task.
        if (rt.FrameCount() == 0) rt.Coroutines().Start(loop());
    });
    // Three passes and a fourth frame in which the loop ends. A wait begun in the Input phase must
    // skip the resume point of its own frame, or "pass in frame 1" would already read frame 0.
    for (int f = 0; f < 4; ++f) Step();
    EXPECT_EQ(journal, (Journal{"pass in frame 0", "pass in frame 1", "pass in frame 2"}));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
    auto render = rt.AddFrameCallback(engine::FramePhase::Render, [this] { journal.push_back("render"); });
    auto end = rt.AddFrameCallback(engine::FramePhase::EndOfFrame, [this] { journal.push_back("end callbacks"); });
    auto atEnd = [this]() -> engine::Task {
        co_await engine::EndOfFrame{};
        journal.push_back("end of frame " + std::to_string(rt.FrameCount()));
    };
    // Started from inside the frame (after Update), as a component would.
    auto starter = rt.AddFrameCallback(engine::FramePhase::AfterUpdate, [&] {
        // Waits for the second frame, so the first can pass and be cleared from the journal before
        // the order is checked.
        if (rt.FrameCount() == 1) rt.Coroutines().Start(atEnd());
    });
    Step();
    journal.clear();
    Step();
    // Tasks waiting for the end of the frame resume after rendering but before the callbacks
    // registered for that phase.
    EXPECT_EQ(journal, (Journal{"render", "end of frame 1", "end callbacks"}));
}

TEST_F(CoroutineTest, DelayCountsGameTime) {
    int resumedAtFrame = -1;
    auto waits = [&]() -> engine::Task {
        co_await engine::Delay{0.5};
        resumedAtFrame = static_cast<int>(rt.FrameCount()) + 1;  // frames are counted at their end
    };
    rt.Coroutines().Start(waits());
    // Four frames of 0.125 s make exactly 0.5 s, and both numbers are exact in binary, so no
    // rounding can move the resume by a frame. The task resumes while FrameCount is 3, and the
    // added 1 gives 4.
    for (int f = 0; f < 10; ++f) Step(0.125f);
    EXPECT_EQ(resumedAtFrame, 4) << "0.5 s at 0.125 s per frame";

    bool zeroDelayDone = false;
    auto zero = [&]() -> engine::Task {
        co_await engine::Delay{0};
        zeroDelayDone = true;
    };
    rt.Coroutines().Start(zero());
    EXPECT_TRUE(zeroDelayDone) << "a zero delay does not wait";
}

TEST_F(CoroutineTest, WaitUntilResumesOnTheFirstFrameThePredicateHolds) {
    bool flag = true;
    int resumedAtFrame = -1;
    auto waits = [&]() -> engine::Task {
        co_await engine::WaitUntil{[&] { return flag; }};
        resumedAtFrame = static_cast<int>(rt.FrameCount());
    };
    rt.Coroutines().Start(waits());
    EXPECT_EQ(resumedAtFrame, -1) << "never at once, even when it already holds";
    // Cleared before any frame has run: had the predicate been tested at the start, the task would
    // already have gone on.
    flag = false;
    Step();
    Step();
    EXPECT_EQ(resumedAtFrame, -1);
    flag = true;
    Step();
    EXPECT_EQ(resumedAtFrame, 2);
}

TEST_F(CoroutineTest, AwaitingATaskRunsItToTheEndFirst) {
    rt.Coroutines().Start(Outer(journal));
    for (int f = 0; f < 5; ++f) {
        Step();
        journal.push_back("frame");
    }
    // The first step resumes only the child. In the second the child ends and its awaiter
    // continues before the "frame" marker, and the third finishes the outer task; the last two
    // steps find nothing to do.
    EXPECT_EQ(journal, (Journal{"outer start", "inner start", "inner middle", "frame", "inner end", "outer after inner",
                                "frame", "outer end", "frame", "frame", "frame"}));
}

TEST_F(CoroutineTest, DestroyingTheOwnerCancelsItsTaskAtItsWait) {
    // Each kind of wait, with the owner destroyed at the end of the frame or immediately, early
    // in the frame or after the tasks of the frame have been resumed.
    using engine::FramePhase;
    struct Case {
        int wait;
        bool immediate;
        FramePhase killedIn;
        const char* name;
    };
    for (Case c :
         {Case{0, false, FramePhase::Input, "delay/destroy"}, Case{2, false, FramePhase::Input, "next frame/destroy"},
          Case{0, true, FramePhase::Input, "delay/immediate"},
          Case{1, true, FramePhase::Input, "end of frame/immediate"},
          Case{1, true, FramePhase::Render, "end of frame/immediate while rendering"},
          Case{2, true, FramePhase::Input, "next frame/immediate"}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Waiter* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
        w->journal = &journal;
        bool started = false, killed = false;
        auto starter = rt.AddFrameCallback(FramePhase::Input, [&] {
            if (started) return;
            started = true;
            // Ties the task to the component, unlike Coroutines().Start, which is given no owner.
            engine::StartCoroutine(*w, w->WaitThenNote(c.wait));
        });
        // In the Input cases this shares a phase with the starter and has to run after it: the
        // starter still needs the component, which an immediate destroy removes.
        auto killer = rt.AddFrameCallback(
            c.killedIn,
            [&] {
                // After the first run w points to a destroyed component, so later frames must not
                // touch it.
                if (killed) return;
                killed = true;
                if (c.immediate)
                    engine::Object::DestroyImmediate(&w->GetGameObject());
                else
                    engine::Object::Destroy(&w->GetGameObject());
            },
            1);
        // 2.5 s in all, more than the one-second delay, so a task that had survived its owner
        // would have resumed by now.
        for (int f = 0; f < 5; ++f) Step(0.5f);
        EXPECT_EQ(journal, (Journal{"waiter cleaned up"})) << "locals destroyed, code after the wait never run";
        EXPECT_EQ(rt.Coroutines().RunningCount(), 0u);
    }
}

TEST_F(CoroutineTest, ATaskOfALiveOwnerRunsToTheEnd) {
    Waiter* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
    w->journal = &journal;
    engine::StartCoroutine(*w, w->WaitThenNote(0));
    // 1.5 s, enough for the one-second delay to run out.
    for (int f = 0; f < 3; ++f) Step(0.5f);
    EXPECT_EQ(journal, (Journal{"waiter resumed", "waiter cleaned up"}));
}

TEST_F(CoroutineTest, AnExceptionInATaskIsLoggedNotThrown) {
    TestSupport::LogCapture log;
    EXPECT_NO_THROW(rt.Coroutines().Start(Throws(true)));
    rt.Coroutines().Start(Throws(false));
    // The second task throws here, inside the frame. Together with the one that failed in Start
    // this makes the two log lines counted below.
    EXPECT_NO_THROW(Step());
    long errors = std::count_if(log.Lines().begin(), log.Lines().end(), [](auto& l) {
        return l.level == engine::LogLevel::Error && l.text.find("boom in a task") != std::string::npos;
    });
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(rt.Coroutines().RunningCount(), 0u);

    rt.Coroutines().Start(CatchesChild(journal));
    Step();
    // The first step brings the child's failure and the catch, this one the wait after it.
    Step();
    EXPECT_EQ(journal, (Journal{"caught boom in a task", "went on"})) << "a child's failure reaches its awaiter";
}
