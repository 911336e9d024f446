#pragma once
// The testers' options: money, satiety, species, jellyfish birthdays and save data, as the debug
// panel lists them (category, sort number). One object per run, made once the first scene has
// loaded (StartUp) and reachable as Current(); the options act on the save store of the
// DebugHelperComponent instance, which hands the scene's services over through Construct as soon
// as it is injected.
//
// Birthday shifts: they move the stored birthday itself one day back or forward, so a jellyfish
// looks one day older or younger. (Adding the jellyfish's age to the current time first would put
// every jellyfish older than a day in the future.)
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DebugPanel.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

namespace engine {
class Runtime;
}
namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Data {
class ShopModel;
}
namespace Aquarium::Domain {
class JellyfishController;
class JellyfishScaleCalculator;
}  // namespace Aquarium::Domain
namespace Aquarium::Presentation {
class DialogPresenter;
}

namespace Aquarium::Debug {

class DebugOptions {
public:
    static constexpr std::int32_t JellyfishIdMin = 1;
    static constexpr std::int32_t JellyfishIdMax = 10;
    /// Where SetDefaultPosition puts the current creature, in world space.
    static constexpr glm::vec3 CreatureDefaultPosition{-2.394f, 3.012f, 11.569f};

    /// Makes the run's options (once; later calls keep the first), makes them Current and
    /// registers them with the runtime's debug panel.
    static DebugOptions& StartUp(engine::Runtime& runtime);
    /// The run's options, or nullptr before StartUp (or with no runtime).
    static DebugOptions* Current();

    /// Stores the scene's services (any may be null: the scene is going) and takes the save store
    /// from the DebugHelperComponent instance.
    void Construct(Data::ShopModel* shopModel, Presentation::DialogPresenter* dialogPresenter,
                   Domain::JellyfishScaleCalculator* jellyfishScaleCalculator);

    /// The jellyfish the birthday and jellyfish options act on; set clamps to 1..10.
    [[nodiscard]] std::int32_t JellyfishID() const { return _jellyfishId; }
    void SetJellyfishID(std::int32_t id);

    // "General"
    void DisplayDateTime();
    void ResetLoginBonus();
    void AdditionalMoney();
    /// Stops the movement of CreatureChanger::CurrentCreature; nothing without one.
    void StopCreature();
    /// Moves CreatureChanger::CurrentCreature to CreatureDefaultPosition; nothing without one.
    void SetDefaultPosition();
    void ChangeCreature();
    void InitializeSaveData();
    void AdditionalHeart();
    // "Birthday"
    void BirthdayToNow();
    void BirthdayMinusOneDay();
    void BirthdayPlusOneDay();
    // "Jellyfish", "SaveData"
    void ShowJellyfishParameter();
    void ShowSaveDataVersion();

    /// The text ShowJellyfishParameter shows for the selected jellyfish.
    [[nodiscard]] std::string JellyfishParameterText() const;

    /// The options as the panel lists them: name, category, sort number, effect.
    [[nodiscard]] std::vector<engine::DebugOption> Options();

    /// (sender, property name); nothing raises it at present.
    [[nodiscard]] engine::Subscription OnPropertyChanged(
        std::function<void(const std::pair<DebugOptions*, std::string>&)> fn) {
        return _propertyChanged.Subscribe(std::move(fn));
    }

private:
    SaveDataManager* Save() const;
    Domain::JellyfishController* CurrentCreature() const;
    void ShiftBirthday(int days);

    std::int32_t _jellyfishId = 1;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<Presentation::DialogPresenter> _dialogPresenter;
    Domain::JellyfishScaleCalculator* _jellyfishScaleCalculator = nullptr;
    Data::ShopModel* _shopModel = nullptr;  // held, not used by any option
    engine::Subject<std::pair<DebugOptions*, std::string>> _propertyChanged;
    engine::Subscription _registration;
};

}  // namespace Aquarium::Debug
