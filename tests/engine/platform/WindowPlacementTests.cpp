// The first window on displays of many sizes, a remembered window on changed displays, the desktop
// scale, and when the screen saver is held off.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/WindowPlacement.h"

using engine::WindowPlacement;
using engine::WindowRect;

namespace {

bool Inside(const WindowRect& r, const WindowRect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

}  // namespace

TEST(WindowPlacement, TheFirstWindowIsTheLargestPortraitThatFitsTheUsableArea) {
    struct Case {
        WindowRect usable;
        float scale;
        int w, h;  // expected size
    };
    const Case cases[] = {
        {{0, 0, 1920, 1053}, 1.0f, 540, 960},     // 1080p less a 27 px panel: the usual size fits
        {{0, 27, 1366, 741}, 1.0f, 394, 701},     // a small laptop: 741 - 40 for the title bar
        {{0, 0, 1280, 800}, 1.0f, 427, 760},      // 800 high
        {{0, 0, 1024, 768}, 1.0f, 409, 728},      // 4:3
        {{0, 0, 3840, 2160}, 2.0f, 1080, 1920},   // a doubled 4K desktop: the usual size, doubled
        {{0, 0, 2560, 1440}, 2.0f, 765, 1360},    // doubled, but 1920 does not fit in 1440
        {{0, 0, 400, 2000}, 1.0f, 399, 711},      // narrow and tall: limited by the width
        {{1920, 0, 1080, 1920}, 1.0f, 540, 960},  // a portrait second display to the right
        {{0, 0, 0, 0}, 1.0f, 1, 1},               // a broken report still gives a window
    };
    for (const Case& c : cases) {
        const WindowRect r = WindowPlacement::FitFirst(c.usable, c.scale);
        SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h << " at " << c.scale);
        EXPECT_EQ(r.w, c.w);
        EXPECT_EQ(r.h, c.h);
        if (c.usable.w == 0) continue;
        // With its title bar (which pushes it down) it still lies inside.
        const int title = static_cast<int>(WindowPlacement::TitleBarAllowance * c.scale);
        EXPECT_TRUE(Inside({r.x, r.y, r.w, r.h + title}, c.usable)) << r.x << "," << r.y;
        EXPECT_NEAR(static_cast<double>(r.w) / r.h, 9.0 / 16.0, 0.005);
    }
}

TEST(WindowPlacement, OnceTheFrameIsKnownTheWindowIsMovedOrShortenedToFitWithIt) {
    const WindowRect screen{0, 0, 1366, 768};
    const WindowPlacement::Borders openbox{20, 1, 5, 1};
    // Asked for at y 20, the frame put it at 40: its bottom edge ran 5 px off the screen.
    EXPECT_EQ(WindowPlacement::FrameInside({478, 40, 409, 728}, openbox, screen), (WindowRect{478, 35, 409, 728}));
    // Already inside: untouched.
    EXPECT_EQ(WindowPlacement::FrameInside({100, 100, 409, 600}, openbox, screen), (WindowRect{100, 100, 409, 600}));
    // Too tall for the screen with its frame: as tall as fits, at the top.
    EXPECT_EQ(WindowPlacement::FrameInside({0, -56, 540, 960}, openbox, screen), (WindowRect{1, 20, 540, 743}));
    // Off the right edge and a panel on the left.
    EXPECT_EQ(WindowPlacement::FrameInside({1300, 100, 300, 400}, {}, {64, 0, 1302, 768}),
              (WindowRect{1066, 100, 300, 400}));
}

TEST(WindowPlacement, TheMinimumSizeScalesAndNeverExceedsTheDisplay) {
    EXPECT_EQ(WindowPlacement::MinimumSize({0, 0, 1920, 1080}, 1.0f), (WindowRect{0, 0, 360, 640}));
    EXPECT_EQ(WindowPlacement::MinimumSize({0, 0, 3840, 2160}, 2.0f), (WindowRect{0, 0, 720, 1280}));
    EXPECT_EQ(WindowPlacement::MinimumSize({0, 0, 320, 480}, 1.0f), (WindowRect{0, 0, 320, 440}));
}

TEST(WindowPlacement, ARememberedWindowComesBackOnlyOnADisplayAndInsideIt) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1053}, {1920, 0, 1280, 1024}};
    // Where it was, untouched.
    EXPECT_EQ(WindowPlacement::Restore({100, 60, 540, 960}, two), (WindowRect{100, 60, 540, 960}));
    // On the second display, partly over its edge: pulled inside it.
    EXPECT_EQ(WindowPlacement::Restore({2900, 500, 540, 960}, two), (WindowRect{2660, 64, 540, 960}));
    // The second display is gone: fit afresh.
    EXPECT_FALSE(WindowPlacement::Restore({2200, 60, 540, 960}, {two[0]}).has_value());
    // Larger than the display it is on now: shrunk to it.
    EXPECT_EQ(WindowPlacement::Restore({0, 0, 1080, 1400}, {{0, 0, 1366, 741}}), (WindowRect{0, 0, 1080, 741}));
    // Nonsense from the preferences.
    EXPECT_FALSE(WindowPlacement::Restore({0, 0, 0, 960}, two).has_value());
}

TEST(WindowPlacement, DesktopScaleFromGdkScaleThenDpi) {
    struct Case {
        const char* gdk;
        float dpi;
        float scale;
    };
    const Case cases[] = {
        {nullptr, 0.0f, 1.0f},  {nullptr, 96.0f, 1.0f}, {nullptr, 192.0f, 2.0f}, {nullptr, 144.0f, 1.5f},
        {nullptr, 72.0f, 1.0f}, {"2", 96.0f, 2.0f},     {"3", 0.0f, 3.0f},       {"0", 192.0f, 2.0f},
        {"x2", 96.0f, 1.0f},    {"", 120.0f, 1.25f},    {nullptr, 1e9f, 4.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WindowPlacement::DesktopScale(c.gdk, c.dpi), c.scale)
            << (c.gdk ? c.gdk : "unset") << " " << c.dpi;
}

TEST(ScreenSaver, HeldOffOnlyWhileTheTankIsWatchedAlone) {
    struct Case {
        bool visible, focused, fullscreen, appreciation, held;
    };
    const Case cases[] = {
        {true, true, false, true, true},      // watched, in the tank-only mode
        {true, false, true, true, true},      // fullscreen on a second screen, focus elsewhere
        {true, false, false, true, false},    // a window behind other work
        {true, true, true, false, false},     // menus up: the player is using it, not watching
        {false, true, true, true, false},     // minimised
        {false, false, false, false, false},  // nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Platform::ScreenSaverHeldOff(c.visible, c.focused, c.fullscreen, c.appreciation), c.held)
            << c.visible << c.focused << c.fullscreen << c.appreciation;
}
