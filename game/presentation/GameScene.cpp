/*
 * Builds the scene in Start and leaves the music to a timer. InitializeGame works in a fixed
 * order, creatures, background, then the day's counters, and some failures end it early while
 * others are only logged. PlayInitialBGM reads the save again when the timer fires, so it uses the
 * track stored at that moment.
 */
#include "game/presentation/GameScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reactive/Timers.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/framework/SoundManager.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Presentation {

GameScene::GameScene() { SetExecutionOrder(GameSceneExecutionOrder); }

void GameScene::Start() {
    InitializeGame();
    Own(engine::Timers::Timer(InitialBGMDelayMilliseconds / 1000.0, [this] { PlayInitialBGM(); }));
}

void GameScene::InitializeGame() {
    if (_creatureChanger)
        _creatureChanger->CreateJellyfishes();
    else
        engine::Log::Error("GameScene: no creature changer is set");

    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;  // quitting
    const std::int32_t backgroundIndex = save->LoadBackgroundIndex();
    // Index 0 counts as invalid and ends the setup here, so neither the background nor the day's
    // counters are touched.
    if (backgroundIndex == 0) {
        engine::Log::Error("invalid backgroundIndex=" + std::to_string(backgroundIndex));
        return;
    }

    if (_backgroundChanger)
        _backgroundChanger->ChangeBackground(backgroundIndex);
    else
        engine::Log::Error("GameScene: no background changer is set");

    if (!_dailyBonus) {
        engine::Log::Error("GameScene: no daily bonus is set");
        return;
    }
    // DailyBonusStateAction may have held the day in its earlier Start; resetting it here would
    // make the day old before the bonus is collected.
    if (_dailyBonus->ShouldResetDailyBonus() && !_dailyBonus->DayHeldForBonus()) _dailyBonus->ResetDailyBonus();
}

void GameScene::PlayInitialBGM() {
    SaveDataManager* save = SaveDataManager::Instance();
    std::optional<std::string> saved = save ? save->GetCurrentBGM() : std::nullopt;
    // No save manager, no stored name and an empty name all lead to the default track.
    const std::string bgmName = (saved && !saved->empty()) ? *saved : GameConstants::InitialBGMName;
    engine::Log::Info("InitializeGame BGMName=" + bgmName);

    Framework::SoundManager* sound = Framework::SoundManager::Instance();
    if (!sound) {
        engine::Log::Error("GameScene: no sound manager to play " + bgmName);
        return;
    }
    sound->PlayBGM(bgmName, true);
}

}  // namespace Aquarium::Presentation
