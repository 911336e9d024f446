#include "game/content/GameProgram.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/ads/AdNetworks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/DebugPanel.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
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
#include "game/presentation/FooterMenuPresenter.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {
namespace {

// Frames a second while the menus are hidden to watch the tank.
constexpr double WatchingFrameRate = 30.0;

engine::PlatformOptions PlatformOptionsFor(const App::ProgramOptions& options) {
    engine::PlatformOptions p;
    p.headless = options.headless;
    p.width = options.windowWidth;
    p.height = options.windowHeight;
    p.fitToDisplay = !options.headless && !options.windowGiven;
    p.frameLimit = options.frames;
    p.fixedDeltaTime = static_cast<float>(options.fixedDt);
    if (options.screenshotFile) p.screenshotPath = *options.screenshotFile;
    p.programName = "ondelle";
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

int GameProgram::Run(const std::vector<std::string>& args) {
    App::ParseResult parsed = App::ParseProgramOptions(args);
    if (!parsed.Ok()) {
        std::cerr << "ondelle: " << parsed.error << "\n" << App::ProgramUsage();
        return 2;
    }
    const App::ProgramOptions& options = parsed.options;
    if (options.help) {
        std::cout << App::ProgramUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "ondelle " << ONDELLE_VERSION << "\n"
                  << "Copyright (c) 2026-2027 The Ondelle developers. Free software under the MIT licence.\n";
        return 0;
    }

    const std::filesystem::path dataDir = App::ResolveDataDir(options);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Fatal("ondelle: cannot create the data folder " + dataDir.string() + ": " + ec.message(), options.headless);
        return 1;
    }
    // Before anything in the folder is touched, the log file included: it belongs to the game that holds it.
    engine::DataFolderLock folderLock(dataDir);
    if (folderLock.GetStatus() == engine::DataFolderLock::Status::Busy) {
        // The running game comes to the front if it can; this one still says why it stops.
        (void)App::RaiseRequest::Send(dataDir);
        Fatal("Ondelle is already running with data folder " + dataDir.string(), options.headless);
        return 1;
    }
    if (!folderLock.Held()) {
        Fatal("ondelle: " + folderLock.Error(), options.headless);
        return 1;
    }
    ConsoleLevelScope consoleLevel(options.verbose);
    App::LogFile logFile(dataDir);
    if (!logFile.IsOpen()) engine::Log::Warning("ondelle: " + logFile.Error());
    App::QuitSignals quitSignals;

    // A fixed step or a given start time makes the wall clock follow the frames exactly.
    std::shared_ptr<engine::ManualClock> manualClock;
    if (options.now || options.fixedDt > 0) {
        manualClock = std::make_shared<engine::ManualClock>();
        // Without --now a fixed-step run still starts at a fixed moment, so that it repeats.
        manualClock->SetLocal(options.now ? *options.now : App::FixedRunStart());
    }

    std::optional<engine::InputScript> script;
    if (options.inputFile) {
        try {
            script = engine::InputScript::Load(*options.inputFile);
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
        (void)Data::ShopCatalogueLoader::LoadDefault(GameSceneBackgroundCount);
    } catch (const Data::CatalogueError& e) {
        std::cerr << "ondelle: " << e.what() << "\n";
        return 1;
    }
    // The text table likewise, before the scene is built from it (read once, kept for the run).
    try {
        (void)Framework::LocalizeDataMaster::LoadDefault();
    } catch (const Framework::LocalizeDataError& e) {
        std::cerr << "ondelle: " << e.what() << "\n";
        return 1;
    }

    try {
        engine::SaveFile saveFile(dataDir / "save.db");
        engine::Preferences preferences(dataDir / "prefs.db");
        Aquarium::SaveDataManager::CheckSaveFile(saveFile);

        App::DesktopSession desktop(dataDir, preferences);
        engine::PlatformOptions platformOptions = PlatformOptionsFor(options);
        if (platformOptions.fitToDisplay) {
            platformOptions.savedWindow = desktop.SavedWindow();
            platformOptions.fullscreen = desktop.SavedFullscreen();
        }
        engine::AudioSystem audio;
        platformOptions.onPause = [&audio](bool paused) { audio.SetPaused(paused); };
        engine::Runtime* running = nullptr;    // set once the runtime exists, before the first frame
        std::function<void(float)> drawPanel;  // set once the panel exists; draws over the stepped frame
        platformOptions.beforeStep = [&script, &running](long long frame) {
            if (script) script->ApplyFrame(frame);
            if (running && App::QuitSignals::Requested()) {
                engine::Log::Info("ondelle: quit on a signal");
                running->RequestQuit();
            }
        };
        platformOptions.whileSuspended = [&desktop] { desktop.WhileSuspended(); };
        // With the menus hidden to watch the tank, the slow drift reads as well at half the frames.
        // Asked every frame: the footer is looked for once, and again only after a scene change destroyed it.
        platformOptions.frameRateCap = [&running,
                                        footerRef = engine::Ref<Presentation::FooterMenuPresenter>()]() mutable {
            if (!footerRef && running) footerRef = running->FindObjectOfType<Presentation::FooterMenuPresenter>();
            const Presentation::FooterMenuPresenter* footer = footerRef.Get();
            return footer && footer->CurrentMode() == Presentation::FooterMenuPresenter::Mode::Appreciation
                       ? WatchingFrameRate
                       : 0.0;
        };
        platformOptions.onAdvance = [clock = manualClock.get(), &running, &drawPanel, &saveFile, &preferences,
                                     &desktop](float dt) {
            if (drawPanel) drawPanel(dt);
            if (desktop.Frame(dt) && running) {
                engine::Log::Info("ondelle: quit with Ctrl+Q");
                running->RequestQuit();
            }
            if (clock) clock->Advance(dt);
            // A failed write was logged where it happened; stop through the normal quit path.
            if (running && (saveFile.WriteFailure() || preferences.WriteFailure())) running->RequestQuit();
        };

        engine::Platform platform;
        if (auto error = platform.Init(platformOptions)) {
            Fatal(*error, options.headless);
            return 1;
        }
        // Asked only once a window is open: a start that cannot open one leaves no helper thread behind.
        if (!options.headless) desktop.AskDesktopForReducedMotion();
        try {
            (void)engine::Font::Default();
        } catch (const engine::FontError& e) {
            Fatal(std::string("ondelle: ") + e.what(), options.headless);
            return 1;
        }

        // Made in the platform's GL context and gone before it; it sees every event before the game.
        engine::ImGuiLayer debugLayer;
        debugLayer.SetToggleKeyEnabled(options.debugPanel || TesterBuild);
        platform.AddEventCapturer(&debugLayer);
        engine::Runtime rt;
        running = &rt;
        // The runtime's clock and share sheet; nothing reads either before the runtime exists.
        // Headless runs keep the logging sheet: no clipboard or pictures folder of a desktop to use.
        engine::ScopedClock clockScope(manualClock);
        engine::ScopedService<std::shared_ptr<engine::ShareSheet>> shareSheet(
            options.headless ? nullptr : std::make_shared<engine::SdlShareSheet>());
        drawPanel = [&debugLayer, &platform, &rt](float dt) { debugLayer.Frame(rt, platform.DrawableSize(), dt); };
        if (auto seed = App::EffectiveSeed(options)) engine::Random::Seed(*seed);
        audio.Start();  // without a device the game runs silent; the audio system says so once
        audio.BindTo(rt.ProjectContainer());
        desktop.Attach(rt, options.headless ? nullptr : &platform, &audio.Mixer());
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&preferences);
        rt.ProjectContainer().BindInstance<const App::ProgramOptions>(&options);
        RegisterScenes(rt.Scenes());
        if (options.ads) {
            if (auto mode = engine::ads::ParseAdSimulationMode(*options.ads))
                engine::ads::AdNetworks::Current().SetSimulationMode(*mode);
        }
        App::StartupHooks::Standard().RunAll();
        rt.Scenes().LoadScene(LoadingScenePath);
        Debug::DebugOptions::StartUp(rt);
        rt.Service<engine::DebugPanel>().SetOpen(options.debugPanel);
        const int status = App::QuitPathGuard::Run([&] { return platform.Run(rt); }, [&] { rt.Shutdown(); });
        desktop.RememberWindow();
        engine::Log::Info("ondelle: quit (exit status " + std::to_string(status) + ")");
        drawPanel = nullptr;
        platform.RemoveEventCapturer(&debugLayer);
        return saveFile.WriteFailure() || preferences.WriteFailure() ? 1 : status;
    } catch (const engine::StorageError& e) {
        // The one fatal path: stop at once, writing nothing, so the file stays as it was.
        Fatal(std::string("ondelle: ") + e.what(), options.headless);
        return 1;
    }
}

}  // namespace Aquarium::Content
