#pragma once
// The menu button and the header: both hide after uiHideTime idle seconds and come back on the
// next touch; the menu button opens the menu panel and its close button closes it. While the
// panel is open nothing hides and the idle time stands still.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Aquarium::Presentation {

class MenuUIController : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> _menuButton;
    engine::Ref<engine::GameObject> _headerUI;
    engine::Ref<engine::GameObject> _menuUI;
    engine::Ref<engine::Button> _menuCloseButton;
    /// Idle seconds after which the menu button and the header hide.
    float uiHideTime = 5.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

public:
    [[nodiscard]] float IdleTime() const { return elapsedTimeSinceShownUI; }

private:
    void SetShown(bool shown);
    void OpenMenu();
    void CloseMenu();

    float elapsedTimeSinceShownUI = 0.0f;
};

}  // namespace Aquarium::Presentation
