#include "game/content/WaterTextures.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/render/Texture2D.h"

namespace Aquarium::Content::WaterTextures {
namespace {

constexpr float Pi = 3.14159265358979f;

// Gives 0 up to edge0 and 1 from edge1 on, level at both ends. The edges must differ, or the
// division fails.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = engine::Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Periodic value noise on a lattice of `period` cells, so textures tile seamlessly.
class TileNoise {
public:
    // One random value in 0..1 per lattice point, period * period in all. A larger period means
    // finer noise: 32 cells over 128 pixels are 4 pixels each.
    TileNoise(int period, unsigned seed) : _period(period), _values(static_cast<size_t>(period * period)) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : _values) v = unit(rng);
    }
    // u, v in 0..1 (wrapping).
    [[nodiscard]] float At(float u, float v) const {
        const float x = u * static_cast<float>(_period), y = v * static_cast<float>(_period);
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        // Easing the fractions flattens the slope at lattice points, which would otherwise show as
        // creases.
        const float fx = SmoothStep(0.0f, 1.0f, x - static_cast<float>(x0));
        const float fy = SmoothStep(0.0f, 1.0f, y - static_cast<float>(y0));
        const float a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
        // Blends along x on the two rows, then between the rows along y. The result is a weighted
        // mean of four lattice values, so it stays in 0..1.
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

private:
    [[nodiscard]] float Value(int x, int y) const {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 8, -1 becomes 7, and 8 becomes 0, which joins the last cell to the first.
        x = ((x % _period) + _period) % _period;
        y = ((y % _period) + _period) % _period;
        return _values[static_cast<size_t>(y * _period + x)];
    }
    int _period;
    std::vector<float> _values;
};

}  // namespace

std::shared_ptr<engine::Texture2D> LightShafts(float shafts, unsigned seed) {
    constexpr int W = 128, H = 128;
    auto tex = engine::Texture2D::Painted(W, H, [=](engine::Texture2D& canvas) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> phase(0.0f, 2.0f * Pi);
        const float p1 = phase(rng), p2 = phase(rng), p3 = phase(rng);
        for (int y = 0; y < H; ++y) {
            const float v = static_cast<float>(y) / (H - 1);
            // The camera sees v from about 1/3 (30 degrees down) to 2/3 (30 degrees up).
            const float above = SmoothStep(0.48f, 0.72f, v);
            const float below = 0.45f + 0.55f * SmoothStep(0.3f, 0.5f, v);
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W;
                // Integer frequencies keep the pattern seamless across the wrap.
                float s = 0.5f + 0.25f * std::sin(2 * Pi * 3 * u + p1) + 0.15f * std::sin(2 * Pi * 7 * u + p2) +
                          0.1f * std::sin(2 * Pi * 13 * u + p3);
                s = std::pow(engine::Mathf::Clamp01(s), 3.0f);
                // Whole at the horizon, where the sky meets the fogged distance (the fog is the
                // horizon's colour): a darker sky there drew a line along every far edge.
                const float base = 1.0f - 0.28f * SmoothStep(0.5f, 0.62f, v);
                const float value = std::min(1.0f, (base + 0.45f * shafts * s * above) * below);
                canvas.SetPixel(x, y, {value, value, value, 1.0f});
            }
        }
    });
    return tex;
}

std::shared_ptr<engine::Texture2D> SandRipples(unsigned seed) {
    constexpr int N = 128;
    auto tex = engine::Texture2D::Painted(N, N, [=](engine::Texture2D& canvas) {
        const TileNoise coarse(8, seed), fine(32, seed + 1);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float u = static_cast<float>(x) / N, v = static_cast<float>(y) / N;
                const float warp = coarse.At(u, v);
                const float ripple = 0.5f + 0.5f * std::sin(2 * Pi * (6.0f * v + 1.5f * warp));
                const float value = 0.7f + 0.16f * ripple + 0.14f * fine.At(u, v);
                canvas.SetPixel(x, y, {value, value, value, 1.0f});
            }
    });
    return tex;
}

std::shared_ptr<engine::Texture2D> RockDetail(unsigned seed) {
    constexpr int N = 128;
    auto tex = engine::Texture2D::Painted(N, N, [=](engine::Texture2D& canvas) {
        const TileNoise patches(6, seed), warp(4, seed + 3), grain(64, seed + 1), speck(32, seed + 2);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float u = static_cast<float>(x) / N, v = static_cast<float>(y) / N;
                const float strata = 0.5f + 0.5f * std::sin(2 * Pi * (5.0f * v + 1.2f * warp.At(u, v)));
                const float crust = SmoothStep(0.58f, 0.7f, patches.At(u, v));
                float value = 0.62f + 0.12f * strata * strata + 0.16f * grain.At(u, v) -
                              0.1f * SmoothStep(0.7f, 0.9f, speck.At(u, v));
                value = value + (0.97f - value) * 0.6f * crust;
                canvas.SetPixel(x, y, {value, value, value, 1.0f});
            }
    });
    return tex;
}

namespace {

constexpr int SkylineW = 256, SkylineH = 96;

// The height (0 foot .. 1 top) of the ridge's line in column x.
float SkylineLine(const TileNoise& ridge, float jaggedness, int x) {
    const float u = static_cast<float>(x) / SkylineW;
    const float rolling = 0.35f + 0.3f * ridge.At(u, 0.3f);
    const float spire = std::pow(std::abs(std::sin(Pi * 9.0f * u + 3.0f * ridge.At(u, 0.7f))), 6.0f);
    return engine::Mathf::Clamp(rolling + jaggedness * 0.35f * spire, 0.05f, 0.95f);
}

// Above the line the ridge fades out over this height; past it the texture is clear.
constexpr float SkylineFadeBelow = 0.03f, SkylineFadeAbove = 0.01f;

}  // namespace

std::shared_ptr<engine::Texture2D> Skyline(float jaggedness, unsigned seed) {
    constexpr int W = SkylineW, H = SkylineH;
    auto tex = engine::Texture2D::Painted(W, H, [=](engine::Texture2D& canvas) {
        const TileNoise ridge(12, seed);
        const TileNoise grain(48, seed + 7);
        for (int x = 0; x < W; ++x) {
            const float u = static_cast<float>(x) / W;
            const float top = SkylineLine(ridge, jaggedness, x);
            for (int y = 0; y < H; ++y) {
                const float v = static_cast<float>(y) / (H - 1);
                const float alpha = 1.0f - SmoothStep(top - SkylineFadeBelow, top + SkylineFadeAbove, v);
                // Lighter at the foot, where the ridge sinks into the haze over the sand.
                const float shade = (1.0f - 0.25f * engine::Mathf::Clamp01(v / top)) * (0.85f + 0.15f * grain.At(u, v));
                canvas.SetPixel(x, y, {shade, shade, shade, alpha});
            }
        }
    });
    return tex;
}

std::vector<float> SkylineClearAbove(float jaggedness, unsigned seed, int columns) {
    columns = std::clamp(columns, 1, SkylineW);
    const TileNoise ridge(12, seed);
    std::vector<float> line(SkylineW);
    for (int x = 0; x < SkylineW; ++x) line[static_cast<size_t>(x)] = SkylineLine(ridge, jaggedness, x);
    // Each column's texels and a margin of two each side (bilinear filtering reaches one, the
    // texture is clamped at its ends), then a margin of rows above the first clear one: the smaller
    // mip levels' texels are several rows tall.
    constexpr int MarginTexels = 2, MarginRows = 8;
    std::vector<float> clear(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const int from = std::max(0, c * SkylineW / columns - MarginTexels);
        const int to = std::min(SkylineW - 1, (c + 1) * SkylineW / columns - 1 + MarginTexels);
        float highest = 0.0f;
        for (int x = from; x <= to; ++x) highest = std::max(highest, line[static_cast<size_t>(x)]);
        const int firstClear = static_cast<int>(std::ceil((highest + SkylineFadeAbove) * (SkylineH - 1)));
        clear[static_cast<size_t>(c)] = std::min(1.0f, static_cast<float>(firstClear + MarginRows) / SkylineH);
    }
    return clear;
}

std::shared_ptr<engine::Texture2D> LightRay() {
    constexpr int W = 32, H = 64;
    auto tex = engine::Texture2D::Painted(W, H, [=](engine::Texture2D& canvas) {
        for (int y = 0; y < H; ++y) {
            const float v = static_cast<float>(y) / (H - 1);
            for (int x = 0; x < W; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / W;
                const float across = std::pow(std::sin(Pi * u), 2.0f);
                // Strongest a little below the top edge, so the quad's top never shows as a line.
                const float alpha = across * v * v * (1.0f - SmoothStep(0.8f, 1.0f, v));
                canvas.SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
            }
        }
    });
    tex->SetWrap(engine::WrapMode::Clamp);
    return tex;
}

}  // namespace Aquarium::Content::WaterTextures

namespace Aquarium::Content::WaterTextures {

std::shared_ptr<engine::Texture2D> Ring() {
    constexpr int N = 96;
    auto tex = engine::Texture2D::Painted(N, N, [=](engine::Texture2D& canvas) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / N * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / N * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // A bright thin crest with a softer inner wave.
                const float crest = std::exp(-std::pow((r - 0.86f) / 0.05f, 2.0f));
                const float inner = 0.35f * std::exp(-std::pow((r - 0.62f) / 0.07f, 2.0f));
                canvas.SetPixel(x, y, {1.0f, 1.0f, 1.0f, engine::Mathf::Clamp01(crest + inner)});
            }
    });
    tex->SetWrap(engine::WrapMode::Clamp);
    return tex;
}

}  // namespace Aquarium::Content::WaterTextures
