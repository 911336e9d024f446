#pragma once
// Shares a picture of the aquarium: PrepareShare captures the screen to "screenshot2.png" in the
// data folder and waits (at most 5 s) for the file; Share then opens the share sheet with the
// text and link of the device's language. One press of the screenshot button runs the capture
// once and its callback once, so it opens one share sheet. Two presses in a row both run and
// share the same file. When the sheet saved a copy of the picture, the toast that says so also
// offers to open that copy.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "game/util/SingletonComponent.h"

namespace engine {
class Button;
class Text;
struct ShareOutcome;
}  // namespace engine
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Framework {

class SocialShareHelper : public SingletonComponent<SocialShareHelper> {
public:
    static constexpr const char* FullTypeName = "Aquarium.Framework.SocialShareHelper";
    static constexpr const char* ScreenshotFileName = "screenshot2.png";
    /// The longest wait for the capture to appear.
    static constexpr double CaptureTimeLimitSeconds = 5.0;

    // Settings, set in the scene.
    std::string text = "『Ondelle』で撮影しました";
    std::string URL = "https://ondelle.example.org/ja/";
    std::string text_en = "Taken with Ondelle";
    std::string URL_en = "https://ondelle.example.org/en/";
    /// The small note that says where the picture went; optional.
    engine::Ref<engine::Text> _toastText;
    double toastSeconds = 2.5;
    /// A button on the toast that opens the saved picture; optional.
    engine::Ref<engine::Button> _toastOpenButton;

protected:
    void Inject(engine::Container& container) override;
    /// Wires the toast's open button.
    void Start() override;

public:
    /// The capture's path: the data folder followed by "/screenshot2.png".
    [[nodiscard]] std::string screenshotImagePath() const;
    /// The promotional picture among the shipped assets.
    [[nodiscard]] std::string shareFriendImagePath() const;

    /// Starts PrepareShare with the callback.
    void PrepareShareScreenshot(std::function<void()> callback = {});
    /// Starts Share with the capture.
    void ShareScreenshot();
    /// Starts Share with the promotional picture.
    void ShareFriend();
    /// "Japanese" on a Japanese device, "English" on every other.
    [[nodiscard]] std::string GetDeviceLanguage() const;

    /// Picks text and link by language, waits a second, opens the share sheet.
    engine::Task Share(std::string imagePath);
    /// Deletes an earlier capture, captures the screen and waits for the file (at most 5 s),
    /// then to the end of the frame and one second more, and runs the callback once.
    engine::Task PrepareShare(std::function<void()> callback);

    /// Opens the picture the last share saved in the desktop's viewer; nothing when none was saved.
    void OpenSavedPicture();

    /// The data folder (normally the preferences' folder).
    void SetPersistentDataPath(std::filesystem::path path) { _persistentDataPath = std::move(path); }
    /// Where the language comes from (normally the scene's Localize).
    void SetLocalize(Localize* localize);

private:
    void ShowToast(const engine::ShareOutcome& outcome);
    engine::Task HideToastLater(engine::Text* toast);

    std::filesystem::path _persistentDataPath;
    engine::Ref<Localize> _localize;
    std::optional<std::filesystem::path> _savedPicture;
    int _toastShows = 0;
};

}  // namespace Aquarium::Framework
