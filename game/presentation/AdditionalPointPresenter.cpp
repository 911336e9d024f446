/*
 * Drives the video bonus panel from the button press to the start of the video. OnMovieButton
 * reads today's count from the save store, BuildOffer turns it into a text and a dialog type, and
 * the dialog's yes callback leads to OnWatch. The count is only read here, never raised.
 */
#include "game/presentation/AdditionalPointPresenter.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/AdSound.h"
#include "game/framework/Localize.h"
#include "game/presentation/AdditionalPointView.h"
#include "game/presentation/DialogPresenter.h"
#include "game/save/SaveDataManager.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Presentation {

void AdditionalPointPresenter::Inject(engine::Container& container) {
    _saveDataManager = SaveDataManager::Instance();
    _localize = container.TryResolve<Framework::Localize>();
}

void AdditionalPointPresenter::Awake() {
    _view = GetGameObject().GetComponent<AdditionalPointView>();
    // The view is required because OnMovieButton uses it unchecked; its two buttons may be absent.
    if (!_view) throw std::runtime_error("view の取得に失敗");
    if (engine::Button* movie = _view->MovieButton())
        Own(movie->OnClick().Subscribe([this](auto&) { OnMovieButton(); }));
    if (engine::Button* close = _view->CloseButton())
        Own(close->OnClick().Subscribe([this](auto&) { GetGameObject().SetActive(false); }));
}

void AdditionalPointPresenter::Show() { GetGameObject().SetActive(true); }

std::string AdditionalPointPresenter::LimitLine(const std::string& format, std::int32_t count, std::int32_t limit) {
    std::string line = Framework::Localize::Format(format, {std::to_string(count), std::to_string(limit)});
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // The text holds a backslash and an n as two characters. The extra step skips the n, so
        // the four characters of a\nb become three; a backslash before anything else, or at the
        // very end, is copied as it is.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

AdditionalPointPresenter::Offer AdditionalPointPresenter::BuildOffer(std::int32_t count) const {
    const std::int32_t limit = GameConstants::WatchPointAddedVideoTimesPerDay;
    const std::string limitFormat = _localize ? _localize->GetText("PointDialogLimitText") : std::string();
    Offer offer;
    // Strictly below: with a limit of 3, counts 0 to 2 get the Yes/No offer, while 3 gets the
    // "tomorrow" text with a plain OK.
    offer.yesNo = count < limit;
    std::string head;
    if (_localize)
        head = offer.yesNo ? _localize->GetFormat("PointDialogAdditionalPointText",
                                                  {std::to_string(GameConstants::RewardVideoAdditionalMoney)})
                           : _localize->GetFormat("PointDialogTomorrowText", {});
    offer.description = head + LimitLine(limitFormat, count, limit);
    return offer;
}

void AdditionalPointPresenter::OnMovieButton() {
    _view->WriteTexts();
    // Without a save store the count is taken as 0, as if no video had been watched today.
    const std::int32_t count = _saveDataManager ? _saveDataManager->LoadWatchPointAddedVideoTimes() : 0;
    const Offer offer = BuildOffer(count);
    DialogPresenter* host = DialogPresenter::Instance();
    if (!host) return;
    DialogPresenter* dialog = host->ShowDialog(
        offer.description, offer.yesNo ? DialogPresenter::DialogType::YesNo : DialogPresenter::DialogType::OK);
    if (!dialog) return;
    dialog->onYes.push_back([this] { OnWatch(); });
    dialog->onNo.push_back([] {});
    // Remembered so that OnWatch can tell whether the dialog on display is still this offer.
    _dialogPresenter = dialog;
}

void AdditionalPointPresenter::OnWatch() {
    Framework::AdMobRewardVideo* video = _adMobRewardVideo.Get();
    if (!video) {
        engine::Log::Error("_adMobRewardVideo is null リワード動画は再生できません");
        return;
    }
    // Nothing has been suspended or hidden yet, so after a failed start the panel stays open and
    // the player can try again.
    if (!video->Show()) {
        if (DialogPresenter* host = DialogPresenter::Instance())
            host->ShowDialog("動画の読み込みに失敗しました", DialogPresenter::DialogType::OK);
        return;
    }
    // Reached only once Show has reported success; suspending earlier would leave the sound
    // suspended after a failed start.
    Framework::AdSound::Suspend();
    DialogPresenter* host = DialogPresenter::Instance();
    // Close takes no argument saying which dialog is meant, so it is called only while the offer
    // is the current one; another dialog opened since then is left alone.
    if (host && _dialogPresenter && host->CurrentDialog() == _dialogPresenter.Get()) host->Close();
    GetGameObject().SetActive(false);
}

}  // namespace Aquarium::Presentation
