// Draws the sample advert picture the development server ships: a calm moon jellyfish drifting in
// deep blue water. Usage: house_ad_sample_picture OUT.png
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The bell's and bubbles' positions below are plain pixel numbers, so changing the size does not
// scale the drawing.
constexpr int Width = 256;
constexpr int Height = 160;

// Channels run from 0 to 1 and are turned into bytes only at the end.
struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Pixels outside the picture are ignored, so shapes may run over the edge. Each call covers what
// is there already, so the drawing order in main is the stacking order.
void Blend(std::vector<Rgb>& img, int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Rgb& p = img[static_cast<size_t>(y) * Width + x];
    p = Mix(p, c, std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    std::vector<Rgb> img(static_cast<size_t>(Width) * Height);
    const Rgb surface{0.10f, 0.32f, 0.52f}, deep{0.02f, 0.06f, 0.16f};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            img[static_cast<size_t>(y) * Width + x] = Mix(surface, deep, static_cast<float>(y) / Height);

    // Soft light shafts from the surface.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The eighth power narrows the sine's crests into thin shafts; the max must come
            // first, as an even power would turn the negative halves into shafts too. The y term
            // slants them, 7 pixels to the left for every 20 rows down.
            const float shaft = std::pow(std::max(0.0f, std::sin((x + y * 0.35f) * 0.045f)), 8.0f);
            Blend(img, x, y, {0.55f, 0.80f, 0.95f}, shaft * 0.18f * (1.0f - static_cast<float>(y) / Height));
        }

    // The bell: a half-ellipse, brighter at its rim, with four pale gonads inside.
    const float cx = 128, cy = 62, rx = 46, ry = 32;
    const Rgb bell{0.78f, 0.72f, 0.95f}, glow{0.95f, 0.85f, 1.0f};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            // Distance in units of the ellipse: 0 at the centre, 1 on its outline.
            const float d = std::sqrt(dx * dx + dy * dy);
            if (y <= cy + 4 && d < 1.0f) {
                // Opacity rises from 0.35 at the centre to 0.80 at the rim.
                Blend(img, x, y, bell, 0.35f + 0.45f * d * d);
                for (int k = 0; k < 4; ++k) {
                    // The four centres lie at x = 104, 120, 136 and 152, on row 54.
                    const float gx = cx + (k - 1.5f) * 16.0f, gy = cy - 8.0f;
                    const float gd = std::hypot(x - gx, (y - gy) * 1.4f);
                    if (gd < 6.0f) Blend(img, x, y, glow, 0.5f * (1.0f - gd / 6.0f));
                }
            } else if (d < 1.25f && y <= cy + 4) {
                // A halo outside the outline, fading from 0.25 at d = 1 to nothing at d = 1.25.
                Blend(img, x, y, glow, 0.25f * (1.25f - d) / 0.25f);
            }
        }

    // Tentacles: thin waving threads below the bell.
    for (int t = 0; t < 9; ++t) {
        // Nine roots evenly spaced from x = 88.9 to 167.1, just inside the bell's width of 82 to
        // 174.
        const float x0 = cx - rx * 0.85f + t * (rx * 1.7f / 8.0f);
        for (int y = static_cast<int>(cy) + 4; y < Height - 8; ++y) {
            const float along = (y - cy) / (Height - cy);
            // The sway grows with depth, so the threads stay anchored at the bell; t shifts the
            // phase so that neighbours do not move in step.
            const float x = x0 + std::sin(along * 7.0f + t) * 6.0f * along;
            const float alpha = 0.55f * (1.0f - along);
            Blend(img, static_cast<int>(x), y, bell, alpha);
            // A fainter second pixel softens the thread's edge.
            Blend(img, static_cast<int>(x) + 1, y, bell, alpha * 0.4f);
        }
    }

    // A few rising bubbles.
    const float bubbles[][3] = {{40, 120, 4}, {52, 96, 3}, {46, 70, 2}, {210, 130, 5}, {220, 100, 3}, {214, 78, 2}};
    // Each entry is centre x, centre y and radius; only a thin ring around that radius is drawn.
    for (const auto& b : bubbles)
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const float d = std::hypot(x - b[0], y - b[1]);
                if (std::fabs(d - b[2]) < 0.8f) Blend(img, x, y, {0.85f, 0.95f, 1.0f}, 0.6f);
            }

    std::vector<uint8_t> rgba(static_cast<size_t>(Width) * Height * 4);
    // Rounds to the nearest byte, so 0.5 becomes 128 where truncation would give 127.
    for (size_t i = 0; i < img.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(img[i].r, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(img[i].g, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(img[i].b, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 3] = 255;
    }
    if (!stbi_write_png(argv[1], Width, Height, 4, rgba.data(), Width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
