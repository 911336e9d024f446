/*
 * Forwards a component's name and transform to its owning object, and passes changes of its
 * enabled flag on to the runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is stored first so that the runtime reads the new value.
    if (IsAlive()) Runtime::Current().ApplyEnabledState(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && IsAlive() && _gameObject->GetScene().IsActivated() && _gameObject->ActiveInHierarchy();
}

}  // namespace engine
