#pragma once
// An RGBA8 image usable as a texture. Rows are stored bottom row first, so pixel (x, y) is at UV
// ((x + 0.5) / width, (y + 0.5) / height) with v = 0 at the bottom, as the shaders sample it.
// The GPU copy is made lazily at the first draw after a change. Bilinear textures of 64x64 and
// more sample mipmaps, built here on the CPU (a 2x2 box filter per level): a GPU mipmap pass
// costs a shader compile per blit on a software rasteriser.
#include <cstdint>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    /// A width x height texture of transparent black.
    Texture2D(int width, int height);
    /// Takes width * height * 4 bytes, bottom row first; a wrong size gives a transparent black texture.
    Texture2D(int width, int height, std::vector<uint8_t> rgba);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    /// Decodes a PNG (or JPEG, BMP...) file; nullptr with a logged error when it cannot be read.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path);
    /// Decodes an encoded image held in memory (a downloaded picture); nullptr with a logged error.
    static std::shared_ptr<Texture2D> LoadFromMemory(const uint8_t* data, size_t size);

    /// A vertical gradient from bottom to top colour.
    static std::shared_ptr<Texture2D> Gradient(int width, int height, const glm::vec4& bottom, const glm::vec4& top);
    /// A tileable pattern of bright cell edges, the look of light caustics under water.
    static std::shared_ptr<Texture2D> Caustics(int size, int cells = 6, unsigned seed = 1);
    /// A white disc whose alpha fades to 0 at the edge (the default particle sprite).
    static std::shared_ptr<Texture2D> SoftDot(int size);
    /// A width x height texture (transparent black at first) that `paint` draws on a worker thread
    /// while the caller goes on; reading its pixels or drawing it waits for the painting. `paint`
    /// touches nothing but the texture it is handed (not this one: a canvas of the same size). In a
    /// build without threads it paints here and now.
    static std::shared_ptr<Texture2D> Painted(int width, int height, std::function<void(Texture2D&)> paint);
    /// The shared 1x1 opaque white texture (used where a material has none).
    static const std::shared_ptr<Texture2D>& White();

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// Pixel (x, y), y from the bottom, as colour 0..1; out of range reads transparent black.
    [[nodiscard]] glm::vec4 GetPixel(int x, int y) const;
    /// Sets a pixel (colour 0..1, clamped); out of range is ignored.
    void SetPixel(int x, int y, const glm::vec4& color);
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const;

    [[nodiscard]] FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode f);
    [[nodiscard]] WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode w);

    /// Renderer-internal: the GPU copy in the current context, uploaded first if stale; empty
    /// without a context.
    TextureHandle GpuTexture() const;

    /// The smaller levels below width x height RGBA8 pixels down to 1x1: each halves both sizes
    /// (rounding down, at least 1) and averages the 2x2 (or 2x1, 1x2) block under each pixel.
    struct MipLevel {
        int width;
        int height;
        std::vector<uint8_t> rgba;
    };
    static std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba);

private:
    void ReleaseGpu() const;
    // Takes the painted pixels once they are there (waiting for them); nothing when none are due.
    void Settle() const;

    int _width;
    int _height;
    mutable std::vector<uint8_t> _pixels;  // settled from _painting on first use
    mutable std::future<std::vector<uint8_t>> _painting;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;

    mutable TextureHandle _gpu;
    mutable bool _gpuStale = true;
};

}  // namespace engine
