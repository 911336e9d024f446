// Frame pacing: the deadline schedule, a window held to 60 fps (30 unfocused) even when the swap
// does not wait, half that once left alone and the full rate again at the next input (what counts
// as input: not the pointer merely passing over the window), a minimised
// window that steps nothing until it is restored, and fixed-step headless runs that are not held
// to wall time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

namespace {

using Clock = engine::FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, DeadlinesFollowByTheIntervalAndALateFrameStartsAfresh) {
    engine::FramePacer pacer;
    pacer.SetInterval(milliseconds(10));
    const Clock::time_point t0{};
    struct Step {
        int shownAtMs;  // when the frame was shown
        int startMs;    // when the next one may start
    };
    const Step steps[] = {
        {0, 10},             // first frame: one interval from now
        {3, 20},             // a quick frame waits for its slot
        {20, 30},            // on time
        {34, 40},            // a little late: the schedule holds, the next wait is shorter
        {41, 50}, {75, 85},  // more than an interval late: start afresh, no burst of catch-up frames
        {86, 95},
    };
    for (const Step& s : steps)
        EXPECT_EQ(pacer.NextStart(t0 + milliseconds(s.shownAtMs)), t0 + milliseconds(s.startMs)) << s.shownAtMs;

    pacer.SetInterval(Clock::duration{0});
    EXPECT_EQ(pacer.NextStart(t0 + milliseconds(90)), t0 + milliseconds(90)) << "no pacing";
    EXPECT_EQ(engine::FramePacer::IntervalFor(60.0),
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0)));
}

TEST(FramePacer, TheRateFollowsTheFocusAndHowLongAgoSomethingWasDone) {
    engine::FramePacer pacer;
    pacer.SetQuietAfter(milliseconds(3000));
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.RateAt(t0 + milliseconds(1000), true), 60.0) << "a window just opened";
    pacer.NoteActivity(t0 + milliseconds(5000));
    pacer.NoteActivity(t0 + milliseconds(4000));  // an older note does not shorten the full-rate time
    struct Case {
        int atMs;
        bool focused;
        double fps;
    };
    const Case cases[] = {
        {5000, true, 60.0},  {7999, true, 60.0},  {8000, true, 30.0},  {60000, true, 30.0},
        {5000, false, 30.0}, {7999, false, 30.0}, {8000, false, 20.0}, {60000, false, 20.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pacer.RateAt(t0 + milliseconds(c.atMs), c.focused), c.fps) << c.atMs << " focused " << c.focused;

    pacer.NoteActivity(t0 + milliseconds(60000));
    EXPECT_EQ(pacer.RateAt(t0 + milliseconds(60001), true), 60.0) << "back to the full rate at once";

    // Input during a long wait starts the frame on a fresh schedule, no sooner than a full-rate frame.
    pacer.SetInterval(engine::FramePacer::IntervalFor(15.0));
    pacer.FrameStarted(t0 + milliseconds(61000));
    (void)pacer.NextStart(t0 + milliseconds(61005));
    EXPECT_EQ(pacer.SoonestWake(), t0 + milliseconds(61000) + engine::FramePacer::IntervalFor(60.0));
    pacer.WokenByInput(t0 + milliseconds(61020));
    pacer.FrameStarted(t0 + milliseconds(61020));
    EXPECT_EQ(pacer.NextStart(t0 + milliseconds(61025)),
              t0 + milliseconds(61025) + engine::FramePacer::IntervalFor(15.0));
    EXPECT_EQ(pacer.RateAt(t0 + milliseconds(63000), false), 30.0);
}

// Frame numbers of the pauses and resumes, kept outside: the quit path destroys the component.
struct Pauses {
    std::vector<long long> pausedAt, resumedAt;
};
struct PauseLog : engine::Component {
    explicit PauseLog(Pauses& out) : log(out) {}
    Pauses& log;

protected:
    void OnApplicationPause(bool paused) override {
        (paused ? log.pausedAt : log.resumedAt).push_back(engine::Time::FrameCount());
    }
};

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return e;
}

class WindowedRun : public ::testing::Test {
protected:
    WindowedRun() {
        rt.Scenes().CreateScene("Main");
        options.width = 64;
        options.height = 96;
        options.vsync = false;
    }
    // A real window on the offscreen driver: its swap never waits, like a driver whose vsync
    // does not throttle. Returns the wall time of the run, or a negative number without a window.
    double Seconds(long long frames) {
        options.frameLimit = frames;
        if (auto error = platform.Init(options)) {
            skipped = *error;
            return -1.0;
        }
        const auto start = Clock::now();
        platform.Run(rt);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    engine::Runtime rt;
    engine::PlatformOptions options;
    engine::Platform platform;
    std::string skipped;
};

#define SKIP_WITHOUT_WINDOW() \
    if (!skipped.empty()) GTEST_SKIP() << "no window here: " << skipped

TEST_F(WindowedRun, NeverRunsAbove60FramesPerSecond) {
    // 13 frames are 12 waits of at least 1/60 s each.
    const double s = Seconds(13);
    SKIP_WITHOUT_WINDOW();
    EXPECT_GE(s, 12.0 / 60.0 - 0.002);
}

TEST_F(WindowedRun, RunsAt30FramesPerSecondWhileUnfocusedAndKeepsPlaying) {
    Pauses pauses;
    engine::GameObject::Create("Log")->AddComponent<PauseLog>(pauses);
    const Pauses* log = &pauses;
    options.beforeStep = [](long long frame) {
        if (frame != 0) return;
        SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_PushEvent(&lost);
    };
    // The focus goes during frame 0's step; frames 1..13 follow at 1/30 s.
    const double s = Seconds(14);
    SKIP_WITHOUT_WINDOW();
    EXPECT_GE(s, 12.0 / 30.0 - 0.002);
    EXPECT_FALSE(platform.IsFocused());
    EXPECT_TRUE(log->pausedAt.empty()) << "losing the focus does not pause the game";
}

TEST_F(WindowedRun, KeepsToALowerRateTheGameAsksForButNeverRisesAboveTheFocusedOne) {
    // 13 frames at a wish of 20 a second are 12 waits of at least 1/20 s.
    options.frameRateCap = [] { return 20.0; };
    const double s = Seconds(13);
    SKIP_WITHOUT_WINDOW();
    EXPECT_GE(s, 12.0 / 20.0 - 0.002);
}

TEST_F(WindowedRun, AWishAboveTheFocusedRateLeavesItAt60) {
    options.frameRateCap = [] { return 240.0; };
    const double s = Seconds(13);
    SKIP_WITHOUT_WINDOW();
    EXPECT_GE(s, 12.0 / 60.0 - 0.002);
}

TEST_F(WindowedRun, ALeftAloneWindowRunsAtHalfTheRate) {
    options.quietAfter = Clock::duration{0};
    const double s = Seconds(13);
    SKIP_WITHOUT_WINDOW();
    EXPECT_GE(s, 12.0 / 30.0 - 0.002);
}

TEST_F(WindowedRun, InputEndsAQuietWaitButNeverLiftsTheRateAbove60) {
    // Quiet and unfocused: 20 frames a second, until every frame brings a key press.
    options.quietAfter = Clock::duration{0};
    options.beforeStep = [](long long frame) {
        SDL_Event e{};
        if (frame == 0) {
            e = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        } else {
            e.type = SDL_KEYDOWN;
            e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            e.key.keysym.scancode = SDL_SCANCODE_A;
            e.key.keysym.sym = SDLK_a;
        }
        SDL_PushEvent(&e);
    };
    const double s = Seconds(25);
    SKIP_WITHOUT_WINDOW();
    EXPECT_FALSE(platform.IsFocused());
    EXPECT_GE(s, 24.0 / 60.0 - 0.002);
    // 24 waits of 1/20 s would be 1.2 s; woken by the keys they are 1/60 s each (0.4 s).
    EXPECT_LT(s, 0.9);
}

// Turns the view with the pointer's movement, as the free camera does.
struct Steering : engine::Component {
protected:
    void Update() override { (void)engine::Input::GetAxis("Mouse X"); }
};

TEST(WindowedPointer, APointerPassingOverTheWindowIsNoUseButADragTheWheelOrSteeringAre) {
    struct Case {
        const char* what;
        Uint32 type;
        Uint32 buttons;  // held during a motion
        bool steering;   // something reads the pointer's movement
        bool inUse;      // the full rate holds
    };
    const Case cases[] = {
        {"a bare move", SDL_MOUSEMOTION, 0, false, false},
        {"a drag", SDL_MOUSEMOTION, SDL_BUTTON_LMASK, false, true},
        {"a move that turns the view", SDL_MOUSEMOTION, 0, true, true},
        {"the wheel", SDL_MOUSEWHEEL, 0, false, true},
    };
    for (const Case& c : cases) {
        engine::Runtime rt;
        rt.Scenes().CreateScene("Main");
        if (c.steering) engine::GameObject::Create("Camera")->AddComponent<Steering>();
        engine::PlatformOptions options;
        options.width = 64;
        options.height = 96;
        options.vsync = false;
        options.quietAfter = milliseconds(100);
        options.frameLimit = 25;
        options.beforeStep = [&c](long long frame) {
            SDL_Event e{};
            e.type = c.type;
            if (c.type == SDL_MOUSEMOTION) {
                e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                e.motion.state = c.buttons;
                e.motion.x = 10 + static_cast<int>(frame);
                e.motion.y = 20;
                e.motion.xrel = 1;
            } else {
                e.wheel.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                e.wheel.y = 1;
                e.wheel.preciseY = 1.0f;
            }
            SDL_PushEvent(&e);
        };
        engine::Platform platform;
        if (auto error = platform.Init(options)) GTEST_SKIP() << "no window here: " << *error;
        const auto start = Clock::now();
        platform.Run(rt);
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        // 24 waits: 0.4 s at the full rate; past the first 0.1 s at 30 a second, 0.7 s.
        if (c.inUse)
            EXPECT_LT(s, 0.55) << c.what;
        else
            EXPECT_GE(s, 0.6) << c.what;
    }
}

TEST_F(WindowedRun, MinimisedStepsNothingAndPausesUntilRestored) {
    Pauses pauses;
    engine::GameObject::Create("Log")->AddComponent<PauseLog>(pauses);
    const Pauses* log = &pauses;
    std::thread restorer;
    long long minimisedFor = 0;
    Clock::time_point minimisedAt;
    options.beforeStep = [&](long long frame) {
        if (frame != 2) return;
        SDL_Event minimised = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        SDL_PushEvent(&minimised);
        minimisedAt = Clock::now();
        const Uint32 window = minimised.window.windowID;
        restorer = std::thread([window] {
            std::this_thread::sleep_for(milliseconds(150));
            SDL_Event restored{};
            restored.type = SDL_WINDOWEVENT;
            restored.window.event = SDL_WINDOWEVENT_RESTORED;
            restored.window.windowID = window;
            SDL_PushEvent(&restored);
        });
    };
    options.onPause = [&](bool paused) {
        if (!paused) minimisedFor = std::chrono::duration_cast<milliseconds>(Clock::now() - minimisedAt).count();
    };
    Seconds(6);
    if (restorer.joinable()) restorer.join();
    SKIP_WITHOUT_WINDOW();
    ASSERT_EQ(log->pausedAt.size(), 1u);
    ASSERT_EQ(log->resumedAt.size(), 1u);
    EXPECT_EQ(log->pausedAt[0], log->resumedAt[0]) << "no frame was stepped while minimised";
    EXPECT_GE(minimisedFor, 140);
    EXPECT_EQ(rt.FrameCount(), 6) << "the frame limit counts frames shown";
}

TEST(HeadlessRun, FixedStepsRunAsFastAsTheyCan) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 96;
    options.fixedDeltaTime = 0.02f;
    options.frameLimit = 60;
    engine::Platform platform;
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    const auto start = Clock::now();
    platform.Run(rt);
    // Held to 60 fps this would take a full second.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.9);
    EXPECT_EQ(rt.FrameCount(), 60);
}

}  // namespace
