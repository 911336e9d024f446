#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::~Renderer() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

glm::vec3 Renderer::SortPoint() const { return GetTransform().Position(); }

void Renderer::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Renderer::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
