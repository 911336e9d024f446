#pragma once
// The graphics device every pass submits to: programs, geometry, textures and render targets made
// by handle, DrawLists run in order, pixels read back. Nothing here names a graphics API; a backend
// (engine/render/gl is one) implements it and makes itself current when its context is made.
//
// Handles carry the generation of the context they were made in: a handle of a context that is gone
// is stale, so the device neither uses nor deletes it (its owner simply makes a new one on the next
// draw). Before any context exists the current device is one that draws nothing and makes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// The device the platform made current with its context (a device that draws nothing before
    /// that). Never null; the reference stays valid for the life of the process.
    [[nodiscard]] static RenderDevice& Current();
    /// Called by a backend when its context becomes current; nullptr returns to the device that
    /// draws nothing.
    static void MakeCurrent(RenderDevice* device);

    /// True while the device has a context to draw into.
    [[nodiscard]] virtual bool HasContext() const = 0;
    /// True for a handle made in the current context.
    [[nodiscard]] virtual bool IsLive(const GpuHandle& handle) const = 0;

    /// Compiles and links sources written in the engine's shader dialect (no version line: the
    /// device turns them into its context's language); an empty handle and the compiler's log in
    /// error on failure. Code asks ShaderLibrary for programs; it is this call's one user.
    virtual ProgramHandle CreateProgram(std::string_view name, std::string_view vertexSource,
                                        std::string_view fragmentSource, std::string& error) = 0;
    /// Vertex and index buffers bound to the layout of Vertex; withBuffers = false makes a bare
    /// binding for shaders that make their vertices from the vertex index.
    virtual GeometryHandle CreateGeometry(bool withBuffers = true) = 0;
    virtual void UploadVertices(const GeometryHandle& geometry, const Vertex* vertices, size_t count,
                                BufferUsage usage) = 0;
    virtual void UploadIndices(const GeometryHandle& geometry, const uint32_t* indices, size_t count,
                               BufferUsage usage) = 0;
    /// Makes (or refills, when `texture` is live) an RGBA8 texture from its levels; levels[0]
    /// alone samples without mipmaps.
    virtual TextureHandle UploadTexture(TextureHandle texture, const TextureDesc& desc, const TextureLevel* levels,
                                        int levelCount) = 0;
    /// An offscreen target of width x height with a depth buffer when asked, multisampled when
    /// samples > 1; an empty handle when the context cannot draw into that format.
    virtual RenderTargetHandle CreateRenderTarget(int width, int height, TargetFormat format, bool withDepth,
                                                  int samples = 0) = 0;

    /// Deletes a live object and empties the handle; a stale handle is only emptied.
    virtual void Destroy(ProgramHandle& program) = 0;
    virtual void Destroy(GeometryHandle& geometry) = 0;
    virtual void Destroy(TextureHandle& texture) = 0;
    virtual void Destroy(RenderTargetHandle& target) = 0;

    /// Runs the commands in order. Does nothing without a context.
    virtual void Submit(const DrawList& list) = 0;
    /// Reads RGBA8 pixels of the window's framebuffer, rows from the bottom; false without a context.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    /// Reads all of a live single-sampled target's RGBA8 pixels, rows from the bottom; false without
    /// a context or for another target.
    virtual bool ReadPixels(const RenderTargetHandle& target, uint8_t* rgba) = 0;
    /// Waits until the GPU has finished all submitted work.
    virtual void Finish() = 0;
    /// The oldest unreported error code of the backend (0 for none); the rest of the queue is dropped.
    virtual unsigned TakeError() = 0;
    /// Objects the device made and has not deleted, in the current context (for release checks).
    [[nodiscard]] virtual int LiveObjects() const = 0;
};

}  // namespace engine
