/*
 * Runs the house advert as a chain from launch to answer: Start, StartRequest, RequestAppInfo, the
 * display rules, RequestAppTexture and ShowOwnAdDialog, several of which can end it. They share
 * _appInfo, which has to be stored before the rules, the picture address and the dialog read it.
 * Two preference values link one launch to the next: the launch count, written before the request
 * goes out, and the time of the last appearance, written when the dialog is shown. Both are read
 * back by the display rules. Either answer deactivates the whole object.
 */
#include "game/framework/HttpClient.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/async/CoroutineScheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/device/LinkOpener.h"
#include "engine/di/Container.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ImageRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/FileSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"
#include "game/framework/Localize.h"
#include "game/framework/Review.h"

namespace VelmarFramework::OwnAd {
namespace {

// Scene references may be unset, so an empty one is skipped rather than dereferenced.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* object = go.Get()) object->SetActive(active);
}

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty: it would match at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "GetAppInfo Error" and the like are followed by the request's own words, which may quote the
// server: escaped, so that they cannot drive the terminal or forge a log line.
std::string ErrorText(long status, const std::string& errorText) {
    if (!errorText.empty()) return engine::Printable(errorText);
    // With no error text, a status of 404 gives "HTTP 404" and a status of 0 gives "no reply".
    return status ? "HTTP " + std::to_string(status) : std::string("no reply");
}

// How much of a reply the log shows: enough to tell one record from another.
constexpr size_t LoggedReplyBytes = 160;

}  // namespace

// Only empty members are resolved, so a store handed over earlier through SetPreferences is kept.
void HttpClient::Inject(engine::Container& container) {
    if (!_preferences) _preferences = container.TryResolve<engine::Preferences>();
    if (!_localize) _localize = container.TryResolve<Aquarium::Framework::Localize>();
}

void HttpClient::Awake() {
    SetActive(_dialog, false);
    SetActive(_touchGuardPanel, false);
}

// A launch stopped by one of the early returns is neither counted nor requested. The count has to
// be stored before StartRequest, because ShouldDisplayOwnAd reads it back from the preferences.
void HttpClient::Start() {
    // The dialog's own buttons work whenever it is shown, whatever the start below decides.
    if (engine::Button* yes = _yesButton.Get()) Own(yes->OnClick().Subscribe([this](auto&) { OnYesButton(); }));
    if (engine::Button* no = _noButton.Get()) Own(no->OnClick().Subscribe([this](auto&) { OnNoButton(); }));
    Review* review = _review.Get();
    if (!review) {
        engine::Log::Error("HttpClient: _review is not set; the house advert needs the review prompt");
        return;
    }
    if (review->ShouldRequest()) {
        review->Request();
        return;
    }
    if (!_preferences) {
        engine::Log::Error("HttpClient: no preferences store; bind engine::Preferences in the project container");
        return;
    }
    // Only the local mode looks up an address, and one set in the scene wins. The file is sought
    // in the data root or, when that is empty, in the folder that holds the preferences file.
    if (_connectionMode == ConnectionMode::Local && localBaseUrl.empty())
        localBaseUrl = ConfiguredBaseUrl(engine::FileSystem::Current().DataRoot().empty()
                                             ? _preferences->Path().parent_path()
                                             : engine::FileSystem::Current().DataRoot());
    if (BaseUrl().empty()) return;  // no server: a player's start asks nobody
    const std::int32_t count = _preferences->GetInt(HouseAd_LaunchAppCountKey, 0) + 1;
    _preferences->SetInt(HouseAd_LaunchAppCountKey, count);
    // Flushed before the request starts, so the count does not depend on how the request ends.
    _preferences->Flush();
    engine::Log::Info("Start launch_count=" + std::to_string(count));

    if (engine::Button* debugButton = _debugRequestButton.Get()) {
        debugButton->GetGameObject().SetActive(IsDebugMode);
        // The Yes and No buttons deactivate this object, so a repeated request activates it first.
        // It goes straight to StartRequest and leaves the launch count alone.
        if (IsDebugMode)
            Own(debugButton->OnClick().Subscribe([this](auto&) {
                GetGameObject().SetActive(true);
                StartRequest();
            }));
    }
    if (_connectionMode != ConnectionMode::Production)
        if (engine::Text* remote = _debugRemoteText.Get()) {
            remote->GetGameObject().SetActive(true);
            // The text reads "Connected to: Local".
            remote->SetText("接続先:Local");
        }
    StartRequest();
}

void HttpClient::StartRequest() { engine::StartCoroutine(*this, RequestAppInfo()); }

// Empty means that there is no server to ask, and Start then stops before counting. The other
// methods append their path directly, so a non-empty address must end in "/".
std::string HttpClient::BaseUrl() const {
    return _connectionMode == ConnectionMode::Production ? productionBaseUrl : localBaseUrl;
}

std::string HttpClient::ConfiguredBaseUrl(const std::filesystem::path& dataFolder) {
    std::string base, from;
    // A variable that is set and not empty decides alone: if its value is refused below, the file
    // is not tried.
    if (const char* variable = std::getenv(BaseUrlVariable); variable && *variable) {
        base = variable;
        from = BaseUrlVariable;
    } else {
        const std::filesystem::path file = dataFolder / BaseUrlFileName;
        std::error_code ec;
        // Having no file is the ordinary case and is not logged, unlike a file that cannot be
        // read.
        if (!std::filesystem::exists(file, ec)) return {};
        try {
            base = engine::ReadDataFile(file.string(), 4096);
        } catch (const engine::DataFileError& e) {
            engine::Log::Info(std::string("HttpClient: no house adverts: ") + e.what());
            return {};
        }
        // Cuts at the first line end of either style; without one, find_first_of gives npos and
        // the whole text stays.
        base = base.substr(0, base.find_first_of("\r\n"));
        from = file.string();
    }
    while (!base.empty() && (base.back() == ' ' || base.back() == '\t')) base.pop_back();
    // Trailing blanks are gone by now, so a space or control character found here lies inside the
    // address and refuses it.
    const bool plain = std::none_of(base.begin(), base.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7f;
    });
    if (!plain || !engine::IsHttpUrl(base)) {
        engine::Log::Info("HttpClient: no house adverts: " + engine::Printable(from) + " holds \"" +
                          engine::Printable(base) + "\", not an http or https address");
        return {};
    }
    // back() needs a non-empty string; an empty base has already been turned away as not being an
    // http address.
    if (base.back() != '/') base += '/';
    return base;
}

std::string HttpClient::LanguageName() const {
    // The component's answer comes first because the program can set its language source; the
    // environment serves only when there is no component.
    if (const Aquarium::Framework::Localize* localize = _localize.Get()) return localize->SystemLanguage();
    return Aquarium::Framework::Localize::LanguageNameFromEnvironment();
}

std::string HttpClient::GetAppInfoUrl() const {
    // Encoded, unlike the server's own clients: a setting or a language name with "&" or a
    // space would otherwise change the query.
    return BaseUrl() + "appinfo?bundle_identifier=" + engine::PercentEncode(BundleIdentifier) +
           "&os=" + engine::PercentEncode(GetOs()) + "&lang=" + engine::PercentEncode(LanguageName());
}

std::string HttpClient::GetAppTextureUrl() const {
    // Without a record the id is empty and the address ends in "appimage/".
    return BaseUrl() + "appimage/" + engine::PercentEncode(_appInfo ? _appInfo->imageid : std::string());
}

std::string HttpClient::GetOs() const {
    if (IsDebugMode && !_debugOS.empty()) return _debugOS;
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return "iOS";
#else
    return "Unknown";
#endif
}

engine::Task HttpClient::RequestAppInfo() {
    // The request is a local of the coroutine, so it outlives the wait and the result read from it
    // stays valid until the coroutine ends.
    auto request = engine::HttpRequest::Get(GetAppInfoUrl());
    co_await request->Wait();
    const engine::HttpResult& result = request->Result();
    if (!result.Succeeded()) {
        // Info: a tester's server being down is no error of the game.
        engine::Log::Info("GetAppInfo Error" + ErrorText(result.status, result.errorText));
        SetActive(_dialog, false);
        co_return;
    }
    // The start of the reply only, escaped: the body is the server's, of any size and content.
    const std::string& body = result.body;
    engine::Log::Info("GetAppInfo received " + std::to_string(body.size()) +
                      " bytes: " + engine::Printable(body.substr(0, LoggedReplyBytes)) +
                      (body.size() > LoggedReplyBytes ? "..." : ""));
    std::string why;
    std::optional<AppInfo> info = AppInfo::Parse(body, &why);
    // A reply that does not parse leaves the record of an earlier reply in place.
    if (!info) {
        engine::Log::Info("GetAppInfo reply not read: " + engine::Printable(why));
        co_return;
    }
    // Stored before the rules run, since they and GetAppTextureUrl read the member and not the
    // reply.
    _appInfo = std::move(info);
    if (!ShouldDisplayOwnAd()) co_return;
    co_await RequestAppTexture();
}

bool HttpClient::ShouldDisplayOwnAd() {
    // Debug mode skips every rule, including the launch count and the waiting time.
    if (IsDebugMode) return true;
    if (!_appInfo) return false;
    // Parse() has checked that these read as numbers.
    if (AppInfo::ReadInteger(_appInfo->is_open).value_or(0) == 0) {
        // The message says that the display setting is off.
        engine::Log::Info("表示設定が off になっている");
        return false;
    }
    // Without a store the count is taken as 0, so a record that asks for one launch or more is not
    // shown.
    const long long launches = _preferences ? _preferences->GetInt(HouseAd_LaunchAppCountKey, 0) : 0;
    const long long first = AppInfo::ReadInteger(_appInfo->start_show_launch_count).value_or(0);
    // The limit itself passes: with start_show_launch_count at 3, launches 1 and 2 are refused and
    // launch 3 goes on to the time rule.
    if (launches < first) {
        engine::Log::Info("launch_app_count=" + std::to_string(launches) +
                          ", start_show_launch_count=" + std::to_string(first));
        return false;
    }
    return IsElapsedLastLaunchFromDisplayOwnAdTime();
}

bool HttpClient::IsElapsedLastLaunchFromDisplayOwnAdTime() {
    std::string stored = NeverShownTime;
    if (_preferences && _preferences->HasKey(HouseAd_LastDisplayOwnAdTimeKey))
        stored = _preferences->GetString(HouseAd_LastDisplayOwnAdTimeKey, NeverShownTime);
    // Read as local time, to be compared with the clock's Now(), whose text ShowOwnAdDialog
    // stores.
    std::optional<engine::DateTime> last = engine::DateTime::TryParse(stored, engine::DateTimeKind::Local);
    if (!last) {
        // Counted as never shown, so that one bad text does not stop the adverts for good.
        engine::Log::Warning("HttpClient: the last house-advert time \"" + stored +
                             "\" does not read as a date; taken as never shown");
        // NeverShownTime must itself read as a date, because the result is dereferenced below
        // without another check.
        last = engine::DateTime::TryParse(NeverShownTime, engine::DateTimeKind::Local);
    }
    const double minutes = (engine::Clock::Current().Now() - *last).TotalMinutes();
    const std::string& displayTime = _appInfo ? _appInfo->display_time : AppInfo{}.display_time;
    // Strictly more: with a display_time of 30, exactly 30 minutes is still too soon and 30.5
    // passes. A clock set back before the stored time gives negative minutes, which do not pass a
    // limit of 0 or more.
    if (minutes > AppInfo::ReadNumber(displayTime).value_or(0.0)) return true;
    // The message says that the advert is not shown because that many minutes have not passed.
    engine::Log::Info(engine::Printable(displayTime) + "分、時間が経過してないので表示しない");
    return false;
}

engine::Task HttpClient::RequestAppTexture() {
    engine::Log::Info("GetAppTexture");
    const std::string url = GetAppTextureUrl();
    engine::Log::Info("GetAppTexture url = " + url);
    auto request = engine::ImageRequest::Get(url);
    co_await request->Wait();
    const engine::ImageResult& result = request->Result();
    if (!result.Succeeded()) {
        engine::Log::Info("GetAppTexture Error" + ErrorText(result.status, result.errorText) + ", url=" + url);
        SetActive(_dialog, false);
        co_return;
    }
    // The dialog is opened only once the picture is there, so a failed download does not use up
    // the waiting time.
    ShowOwnAdDialog(*result.texture);
}

// The picture and texts are filled in before the dialog is activated, so it does not appear with
// the previous advert's content.
void HttpClient::ShowOwnAdDialog(const engine::Texture2D& texture) {
    SetActive(_touchGuardPanel, true);
    if (engine::Image* image = _image.Get()) image->SetTexture(ToUiTexture(texture));
    const AppInfo info = _appInfo.value_or(AppInfo{});
    if (engine::Text* title = _titleText.Get()) title->SetText(ToDialogText(info.title));
    if (engine::Text* description = _descriptionText.Get()) description->SetText(ToDialogText(info.description));
    if (engine::Text* yes = _yesButtonText.Get()) yes->SetText(info.yes_button_text);
    if (engine::Text* no = _noButtonText.Get()) no->SetText(info.no_button_text);
    SetActive(_dialog, true);
    if (_preferences) {
        // The time is taken when the dialog appears, not when it is answered, so an advert left
        // unanswered also starts the waiting time.
        _preferences->SetString(HouseAd_LastDisplayOwnAdTimeKey, engine::Clock::Current().Now().ToString());
        _preferences->Flush();
    }
}

// A reply text of Play now\nFree, with the backslash and n as two characters, becomes "Play", a
// no-break space, "now", a line break and "Free".
std::string HttpClient::ToDialogText(std::string text) {
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, " ", "\u00A0");
    return text;
}

std::shared_ptr<engine::UiTexture> HttpClient::ToUiTexture(const engine::Texture2D& texture) {
    // The texture keeps its bottom row first, the UI picture its top row.
    const int width = texture.Width();
    const int height = texture.Height();
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    // Four bytes a pixel; the loop below needs Pixels() to hold at least row * height bytes.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // With a height of 3, output rows 0, 1 and 2 are copied from source rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return engine::UiTexture::FromRgba(width, height, std::move(flipped));
}

void HttpClient::OnYesButton() {
    const std::string url = _appInfo ? _appInfo->url : AppInfo{}.url;
    engine::Log::Info("OpenURL=" + engine::Printable(url));
    // The address comes from the server: only web links are handed to the system.
    if (engine::IsHttpUrl(url))
        engine::LinkOpener::Open(url);
    else
        engine::Log::Warning("HttpClient: not opening \"" + engine::Printable(url) +
                             "\": not an http or https address");
    // Reached for a refused address too, so the answer closes the advert either way.
    GetGameObject().SetActive(false);
}

// Nothing is recorded for a No: the time stored at the appearance already delays the next advert.
void HttpClient::OnNoButton() { GetGameObject().SetActive(false); }

}  // namespace VelmarFramework::OwnAd
