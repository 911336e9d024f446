#include "engine/platform/Platform.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEventCapturer.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/render/Gl.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps allocations that only its own globals point to. SDL unloads it at shutdown,
// after which the leak checker finds them unreferenced and fails the run. Keeping every library
// loaded until exit leaves them reachable.
int PinLibrary(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name) ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void PinLoadedLibraries() { ::dl_iterate_phdr(PinLibrary, nullptr); }
#else
void PinLoadedLibraries() {}
#endif

std::string SdlError() {
    const char* e = SDL_GetError();
    return (e && *e) ? e : "unknown error";
}

}  // namespace

Platform::Platform() = default;

Platform::~Platform() { Close(); }

std::optional<std::string> Platform::Init(const PlatformOptions& options) {
    Close();
    _options = options;
    const std::string& prog = _options.programName;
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

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.headless) flags |= SDL_WINDOW_HIDDEN;
    const int w = std::max(_options.width, 1), h = std::max(_options.height, 1);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        std::string reason = SdlError();
        Close();
        if (_options.headless) return prog + ": cannot create the offscreen surface (" + reason + ")";
        return prog + ": cannot open a window (" + reason + "); run with --headless to play without one";
    }
    if (!_options.headless) {
        // The same picture as the menu's icon; a missing file only leaves the window manager's own.
        if (SDL_Surface* icon = SDL_LoadBMP(Resources::AssetPath("icons/ondelle.bmp").c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        std::string reason = SdlError();
        Close();
        return prog + ": OpenGL 3.3 is not available (" + reason + ")";
    }
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        Close();
        return prog + ": OpenGL 3.3 is not available (the driver offers " + std::to_string(major) + "." +
               std::to_string(minor) + ")";
    }
    PinLoadedLibraries();
    GlContext::NotifyCreated(false);
    SDL_GL_SetSwapInterval(_options.vsync && !_options.headless ? 1 : 0);
    UpdateScreenSize();

    _renderer = std::make_unique<GlRenderer>();
    if (auto error = _renderer->Init()) {
        Close();
        return prog + ": the renderer cannot start (" + *error + ")";
    }
    return std::nullopt;
}

void Platform::Close() {
    _renderer.reset();  // GL objects go while their context is still current
    if (_context) {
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

glm::ivec2 Platform::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Platform::UpdateScreenSize() {
    glm::ivec2 size = DrawableSize();
    if (size.x > 0 && size.y > 0) Screen::SetSize(size.x, size.y);
}

void Platform::SetPaused(Runtime& runtime, bool paused) {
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
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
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
                // Focus only sets the frame rate: the game and its music go on behind other windows.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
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

void Platform::UpdateSuspended(Runtime& runtime) { SetPaused(runtime, IsSuspended()); }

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
    HandleEvent(event, runtime);
}

void Platform::AddEventCapturer(SdlEventCapturer* capturer) {
    if (capturer && std::find(_capturers.begin(), _capturers.end(), capturer) == _capturers.end())
        _capturers.push_back(capturer);
}

void Platform::RemoveEventCapturer(SdlEventCapturer* capturer) { std::erase(_capturers, capturer); }

void Platform::WaitForNextFrame() {
    double fps = _focused ? FramePacer::FocusedFps : FramePacer::UnfocusedFps;
    if (_options.headless) fps = _options.fixedDeltaTime > 0.0f ? 0.0 : FramePacer::FocusedFps;
    _pacer.SetInterval(FramePacer::IntervalFor(fps));
    const auto now = FramePacer::Clock::now();
    const auto start = _pacer.NextStart(now);
    if (start > now) std::this_thread::sleep_until(start);
}

void Platform::Present() {
    if (_window) SDL_GL_SwapWindow(_window);
}

int Platform::Run(Runtime& runtime) {
    UpdateScreenSize();  // the screen size belongs to the runtime, which may be younger than the window
    Subscription renderHook = AttachRenderer(runtime);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int status = 0;
    for (long long frame = 0; _options.frameLimit == 0 || frame < _options.frameLimit;) {
        PumpEvents(runtime);
        if (IsSuspended()) {
            if (runtime.QuitRequested()) break;
            // Nothing to show and the game is paused: sleep until the window system says something.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            _pacer.Restart();
            continue;
        }
        if (_options.beforeStep) _options.beforeStep(frame);

        float dt = _options.fixedDeltaTime;
        auto now = Clock::now();
        if (dt <= 0.0f) {
            float elapsed = std::chrono::duration<float>(now - last).count();
            dt = frame == 0 ? 1.0f / 60.0f : std::clamp(elapsed, 0.0f, _options.maxDeltaTime);
        }
        last = now;
        runtime.Step(dt);
        if (_options.onAdvance) _options.onAdvance(dt);

        const bool lastFrame = runtime.QuitRequested() || (_options.frameLimit > 0 && frame + 1 >= _options.frameLimit);
        if (lastFrame && !_options.screenshotPath.empty()) {
            // Read before presenting: after a swap the back buffer's contents are undefined.
            if (!ScreenCapture::WritePng(_options.screenshotPath, ScreenCapture::ReadFramebuffer())) {
                Log::Error(_options.programName + ": cannot write the screenshot " + _options.screenshotPath);
                status = 1;
            }
        }
        Present();
        // Nobody looks at a headless frame, so nothing else would stop the driver queueing frames
        // (and their memory) faster than it draws them.
        if (_options.headless) GlContext::Finish();
        ++frame;
        if (runtime.QuitRequested() || lastFrame) break;
        WaitForNextFrame();
    }
    runtime.Shutdown();
    ScreenCapture::WaitForPendingWrites();
    return status;
}

}  // namespace engine
