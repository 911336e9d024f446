/*
 * Captures the screen into one file and hands a picture with text and link to the share sheet; the
 * slow parts run as coroutines started on this component. ShareScreenshot captures nothing itself,
 * so it belongs in or after the callback of PrepareShareScreenshot; the two are linked only by the
 * path from screenshotImagePath. The outcome of a share goes to ShowToast, which keeps the saved
 * copy's path for the toast's open button and starts the timer that hides the toast.
 */
#include "game/framework/SocialShareHelper.h"

#include <system_error>

#include "engine/async/CoroutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/ShareSheet.h"
#include "engine/di/Container.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"

namespace Aquarium::Framework {

// Fills only what is still unset, so a folder or Localize given through the setters beforehand is
// kept.
void SocialShareHelper::Inject(engine::Container& container) {
    // The data folder the host named; a runtime without one (a test's) keeps the preferences' folder.
    if (_persistentDataPath.empty()) _persistentDataPath = engine::FileSystem::Current().DataRoot();
    if (_persistentDataPath.empty())
        if (auto* prefs = container.TryResolve<engine::Preferences>())
            _persistentDataPath = prefs->Path().parent_path();
    if (!_localize) _localize = container.TryResolve<Localize>();
}

void SocialShareHelper::Start() {
    if (engine::Button* open = _toastOpenButton.Get())
        Own(open->OnClick().Subscribe([this](auto&) { OpenSavedPicture(); }));
}

void SocialShareHelper::OpenSavedPicture() {
    if (_savedPicture) engine::ShareSheet::Current().OpenPicture(*_savedPicture);
}

void SocialShareHelper::SetLocalize(Localize* localize) { _localize = localize; }

std::string SocialShareHelper::screenshotImagePath() const {
    return (_persistentDataPath / ScreenshotFileName).string();
}

std::string SocialShareHelper::shareFriendImagePath() const { return engine::Resources::AssetPath("promotion.png"); }

void SocialShareHelper::PrepareShareScreenshot(std::function<void()> callback) {
    engine::StartCoroutine(*this, PrepareShare(std::move(callback)));
}

void SocialShareHelper::ShareScreenshot() { engine::StartCoroutine(*this, Share(screenshotImagePath())); }

void SocialShareHelper::ShareFriend() { engine::StartCoroutine(*this, Share(shareFriendImagePath())); }

std::string SocialShareHelper::GetDeviceLanguage() const {
    const std::string name = _localize ? _localize->SystemLanguage() : Localize::LanguageNameFromEnvironment();
    return name == "Japanese" ? "Japanese" : "English";
}

// The path is taken by value because the coroutine waits before it uses the request; a reference
// to a caller's temporary could dangle by then.
engine::Task SocialShareHelper::Share(std::string imagePath) {
    engine::ShareRequest request{text, URL, std::move(imagePath)};
    if (GetDeviceLanguage() == "English") {
        request.text = text_en;
        request.url = URL_en;
    }
    co_await engine::Delay{1.0};
    ShowToast(engine::ShareSheet::Current().Share(request));
}

engine::Task SocialShareHelper::PrepareShare(std::function<void()> callback) {
    const std::string path = screenshotImagePath();
    std::error_code ec;
    // An old capture must go first, or the loop below would find it at once and the callback would
    // run with the previous picture.
    std::filesystem::remove(path, ec);  // a missing file is no error
    engine::ScreenCapture::CaptureScreenshot(path);
    double waited = 0.0;
    // The error code overload does not throw: a failed check counts as "not there yet" and is
    // tried again next frame until the limit. At a steady 60 frames a second that is about 300
    // tries.
    while (!std::filesystem::exists(path, ec)) {
        waited += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
        // Reaching the limit only ends the wait. The callback still runs, so it must not take the
        // file's existence for granted.
        if (waited >= CaptureTimeLimitSeconds) {
            engine::Log::Warning("SocialShareHelper: the screenshot did not appear within 5 s: " + path);
            break;
        }
    }
    co_await engine::EndOfFrame{};
    co_await engine::Delay{1.0};
    // Run once, after the waits: the sheet opens once a press.
    if (callback) callback();
}

void SocialShareHelper::ShowToast(const engine::ShareOutcome& outcome) {
    // Stored before the toast checks, so it is kept even without a toast. An outcome without a
    // saved picture leaves the earlier path in place.
    if (outcome.savedPicture) _savedPicture = outcome.savedPicture;
    engine::Text* toast = _toastText.Get();
    if (!toast || !outcome.textCopied || !outcome.savedPicture) return;
    std::string note = _localize ? _localize->GetText("ShareSavedToastText") : std::string();
    toast->SetText(note.empty() ? "Saved to Pictures, text copied" : note);
    toast->GetGameObject().SetActive(true);
    engine::StartCoroutine(*this, HideToastLater(toast));
}

engine::Task SocialShareHelper::HideToastLater(engine::Text* toast) {
    // Each toast takes a number, and only the newest may hide the text. With 2.5 seconds and
    // shares at 0 s and 1 s, the first timer wakes at 2.5 s, sees 1 against 2 and does nothing;
    // the second hides the toast at 3.5 s.
    const int show = ++_toastShows;
    engine::Ref<engine::Text> kept(toast);
    co_await engine::Delay{toastSeconds};
    // A later share keeps its own toast up for its full time.
    if (show == _toastShows)
        if (engine::Text* t = kept.Get()) t->GetGameObject().SetActive(false);
}

}  // namespace Aquarium::Framework
