#include "game/content/BackgroundMood.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace Aquarium::Content {

void BackgroundMood::OnEnable() {
    if (sky) {
        sky->SetColor(zenith);
        sky->SetSecondaryColor(horizon);
        sky->SetMainTexture(panorama);
    }
    engine::RenderSettings::SetAmbientLight(ambient);
}

}  // namespace Aquarium::Content
