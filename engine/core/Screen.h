#pragma once
// Size of the drawable surface in pixels, set by the platform layer (540x960 by default).
// Screen coordinates are pixels with the origin at the bottom-left and y up.
namespace engine {

class Screen {
public:
    [[nodiscard]] static int Width() { return _width; }
    [[nodiscard]] static int Height() { return _height; }
    /// Set by the platform when the window is created or resized (and by tests).
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine
