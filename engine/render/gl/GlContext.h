#pragma once
// Tracks whether an OpenGL context is current on the main thread, and which one. GPU objects
// remember the context they were made in: after that context is gone their ids mean nothing, so
// they are neither used nor deleted, only made again on the next draw.
#include <string>
#include <vector>

#include "engine/render/gl/GlWarmUp.h"

namespace engine {

class GlContext {
public:
    /// Called by the platform right after it made a context current. Starts a new generation and
    /// makes the GL device the current RenderDevice.
    static void NotifyCreated(bool isEs);
    /// Contexts the platform made to share the current one's objects, for the device to compile
    /// first draws on side by side; an empty list before they go.
    static void SetHelpers(std::vector<GlHelperContext> helpers);
    /// Called by the platform just before it destroys its context.
    static void NotifyDestroyed();
    /// True while a context made by the platform is current.
    [[nodiscard]] static bool IsAvailable() { return _available; }
    /// Identifies the current context; 0 when there is none.
    [[nodiscard]] static unsigned Generation() { return _available ? _generation : 0; }
    /// True for an OpenGL ES context (shaders are then put in GLSL ES by GlslDialect).
    [[nodiscard]] static bool IsEs() { return _isEs; }
    /// The current context's own version text ("OpenGL ES 3.2 Mesa ..."), and its renderer's name;
    /// empty when no context is current. Usable before NotifyCreated.
    [[nodiscard]] static std::string VersionText();
    [[nodiscard]] static std::string RendererText();
    /// Waits until the GPU has finished every command issued so far; nothing without a context.
    static void Finish();

private:
    static inline bool _available = false;
    static inline bool _isEs = false;
    static inline unsigned _generation = 0;
};

}  // namespace engine
