/*
 * Writes one background's look into the shared sky material and the global render settings
 * whenever it is enabled, so the last one applied wins.
 */
#include "game/content/BackgroundMood.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace Aquarium::Content {

void BackgroundMood::OnEnable() { Apply(); }

void BackgroundMood::Apply() {
    if (sky) {
        sky->SetColor(zenith);
        sky->SetSecondaryColor(horizon);
        sky->SetMainTexture(panorama);
    }
    engine::RenderSettings::SetAmbientLight(ambient);
    // Edits a copy of the current fog, so the distances set elsewhere survive.
    engine::FogSettings settings = engine::RenderSettings::Fog();
    settings.enabled = true;
    settings.mode = engine::FogMode::Linear;
    // Only red is tested: the default -1 selects the horizon's rgb, while black (0) counts as a
    // chosen colour.
    settings.color = fog.r >= 0.0f ? fog : glm::vec3(horizon);
    engine::RenderSettings::SetFog(settings);
}

}  // namespace Aquarium::Content
