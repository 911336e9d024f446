/*
 * Connects the footer's buttons and the rewarded video to their handlers in Awake, then drives the
 * header and footer fades from Update. The click handlers never touch the alpha themselves: they
 * set `_mode` and `_targetAlpha`, and StepFade moves both menus towards that shared target on each
 * frame. Leaving the appreciation mode takes two events, a press seen by Update, which turns the
 * fade round, and a click on the guard, which restores the mode.
 */
#include "game/presentation/FooterMenuPresenter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/domain/PlayerActions.h"
#include "game/domain/TouchManager.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/AdditionalPointPresenter.h"
#include "game/presentation/FooterMenuView.h"
#include "game/presentation/SettingPresenter.h"
#include "game/presentation/StorePresenter.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Presentation {

void FooterMenuPresenter::Inject(engine::Container& container) {
    // Either screen may be missing from the container; the click handlers test the references and
    // then do nothing.
    _settingPresenter = container.TryResolve<SettingPresenter>();
    _storePresenter = container.TryResolve<StorePresenter>();
    _saveDataManager = SaveDataManager::Instance();
}

void FooterMenuPresenter::Awake() {
    // Kept for the whole run: every rewarded video watched to the end pays the bonus, whichever
    // flow showed it.
    if (Framework::AdMobRewardVideo* video = _adMobRewardVideo.Get()) {
        Own(video->OnAdRewarded([this] { OnAdRewarded(); }));
        Own(video->OnAdClose([this] { OnAdClose(); }));
    } else {
        engine::Log::Error("リワード動画広告のコールバック設定に失敗しました");
    }
    if (FooterMenuView* v = view.Get()) {
        // The feed button only writes a log line here; each button is tested first, so a footer
        // without one of them still wires the others.
        if (v->FeedButton())
            Own(v->FeedButton()->OnClick().Subscribe([](auto&) { engine::Log::Info("OnFeedButton"); }));
        if (v->SettingButton())
            Own(v->SettingButton()->OnClick().Subscribe([this](auto&) {
                engine::Log::Info("OnSettingButton");
                if (_settingPresenter) _settingPresenter->Show();
            }));
        if (v->ShopButton())
            Own(v->ShopButton()->OnClick().Subscribe([this](auto&) {
                if (_storePresenter) _storePresenter->Show();
            }));
        if (v->SkinButton()) Own(v->SkinButton()->OnClick().Subscribe([this](auto&) { OnSkinButton(); }));
        if (v->PointButton())
            Own(v->PointButton()->OnClick().Subscribe([this](auto&) {
                if (additionalPoint) additionalPoint->Show();
            }));
    }
    _mode = Mode::Normal;
    // The guard starts hidden because the mode starts as Normal; left active, it would take taps
    // meant for the scene. Its click handler is attached before it is hidden, ready for
    // OnSkinButton to show it.
    if (engine::GameObject* guard = touchGuard.Get()) {
        if (auto* tap = guard->GetComponent<engine::Button>())
            Own(tap->OnClick().Subscribe([this](auto&) { OnTouchGuard(); }));
        guard->SetActive(false);
    }
}

void FooterMenuPresenter::OnSkinButton() {
    // Only a change from Normal does anything. A second call during the appreciation mode, for
    // instance through EnterAppreciationMode, leaves the mode, the fade target and the guard as
    // they are.
    switch (_mode) {
        case Mode::Normal:
            _mode = Mode::Appreciation;
            FadeMenusTo(0.0f);
            if (touchGuard) touchGuard->SetActive(true);
            break;
        case Mode::Appreciation:
            break;
        default:
            throw std::invalid_argument("FooterMenuPresenter mode " + std::to_string(static_cast<int>(_mode)));
    }
}

// Sets no fade target: the press that began this tap has already done so in Update.
void FooterMenuPresenter::OnTouchGuard() {
    if (touchGuard) touchGuard->SetActive(false);
    _mode = Mode::Normal;
}

void FooterMenuPresenter::Update() {
    auto* touches = Domain::TouchManager::Instance();
    // Only the frame in which a touch begins counts. The mode stays Appreciation here, because the
    // guard must remain up to receive the click that follows the press.
    if (touches && touches->GetTouch() == Domain::TouchInfo::Began) {
        switch (_mode) {
            case Mode::Appreciation:
                FadeMenusTo(1.0f);
                break;
            case Mode::Normal:
                break;
            default:
                throw std::invalid_argument("FooterMenuPresenter mode " + std::to_string(static_cast<int>(_mode)));
        }
    }
    StepFade(footerMenu.Get());
    StepFade(headerMenu.Get());
}

// Sets only the goal. A call in the middle of a fade therefore turns it round from the alpha
// reached so far, without a jump.
void FooterMenuPresenter::FadeMenusTo(float alpha) { _targetAlpha = alpha; }

void FooterMenuPresenter::StepFade(engine::GameObject* menu) {
    auto* group = menu ? menu->GetComponent<engine::CanvasGroup>() : nullptr;
    // The exact float comparison works because min and max below land precisely on the target,
    // after which the menu is left alone.
    if (!group || group->Alpha() == _targetAlpha) return;
    // The step is the share of a full fade covered by this frame: with a duration of 0.25 s, a
    // 0.05 s frame gives 0.2. An alpha of 0.9 going up to 1 would reach 1.1, and min holds it at
    // 1.
    float step = engine::Time::DeltaTime() / engine::Motion::FadeSeconds(FadeSeconds);
    float alpha = group->Alpha() < _targetAlpha ? std::min(_targetAlpha, group->Alpha() + step)
                                                : std::max(_targetAlpha, group->Alpha() - step);
    group->SetAlpha(alpha);
    // A faded-out menu lets touches through to the guard; it takes them again once it is back.
    group->SetBlocksRaycasts(_targetAlpha > 0.0f);
}

void FooterMenuPresenter::OnAdRewarded() {
    engine::Log::Info("FooterMenuPresenter.OnAdRewarded");
    SaveDataManager* save = _saveDataManager.Get();
    if (!save) return;
    // PayVideoBonus decides whether the daily limit allows the payment; a refusal is only logged.
    if (Domain::PayVideoBonus(*save) == Domain::ActionOutcome::LimitReached)
        engine::Log::Error("FooterMenuPresenter.OnAdRewarded 視聴回数制限を超えています");
}

void FooterMenuPresenter::OnAdClose() {
    if (auto* sound = Framework::SoundManager::Instance()) sound->Resume();
}

}  // namespace Aquarium::Presentation
