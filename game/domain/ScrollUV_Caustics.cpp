/*
 * Start gives the renderer a material of its own, and FixedUpdate then writes that material's
 * offsets straight from game time, so nothing accumulates from step to step.
 */
#include "game/domain/ScrollUV_Caustics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Aquarium::Domain {

void ScrollUV_Caustics::Start() {
    _myRenderer = GetComponent<engine::Renderer>();
    engine::Renderer* renderer = _myRenderer.Get();
    if (!renderer) {
        SetEnabled(false);
        return;
    }
    // Materials are shared by handle; scroll a copy of our own so other surfaces keep still.
    if (const auto& shared = renderer->GetMaterial()) renderer->SetMaterial(shared->Clone());
}

void ScrollUV_Caustics::FixedUpdate() {
    if (!scroll) return;
    engine::Renderer* renderer = _myRenderer.Get();
    // The material is fetched again on each step, so one swapped in after Start is the one that
    // scrolls.
    if (!renderer || !renderer->GetMaterial()) return;
    const auto time = static_cast<float>(engine::Time::GameTime());
    engine::Material& material = *renderer->GetMaterial();
    // At the default speed of 0.25, 10 seconds of game time give an offset of 2.5 on both axes.
    material.SetTextureOffset({time * horizontalScrollSpeed, time * verticalScrollSpeed});
    if (material.SecondTexture())
        material.SetSecondTextureOffset({time * secondHorizontalScrollSpeed, time * secondVerticalScrollSpeed});
}

}  // namespace Aquarium::Domain
