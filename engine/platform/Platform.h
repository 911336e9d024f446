#pragma once
// The SDL2 window with its OpenGL 3.3 core (or ES 3.0) context, the event pump and the frames around
// Runtime::Step. Headless runs use SDL's offscreen video driver (and the dummy audio driver): no
// window appears, yet the frame is rendered into the same kind of framebuffer, so captures and
// pixels match a windowed run.
//
// A frame is a call its host makes (RunFrame): a browser's or an activity's frame callback, or
// the desktop's blocking loop (Run), which is one such caller and adds only the waits between
// frames. Each RunFrame: Input::NewFrame -> every pending SDL event, first to the event capturers
// (the debug panel), then translated to Input::ProcessEvent (window events also become
// Screen::SetSize, pause/resume and quit requests) -> beforeStep(frame) -> runtime.Step(dt) ->
// onAdvance(dt) -> screenshot of the last frame if asked -> present. Once the frame limit is
// reached or a quit was requested, the caller ends the frames with EndFrames (runtime.Shutdown()).
//
// Pacing belongs to the blocking caller (WaitAfter): a window never runs above 60 fps, 30 while it
// is not focused (the game and its music go on); once nothing has been touched for a few seconds,
// half that (FramePacer), back to the full rate at the next input (the pointer merely passing over
// the window is none, unless the game steers with it); minimised or hidden, the game is
// paused and no frame is stepped or drawn until it is back. Headless runs wait for the GPU to finish
// each frame, so queued frames cannot pile up in memory; with a fixed time step they run as fast as
// they can, otherwise at the window's 60 fps.
#include <chrono>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/reactive/Subscription.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SceneRenderer;
class Runtime;
class SdlEventCapturer;

/// The kind of OpenGL context the window gets: 3.3 core, or ES 3.0 (what WebGL 2 and phones have).
enum class GlContextKind { Core, Es };

/// "core" or "es3" (as in ONDELLE_GL and --gl); nothing for any other text.
[[nodiscard]] std::optional<GlContextKind> ParseGlContextKind(std::string_view text);

/// What one RunFrame did, for its caller.
enum class FrameOutcome {
    Shown,      // a frame was stepped and presented: wait for the next one's start
    Suspended,  // minimised or hidden: nothing was stepped or drawn, the game is paused
    Finished,   // the last frame is done (frame limit or quit request): call EndFrames
};

struct PlatformOptions {
    bool headless = false;
    /// Nothing: the kind ONDELLE_GL names ("core" or "es3"), core when it is unset or empty.
    std::optional<GlContextKind> glContext;
    int width = 540;  // window size in screen coordinates
    int height = 960;
    /// A windowed run without a size asked for: fit the window to its display (WindowPlacement),
    /// or bring back `savedWindow` where it still lies on a display. Otherwise width x height.
    bool fitToDisplay = false;
    std::optional<WindowRect> savedWindow;
    bool fullscreen = false;      // windowed runs: start fullscreen on the window's display
    long long frameLimit = 0;     // frames to run; 0 = until a quit is requested
    float fixedDeltaTime = 0.0f;  // seconds per frame; 0 = real elapsed time, clamped
    float maxDeltaTime = 0.1f;    // clamp of real elapsed time (a stall is not a leap in game time)
    std::string iconPath;         // the window's icon (a BMP); empty or missing: the window manager's own
    std::string screenshotPath;   // PNG of the last frame, written before Run returns
    bool vsync = true;            // windowed runs only
    /// Hidden contexts beside the main one on which the renderer compiles a frame's first draws
    /// side by side (see GlWarmUp); 0 for none.
    int warmUpContexts = 0;
    /// A file where a run that made them notes the driver and game they compiled for; a later start
    /// that finds the same there makes none (the driver's shader cache already holds those draws;
    /// helpers would only repeat what the main context then finds there). Empty: nothing noted.
    std::string warmUpRecord;
    std::string title = "Ondelle";
    std::string programName = "ondelle";  // prefix of the failure lines
    /// Called before each Step with the frame's index (0-based): scripted input goes in here.
    std::function<void(long long frame)> beforeStep;
    /// Called after each Step with the game time it advanced (the program's manual clock follows it).
    std::function<void(float dt)> onAdvance;
    /// Called when the application goes to the background (true) or comes back (false), after
    /// the components have heard it: the audio device pauses here.
    std::function<void(bool paused)> onPause;
    /// Called every tenth of a second or so while the window is minimised and no frame runs.
    std::function<void()> whileSuspended;
    /// Asked before each paced wait: the most frames a second the game wants just now (0: no
    /// wish). It only ever lowers the pace.
    std::function<double()> frameRateCap;
    /// How long a window runs at the full rate after the last input before it slows down.
    FramePacer::Clock::duration quietAfter = FramePacer::QuietAfter;
};

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Opens the window (or the offscreen surface), the GL context and the renderer. Returns the
    /// one-line reason when it cannot, e.g. "ondelle: cannot open a window (No available video
    /// device); run with --headless to play without one"; nothing on success.
    [[nodiscard]] std::optional<std::string> Init(const PlatformOptions& options);

    /// The desktop's blocking loop: BeginFrames, then RunFrame and WaitAfter until the frame limit
    /// or a quit request, then EndFrames. Returns EndFrames' exit status.
    int Run(Runtime& runtime);

    /// Readies `runtime` for its frames: the screen size and the renderer's hook.
    void BeginFrames(Runtime& runtime);
    /// One whole frame, as described above. It never sleeps: a browser paces itself. Once it says
    /// Finished, later calls do nothing and say Finished again.
    FrameOutcome RunFrame(Runtime& runtime);
    /// The blocking caller's wait after a frame: until the next frame may start (60 fps, 30
    /// unfocused, the game's own cap), or a tenth of a second while suspended.
    void WaitAfter(FrameOutcome outcome);
    /// The quit path: runtime.Shutdown(), then every screenshot still being written. Returns the
    /// exit status: 0, or 1 when the requested screenshot could not be written.
    int EndFrames(Runtime& runtime);
    /// Frames shown since BeginFrames.
    [[nodiscard]] long long FramesShown() const { return _frame; }

    /// Hooks the renderer into the runtime's Render phase (Run does this itself).
    [[nodiscard]] Subscription AttachRenderer(Runtime& runtime);
    /// Pumps this frame's events: Input, window size, pause and quit. Run does this every frame.
    void PumpEvents(Runtime& runtime);
    /// One event as PumpEvents handles it: offered to the capturers in order, then to Input
    /// (marked captured when one took it) and to the window handling.
    void DeliverEvent(const SDL_Event& event, Runtime& runtime);

    /// Adds a consumer that sees every SDL event before the game (the debug panel); later ones
    /// come after earlier ones. It must be removed before it dies.
    void AddEventCapturer(SdlEventCapturer* capturer);
    void RemoveEventCapturer(SdlEventCapturer* capturer);

    /// The kind of the context Init made (meaningful after a successful Init).
    [[nodiscard]] GlContextKind ContextKind() const { return _contextKind; }
    /// Whether the window has the input focus (a headless run always has).
    [[nodiscard]] bool IsFocused() const { return _focused; }
    /// Whether the window is minimised or hidden (a headless surface is hidden from the start and
    /// does not count): no frames are stepped or drawn then, and the game is paused.
    [[nodiscard]] bool IsSuspended() const { return _minimised || (_hidden && !_options.headless); }
    /// Shows the frame drawn so far.
    void Present();

    [[nodiscard]] bool IsFullscreen() const;
    /// Fullscreen on the window's display at the desktop's resolution, or back to the window it was.
    void SetFullscreen(bool fullscreen);
    /// The window's size and place when not fullscreen (what to remember for the next start).
    [[nodiscard]] WindowRect NormalBounds() const { return _normalBounds; }
    /// Brings the window up: restored from minimised and raised over the others where the window
    /// manager allows.
    void Raise();
    /// Whether the screen saver should be held off: only while the window can be seen (not minimised
    /// or hidden), is focused or fullscreen, and shows the tank alone (appreciation mode).
    [[nodiscard]] static bool ScreenSaverHeldOff(bool visible, bool focused, bool fullscreen, bool appreciation);
    /// Applies the rule above with the game's current `appreciation` state; changes the system's
    /// screen saver only when the answer changes.
    void UpdateScreenSaver(bool appreciation);
    [[nodiscard]] bool ScreenSaverIsHeldOff() const { return _screenSaverHeldOff; }

    /// Says a fatal error where a player launching from the desktop menu sees it: with no terminal
    /// on stderr, SDL's message box as well (the caller still writes the line).
    static void ShowFatalError(const std::string& title, const std::string& message);

    [[nodiscard]] bool IsHeadless() const { return _options.headless; }
    [[nodiscard]] SceneRenderer& Renderer() { return *_renderer; }
    /// Size of the drawable surface in pixels (larger than the window on high-DPI screens).
    [[nodiscard]] glm::ivec2 DrawableSize() const;

private:
    void HandleEvent(const SDL_Event& event, Runtime& runtime);
    void UpdateScreenSize();
    /// Where the window goes and its smallest size, on the display it opens on.
    void PlaceWindow(WindowRect& place, WindowRect& minimum) const;
    void RememberBounds();
    void KeepFrameOnScreen();
    void SetPaused(Runtime& runtime, bool paused);
    void UpdateSuspended(Runtime& runtime);
    void WaitForNextFrame();
    /// Whether a key, press, wheel, touch or drag event waits in SDL's queue (a bare pointer move
    /// does not count).
    [[nodiscard]] static bool InputPending();
    void OpenHelperContexts();
    void CloseHelperContexts();
    void Close();

    PlatformOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::vector<std::pair<SDL_Window*, void*>> _helperContexts;  // hidden 1x1 windows and their contexts
    std::string _warmUpKey;                                      // what the warm-up record says once this run ends
    GlContextKind _contextKind = GlContextKind::Core;
    std::unique_ptr<SceneRenderer> _renderer;
    bool _sdlStarted = false;
    bool _paused = false;
    bool _minimised = false;
    bool _hidden = false;
    bool _focused = true;  // a new window is given the focus; SDL only reports changes
    bool _screenSaverHeldOff = false;
    bool _frameChecked = false;
    WindowRect _normalBounds;
    std::vector<SdlEventCapturer*> _capturers;
    FramePacer _pacer;

    // Between BeginFrames and EndFrames.
    Subscription _renderHook;
    long long _frame = 0;
    std::chrono::steady_clock::time_point _lastStep{};
    bool _resumed = false;  // the previous call was suspended: no leap in game time
    bool _finished = false;
    int _status = 0;
};

}  // namespace engine
