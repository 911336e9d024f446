#pragma once
// The effects that answer the player's actions, and the one way the screens play them.
//
// Every button press sounds "SE_Button" unless the press already answered with an effect of its
// own (a purchase, a sheet or dialog that opens, diamonds that arrive): one action, one sound.
#include <string>

namespace Aquarium::Framework {

inline const std::string ButtonSoundName = "SE_Button";
inline const std::string OpenSoundName = "SE_Open";
inline const std::string BuySoundName = "SE_Buy";
/// Diamonds arriving (daily bonus, treasure box, video bonus): the treasure's glittering run.
inline const std::string RewardSoundName = "SE_Treasure";

/// Plays the effect on the sound manager's single instance. Nothing when there is none; a clip
/// that failed to load (logged when the scene was built) is logged and the action goes on silent.
void PlayGameSound(const std::string& name);

}  // namespace Aquarium::Framework
