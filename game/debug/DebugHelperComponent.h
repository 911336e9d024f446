#pragma once
// Gives the debug options the game scene's services: the container injects the save store, the
// CreatureChanger and the DebugHelper factory, and with the shop model, the dialog presenter and
// the scale calculator it hands them to DebugOptions::Current() at once, so every option has its
// services before anything can press it. When the component goes, the options forget them.
#include "engine/core/Object.h"
#include "game/debug/DebugHelper.h"
#include "game/util/SingletonComponent.h"

namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Domain {
class CreatureChanger;
}

namespace Aquarium::Debug {

class DebugHelperComponent : public SingletonComponent<DebugHelperComponent> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Debug.DebugHelperComponent";

    engine::Ref<SaveDataManager> saveDataManager;

protected:
    /// Takes its services from the container and constructs the run's debug options with them.
    void Inject(engine::Container& container) override;
    void OnDestroy() override;

public:
    [[nodiscard]] Domain::CreatureChanger* CreatureChanger() const { return _creatureChanger.Get(); }
    /// The container's DebugHelper factory, or nullptr outside a scene that binds it.
    [[nodiscard]] const DebugHelper::Factory* DebugHelperFactory() const { return _debugHelperFactory; }

private:
    engine::Ref<Domain::CreatureChanger> _creatureChanger;
    const DebugHelper::Factory* _debugHelperFactory = nullptr;  // owned by the scene container
};

}  // namespace Aquarium::Debug
