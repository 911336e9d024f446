#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::~Light() { std::erase(Registry(), this); }

const std::vector<Light*>& Light::All() { return Registry(); }

void Light::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Light::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
