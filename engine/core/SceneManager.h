#pragma once
// Scenes registered by path as builder functions, loaded at once or in the background over
// several frames with progress. A single-mode load replaces every loaded scene except the
// persistent one that holds objects marked to survive scene changes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Scene;

enum class LoadSceneMode { Single, Additive };

/// What a scene builder receives: the scene under construction and a way to add further steps,
/// each of which runs on a later frame of a background load.
class SceneBuild {
public:
    explicit SceneBuild(Scene& scene) : _scene(scene) {}
    [[nodiscard]] Scene& GetScene() const { return _scene; }
    /// Adds a build step that runs after the ones already added.
    void Then(std::function<void(Scene&)> step) { _steps.push_back(std::move(step)); }

private:
    friend class SceneManager;
    Scene& _scene;
    std::vector<std::function<void(Scene&)>> _steps;
    size_t _next = 0;
};

/// A running background load.
class AsyncOperation {
public:
    /// 0..1; reaches 1 only when the scene has been activated.
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] bool IsDone() const { return _done; }

private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(SceneBuild&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// Registers a scene builder under a path.
    void Register(std::string path, Builder builder);
    [[nodiscard]] bool IsRegistered(const std::string& path) const;
    /// Builds and activates a scene now. Throws std::invalid_argument for an unknown path.
    Scene& LoadScene(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts a background load; one build step runs per frame. Throws for an unknown path.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    /// Creates an empty, activated scene (tests and tools).
    Scene& CreateScene(const std::string& path);

    /// The scene new objects go to: the most recently activated one.
    [[nodiscard]] Scene& ActiveScene();
    /// The scene of objects that survive scene changes.
    [[nodiscard]] Scene& PersistentScene() { return *_persistent; }
    /// Activated scenes in load order, the persistent scene last.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;

    /// Advances background loads by one step (called by the runtime once per frame).
    void StepLoads();
    /// Destroys every scene, the persistent one too (at shutdown).
    void UnloadAll();

private:
    struct PendingLoad {
        std::unique_ptr<Scene> scene;
        std::unique_ptr<SceneBuild> build;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    const Builder& BuilderFor(const std::string& path) const;
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void Unload(Scene& scene);

    Runtime& _runtime;
    std::map<std::string, Builder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<PendingLoad> _pending;
};

}  // namespace engine
