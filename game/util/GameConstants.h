#pragma once
// The game's tuning values: reward amounts, limits, the initial money and track.
#include <cstdint>
#include <string>

namespace Aquarium {

class GameConstants {
public:
    static inline std::int32_t LoginBonusAdditionalMoney = 25;
    static inline std::int32_t RewardVideoAdditionalMoney = 10;
    static inline std::int32_t WatchPointAddedVideoTimesPerDay = 5;
    static inline std::int32_t TreasureBoxMoney = 5;
    static constexpr std::int32_t PuzzleMoneyMax = 10;
    static inline std::int32_t TreasureBoxSpawnMaxTimes = 10;
    static inline std::int32_t InitialMoney = 400;
    static inline std::string InitialBGMName = "Underwater_Audio";
};

/// The most jellyfish the tank shows at once.
class Number {
public:
    static constexpr std::int32_t JellyfishDisplayMaxNumber = 10;
};

/// Sound constants shared by the save store and the sound manager.
class Sound {
public:
    /// Default music and effect volume, as a mixer attenuation in decibels.
    static constexpr float DefaultVolume = -20.0f;
};

}  // namespace Aquarium
