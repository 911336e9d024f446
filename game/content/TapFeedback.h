#pragma once
// What a tap on the water gives back at once: the tap sound, and a heart that rises from under
// the finger and says how many hearts the tap earned (a heart and "+3" with three jellyfish of the
// current species), drawn over the tank on the UI canvas and passing clicks through.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Aquarium::Domain {
class TapController;
}
namespace Aquarium::Framework {
class SoundManager;
}

namespace Aquarium::Content {

inline const std::string TapSoundName = "SE_Tap";
inline const std::string TapHeartName = "TapHeart";
inline const std::string TapHeartIconName = "TapHeartIcon";
/// Seconds the heart takes to rise and fade.
inline constexpr float TapHeartSeconds = 1.2f;

class TapFeedback : public engine::Component {
public:
    /// The scene's tap controller, its sound manager and the canvas the hearts are drawn on.
    void Wire(Domain::TapController* tap, Framework::SoundManager* sound, engine::GameObject* canvas);

protected:
    void Start() override;

public:
    /// The count beside the heart for a tap that earned `hearts`.
    [[nodiscard]] static std::string HeartText(int hearts);

private:
    void OnTap();

    engine::Ref<Domain::TapController> _tap;
    engine::Ref<Framework::SoundManager> _sound;
    engine::Ref<engine::GameObject> _canvas;
};

}  // namespace Aquarium::Content
