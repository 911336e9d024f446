// The page's program: starts the game with the page's arguments (Module.arguments: the same
// command line as the desktop's, --seed, --input, --fixed-dt and the rest) and the page's file
// roots, then lets the browser's frame callback step it. Nothing here blocks: the page stays live.
//
// File roots in the page's file system (web/shell/loader.js packs and fetches them):
//   /game/generated, /game/assets   the shipped assets (generated ones first, as in the build tree)
//   /game/fonts                     the text and icon fonts, opened by path
//   /data                           the player's data folder (save.db, prefs.db, the log)
// The music is not in the first download: the site's music/ folder holds each track, fetched into
// its asset path the first time it is played (FileSystem::FetchAsset).
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FileSystem.h"
#include "engine/ui/Font.h"
#include "game/content/GameProgram.h"
#include "game/domain/CameraOrbit.h"

using Aquarium::Content::GameProgram;

namespace {

std::unique_ptr<GameProgram::Session> session;
int exitStatus = -1;

// The page learns that the game is over (the frame limit of a scripted run, or a quit) and with
// which status; its tests wait for it.
EM_JS(void, NotifyPageFinished, (int status), {
    if (Module.onGameFinished) Module.onGameFinished(status);
});
EM_JS(void, NotifyPageFirstFrame, (), {
    if (Module.onGameFirstFrame) Module.onGameFirstFrame();
});

void End() {
    if (!session) return;
    exitStatus = session->Finish();
    session.reset();
    emscripten_cancel_main_loop();
    NotifyPageFinished(exitStatus);
}

void Frame() {
    static bool first = true;
    if (!session) return;
    const engine::FrameOutcome outcome = session->Frame();
    if (outcome == engine::FrameOutcome::Finished) {
        End();
        return;
    }
    if (first && outcome == engine::FrameOutcome::Shown) {
        first = false;
        NotifyPageFirstFrame();
    }
}

// The page is going away (closed, reloaded, navigated from): the quit path notes the leave time
// and flushes the stores, as the quit on a phone does. The page reloads if the browser brings it
// back from its page cache, so a finished game is never shown.
const char* OnBeforeUnload(int, const void*, void*) {
    End();
    return nullptr;  // no "leave this page?" question
}

// One fetch of a shipped file the page left out of its data: written where the game looks for it,
// then `done` is handed to the game's next frame.
struct AssetFetch {
    std::string path;
    std::function<void(bool)> done;
};

void AssetFetched(emscripten_fetch_t* fetch, bool ok) {
    std::unique_ptr<AssetFetch> job(static_cast<AssetFetch*>(fetch->userData));
    if (ok && fetch->status == 200) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(job->path).parent_path(), ec);
        std::ofstream out(job->path, std::ios::binary);
        out.write(fetch->data, static_cast<std::streamsize>(fetch->numBytes));
        ok = static_cast<bool>(out);
    } else {
        ok = false;
    }
    emscripten_fetch_close(fetch);
    engine::Runtime::PostToCurrent([done = std::move(job->done), ok] { done(ok); });
}

void FetchFromSite(const std::string& relative, std::function<void(bool)> done) {
    // Only the music is left out ("audio/NAME.ogg" lies at "music/NAME.ogg" on the site).
    const std::string name = std::filesystem::path(relative).filename().string();
    if (!relative.starts_with("audio/") || !name.ends_with(".ogg")) {
        engine::Runtime::PostToCurrent([done = std::move(done)] { done(false); });
        return;
    }
    auto* job = new AssetFetch{engine::FileSystem::Current().AssetPath(relative), std::move(done)};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = job;
    attr.onsuccess = [](emscripten_fetch_t* f) { AssetFetched(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { AssetFetched(f, false); };
    emscripten_fetch(&attr, ("music/" + name).c_str());
}

}  // namespace

extern "C" {
/// The page's pagehide handler calls it (web/shell/loader.js).
EMSCRIPTEN_KEEPALIVE void ondelle_page_hide() { End(); }
/// -1 while the game runs, then its exit status.
EMSCRIPTEN_KEEPALIVE int ondelle_exit_status() { return exitStatus; }
/// Whether the animations run with reduced motion (the player's choice, else the browser's).
EMSCRIPTEN_KEEPALIVE int ondelle_reduced_motion() { return engine::Motion::Reduced() ? 1 : 0; }
/// Frames the game has run, for the page's tests to wait on frames rather than on time (a slow
/// machine runs fewer a second); -1 before the game runs.
EMSCRIPTEN_KEEPALIVE double ondelle_frames() {
    return engine::Runtime::HasCurrent() ? static_cast<double>(engine::Runtime::Current().FrameCount()) : -1.0;
}
/// The tank camera's free view for the page's tests: its wanted distance, negative while the
/// view is fixed (its input off); 0 when no tank camera is up.
EMSCRIPTEN_KEEPALIVE float ondelle_camera_distance() {
    if (!engine::Runtime::HasCurrent()) return 0.0f;
    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    auto* orbit = camera ? camera->GetComponent<Aquarium::Domain::CameraOrbit>() : nullptr;
    if (!orbit) return 0.0f;
    return orbit->CameraDisabled ? -orbit->CameraDistance() : orbit->CameraDistance();
}
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The page's canvas is ES 3.0 (WebGL 2) whatever the command line says.
    args.push_back("--gl");
    args.push_back("es3");
    engine::FileSystem files({"/game/generated", "/game/assets"}, "/data");
    files.SetFontFile(engine::FontFace::Text, "/game/fonts/Mplus2-Medium.otf");
    files.SetFontFile(engine::FontFace::Icons, "/game/fonts/MaterialIcons-Regular.ttf");
    files.SetAssetFetcher(FetchFromSite);
    try {
        auto started = GameProgram::Start(args, files);
        if (auto* status = std::get_if<int>(&started)) {
            exitStatus = *status;
            NotifyPageFinished(exitStatus);
            return exitStatus;
        }
        session = std::move(std::get<std::unique_ptr<GameProgram::Session>>(started));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ondelle: stopped by an unexpected error: %s\n", e.what());
        exitStatus = 1;
        NotifyPageFinished(exitStatus);
        return 1;
    }
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    // The browser's display rate (requestAnimationFrame); main returns and the page stays live.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
