/*
 * Turns registered builders into running scenes by two routes that both end in Activate. LoadScene
 * runs the builder and its steps within one call, while LoadSceneAsync only queues the work and
 * StepLoads advances the front entry, so background loads finish in request order. A scene enters
 * _scenes only on activation; until then ActiveScene and LoadedScenes do not show it.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime)
    : _runtime(runtime), _persistent(std::make_unique<Scene>(runtime, "DontDestroyOnLoad")) {
    // The persistent scene gets its container and flag here instead of going through Activate, and
    // stays out of _scenes, so a Single load leaves it alone.
    _persistent->_container = std::make_unique<Container>(&runtime.ProjectContainer());
    _persistent->_activated = true;
}

SceneManager::~SceneManager() = default;

// Registering a path again replaces its builder.
void SceneManager::Register(std::string path, Builder builder) { _builders[std::move(path)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& path) const { return _builders.count(path) > 0; }

const SceneManager::Builder& SceneManager::BuilderFor(const std::string& path) const {
    auto it = _builders.find(path);
    if (it == _builders.end()) throw std::invalid_argument("no scene is registered under \"" + path + "\"");
    return it->second;
}

Scene& SceneManager::LoadScene(const std::string& path, LoadSceneMode mode) {
    const Builder& builder = BuilderFor(path);
    auto scene = std::make_unique<Scene>(_runtime, path);
    SceneBuild build(*scene);
    builder(build);
    for (size_t i = 0; i < build._steps.size(); ++i) build._steps[i](*scene);
    Scene& ref = *scene;
    Activate(std::move(scene), mode);
    return ref;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
    BuilderFor(path);  // fail now, not frames later
    PendingLoad load;
    load.scene = std::make_unique<Scene>(_runtime, path);
    load.build = std::make_unique<SceneBuild>(*load.scene);
    load.mode = mode;
    load.op = std::make_shared<AsyncOperation>();
    auto op = load.op;
    _pending.push_back(std::move(load));
    return op;
}

void SceneManager::StepLoads() {
    if (_pending.empty()) return;
    PendingLoad& load = _pending.front();
    SceneBuild& build = *load.build;
    // Step 0 runs the builder, which may add further steps; then one step per frame.
    if (build._next == 0) {
        BuilderFor(load.scene->Path())(build);
        build._next = 1;
    } else if (build._next <= build._steps.size()) {
        build._steps[build._next - 1](*load.scene);
        ++build._next;
    }
    size_t total = build._steps.size() + 1;
    // The extra 1 keeps progress below 1 until activation: with two added steps the three frames
    // compute 1/4, 2/4 and 3/4, and the last one then activates the scene.
    load.op->_progress = static_cast<float>(build._next) / static_cast<float>(total + 1);
    if (build._next > build._steps.size()) {
        // The entry leaves the queue before activation, because code woken by it may start another
        // load and change _pending.
        PendingLoad done = std::move(_pending.front());
        _pending.erase(_pending.begin());
        Activate(std::move(done.scene), done.mode);
        done.op->_progress = 1.0f;
        done.op->_done = true;
    }
}

Scene& SceneManager::CreateScene(const std::string& path) {
    auto scene = std::make_unique<Scene>(_runtime, path);
    Scene& ref = *scene;
    Activate(std::move(scene), LoadSceneMode::Additive);
    return ref;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (auto& s : _scenes) _runtime.DestroySceneObjects(*s);
        _scenes.clear();
    }
    // The scene is listed first, so ActiveScene already returns it while its components awaken.
    _scenes.push_back(std::move(scene));
    _runtime.ActivateScene(*_scenes.back());
}

Scene& SceneManager::ActiveScene() {
    if (_scenes.empty()) CreateScene("Untitled");
    return *_scenes.back();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    out.push_back(_persistent.get());
    return out;
}

void SceneManager::UnloadAll() {
    // Operations of loads dropped here never report done.
    _pending.clear();
    for (auto& s : _scenes) _runtime.DestroySceneObjects(*s);
    _runtime.DestroySceneObjects(*_persistent);
    // Dead objects are freed while the scenes they were created in still exist.
    _runtime.CollectGarbage();
    _scenes.clear();
}

}  // namespace engine
