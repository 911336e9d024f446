#include "engine/platform/Platform.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEventCapturer.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/gl/GlContext.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps allocations that only its own globals point to. SDL unloads it at shutdown,
// after which the leak checker finds them unreferenced and fails the run. Keeping every library
// loaded until exit leaves them reachable.
int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
    // RTLD_NOLOAD loads nothing new and only finds the library already in memory, on which
    // RTLD_NODELETE then sticks. The handle is dropped on purpose. The main program is listed with
    // an empty name and is skipped.
    if (info->dlpi_name && *info->dlpi_name) ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}
void PinLoadedLibraries() { ::dl_iterate_phdr(PinLibrary, nullptr); }
#else
void PinLoadedLibraries() {}
#endif

// "OpenGL ES 3.2 Mesa ..." -> 32; 0 when the text is not an ES version.
int EsVersion(const char* text) {
    int major = 0, minor = 0;
    if (std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// Whether an event is the player doing something: a key, a press, the wheel, a touch, a drag. The
// pointer merely passing over the window is not (a frame at the quiet rate shows a hover as well);
// the pointer moving something the game steers with it is, which the wait after the frame asks.
bool IsUse(const SDL_Event& e) {
    if (e.type < SDL_KEYDOWN || e.type > SDL_MULTIGESTURE) return false;
    return e.type != SDL_MOUSEMOTION || e.motion.state != 0;
}

// Copies the message, since later SDL calls may overwrite SDL's own buffer.
std::string SdlError() {
    const char* e = SDL_GetError();
    return (e && *e) ? e : "unknown error";
}

}  // namespace

std::optional<GlContextKind> ParseGlContextKind(std::string_view text) {
    if (text == "core") return GlContextKind::Core;
    if (text == "es3") return GlContextKind::Es;
    return std::nullopt;
}

Platform::Platform() = default;

Platform::~Platform() { Close(); }

std::optional<std::string> Platform::Init(const PlatformOptions& options) {
    Close();
    _options = options;
    _pacer.SetQuietAfter(options.quietAfter);
    const std::string& prog = _options.programName;
    _contextKind = GlContextKind::Core;
    if (_options.glContext) {
        _contextKind = *_options.glContext;
    } else if (const char* asked = std::getenv("ONDELLE_GL"); asked && *asked) {
        auto kind = ParseGlContextKind(asked);
        if (!kind) return prog + ": ONDELLE_GL must be core or es3, not \"" + std::string(asked) + "\"";
        _contextKind = *kind;
    }
    const bool es = _contextKind == GlContextKind::Es;
    if (_options.headless) {
        // Must be in place before SDL_Init reads them.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
#if defined(__linux__) && !defined(__ANDROID__)
    // No X or Wayland display and no driver chosen: say so in one line before SDL's probes
    // print their own complaints.
    if (!_options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        return prog + ": cannot open a window (no display found); run with --headless to play without one";
#endif
    // SDL holds the screen saver off for as long as a window exists; the game decides instead.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // An ES context comes through EGL; SDL's X11 driver would otherwise try GLX first.
    if (es)
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    else
        SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::string reason = SdlError();
        if (_options.headless) return prog + ": cannot start the headless display (" + reason + ")";
        return prog + ": cannot open a window (" + reason + "); run with --headless to play without one";
    }
    _sdlStarted = true;
    if (!_options.headless) {
        // With no display SDL quietly falls back to its offscreen driver: a windowed run would
        // then show nothing at all. Only an explicit choice of that driver is honoured.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const std::string current = driver ? driver : "";
        if ((current == "offscreen" || current == "dummy") && !(asked && current == asked)) {
            Close();
            return prog + ": cannot open a window (no display found); run with --headless to play without one";
        }
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.headless) flags |= SDL_WINDOW_HIDDEN;
    // Made where it belongs, at its size: window managers place a window when it is first shown
    // and do not all follow later moves.
    WindowRect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     std::max(_options.width, 1), std::max(_options.height, 1)};
    WindowRect minimum{0, 0, 0, 0};
    if (!_options.headless) PlaceWindow(place, minimum);
    _window = SDL_CreateWindow(_options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!_window) {
        std::string reason = SdlError();
        Close();
        if (_options.headless) return prog + ": cannot create the offscreen surface (" + reason + ")";
        return prog + ": cannot open a window (" + reason + "); run with --headless to play without one";
    }
    if (!_options.headless && !_options.iconPath.empty()) {
        // The same picture as the menu's icon; a missing file only leaves the window manager's own.
        if (SDL_Surface* icon = SDL_LoadBMP(_options.iconPath.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    const std::string wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3";
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        std::string reason = SdlError();
        Close();
        return prog + ": " + wanted + " is not available (" + reason + ")";
    }
    if (es) {
        // SDL reports what was asked for; the context's own version string says what it is.
        const std::string version = GlContext::VersionText();
        if (EsVersion(version.c_str()) < 30) {
            Close();
            return prog + ": " + wanted + " is not available (the driver offers " +
                   (version.empty() ? "no version" : version) + ")";
        }
    } else {
        int major = 0, minor = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        if (major * 10 + minor < 33) {
            Close();
            return prog + ": " + wanted + " is not available (the driver offers " + std::to_string(major) + "." +
                   std::to_string(minor) + ")";
        }
    }
    if (!_options.headless) {
        if (minimum.w > 0 && minimum.h > 0) SDL_SetWindowMinimumSize(_window, minimum.w, minimum.h);
        RememberBounds();
        if (_options.fullscreen) SetFullscreen(true);
    }
    PinLoadedLibraries();
    Log::Info(prog + ": " + (es ? "GL ES" : "GL core") + " context: " + GlContext::VersionText() + " on " +
              GlContext::RendererText());
    GlContext::NotifyCreated(es);
    OpenHelperContexts();
    SDL_GL_SetSwapInterval(_options.vsync && !_options.headless ? 1 : 0);
    UpdateScreenSize();

    _renderer = std::make_unique<SceneRenderer>();
    if (auto error = _renderer->Init()) {
        Close();
        return prog + ": the renderer cannot start (" + *error + ")";
    }
    return std::nullopt;
}

void Platform::OpenHelperContexts() {
    if (_options.warmUpContexts <= 0) return;
    const std::string key = GlContext::VersionText() + "\n" + GlContext::RendererText() + "\n" ONDELLE_VERSION "\n";
    if (!_options.warmUpRecord.empty()) {
        std::ifstream in(_options.warmUpRecord, std::ios::binary);
        const std::string noted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (noted == key) return;
    }
    // Each opened when the warm-up first needs it (a start that draws few new combinations opens
    // few), with the main context current, so that they share its objects.
    _helperContexts.assign(static_cast<size_t>(_options.warmUpContexts), {nullptr, nullptr});
    std::vector<GlHelperContext> helpers;
    for (size_t i = 0; i < _helperContexts.size(); ++i) {
        auto open = [this, i, key] {
            SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
            SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
            SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
            SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
            if (!context) {
                if (window) SDL_DestroyWindow(window);
                return false;  // the game draws as well without it, a little later the first time
            }
            _helperContexts[i] = {window, context};
            _warmUpKey = key;
            return true;
        };
        // Read on the helper's thread, written before that thread starts.
        auto bind = [this, i] {
            const auto& helper = _helperContexts[i];
            return SDL_GL_MakeCurrent(helper.first, static_cast<SDL_GLContext>(helper.second)) == 0;
        };
        auto unbind = [this, i] {
            SDL_GL_MakeCurrent(_helperContexts[i].first, nullptr);
            SDL_TLSCleanup();  // the helper's thread ends next: SDL's per-thread state with it
        };
        helpers.push_back({std::move(bind), std::move(unbind), std::move(open)});
    }
    GlContext::SetHelpers(std::move(helpers));
}

void Platform::CloseHelperContexts() {
    if (_helperContexts.empty()) return;
    GlContext::SetHelpers({});
    for (auto [window, context] : _helperContexts) {
        if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        if (window) SDL_DestroyWindow(window);
    }
    _helperContexts.clear();
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void Platform::Close() {
    _renderer.reset();  // GL objects go while their context is still current
    CloseHelperContexts();
    if (_context) {
        ShaderLibrary::Get().Release();
        GlContext::NotifyDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        _sdlStarted = false;
    }
}

Subscription Platform::AttachRenderer(Runtime& runtime) {
    if (!_renderer) return {};
    return _renderer->Attach(runtime);
}

// In pixels, not points; zero on both axes without a window.
glm::ivec2 Platform::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

namespace {

std::vector<WindowRect> UsableAreas() {
    std::vector<WindowRect> areas;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// The desktop's scale in window coordinates. Wayland (and macOS) scale a window themselves and
// hand a larger drawable to a high-DPI window, so only X11 needs the scale applied to the size.
float WindowScale(int display) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return 1.0f;
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0.0f;
    return WindowPlacement::DesktopScale(std::getenv("GDK_SCALE"), ddpi);
}

}  // namespace

void Platform::PlaceWindow(WindowRect& place, WindowRect& minimum) const {
    const std::vector<WindowRect> areas = UsableAreas();
    size_t display = 0;
    std::optional<WindowRect> saved;
    if (_options.savedWindow) saved = WindowPlacement::Restore(*_options.savedWindow, areas);
    if (saved) {
        for (size_t i = 0; i < areas.size(); ++i) {
            const WindowRect& a = areas[i];
            if (saved->x >= a.x && saved->x < a.x + a.w && saved->y >= a.y && saved->y < a.y + a.h) display = i;
        }
    }
    if (display >= areas.size()) return;  // no display reported: SDL centres it
    const WindowRect& usable = areas[display];
    const float scale = WindowScale(static_cast<int>(display));
    minimum = WindowPlacement::MinimumSize(usable, scale);
    if (saved) {
        place = *saved;
    } else if (_options.fitToDisplay) {
        place = WindowPlacement::FitFirst(usable, scale);
    } else {
        // A size asked for on the command line: centred, moved down if the title bar would be off screen.
        place.x = usable.x + std::max(0, (usable.w - place.w) / 2);
        place.y = std::max(usable.y + WindowPlacement::TitleBarAllowance, usable.y + (usable.h - place.h) / 2);
    }
}

void Platform::KeepFrameOnScreen() {
    // Once: the frame is known only after the window manager has taken the window.
    if (_frameChecked || !_window || _options.headless || IsFullscreen()) return;
    WindowPlacement::Borders b;
    if (SDL_GetWindowBordersSize(_window, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
    _frameChecked = true;
    SDL_Rect u{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &u) != 0) return;
    WindowRect now;
    SDL_GetWindowPosition(_window, &now.x, &now.y);
    SDL_GetWindowSize(_window, &now.w, &now.h);
    const WindowRect fixed = WindowPlacement::FrameInside(now, b, {u.x, u.y, u.w, u.h});
    if (fixed.w != now.w || fixed.h != now.h) SDL_SetWindowSize(_window, fixed.w, fixed.h);
    if (fixed.x != now.x || fixed.y != now.y) SDL_SetWindowPosition(_window, fixed.x, fixed.y);
    RememberBounds();
}

void Platform::RememberBounds() {
    if (!_window || IsFullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    WindowRect r;
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.w, &r.h);
    if (r.w > 0 && r.h > 0) _normalBounds = r;
}

bool Platform::IsFullscreen() const { return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Platform::SetFullscreen(bool fullscreen) {
    if (!_window || _options.headless || fullscreen == IsFullscreen()) return;
    if (fullscreen) RememberBounds();
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(_options.programName + ": cannot change to " + (fullscreen ? "fullscreen" : "a window") + " (" +
                     SdlError() + ")");
    else
        Log::Info(fullscreen ? "window: fullscreen" : "window: back to a window");
    UpdateScreenSize();
}

void Platform::Raise() {
    if (!_window || _options.headless) return;
    if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(_window);
    SDL_ShowWindow(_window);
    SDL_RaiseWindow(_window);
}

bool Platform::ScreenSaverHeldOff(bool visible, bool focused, bool fullscreen, bool appreciation) {
    return visible && (focused || fullscreen) && appreciation;
}

void Platform::UpdateScreenSaver(bool appreciation) {
    const bool hold =
        !_options.headless && _window && ScreenSaverHeldOff(!IsSuspended(), _focused, IsFullscreen(), appreciation);
    if (hold == _screenSaverHeldOff) return;
    _screenSaverHeldOff = hold;
    if (hold)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Platform::ShowFatalError(const std::string& title, const std::string& message) {
    if (::isatty(STDERR_FILENO) == 1) return;
    // Runs that asked for no visible window (tests, scripted runs) never block on a box.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
        if (std::string(driver) == "offscreen" || std::string(driver) == "dummy") return;
    // Works without SDL started; with no display at all it fails quietly and the line is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

void Platform::UpdateScreenSize() {
    glm::ivec2 size = DrawableSize();
    // A zero size is ignored, so the screen keeps its last usable size.
    if (size.x > 0 && size.y > 0) Screen::SetSize(size.x, size.y);
}

void Platform::SetPaused(Runtime& runtime, bool paused) {
    // Several events can ask for the same state, such as minimised followed by hidden; the runtime
    // and the callback hear only of changes.
    if (paused == _paused) return;
    _paused = paused;
    runtime.SetApplicationPaused(paused);
    if (_options.onPause) _options.onPause(paused);
}

void Platform::HandleEvent(const SDL_Event& e, Runtime& runtime) {
    switch (e.type) {
        case SDL_QUIT:
            runtime.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(runtime, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(runtime, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(_window)) break;  // a hidden helper's
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
                    RememberBounds();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    RememberBounds();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    UpdateSuspended(runtime);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    UpdateSuspended(runtime);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    _hidden = true;
                    UpdateSuspended(runtime);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    _hidden = false;
                    UpdateSuspended(runtime);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    KeepFrameOnScreen();
                    break;
                // Focus only sets the frame rate: the game and its music go on behind other windows.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    if (_screenSaverHeldOff && !IsFullscreen()) {
                        _screenSaverHeldOff = false;
                        SDL_EnableScreenSaver();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    _pacer.NoteActivity(FramePacer::Clock::now());  // looked at again: the full rate at once
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    runtime.RequestQuit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Platform::UpdateSuspended(Runtime& runtime) {
    SetPaused(runtime, IsSuspended());
    if (!IsSuspended()) _pacer.NoteActivity(FramePacer::Clock::now());
    // No frame runs while minimised to say so: the screen saver is let go here.
    if (IsSuspended() && _screenSaverHeldOff) {
        _screenSaverHeldOff = false;
        SDL_EnableScreenSaver();
    }
}

void Platform::PumpEvents(Runtime& runtime) {
    Input::NewFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) DeliverEvent(event, runtime);
}

void Platform::DeliverEvent(const SDL_Event& event, Runtime& runtime) {
    bool captured = false;
    for (SdlEventCapturer* c : _capturers)
        if (c->CaptureEvent(event)) {
            captured = true;
            break;
        }
    if (auto input = SdlEventTranslator::Translate(event)) {
        input->captured = captured;
        Input::ProcessEvent(*input);
    }
    if (IsUse(event)) _pacer.NoteActivity(FramePacer::Clock::now());
    HandleEvent(event, runtime);
}

// Null and duplicates are ignored. The pointer is not owned, so a capturer must be removed before
// it is destroyed.
void Platform::AddEventCapturer(SdlEventCapturer* capturer) {
    if (capturer && std::find(_capturers.begin(), _capturers.end(), capturer) == _capturers.end())
        _capturers.push_back(capturer);
}

void Platform::RemoveEventCapturer(SdlEventCapturer* capturer) { std::erase(_capturers, capturer); }

bool Platform::InputPending() {
    SDL_Event pending[64];
    const int n =
        SDL_PeepEvents(pending, static_cast<int>(std::size(pending)), SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE);
    return std::any_of(pending, pending + std::max(n, 0), IsUse);
}

void Platform::WaitForNextFrame() {
    using Clock = FramePacer::Clock;
    const auto now = Clock::now();
    // A held button is a drag under way, even while the pointer rests; a pointer that turned the
    // view this frame is in use too.
    if (!_options.headless && (SDL_GetMouseState(nullptr, nullptr) != 0 || Input::PointerMovementRead()))
        _pacer.NoteActivity(now);
    double fps = _options.headless ? (_options.fixedDeltaTime > 0.0f ? 0.0 : FramePacer::FocusedFps)
                                   : _pacer.RateAt(now, _focused);
    if (_options.frameRateCap && fps > 0.0) {
        const double cap = _options.frameRateCap();
        if (cap > 0.0 && cap < fps) fps = cap;
    }
    _pacer.SetInterval(FramePacer::IntervalFor(fps));
    const auto start = _pacer.NextStart(now);
    if (start > now) {
        if (_options.headless) {
            std::this_thread::sleep_until(start);
        } else {
            // Never sooner than a full-rate frame, however much input streams in.
            const auto soonest = std::min(start, _pacer.SoonestWake());
            if (soonest > now) std::this_thread::sleep_until(soonest);
            // Then input ends the wait; other events (window moves and the like) wait for the frame.
            for (;;) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(start - Clock::now()).count();
                if (left <= 0) break;
                if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 0) continue;
                if (InputPending()) {
                    _pacer.WokenByInput(Clock::now());
                    break;
                }
                std::this_thread::sleep_until(start);
                break;
            }
        }
    }
    _pacer.FrameStarted(Clock::now());
}

void Platform::Present() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void Platform::BeginFrames(Runtime& runtime) {
    UpdateScreenSize();  // the screen size belongs to the runtime, which may be younger than the window
    _renderHook = AttachRenderer(runtime);
    _frame = 0;
    _lastStep = std::chrono::steady_clock::now();
    _resumed = false;
    _finished = false;
    _status = 0;
}

FrameOutcome Platform::RunFrame(Runtime& runtime) {
    if (_finished) return FrameOutcome::Finished;
    if (_options.frameLimit > 0 && _frame >= _options.frameLimit) {
        _finished = true;
        return FrameOutcome::Finished;
    }
    using Clock = std::chrono::steady_clock;
    const auto called = Clock::now();
    PumpEvents(runtime);
    if (IsSuspended()) {
        if (runtime.QuitRequested()) {
            _finished = true;
            return FrameOutcome::Finished;
        }
        if (_options.whileSuspended) _options.whileSuspended();
        _resumed = true;
        return FrameOutcome::Suspended;
    }
    // Time spent suspended is no game time: measured from this call, not from the last frame.
    if (std::exchange(_resumed, false)) _lastStep = called;
    if (_options.beforeStep) _options.beforeStep(_frame);

    float dt = _options.fixedDeltaTime;
    const auto now = Clock::now();
    if (dt <= 0.0f) {
        const float elapsed = std::chrono::duration<float>(now - _lastStep).count();
        dt = _frame == 0 ? 1.0f / 60.0f : std::clamp(elapsed, 0.0f, _options.maxDeltaTime);
    }
    _lastStep = now;
    runtime.Step(dt);
    if (_options.onAdvance) _options.onAdvance(dt);

    const bool lastFrame = runtime.QuitRequested() || (_options.frameLimit > 0 && _frame + 1 >= _options.frameLimit);
    if (lastFrame && !_options.screenshotPath.empty()) {
        // Read before presenting: after a swap the back buffer's contents are undefined.
        if (!ScreenCapture::WritePng(_options.screenshotPath, ScreenCapture::ReadFramebuffer())) {
            Log::Error(_options.programName + ": cannot write the screenshot " + _options.screenshotPath);
            _status = 1;
        }
    }
    Present();
    // Nobody looks at a headless frame, so nothing else would stop the driver queueing frames
    // (and their memory) faster than it draws them.
    if (_options.headless) GlContext::Finish();
    ++_frame;
    if (lastFrame) _finished = true;
    return lastFrame ? FrameOutcome::Finished : FrameOutcome::Shown;
}

void Platform::WaitAfter(FrameOutcome outcome) {
    switch (outcome) {
        case FrameOutcome::Shown:
            WaitForNextFrame();
            break;
        case FrameOutcome::Suspended:
            // Nothing to show and the game is paused: sleep until the window system says something.
            SDL_WaitEventTimeout(nullptr, 100);
            _pacer.Restart();
            break;
        case FrameOutcome::Finished:
            break;
    }
}

int Platform::EndFrames(Runtime& runtime) {
    _finished = true;
    runtime.Shutdown();
    ScreenCapture::WaitForPendingWrites();
    _renderHook.Dispose();
    // A hint, not a record to keep: lost or torn, the next start only makes its helpers again.
    if (!_warmUpKey.empty() && !_options.warmUpRecord.empty())
        std::ofstream(_options.warmUpRecord, std::ios::binary | std::ios::trunc) << _warmUpKey;
    return _status;
}

int Platform::Run(Runtime& runtime) {
    BeginFrames(runtime);
    for (FrameOutcome outcome; (outcome = RunFrame(runtime)) != FrameOutcome::Finished;) WaitAfter(outcome);
    return EndFrames(runtime);
}

}  // namespace engine
