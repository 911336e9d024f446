/*
 * Keeps an image's pixels on the CPU as the master copy and derives everything else from them.
 * Loaders and pattern makers fill the pixel buffer, some of them through a background job whose
 * result waits in a future. Settle moves that result in, so code that touches the pixels calls it
 * first. Pixel writes and sampling changes only raise a stale flag; GpuTexture sees the flag,
 * builds the smaller levels and uploads the whole image again.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Takes ownership of data, which must come from stb with four channels per pixel, and frees it
// once the rows are copied.
std::shared_ptr<Texture2D> FromDecoded(unsigned char* data, int w, int h, const std::string& what) {
    if (!data) {
        Log::Error("Texture2D: cannot decode " + what + " (" +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // Destination row y takes source row h - 1 - y: with h = 3, row 0 comes from source row 2.
    for (int y = 0; y < h; ++y) std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, pixels.data() + y * row);
    stbi_image_free(data);
    return std::make_shared<Texture2D>(w, h, std::move(pixels));
}

}  // namespace

// Sizes below 1 become 1, so there is at least one pixel. The buffer is sized from the clamped
// members, which are declared, and so initialised, before it.
Texture2D::Texture2D(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba) : Texture2D(width, height) {
    // The comparison is with the clamped size: 0x0 with no bytes is reported too, and leaves one
    // transparent black pixel.
    if (rgba.size() == _pixels.size())
        _pixels = std::move(rgba);
    else
        Log::Error("Texture2D: pixel data of " + std::to_string(rgba.size()) + " bytes does not fit " +
                   std::to_string(width) + "x" + std::to_string(height));
}

Texture2D::~Texture2D() { ReleaseGpu(); }

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand or reduce each format to RGBA, which FromDecoded relies on; n
    // receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    return FromDecoded(data, w, h, path);
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const uint8_t* bytes, size_t size) {
    // stb takes the length as an int, so a larger size must be turned away before the cast below.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("Texture2D: cannot decode an empty image");
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    return FromDecoded(data, w, h, "image data");
}

std::shared_ptr<Texture2D> Texture2D::Gradient(int width, int height, const glm::vec4& bottom, const glm::vec4& top) {
    auto tex = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < tex->_height; ++y) {
        // The first row gets exactly bottom and the last exactly top; a single row would divide by
        // zero, so it takes bottom.
        float t = tex->_height > 1 ? static_cast<float>(y) / static_cast<float>(tex->_height - 1) : 0.0f;
        glm::vec4 c = bottom + (top - bottom) * t;
        for (int x = 0; x < tex->_width; ++x) tex->SetPixel(x, y, c);
    }
    // With Repeat, bilinear sampling at the top edge would blend in the bottom colour.
    tex->SetWrap(WrapMode::Clamp);
    return tex;
}

// Cellular noise: each grid cell holds one random point, and a pixel is bright where its two
// nearest points are almost equally far away. The points are drawn before the job starts, so the
// same seed, size and cell count give the same pattern.
std::shared_ptr<Texture2D> Texture2D::Caustics(int size, int cells, unsigned seed) {
    size = std::max(size, 4);
    cells = std::clamp(cells, 1, size);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(0.0f, 1.0f);
    std::vector<glm::vec2> points(static_cast<size_t>(cells) * cells);
    for (int cy = 0; cy < cells; ++cy)
        for (int cx = 0; cx < cells; ++cx)
            points[cy * cells + cx] = {static_cast<float>(cx) + jitter(rng), static_cast<float>(cy) + jitter(rng)};

    // Painted off the main thread: a few milliseconds per caustics layer at start-up.
    return Painted(size, size, [size, cells, points = std::move(points)](Texture2D& tex) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixel centres are measured in cells: with size 64 and 4 cells, x = 20 gives 20.5
                // * 4 / 64 = 1.28, in cell 1.
                glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) * (static_cast<float>(cells) / static_cast<float>(size));
                int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
                float f1 = 1e9f, f2 = 1e9f;
                // Neighbouring cells wrap around, so the pattern tiles seamlessly.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = cx + dx, ny = cy + dy;
                        // The second modulo is needed because % keeps the sign: with 4 cells, nx =
                        // -1 gives wx = 3, and the offset nx - wx = -4 then moves that point to
                        // just left of the tile.
                        int wx = (nx % cells + cells) % cells, wy = (ny % cells + cells) % cells;
                        glm::vec2 q = points[wy * cells + wx] + glm::vec2(nx - wx, ny - wy);
                        float d = glm::length(p - q);
                        if (d < f1) {
                            f2 = f1;
                            f1 = d;
                        } else if (d < f2) {
                            f2 = d;
                        }
                    }
                }
                // A gap of 0 between the two distances gives 1, a gap of 0.1 gives 0.6, cubed to
                // about 0.22, and from 0.25 on the pixel is black and transparent.
                float edge = std::clamp(1.0f - (f2 - f1) * 4.0f, 0.0f, 1.0f);
                float v = std::pow(edge, 3.0f);
                tex.SetPixel(x, y, {v, v, v, v});
            }
        }
    });
}

std::shared_ptr<Texture2D> Texture2D::SoftDot(int size) {
    auto tex = std::make_shared<Texture2D>(size, size);
    const float r = static_cast<float>(tex->_width) * 0.5f;
    for (int y = 0; y < tex->_height; ++y)
        for (int x = 0; x < tex->_width; ++x) {
            float d = glm::length(glm::vec2(x + 0.5f - r, y + 0.5f - r)) / r;
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep falloff: halfway out alpha is 0.5, and it levels off at both centre and
            // rim. Colour stays white even at alpha 0, so filtering brings no dark fringe.
            tex->SetPixel(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
        }
    tex->SetWrap(WrapMode::Clamp);
    return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
        t->SetFilter(FilterMode::Point);
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, std::function<void(Texture2D&)> paint) {
    auto tex = std::make_shared<Texture2D>(width, height);
    // The job captures the clamped sizes and not tex, so the worker shares no pixels with the
    // caller and the returned buffer fits the texture.
    auto job = [w = tex->_width, h = tex->_height, paint = std::move(paint)] {
        Texture2D canvas(w, h);
        paint(canvas);
        // A member of a local is not moved implicitly; without std::move the whole buffer would be
        // copied.
        return std::move(canvas._pixels);
    };
#if ONDELLE_THREADS
    tex->_painting = std::async(std::launch::async, std::move(job));
#else
    tex->_pixels = job();
#endif
    return tex;
}

void Texture2D::Settle() const {
    // get() below empties the future, so the result is taken once and later calls return here. If
    // paint threw, get() rethrows it in the thread that settles.
    if (!_painting.valid()) return;
    _pixels = _painting.get();
    _gpuStale = true;
}

const std::vector<uint8_t>& Texture2D::Pixels() const {
    Settle();
    return _pixels;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return glm::vec4(0.0f);
    Settle();
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Settling must precede the write, or the finished painting would later replace the buffer and
    // lose this pixel.
    Settle();
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    _gpuStale = true;
}

// The filter also decides whether smaller levels exist, so a change needs a full upload. The
// pixels are not touched, so this does not wait for a painting.
void Texture2D::SetFilter(FilterMode f) {
    _filter = f;
    _gpuStale = true;
}

void Texture2D::SetWrap(WrapMode w) {
    _wrap = w;
    _gpuStale = true;
}

// Each level is made from the one before: 5x3 gives 2x1, then 1x1. The input itself is not in the
// result, and 1x1 or a buffer of the wrong size gives an empty chain.
std::vector<Texture2D::MipLevel> Texture2D::BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> chain;
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) return chain;
    const std::vector<uint8_t>* src = &rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        // An odd size drops its last row or column, as a GPU's box filter does.
        const int sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
        MipLevel level{nw, nh, std::vector<uint8_t>(static_cast<size_t>(nw) * nh * 4)};
        const uint8_t* in = src->data();
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < sy; ++dy)
                        for (int dx = 0; dx < sx; ++dx)
                            sum +=
                                in[((static_cast<size_t>(y) * sy + dy) * w + static_cast<size_t>(x) * sx + dx) * 4 + c];
                    const int n = sx * sy;
                    // Adding n / 2 rounds to nearest: 255, 255, 0, 0 sum to 510, and 512 / 4 =
                    // 128. Plain division would darken each level a little.
                    level.rgba[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
                }
        chain.push_back(std::move(level));
        // Refreshed after every push_back, since growing the chain may move its elements and leave
        // an older pointer dangling.
        src = &chain.back().rgba;
        w = nw;
        h = nh;
    }
    return chain;
}

TextureHandle Texture2D::GpuTexture() const {
    if (!RenderDevice::Current().HasContext()) return {};
    if (!RenderDevice::Current().IsLive(_gpu)) {
        _gpu = {};  // from a context that no longer exists
        _gpuStale = true;
    }
    // Must come before the stale test, because taking a finished painting raises the flag.
    Settle();
    if (!_gpuStale) return _gpu;
    const bool point = _filter == FilterMode::Point;
    const bool mips = !point && _width >= 64 && _height >= 64;
    std::vector<MipLevel> chain;
    if (mips) chain = BuildMipChain(_width, _height, _pixels);
    // These entries only point into _pixels and chain, so both must stay unchanged until
    // UploadTexture returns.
    std::vector<TextureLevel> levels{{_width, _height, _pixels.data()}};
    for (const MipLevel& m : chain) levels.push_back({m.width, m.height, m.rgba.data()});
    TextureDesc desc;
    desc.filter = point ? TextureFilter::Point : TextureFilter::Bilinear;
    desc.wrap = _wrap == WrapMode::Repeat ? TextureWrap::Repeat : TextureWrap::Clamp;
    _gpu = RenderDevice::Current().UploadTexture(_gpu, desc, levels.data(), static_cast<int>(levels.size()));
    _gpuStale = false;
    return _gpu;
}

void Texture2D::ReleaseGpu() const { RenderDevice::Current().Destroy(_gpu); }

}  // namespace engine
