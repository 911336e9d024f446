/*
 * Keeps ambient light, skybox, fog and post-processing together in one state object per runtime.
 * Fog and post-processing are returned by value, so a caller changes a field by reading the
 * struct, editing it and passing it back to the setter.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The settings of one runtime.
struct RenderSettingsState {
    glm::vec3 ambient{0.2f, 0.22f, 0.3f};
    std::shared_ptr<Material> skybox;
    FogSettings fog;
    PostProcessSettings post;
};

// Without a runtime the defaults are read and changes go nowhere.
RenderSettingsState* S() { return Runtime::CurrentService<RenderSettingsState>(); }

}  // namespace

// The fallback reads a temporary state, so the default colour is written down only once.
glm::vec3 RenderSettings::AmbientLight() { return S() ? S()->ambient : RenderSettingsState{}.ambient; }
void RenderSettings::SetAmbientLight(const glm::vec3& color) {
    if (auto* s = S()) s->ambient = color;
}
std::shared_ptr<Material> RenderSettings::Skybox() { return S() ? S()->skybox : nullptr; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    if (auto* s = S()) s->skybox = std::move(material);
}

FogSettings RenderSettings::Fog() { return S() ? S()->fog : FogSettings{}; }
void RenderSettings::SetFog(const FogSettings& fog) {
    if (auto* s = S()) s->fog = fog;
}
PostProcessSettings RenderSettings::PostProcess() { return S() ? S()->post : PostProcessSettings{}; }
void RenderSettings::SetPostProcess(const PostProcessSettings& post) {
    if (auto* s = S()) s->post = post;
}

// Assigning a fresh state also releases this runtime's reference to the skybox material.
void RenderSettings::Reset() {
    if (auto* s = S()) *s = RenderSettingsState{};
}

}  // namespace engine
