#include "game/content/GameProgram.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageError.h"
#include "game/app/ProgramOptions.h"
#include "game/content/SceneContent.h"

namespace Aquarium::Content {
namespace {

int RunLoop(engine::Runtime& rt, const App::ProgramOptions& options, engine::ManualClock* manualClock) {
    const float dt = options.fixedDt > 0 ? static_cast<float>(options.fixedDt) : 1.0f / 60.0f;
    for (long long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        rt.Step(dt);
        if (manualClock) manualClock->Advance(dt);
        if (rt.QuitRequested()) break;
    }
    rt.Shutdown();
    return 0;
}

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
        std::cout << "ondelle " << ONDELLE_VERSION << "\n";
        return 0;
    }

    const std::filesystem::path dataDir = App::ResolveDataDir(options);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "ondelle: cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
        return 1;
    }

    // A fixed step or a given start time makes the wall clock follow the frames exactly.
    std::shared_ptr<engine::ManualClock> manualClock;
    if (options.now || options.fixedDt > 0) {
        manualClock = std::make_shared<engine::ManualClock>();
        if (options.now)
            manualClock->SetLocal(*options.now);
        else
            manualClock->SetUtc(engine::SystemClock().UtcNow());
    }
    engine::ScopedClock clockScope(manualClock ? std::shared_ptr<engine::Clock>(manualClock)
                                               : std::shared_ptr<engine::Clock>(std::make_shared<engine::SystemClock>()));

    try {
        engine::SaveFile saveFile(dataDir / "save.db");
        engine::Preferences preferences(dataDir / "prefs.db");
        engine::Runtime rt;
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&preferences);
        rt.ProjectContainer().BindInstance<const App::ProgramOptions>(&options);
        RegisterScenes(rt.Scenes());
        rt.Scenes().LoadScene(LoadingScenePath);
        return RunLoop(rt, options, manualClock.get());
    } catch (const engine::StorageError& e) {
        // The one fatal path: stop at once, writing nothing, so the file stays as it was.
        std::cerr << "ondelle: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Aquarium::Content
