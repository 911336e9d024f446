#include "engine/render/RenderSettings.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct State {
    unsigned generation = 0;
    glm::vec3 ambient{0.2f, 0.22f, 0.3f};
    std::shared_ptr<Material> skybox;
};

State& S() {
    static State state;
    if (state.generation != Runtime::Generation()) {
        state = State{};
        state.generation = Runtime::Generation();
    }
    return state;
}

}  // namespace

glm::vec3 RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const glm::vec3& color) { S().ambient = color; }
std::shared_ptr<Material> RenderSettings::Skybox() { return S().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { S().skybox = std::move(material); }

void RenderSettings::Reset() {
    unsigned g = S().generation;
    S() = State{};
    S().generation = g;
}

}  // namespace engine
