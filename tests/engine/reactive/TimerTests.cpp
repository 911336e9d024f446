// Timers on the frame loop, and subscriptions tied to a component's life.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace {

struct TimerTest : testing::Test {
    engine::Runtime rt;
    void SetUp() override { rt.Scenes().CreateScene("Test"); }
    // Steps frames of 0.125 s (exact in binary) and returns the frame numbers at which `fired` grew.
    std::vector<int> FramesWhere(const int& fired, int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            int before = fired;
            rt.Step(0.125f);
            for (int i = before; i < fired; ++i) at.push_back(f);
        }
        return at;
    }
};

class Owner : public engine::Component {};

}  // namespace

TEST_F(TimerTest, TimerFiresOnceOnTheFrameThatReachesItsTime) {
    int fired = 0;
    double firedAt = -1;
    auto t = engine::Timers::Timer(1.0, [&] {
        ++fired;
        firedAt = rt.GameTime();
    });
    EXPECT_EQ(FramesWhere(fired, 20), (std::vector<int>{8}));
    EXPECT_DOUBLE_EQ(firedAt, 1.0);
}

TEST_F(TimerTest, TimerWithOddFrameTimesFiresOnTheFirstFramePastIt) {
    // 1/60 rounds up as a float, 0.02 rounds down: neither may move the timer by a frame.
    for (auto [dt, frames] : {std::pair{1.0f / 60, 60}, std::pair{0.02f, 50}}) {
        int fired = 0;
        auto t = engine::Timers::Timer(1.0, [&] { ++fired; });
        int frame = 0;
        while (fired == 0 && frame < 200) {
            rt.Step(dt);
            ++frame;
        }
        EXPECT_EQ(frame, frames) << "dt " << dt << ": not a frame early or late despite float frame times";
        for (int i = 0; i < 60; ++i) rt.Step(dt);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(TimerTest, IntervalTicksEveryPeriodAndAtMostOncePerFrame) {
    std::vector<long long> counts;
    int fired = 0;
    auto i = engine::Timers::Interval(0.25, [&](long long n) {
        counts.push_back(n);
        ++fired;
    });
    EXPECT_EQ(FramesWhere(fired, 8), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(counts, (std::vector<long long>{0, 1, 2, 3}));
    rt.Step(2.0f);  // a long frame: one tick, no burst to catch up
    EXPECT_EQ(fired, 5);
    rt.Step(0.125f);
    EXPECT_EQ(fired, 5);
    rt.Step(0.125f);
    EXPECT_EQ(fired, 6) << "back on its period after the long frame";
}

TEST_F(TimerTest, DroppingTheHandleCancels) {
    int timerFired = 0, intervalFired = 0;
    {
        auto t = engine::Timers::Timer(0.25, [&] { ++timerFired; });
        rt.Step(0.125f);
    }
    engine::Subscription interval;
    interval = engine::Timers::Interval(0.125, [&](long long n) {
        ++intervalFired;
        if (n == 2) interval.Dispose();  // cancels itself from inside its own tick
    });
    for (int f = 0; f < 10; ++f) rt.Step(0.125f);
    EXPECT_EQ(timerFired, 0);
    EXPECT_EQ(intervalFired, 3);
}

TEST_F(TimerTest, EveryUpdateRunsAfterUpdateEachFrame) {
    int frames = 0;
    auto e = engine::Timers::EveryUpdate([&] { ++frames; });
    for (int f = 0; f < 5; ++f) rt.Step(0.01f);
    EXPECT_EQ(frames, 5);
}

TEST_F(TimerTest, OwnedSubscriptionsEndWithTheirComponent) {
    engine::Subject<int> subject;
    int ticks = 0, heard = 0;
    Owner* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    owner->Own(engine::Timers::EveryUpdate([&] { ++ticks; }));
    owner->Own(subject.Subscribe([&](int) { ++heard; }));
    rt.Step(0.01f);
    subject.OnNext(1);
    engine::Object::Destroy(&owner->GetGameObject());
    rt.Step(0.01f);  // still runs in the frame of the Destroy
    EXPECT_EQ(ticks, 2);
    rt.Step(0.01f);
    subject.OnNext(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(subject.ObserverCount(), 0u);
}
