#pragma once
// Resource paths: templates ("prefabs", factories that build an object graph) and typed assets
// (textures, clips, data) registered under paths such as "Jellyfish/Jellyfish1". Registrations
// belong to the live runtime (a service; content registers when its scenes are built) and die
// with it; lookups of unknown paths return empty. Main loop only.
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class GameObject;
class Transform;

/// A template: builds a fresh object graph under parent (which may be null) and returns its root.
using TemplateFactory = std::function<GameObject*(Transform* parent)>;

class Template {
public:
    Template(std::string path, TemplateFactory factory) : _path(std::move(path)), _factory(std::move(factory)) {}
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// Builds a copy; all its components wake only once the whole graph is built.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;

private:
    std::string _path;
    TemplateFactory _factory;
};

class Resources {
public:
    /// Registers (or replaces) a template under a path.
    static void RegisterTemplate(const std::string& path, TemplateFactory factory);
    /// The template under path, or nullptr.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& path);

    /// Registers a typed asset under a path.
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        Assets()[{typeid(T), path}] = std::move(asset);
    }
    /// The asset of type T under path, or nullptr.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto& assets = Assets();
        auto it = assets.find({typeid(T), path});
        return it == assets.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    /// Forgets every registration of the live runtime.
    static void Clear();

    /// Path of a shipped data file (assets/...) under the live FileSystem's asset roots (the
    /// desktop's while no host installed one: see FileSystem::DesktopAssetRoots).
    static std::string AssetPath(const std::string& relative);
    /// FileSystem::InstalledDataRoot.
    static std::filesystem::path InstalledDataRoot(const std::filesystem::path& exeDir);

private:
    using AssetKey = std::pair<std::type_index, std::string>;
    static std::map<AssetKey, std::shared_ptr<void>>& Assets();
};

}  // namespace engine
