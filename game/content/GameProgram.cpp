#include "game/content/GameProgram.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "engine/ads/AdNetworks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/DebugPanel.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlShareSheet.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"
#include "engine/ui/Font.h"
#if defined(__EMSCRIPTEN__)
#include "engine/device/web/WebShareSheet.h"
#include "engine/storage/web/SaveImport.h"
#endif
#include "game/app/DesktopSession.h"
#include "game/app/LogFile.h"
#include "game/app/ProgramOptions.h"
#include "game/app/QuitPathGuard.h"
#include "game/app/QuitSignals.h"
#include "game/app/RaiseRequest.h"
#include "game/app/StartupHooks.h"
#include "game/content/SceneContent.h"
#include "game/debug/DebugOptions.h"
#include "game/domain/ShopCatalogueLoader.h"
#include "game/framework/LocalizeDataMaster.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {
namespace {

engine::PlatformOptions PlatformOptionsFor(const App::ProgramOptions& options, const engine::FileSystem& files) {
    engine::PlatformOptions p;
    p.iconPath = files.AssetPath("icons/ondelle.bmp");
    p.headless = options.headless;
    p.glContext = options.glContext;
    p.width = options.windowWidth;
    p.height = options.windowHeight;
    p.fitToDisplay = !options.headless && !options.windowGiven;
    p.frameLimit = options.frames;
    p.fixedDeltaTime = static_cast<float>(options.fixedDt);
    if (options.screenshotFile) p.screenshotPath = *options.screenshotFile;
    p.programName = "ondelle";
    // The first tank frame draws about a dozen new combinations of program and state: compiled
    // side by side, on up to half the cores, they take about as long as the slowest of them. A
    // build without threads has nothing to compile them on.
    const unsigned cores = std::thread::hardware_concurrency();
    if (engine::Worker::BuildKind() == engine::WorkerKind::Threaded)
        p.warmUpContexts = static_cast<int>(std::clamp(cores / 2, 1u, 8u));
    p.warmUpRecord = files.DataPath("gl-first-draws").string();
    return p;
}

// A fatal line on stderr, and in a message box when nobody is watching a terminal (a start from
// the desktop menu).
void Fatal(const std::string& line, bool headless) {
    std::cerr << line << "\n";
    if (!headless) engine::Platform::ShowFatalError("Ondelle", line);
}

// Testers' builds open the panel with F12 without asking for it.
#ifdef ONDELLE_TESTER_BUILD
constexpr bool TesterBuild = true;
#else
constexpr bool TesterBuild = false;
#endif

// The terminal shows warnings and errors (every line with --verbose) while the game runs; a
// program run in-process by a test leaves the level as it found it.
class ConsoleLevelScope {
public:
    explicit ConsoleLevelScope(bool verbose) : _previous(engine::Log::ConsoleLevel()) {
        engine::Log::SetConsoleLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    }
    ~ConsoleLevelScope() { engine::Log::SetConsoleLevel(_previous); }
    ConsoleLevelScope(const ConsoleLevelScope&) = delete;
    ConsoleLevelScope& operator=(const ConsoleLevelScope&) = delete;

private:
    engine::LogLevel _previous;
};

}  // namespace

// Everything a started game holds, in the order it is made; it is destroyed in the reverse order.
struct GameProgram::Session::State {
    App::ProgramOptions options;
    std::chrono::steady_clock::time_point started;
    engine::FileSystem files;
    std::filesystem::path dataDir;
    // Start-up time: logged as the frame after the game scene's first one begins, so that one has
    // been drawn and shown (a paced run also counts the wait for the next frame; --fixed-dt is unpaced).
    bool gameFrameShown = false, startLogged = false;
    std::optional<engine::DataFolderLock> folderLock;
    std::optional<ConsoleLevelScope> consoleLevel;
    std::optional<App::LogFile> logFile;
    std::optional<App::QuitSignals> quitSignals;
    // A fixed step or a given start time makes the wall clock follow the frames exactly.
    std::shared_ptr<engine::ManualClock> manualClock;
    std::optional<engine::InputScript> script;
    std::optional<engine::SaveFile> saveFile;
    std::optional<engine::Preferences> preferences;
    std::optional<App::DesktopSession> desktop;
    engine::PlatformOptions platformOptions;
    std::optional<engine::AudioSystem> audio;
    engine::Runtime* running = nullptr;    // set once the runtime exists, before the first frame
    std::function<void(float)> drawPanel;  // set once the panel exists; draws over the stepped frame
    std::optional<engine::Platform> platform;
    // Made in the platform's GL context and gone before it; it sees every event before the game.
    std::optional<engine::ImGuiLayer> debugLayer;
    std::optional<engine::Runtime> rt;
    // The runtime's own: gone before it.
    std::optional<engine::ScopedClock> clockScope;
    std::optional<engine::ScopedService<std::shared_ptr<engine::ShareSheet>>> shareSheet;

    bool failed = false;  // a frame threw: the quit path ran, the exit status is 1
    bool fatal = false;   // a store cannot be trusted: stop at once, writing nothing
};

GameProgram::Session::Session(std::unique_ptr<State> state) : _state(std::move(state)) {}

GameProgram::Session::~Session() {
    if (!_finished) (void)Finish();
}

engine::FrameOutcome GameProgram::Session::Frame() {
    if (_finished) return engine::FrameOutcome::Finished;
    State& s = *_state;
    if (s.failed || s.fatal) return engine::FrameOutcome::Finished;
    engine::FrameOutcome outcome = engine::FrameOutcome::Finished;
    try {
        const int status = App::QuitPathGuard::Run(
            [&] {
                outcome = s.platform->RunFrame(*s.rt);
                return 0;
            },
            [&] { s.rt->Shutdown(); });
        if (status != 0) {
            s.failed = true;
            return engine::FrameOutcome::Finished;
        }
    } catch (const engine::StorageError& e) {
        // The one fatal path: stop at once, writing nothing, so the file stays as it was.
        Fatal(std::string("ondelle: ") + e.what(), s.options.headless);
        s.fatal = true;
        return engine::FrameOutcome::Finished;
    }
    return outcome;
}

void GameProgram::Session::WaitAfter(engine::FrameOutcome outcome) {
    if (!_finished) _state->platform->WaitAfter(outcome);
}

int GameProgram::Session::Finish() {
    if (_finished) return _status;
    _finished = true;
    State& s = *_state;
    if (s.fatal) {
        _state.reset();
        return _status = 1;
    }
    int status = 1;
    try {
        status = App::QuitPathGuard::Run([&] { return s.platform->EndFrames(*s.rt); }, [&] { s.rt->Shutdown(); });
    } catch (const engine::StorageError& e) {
        Fatal(std::string("ondelle: ") + e.what(), s.options.headless);
        _state.reset();
        return _status = 1;
    }
    if (s.failed) status = 1;
    s.desktop->RememberWindow();
    engine::Log::Info("ondelle: quit (exit status " + std::to_string(status) + ")");
    s.drawPanel = nullptr;
    s.platform->RemoveEventCapturer(&*s.debugLayer);
    _status = s.saveFile->WriteFailure() || s.preferences->WriteFailure() ? 1 : status;
    _state.reset();
    return _status;
}

int GameProgram::Run(const std::vector<std::string>& args) { return Run(args, engine::FileSystem()); }

int GameProgram::Run(const std::vector<std::string>& args, const engine::FileSystem& host) {
    auto started = Start(args, host);
    if (int* code = std::get_if<int>(&started)) return *code;
    Session& session = *std::get<std::unique_ptr<Session>>(started);
    for (engine::FrameOutcome outcome; (outcome = session.Frame()) != engine::FrameOutcome::Finished;)
        session.WaitAfter(outcome);
    return session.Finish();
}

std::variant<std::unique_ptr<GameProgram::Session>, int> GameProgram::Start(const std::vector<std::string>& args) {
    return Start(args, engine::FileSystem());
}

std::variant<std::unique_ptr<GameProgram::Session>, int> GameProgram::Start(const std::vector<std::string>& args,
                                                                            const engine::FileSystem& host) {
    const auto started = std::chrono::steady_clock::now();
    App::ParseResult parsed = App::ParseProgramOptions(args);
    if (!parsed.Ok()) {
        std::cerr << "ondelle: " << parsed.error << "\n" << App::ProgramUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << App::ProgramUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "ondelle " << ONDELLE_VERSION << "\n"
                  << "Copyright (c) 2026-2027 The Ondelle developers. Free software under the MIT licence.\n";
        return 0;
    }

    auto state = std::make_unique<Session::State>();
    Session::State* s = state.get();
    s->options = parsed.options;
    const App::ProgramOptions& options = s->options;

    s->started = started;
    s->files = host;
    if (s->files.DataRoot().empty()) s->files.SetDataRoot(App::ResolveDataDir(options));
    const engine::FileSystem& files = s->files;
    s->dataDir = files.DataRoot();
    const std::filesystem::path& dataDir = s->dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Fatal("ondelle: cannot create the data folder " + dataDir.string() + ": " + ec.message(), options.headless);
        return 1;
    }
    // Before anything in the folder is touched, the log file included: it belongs to the game that holds it.
    s->folderLock.emplace(dataDir);
    if (s->folderLock->GetStatus() == engine::DataFolderLock::Status::Busy) {
        // The running game comes to the front if it can; this one still says why it stops.
        (void)App::RaiseRequest::Send(dataDir);
        Fatal("Ondelle is already running with data folder " + dataDir.string(), options.headless);
        return 1;
    }
    if (!s->folderLock->Held()) {
        Fatal("ondelle: " + s->folderLock->Error(), options.headless);
        return 1;
    }
    s->consoleLevel.emplace(options.verbose);
    s->logFile.emplace(dataDir);
    if (!s->logFile->IsOpen()) engine::Log::Warning("ondelle: " + s->logFile->Error());
    s->quitSignals.emplace();

    if (options.now || options.fixedDt > 0) {
        s->manualClock = std::make_shared<engine::ManualClock>();
        // Without --now a fixed-step run still starts at a fixed moment, so that it repeats.
        s->manualClock->SetLocal(options.now ? *options.now : App::FixedRunStart());
    }

    if (options.inputFile) {
        try {
            s->script = engine::InputScript::Load(*options.inputFile);
        } catch (const engine::InputScriptError& e) {
            std::cerr << "ondelle: " << e.what() << "\n";
            return 2;
        }
    }

    // Refused now rather than after the whole run: the picture would replace what is there.
    if (options.screenshotFile)
        if (auto why = engine::ScreenCapture::UnusableTarget(*options.screenshotFile)) {
            std::cerr << "ondelle: --screenshot " << engine::Printable(*options.screenshotFile)
                      << ": cannot be written: " << *why << "\n";
            return 2;
        }

    // A broken catalogue would surface much later as a missing species or background: stop now.
    try {
        (void)Data::ShopCatalogueLoader::Load(files.AssetPath(Data::ShopCatalogueLoader::CataloguePath),
                                              GameSceneBackgroundCount);
    } catch (const Data::CatalogueError& e) {
        std::cerr << "ondelle: " << e.what() << "\n";
        return 1;
    }
    // The text table likewise, before the scene is built from it (read once, kept for the run).
    try {
        (void)Framework::LocalizeDataMaster::LoadCached(
            files.AssetPath(Framework::LocalizeDataMaster::DefaultAssetPath));
    } catch (const Framework::LocalizeDataError& e) {
        std::cerr << "ondelle: " << e.what() << "\n";
        return 1;
    }

    try {
        s->saveFile.emplace(files.DataPath("save.db"));
        s->preferences.emplace(files.DataPath("prefs.db"));
        Aquarium::SaveDataManager::CheckSaveFile(*s->saveFile);
#if defined(__EMSCRIPTEN__)
        // A save the player uploads passes the same record checks before it may replace this one.
        engine::web::SetSaveCheck([](engine::SaveFile& file) { Aquarium::SaveDataManager::CheckSaveFile(file); });
#endif

        s->desktop.emplace(dataDir, *s->preferences);
        s->platformOptions = PlatformOptionsFor(options, files);
        engine::PlatformOptions& platformOptions = s->platformOptions;
        if (platformOptions.fitToDisplay) {
            platformOptions.savedWindow = s->desktop->SavedWindow();
            platformOptions.fullscreen = s->desktop->SavedFullscreen();
        }
        s->audio.emplace();
        platformOptions.onPause = [s](bool paused) { s->audio->SetPaused(paused); };
        platformOptions.beforeStep = [s](long long frame) {
            if (s->gameFrameShown && !s->startLogged) {
                s->startLogged = true;
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                      s->started);
                // CPU of all the process's threads: on a busy machine the wall time says more about the neighbours.
                timespec cpu{};
                ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                engine::Log::Info("ondelle: first game frame shown " + std::to_string(ms.count()) +
                                  " ms after start (" + std::to_string(cpu.tv_sec * 1000 + cpu.tv_nsec / 1000000) +
                                  " ms of CPU)");
            }
            if (s->script) s->script->ApplyFrame(frame);
            if (s->running && App::QuitSignals::Requested()) {
                engine::Log::Info("ondelle: quit on a signal");
                s->running->RequestQuit();
            }
        };
        platformOptions.whileSuspended = [s] { s->desktop->WhileSuspended(); };
        // No frame-rate wish of the game's own: the window slows down by itself once the tank is
        // only watched (engine::FramePacer), whether the menus are shown or hidden.
        platformOptions.onAdvance = [s](float dt) {
            if (s->running && s->running->Scenes().ActiveScene().Path() == GameScenePath) s->gameFrameShown = true;
            if (s->drawPanel) s->drawPanel(dt);
            if (s->desktop->Frame(dt) && s->running) {
                engine::Log::Info("ondelle: quit with Ctrl+Q");
                s->running->RequestQuit();
            }
            if (s->manualClock) s->manualClock->Advance(dt);
            // A failed write was logged where it happened; stop through the normal quit path.
            if (s->running && (s->saveFile->WriteFailure() || s->preferences->WriteFailure()))
                s->running->RequestQuit();
        };

        s->platform.emplace();
        engine::Platform& platform = *s->platform;
        if (auto error = platform.Init(platformOptions)) {
            Fatal(*error, options.headless);
            return 1;
        }
        // Asked only once a window is open: a start that cannot open one leaves no helper thread behind.
        if (!options.headless) s->desktop->AskDesktopForReducedMotion();

        s->debugLayer.emplace();
        s->debugLayer->SetToggleKeyEnabled(options.debugPanel || TesterBuild);
        platform.AddEventCapturer(&*s->debugLayer);

        engine::Runtime& rt = s->rt.emplace();
        s->running = &rt;
        rt.Service<engine::FileSystem>() = files;
        try {
            (void)engine::Font::Default();
        } catch (const engine::FontError& e) {
            Fatal(std::string("ondelle: ") + e.what(), options.headless);
            return 1;
        }
        s->drawPanel = [s](float dt) { s->debugLayer->Frame(*s->rt, s->platform->DrawableSize(), dt); };
        // The runtime's clock and share sheet; nothing reads either before the runtime exists.
        // Headless runs keep the logging sheet: no clipboard or pictures folder of a desktop to use.
        s->clockScope.emplace(s->manualClock);
#if defined(__EMSCRIPTEN__)
        s->shareSheet.emplace(options.headless ? nullptr : std::make_shared<engine::web::WebShareSheet>());
#else
        s->shareSheet.emplace(options.headless ? nullptr : std::make_shared<engine::SdlShareSheet>());
#endif
        if (auto seed = App::EffectiveSeed(options)) engine::Random::Seed(*seed);
        s->audio->Start();  // without a device the game runs silent; the audio system says so once
        s->audio->BindTo(rt.ProjectContainer());
        s->desktop->Attach(rt, options.headless ? nullptr : &platform, &s->audio->Mixer());
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&*s->saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&*s->preferences);
        rt.ProjectContainer().BindInstance<const App::ProgramOptions>(&s->options);
        RegisterScenes(rt.Scenes());
        if (options.ads) {
            if (auto mode = engine::ads::ParseAdSimulationMode(*options.ads))
                engine::ads::AdNetworks::Current().SetSimulationMode(*mode);
        }
        App::StartupHooks::Standard().RunAll();
        rt.Scenes().LoadScene(LoadingScenePath);
        Debug::DebugOptions::StartUp(rt);
        rt.Service<engine::DebugPanel>().SetOpen(options.debugPanel);
        platform.BeginFrames(rt);
    } catch (const engine::StorageError& e) {
        // The one fatal path: stop at once, writing nothing, so the file stays as it was.
        Fatal(std::string("ondelle: ") + e.what(), options.headless);
        return 1;
    }
    return std::unique_ptr<Session>(new Session(std::move(state)));
}

}  // namespace Aquarium::Content
