#pragma once
// Where the first window goes and how big it is, free of SDL so it can be worked out for any
// display: the game is a portrait 9:16 picture, 540x960 at a desktop scale of 1, made smaller (in
// proportion) when the display's usable area (the screen less its panels) cannot hold it, and
// placed fully inside that area with room left for the window manager's title bar. Once the window
// is shown and its frame is known, FrameInside corrects what the guess of the title bar missed.
//
// A remembered window comes back where it was when that still lies on a display; one left on a
// display that is gone, or larger than the display it is on now, is pulled back inside.
#include <optional>
#include <vector>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct WindowPlacement {
    static constexpr int BaseWidth = 540;
    static constexpr int BaseHeight = 960;
    /// The smallest window (at scale 1) every screen still lays out in: two thirds of the usual
    /// size. The settings sheet is the tallest screen (nine rows and the close button over the
    /// whole height); below 640 high its lower rows run into the page links. Narrower than 360
    /// the footer's buttons and the store's prices crowd their labels.
    static constexpr int MinWidth = 360;
    static constexpr int MinHeight = 640;
    /// Height kept free for a title bar (and the frame's lower edge), which the usable area counts
    /// as the window's.
    static constexpr int TitleBarAllowance = 40;

    /// The first window on a display whose usable area is `usable`, at desktop scale `scale`
    /// (1 normal, 2 for a doubled desktop).
    [[nodiscard]] static WindowRect FitFirst(const WindowRect& usable, float scale);
    /// The window manager's frame around a window, once it is known.
    struct Borders {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    /// `client` (the window without its frame) moved, and made shorter or narrower only if it
    /// must, so that the window and its frame lie inside `usable`.
    [[nodiscard]] static WindowRect FrameInside(const WindowRect& client, const Borders& borders,
                                                const WindowRect& usable);
    /// The minimum window size at `scale`, never larger than what `usable` can hold.
    [[nodiscard]] static WindowRect MinimumSize(const WindowRect& usable, float scale);
    /// A remembered window on today's displays' usable areas: kept when its centre is on one of
    /// them (moved and shrunk only as needed to lie inside it), else nothing (fit afresh).
    [[nodiscard]] static std::optional<WindowRect> Restore(const WindowRect& saved,
                                                           const std::vector<WindowRect>& usableAreas);
    /// The desktop scale: GDK_SCALE when set to a whole number from 1 to 8, else the display's dots
    /// per inch over 96 (X11 reports Xft.dpi there) rounded to a quarter, within 1..4. `dpi` 0: unknown.
    [[nodiscard]] static float DesktopScale(const char* gdkScale, float dpi);
};

}  // namespace engine
