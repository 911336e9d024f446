#pragma once
// What a desktop window adds to the game, frame by frame: the shortcuts (Ctrl+Q, F11 / Alt+Enter,
// M), a second launch's request to be shown, the screen saver (held off only while the tank is
// watched in appreciation mode), the sleep timer's fade and dim, and the window remembered in the
// preferences for the next start.
#include <filesystem>
#include <future>
#include <optional>

#include "engine/platform/WindowPlacement.h"
#include "game/app/MasterVolume.h"
#include "game/app/RaiseRequest.h"
#include "game/app/SleepTimer.h"

namespace engine {
class AudioMixer;
class Platform;
class Preferences;
class Runtime;
}  // namespace engine

namespace Aquarium::App {

class DesktopSession {
public:
    static constexpr const char* WindowXKey = "WindowX";
    static constexpr const char* WindowYKey = "WindowY";
    static constexpr const char* WindowWidthKey = "WindowWidth";
    static constexpr const char* WindowHeightKey = "WindowHeight";
    static constexpr const char* FullscreenKey = "WindowFullscreen";

    DesktopSession(const std::filesystem::path& dataDir, engine::Preferences& prefs);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// The window remembered from the last run, if any, and whether it was fullscreen.
    [[nodiscard]] std::optional<engine::WindowRect> SavedWindow();
    [[nodiscard]] bool SavedFullscreen();

    /// Starts asking the desktop whether it wants reduced motion (in the background: the answer
    /// is taken up by a later frame). Windowed runs only.
    void AskDesktopForReducedMotion();

    /// Connects the sound and the window (either may be null: headless runs have no window to
    /// change) once the runtime exists; loads the viewing settings.
    void Attach(engine::Runtime& runtime, engine::Platform* platform, engine::AudioMixer* mixer);
    /// One frame's work after the events, with the frame's game time. True when the player asked to quit.
    bool Frame(float dt);
    /// While the window is minimised (no frames run): still answers a second launch.
    void WhileSuspended();
    /// Writes the window's place and fullscreen state to the preferences.
    void RememberWindow();

    [[nodiscard]] MasterVolume& Volume() { return _volume; }

private:
    engine::Preferences& _prefs;
    RaiseRequest _raise;
    MasterVolume _volume;
    SleepTimer _sleep;
    engine::Runtime* _runtime = nullptr;
    engine::Platform* _platform = nullptr;
    std::future<std::optional<bool>> _desktopHint;
};

/// The desktop's own reduced-motion hint: GNOME's "enable-animations" false means reduced. Runs
/// gsettings (given at most two seconds); nothing when there is no answer.
std::optional<bool> ReadDesktopReducedMotion();

}  // namespace Aquarium::App
