/*
 * Keeps the registry's list of lights in step with their enabled state and lifetime; All returns
 * that shared list for reading.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() { RenderRegistry::Remove(&RenderRegistry::lights, this); }

const std::vector<Light*>& Light::All() { return RenderRegistry::All(&RenderRegistry::lights); }

void Light::OnEnable() { RenderRegistry::Add(&RenderRegistry::lights, this); }

void Light::OnDisable() { RenderRegistry::Remove(&RenderRegistry::lights, this); }

}  // namespace engine
