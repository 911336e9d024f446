#pragma once
// The game scene's bootstrap. When it starts it rebuilds the aquarium from the save data: the
// jellyfish of the saved species, the saved background and, on a new local day, a reset of the
// daily counters (left to the bonus dialog when it offers the day's bonus). One second later it
// starts the saved music track.
//
// It runs late in the first frame (execution order 1000): components that look at the day before
// it is reset (the daily bonus dialog asks ShouldResetDailyBonus in its Start) must start first.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Aquarium::Domain {
class BackgroundChanger;
class CreatureChanger;
class DailyBonus;
}  // namespace Aquarium::Domain

namespace Aquarium::Presentation {

class GameScene : public engine::Component {
public:
    /// Delay between the start and the first music track.
    static constexpr std::int64_t InitialBGMDelayMilliseconds = 1000;
    /// Later than the default order, so that other Starts of the first frame run before it.
    static constexpr int GameSceneExecutionOrder = 1000;

    GameScene();

    // Scene references (wired by the scene content).
    void SetBackgroundChanger(Domain::BackgroundChanger* backgroundChanger) { _backgroundChanger = backgroundChanger; }
    void SetCreatureChanger(Domain::CreatureChanger* creatureChanger) { _creatureChanger = creatureChanger; }
    void SetDailyBonus(Domain::DailyBonus* dailyBonus) { _dailyBonus = dailyBonus; }

protected:
    /// Initialises the game, then schedules the first track 1000 ms later on the frame loop.
    void Start() override;

private:
    void InitializeGame();
    void PlayInitialBGM();

    engine::Ref<Domain::BackgroundChanger> _backgroundChanger;
    engine::Ref<Domain::CreatureChanger> _creatureChanger;
    engine::Ref<Domain::DailyBonus> _dailyBonus;
};

}  // namespace Aquarium::Presentation
