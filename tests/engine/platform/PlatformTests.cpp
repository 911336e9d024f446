// The frame loop around the runtime: frame limit, fixed steps and the clock hook, the quit path,
// window events turned into pause and quit, the last-frame screenshot, and clear start-up failures.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Writes to a log that outlives it: the quit path destroys the component.
struct AppEvents : engine::Component {
    explicit AppEvents(std::vector<std::string>& out) : log(out) {}
    std::vector<std::string>& log;
    // Frames are counted from 0, so -1 matches no frame and the component asks to quit only when a
    // test sets this.
    long long quitAtFrame = -1;

protected:
    void Update() override {
        // Equality rather than >= means the request is made in one frame only. It comes from
        // inside Update, so the loop learns of it while that frame is still being stepped.
        if (engine::Time::FrameCount() == quitAtFrame) engine::Runtime::Current().RequestQuit();
    }
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

// Width and height differ on purpose: a swapped pair would show up as 96 by 64 in the screen and
// screenshot checks.
engine::PlatformOptions Headless(int w = 64, int h = 96) {
    engine::PlatformOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    return o;
}

// Call this only after a Platform has been initialised: the window ID comes from the window that
// owns the current GL context, and SDL gives 0 when there is none. data1 and data2 stay 0, so a
// size-changed event made here carries no size.
SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return e;
}

}  // namespace

TEST(Platform, RunsTheFrameLimitWithFixedStepsThenQuitsAndWritesTheLastFrame) {
    TestSupport::TempDir dir;
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    std::vector<std::string> events;
    engine::GameObject::Create("App")->AddComponent<AppEvents>(events);

    engine::PlatformOptions options = Headless();
    options.frameLimit = 5;
    // The fixed step makes the sums independent of the machine's speed: 5 frames of 0.05 s are
    // 0.25 s of game time.
    options.fixedDeltaTime = 0.05f;
    options.screenshotPath = (dir / "last.png").string();
    std::vector<long long> frames;
    float advanced = 0;
    // The hook gets the frame's number before it is stepped, so five frames give 0 to 4 while the
    // runtime's count ends at 5.
    options.beforeStep = [&](long long f) { frames.push_back(f); };
    options.onAdvance = [&](float dt) { advanced += dt; };

    engine::Platform platform;
    // Init returns an error text, or nothing when it succeeds. Comparing with "" makes a failure
    // print that text, and ASSERT stops before Run would use a platform that did not start.
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    EXPECT_EQ(engine::Screen::Width(), 64);
    EXPECT_EQ(engine::Screen::Height(), 96);
    EXPECT_EQ(platform.Run(rt), 0);

    EXPECT_EQ(frames, (std::vector<long long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rt.FrameCount(), 5);
    EXPECT_NEAR(rt.GameTime(), 0.25, 1e-6);
    EXPECT_NEAR(advanced, 0.25f, 1e-6f);
    // Run has already shut the runtime down when it returns, so the component may no longer be
    // touched; the frame count and game time can still be read.
    EXPECT_TRUE(rt.IsShutDown());
    EXPECT_EQ(events, std::vector<std::string>{"quit"});
    int w = 0, h = 0, n = 0;
    // Decoding the file shows that it is a complete image, not just that something was written.
    // The 4 asks for four channels whatever the file holds, and the result is null on failure,
    // hence the check before it is freed.
    unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    stbi_image_free(png);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 96);
}

TEST(Platform, AQuitRequestEndsTheLoopAfterThatFrame) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    std::vector<std::string> events;
    auto* app = engine::GameObject::Create("App")->AddComponent<AppEvents>(events);
    // Frames 0 and 1 pass, and the request comes during frame 2. beforeStep has noted 2 by then,
    // and a further frame would raise lastFrame to 3.
    app->quitAtFrame = 2;
    engine::PlatformOptions options = Headless();
    // A lost quit request would make this test hang instead of fail.
    options.fixedDeltaTime = 0.02f;  // no frame limit: only the quit ends it
    long long lastFrame = -1;
    options.beforeStep = [&](long long f) { lastFrame = f; };
    engine::Platform platform;
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    EXPECT_EQ(platform.Run(rt), 0);
    EXPECT_EQ(lastFrame, 2);
    EXPECT_EQ(events, std::vector<std::string>{"quit"});
}

// A host that calls the frame itself (a browser's frame callback): each call is one whole frame
// or, minimised, none at all and no game time for it; the last frame says so, later calls do
// nothing, and the quit path runs only when the host ends the frames.
TEST(Platform, AHostStepsFramesItselfAndTheTimeSuspendedIsNoGameTime) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    std::vector<std::string> events;
    engine::GameObject::Create("App")->AddComponent<AppEvents>(events);
    engine::PlatformOptions options = Headless();
    options.frameLimit = 3;  // real elapsed time: no fixed step
    std::vector<float> steps;
    int suspendedCalls = 0;
    options.onAdvance = [&](float dt) { steps.push_back(dt); };
    options.whileSuspended = [&] { ++suspendedCalls; };
    engine::Platform platform;
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    using engine::FrameOutcome;
    // These calls split up what Run does in one: BeginFrames once, then RunFrame as often as the
    // host likes, then EndFrames for the shutdown.
    platform.BeginFrames(rt);

    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Shown);
    SDL_Event minimised = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // SDL copies the event into its queue, and RunFrame drains that queue before deciding whether
    // to step, so this very call already reports Suspended.
    SDL_PushEvent(&minimised);
    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Suspended);
    SDL_Delay(150);
    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Suspended);
    EXPECT_EQ(rt.FrameCount(), 1) << "nothing is stepped while minimised";
    EXPECT_EQ(suspendedCalls, 2);
    SDL_Event restored = WindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&restored);
    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Shown);
    // The third stepped frame reaches the limit of 3, so it reports Finished instead of Shown but
    // still counts as shown. The call after it steps nothing, which is why both counts stay at 3.
    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Finished);
    EXPECT_EQ(platform.RunFrame(rt), FrameOutcome::Finished);
    EXPECT_EQ(rt.FrameCount(), 3);
    EXPECT_EQ(platform.FramesShown(), 3);
    // Six RunFrame calls gave three steps: two were suspended and one came after the end. ASSERT
    // guards the indexing below.
    ASSERT_EQ(steps.size(), 3u);
    // The first frame has no earlier one to measure from, so it is given a nominal sixtieth of a
    // second.
    EXPECT_FLOAT_EQ(steps[0], 1.0f / 60.0f);
    // 150 ms minimised would be a 0.1 s step (the clamp): the frame after it starts afresh.
    EXPECT_LT(steps[1], 0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"})) << "no quit before the host ends the frames";

    EXPECT_EQ(platform.EndFrames(rt), 0);
    EXPECT_TRUE(rt.IsShutDown());
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST(Platform, WindowEventsBecomePauseQuitInputAndScreenSize) {
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    std::vector<std::string> events;
    engine::GameObject::Create("App")->AddComponent<AppEvents>(events);
    engine::Platform platform;
    ASSERT_EQ(platform.Init(Headless()).value_or(""), "");

    // The parameter hides the outer log of the same name; the checks outside the lambda read the
    // log. PumpEvents steps no frame, so pause and resume have to be delivered while the events
    // are handled.
    auto pump = [&](std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        platform.PumpEvents(rt);
    };
    pump({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(events.empty()) << "behind another window the game (and its music) goes on";
    EXPECT_FALSE(platform.IsFocused());
    pump({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_HIDDEN)});
    EXPECT_EQ(events, std::vector<std::string>{"pause"}) << "one pause, however many reasons";
    EXPECT_TRUE(rt.ApplicationPaused());
    EXPECT_TRUE(platform.IsSuspended());
    pump({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(rt.ApplicationPaused()) << "still minimised";
    EXPECT_TRUE(platform.IsFocused());
    // HIDDEN was sent as well and no SHOWN event is pushed here, so RESTORED alone has to lift
    // both reasons for the pause.
    pump({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 10;
    click.button.y = 20;
    click.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    pump({click});
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "events reach the input layer";

    // The window is really resized first, because the event pushed next has no size in it.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 120, 80);
    pump({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_EQ(engine::Screen::Width(), 120);
    EXPECT_EQ(engine::Screen::Height(), 80);

    // Checked beforehand so that the request seen below can only come from SDL_QUIT.
    EXPECT_FALSE(rt.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump({quit});
    EXPECT_TRUE(rt.QuitRequested());
}

TEST(Platform, StartUpFailuresAreOneClearLine) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    std::string previous = saved ? saved : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    engine::PlatformOptions options;  // windowed
    engine::Platform platform;
    std::string line = platform.Init(options).value_or("");
    // The variable is put back before the checks, so the headless start below and later tests do
    // not inherit the bad driver name. A variable that was set but empty ends up unset.
    if (previous.empty())
        ::unsetenv("SDL_VIDEODRIVER");
    else
        ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    // rfind with position 0 can only match at the very start, so this is a starts-with test that
    // does not search the rest of the line.
    EXPECT_EQ(line.rfind("ondelle: cannot open a window (", 0), 0u) << line;
    EXPECT_NE(line.find("); run with --headless to play without one"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);

    // The same platform object can still start headless afterwards.
    EXPECT_EQ(platform.Init(Headless()).value_or(""), "");
}

TEST(Platform, AScreenshotThatCannotBeWrittenMakesRunFail) {
    TestSupport::LogCapture logs;
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    engine::PlatformOptions options = Headless();
    options.frameLimit = 1;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    engine::Platform platform;
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    // The frame itself runs; only the failed write turns the exit code from 0 into 1.
    EXPECT_EQ(platform.Run(rt), 1);
    EXPECT_TRUE(logs.HasContaining("cannot write the screenshot /nonexistent-folder/shot.png"));
}

// A window (on SDL's offscreen driver, chosen outright, so a real one in all but pixels on a
// screen): the screen saver is the game's to hold off, and minimising or leaving the window lets
// it go even though no frame runs to say so.
TEST(Platform, TheScreenSaverIsHeldOffOnlyWhileWatchedAndLetGoWhenMinimisedOrLeft) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Runtime rt;
    rt.Scenes().CreateScene("Main");
    engine::Platform platform;
    engine::PlatformOptions o;
    o.width = 64;
    o.height = 96;
    o.vsync = false;
    ASSERT_EQ(platform.Init(o).value_or(""), "");
    auto pump = [&](Uint8 kind) {
        SDL_Event e = WindowEvent(kind);
        SDL_PushEvent(&e);
        platform.PumpEvents(rt);
    };
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "a new window does not stop the screen saver";
    platform.UpdateScreenSaver(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "menus up: the player is using it, not watching";
    platform.UpdateScreenSaver(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // UpdateScreenSaver is not called after this event: handling the event must itself let the
    // screen saver go.
    pump(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "a window behind other work";
    pump(SDL_WINDOWEVENT_FOCUS_GAINED);
    // After focus returns, the hold is asked for again, as the next watched frame would do.
    platform.UpdateScreenSaver(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    pump(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "minimised";
    // Asking for the hold is not enough: the window's own state is weighed too, and a minimised
    // window refuses it.
    platform.UpdateScreenSaver(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "still minimised";
}
