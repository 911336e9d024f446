#pragma once
// First draws compiled side by side. A driver may finish a program only at its first draw with a
// new combination of render state, texture kinds and target format, on the thread that draws:
// Mesa's software rasteriser does, and each such draw of the game's first frame then costs tens of
// milliseconds, one after the other. When a list holds several draws of combinations the main
// context has not drawn yet, helper contexts (sharing its programs and textures) make the same
// draws into 1x1 targets first, one thread each, and the driver keeps what they compile in its
// shader cache, where the main context's draws find it. A driver without such a cache compiles
// again on the main context, as it would have anyway; nothing drawn there changes.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// A context the platform makes beside the main one, sharing its objects. `open`, when given, makes
/// it (on the main thread, with the main context current and left so; false when it cannot be):
/// it is called the first time the helper is needed, so that a warm-up's first helpers compile
/// while the main thread opens the next. `bind` makes it current on the calling thread (false when
/// it cannot be), `unbind` leaves that thread without one (its last call on that thread: each
/// warm-up runs on threads of its own).
struct GlHelperContext {
    std::function<bool()> bind;
    std::function<void()> unbind;
    std::function<bool()> open;
};

/// One draw to make on a helper: what the driver's compiled code depends on.
struct GlWarmDraw {
    unsigned program = 0;
    RenderState state;
    unsigned texture = 0;        // unit 0; 0 for none
    unsigned secondTexture = 0;  // unit 1; 0 for none
    bool indexed = false;
    // The target: the window's framebuffer, or an offscreen one of this colour format.
    bool window = true;
    unsigned colorFormat = 0;  // GL internal format
    int samples = 0;
    bool depth = false;
};

class GlWarmUp {
public:
    GlWarmUp();
    ~GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    /// Replaces the helpers (none turns the warm-up off). Main thread, with the main context current.
    void SetHelpers(std::vector<GlHelperContext> helpers);
    [[nodiscard]] bool HasHelpers() const { return !_helpers.empty(); }
    /// Makes the draws on the helpers, each taking the next one in the order given as it finishes
    /// one (a helper that cannot be made current takes none), and returns once all are done. The
    /// calling thread's context, current and kept so, takes offscreen ones too meanwhile.
    void Run(const std::vector<GlWarmDraw>& draws);
    /// Draws made on helpers so far.
    [[nodiscard]] size_t DrawsMade() const { return _drawsMade; }

private:
    struct Helper;
    class Queue;
    std::vector<std::unique_ptr<Helper>> _helpers;
    size_t _drawsMade = 0;
};

}  // namespace engine
