/*
 * Carries out the testers' debug actions and describes them to the engine's debug panel. StartUp
 * creates the single object and registers the list from Options, whose callbacks lead back into
 * the methods here. An action that touches stored data asks Save for the store at the moment it is
 * pressed and gives up if there is none; creature actions look up CurrentCreature in the same way.
 * The dialogs and the scale calculator come instead from Construct, so they are missing until the
 * scene supplies them. The birthday actions share one selected jellyfish id.
 */
#include "game/debug/DebugOptions.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TimeSpan.h"
#include "game/debug/DebugHelperComponent.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/Homing.h"
#include "game/domain/JellyfishController.h"
#include "game/domain/JellyfishScaleCalculator.h"
#include "game/presentation/DialogPresenter.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Debug {
namespace {

constexpr std::int32_t CreatureTypeCount = 13;  // stored types 0..12
constexpr std::int32_t LoginBonusResetDays = 9999;
constexpr std::int32_t MoneyPerPress = 10000;
constexpr std::int32_t HeartsPerPress = 1000;

// The shortest text that reads back as the same number ("0.32", "1.5", "3").
template <class T>
std::string DecimalText(T value) {
    return engine::ShortestText(value);
}

bool ValidJellyfishId(std::int32_t id) {
    return id >= DebugOptions::JellyfishIdMin && id <= DebugOptions::JellyfishIdMax;
}

}  // namespace

DebugOptions& DebugOptions::StartUp(engine::Runtime& runtime) {
    // A repeated call leaves here before the registration, so the options are not listed twice.
    if (DebugOptions* existing = runtime.FindService<DebugOptions>()) return *existing;
    engine::DebugPanel& panel = runtime.Service<engine::DebugPanel>();  // made first, so it outlives the options
    DebugOptions& options = runtime.Service<DebugOptions>();
    // The listed callbacks keep a raw pointer to this object, so it must stay in place for as long
    // as they can be run.
    options._registration = panel.Register(options.Options());
    return options;
}

DebugOptions* DebugOptions::Current() {
    // Checked first so that Current is not asked for a runtime when there is none; the lookup
    // itself does not create the options.
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return engine::Runtime::Current().FindService<DebugOptions>();
}

// Replaces all the services in one go, so passing three nulls clears the previous scene's
// pointers; the calculator and the shop model are raw pointers here, which do not notice their
// objects going away.
void DebugOptions::Construct(Data::ShopModel* shopModel, Presentation::DialogPresenter* dialogPresenter,
                             Domain::JellyfishScaleCalculator* jellyfishScaleCalculator) {
    _shopModel = shopModel;
    _dialogPresenter = dialogPresenter;
    _jellyfishScaleCalculator = jellyfishScaleCalculator;
    DebugHelperComponent* helper = DebugHelperComponent::Instance();
    _saveDataManager = helper ? helper->saveDataManager.Get() : nullptr;
}

// Looks the helper up on each call, so the answer follows the present helper instance. A missing
// helper and a helper without a store both log the same error, and callers only have to test for
// null.
SaveDataManager* DebugOptions::Save() const {
    if (DebugHelperComponent* helper = DebugHelperComponent::Instance())
        if (SaveDataManager* save = helper->saveDataManager.Get()) return save;
    engine::Log::Error("DebugOptions: no save store (the game scene's DebugHelperComponent is missing)");
    return nullptr;
}

// Out-of-range input is pulled to the nearer end: 0 becomes 1 and 25 becomes 10.
void DebugOptions::SetJellyfishID(std::int32_t id) { _jellyfishId = std::clamp(id, JellyfishIdMin, JellyfishIdMax); }

void DebugOptions::DisplayDateTime() {
    const engine::DateTime now = engine::Clock::Current().Now();
    char text[48];  // room for any int fields
    // Padding keeps short fields aligned, so month 3 prints as 03. Three ints of at most 11
    // characters, two slashes and the terminator need 36 bytes.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", now.Year(), now.Month(), now.Day());
    engine::Log::Info(text);
}

void DebugOptions::ResetLoginBonus() {
    // What is stored is today's number moved 9999 ahead, so 100 would be saved as 10099.
    if (SaveDataManager* save = Save())
        save->SaveResettedDailyBonusDateTime(Domain::DailyBonus::GetTodayInt() + LoginBonusResetDays);
}

void DebugOptions::AdditionalMoney() {
    if (SaveDataManager* save = Save()) save->SaveAddMoney(MoneyPerPress);
}

// Both act on the changer's current creature, which the game itself never picks: without one
// (the normal case) they do nothing.
Domain::JellyfishController* DebugOptions::CurrentCreature() const {
    // Either link of the chain may be missing, and the result is then null without an error,
    // unlike Save.
    DebugHelperComponent* helper = DebugHelperComponent::Instance();
    Domain::CreatureChanger* changer = helper ? helper->CreatureChanger() : nullptr;
    return changer ? changer->CurrentCreature.Get() : nullptr;
}

void DebugOptions::StopCreature() {
    if (Domain::JellyfishController* creature = CurrentCreature())
        if (auto* homing = creature->GetComponent<Domain::Homing>()) homing->Enable(false);
}

void DebugOptions::SetDefaultPosition() {
    if (Domain::JellyfishController* creature = CurrentCreature())
        creature->GetTransform().SetPosition(CreatureDefaultPosition);
}

void DebugOptions::ChangeCreature() {
    SaveDataManager* save = Save();
    if (!save) return;
    std::int32_t type = save->LoadCurrentCreatureType();
    // Type 12 is kept, while 13 or more falls back to 0, so the type written back cannot point
    // past the last one.
    if (type >= CreatureTypeCount) type = 0;
    save->SaveCurrentCreatureType(type);
    DebugHelperComponent* helper = DebugHelperComponent::Instance();
    if (Domain::CreatureChanger* changer = helper ? helper->CreatureChanger() : nullptr) changer->Change();
    // These come after Change because each looks the current creature up afresh, and so acts on
    // the one the changer holds by then.
    StopCreature();
    SetDefaultPosition();
}

void DebugOptions::InitializeSaveData() {
    if (SaveDataManager* save = Save()) save->Delete();
}

void DebugOptions::AdditionalHeart() {
    if (SaveDataManager* save = Save()) save->SaveAddHeart(HeartsPerPress);
}

void DebugOptions::BirthdayToNow() {
    if (!ValidJellyfishId(_jellyfishId)) {
        engine::Log::Error("Invalid JellyfishID=" + std::to_string(_jellyfishId));
        return;
    }
    if (SaveDataManager* save = Save()) save->SaveJellyfishAge(_jellyfishId);
}

void DebugOptions::ShiftBirthday(int days) {
    if (!ValidJellyfishId(_jellyfishId)) {
        engine::Log::Error("Invalid JellyfishID=" + std::to_string(_jellyfishId));
        return;
    }
    SaveDataManager* save = Save();
    if (!save) return;
    const auto text = save->LoadJellyfishAge(_jellyfishId);
    // An absent birthday and one that does not parse both end as nullopt, so one check covers them
    // and the stored text stays untouched.
    const auto birthday = text ? engine::DateTime::TryParse(*text, engine::DateTimeKind::Local) : std::nullopt;
    if (!birthday) {
        engine::Log::Error("JellyfishID=" + std::to_string(_jellyfishId) + " has no readable birthday to shift");
        return;
    }
    save->SaveJellyfishAge(_jellyfishId, birthday->AddDays(days));
}

void DebugOptions::BirthdayMinusOneDay() { ShiftBirthday(-1); }

void DebugOptions::BirthdayPlusOneDay() { ShiftBirthday(1); }

std::string DebugOptions::JellyfishParameterText() const {
    // The defaults here and below stay in the text when a source has no answer: no store or record
    // gives an empty birthday, and an age that cannot be worked out shows as zero.
    std::string birthday;
    if (SaveDataManager* save = Save())
        if (auto stored = save->LoadJellyfishAge(_jellyfishId)) birthday = *stored;
    double age = 0.0;
    float scale = 0.0f;
    if (_jellyfishScaleCalculator) {
        engine::TimeSpan span;
        if (_jellyfishScaleCalculator->CalcJellyfishAge(_jellyfishId, span)) age = span.TotalDays();
        scale = _jellyfishScaleCalculator->GetCurrentScale(_jellyfishId);
    }
    return "jellyfishId=" + std::to_string(_jellyfishId) + " \n birthday=" + birthday + " \n age=" + DecimalText(age) +
           "\n scale=" + DecimalText(scale);
}

void DebugOptions::ShowJellyfishParameter() {
    // Tested before the text is built, since JellyfishParameterText would accept the missing
    // calculator and report zeros.
    if (!_jellyfishScaleCalculator) {
        engine::Log::Error(
            "DebugOptions: ShowJellyfishParameter needs the scale calculator (Construct was not called)");
        return;
    }
    const std::string text = JellyfishParameterText();
    if (Presentation::DialogPresenter* dialogs = _dialogPresenter.Get())
        dialogs->ShowDialog(text, Presentation::DialogPresenter::DialogType::OK);
    else
        engine::Log::Error("DebugOptions: no dialog presenter to show the jellyfish parameters");
}

void DebugOptions::ShowSaveDataVersion() {
    SaveDataManager* save = Save();
    if (!save) return;
    const std::string text = "SaveDataVersion\n" + std::to_string(save->LoadSaveDataVersion());
    if (Presentation::DialogPresenter* dialogs = _dialogPresenter.Get())
        dialogs->ShowDialog(text, Presentation::DialogPresenter::DialogType::OK);
    else
        engine::Log::Error("DebugOptions: no dialog presenter to show the save data version");
}

std::vector<engine::DebugOption> DebugOptions::Options() {
    auto op = [this](std::string name, std::string category, int sort, void (DebugOptions::*fn)()) {
        engine::DebugOption o;
        o.name = std::move(name);
        o.category = std::move(category);
        o.sortOrder = sort;
        // Copies the object pointer and the method pointer, so the callback does not depend on
        // `op`, which is gone once Options returns.
        o.run = [this, fn] { (this->*fn)(); };
        return o;
    };
    engine::DebugOption id;
    id.name = "JellyfishID";
    id.category = "Birthday";
    id.sortOrder = 1;
    id.get = [this] { return _jellyfishId; };
    id.set = [this](int value) { SetJellyfishID(value); };
    id.min = JellyfishIdMin;
    id.max = JellyfishIdMax;
    id.step = 1;
    return {
        id,
        op("DisplayDateTime", "General", 1, &DebugOptions::DisplayDateTime),
        op("ResetLoginBonus", "General", 2, &DebugOptions::ResetLoginBonus),
        op("AdditionalMoney", "General", 3, &DebugOptions::AdditionalMoney),
        op("StopCreature", "General", 4, &DebugOptions::StopCreature),
        op("SetDefaultPosition", "General", 5, &DebugOptions::SetDefaultPosition),
        op("ChangeCreature", "General", 6, &DebugOptions::ChangeCreature),
        op("InitializeSaveData", "General", 6, &DebugOptions::InitializeSaveData),
        op("AdditionalHeart", "General", 7, &DebugOptions::AdditionalHeart),
        op("BirthdayToNow", "Birthday", 2, &DebugOptions::BirthdayToNow),
        op("BirthdayMinusOneDay", "Birthday", 3, &DebugOptions::BirthdayMinusOneDay),
        op("BirthdayPlusOneDay", "Birthday", 4, &DebugOptions::BirthdayPlusOneDay),
        op("ShowJellyfishParameter", "Jellyfish", 0, &DebugOptions::ShowJellyfishParameter),
        op("ShowSaveDataVersion", "SaveData", 0, &DebugOptions::ShowSaveDataVersion),
    };
}

}  // namespace Aquarium::Debug
