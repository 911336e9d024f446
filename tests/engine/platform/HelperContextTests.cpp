// First draws made on contexts beside the main one: each helper is opened the first time it is
// needed and takes the next draw as it finishes one, so a helper that cannot be opened or made
// current leaves its part to the others instead of losing it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/gl/GlWarmUp.h"
#include "tests/support/LogCapture.h"

TEST(Platform, WarmUpHelpersOpenAtFirstNeedAndOneThatFailsLeavesItsDrawsToTheOthers) {
    TestSupport::LogCapture logs;
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 48;
    engine::Platform platform;
    ASSERT_EQ(platform.Init(options), std::nullopt);
    SDL_Window* mainWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext mainContext = SDL_GL_GetCurrentContext();
    ASSERT_NE(mainContext, nullptr);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    SDL_GLContext shared = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    ASSERT_NE(shared, nullptr);
    SDL_GL_MakeCurrent(mainWindow, mainContext);
    {
        const engine::ProgramHandle program = engine::ShaderLibrary::Get().Program(engine::ShaderSources::Ui);
        ASSERT_FALSE(program.Empty());
        std::vector<engine::GlWarmDraw> draws;
        for (engine::BlendFunc blend : {engine::BlendFunc::Off, engine::BlendFunc::Alpha, engine::BlendFunc::Additive})
            for (bool onWindow : {true, false}) {
                engine::GlWarmDraw d;
                d.program = program.id;
                d.state.blend = blend;
                d.window = onWindow;
                d.colorFormat = 0x8058;  // GL_RGBA8
                draws.push_back(d);
            }
        // One that cannot be opened (asked once, never bound), one that cannot be made current
        // (asked at each run), and one that works, opened at its first run only.
        int unopenable = 0, boundUnopened = 0, refused = 0, opened = 0;
        std::vector<engine::GlHelperContext> helpers;
        helpers.push_back(
            {[&boundUnopened] { return ++boundUnopened, true; }, [] {}, [&unopenable] { return ++unopenable, false; }});
        helpers.push_back({[&refused] { return ++refused, false; }, [] {}, {}});
        helpers.push_back({[window, shared] { return SDL_GL_MakeCurrent(window, shared) == 0; },
                           [window] {
                               SDL_GL_MakeCurrent(window, nullptr);
                               SDL_TLSCleanup();  // the thread ends next
                           },
                           [&opened] { return ++opened, true; }});
        engine::GlWarmUp warmUp;
        warmUp.SetHelpers(std::move(helpers));
        warmUp.Run(draws);
        warmUp.Run(draws);
        EXPECT_EQ(warmUp.DrawsMade(), 2 * draws.size()) << "every draw of both runs, none lost with a failing helper";
        EXPECT_EQ(unopenable, 1);
        EXPECT_EQ(boundUnopened, 0);
        EXPECT_EQ(refused, 2);
        EXPECT_EQ(opened, 1);
        warmUp.SetHelpers({});
    }
    SDL_GL_DeleteContext(shared);
    SDL_DestroyWindow(window);
    SDL_GL_MakeCurrent(mainWindow, mainContext);
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
}
