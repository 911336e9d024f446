#pragma once
// Size of the drawable surface in pixels, set by the platform layer (540x960 by default).
// Screen coordinates are pixels with the origin at the bottom-left and y up.
// The size is a service of the live runtime: every new runtime starts at the default size and the
// platform sets the real one when it starts running frames.
namespace engine {

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    /// Width of the live runtime's surface (the default when no runtime is alive).
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    /// Set by the platform when the window is created or resized (and by tests). With no runtime
    /// alive there is nothing to set: the call is ignored.
    static void SetSize(int width, int height);
};

}  // namespace engine
