// Pictures of the jellyfish for a look (not part of the game), rendered headless:
//   jellyfish-portrait close SPECIES OUT_PREFIX    one grown jellyfish close up at 1920x1080 on the
//                                                  first background: from the front relaxed and
//                                                  mid-pulse, from above at a slant and from below
//                                                  (OUT_PREFIX-1.png .. -4.png)
//   jellyfish-portrait motion SPECIES OUT_PREFIX   one grown jellyfish in the tank as the game frames
//                                                  it at 540x960, swimming: eight frames 0.25 s apart
//                                                  after 20 s, each the same 270x400 part of the
//                                                  picture round where it was at the first
//                                                  (OUT_PREFIX-1.png .. -8.png)
// SPECIES is 1 (moon), 2 (spotted) or 3 (crystal jelly). The run is seeded and stepped at a fixed
// 1/60 s, so the pictures repeat.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"
#include "game/content/Backgrounds.h"
#include "game/content/JellyfishTemplates.h"
#include "game/content/TankContent.h"
#include "game/content/TankFraming.h"
#include "game/content/TankView.h"
#include "game/domain/CameraOrbit.h"
#include "game/domain/Homing.h"
#include "game/domain/JellyfishController.h"
#include "game/presentation/JellyfishAnimator.h"

namespace {

using namespace engine;
constexpr float Dt = 1.0f / 60.0f;

int Usage() {
    std::fprintf(stderr, "usage: jellyfish-portrait close|motion 1|2|3 OUT_PREFIX\n");
    return 2;
}

// The frame, or the `w` x `h` pixels of it round screen point `at` (origin bottom left) when given.
bool Shoot(const std::string& file, glm::vec2 at = {-1.0f, -1.0f}, int w = 0, int h = 0) {
    CapturedImage image = ScreenCapture::ReadFramebuffer();
    if (at.x >= 0.0f && w > 0 && h > 0 && w <= image.width && h <= image.height) {
        const int x0 = std::clamp(static_cast<int>(at.x) - w / 2, 0, image.width - w);
        const int y0 = std::clamp(image.height - static_cast<int>(at.y) - h / 2, 0, image.height - h);  // from the top
        CapturedImage crop{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
        for (int y = 0; y < h; ++y)
            std::copy_n(&image.rgba[(static_cast<size_t>(y0 + y) * image.width + x0) * 4], static_cast<size_t>(w) * 4,
                        &crop.rgba[static_cast<size_t>(y) * w * 4]);
        image = std::move(crop);
    }
    if (!ScreenCapture::WritePng(file, image)) {
        std::fprintf(stderr, "jellyfish-portrait: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string mode = argv[1], species = argv[2], prefix = argv[3];
    if ((mode != "close" && mode != "motion") || (species != "1" && species != "2" && species != "3")) return Usage();
    const bool close = mode == "close";

    Random::Seed(20250307);
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Portrait");
    Platform platform;
    PlatformOptions o;
    o.headless = true;
    o.width = close ? 1920 : 540;
    o.height = close ? 1080 : 960;
    if (auto error = platform.Init(o)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    Screen::SetSize(o.width, o.height);
    Subscription hook = platform.AttachRenderer(rt);

    const Aquarium::Content::TankView view = Aquarium::Content::BuildTankView(scene);
    const Aquarium::Content::TankObjects tank = Aquarium::Content::BuildTank(scene);
    auto backgrounds = Aquarium::Content::BuildBackgrounds(scene, view.sky);
    if (!backgrounds.empty()) backgrounds.front()->SetActive(true);
    Aquarium::Content::RegisterJellyfishTemplates();
    auto tpl = Resources::LoadTemplate("Jellyfish/Jellyfish" + species);
    if (!tpl) return 1;
    GameObject* jelly = tpl->Instantiate({0.0f, 0.0f, 0.0f}, Mathf::LookRotation({1.0f, 0.0f, 0.0f}),
                                         &tank.jellyfishRoot->GetTransform());
    jelly->GetTransform().SetLocalScale(glm::vec3(1.0f));  // grown
    auto* controller = jelly->GetComponent<Aquarium::Domain::JellyfishController>();
    auto* homing = jelly->GetComponent<Aquarium::Domain::Homing>();

    RenderSettings::SetSkybox(view.sky);
    if (!close) {
        // The same part of the picture in every frame, round where the jellyfish is at the first.
        controller->Initialize(1, 1, 1);
        for (int i = 0; i < 20 * 60; ++i) rt.Step(Dt);
        const glm::vec2 at(view.camera->WorldToScreenPoint(jelly->GetTransform().Find("Body")->Position()));
        for (int k = 1; k <= 8; ++k) {
            for (int i = 0; i < 15; ++i) rt.Step(Dt);
            if (!Shoot(prefix + "-" + std::to_string(k) + ".png", at, 270, 400)) return 1;
            platform.Present();
        }
        return 0;
    }

    // Held in place, swimming on the spot, seen by a camera of its own.
    homing->Enable(false);
    controller->SetEnabled(false);
    view.orbit->SetEnabled(false);
    if (auto* framing = view.camera->GetGameObject().GetComponent<Aquarium::Content::TankFraming>())
        framing->SetEnabled(false);
    for (int i = 0; i < 60; ++i) rt.Step(Dt);
    Transform* body = jelly->GetTransform().Find("Body");
    auto* animator = jelly->GetComponent<Aquarium::Presentation::JellyfishAnimator>();
    const float size = body->LossyScale().x * 2.0f;  // a bell radius in world units
    struct Shot {
        float yaw, pitch;  // degrees the camera looks round from the front and up
        bool midPulse;
    };
    const Shot shots[] = {{0.0f, 0.0f, false}, {0.0f, 0.0f, true}, {35.0f, -30.0f, false}, {-20.0f, 45.0f, false}};
    view.camera->SetFieldOfView(35.0f);
    for (int k = 0; k < 4; ++k) {
        // Wait for the phase the shot wants: relaxed or most contracted.
        for (int i = 0; i < 600; ++i) {
            rt.Step(Dt);
            const float c = animator->BellContraction();
            if (shots[k].midPulse ? c > 0.9f : c < 0.05f) break;
        }
        // The bell and its arms: from a bell radius above its centre to about three below.
        const glm::vec3 centre = body->Position() - glm::vec3(0.0f, 1.0f * size, 0.0f);
        const glm::quat look = Mathf::Euler({-shots[k].pitch, shots[k].yaw, 0.0f});
        const float distance = 2.3f * size / std::tan(Mathf::Deg2Rad * 17.5f);
        Transform& cam = view.camera->GetTransform();
        cam.SetParent(nullptr);
        cam.SetRotation(look);
        cam.SetPosition(centre - look * glm::vec3(0.0f, 0.0f, distance));
        rt.Step(0.0f);
        if (!Shoot(prefix + "-" + std::to_string(k + 1) + ".png")) return 1;
        platform.Present();
    }
    return 0;
}
