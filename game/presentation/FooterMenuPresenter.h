#pragma once
// The footer: its buttons open the screens, the skin button starts the appreciation mode, and the
// video bonus is paid for every rewarded video watched to the end (within the daily limit).
//
// Appreciation mode: the header and the footer fade out and a full-screen touch guard goes up. The
// next press anywhere fades them back in; the completed tap lands on the guard, which ends the mode
// and keeps that tap from dropping food in the tank.
//
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
namespace Aquarium {
class SaveDataManager;
}
namespace Aquarium::Framework {
class AdMobRewardVideo;
}

namespace Aquarium::Presentation {

class AdditionalPointPresenter;
class FooterMenuView;
class SettingPresenter;
class StorePresenter;

class FooterMenuPresenter : public engine::Component {
public:
    enum class Mode : int { Normal = 0, Appreciation = 1 };
    /// Seconds a fade of the header and footer takes.
    static constexpr float FadeSeconds = 0.25f;

    // Set in the scene.
    engine::Ref<FooterMenuView> view;
    engine::Ref<engine::GameObject> footerMenu;
    engine::Ref<engine::GameObject> headerMenu;
    engine::Ref<engine::GameObject> touchGuard;
    engine::Ref<Framework::AdMobRewardVideo> _adMobRewardVideo;
    engine::Ref<AdditionalPointPresenter> additionalPoint;  // the point button opens it

protected:
    void Inject(engine::Container& container) override;
    void Awake() override;
    void Update() override;

public:
    /// A rewarded video was watched to the end: pays the video bonus within the daily limit.
    void OnAdRewarded();
    /// A rewarded video closed: resumes the sound.
    void OnAdClose();

    [[nodiscard]] Mode CurrentMode() const { return _mode; }
    /// Starts the appreciation mode as the skin button does, whether or not the menu is open
    /// (the sleep timer dims the screen this way).
    void EnterAppreciationMode() { OnSkinButton(); }

private:
    void OnSkinButton();
    void OnTouchGuard();
    void FadeMenusTo(float alpha);
    void StepFade(engine::GameObject* menu);

    engine::Ref<SettingPresenter> _settingPresenter;
    engine::Ref<StorePresenter> _storePresenter;
    engine::Ref<SaveDataManager> _saveDataManager;
    Mode _mode = Mode::Normal;
    float _targetAlpha = 1.0f;
};

}  // namespace Aquarium::Presentation
