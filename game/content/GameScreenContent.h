#pragma once
// The game screen over the tank: the header strip, the menu button and the footer menu, the store
// and settings sheets, the touch guard of the appreciation mode, and Esc handling. Everything a
// player can press is an object named by its identifier ("ShopButton", "BgmSlider", ...), so
// scripts can click it by name.
namespace engine {
class Container;
class GameObject;
class Scene;
}  // namespace engine
namespace Aquarium::Domain {
class BackgroundChanger;
class CreatureChanger;
class JellyfishDisplayController;
}  // namespace Aquarium::Domain
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Content {

/// What the screen is wired to.
struct GameScreenParts {
    engine::GameObject* canvas = nullptr;
    Framework::Localize* localize = nullptr;
    Domain::CreatureChanger* creatureChanger = nullptr;
    Domain::BackgroundChanger* backgroundChanger = nullptr;
    Domain::JellyfishDisplayController* displayController = nullptr;
};

/// The page addresses of the settings screen.
inline constexpr const char* PrivacyPageFile = "privacy.html";
inline constexpr const char* LicensePageFile = "licenses.html";
inline constexpr const char* EtcGameURL = "https://ondelle.example.org/games/";

/// Builds the screen under parts.canvas and registers the store row template.
void BuildGameScreen(engine::Scene& scene, const GameScreenParts& parts);
/// Binds the screen's presenters, views and widgets (by identifier) in the scene's container.
void BindGameScreen(engine::Scene& scene, engine::Container& container);

}  // namespace Aquarium::Content
