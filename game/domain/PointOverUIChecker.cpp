#include "game/domain/PointOverUIChecker.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Aquarium::Domain {

bool PointOverUIChecker::IsPointerOverUI() const {
    if (engine::Input::TouchCount() == 0) return true;
    return engine::EventSystem::Current().IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
}

}  // namespace Aquarium::Domain
