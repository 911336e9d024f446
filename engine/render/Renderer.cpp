/*
 * Keeps the list of drawable renderers in step with enabling, disabling and destruction. Removing
 * an absent entry does nothing, so the destructor may repeat what OnDisable already did.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Renderer::~Renderer() { RenderRegistry::Remove(&RenderRegistry::renderers, this); }

const std::vector<Renderer*>& Renderer::All() { return RenderRegistry::All(&RenderRegistry::renderers); }

glm::vec3 Renderer::SortPoint() const { return GetTransform().Position(); }

void Renderer::OnEnable() { RenderRegistry::Add(&RenderRegistry::renderers, this); }

void Renderer::OnDisable() { RenderRegistry::Remove(&RenderRegistry::renderers, this); }

}  // namespace engine
