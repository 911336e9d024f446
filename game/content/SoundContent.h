#pragma once
// The game's sound manager: the music tracks and effects (generated at build time into the assets'
// audio folder), and its two mixer groups with their exposed volume parameters on the program's
// mixer.
//
// It lives in the game scene, not the loading scene: the loading scene plays nothing, the first
// track starts from the game scene, and the clips and groups are the game's content. The manager
// marks itself to survive scene changes when it wakes, so a later load of the game scene would
// find it running and its own copy would remove itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}
namespace Aquarium::Framework {
class SoundManager;
}

namespace Aquarium::Content {

/// Names of the music tracks (the catalogue's BGM payloads) and of the effects.
inline const std::vector<std::string> MusicTrackNames = {"Underwater_Audio", "Moonlit_Reef", "Deep_Current",
                                                         "Coral_Lullaby"};
inline const std::vector<std::string> SoundEffectNames = {"SE_Tap", "SE_Buy", "SE_Button", "SE_Open", "SE_Treasure"};
/// The mixer groups of the music and of the effects, and the parameters that carry their levels.
inline const std::string BgmGroupName = "BGM";
inline const std::string SeGroupName = "SE";
inline const std::string BgmVolumeParameter = "BGMVolume";
inline const std::string SeVolumeParameter = "SEVolume";

/// Sounds the player's actions: every button press (see Framework::GameSounds) and diamonds that
/// arrive. It sits on the sound manager's object and hooks every engine::Button while it lives.
class ActionSounds : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnMoneyUpdated();

    std::int32_t _money = 0;
    bool _hooked = false;
    bool _inClick = false;
    bool _moneyRoseInClick = false;      // decided at the click's end: its own effect, if any, wins
    std::uint64_t _requestsAtClick = 0;  // the sound manager's count when the current click began
};

/// Plays "SE_Open" each time its object (a sheet or a dialog) is shown.
class OpenSound : public engine::Component {
protected:
    void OnEnable() override;
};

/// Adds the "SoundManager" object with its clips to `scene`, and a binding step that gives it the
/// groups and parameters on the engine::AudioMixer bound in the container (logged and left silent
/// when none is bound).
Framework::SoundManager* BuildSoundManager(engine::Scene& scene);

}  // namespace Aquarium::Content
