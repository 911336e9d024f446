#pragma once
// The house-advert client: once a launch, when it starts, it counts the launch, asks the house-
// advert server for an advert record ("appinfo"), decides by the record's rules whether to show
// it, fetches its picture ("appimage/<id>") and shows the dialog. On a launch on which the review
// prompt is due the prompt is shown instead, and the launch is neither counted nor sent.
//
// Both requests are awaited on the frame loop; no frame waits on the network. Every failure is
// one Info line (the server's words escaped) and nothing is shown.
//
// The desktop game has no house-advert server of its own: the client asks one only where a
// tester has configured it, by the environment variable ONDELLE_HOUSE_AD_URL or, failing that,
// by the first line of the file "house-ad-url" in the data folder (a base address such as
// "http://127.0.0.1:3000/"). Otherwise a launch sends nothing, counts nothing and logs nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/AppInfo.h"
#include "game/framework/ConnectionMode.h"

namespace engine {
class Button;
class Image;
class Preferences;
class Text;
class Texture2D;
class UiTexture;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}
namespace VelmarFramework {
class Review;
}

namespace VelmarFramework::OwnAd {

class HttpClient : public engine::Component {
public:
    static constexpr const char* HouseAd_LaunchAppCountKey = "HouseAd_LaunchAppKey";
    static constexpr const char* HouseAd_LastDisplayOwnAdTimeKey = "HouseAd_BeforeDisplayTimerKey";
    /// Stands in for an absent last-appearance time: the first eligible launch always passes.
    static constexpr const char* NeverShownTime = "1999/01/01 12:34:56";
    /// Where a tester configures the local server's base address (see above).
    static constexpr const char* BaseUrlVariable = "ONDELLE_HOUSE_AD_URL";
    static constexpr const char* BaseUrlFileName = "house-ad-url";
    static constexpr const char* DefaultProductionBaseUrl = "https://ondelle.example.org/house-ad/";

    // Settings, set in the scene.
    engine::Ref<engine::GameObject> _touchGuardPanel;
    engine::Ref<engine::GameObject> _dialog;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Button> _yesButton;
    engine::Ref<engine::Button> _noButton;
    engine::Ref<engine::Text> _yesButtonText;
    engine::Ref<engine::Text> _noButtonText;
    std::string BundleIdentifier;
    /// Required: the review prompt that takes the launch when it is due.
    engine::Ref<Review> _review;
    ConnectionMode _connectionMode = ConnectionMode::Local;
    bool IsDebugMode = false;
    std::string _debugOS;
    engine::Ref<engine::Button> _debugRequestButton;  // optional
    engine::Ref<engine::Text> _debugRemoteText;       // optional
    /// The servers' base addresses, each ending in "/". An empty local address is looked up
    /// with ConfiguredBaseUrl at start; when none is configured the client stays quiet.
    std::string localBaseUrl;
    std::string productionBaseUrl = DefaultProductionBaseUrl;

protected:
    void Inject(engine::Container& container) override;
    /// Hides the dialog and the touch guard.
    void Awake() override;
    /// Gives the launch to the review prompt when it is due; otherwise counts it and asks the server.
    void Start() override;

public:
    /// The app-information address, query values percent-encoded.
    [[nodiscard]] std::string GetAppInfoUrl() const;
    /// The picture address of the last record.
    [[nodiscard]] std::string GetAppTextureUrl() const;
    /// "Android", "iOS" or "Unknown"; in debug mode a non-empty _debugOS.
    [[nodiscard]] std::string GetOs() const;
    /// The display rule for the last record; the first rule that applies decides.
    [[nodiscard]] bool ShouldDisplayOwnAd();
    /// Whether more than display_time minutes passed since the last appearance.
    [[nodiscard]] bool IsElapsedLastLaunchFromDisplayOwnAdTime();
    /// Fills and shows the dialog and records the time of this appearance.
    void ShowOwnAdDialog(const engine::Texture2D& texture);

    /// The configured base address (the variable first, then the file in dataFolder), ending in
    /// "/"; empty when none is configured or it is not an http(s) address (said in one Info line).
    [[nodiscard]] static std::string ConfiguredBaseUrl(const std::filesystem::path& dataFolder);

    /// The server writes line breaks as a backslash and an n; spaces become no-break spaces so
    /// that the widgets break lines only where the server asked.
    [[nodiscard]] static std::string ToDialogText(std::string text);
    /// A UI picture of the whole texture.
    [[nodiscard]] static std::shared_ptr<engine::UiTexture> ToUiTexture(const engine::Texture2D& texture);

    /// The last record read; empty until the first good reply.
    [[nodiscard]] const std::optional<AppInfo>& CurrentAppInfo() const { return _appInfo; }
    /// Replaces the record the rules read, as a reply would (tests).
    void SetAppInfo(AppInfo info) { _appInfo = std::move(info); }
    void SetPreferences(engine::Preferences& preferences) { _preferences = &preferences; }

    void OnYesButton();
    void OnNoButton();

private:
    engine::Task RequestAppInfo();
    engine::Task RequestAppTexture();
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] std::string LanguageName() const;
    void StartRequest();

    engine::Preferences* _preferences = nullptr;
    engine::Ref<Aquarium::Framework::Localize> _localize;
    std::optional<AppInfo> _appInfo;
};

}  // namespace VelmarFramework::OwnAd
