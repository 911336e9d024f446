#include "game/content/JellyfishTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Aquarium::Content::JellyfishTextures {
namespace {

constexpr float Pi = 3.14159265358979f;

// The edges must differ, or the division breaks down. Callers use 1 - SmoothStep for masks that
// fade outward.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fills a width x height texture from fn(u, v); v = 0 is the apex row.
std::shared_ptr<engine::Texture2D> Paint(int width, int height, const std::function<glm::vec4(float, float)>& fn) {
    auto tex = std::make_shared<engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        // Sampling at texel centres keeps u and v strictly between 0 and 1.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) tex->SetPixel(x, y, fn((static_cast<float>(x) + 0.5f) / width, v));
    }
    tex->SetWrap(engine::WrapMode::Repeat);
    tex->SetFilter(engine::FilterMode::Bilinear);
    return tex;
}

// A stripe of soft width `width` (in cycles) every 1/count of a turn.
float Stripe(float u, int count, float width) {
    // d is the distance to the nearest stripe in cycles, at most 0.5. A whole count puts a stripe
    // on both u = 0 and u = 1, so the seam closes.
    const float f = u * static_cast<float>(count);
    const float d = std::abs(f - std::round(f));
    return 1.0f - SmoothStep(0.5f * width, width, d);
}

}  // namespace

std::shared_ptr<engine::Texture2D> MoonBell() {
    return Paint(256, 128, [](float u, float v) {
        // Faint radial canals and a brighter margin; the gonads are shapes of their own inside.
        const float canal = Stripe(u, 16, 0.06f) * SmoothStep(0.3f, 0.5f, v) * 0.3f;
        const float margin = SmoothStep(0.9f, 1.0f, v) * 0.4f;
        const glm::vec3 base{0.86f, 0.92f, 1.0f};
        const glm::vec3 rgb = glm::min(base + glm::vec3(canal + margin) * 0.15f, glm::vec3(1.0f));
        return glm::vec4(rgb, std::min(1.0f, 0.55f + canal + margin));
    });
}

std::shared_ptr<engine::Texture2D> SpottedBell(const SurfaceFn& surface) {
    // Spots on a jittered grid of the surface, so they neither clump nor crowd the apex.
    std::vector<glm::vec4> spots;  // xyz and radius
    std::uint32_t state = 23;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFFu) / 16777216.0f;
    };
    for (int row = 0; row < 6; ++row) {
        const float v = 0.12f + 0.13f * static_cast<float>(row);
        const int around = 4 + 5 * row;
        for (int i = 0; i < around; ++i) {
            const float u = (static_cast<float>(i) + next()) / static_cast<float>(around);
            spots.push_back(glm::vec4(surface(u, v + 0.05f * (next() - 0.5f)), 0.1f + 0.08f * next()));
        }
    }
    return Paint(256, 128, [spots, surface](float u, float v) {
        const glm::vec3 p = surface(u, v);
        float spot = 0.0f;
        for (const glm::vec4& s : spots)
            spot = std::max(spot, 1.0f - SmoothStep(0.6f * s.w, s.w, glm::distance(p, glm::vec3(s))));
        glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.62f, 0.35f), glm::vec3(0.95f, 0.4f, 0.2f), std::pow(v, 1.4f));
        const float scallop = 0.5f + 0.5f * std::cos(2.0f * Pi * 16.0f * u);
        const float band = SmoothStep(0.84f, 0.95f, v) * (0.6f + 0.4f * scallop);
        rgb = glm::mix(rgb, glm::vec3(0.8f, 0.28f, 0.18f), band);
        rgb = glm::mix(rgb, glm::vec3(1.0f, 0.97f, 0.88f), spot);
        return glm::vec4(rgb, std::min(1.0f, 0.48f + 0.45f * spot + 0.3f * band));
    });
}

std::shared_ptr<engine::Texture2D> CrystalBell(int canals) {
    // Fine bright lines from near the apex to the margin ring on clear tissue; wide enough to stay
    // a texel after filtering.
    const int width = std::max(256, canals * 8);
    return Paint(width, 64, [canals](float u, float v) {
        const float canal = Stripe(u, canals, 0.13f) * SmoothStep(0.04f, 0.14f, v);
        const float margin = SmoothStep(0.9f, 0.97f, v);
        const float glow = std::min(1.0f, canal + margin);
        const glm::vec3 rgb = glm::mix(glm::vec3(0.3f, 0.6f, 0.66f), glm::vec3(0.55f, 1.0f, 0.92f), glow);
        return glm::vec4(rgb, 0.22f + 0.78f * glow);
    });
}

}  // namespace Aquarium::Content::JellyfishTextures
