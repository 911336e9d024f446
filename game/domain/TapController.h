#pragma once
// A tap on the water (not on a menu or button): announced on TapEvent, shown with a small effect
// under the finger, and paid with hearts, one per owned jellyfish of the current species.
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "game/domain/PointOverUIChecker.h"  // held by unique_ptr: needs the complete type

namespace engine {
class Camera;
class Template;
}  // namespace engine

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

class TapController : public engine::Component {
public:
    /// Camera used to place the tap effect; without one the effect is skipped (the tap still counts).
    [[nodiscard]] engine::Camera* MainCamera() const;
    void SetMainCamera(engine::Camera* camera);
    /// Effect shown at the tap; it is expected to remove itself.
    std::shared_ptr<const engine::Template> tapEffect;

    /// Raised on every aquarium tap; listeners may subscribe at any time and keep the handle.
    [[nodiscard]] engine::Observable<engine::Unit> TapEvent() { return engine::Observable<engine::Unit>(_tapEvent); }

protected:
    /// Takes the save store and the shared UI checker from the container.
    void Inject(engine::Container& container) override;

public:
    /// Sets both collaborators by hand (the container does this through Inject).
    void Constructor(SaveDataManager& saveDataManager, PointOverUIChecker& pointOverUIChecker);

protected:
    /// A press of the primary pointer that is not over the UI is a tap.
    void Update() override;

public:
    /// True for a finite point inside the window (pixels); anything else touched no water.
    [[nodiscard]] static bool IsOnScreen(glm::vec2 pointer);

private:
    void OnTap();
    void CreateEffect();

    engine::Subject<engine::Unit> _tapEvent;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<SaveDataManager> _saveDataManager;
    PointOverUIChecker* _pointOverUIChecker = nullptr;
    // Used when the scene binds no checker; the checker holds no state, so one of our own is as good.
    std::unique_ptr<PointOverUIChecker> _ownChecker;
};

}  // namespace Aquarium::Domain
