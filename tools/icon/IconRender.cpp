// The game's icon, drawn by its own renderer: one jellyfish glowing on the tank's blue, rendered
// headless at 512 px and filtered down to every hicolor size.
//   icon_render OUTDIR   writes OUTDIR/hicolor/NxN/apps/ondelle.png (16-512) and OUTDIR/ondelle.bmp
//                        (the window's icon, 64 px)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Both the size asked of the renderer and the smallest frame main accepts. No entry in Sizes
// exceeds it, so icons are never enlarged.
constexpr int RenderSize = 512;
constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int WindowIconSize = 64;

void BuildScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform().SetPosition({0, 0, -4.2f});
    camGo->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::Skybox);

    // The tank's water: its first background's sky colours.
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor({0.25f, 0.6f, 0.85f, 1});
    sky->SetSecondaryColor({0.02f, 0.12f, 0.3f, 1});
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetAmbientLight({0.3f, 0.35f, 0.45f});

    auto body = std::make_shared<Material>(ShaderKind::Lit);
    body->SetColor({1.0f, 0.75f, 0.92f, 0.75f});
    body->SetEmission({0.22f, 0.14f, 0.28f});
    body->SetSpecular(0.7f);
    body->SetBlend(BlendMode::Alpha);
    body->SetDoubleSided(false);
    auto* jelly = GameObject::Create("jellyfish");
    jelly->GetTransform().SetPosition({0.1f, 0.3f, 0});
    jelly->GetTransform().SetRotation(Mathf::Euler({6.0f, 20.0f, -6.0f}));
    jelly->GetTransform().SetLocalScale(glm::vec3(2.4f));
    jelly->AddComponent<MeshRenderer>(MeshFactory::JellyfishBell(0.5f, 0.45f, 48, 16), body);
    // A copy, so the strands take over colour, emission, specular and blending, while the
    // double-sided switch leaves the bell's material alone. Settings made on body after this line
    // would not reach the strands.
    auto strands = std::make_shared<Material>(*body);
    strands->SetDoubleSided(true);
    // One mesh serves all the tentacles; only their transforms differ.
    auto tentacle = MeshFactory::Tentacle(0.75f, 0.075f, 16);
    // Eight steps of 45 degrees close the ring, so the count and the angle must change together.
    for (int k = 0; k < 8; ++k) {
        auto* t = GameObject::Create("tentacle", &jelly->GetTransform());
        const float a = static_cast<float>(k) * 45.0f * Mathf::Deg2Rad;
        // Local to the jellyfish, whose scale of 2.4 widens this ring from 0.32 to 0.768 units.
        // For k = 2 the angle is 90 degrees and the strand sits at about (0, 0.02, 0.32).
        t->GetTransform().SetLocalPosition({0.32f * std::cos(a), 0.02f, 0.32f * std::sin(a)});
        // The angle above runs from x towards z, while a positive turn about y carries x away from
        // z; the minus sign makes each strand turn along with its place on the ring.
        t->GetTransform().SetLocalRotation(Mathf::Euler({0, -static_cast<float>(k) * 45.0f, 0}));
        t->AddComponent<MeshRenderer>(tentacle, strands);
    }

    auto* key = GameObject::Create("Spot Light");
    key->GetTransform().SetPosition({-1.5f, 4, -3});
    // The beam passes close to the jellyfish: four units down from the light it has moved 1.2 in x
    // and 2.4 in z, reaching (-0.3, 0, -0.6).
    key->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0.3f, -1, 0.6f)));
    auto* spot = key->AddComponent<Light>(LightType::Spot);
    spot->SetColor({0.8f, 0.95f, 1, 1});
    spot->SetIntensity(1.4f);
    spot->SetRange(12);
    spot->SetSpotAngle(50);
    auto* sun = GameObject::Create("Directional Light");
    sun->GetTransform().SetRotation(Mathf::LookRotation(glm::vec3(0.2f, -1, 0.5f)));
    sun->AddComponent<Light>(LightType::Directional)->SetIntensity(0.5f);
}

// Box filter with coverage weights: exact for the power-of-two sizes, smooth for 22 and 24.
std::vector<unsigned char> Downscale(const unsigned char* src, int from, int to) {
    std::vector<unsigned char> out(static_cast<size_t>(to) * to * 4);
    // Source pixels per target pixel: 32 for size 16, about 23.27 for size 22.
    const double scale = static_cast<double>(from) / to;
    for (int y = 0; y < to; ++y) {
        for (int x = 0; x < to; ++x) {
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
            // The upper bound is rounded up so that a partly covered last row is included; its
            // weight is just the covered part. At size 22 the first target row ends at 23.27, so
            // source row 23 counts 0.27 there and 0.73 in the next.
            for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y1)); ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x1)); ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const unsigned char* p = src + (static_cast<size_t>(sy) * from + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    weight += w;
                }
            }
            unsigned char* q = out.data() + (static_cast<size_t>(y) * to + x) * 4;
            // Dividing by the summed weight gives a mean, which stays within 0..255; lround rounds
            // to the nearest value where a plain cast would cut off the fraction.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<unsigned char>(std::lround(sum[c] / weight));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_render OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    // The error is not looked at here: without the folder no frame can be saved, and the check
    // after loading reports that.
    fs::create_directories(out, ec);
    const std::string frame = (out / "render.png").string();

    PlatformOptions options;
    options.headless = true;
    options.width = RenderSize;
    options.height = RenderSize;
    options.frameLimit = 2;
    options.fixedDeltaTime = 1.0f / 60.0f;
    options.screenshotPath = frame;
    options.programName = "icon_render";
    {
        // The inner scope ends the platform and then the runtime, in reverse order of declaration,
        // before the frame is read back.
        Runtime rt;
        rt.Scenes().CreateScene("Icon");
        Platform platform;
        if (auto error = platform.Init(options)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        BuildScene();
        if (int status = platform.Run(rt); status != 0) return status;
    }

    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the file holds, which is the pixel layout
    // Downscale expects.
    unsigned char* pixels = stbi_load(frame.c_str(), &w, &h, &n, 4);
    // A larger square frame is accepted too, which is why the calls below pass w and not
    // RenderSize.
    if (!pixels || w != h || w < RenderSize) {
        std::fprintf(stderr, "icon_render: the rendered frame %s is missing or not %dx%d\n", frame.c_str(), RenderSize,
                     RenderSize);
        // Pixels are also held when the frame loaded but had the wrong size.
        if (pixels) stbi_image_free(pixels);
        return 1;
    }
    int status = 0;
    for (int size : Sizes) {
        const fs::path dir = out / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir, ec);
        const auto image = Downscale(pixels, w, size);
        // A failed write only marks the status, so the remaining sizes are still attempted. A
        // folder that could not be created shows up here as well.
        if (!stbi_write_png((dir / "ondelle.png").c_str(), size, size, 4, image.data(), size * 4)) status = 1;
    }
    const auto small = Downscale(pixels, w, WindowIconSize);
    if (!stbi_write_bmp((out / "ondelle.bmp").c_str(), WindowIconSize, WindowIconSize, 4, small.data())) status = 1;
    stbi_image_free(pixels);
    // The full frame was only an intermediate; failing to delete it does not change the exit code.
    fs::remove(frame, ec);
    if (status) std::fprintf(stderr, "icon_render: cannot write the icons in %s\n", out.c_str());
    return status;
}
