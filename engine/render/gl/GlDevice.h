#pragma once
// The OpenGL implementation of RenderDevice, and the one user of OpenGL in the engine: buffers,
// textures, programs, render state, draw lists and read-back. Nobody outside engine/render/gl
// names it: GlContext makes it the current RenderDevice when the platform reports a context.
//
// Contexts: the platform reports its context through GlContext. Every handle carries the
// generation of the context it was made in; handles of a context that is gone are stale, so they
// are never used or deleted (their owners simply make new ones on the next draw). The device
// belongs to the context, not to a runtime: one context may serve several runtimes in turn.
//
// Sharing the context with foreign GL code (a third-party library's): such code may change any
// GL state between two Submits. Every Submit starts by setting all the state it relies on
// (program, vertex array, active unit and its texture, blending and its equation, depth test,
// function and writes, culling and winding, scissor, colour mask; each list sets its viewport),
// so nothing has to be saved or restored around the foreign code. The device skips redundant
// changes only inside one Submit; uploads and deletes outside it always bind explicitly. What the
// device does not touch, foreign code must leave as it found it: the bound framebuffer (a list that
// draws offscreen binds the window's framebuffer again at its end), the texture on unit 1, the
// pixel-buffer bindings, the depth range and the polygon mode.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlWarmUp.h"

namespace engine {

class GlDevice final : public RenderDevice {
public:
    /// The device of the process; it follows whichever context GlContext says is current.
    static GlDevice& Get();

    bool HasContext() const override;
    bool IsLive(const GpuHandle& handle) const override;

    /// Compiles and links, each text put in the context's GLSL by GlslDialect.
    ProgramHandle CreateProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                                std::string& error) override;
    GeometryHandle CreateGeometry(bool withBuffers = true) override;
    void UploadVertices(const GeometryHandle& geometry, const Vertex* vertices, size_t count,
                        BufferUsage usage) override;
    void UploadIndices(const GeometryHandle& geometry, const uint32_t* indices, size_t count,
                       BufferUsage usage) override;
    TextureHandle UploadTexture(TextureHandle texture, const TextureDesc& desc, const TextureLevel* levels,
                                int levelCount) override;
    RenderTargetHandle CreateRenderTarget(int width, int height, TargetFormat format, bool withDepth,
                                          int samples = 0) override;

    void Destroy(ProgramHandle& program) override;
    void Destroy(GeometryHandle& geometry) override;
    void Destroy(TextureHandle& texture) override;
    void Destroy(RenderTargetHandle& target) override;

    void Submit(const DrawList& list) override;
    /// Reads the bound framebuffer.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    /// Leaves the window's framebuffer bound.
    bool ReadPixels(const RenderTargetHandle& target, uint8_t* rgba) override;
    void Finish() override;
    /// The oldest unreported GL error code.
    unsigned TakeError() override;
    int LiveObjects() const override { return _liveObjects; }

    /// Whether half-float targets can be drawn into: always on GL 3.3; on ES (and WebGL 2) only with
    /// EXT_color_buffer_float or EXT_color_buffer_half_float. False without a context. Without them
    /// an Rgba16F target is made as Rgba8: light above white then clamps, the rest draws as before.
    [[nodiscard]] bool HasFloatTargets();
    /// For tests: behave as on a context without float colour buffers until called with false.
    void ForgoFloatTargets(bool forgo) { _forgoFloatTargets = forgo; }

    /// Starts afresh when the context changed (GlContext calls it on every change).
    void Follow();

    /// Contexts that share the current one's objects, to compile first draws side by side (see
    /// GlWarmUp); none turns that off.
    void SetHelpers(std::vector<GlHelperContext> helpers) { _warmUp.SetHelpers(std::move(helpers)); }
    /// Draws the helpers made ahead of the main context so far.
    [[nodiscard]] size_t WarmedDraws() const { return _warmUp.DrawsMade(); }

private:
    GlDevice() = default;
    void ApplyState(const RenderState& state);
    void BindProgram(unsigned program);
    void BindGeometry(unsigned vao);
    void BindTexture(unsigned texture);
    void BindTarget(const RenderTargetHandle& target);
    void SetUniforms(unsigned program, const DrawList& list, const DrawCommand& command);
    int Location(unsigned program, const char* name);
    void WarmFirstDraws(const DrawList& list);
    [[nodiscard]] uint32_t TextureKind(unsigned texture) const;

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
    // For the warm-up: what a draw's compiled code may depend on, per texture and target, and the
    // combinations drawn so far in this context.
    GlWarmUp _warmUp;
    std::unordered_map<unsigned, uint32_t> _textureKinds;
    // program -> the length of its sources: how long its first draws take to compile, roughly
    std::unordered_map<unsigned, size_t> _programSizes;
    std::unordered_map<unsigned, unsigned> _targetFormats;  // framebuffer -> colour format
    std::set<std::array<uint32_t, 6>> _drawnKinds;
    // Lists in a row that brought no new combination: past a few seconds of them the start-up's
    // set is drawn, and the per-frame scan stops (a later new one compiles here, as on a repeat start).
    int _listsWithoutNewDraws = 0;
};

}  // namespace engine
