#pragma once
// The one user of OpenGL in the engine: buffers, textures, programs, render state, draw lists and
// read-back. The 3D pass and the UI pass build DrawLists and Submit them here.
//
// Contexts: the platform reports its context through GlContext. Every handle carries the
// generation of the context it was made in; handles of a context that is gone are stale, so they
// are never used or deleted (their owners simply make new ones on the next draw). The device
// belongs to the context, not to a runtime: one context may serve several runtimes in turn.
//
// Sharing the context with foreign GL code (the debug panel's backend): such code may change any
// GL state between two Submits. Every Submit starts by setting all the state it relies on
// (program, vertex array, active unit and its texture, blending and its equation, depth test,
// function and writes, culling and winding, scissor, colour mask; each list sets its viewport),
// so nothing has to be saved or restored around the foreign code. The device skips redundant
// changes only inside one Submit; uploads and deletes outside it always bind explicitly. What the
// device does not touch, foreign code must leave as it found it: the bound framebuffer (a list that
// draws offscreen binds the window's framebuffer again at its end), the texture on unit 1, the
// pixel-buffer bindings, the depth range and the polygon mode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/DrawList.h"

namespace engine {

class GlDevice {
public:
    /// The device of the process; it follows whichever context GlContext says is current.
    static GlDevice& Get();

    /// True while a context is current (as the platform, or a test's own context, reported it).
    [[nodiscard]] static bool HasContext();
    /// True for a handle made in the current context.
    [[nodiscard]] static bool IsLive(const GpuHandle& handle);

    /// Compiles and links, each text put in the context's GLSL by GlslDialect; an empty handle and the
    /// compiler's log in error on failure.
    ProgramHandle CreateProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                                std::string& error);
    /// Vertex and index buffers bound to the layout of Vertex; withBuffers = false makes a bare
    /// binding for shaders that make their vertices from gl_VertexID.
    GeometryHandle CreateGeometry(bool withBuffers = true);
    void UploadVertices(const GeometryHandle& geometry, const Vertex* vertices, size_t count, BufferUsage usage);
    void UploadIndices(const GeometryHandle& geometry, const uint32_t* indices, size_t count, BufferUsage usage);
    /// Makes (or refills, when `texture` is live) an RGBA8 texture from its levels; levels[0]
    /// alone samples without mipmaps.
    TextureHandle UploadTexture(TextureHandle texture, const TextureDesc& desc, const TextureLevel* levels,
                                int levelCount);

    /// An offscreen target of width x height with a depth buffer when asked, multisampled when
    /// samples > 1 (on ES no more samples than the format allows); an empty handle when the context
    /// cannot draw into that format. Rgba16F is made as Rgba8 where the context has no float
    /// colour buffers: light above white then clamps, the rest draws as before.
    RenderTargetHandle CreateRenderTarget(int width, int height, TargetFormat format, bool withDepth, int samples = 0);

    /// Whether half-float targets can be drawn into: always on GL 3.3; on ES (and WebGL 2) only with
    /// EXT_color_buffer_float or EXT_color_buffer_half_float. False without a context.
    [[nodiscard]] bool HasFloatTargets();
    /// For tests: behave as on a context without float colour buffers until called with false.
    void ForgoFloatTargets(bool forgo) { _forgoFloatTargets = forgo; }

    /// Deletes a live object and empties the handle; a stale handle is only emptied.
    void Destroy(ProgramHandle& program);
    void Destroy(GeometryHandle& geometry);
    void Destroy(TextureHandle& texture);
    void Destroy(RenderTargetHandle& target);

    /// Runs the commands in order. Does nothing without a context.
    void Submit(const DrawList& list);
    /// Reads RGBA8 pixels of the bound framebuffer, rows from the bottom; false without a context.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba);
    /// Reads all of a live single-sampled target's pixels as RGBA8 (a float target's clamped to
    /// 0..1), rows from the bottom, leaving the window's framebuffer bound; false without a context
    /// or for another target.
    bool ReadPixels(const RenderTargetHandle& target, uint8_t* rgba);
    /// Waits until the GPU has finished all submitted work.
    void Finish();
    /// The oldest unreported GL error code (0 for none); the rest of the queue is dropped.
    unsigned TakeError();

    /// Objects the device made and has not deleted, in the current context (for release checks).
    [[nodiscard]] int LiveObjects() const { return _liveObjects; }

private:
    GlDevice() = default;
    void Follow();  // starts afresh when the context changed
    void ApplyState(const RenderState& state);
    void BindProgram(unsigned program);
    void BindGeometry(unsigned vao);
    void BindTexture(unsigned texture);
    void BindTarget(const RenderTargetHandle& target);
    void SetUniforms(unsigned program, const DrawList& list, const DrawCommand& command);
    int Location(unsigned program, const char* name);

    unsigned _generation = 0;
    int _liveObjects = 0;
    std::optional<bool> _floatTargets;  // asked of the context once
    bool _forgoFloatTargets = false;
    // What the device believes is bound; valid only while _cacheValid.
    bool _cacheValid = false;
    RenderState _state;
    unsigned _program = 0, _vao = 0, _texture = 0;
    bool _drewOffscreen = false;  // this submit bound a target: the window's framebuffer is bound again at its end
    // Uniform locations per program, keyed by the name's address (names are string literals).
    std::unordered_map<unsigned, std::unordered_map<const char*, int>> _locations;
};

}  // namespace engine
