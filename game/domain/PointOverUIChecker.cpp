#include "game/domain/PointOverUIChecker.h"

#include "engine/input/Input.h"

namespace Aquarium::Domain {

bool PointOverUIChecker::IsPointerOverUI() const {
    if (engine::Input::TouchCount() == 0) return true;
    // The frame's routing already asked the UI (and the panel and overlay ahead of the water).
    return engine::Input::GetTouch(0).Captured();
}

}  // namespace Aquarium::Domain
