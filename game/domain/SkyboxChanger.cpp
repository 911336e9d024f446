/*
 * Hands the sky material to the shared render settings at start.
 */
#include "game/domain/SkyboxChanger.h"

#include "engine/render/RenderSettings.h"

namespace Aquarium::Domain {

void SkyboxChanger::Start() { engine::RenderSettings::SetSkybox(_skybox); }

}  // namespace Aquarium::Domain
