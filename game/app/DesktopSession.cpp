/*
 * Ties desktop input, the sleep timer and the saved preferences to the running game, one step per
 * frame. Attach has to come first, since Frame returns false at once without a runtime. In a frame
 * the shortcuts act first, then a finished reduced-motion answer goes into the viewing settings,
 * and then the sleep timer's step sets the volume fade and may switch the footer to appreciation
 * mode. The screen saver is updated after that, so it sees a mode change made in the same frame.
 */
#include "game/app/DesktopSession.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "game/app/Shortcuts.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/ViewingSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's reduced-motion setting (the system's, as the browser passes it on): 1 or 0, or
// -1 where the page cannot ask.
EM_JS(int, BrowserPrefersReducedMotion, (), {
    if (typeof matchMedia != 'function') return -1;
    return matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
#endif

namespace Aquarium::App {
namespace {

using Presentation::FooterMenuPresenter;

FooterMenuPresenter* Footer(engine::Runtime& rt) { return rt.FindObjectOfType<FooterMenuPresenter>(); }

bool InAppreciationMode(engine::Runtime& rt) {
    FooterMenuPresenter* footer = Footer(rt);
    return footer && footer->CurrentMode() == FooterMenuPresenter::Mode::Appreciation;
}

// Dims to the tank alone as the skin button does, so the mode's own rules (the touch guard) apply.
void EnterAppreciationMode(engine::Runtime& rt) {
    FooterMenuPresenter* footer = Footer(rt);
    // Acts only from Normal, so any other mode is left as it is; without a footer in the scene
    // nothing happens.
    if (footer && footer->CurrentMode() == FooterMenuPresenter::Mode::Normal) footer->EnterAppreciationMode();
}

// The player pressed, touched, scrolled or typed this frame.
bool PlayerActivity() {
    using engine::Input;
    // Only the frame in which a finger lands counts; one that rests or moves does not.
    for (const engine::Touch& t : Input::Touches())
        if (t.phase == engine::TouchPhase::Began) return true;
    return Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2) ||
           Input::MouseScrollDelta() != 0.0f || Input::AnyKeyDown();
}

}  // namespace

std::optional<bool> ReadDesktopReducedMotion() {
    // timeout keeps a hung settings daemon from holding the game's exit.
    std::FILE* pipe =
        ::popen("timeout 2 gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "re");
    if (!pipe) return std::nullopt;
    std::array<char, 64> buffer{};
    std::string out;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    const int status = ::pclose(pipe);
    // timeout exits with 124 when the two seconds run out and the shell with 127 for a missing
    // command, so both count as no answer.
    if (status != 0) return std::nullopt;
    // The setting allows animations while the result asks to reduce them, so the value flips:
    // "false" returns true. Comparing only the start of the text tolerates the newline after the
    // word.
    if (out.rfind("false", 0) == 0) return true;
    if (out.rfind("true", 0) == 0) return false;
    return std::nullopt;
}

DesktopSession::DesktopSession(const std::filesystem::path& dataDir, engine::Preferences& prefs)
    : _prefs(prefs), _raise(dataDir) {
    // A request left by a launch while no game was running is stale.
    (void)_raise.Poll();
}

DesktopSession::~DesktopSession() {
    // The future is invalid if nothing was asked or Frame already took the answer, and waiting on
    // an invalid future is undefined.
    if (_desktopHint.valid()) _desktopHint.wait();
}

std::optional<engine::WindowRect> DesktopSession::SavedWindow() {
    try {
        // Width and height decide whether a window was saved; a missing x or y falls back to 0.
        if (!_prefs.HasKey(WindowWidthKey) || !_prefs.HasKey(WindowHeightKey)) return std::nullopt;
        engine::WindowRect r{_prefs.GetInt(WindowXKey, 0), _prefs.GetInt(WindowYKey, 0),
                             _prefs.GetInt(WindowWidthKey, 0), _prefs.GetInt(WindowHeightKey, 0)};
        // Each side must lie in 1..16384: 1280 x 0 counts as no saved window, 16384 x 16384 still
        // passes.
        if (r.w <= 0 || r.h <= 0 || r.w > 16384 || r.h > 16384) return std::nullopt;
        return r;
    } catch (const engine::WrongTypeError&) {
        return std::nullopt;
    }
}

bool DesktopSession::SavedFullscreen() {
    try {
        return _prefs.GetInt(FullscreenKey, 0) != 0;
    } catch (const engine::WrongTypeError&) {
        return false;
    }
}

void DesktopSession::AskDesktopForReducedMotion() {
    if (_desktopHint.valid()) return;
#ifdef __EMSCRIPTEN__
    // A page has no thread to wait on, and needs none: the browser answers the query at once.
    std::promise<std::optional<bool>> answer;
    const int reduced = BrowserPrefersReducedMotion();
    // -1 becomes no answer, 0 false and 1 true. The future is ready at once, so Frame takes it up
    // just like the thread's result.
    answer.set_value(reduced < 0 ? std::nullopt : std::optional<bool>(reduced != 0));
    _desktopHint = answer.get_future();
#else
    _desktopHint = std::async(std::launch::async, ReadDesktopReducedMotion);
#endif
}

void DesktopSession::Attach(engine::Runtime& runtime, engine::Platform* platform, engine::AudioMixer* mixer) {
    _runtime = &runtime;
    _platform = platform;
    _volume.Attach(mixer);
    runtime.Service<Presentation::ViewingSettings>().Load(_prefs);
}

bool DesktopSession::Frame(float dt) {
    if (!_runtime) return false;
    const Shortcuts keys = Shortcuts::Read();
    if (keys.toggleMute) _volume.ToggleMute();
    if (_platform && keys.toggleFullscreen) _platform->SetFullscreen(!_platform->IsFullscreen());

    auto& viewing = _runtime->Service<Presentation::ViewingSettings>();
    // The zero wait only polls, so a slow answer never stalls the frame. get() leaves the future
    // invalid, so an answer is applied once; an empty one leaves the viewing settings untouched.
    if (_desktopHint.valid() && _desktopHint.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        if (std::optional<bool> reduced = _desktopHint.get()) viewing.SetDesktopHint(*reduced);
    }
    // Passed on before every Update, so a changed setting counts from this frame.
    _sleep.SetMinutes(viewing.SleepMinutes());
    const SleepTimer::Step sleep = _sleep.Update(dt, PlayerActivity());
    _volume.SetFade(sleep.fade);
    if (sleep.dimNow) {
        engine::Log::Info("sleep timer: the music fades out and the screen dims");
        EnterAppreciationMode(*_runtime);
    }

    if (_platform) {
        _platform->UpdateScreenSaver(InAppreciationMode(*_runtime));
        if (_raise.Poll()) _platform->Raise();
    }
    return keys.quit;
}

void DesktopSession::WhileSuspended() {
    if (_platform && _raise.Poll()) _platform->Raise();
}

void DesktopSession::RememberWindow() {
    if (!_platform || _platform->IsHeadless()) return;
    const engine::WindowRect r = _platform->NormalBounds();
    auto batch = _prefs.BeginTransaction("the window's place");
    // With empty bounds the place saved earlier stays, while the fullscreen flag is still written.
    if (r.w > 0 && r.h > 0) {
        _prefs.SetInt(WindowXKey, r.x);
        _prefs.SetInt(WindowYKey, r.y);
        _prefs.SetInt(WindowWidthKey, r.w);
        _prefs.SetInt(WindowHeightKey, r.h);
    }
    _prefs.SetInt(FullscreenKey, _platform->IsFullscreen() ? 1 : 0);
    batch.Commit();
}

}  // namespace Aquarium::App
